// The storage engine and the record layer at the state of a fresh run, with
// the MD-file table declared and the engine's print unit on a file.
#pragma once

#include "resfile/records/header.h"
#include "resfile/records/records.h"
#include "tests/resfile/storage/storage_fixture.h"
#include "resfile/builder/results_builder.h"

namespace korvel::storagetest {

class RecordsTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ResetRecordLayerState();
  }
  void TearDown() override {
    ResetRecordLayerState();
    StorageTest::TearDown();
  }
  // Starts the engine with NMDF MD-files and declares them to the layer.
  void Boot(std::int64_t nmdf = 3) {
    std::int64_t ncda = 30, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(static_cast<std::size_t>(nmdf), 1), units(static_cast<std::size_t>(nmdf), 0),
        cd{81, 82};
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(E().IERR(), 0);
    RecordLayerState& s = RecordsState();
    s.mdFileCount = nmdf;
    for (std::int64_t i = 1; i <= nmdf; ++i) s.mdFileUnits[static_cast<std::size_t>(i)] = (10 + i);
    Take();
  }
  std::string Open(std::int32_t number, const std::string& name, const std::string& status) {
    Chars<20> st(status);
    OPEN73(number, "", Path(name), "", st.span());
    return std::string(st.trimmed());
  }
  // The five-superelement plate: nodes, coordinates and a two-key group.
  static ResultsFileSpec Plate() {
    ResultsFileSpec spec;
    spec.superelement = 5;
    spec.groups = {
        {"GNODE", 31, {{1, 1, 6, 0}, {2, 2, 6, 0}, {3, 3, 6, 0}}, HeaderForm::Automatic},
        {"GCOORD", 21, {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}}, HeaderForm::Automatic},
        {"BSELL", 22, {{3, 7, 1.5f}, {1, 2, 2.5f}}, HeaderForm::Automatic},
    };
    return spec;
  }
};

}  // namespace korvel::storagetest
