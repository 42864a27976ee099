// The model database at speed, against SQLite doing the same work in the same
// run (when the build found SQLite).
//
// BM_Records/N/AREA: N records of a table with a 12-character text key, an
// integer key and an integer value, in a model file with a page area of AREA
// words (8,388,608 is the 32 MiB the program starts the library with).
// Phases, each reported in operations per second:
//   create     records made one by one with the indexes kept sorted
//   bulk       the same records through QbCreateMany (sorting off, one sort)
//   lookup     every record looked up by its text key and by its integer key
//   read       two fields of every record read by its address, in random order
//   keychange  min(N / 10, 10^4) records get new text and integer keys
//   findchange the same records, each looked up by its text key and then
//              given another one (a lookup right after each change)
//   delete     as many records deleted
//   save       the model written out and closed (seconds)
// The phases that change the model end with a save that keeps the directory
// open; "+commit/s" counts it in, as SQLite's figure counts its COMMIT, and
// the ratio to SQLite is taken on it. Each phase also shows the pages the
// project brought into its page area and the pages it wrote to the model
// file and its journal (both with its commit), and those written per record.
// SQLite gets the same keys from the same generator: one table with an
// integer and a text index, a cache as large as the page area and an
// exclusive lock; each phase is one transaction of prepared statements. The
// ratio columns are project / SQLite in operations per second (above 1: the
// project is faster). By default (--sqlite=journal) the two engines do the
// same durability work: the project copies each page's committed contents
// to its rollback journal and flushes the journal before the page is
// overwritten (once for a batch of pages), and flushes the database file
// once per commit; SQLite runs with its rollback journal (journal_mode
// DELETE; under the exclusive lock it keeps the journal file between
// transactions and only invalidates it, where the project deletes its
// journal at each commit) and synchronous NORMAL, which flushes its journal
// before the database is written and the database at the commit, and the
// benchmark flushes SQLite's database file once more after each COMMIT of a
// phase that changes it (nothing is left to write by then). --sqlite=off
// runs SQLite without a journal and without any flush (less work than the
// project does); the output says which peer ran.
// "us a record" is processor time, which a loaded machine changes least,
// once without the phase's commit and once with it (the commit's work,
// writing every page the phase changed, is what a record costs too). The
// run ends with a table of the per-record costs with the commit at the
// largest size against the smallest, area by area, and of the pages
// written per record.
//
// Arguments (before Google Benchmark's own): --records=N[,N...] (default
// 10000,100000,1000000), --area-mib=M[,M...] (default 32,256), --changes=C
// (records whose keys change, and as many deleted; default 0: N / 10 at
// every size, so that every size changes the same share of its records
// and pages) and --sqlite=journal|off|none (the peer's durability, above;
// none runs the project alone); every size runs in every area. The files
// go to a folder of the run's own under the temporary folder (TMPDIR),
// removed at the end.
//
// BM_PageTransfers: 4,096 pages written and read back through the page layer
// of the database files, against the raw positioned reads and writes of the
// platform layer on a file of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "platform/rawfile.h"
#include "platform/sysinfo.h"
#include "qb/src/pagefile.h"
#include "qb/src/qb.h"
#include "qb/src/records_internal.h"
#include "tests/support/qb_reset.h"

#ifdef KORVEL_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kUnit = 41;
// The names the findchange phase gives: above every generated key.
constexpr int kThirdName = 1000000000;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The run's own folder under the temporary folder.
std::filesystem::path& RunFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::string TempFile(const char* name) {
  if (RunFolder().empty()) {
    std::random_device rd;
    const auto tick = static_cast<unsigned long long>(Clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path p =
          std::filesystem::temp_directory_path() /
          ("korvel_qb_bench_" + std::to_string(tick % 1000000007ULL) + "_" + std::to_string(rd()));
      std::error_code ec;
      if (std::filesystem::create_directory(p, ec)) {
        RunFolder() = p;
        break;
      }
    }
  }
  return (RunFolder() / name).string();
}

