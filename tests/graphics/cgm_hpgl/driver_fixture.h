// Test fixture of the plot-file drivers: a fresh kernel and fresh drivers
// for each test, a plot file in the run folder, and helpers that hand one
// command or one inquiry to a driver entry the way the kernel does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/state/reset.h"
#include "graphics/drivers/cgm_hpgl_install.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"
#include "tests/support/test_files.h"

namespace korvel::plottest {

using Entry = void (*)(int32_t&);

inline void NoSleep(int32_t) {}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    GsSetSleeper(NoSleep);
    GrInstallCgmHpglDrivers();
  }
  void TearDown() override {
    if (descriptor_ > 0) GsCloseFile(descriptor_);
    ResetAllState();
  }

  // A new plot file NAME in the run folder; its descriptor.
  // The driver is given the name relative to the run folder, its working
  // directory, so that the name fits the plot-file name field.
  int32_t CreateFile(const std::string& name) {
    path_ = RunFolderText() + name;
    std::vector<int32_t> chars(name.begin(), name.end());
    descriptor_ = GsOpenFile(chars.data(), static_cast<int32_t>(chars.size()));
    EXPECT_GT(descriptor_, 0) << path_;
    return descriptor_;
  }
  std::string Bytes() const { return ReadAll(path_); }

  // Inquiry CODE with parameter words 1 onward.
  static void Inquire(Entry entry, int32_t code, std::initializer_list<int32_t> params = {}) {
    KernelState& k = Kernel();
    k.params.fill(0);
    int i = 1;
    for (int32_t p : params) k.params[static_cast<std::size_t>(i++)] = p;
    k.inquiry = 16 * 256 + code;
    int32_t fc = kDriverInquiry;
    entry(fc);
  }
  // The open inquiry of device NUMBER with the ten integer options.
  static void Open(Entry entry, int32_t number, std::vector<int32_t> options) {
    options.resize(10, 0);
    KernelState& k = Kernel();
    k.params.fill(0);
    k.params[1] = number / 100;
    k.params[3] = (number % 100) * 256 + 2;
    for (int i = 0; i < 10; ++i) k.params[static_cast<std::size_t>(7 + i)] = options[static_cast<std::size_t>(i)];
    k.inquiry = 16 * 256 + 64;
    int32_t fc = kDriverInquiry;
    entry(fc);
  }
  // Executes the command CLASS/SUB with VALUE and integer argument words.
  static void Run(Entry entry, int32_t cls, int32_t sub, int32_t value, std::initializer_list<int32_t> args = {}) {
    KernelState& k = Kernel();
    k.words[0] = CommandWord(cls, sub, value);
    int i = 1;
    for (int32_t a : args) k.words[static_cast<std::size_t>(i++)] = a;
    k.wordCount = i;
    int32_t fc = kDriverExecute;
    entry(fc);
  }
  static void RunInts(Entry entry, int32_t cls, int32_t sub, const std::vector<int32_t>& args) {
    KernelState& k = Kernel();
    k.words[0] = CommandWord(cls, sub, static_cast<int32_t>(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) k.words[i + 1] = args[i];
    k.wordCount = static_cast<int32_t>(args.size()) + 1;
    int32_t fc = kDriverExecute;
    entry(fc);
  }
  // Reals as argument words (geometry attributes, positions).
  static void RunReals(Entry entry, int32_t cls, int32_t sub, std::initializer_list<float> args) {
    KernelState& k = Kernel();
    k.words[0] = CommandWord(cls, sub, cls == 5 ? 0 : static_cast<int32_t>(args.size()));
    int i = 1;
    for (float a : args) k.words[static_cast<std::size_t>(i++)] = PutReal(a);
    k.wordCount = i;
    int32_t fc = kDriverExecute;
    entry(fc);
  }
  static void Move(Entry e, float x, float y) { RunReals(e, 5, 1, {x, y, 0.0f}); }
  static void Draw(Entry e, float x, float y) { RunReals(e, 5, 3, {x, y, 0.0f}); }
  static void Second(Entry e, float x, float y) { RunReals(e, 5, 5, {x, y, 0.0f}); }
  static void Reference(Entry e, float x, float y) { RunReals(e, 5, 9, {x, y, 0.0f}); }
  // Text 7/1 with the characters packed two per word. A text longer than
  // the command words can hold keeps its count, and its characters end at
  // the last word, as a driver meets such a command.
  static void Text(Entry entry, std::string_view text) {
    KernelState& k = Kernel();
    const int32_t n = static_cast<int32_t>(text.size());
    const int32_t room = 2 * (static_cast<int32_t>(k.words.size()) - 1);
    k.words[0] = CommandWord(7, 1, n);
    for (int32_t i = 0; i < std::min(n, room); i += 2) {
      const int32_t hi = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
      const int32_t lo = i + 1 < n ? static_cast<unsigned char>(text[static_cast<std::size_t>(i + 1)]) : 0;
      k.words[static_cast<std::size_t>(1 + i / 2)] = hi * 256 + lo;
    }
    k.wordCount = 1 + (std::min(n, room) + 1) / 2;
    int32_t fc = kDriverExecute;
    entry(fc);
  }
  static void Code(Entry entry, int32_t code) { entry(code); }

  WorkInRunFolder inRunFolder_;
  std::string path_;
  int32_t descriptor_ = 0;
};

