// The storage engine brought to the state of a fresh program run, with a
// per-run temporary folder (also the scratch directory and the working
// directory while the test runs) and the engine's print unit IW on a file,
// so that every engine line can be compared whole.
#pragma once

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/utility/files.h"
#include "foundation/utility/install.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/rawfile.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "foundation/state/reset.h"

namespace korvel::storagetest {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kPrintUnit = 41;
  static constexpr std::int32_t kListUnit = 42;

  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("korvel_storage_" + std::to_string(stamp) + "_" + std::to_string(++counter));
    fs::create_directories(dir_);
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);
    oldTmp_ = platform::GetEnvironment("TMPDIR");
    platform::SetEnvironment("TMPDIR", dir_.string());
    ResetUnitsState();
    ResetFilesState();
    SetInstallationSettings({});
    ResetLayerState(ResetLayer::Results);
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    ASSERT_EQ(UnitOpen(kPrintUnit, PrintFile(), spec), 0);
    EngineState().P(kParIW) = kPrintUnit;
    // The print module's unit (the "print unit" of the I/O error reports).
    ASSERT_EQ(UnitOpen(kListUnit, ListFile(), spec), 0);
    ResetPrintState();
    INIOPT();
    INIUNI(kListUnit);
  }

  void TearDown() override {
    ResetLayerState(ResetLayer::Results);
    ResetPrintState();
    ResetUnitsState();
    ResetFilesState();
    SetInstallationSettings({});
    platform::RawFaultsReset();
    platform::SetEnvironment("TMPDIR", oldTmp_);
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string PrintFile() const { return Path("engine.prt"); }
  std::string ListFile() const { return Path("print.lis"); }
  // True when the print module's file holds a line containing `part`.
  bool Listed(const std::string& part) const {
    std::ifstream in(ListFile());
    for (std::string line; std::getline(in, line);) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Every line written on IW so far; Take() also forgets them.
  std::vector<std::string> Lines() const {
    std::ifstream in(PrintFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> lines = Lines();
    std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(taken_), lines.end());
    taken_ = lines.size();
    return fresh;
  }
  bool Printed(const std::string& line) const {
    for (const std::string& l : Lines()) {
      if (l == line) return true;
    }
    return false;
  }
  bool PrintedPart(const std::string& part) const {
    for (const std::string& l : Lines()) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  StorageEngine& E() { return EngineState(); }

 private:
  fs::path dir_;
  fs::path oldCwd_;
  std::optional<std::string> oldTmp_;
  std::size_t taken_ = 0;
};

}  // namespace korvel::storagetest