void RemoveFile(const std::string& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::remove(file + ".bak", ec);
  std::filesystem::remove(file + ".jnl", ec);
}

std::string Name(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "N%011d", i);
  return buf;
}

// The work both engines do: keys, the records whose keys change, the
// records deleted and the order of the reads.
struct Work {
  Work(int count, int changeCount) : n(count), changes(std::min(changeCount, count / 2)) {
    std::mt19937 rng(7);
    for (int i = 0; i < n; ++i) ids.push_back(static_cast<int>(rng() % 1000000000));
    for (int i = 0; i < n; ++i) readOrder.push_back(i);
    std::shuffle(readOrder.begin(), readOrder.end(), rng);
    std::vector<int> pick = readOrder;
    std::shuffle(pick.begin(), pick.end(), rng);
    for (int i = 0; i < changes; ++i) {
      changed.push_back(pick[i]);
      newIds.push_back(static_cast<int>(rng() % 1000000000));
    }
    // Deleted: records whose keys did not change.
    for (int i = changes; i < 2 * changes && i < n; ++i) deleted.push_back(pick[i]);
  }
  int n;
  int changes;
  std::vector<int> ids;
  std::vector<int> readOrder;
  std::vector<int> changed;
  std::vector<int> newIds;
  std::vector<int> deleted;
};

// Operations per second of each phase (0: not run).
struct Rates {
  double create = 0, bulk = 0, lookup = 0, read = 0, keychange = 0, findchange = 0, del = 0, save = 0;
  double createCpu = 0;  // keyed creation per second of processor time (a shared machine's waits left out)
  double keychangeCpu = 0, findchangeCpu = 0, delCpu = 0;
  // The same with the processor time of the phase's commit.
  double createCpuC = 0, keychangeCpuC = 0, findchangeCpuC = 0, delCpuC = 0;
  // The same with the phase's commit counted in.
  double createC = 0, bulkC = 0, keychangeC = 0, findchangeC = 0, delC = 0;
  // Pages written to the model file in each phase, its commit included.
  int64_t createOut = 0, bulkOut = 0, keychangeOut = 0, findchangeOut = 0, delOut = 0;
  // Pages the project brought into its page area in each phase (the
  // page-fault counter of the control table).
  int64_t pages = 0, frames = 0;  // pages of the model file and frames of the area after bulk creation
  int64_t createIn = 0, bulkIn = 0, lookupIn = 0, readIn = 0, keychangeIn = 0, findchangeIn = 0, delIn = 0;
};

int64_t PagesIn() { return qb::Initialised() ? qb::W(qb::kFLPAG) : 0; }

// The peer's durability (see the top of the file) and the change count.
struct Options {
  bool sqliteJournal = true;
  bool sqlite = true;   // false: the project alone (--sqlite=none, for profiling)
  int64_t changes = 0;  // 0: N / 10
};
Options& Opts() {
  static Options o;
  return o;
}

// --- the project ------------------------------------------------------------

struct Model {
  int tab = 0, nam = 0, num = 0, val = 0, namKeys = 0, numKeys = 0;
};

void Quiet(std::string_view, int) {}