// Runs a shell command; its exit status.
inline int Shell(const std::string& command) { return std::system(command.c_str()); }

inline bool HaveTool(const char* name) { return Shell(std::string("command -v ") + name + " >/dev/null 2>&1") == 0; }

// The bytes of S as space-separated hexadecimal pairs ("00 01 ...").
inline std::string Hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[u >> 4];
    out += digits[u & 15];
  }
  return out;
}

// Counts the pixels of a PPM (P6) or PBM (P4) file that are not near white;
// -1 when the file is neither. TOTAL gets the number of pixels.
inline long DarkPixels(const std::string& path, long* total = nullptr) {
  const std::string data = ReadAll(path);
  if (data.size() < 2 || data[0] != 'P' || (data[1] != '6' && data[1] != '4')) return -1;
  const bool bitmap = data[1] == '4';
  std::size_t pos = 2;
  long fields[3] = {0, 0, 0};
  for (int f = 0; f < (bitmap ? 2 : 3); ++f) {
    while (pos < data.size() && (isspace(static_cast<unsigned char>(data[pos])) || data[pos] == '#')) {
      if (data[pos] == '#') {
        while (pos < data.size() && data[pos] != '\n') ++pos;
      }
      ++pos;
    }
    while (pos < data.size() && isdigit(static_cast<unsigned char>(data[pos])))
      fields[f] = fields[f] * 10 + (data[pos++] - '0');
  }
  ++pos;
  const long width = fields[0], height = fields[1];
  if (total != nullptr) *total = width * height;
  long dark = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  if (bitmap) {
    const long rowBytes = (width + 7) / 8;
    for (long y = 0; y < height; ++y) {
      for (long x = 0; x < width; ++x) {
        const std::size_t at = pos + static_cast<std::size_t>(y * rowBytes + x / 8);
        if (at < data.size() && ((p[at] >> (7 - x % 8)) & 1) != 0) ++dark;
      }
    }
    return dark;
  }
  for (long i = 0; i < width * height; ++i) {
    const std::size_t at = pos + 3 * static_cast<std::size_t>(i);
    if (at + 2 >= data.size()) break;
    if (p[at] < 200 || p[at + 1] < 200 || p[at + 2] < 200) ++dark;
  }
  return dark;
}

// Copies a rendered picture to $KORVEL_KEEP_PICTURES when that is set, for a
// person to look at.
inline void KeepPicture(const std::string& png, const std::string& name) {
  if (const char* keep = std::getenv("KORVEL_KEEP_PICTURES")) CopyOver(png, std::string(keep) + "/" + name);
}

}  // namespace korvel::plottest
