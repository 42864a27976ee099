// Damaged model files: a fixed-seed run of truncations and byte flips over
// the whole file, header included. Every open must end in a clean open or a
// numbered report (a fatal one stops the run with code 1), never in a crash,
// a sanitizer report or a hang. Each case runs in a child process, since a
// fatal report ends the process.
#include <random>

#include "qb_fixture.h"
#include "qb/src/records.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace korvel::qbtest {
namespace {

using DamagedFile = QbTest;

// Exit code 0 (opened, or refused with a status) or 1 (a fatal report).
bool EndedCleanly(int status) {
#ifdef _WIN32
  return status == 0 || status == 1;
#else
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
#endif
}

// Copies the model, damages the copy as case ROUND says, and works with it.
[[noreturn]] void OpenDamaged(const std::string& model, const std::string& file, int round) {
  std::vector<char> bytes;
  {
    std::ifstream in(model, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::mt19937 random(static_cast<unsigned>(9001 + round));
  if (round % 3 == 0) {
    bytes.resize(random() % bytes.size());
  } else {
    const int flips = 1 + static_cast<int>(random() % 8);
    // Half of the cases aim at the header and directory pages.
    const size_t span = round % 2 == 0 ? std::min<size_t>(bytes.size(), 2 * 16384) : bytes.size();
    for (int i = 0; i < flips; ++i) bytes[random() % span] ^= static_cast<char>(1 + random() % 255);
  }
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  if (ierr == 0) {
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    if (ierr == 0) {
      int idtab = 0;
      QBTAB(idtab, "ABC", JNONE, "first table");
      int n = 0;
      QBNREC(idtab, n);
      (void)QbDumpLines(0);
    }
    QBDBFS(11, 1, ierr);
  }
  std::exit(0);
}

TEST_F(DamagedFile, TruncationsAndByteFlipsNeverCrash) {
  const std::string model = Path("good.MOD");
  MakeModel(model);
#ifdef _WIN32
  const int rounds = 45;  // each child is a new process under Wine: keep it short
#else
  const int rounds = 300;
#endif
  for (int round = 0; round < rounds; ++round) {
    EXPECT_EXIT(OpenDamaged(model, Path("damaged.MOD"), round), EndedCleanly, "") << "case " << round;
  }
}

}  // namespace
}  // namespace korvel::qbtest
