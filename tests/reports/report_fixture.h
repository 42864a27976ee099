// A scratch model with the print module set up for the report printers:
// elements, runs, hot spots and weld normal lines written through the
// database layer, and a print of one call into a file whose lines after
// the banner page come back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/print/print.h"
#include "qb/src/dynarray.h"
#include "qb/src/store.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::reporttest {

using fatiguetest::FatigueTest;
using frametest::Id;
using frametest::SelectDirectory;

class ReportTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    // The tests work in the run's scratch folder, so that the print files'
    // prefix can be relative to it (see Short()).
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
    SelectDirectory(2);
    int st = 0;
    PTINIT(0, st);
    PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, st);
    int device = 0;
    PTDDEV("FILE", 47, 0, device, st);
    PTDDEV("CSVFILE", 48, 2, device, st);
    // Both files go to the test's own folder also when a test prints
    // without naming one.
    PTDFIL("FILE", Short(), "ZEPHAX", st);
    PTDFIL("CSVFILE", Short(), "ZEPHAX", st);
    PTSDEV("FILE", device, st);
  }
  void TearDown() override {
    ResetPrintState();
    FatigueTest::TearDown();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  std::filesystem::path previous_;

  static void SetInt(std::string_view key, int32_t v) {
    int ierr = 0;
    HBDFIC(key, v, "KEEP", ierr);
    HBCHIC(key, v);
  }
  static void SetText(std::string_view key, std::string_view v) {
    int ierr = 0;
    HBDFTC(key, v, "KEEP", ierr);
    HBCHTC(key, v);
  }

  // An element NAME of TYPE with internal element number CON.
  static int Element(std::string_view name, int type, int con, int nsp) {
    std::vector<int32_t> sizes, fields;
    for (const char* f : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      fields.push_back(Id(f).fld);
      const std::string_view v(f);
      sizes.push_back(v == "MEM.CON" || v == "MEM.LEN" || v == "MEM.MAT" ? 1 : 0);
    }
    const frametest::Field len = Id("MEM.LEN");
    int iarec = JNOADR, ierr = 0;
    QBRECV(len.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    std::array<int32_t, 1> c{con};
    int n = 1;
    QBFIA1(JPUT, len.tab, iarec, Id("MEM.CON").fld, c, n, n);
    PutText("MEM.NAM", iarec, name, 8);
    PutInt("MEM.TYP", iarec, type);
    PutInt("MEM.NSP", iarec, nsp);
    return iarec;
  }

  static void PutText(std::string_view field, int iarec, std::string_view text, int len) {
    const frametest::Field f = Id(field);
    std::string t(text);
    t.resize(static_cast<std::size_t>(len), ' ');
    int n = len;
    QBFC1(JPUT, f.tab, iarec, f.fld, std::span<char>(t.data(), t.size()), n);
  }
  static void PutInt(std::string_view field, int iarec, int32_t v) {
    const frametest::Field f = Id(field);
    QBFI1(JPUT, f.tab, iarec, f.fld, v);
  }
  static void PutReal(std::string_view field, int iarec, float v) {
    const frametest::Field f = Id(field);
    QBFR1(JPUT, f.tab, iarec, f.fld, v);
  }
  template <typename T>
  static void PutArray(std::string_view field, int iarec, std::vector<T> v) {
    const frametest::Field f = Id(field);
    int n = static_cast<int>(v.size()), nn = n;
    if constexpr (std::is_same_v<T, int32_t>) QBFIA1(JPUT, f.tab, iarec, f.fld, std::span<int32_t>(v), n, nn);
    else if constexpr (std::is_same_v<T, double>) QBFDA1(JPUT, f.tab, iarec, f.fld, std::span<double>(v), n, nn);
    else QBFRA1(JPUT, f.tab, iarec, f.fld, std::span<float>(v), n, nn);
  }
  // The dynamic integer array FIELD of IAREC holds VALUES.
  static void PutDynamic(std::string_view field, int iarec, std::vector<int32_t> values) {
    const frametest::Field f = Id(field);
    DEDYIF(f.tab, f.fld, iarec, JIARD);
    int n = static_cast<int>(values.size());
    DEDYIA(JAPP, f.tab, iarec, f.fld, 1, n, values);
  }

  // A hot spot in the current superelement's frame or the top level's.
  static int HotSpot(std::string_view name, std::string_view text, std::string_view frame,
                     const std::array<std::array<double, 3>, 3>& points, std::string_view element = "S1") {
    const frametest::Field f = Id("HOT.NME");
    int iarec = JNOADR, ierr = 0;
    QBNEWR(f.tab, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    std::string key(name);
    key.insert(0, std::string(12 - std::min<std::size_t>(12, key.size()), ' '));
    PutText("HOT.NME", iarec, key, 12);
    PutText("HOT.TXT", iarec, text, 72);
    PutText("HOT.STA", iarec, "ACTIVE", 12);
    PutText("HOT.REF", iarec, frame, 72);
    const char* els[] = {"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
    const char* cos[] = {"HOT.COH", "HOT.COI", "HOT.COJ"};
    const char* nds[] = {"HOT.NDH", "HOT.NDI", "HOT.NDJ"};
    const char* sus[] = {"HOT.SUH", "HOT.SUI", "HOT.SUJ"};
    for (std::size_t p = 0; p < 3; ++p) {
      PutText(els[p], iarec, element, 12);
      PutArray<double>(cos[p], iarec, {points[p][0], points[p][1], points[p][2]});
      PutInt(nds[p], iarec, static_cast<int32_t>(10 + p));
      PutInt(sus[p], iarec, 2);
    }
    return iarec;
  }

  // The lines a call printed to the print file (DEST 2) or the CSV file
  // (3) in the layout ORIENT, from the line that holds FROM on.
  std::vector<std::string> Printed(const std::function<void()>& call, int orient, int dest = 2,
                                   std::string_view from = "Overview of current") {
    SetInt("PRINT ORIENT", orient);
    SetInt("PRINT DESTIN", dest);
    static int count = 0;
    const std::string name = "rep" + std::to_string(++count);
    const std::string_view device = dest == 3 ? "CSVFILE" : "FILE";
    int st = 0;
    PTDFIL(device, Short(), name, st);
    EXPECT_EQ(st, 0);
    int number = 0;
    PTSDEV(device, number, st);
    call();
    PTCLOS(1, 0, st);
    std::ifstream in(Short() + name + (dest == 3 ? ".csv" : ".LIS"));
    std::vector<std::string> lines;
    bool started = false;
    for (std::string l; std::getline(in, l);) {
      if (l.find(from) != std::string::npos) started = true;
      // Each line of the file starts with its carriage-control column.
      // (and the trailing blanks of a free line).
      if (!started || l.rfind(" DATE:", 0) == 0) continue;
      l = l.empty() ? l : l.substr(1);
      l.erase(l.find_last_not_of(' ') + 1);
      lines.push_back(l);
    }
    return lines;
  }

  // The issued messages, their lines joined by blanks.
  static std::string Said() {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages()) {
      for (const std::string& l : m.lines) all += l + " ";
      all += "\n";
    }
    return all;
  }

  // A folder of its own in the run's scratch folder, named relative to it
  // (the tests work there): the print module keeps file prefixes of at most
  // 80 characters, and the scratch folder's full path may be longer.
  static std::string Short() {
    static const std::string dir = [] {
      std::filesystem::create_directories(RunFolder() / "rep");
      return std::string("./rep/");
    }();
    return dir;
  }

  static int Find(const std::vector<std::string>& lines, std::string_view text, int from = 0) {
    for (std::size_t k = static_cast<std::size_t>(from); k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return static_cast<int>(k);
    return -1;
  }
  // The first line from FROM on that starts with TEXT.
  static int FindStart(const std::vector<std::string>& lines, std::string_view text, int from = 0) {
    for (std::size_t k = static_cast<std::size_t>(from); k < lines.size(); ++k)
      if (lines[k].rfind(text, 0) == 0) return static_cast<int>(k);
    return -1;
  }
  static bool Has(const std::vector<std::string>& lines, std::string_view text) { return Find(lines, text) >= 0; }
};

}  // namespace korvel::reporttest
