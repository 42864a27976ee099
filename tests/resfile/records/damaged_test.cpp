// Damaged results files: byte flips and truncations of built files (fixed
// seed), each opened, selected and looked through in a child process, end
// in a numbered status, never a crash or a hang.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/resfile/records/records_fixture.h"

namespace korvel::storagetest {
namespace {

using RecordsDamagedTest = RecordsTest;

bool Numbered(std::int32_t status) {
  const std::int32_t m = status < 0 ? -status : status;
  return status == 0 || (m >= 7301 && m <= 7399);
}

// Opens the file, selects, and starts every data group; exit code 0 when
// every status was a numbered one.
[[noreturn]] void ReadThrough(RecordsTest& test, const std::string& name) {
  (void)test;
  RecordLayerState& s = RecordsState();
  Chars<20> status("READ");
  OPEN73(1, "", name, "", status.span());
  int bad = 0;
  if (status.trimmed() == "RESULTS") {
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    bad += Numbered(ierr) ? 0 : 1;
    for (const char* type : {"GNODE", "GCOORD", "BSELL", "AMDSTIFF", "PTAB"}) {
      std::int32_t idgr = 0, nref = 0, irec = 0;
      LKDG73(type, idgr, nref, irec, ierr);
      bad += Numbered(ierr) ? 0 : 1;
      GTYP73(type, 2, ierr);
      bad += Numbered(ierr) ? 0 : 1;
    }
    isel = 2;
    CSEL73(isel, ierr);
    bad += Numbered(ierr) ? 0 : 1;
    bad += s.NGROUP >= 0 && s.NGROUP <= kMaxDataGroups ? 0 : 1;
  }
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  bad += Numbered(ierr) ? 0 : 1;
  std::_Exit(bad == 0 ? 0 : 3);
}

TEST_F(RecordsDamagedTest, FlipsAndTruncationsEndInANumberedStatus) {
  std::vector<std::vector<unsigned char>> images;
  for (const bool big : {false, true}) {
    ResultsFileSpec spec = Plate();
    spec.bigEndian = big;
    spec.integers32 = big;
    spec.groups.push_back({"AMDSTIFF", 3, {{2, 3, 4, 9.0f}}, HeaderForm::Expanded});
    images.push_back(ResultsFileImage(spec));
  }
  std::mt19937 random(20261215u);
  for (int c = 0; c < 200; ++c) {
    std::vector<unsigned char> bytes = images[static_cast<std::size_t>(c % 2)];
    std::string what;
    if (c % 5 == 4) {
      const std::size_t keep = random() % bytes.size();
      bytes.resize(keep);
      what = "truncated to " + std::to_string(keep);
    } else {
      // Mostly the control sections and headers: the first kilobyte and the end.
      const std::size_t span = c % 3 == 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), 1024);
      std::size_t at = random() % span;
      if (c % 3 == 1) at = bytes.size() - 1 - at % std::min<std::size_t>(bytes.size(), 512);
      const auto mask = static_cast<unsigned char>(1 + random() % 255);
      bytes[at] ^= mask;
      what = "byte " + std::to_string(at) + " ^ " + std::to_string(mask);
    }
    WriteBytes(Path("DAMAGED.VKB"), bytes);
    EXPECT_EXIT(
        {
          Boot(2);
          ReadThrough(*this, Path("DAMAGED.VKB"));
        },
        ::testing::ExitedWithCode(0), "")
        << "case " << c << ": " << what;
  }
}

}  // namespace
}  // namespace korvel::storagetest
