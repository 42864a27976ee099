// A model and a hydrodynamic results file of the generator, with the record
// layer's engine started as the program starts it, and FILE READ driven
// through its dialog values. The test works in its own folder, so the file
// names given are relative.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "resfile/builder/hydro_builder.h"
#include "respstat/accessors.h"
#include "respstat/fileread.h"
#include "tests/respstat/respstat_fixture.h"
#include "foundation/state/reset.h"
#include "foundation/utility/kvstore.h"
#include "resfile/records/toolkit.h"
#include "ui/xs.h"

namespace korvel::rstest {

class HydroTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(Path(""));
    NewModel();
  }
  void TearDown() override {
    Shut();
    std::filesystem::current_path(old_);
    RsTest::TearDown();
  }

  // Writes SPEC as NAME.<KIND> and starts the engine.
  void Write(const HydroSpec& spec, const std::string& name, const std::string& kind = "VKB") {
    Shut();
    if (kind == "VKB") {
      ASSERT_TRUE(BuildHydroFile(spec, name + ".VKB"));
    } else {
      ASSERT_TRUE(WriteSequentialResultsFile(HydroResultsSpec(spec), name + "." + kind, kind == "VKT"));
    }
    Boot();
  }

  // Starts the results-file toolkit and its engine as the program does
  // (ten CD-arrays, one MD-file).
  void Boot() {
    ResetLayerState(ResetLayer::Results);
    std::string noLog = "NOOPEN";
    ENVVAL("PUT", "OUTNAME", noLog);
    const std::array<int, 2> cd{43, 44};
    const std::array<int, 1> md{45};
    int started = 0;
    VKTTOL(6, -1, 10, cd, 1, md, started);
    std::string blank = " ";
    ENVVAL("PUT", "OUTNAME", blank);
    ASSERT_EQ(started, 0);
    booted_ = true;
  }
  void Shut() {
    if (!booted_) return;
    CLORES();
    ResetLayerState(ResetLayer::Results);
    booted_ = false;
  }

  // FILE READ of NAME.<KIND>; its status.
  static int Read(const std::string& name, const std::string& kind = "VKB") {
    XSRSET();
    int st = 0;
    XSPALT("Format", kind == "VKB" ? "VKB Binary" : kind == "VKT" ? "VKT Text" : "VKU Unformatted", st);
    XSPTXT("Prefix", " ", st);
    XSPTXT("Name", name, st);
    int status = -9;
    KCREAD("Fil+Rea+Acc", status);
    return status;
  }

  static int IntSetting(std::string_view key) {
    int32_t v = -99;
    HBGEIC(key, v);
    return v;
  }
  static float ArrayReal(std::string_view key, int pos) {
    std::array<float, 1> v{-99.0f};
    int n = 1, ierr = 0;
    HBGERA(key, 1, pos, n, v, ierr);
    return v[0];
  }
  static int ArrayInt(std::string_view key, int pos) {
    std::array<int32_t, 1> v{-99};
    int n = 1, ierr = 0;
    HBGEIA(key, 1, pos, n, v, ierr);
    return v[0];
  }

  // A transfer function's row at a direction and Froude number.
  struct Tf {
    int n = 0, status = -9;
    std::vector<float> frq = std::vector<float>(201), re = std::vector<float>(201), im = std::vector<float>(201);
  };
  static Tf Get(std::string_view name, float dir, float froude = 0.0f) {
    Tf t;
    GETTRD(name, dir, froude, t.n, t.frq, t.re, t.im, t.status);
    return t;
  }
  static std::string TfType(std::string_view name, std::string* descr = nullptr) {
    Chars<16> type;
    Chars<216> text;
    int32_t cpx = 0;
    float dep = 0.0f;
    int st = 0;
    ACCTRC("GET", name, type.span(), text.span(), 72, cpx, dep, st);
    if (descr != nullptr) *descr = std::string(PaddedTrim(text.view().substr(0, 72)));
    return st == 0 ? std::string(type.trimmed()) : "<none>";
  }

  bool booted_ = false;
  std::filesystem::path old_;
};

}  // namespace korvel::rstest
