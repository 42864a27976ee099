// FILE OPEN and FILE TRANSFER through the real program in line mode: a
// command file opens the nine-node fixture and transfers its superelement;
// the counts, wave directions and check type are reported; the model is
// reopened; a failed open or transfer can be given again; the refusals of
// a second file and a second superelement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/rawfile.h"
#include "qb/src/pagefile.h"
#include "resfile/records/writer_internal.h"
#include "tests/support/korvel_run.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

using transfertest::NineNodeFixture;

constexpr const char* kOpen = "FILE OPEN ' ' 'PLATE' VKB\n";
constexpr const char* kTransfer = "FILE TRANSFER 1 'PANEL' 'LOADS' 'Fixture loads'\n";

class Transfer : public KorvelRun {
 protected:
  // A folder holding SPEC (the fixture unless given) as PLATE.VKB.
  std::string FixtureFolder(const std::string& name, const ResultsFileSpec& spec = NineNodeFixture()) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(spec, In(folder, "PLATE.VKB")));
    return folder;
  }
};

TEST_F(Transfer, OpenAndTransferReportTheModelAndTheWaveDirectionsAndTheModelReopens) {
  const std::string folder = FixtureFolder("one");
  const KorvelResult r = Run(folder, "T1", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(
      r.out,
      {"Use command FILE TRANSFER in order to select", "First level superelement",
       "Transferring Geometry of Superelement PANEL", "Number of Materials Transferred...... : 2",
       "Number of Joints Transferred......... : 9", "Number of Elements Transferred....... : 5",
       "Set     DECK has      3 elements. All elements are transferred",
       "Set     EDGE has      3 joints.   All joints   are transferred", "Transfer of Superelement Geometry Completed",
       "Your current superelement is......... : PANEL", "Number of Loadcases Transferred...... : 8",
       "Number of wave directions found ..... : 2", "Number of wave frequencies found .... : 3",
       "Fatigue check type is set to ........ : STOCHASTIC", "Your current loadset is.............. : NONE"}));
  EXPECT_EQ(r.out.find("An error occured"), std::string::npos) << r.out;
  // Every element has its result point and axes on the file.
  EXPECT_EQ(r.out.find("Result transformation not defined"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("RDPOINTS missing"), std::string::npos) << r.out;

  // Reopened, the model names its superelement, and a second superelement
  // is refused: the list is not even offered.
  const KorvelResult o = Run(folder, "T1", "OLD", "FILE TRANSFER 1 'OTHER' 'LOADS' ' '\nFILE EXIT\n");
  EXPECT_TRUE(InOrder(o.out, {"Current Superelement is..... PANEL", "Current Loadset is ......... NONE"})) << o.out;
  EXPECT_EQ(o.out.find("This database contains no superelements"), std::string::npos);
  EXPECT_EQ(o.out.find("Transferring Geometry"), std::string::npos) << o.out;
}

// Without its result points a shell has no result axes: its geometry gives
// none. The transfer names the elements and the missing records, and goes
// on.
TEST_F(Transfer, ShellsWithoutResultPointsAreReported) {
  ResultsFileSpec spec = NineNodeFixture();
  std::erase_if(spec.groups, [](const ResultsDataGroup& g) { return g.name == "RDPOINTS"; });
  const std::string folder = FixtureFolder("nopoints", spec);
  const KorvelResult r = Run(folder, "T7", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(
      InOrder(r.out, {"Result transformation not defined for", "5 members.", "Using element transformation failed.",
                      "KVCMEM: RDPOINTS missing on VKB-file.", "Number of Elements Transferred....... : 5",
                      "Transfer of Superelement Geometry Completed"}))
      << r.out;
}

#ifdef KORVEL_EXAMPLE_DIR
// The bundled example, as the project's generator writes it: its shells
// and webs all carry their result axes.
TEST_F(Transfer, BundledExampleTransfersEveryShellWithItsAxes) {
  const std::string folder = Folder("example");
  std::filesystem::copy_file(testing::ChildProgramPath(std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKB"),
                             In(folder, "PANEL.VKB"));
  const KorvelResult r =
      Run(folder, "T8", "NEW", "FILE OPEN ' ' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'WAVES' 'Example'\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Number of Elements Transferred....... : 360",
                              "Set    PLATE has    200 elements. All elements are transferred",
                              "Set     WEBS has    160 elements. All elements are transferred",
                              "Number of Loadcases Transferred...... : 242"}))
      << r.out;
  EXPECT_EQ(r.out.find("Result transformation not defined"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("RDPOINTS missing"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("An error occ"), std::string::npos) << r.out;
}
#endif

// A second file cannot be opened once one is connected: the Open dialog is
// disabled by the first success, and the command file stops there.
TEST_F(Transfer, SecondFileOpenIsRefused) {
  const std::string folder = FixtureFolder("second");
  const KorvelResult r = Run(folder, "T2", "NEW", std::string(kOpen) + "FILE OPEN ' ' 'OTHER' VKB\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(InOrder(r.out, {"Use command FILE TRANSFER in order to select", "FILE OPEN ' ' 'OTHER' VKB"}));
  EXPECT_EQ(r.out.find("OTHER.VKB"), std::string::npos);
}

// A refused open leaves the Open dialog enabled and Transfer disabled, so
// the user can name the right file next. (A command file stops at a
// refused command; the next commands come from the terminal.)
TEST_F(Transfer, FailedOpenCanBeGivenAgain) {
  const std::string folder = FixtureFolder("retry");
  const KorvelResult r =
      Run(folder, "T3", "NEW", "FILE OPEN ' ' 'MISSING' VKU\n", "", std::string(kOpen) + kTransfer + "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Results file cannot be found", "Use command FILE TRANSFER in order to select",
                              "Transfer of Superelement Geometry Completed"}));
}

// The format chosen gives the extension, stored before the open is tried:
// the model file of a failed open of "VKU Unformatted" holds ".VKU" (texts
// are kept with each word's bytes reversed).
TEST_F(Transfer, ChosenFormatStoresItsExtensionAlsoWhenTheOpenFails) {
  const std::string folder = FixtureFolder("ext");
  const KorvelResult r = Run(folder, "T6", "NEW", "FILE OPEN ' ' 'MISSING' VKU\n", "", "FILE EXIT\n");
  EXPECT_NE(r.out.find("Results file cannot be found"), std::string::npos) << r.out;
  const std::string model = ReadFile(In(folder, "T6.MOD"));
  EXPECT_TRUE(model.find(".VKU") != std::string::npos || model.find("UKV.") != std::string::npos);
  EXPECT_TRUE(model.find("UKV.Unfo") == std::string::npos && model.find("VKU Unfo") == std::string::npos);
}

// Before a file is open the Transfer dialog is not offered.
TEST_F(Transfer, TransferBeforeOpenIsRefused) {
  const std::string folder = FixtureFolder("early");
  const KorvelResult r = Run(folder, "T4", "NEW", std::string(kTransfer) + "FILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_EQ(r.out.find("Transferring Geometry"), std::string::npos) << r.out;
}

// A transfer that fails part-way (no joints: the materials are already in
// the new directory) removes that directory; the retry is not refused as
// "already present" but starts again from the materials.
TEST_F(Transfer, FailedTransferIsRolledBackAndCanBeGivenAgain) {
  ResultsFileSpec spec = NineNodeFixture();
  std::erase_if(spec.groups, [](const ResultsDataGroup& g) { return g.name == "GNODE"; });
  const std::string folder = FixtureFolder("nojoints", spec);
  const KorvelResult r =
      Run(folder, "T5", "NEW", std::string(kOpen) + kTransfer, "", std::string(kTransfer) + "FILE EXIT\n");
  // The transfer refused again on the console (no terminal) ends the run in error.
  ASSERT_EQ(r.code, 2) << r.out << r.err;
  const std::string failed = "Error......................No joints found";
  const std::string removed = "The superelement directory of the failed transfer was removed.";
  EXPECT_TRUE(InOrder(r.out, {"Number of Materials Transferred...... : 2", failed, removed,
                              "Number of Materials Transferred...... : 2", failed, removed}))
      << r.out;
  EXPECT_EQ(r.out.find("A Superelement is already present"), std::string::npos);
  EXPECT_EQ(r.out.find("Transfer of Superelement Geometry Completed"), std::string::npos);

  // Nothing of the failed transfers stays: the model has no superelement.
  const KorvelResult o = Run(folder, "T5", "OLD", "FILE EXIT\n");
  EXPECT_NE(o.out.find("This database contains no superelements"), std::string::npos) << o.out;
}

// The model file with what differs between two runs of the same
// transfer made alike: the time stamps the database keeps and the stored
// extension of the results file.
// Texts in the database are kept four characters a word with each word's
// bytes reversed, so the masks are applied to the file read both ways.
// The length of a time stamp "DD-MON-YY HH:MM:SS" or "DD-MON-YYYY
// HH:MM:SS" at AT, 0 when none starts there.
std::size_t StampAt(const std::string& b, std::size_t at) {
  for (const std::string_view form : {"99-AAA-9999 99:99:99", "99-AAA-99 99:99:99"}) {
    if (at + form.size() > b.size()) continue;
    bool match = true;
    for (std::size_t k = 0; k < form.size() && match; ++k) {
      const unsigned char c = static_cast<unsigned char>(b[at + k]);
      if (form[k] == '9') match = std::isdigit(c) != 0 || (c == ' ' && form[k + 1] == '9' && k > 9);
      else if (form[k] == 'A') match = std::isupper(c) != 0;
      else match = c == static_cast<unsigned char>(form[k]);
    }
    if (match) return form.size();
  }
  return 0;
}
std::string Masked(std::string bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (const std::size_t n = StampAt(bytes, at); n > 0) {
      std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, '#');
      at += n - 1;
    }
  }
  for (const char* ext : {".VKT", ".VKU"}) {
    for (std::size_t at = bytes.find(ext); at != std::string::npos; at = bytes.find(ext, at))
      bytes.replace(at, 4, ".VKB");
  }
  return bytes;
}
std::string WordsReversed(std::string bytes, std::size_t from) {
  for (std::size_t at = from; at + 4 <= bytes.size(); at += 4) {
    std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
  }
  return bytes;
}
std::string Comparable(std::string bytes) {
  bytes = Masked(bytes);
  // Words need not start at a multiple of four bytes of the file.
  for (std::size_t from = 0; from < 4; ++from) bytes = WordsReversed(Masked(WordsReversed(bytes, from)), from);
  return bytes;
}

// The .VKT and .VKU forms of the fixture go through the conversion road
// into a direct-access scratch file; the model then transferred is the one
// the .VKB gives, table for table and record for record.
TEST_F(Transfer, SequentialFormsGiveTheSameModelAsTheDirectAccessFile) {
  const std::string vkb = FixtureFolder("vkb");
  const std::string script = std::string(kTransfer) + "FILE EXIT\n";
  const KorvelResult b = Run(vkb, "SAME", "NEW", std::string(kOpen) + script);
  ASSERT_EQ(b.code, 0) << b.out << b.err;
  const std::string expected = Comparable(ReadFile(In(vkb, "SAME.MOD")));
  ASSERT_FALSE(expected.empty());
  for (const bool formatted : {true, false}) {
    const std::string ext = formatted ? "VKT" : "VKU";
    const std::string folder = Folder(ext);
    ASSERT_TRUE(transfertest::WriteSequentialResults(NineNodeFixture(), In(folder, "PLATE." + ext), formatted));
    const KorvelResult r = Run(folder, "SAME", "NEW", "FILE OPEN ' ' 'PLATE' " + ext + "\n" + script);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(
        r.out, {"Number of Loadcases Transferred...... : 8", "Fatigue check type is set to ........ : STOCHASTIC"}));
    const std::string got = Comparable(ReadFile(In(folder, "SAME.MOD")));
    ASSERT_EQ(got.size(), expected.size()) << ext;
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin());
    // The scratch file of the conversion serves the session only.
    const std::string scratch = In(folder, "PLATE." + ext + ".SCR");
    EXPECT_FALSE(std::filesystem::exists(scratch)) << ext;
    // Reopened, the model converts its sequential file again, and again
    // leaves no scratch file, nor a backup of one, behind.
    const KorvelResult o = Run(folder, "SAME", "OLD", "FILE EXIT\n");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("Current Superelement is..... PANEL"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("cannot be read"), std::string::npos) << o.out;
    EXPECT_FALSE(std::filesystem::exists(scratch)) << ext;
    EXPECT_FALSE(std::filesystem::exists(scratch + ".bak")) << ext;
    EXPECT_TRUE(diff.first == got.end())
        << ext << ": model files differ from byte " << (diff.first - got.begin()) << ": "
        << ::testing::PrintToString(got.substr(static_cast<std::size_t>(diff.first - got.begin()) - 40, 100)) << " vs "
        << ::testing::PrintToString(expected.substr(static_cast<std::size_t>(diff.first - got.begin()) - 40, 100));
  }
}

}  // namespace
}  // namespace korvel::sessiontest

