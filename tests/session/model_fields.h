// Field helpers of the end-to-end tests that write into a model file the
// program left: field identifiers, text fields, and running code with the
// model's superelement directory current.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "tests/session/opened_model.h"

namespace korvel::sessiontest {

// The field identifier of NAME (its table in TAB) in the current directory.
inline int FieldOf(std::string_view name, int& tab) {
  int fld = 0, kind = 0, ierr = 0;
  QBGTID(name, tab, fld, kind, ierr);
  EXPECT_EQ(ierr, 0) << name;
  return fld;
}

// Writes VALUE, blank-padded to LEN characters, into FIELD of record IAREC.
inline void PutText(std::string_view field, int iarec, std::string_view value, int len) {
  int tab = 0;
  const int fld = FieldOf(field, tab);
  std::string text(value);
  text.resize(static_cast<std::size_t>(len), ' ');
  int n = len;
  QBFC1(JPUT, tab, iarec, fld, std::span<char>(text.data(), text.size()), n);
}

// Opens MODEL in this process, runs FN with its superelement directory
// current and closes the model again.
inline void InModel(const std::string& model, const std::function<void()>& fn) {
  OpenedModel m(model);
  ASSERT_EQ(m.status(), 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  fn();
  QBDIRC(11, 2, ierr);
  int dir = 1;
  HBSDIR("INSTALL", dir);
}

}  // namespace korvel::sessiontest
