// Shared set-up of the database library tests: a fresh library state, a
// temporary folder per test, captured report lines, and raw access to the
// words of a database file on disc.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <random>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "tests/support/test_files.h"
#include "qb/src/pagefile.h"
#include "qb/src/qb.h"
#include "qb/src/qbint.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {

inline std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void Capture(std::string_view line, int) { Lines().emplace_back(PaddedTrim(line)); }

// Report lines go to the error stream (death tests match them there).
inline void ToStderr(std::string_view line, int) {
  const std::string_view shown = PaddedTrim(line);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(shown.size()), shown.data());
}

inline void BoxToStderr(std::string_view text) {
  std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(text.size()), text.data());
}

// A text padded to the 79 characters of a report line.
inline std::string Line79(std::string_view text) {
  std::string s(text);
  s.resize(79, ' ');
  return s;
}

// Words of a file read straight from disc, little-endian, 1-based.
inline std::vector<int32_t> FileWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int32_t> words(bytes.size() / 4 + 1, 0);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const uint32_t v = uint32_t{bytes[i]} | (uint32_t{bytes[i + 1]} << 8) | (uint32_t{bytes[i + 2]} << 16) |
                       (uint32_t{bytes[i + 3]} << 24);
    words[i / 4 + 1] = static_cast<int32_t>(v);
  }
  return words;
}

inline void PutFileWord(const std::string& path, int64_t word, int32_t value) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp((word - 1) * 4);
  const uint32_t v = static_cast<uint32_t>(value);
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  f.write(b, 4);
}

inline void AppendZeroPages(const std::string& path, int pages) {
  std::ofstream f(path, std::ios::binary | std::ios::app);
  const std::vector<char> zeros(16384 * static_cast<size_t>(pages), 0);
  f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class QbTest : public ::testing::Test {
 protected:
  // Frames of the page area the test works with.
  virtual int64_t AreaWords() const { return 64 * 4096; }

  void SetUp() override {
    QbResetForTests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder of this process's own: a death test's child process (which
    // runs the test again from its start on Windows) never meets the files
    // its parent holds open.
    // The folder is named by the test's first characters and a hash of its
    // whole name, so that the paths of its files stay short under a long
    // TMPDIR (the results-file engine takes names of up to 260 characters).
    shared_ = RunFolder() / "qb-tmp" / ShortFolderName(std::string(info->test_suite_name()) + "." + info->name());
    dir_ = shared_ / FixedWidthStamp();
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    QbSetDumpFile(Path("qbdump.dmp"));
    Lines().clear();
    QbSetMessageSink(&Capture);
    QbSetMessageBox(&BoxToStderr);  // never a real box, which would wait for a click
    QBINIT(33, 4, 4, 8, 5, 6, 6, AreaWords());
  }

  void TearDown() override {
    QbResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& file) const { return (dir_ / file).string(); }
  // A file that a death test's child writes and its parent then reads.
  std::string SharedPath(const std::string& file) const { return (shared_ / file).string(); }

  // Creates a database file with one directory "1" holding table "ABC" with
  // an integer field, saved and closed.
  void MakeModel(const std::string& file, int unit = 11) {
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(unit, JNEW, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenDirectory(unit, JNEWRW);
    int idtab = 0;
    QBTAB(idtab, "ABC", JINIT, "first table");
    int idfld = 0;
    int iktab = JNONE;
    QBFLD(idfld, "ABC.INT", JIVAR, iktab, JNONE, JNONE, JNONE, "an integer");
    QBDBFS(unit, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }

  void OpenDirectory(int unit, int status, int iddir = 1) {
    Chars<80> text("Directory 1 for Common Data");
    int mxtab = 8;
    int mxfld = 16;
    int msdir = 8 * 4096;
    int ierr = 0;
    QBDIRO(unit, iddir, status, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
  }

  std::filesystem::path dir_;
  std::filesystem::path shared_;
};

// A death-test pattern whose line ends match "\n" and "\r\n" alike.
inline std::string Rx(std::string pattern) {
  std::string out;
  for (char c : pattern) {
    if (c == '\n') {
      out += "\\s+";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace korvel::qbtest
