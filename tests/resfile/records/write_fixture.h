// The record layer's write road on a fresh direct-access output file: the
// engine started with one MD-file, the file set defined with that file as
// the output, the toolkit's CD-array slots laid out.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "captured_fixture.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/writer.h"
#include "resfile/builder/results_builder.h"

namespace korvel::records3test {

using records2test::Records2Test;

class WriteRoad : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    StartWriting();
  }
  // The engine started afresh, MD-file 1 made and defined as the output.
  void StartWriting() {
    ResetRecordLayerState();
    ResetRecordWritersState();
    std::int64_t ncda = 20, nmdf = 2, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(2, 1), units(2, 0), cd{81, 82};
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    ScratchSlotsStart(static_cast<int>(EngineState().cdArrays));
    OpenMd(1, "out.vkb", "NEW");
    std::int32_t in = 0, out = 1, ierr = 0;
    FDEF73(in, "DEFAULT", out, "GRAMEK", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The engine's files closed and the engine started afresh, as a new run
  // would (a file still open cannot be made again on Windows).
  void RestartWriting() {
    ResetStorageEngineState();
    EngineState().P(kParIW) = kPrintUnit;
    StartWriting();
  }
  // A file built by the test builder (which runs the engine on its own),
  // then the engine started again.
  void BuildThenRestart(const ResultsFileSpec& spec, const std::string& name) {
    ASSERT_TRUE(BuildResultsFile(spec, Path(name)));
    RestartWriting();
  }
  void TearDown() override {
    ResetRecordLayerState();
    ResetRecordWritersState();
    ResetScratchState();
    Records2Test::TearDown();
  }
  void OpenMd(std::int64_t number, const std::string& name, const char* status) {
    Chars<64> fname(name);  // relative: the fixture works in its own folder
    Chars<8> st(status);
    std::int64_t nws = 1;
    MAOP02(number, nws, 7 + number, fname.span(), st.span());
    ASSERT_EQ(EngineState().IERR(), 0);
  }
  // Descriptor word w of data group `name` (on the output file).
  static std::int64_t Word(const char* name, int w) {
    std::int32_t idgr = 0, nref = 0, irec = 0, st = 0;
    PDGR73(name, idgr, nref, irec, st);
    return idgr > 0 ? RecordsState().D(idgr, w) : -999999;
  }
  // N integer words of MD-file 1 from ADDRESS.
  static std::vector<std::int64_t> Ints(std::int64_t address, std::int64_t n, std::int64_t file = 1) {
    std::vector<std::int64_t> v(static_cast<std::size_t>(n));
    std::int64_t ipt = address;
    MARI02(file, ipt, n, v);
    return v;
  }
  // PRES73 of a record given from word 2 on (word 1, the length, added).
  static std::int32_t Put(const char* name, std::vector<float> words) {
    words.insert(words.begin(), static_cast<float>(words.size() + 1));
    std::int32_t nw = static_cast<std::int32_t>(words.size()), lrec = nw, ierr = 0;
    PRES73(name, nw, words, lrec, ierr);
    return ierr;
  }
};

}  // namespace korvel::records3test