namespace korvel::sessiontest {
namespace {

class Refused : public Transfer {};

// A direct-access results file that is empty, cut short or random bytes is
// refused by FILE OPEN with what is wrong; it is never accepted and then
// failed by the transfer. The model file is not changed by the refusal.
TEST_F(Refused, BadDirectAccessFilesAreRefusedAtTheOpen) {
  const std::vector<unsigned char> whole = ResultsFileImage(NineNodeFixture());
  std::string random(4096, '\0');
  std::uint32_t x = 12345;
  for (char& c : random) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut", std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
      {"random", random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(c.name);
    WriteFile(In(folder, "PLATE.VKB"), c.bytes);
    const KorvelResult r = Run(folder, "T1", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("The results file cannot be"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Use command FILE TRANSFER in order to select"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("representative"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Transferring Geometry"), std::string::npos) << r.out;
  }
}

// A formatted or unformatted file that is cut short or holds random bytes
// is reported as damaged, not as empty.
TEST_F(Refused, DamagedSequentialFilesAreReportedAsDamaged) {
  std::string random(2000, '\0');
  std::uint32_t x = 777;
  for (char& c : random) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* name;
    const char* format;
    std::string bytes;
  };
  const Case cases[] = {
      // A text record that announces three lines and ends with the file.
      {"cuttext", "VKT", ValueLine("TEXT", std::vector<double>{0.0, 0.0, 3.0, 72.0}, 16) + "\n"},
      {"hugeref", "VKT", ValueLine("GNODE", std::vector<double>{1.0, 2.0e9, 0.0, 0.0}, 16) + "\n"},
      {"randomt", "VKT", random},
      {"randomu", "VKU", random},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(c.name);
    WriteFile(In(folder, std::string("PLATE.") + c.format), c.bytes);
    const KorvelResult r = Run(folder, "T1", "NEW", std::string("FILE OPEN ' ' 'PLATE' ") + c.format + "\nFILE EXIT\n");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("The results file is damaged"), std::string::npos)
        << r.out.substr(r.out.size() > 1500 ? r.out.size() - 1500 : 0);
    EXPECT_EQ(r.out.find("Results file is empty"), std::string::npos) << r.out;
  }
}