Model OpenModel(const std::string& file, int64_t area) {
  QbResetForTests();
  QbSetMessageSink(&Quiet);
  QBINIT(33, 4, 4, 8, 5, 6, 6, area);
  RemoveFile(file);
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(kUnit, JNEW, file, mxdir, ierr);
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(kUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  DEDIDT(ierr);
  int st = 0;
  DEDYDT(st);
  Model m;
  QBTAB(m.tab, "PNT", JINIT, "points");
  QBFLD(m.nam, "PNT.NAM", JCKEY, m.namKeys, 100, JNONE, 12, "name");
  QBFLD(m.num, "PNT.NUM", JIKEY, m.numKeys, 100, JNONE, JNONE, "number");
  int none = JNONE;
  QBFLD(m.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
  QBDIRU(kUnit, 1, 0, 0, ierr);
  DEDCID(ierr);
  return m;
}

void SetKeys(const Model& m, int r, const std::string& name, int32_t num) {
  std::array<int32_t, 3> w{};
  qb::PackText(w, name);
  qb::WriteFieldWords(m.tab, r, m.nam, w);
  const std::array<int32_t, 1> n{num};
  qb::WriteFieldWords(m.tab, r, m.num, n);
}

void CreateAll(const Model& m, const Work& w, std::vector<int>& recs) {
  recs.assign(static_cast<size_t>(w.n), JNOADR);
  for (int i = 0; i < w.n; ++i) {
    int st = 0;
    QBRECN(m.tab, recs[i], st);
    SetKeys(m, recs[i], Name(w.ids[i]), w.ids[i]);
    const std::array<int32_t, 1> v{i};
    qb::WriteFieldWords(m.tab, recs[i], m.val, v);
  }
}

// Saves the directory and keeps it open and current.
void Commit() {
  int unit = kUnit;
  int iddir = 1;
  int ierr = 0;
  QBDIRS(unit, iddir, 2, ierr);
}

// Times one phase that changes the model: `ops` operations, then a commit.
struct Phase {
  Clock::time_point t0 = Clock::now();
  double cpu0 = platform::ProcessCpuSeconds();
  int64_t in0 = PagesIn();
  int64_t out0 = PageFileWriteCount();
  void End(double ops, double& rate, double& rateCpu, double& withCommit, double& withCommitCpu, int64_t& in,
           int64_t& out) const {
    rate = ops / Seconds(t0);
    rateCpu = ops / std::max(platform::ProcessCpuSeconds() - cpu0, 1e-9);
    Commit();
    withCommit = ops / Seconds(t0);
    withCommitCpu = ops / std::max(platform::ProcessCpuSeconds() - cpu0, 1e-9);
    in = PagesIn() - in0;
    out = PageFileWriteCount() - out0;
  }
};

Rates RunProject(const Work& w, int64_t area, int64_t& checksum) {
  Rates r;
  const std::string file = TempFile("korvel_bench_records.MOD");
  std::vector<int> recs;
  int ierr = 0;
  {
    const Model m = OpenModel(file, area);
    const Phase phase;
    CreateAll(m, w, recs);
    phase.End(w.n, r.create, r.createCpu, r.createC, r.createCpuC, r.createIn, r.createOut);
    QBDBFS(kUnit, 1, ierr);
  }
  const Model m = OpenModel(file, area);
  {
    const Phase phase;
    QbCreateMany(m.tab, [&] { CreateAll(m, w, recs); });
    double cpu = 0;
    double cpuC = 0;
    phase.End(w.n, r.bulk, cpu, r.bulkC, cpuC, r.bulkIn, r.bulkOut);
  }
  r.pages = qb::SlotWord(qb::Slot::kLSTRC, qb::CurrentSlot());
  r.frames = qb::Frames();

  auto t = Clock::now();
  int64_t in = PagesIn();
  for (int i = 0; i < w.n; ++i) {
    int ipos = 0, a = 0, b = 0;
    QBKCH1(m.tab, m.nam, Name(w.ids[i]), ipos, a);
    QBKIN1(m.tab, m.num, w.ids[i], ipos, b);
    checksum += (a != JNOADR) + (b != JNOADR);
  }
  r.lookup = 2.0 * w.n / Seconds(t);
  r.lookupIn = PagesIn() - in;

  t = Clock::now();
  in = PagesIn();
  for (int i : w.readOrder) {
    std::array<int32_t, 1> num{};
    std::array<int32_t, 1> val{};
    qb::ReadFieldWords(m.tab, recs[i], m.num, num);
    qb::ReadFieldWords(m.tab, recs[i], m.val, val);
    checksum += num[0] + val[0];
  }
  r.read = w.n / Seconds(t);
  r.readIn = PagesIn() - in;

  {
    const Phase phase;
    for (int k = 0; k < w.changes; ++k) SetKeys(m, recs[w.changed[k]], Name(w.newIds[k]), w.newIds[k]);
    phase.End(w.changes, r.keychange, r.keychangeCpu, r.keychangeC, r.keychangeCpuC, r.keychangeIn, r.keychangeOut);
  }
  {
    const Phase phase;
    for (int k = 0; k < w.changes; ++k) {
      int ipos = 0;
      int found = JNOADR;
      QBKCH1(m.tab, m.nam, Name(w.newIds[k]), ipos, found);
      if (found == JNOADR) continue;
      std::array<int32_t, 3> name{};
      qb::PackText(name, Name(kThirdName + k));
      qb::WriteFieldWords(m.tab, found, m.nam, name);
      ++checksum;
    }
    phase.End(w.changes, r.findchange, r.findchangeCpu, r.findchangeC, r.findchangeCpuC, r.findchangeIn,
              r.findchangeOut);
  }
  {
    const Phase phase;
    for (int i : w.deleted) QBRECD(m.tab, recs[i]);
    phase.End(static_cast<double>(w.deleted.size()), r.del, r.delCpu, r.delC, r.delCpuC, r.delIn, r.delOut);
  }

  t = Clock::now();
  QBDBFS(kUnit, 1, ierr);
  r.save = Seconds(t);
  QbResetForTests();
  RemoveFile(file);
  return r;
}

// --- SQLite -------------------------------------------------------------------

#ifdef KORVEL_HAVE_SQLITE
struct Sql {
  sqlite3* db = nullptr;
  void Exec(const char* sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3_stmt* Prepare(const char* sql) const {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
  }
};

void BindName(sqlite3_stmt* s, int at, const std::string& name) {
  sqlite3_bind_text(s, at, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

void StepReset(sqlite3_stmt* s) {
  sqlite3_step(s);
  sqlite3_reset(s);
}

// Flushes SQLite's database file to the disc after a COMMIT, as the
// project's commit flushes its own (with the journaled peer only).
void FlushSqliteFile(const std::string& file) {
  if (!Opts().sqliteJournal) return;
  int err = 0;
  const int h = platform::RawOpen(file, platform::kRawRead | platform::kRawWrite, err);
  if (h == platform::kInvalidRawHandle) return;
  platform::RawSync(h, err);
  platform::RawClose(h, err);
}

Rates RunSqlite(const Work& w, int64_t area, int64_t& checksum) {
  Rates r;
  const std::string file = TempFile("korvel_bench_records.sqlite");
  RemoveFile(file);
  Sql q;
  sqlite3_open(file.c_str(), &q.db);
  // The cache as large as the project's page area (a negative size is in KiB).
  const std::string pragmas =
      std::string(Opts().sqliteJournal ? "PRAGMA journal_mode=DELETE;" : "PRAGMA journal_mode=OFF;") +
      std::string(Opts().sqliteJournal ? " PRAGMA synchronous=NORMAL;" : " PRAGMA synchronous=OFF;") +
      " PRAGMA cache_size=-" + std::to_string(area * 4 / 1024) + "; PRAGMA locking_mode=EXCLUSIVE;";
  q.Exec(pragmas.c_str());
  q.Exec(
      "CREATE TABLE pnt(id INTEGER PRIMARY KEY, nam TEXT, num INTEGER, val INTEGER);"
      " CREATE INDEX pnt_nam ON pnt(nam); CREATE INDEX pnt_num ON pnt(num);");
  sqlite3_stmt* ins = q.Prepare("INSERT INTO pnt(id, nam, num, val) VALUES(?1, ?2, ?3, ?4)");
  auto t = Clock::now();
  q.Exec("BEGIN");
  for (int i = 0; i < w.n; ++i) {
    sqlite3_bind_int(ins, 1, i + 1);
    BindName(ins, 2, Name(w.ids[i]));
    sqlite3_bind_int(ins, 3, w.ids[i]);
    sqlite3_bind_int(ins, 4, i);
    StepReset(ins);
  }
  q.Exec("COMMIT");
  FlushSqliteFile(file);
  r.create = r.bulk = w.n / Seconds(t);

  sqlite3_stmt* byName = q.Prepare("SELECT id FROM pnt WHERE nam = ?1");
  sqlite3_stmt* byNum = q.Prepare("SELECT id FROM pnt WHERE num = ?1");
  t = Clock::now();
  q.Exec("BEGIN");
  for (int i = 0; i < w.n; ++i) {
    BindName(byName, 1, Name(w.ids[i]));
    if (sqlite3_step(byName) == SQLITE_ROW) ++checksum;
    sqlite3_reset(byName);
    sqlite3_bind_int(byNum, 1, w.ids[i]);
    if (sqlite3_step(byNum) == SQLITE_ROW) ++checksum;
    sqlite3_reset(byNum);
  }
  q.Exec("COMMIT");
  r.lookup = 2.0 * w.n / Seconds(t);

  sqlite3_stmt* read = q.Prepare("SELECT num, val FROM pnt WHERE id = ?1");
  t = Clock::now();
  q.Exec("BEGIN");
  for (int i : w.readOrder) {
    sqlite3_bind_int(read, 1, i + 1);
    if (sqlite3_step(read) == SQLITE_ROW) checksum += sqlite3_column_int(read, 0) + sqlite3_column_int(read, 1);
    sqlite3_reset(read);
  }
  q.Exec("COMMIT");
  r.read = w.n / Seconds(t);

  sqlite3_stmt* upd = q.Prepare("UPDATE pnt SET nam = ?1, num = ?2 WHERE id = ?3");
  t = Clock::now();
  q.Exec("BEGIN");
  for (int k = 0; k < w.changes; ++k) {
    BindName(upd, 1, Name(w.newIds[k]));
    sqlite3_bind_int(upd, 2, w.newIds[k]);
    sqlite3_bind_int(upd, 3, w.changed[k] + 1);
    StepReset(upd);
  }
  q.Exec("COMMIT");
  FlushSqliteFile(file);
  r.keychange = w.changes / Seconds(t);

  sqlite3_stmt* rename = q.Prepare("UPDATE pnt SET nam = ?1 WHERE id = ?2");
  t = Clock::now();
  q.Exec("BEGIN");
  for (int k = 0; k < w.changes; ++k) {
    BindName(byName, 1, Name(w.newIds[k]));
    const bool found = sqlite3_step(byName) == SQLITE_ROW;
    const int id = found ? sqlite3_column_int(byName, 0) : 0;
    sqlite3_reset(byName);
    if (!found) continue;
    BindName(rename, 1, Name(kThirdName + k));
    sqlite3_bind_int(rename, 2, id);
    StepReset(rename);
    ++checksum;
  }
  q.Exec("COMMIT");
  FlushSqliteFile(file);
  r.findchange = w.changes / Seconds(t);

  sqlite3_stmt* del = q.Prepare("DELETE FROM pnt WHERE id = ?1");
  t = Clock::now();
  q.Exec("BEGIN");
  for (int i : w.deleted) {
    sqlite3_bind_int(del, 1, i + 1);
    StepReset(del);
  }
  q.Exec("COMMIT");
  FlushSqliteFile(file);
  r.del = static_cast<double>(w.deleted.size()) / Seconds(t);

  for (sqlite3_stmt* s : {ins, byName, byNum, read, upd, rename, del}) sqlite3_finalize(s);
  t = Clock::now();
  sqlite3_close(q.db);
  r.save = Seconds(t);
  RemoveFile(file);
  return r;
}
#endif

double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0; }

// One size in one area, for the closing table: per phase (create,
// keychange, findchange, delete) the processor microseconds a record with
// the commit, the pages written a record and the ratio to SQLite.
struct SizeFigures {
  int n;
  int64_t area;
  std::array<double, 4> us, pages, sqlite;
};
std::vector<SizeFigures>& Summary() {
  static std::vector<SizeFigures> all;
  return all;
}

// Per area: each size's cost a record with the commit, relative to the
// smallest size of that area, and its pages written a record.
void PrintSummary() {
  const std::vector<SizeFigures>& all = Summary();
  if (all.empty()) return;
  std::printf("\nPer record with the commit, processor time: us (x the smallest size), pages written, x SQLite\n");
  std::printf("  %9s %5s  %-30s %-30s %-30s %-30s\n", "N", "MiB", "create", "keychange", "findchange", "delete");
  for (const SizeFigures& f : all) {
    const SizeFigures* base = nullptr;
    for (const SizeFigures& g : all) {
      if (g.area == f.area && (base == nullptr || g.n < base->n)) base = &g;
    }
    std::printf("  %9d %5lld ", f.n, static_cast<long long>(f.area / 262144));
    for (size_t k = 0; k < 4; ++k) {
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.2f (x%.2f) %.3f x%.2f", f.us[k], f.us[k] / base->us[k], f.pages[k],
                    f.sqlite[k]);
      std::printf(" %-30s", cell);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void BM_Records(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int64_t area = state.range(1);
  const int64_t asked = Opts().changes;
  const Work w(n, static_cast<int>(asked <= 0 ? n / 10 : asked));
  int64_t checksum = 0;
  for (auto _ : state) {
    const Rates p = RunProject(w, area, checksum);
    state.counters["create/s"] = p.create;
    state.counters["create_cpu/s"] = p.createCpu;
    state.counters["bulk/s"] = p.bulk;
    state.counters["lookup/s"] = p.lookup;
    state.counters["read/s"] = p.read;
    state.counters["keychange/s"] = p.keychange;
    state.counters["delete/s"] = p.del;
    state.counters["save_s"] = p.save;
    std::printf("\nN = %d, page area %lld words (%lld MiB)\n", n, static_cast<long long>(area),
                static_cast<long long>(area / 262144));
    std::printf("  %lld pages in the model file after creation, %lld frames in the area; %d key changes, %d deletes\n",
                static_cast<long long>(p.pages), static_cast<long long>(p.frames), w.changes,
                static_cast<int>(w.deleted.size()));
#ifdef KORVEL_HAVE_SQLITE
    std::printf("  SQLite peer: %s\n", !Opts().sqlite ? "not run"
                                       : Opts().sqliteJournal
                                           ? "rollback journal flushed before the database is written, database "
                                             "file flushed at each commit (as the project)"
                                           : "no journal, no flush (less durability work than the project)");
#endif
    std::printf("  %-10s %12s %12s %12s %8s %9s %9s %9s\n", "phase", "project/s", "+commit/s", "SQLite/s", "ratio",
                "pages in", "written", "per rec");
#ifdef KORVEL_HAVE_SQLITE
    const Rates s = Opts().sqlite ? RunSqlite(w, area, checksum) : Rates{};
    state.counters["sqlite_create_ratio"] = Ratio(p.createC, s.create);
    state.counters["sqlite_bulk_ratio"] = Ratio(p.bulkC, s.bulk);
    state.counters["sqlite_lookup_ratio"] = Ratio(p.lookup, s.lookup);
    state.counters["sqlite_read_ratio"] = Ratio(p.read, s.read);
    state.counters["sqlite_keychange_ratio"] = Ratio(p.keychangeC, s.keychange);
    state.counters["sqlite_findchange_ratio"] = Ratio(p.findchangeC, s.findchange);
    state.counters["sqlite_delete_ratio"] = Ratio(p.delC, s.del);
#else
    const Rates s;
#endif
    const double changes = w.changes;
    const double deleted = static_cast<double>(w.deleted.size());
    const struct {
      const char* name;
      double project;
      double withCommit;  // 0: the phase changes nothing
      double sqlite;
      int64_t pagesIn;
      int64_t written;
      double ops;
    } rows[] = {{"create", p.create, p.createC, s.create, p.createIn, p.createOut, double(n)},
                {"bulk", p.bulk, p.bulkC, s.bulk, p.bulkIn, p.bulkOut, double(n)},
                {"lookup", p.lookup, 0, s.lookup, p.lookupIn, 0, 2.0 * n},
                {"read", p.read, 0, s.read, p.readIn, 0, double(n)},
                {"keychange", p.keychange, p.keychangeC, s.keychange, p.keychangeIn, p.keychangeOut, changes},
                {"findchange", p.findchange, p.findchangeC, s.findchange, p.findchangeIn, p.findchangeOut, changes},
                {"delete", p.del, p.delC, s.del, p.delIn, p.delOut, deleted}};
    for (const auto& row : rows) {
      if (row.project <= 0) continue;
      const double mine = row.withCommit > 0 ? row.withCommit : row.project;
      char commit[32] = "-";
      char written[32] = "-";
      char perRecord[32] = "-";
      if (row.withCommit > 0) {
        std::snprintf(commit, sizeof commit, "%.0f", row.withCommit);
        std::snprintf(written, sizeof written, "%lld", static_cast<long long>(row.written));
        std::snprintf(perRecord, sizeof perRecord, "%.4f", row.ops > 0 ? row.written / row.ops : 0.0);
      }
      char sqlite[32] = "-";
      char ratio[32] = "-";
      if (row.sqlite > 0) {
        std::snprintf(sqlite, sizeof sqlite, "%.0f", row.sqlite);
        std::snprintf(ratio, sizeof ratio, "%.3f", mine / row.sqlite);
      }
      std::printf("  %-10s %12.0f %12s %12s %8s %9lld %9s %9s\n", row.name, row.project, commit, sqlite, ratio,
                  static_cast<long long>(row.pagesIn), written, perRecord);
    }
    std::printf("  %-10s %11.3fs %12s %11.3fs\n", "save", p.save, "", s.save);
    std::printf("  us a record, processor time: create %.2f, keychange %.2f, findchange %.2f, delete %.2f\n",
                1e6 / p.createCpu, 1e6 / p.keychangeCpu, 1e6 / p.findchangeCpu, 1e6 / p.delCpu);
    std::printf("  the same with the commit:    create %.2f, keychange %.2f, findchange %.2f, delete %.2f\n",
                1e6 / p.createCpuC, 1e6 / p.keychangeCpuC, 1e6 / p.findchangeCpuC, 1e6 / p.delCpuC);
    Summary().push_back(
        {n,
         area,
         {1e6 / p.createCpuC, 1e6 / p.keychangeCpuC, 1e6 / p.findchangeCpuC, 1e6 / p.delCpuC},
         {p.createOut / double(n), p.keychangeOut / changes, p.findchangeOut / changes, p.delOut / deleted},
         {Ratio(p.createC, s.create), Ratio(p.keychangeC, s.keychange), Ratio(p.findchangeC, s.findchange),
          Ratio(p.delC, s.del)}});
    std::fflush(stdout);
  }
  benchmark::DoNotOptimize(checksum);
}

// The sizes and areas of the run, from the command line.
std::vector<int64_t> ListArgument(int& argc, char** argv, const std::string& name, std::vector<int64_t> fallback,
                                  bool zeroAllowed = false) {
  const std::string flag = "--" + name + "=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(flag, 0) != 0) continue;
    std::vector<int64_t> out;
    std::stringstream items(arg.substr(flag.size()));
    for (std::string item; std::getline(items, item, ',');) {
      const long long v = std::atoll(item.c_str());
      if (v > 0 || (zeroAllowed && v == 0 && !item.empty())) out.push_back(v);
    }
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return out.empty() ? fallback : out;
  }
  return fallback;
}

// The text of --NAME=TEXT, taken out of the arguments; FALLBACK without it.
std::string TextArgument(int& argc, char** argv, const std::string& name, const std::string& fallback) {
  const std::string flag = "--" + name + "=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(flag, 0) != 0) continue;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    return arg.substr(flag.size());
  }
  return fallback;
}

// --- page transfers ------------------------------------------------------------

void BM_PageTransfers(benchmark::State& state) {
  constexpr int kPages = 4096;
  const std::string file = TempFile("korvel_bench_pages.MOD");
  const std::string raw = TempFile("korvel_bench_pages.raw");
  std::vector<int32_t> words(kPageWords);
  for (int i = 0; i < kPageWords; ++i) words[i] = i * 7 + 1;
  const std::span<int32_t, kPageWords> page(words.data(), kPageWords);
  for (auto _ : state) {
    // Three rounds of both, alternating, each figure the best of its
    // rounds: the first writes to a new file cost the file system more
    // than later ones, whichever road comes first.
    double write = 1e30, read = 1e30, rawWrite = 1e30, rawRead = 1e30;
    for (int round = 0; round < 3; ++round) {
      RemoveFile(file);
      RemoveFile(raw);
      PageFileOpen(kUnit, file, PageFileStatus::kNew);
      auto t = Clock::now();
      for (int p = 1; p <= kPages; ++p) PageFileWrite(kUnit, p, page);
      write = std::min(write, Seconds(t));
      t = Clock::now();
      for (int p = 1; p <= kPages; ++p) PageFileRead(kUnit, p, page);
      read = std::min(read, Seconds(t));
      PageFileClose(kUnit, true);

      int err = 0;
      const int h = platform::RawOpen(
          raw, platform::kRawRead | platform::kRawWrite | platform::kRawCreate | platform::kRawTruncate, err);
      t = Clock::now();
      for (int p = 0; p < kPages; ++p) {
        platform::RawWriteAt(h, words.data(), 4 * kPageWords, int64_t{4} * kPageWords * p, err);
      }
      rawWrite = std::min(rawWrite, Seconds(t));
      t = Clock::now();
      for (int p = 0; p < kPages; ++p) {
        platform::RawReadAt(h, words.data(), 4 * kPageWords, int64_t{4} * kPageWords * p, err);
      }
      rawRead = std::min(rawRead, Seconds(t));
      platform::RawClose(h, err);
    }
    RemoveFile(file);
    RemoveFile(raw);
    state.counters["write_pages/s"] = kPages / write;
    state.counters["read_pages/s"] = kPages / read;
    state.counters["raw_write_pages/s"] = kPages / rawWrite;
    state.counters["raw_read_pages/s"] = kPages / rawRead;
    std::printf("\npages of 16 KiB    layer/s      raw/s  layer/raw\n");
    std::printf("  write   %12.0f %10.0f %10.3f\n", kPages / write, kPages / rawWrite, rawWrite / write);
    std::printf("  read    %12.0f %10.0f %10.3f\n", kPages / read, kPages / rawRead, rawRead / read);
  }
}
BENCHMARK(BM_PageTransfers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int64_t> sizes = ListArgument(argc, argv, "records", {10000, 100000, 1000000});
  const std::vector<int64_t> areas = ListArgument(argc, argv, "area-mib", {32, 256});
  Opts().changes = ListArgument(argc, argv, "changes", {0}, true).front();
  const std::string peer = TextArgument(argc, argv, "sqlite", "journal");
  Opts().sqliteJournal = peer.rfind("off", 0) != 0;
  Opts().sqlite = peer.rfind("none", 0) != 0;
  for (const int64_t mib : areas) {
    for (const int64_t n : sizes) {
      benchmark::RegisterBenchmark("BM_Records", BM_Records)
          ->Args({std::min<int64_t>(n, 100000000), mib * 262144})
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  std::error_code ec;
  if (!RunFolder().empty()) std::filesystem::remove_all(RunFolder(), ec);
  return 0;
}
