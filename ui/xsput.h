// Puts of dialog values whose status the caller does not need. The XS routine
// has already shown or discarded the message of its failure by the XS print
// switch, and a value the buffer refuses is left as it was: the dialog then
// shows, and its accept stores, what the key held before.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/text/chars.h"
#include "ui/xs.h"

namespace korvel::xsput {

inline void PutText(std::string_view key, std::string_view text) {
  int status = 0;
  XSPTXT(key, text, status);
}

inline void PutAlt(std::string_view key, std::string_view text) {
  int status = 0;
  XSPALT(key, text, status);
}

inline void PutInt(std::string_view key, int32_t value) {
  int status = 0;
  XSPINT(key, value, status);
}

inline void PutReal(std::string_view key, float value) {
  int status = 0;
  XSPREA(key, value, status);
}

inline void PutDouble(std::string_view key, double value) {
  int status = 0;
  XSPDBL(key, value, status);
}

// N texts of LEN characters each, one after the other.
inline void PutTexts(std::string_view key, std::string_view texts, int32_t n, int32_t len) {
  int32_t put = 0;
  int status = 0;
  XSPTVC(key, texts, n, put, status, len);
}

// One text, blank-padded or cut to N characters, as a vector of one text: the
// form in which the flag and state keys ("SetAppFlag", ...) take a name.
template <int N>
void PutTextField(std::string_view key, std::string_view text) {
  const Chars<N> field(text);
  PutTexts(key, field.view(), 1, N);
}

}  // namespace korvel::xsput