// An old model without a superelement offers FILE OPEN and FILE TRANSFER,
// as a new one does.
TEST_F(Refused, OldModelWithoutSuperelementOpensAndTransfers) {
  const std::string folder = FixtureFolder("later");
  ASSERT_EQ(Run(folder, "T7", "NEW", "FILE EXIT\n").code, 0);
  const KorvelResult r = Run(folder, "T7", "OLD", std::string(kOpen) + kTransfer + "FILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"This database contains no superelements", "Use command FILE TRANSFER in order to select",
                              "Transfer of Superelement Geometry Completed"}))
      << r.out;
  const KorvelResult o = Run(folder, "T7", "OLD", "FILE EXIT\n");
  EXPECT_NE(o.out.find("Current Superelement is..... PANEL"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace korvel::sessiontest

namespace korvel::sessiontest {
namespace {

// Runs of the program with file faults set through the environment (the
// file layer's seam), which only the test copy korvel_faulttest reads.
class FileFaults : public Transfer {
 protected:
  FileFaults() { program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM); }
  KorvelResult RunWithFaults(const std::string& faults, const std::string& folder, const std::string& status,
                             const std::string& commands) {
    platform::SetEnvironment("KORVEL_TEST_FAULTS", faults);
    KorvelResult r = Run(folder, "T1", status, commands);
    platform::SetEnvironment("KORVEL_TEST_FAULTS", std::nullopt);
    return r;
  }
  // The number of file writes of a run without faults.
  int CountWrites(const std::string& folder, const std::string& status, const std::string& commands) {
    const KorvelResult r = RunWithFaults("count", folder, status, commands);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const std::size_t at = r.err.find("raw file writes: ");
    return at == std::string::npos ? 0 : std::atoi(r.err.c_str() + at + 17);
  }
  // The writes tried of a run of `writes`: each of the first ones (the start,
  // the open of the model and of the results file), some spread over the
  // rest, and each of the last ones (the end of the save).
  static std::vector<int> WritesToTry(int writes) {
#ifdef _WIN32
    const int head = 15, spread = 15, tail = 10;  // each run is a new process under Wine: keep it short
#else
    const int head = 40, spread = 60, tail = 30;
#endif
    std::vector<int> n;
    const int step = std::max(1, (writes - head - tail) / spread);
    for (int i = 1; i <= writes; i += i < head || i > writes - tail ? 1 : step) n.push_back(i);
    return n;
  }
  // The model file as the next open sees it: a rollback journal the run
  // left (its writes failed, so it could not remove it) is applied first.
  std::string ModelAsItOpens(const std::string& folder) {
    const std::string model = In(folder, "T1.MOD");
    if (std::filesystem::exists(model + ".jnl")) {
      EXPECT_EQ(PageFileOpen(90, model, PageFileStatus::kOld), 0);
      EXPECT_EQ(PageFileClose(90, false), 0);
    }
    return ReadFile(model);
  }
  // The model file and what the program keeps beside it, put back as saved.
  void PutBack(const std::string& folder, const std::string& model) {
    std::error_code ec;
    std::filesystem::remove(In(folder, "T1.MOD.jnl"), ec);
    WriteFile(In(folder, "T1.MOD"), model);
  }
};

// A full disc at any write of a transfer and of the end-of-run save: the
// user is told, the run ends in error, and the model file is as it was
// before the session (it opens, with no superelement). Only a write after
// the model's save (the session's own log and journal) may fail with the
// model saved whole: the run still ends in error and says which file is
// incomplete.
TEST_F(FileFaults, FullDiscAtEveryWriteOfTransferAndSaveIsAnErrorAndKeepsTheModel) {
  const std::string folder = FixtureFolder("full");
  ASSERT_EQ(Run(folder, "T1", "NEW", "FILE EXIT\n").code, 0);
  const std::string before = ReadFile(In(folder, "T1.MOD"));
  const std::string session = std::string(kOpen) + kTransfer + "FILE EXIT\n";
  const int writes = CountWrites(folder, "OLD", session);
  ASSERT_GT(writes, 0);
  for (const int n : WritesToTry(writes)) {
    SCOPED_TRACE("no space from write " + std::to_string(n) + " of " + std::to_string(writes));
    PutBack(folder, before);
    const KorvelResult r = RunWithFaults("nospace-from=" + std::to_string(n), folder, "OLD", session);
    EXPECT_EQ(r.out.find("PROGRAMMING ERROR"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("NOT IMPLEMENTED"), std::string::npos) << r.out;
    EXPECT_NE(r.code, 0) << r.out << r.err;
    const std::string told = r.out + r.err;
    if (told.find("its journal or log file is incomplete (the model file is saved)") != std::string::npos) {
      // Only the writes after the model's save are left: the model is the
      // whole session's.
      EXPECT_TRUE(told.find("Cannot write to journal file: T1.JNL") != std::string::npos ||
                  told.find("Cannot write to log file: ") != std::string::npos)
          << told;
      const KorvelResult o = Run(folder, "T1", "OLD", "FILE EXIT\n");
      EXPECT_NE(o.out.find("Current Superelement is..... PANEL"), std::string::npos) << r.out << o.out;
      EXPECT_GT(n, writes - 10);
    } else {
      EXPECT_TRUE(ModelAsItOpens(folder) == before) << r.out;
    }
    if (HasFailure()) break;
  }
  PutBack(folder, before);
  const KorvelResult o = Run(folder, "T1", "OLD", "FILE EXIT\n");
  EXPECT_EQ(o.code, 0) << o.out;
  EXPECT_NE(o.out.find("This database contains no superelements"), std::string::npos) << o.out;
}

// A first session killed at any write leaves a model that either opens or
// says what happened and how to go on, never a superelement it cannot find.
TEST_F(FileFaults, KilledFirstSessionReopensOrSaysHowToGoOn) {
  const std::string folder = FixtureFolder("killed");
  const std::string session = std::string(kOpen) + kTransfer + "FILE EXIT\n";
  const int writes = CountWrites(folder, "NEW", session);
  ASSERT_GT(writes, 0);
  for (const int n : WritesToTry(writes)) {
    SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
    for (const char* file : {"T1.MOD", "T1.MOD.jnl", "T1.JNL"}) {
      std::error_code ec;
      std::filesystem::remove(In(folder, file), ec);
    }
    const KorvelResult k = RunWithFaults("kill-at=" + std::to_string(n), folder, "NEW", session);
    ASSERT_EQ(k.code, platform::kRawKilledExitCode) << k.out;
    if (!std::filesystem::exists(In(folder, "T1.MOD"))) continue;
    const KorvelResult o = Run(folder, "T1", "OLD", "FILE EXIT\n");
    EXPECT_EQ(o.out.find("I Cannot Find Superelement"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("PROGRAMMING ERROR"), std::string::npos) << o.out;
    if (o.code != 0) {
      EXPECT_NE(o.out.find("holds no completed session"), std::string::npos) << o.out;
      EXPECT_NE(o.out.find("/STATUS=NEW"), std::string::npos) << o.out;
      // The refused open wrote nothing: a second one finds the same file.
      const std::string refused = ReadFile(In(folder, "T1.MOD"));
      const KorvelResult again = Run(folder, "T1", "OLD", "FILE EXIT\n");
      EXPECT_NE(again.out.find("holds no completed session"), std::string::npos) << again.out;
      EXPECT_TRUE(ReadFile(In(folder, "T1.MOD")) == refused);
    }
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace korvel::sessiontest

namespace korvel::sessiontest {
namespace {

class DamagedModel : public Transfer {};

// A transferred model cut at half or with 4 KB of random bytes in the
// middle: the open is refused as damaged, never as a programming error, and
// the refused open writes nothing to the file.
TEST_F(DamagedModel, RefusedOpenWritesNothingAndSaysDamaged) {
  const std::string folder = FixtureFolder("damaged");
  ASSERT_EQ(Run(folder, "T1", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n").code, 0);
  const std::string whole = ReadFile(In(folder, "T1.MOD"));
  ASSERT_GT(whole.size(), 3u * 16384u);
  std::string random(4096, '\0');
  std::uint32_t x = 4242;
  for (char& c : random) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases{{"cut at half", whole.substr(0, whole.size() / 2)}};
  for (const std::size_t at : {whole.size() / 2, whole.size() / 4, std::size_t{16384}}) {
    std::string b = whole;
    b.replace(at, random.size(), random);
    cases.push_back({"random bytes", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(In(folder, "T1.MOD"), c.bytes);
    const KorvelResult r = Run(folder, "T1", "OLD", "FILE EXIT\n");
    EXPECT_EQ(r.out.find("PROGRAMMING ERROR"), std::string::npos) << r.out;
    if (r.code != 0) {
      EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
      const std::string after = ReadFile(In(folder, "T1.MOD"));
      const auto diff = std::mismatch(after.begin(), after.end(), c.bytes.begin(), c.bytes.end());
      EXPECT_TRUE(after == c.bytes) << "sizes " << after.size() << " and " << c.bytes.size() << ", first change at "
                                    << (diff.first - after.begin()) << "\n"
                                    << r.out;
    }
  }
}

}  // namespace
}  // namespace korvel::sessiontest
