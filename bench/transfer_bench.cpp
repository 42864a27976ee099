// FILE TRANSFER of a large model through the real program, and in the same
// run, alternately, its peer: the same results file read through the
// record layer and the same rows inserted into an SQLite database file.
//
// The model is the benchmark model of korvel_resgen (10^5 four-node shells,
// 100,651 nodes, two materials, two named sets of 50,000 elements, 242 load
// cases: 12 directions x 20 frequencies, a static case and a combination),
// written once as a direct-access file. Each iteration runs the program
// (FILE OPEN, FILE TRANSFER into a new model file, FILE EXIT) and then the
// peer, each as a child process; printed: the smallest processor time
// (user + system) of each, the ratio peer / program of them (1 or more: the
// transfer is at least as fast as its peer) and the peak memory of each.
//
// The peer reads every record the transfer reads (MISOSEL; GNODE, TDNODE,
// GCOORD, BNBCD per node; GELMNT1, TDELEMNT, GELREF1, RDPOINTS per element;
// GSETMEMB; RDRESREF, TDRESREF, WDRESREF, RDRESCMB per case) and inserts
// one row per record the transfer stores, with the same columns at the same
// sizes (texts at their declared lengths, arrays as blobs of the room the
// transfer gives them): mat, jnt (with the element lists of 80 entries
// twice), mem, one set row per named set and one member row per set member,
// res, and the wave-direction rows. One transaction, prepared statements,
// SQLite's default journal and synchronous setting on a file; the key
// indexes of the model tables are made after the rows, in the transaction.
// Lookups it needs (joint of a node, case of a number) are in memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#if defined(KORVEL_HAVE_SQLITE)
#include <sqlite3.h>

#include "bench/results_open.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#endif

namespace {

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_transfer"; }

// What a child process used: processor seconds (user + system), elapsed
// seconds and its largest resident set in megabytes.
struct Usage {
  double cpu = 0.0, wall = 0.0, peakMB = 0.0;
  bool ok = false;
};

// Runs BODY in a child process in the bench folder with standard output and
// error to OUT; ok when it ended with code 0.
Usage Spawn(const std::function<int()>& body, const std::string& out) {
  Usage u;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return u;
  if (pid == 0) {
    if (chdir(Folder().c_str()) != 0) _exit(127);
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || std::freopen(out.c_str(), "a", stderr) == nullptr ||
        std::freopen("/dev/null", "r", stdin) == nullptr)
      _exit(127);
    _exit(body());
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return u;
  u.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  u.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  u.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return u;
}

// Runs program ARGS (the program first) as a child process.
Usage Run(std::vector<std::string> args, const std::string& out) {
  return Spawn(
      [&args] {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        return 127;
      },
      out);
}

bool MakeModel() {
  static const bool made = [] {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    return Run({KORVEL_RESGEN, "--bench", "BENCH.VKB"}, "resgen.txt").ok;
  }();
  return made;
}

#if defined(KORVEL_HAVE_SQLITE)

using namespace korvel;

constexpr int kRoom = 1100;        // words of the record buffer, as the transfer's
constexpr int kJointMembers = 80;  // entries of a joint's element lists
constexpr int kAttributeEntries = 20;

// Opens NAME in the working folder as results file 1 with its first
// superelement selected, as FILE OPEN and FILE TRANSFER do; false on failure.
bool OpenResults(const std::string& name) { return bench::OpenResultsFile("peer_engine.prt", name); }

using Record = std::array<float, kRoom>;

// Word W (from 1) of a record of NW words as an integer, rounded; 0 beyond.
int Int(const Record& r, int nw, int w) {
  if (w < 1 || w > nw || w > kRoom) return 0;
  return static_cast<int>(std::lround(r[static_cast<std::size_t>(w - 1)]));
}
float Real(const Record& r, int nw, int w) {
  return w >= 1 && w <= nw && w <= kRoom ? r[static_cast<std::size_t>(w - 1)] : 0.0f;
}

// The record of TYPE with the references REFS; false when not delivered.
bool Read(const char* type, std::initializer_list<std::int32_t> refs, Record& r, int& nw) {
  const std::vector<std::int32_t> iref(refs);
  std::int32_t n = 0, ierr = 0;
  GRES73(type, n, iref, static_cast<std::int32_t>(iref.size()), r, kRoom, ierr);
  nw = std::clamp<int>(n, 0, kRoom);
  return ierr == 0 || ierr == kRecLongerThanBuffer;
}

// The name (8) and first text line (72) of text record TYPE of REF; false
// when it has no name.
bool ReadText(const char* type, int ref, std::string& name, std::string& text) {
  const std::array<std::int32_t, 1> iref{ref};
  std::array<char, 8> n{};
  std::array<char, 72> t{};
  std::int32_t nname = 0, nline = 0, ierr = 0;
  GTXT73(type, iref, 1, n, nname, 1, t, t.size(), nline, ierr);
  if ((ierr != 0 && ierr != kRecLongerThanBuffer) || nname != 1) return false;
  name.assign(n.data(), n.size());
  text = nline >= 1 ? std::string(t.data(), t.size()) : std::string("NONE");
  return true;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
std::string NumberName(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%8d", number);
  return std::string(buf).substr(0, 8);
}

struct Db {
  sqlite3* db = nullptr;
  bool ok = true;
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ok = false;
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) ok = false;
    return st;
  }
};

// Binds a row's values in order (texts, integers, reals, blobs of integers
// or reals), steps the statement and resets it.
class Row {
 public:
  Row(Db& db, sqlite3_stmt* st) : db_(db), st_(st) {}
  Row& Text(const std::string& t) {
    sqlite3_bind_text(st_, ++at_, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Row& Int(std::int64_t v) {
    sqlite3_bind_int64(st_, ++at_, v);
    return *this;
  }
  Row& Real(double v) {
    sqlite3_bind_double(st_, ++at_, v);
    return *this;
  }
  template <typename T>
  Row& Blob(const T* data, std::size_t n) {
    sqlite3_bind_blob(st_, ++at_, data, static_cast<int>(n * sizeof(T)), SQLITE_TRANSIENT);
    return *this;
  }
  std::int64_t Step() {
    if (sqlite3_step(st_) != SQLITE_DONE) db_.ok = false;
    sqlite3_reset(st_);
    at_ = 0;
    return sqlite3_last_insert_rowid(db_.db);
  }

 private:
  Db& db_;
  sqlite3_stmt* st_;
  int at_ = 0;
};

// A joint read from the file, inserted after the elements that enter it in
// its element list.
struct Joint {
  std::string name, text;
  int internal = 0;
  std::array<float, 3> xyz{};
  std::array<float, 6> codes{};
  bool hasCodes = false;
  std::array<std::int32_t, kJointMembers> members{};
  int memberCount = 0;
};

// The peer's work; the exit code (0 done).
int PeerTransfer() {
  if (!OpenResults("BENCH.VKB")) return 2;
  std::filesystem::remove("peer.db");
  Db d;
  if (sqlite3_open("peer.db", &d.db) != SQLITE_OK) return 3;
  d.Exec(
      "CREATE TABLE mat(nam TEXT, idx INTEGER, txt TEXT, typ TEXT, pro BLOB, vis INTEGER, key INTEGER, uts INTEGER);"
      "CREATE TABLE jnt(nam TEXT, int INTEGER, txt TEXT, xyz BLOB, bco BLOB, mem BLOB, me2 BLOB, cho BLOB, ch2 BLOB,"
      " key INTEGER);"
      "CREATE TABLE mem(nam TEXT, txt TEXT, typ INTEGER, jnt BLOB, con BLOB, sec BLOB, len BLOB, mat BLOB, cos BLOB,"
      " key INTEGER, fck INTEGER, chk INTEGER, nsp INTEGER);"
      "CREATE TABLE setnam(nam TEXT, tab TEXT);"
      "CREATE TABLE setmem(setid INTEGER, rec INTEGER);"
      "CREATE TABLE res(nam TEXT, txt TEXT, rif INTEGER, irs INTEGER, cal INTEGER, cpx INTEGER, lim TEXT, fac REAL,"
      " atr BLOB, idr BLOB, ref BLOB, cnb INTEGER, cnm BLOB, cfc BLOB, cph BLOB);"
      "CREATE TABLE fwd(dir INTEGER, txt TEXT, ang REAL, res BLOB, prb REAL, sta TEXT, omg BLOB);");
  d.Exec("BEGIN");
  sqlite3_stmt* matIns = d.Prepare("INSERT INTO mat VALUES(?,?,?,?,?,?,?,?)");
  sqlite3_stmt* jntIns = d.Prepare("INSERT INTO jnt VALUES(?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* memIns = d.Prepare("INSERT INTO mem VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* setIns = d.Prepare("INSERT INTO setnam VALUES(?,?)");
  sqlite3_stmt* setMemIns = d.Prepare("INSERT INTO setmem VALUES(?,?)");
  sqlite3_stmt* resIns = d.Prepare("INSERT INTO res VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* fwdIns = d.Prepare("INSERT INTO fwd VALUES(?,?,?,?,?,?,?)");
  if (!d.ok) return 4;
  Record r{};
  int nw = 0;
  std::int32_t ierr = 0, nrec = 0, nref = 0;
  std::array<std::int32_t, 3> used{};

  // Materials.
  GTYP73("MISOSEL", 0, ierr);
  for (;;) {
    std::int32_t n = 0;
    GREC73("MISOSEL", n, r, kRoom, ierr);
    if (ierr != 0) break;
    nw = std::clamp<int>(n, 0, kRoom);
    std::vector<float> props(static_cast<std::size_t>(std::max(nw - 2, 8)), 0.0f);
    for (int w = 3; w <= nw; ++w) props[static_cast<std::size_t>(w - 3)] = Real(r, nw, w);
    props[5] = Real(r, nw, 3) / 1050.0f;
    props[6] = 1.5f * Real(r, nw, 3) / 1050.0f;
    Row(d, matIns)
        .Text(NumberName(Int(r, nw, 2)))
        .Int(1)
        .Text(Padded("NONE", 72))
        .Text(Padded("MISOSEL", 72))
        .Blob(props.data(), props.size())
        .Int(0)
        .Int(1)
        .Int(0)
        .Step();
  }

  // Nodes, kept until their element lists are complete.
  GNRC73("GNODE", nrec, used, nref, ierr);
  const int nodes = std::max<int>(nrec, used[0]);
  std::vector<Joint> joints(static_cast<std::size_t>(nodes + 1));
  for (int i = 1; i <= nodes; ++i) {
    Joint& j = joints[static_cast<std::size_t>(i)];
    if (!Read("GNODE", {i}, r, nw)) continue;
    j.internal = i;
    std::string name, text;
    if (ReadText("TDNODE", i, name, text)) {
      j.name = name;
      j.text = Padded(text, 72);
    } else {
      j.name = NumberName(Int(r, nw, 2));
      j.text = Padded("NONE", 72);
    }
    if (Read("GCOORD", {i}, r, nw)) j.xyz = {Real(r, nw, 3), Real(r, nw, 4), Real(r, nw, 5)};
    if (Read("BNBCD", {i}, r, nw)) {
      j.hasCodes = true;
      for (int w = 4; w <= 9; ++w) j.codes[static_cast<std::size_t>(w - 4)] = Real(r, nw, w);
    }
    j.members.fill(-1);
  }

  // Elements: each a row, entered in the lists of its joints.
  GNRC73("GELMNT1", nrec, used, nref, ierr);
  const int elements = std::max<int>(nrec, used[0]);
  std::vector<std::int64_t> memRow(static_cast<std::size_t>(elements + 1), 0);
  for (int i = 1; i <= elements; ++i) {
    if (!Read("GELMNT1", {i}, r, nw)) continue;
    const int external = Int(r, nw, 2), type = Int(r, nw, 4);
    const int nnod = std::clamp(std::min(4, nw - 5), 0, 20);
    std::array<std::int32_t, 20> jnt{};
    for (int k = 0; k < nnod; ++k) jnt[static_cast<std::size_t>(k)] = Int(r, nw, 6 + k);
    std::string name, text;
    if (!ReadText("TDELEMNT", i, name, text)) {
      name = NumberName(external);
      text = "NONE";
    }
    if (!Read("GELREF1", {i}, r, nw)) return 5;
    const std::string mat = NumberName(Int(r, nw, 3));
    const std::string mats = mat + mat + mat;
    std::array<float, 12> cos{};
    int points = 0;
    if (Read("RDPOINTS", {1, i}, r, nw)) {
      points = Int(r, nw, 6);
      const int code = Int(r, nw, 7);
      const long first = 10 + static_cast<long>(code / 10000) * ((code % 10000) / 100) * (code % 100) + 3L * points;
      if (Int(r, nw, 8) >= 1 && first + 8 <= nw)
        for (int k = 0; k < 9; ++k) cos[static_cast<std::size_t>(k)] = Real(r, nw, static_cast<int>(first) + k);
    }
    const std::array<std::int32_t, 3> con{i, i, i};
    const std::array<float, 3> len{};
    const std::string sec(24, ' ');
    const std::int64_t row = Row(d, memIns)
                                 .Text(Padded(name, 8))
                                 .Text(Padded(text, 72))
                                 .Int(type)
                                 .Blob(jnt.data(), static_cast<std::size_t>(nnod))
                                 .Blob(con.data(), con.size())
                                 .Blob(sec.data(), sec.size())
                                 .Blob(len.data(), len.size())
                                 .Blob(mats.data(), mats.size())
                                 .Blob(cos.data(), cos.size())
                                 .Int(1)
                                 .Int(-1)
                                 .Int(-1)
                                 .Int(points)
                                 .Step();
    memRow[static_cast<std::size_t>(i)] = row;
    for (int k = 0; k < nnod; ++k) {
      const int node = jnt[static_cast<std::size_t>(k)];
      if (node < 1 || node > nodes) continue;
      Joint& j = joints[static_cast<std::size_t>(node)];
      if (j.memberCount < kJointMembers)
        j.members[static_cast<std::size_t>(j.memberCount++)] = static_cast<std::int32_t>(row);
    }
  }
  const std::array<std::int32_t, kJointMembers> none = [] {
    std::array<std::int32_t, kJointMembers> a{};
    a.fill(-1);
    return a;
  }();
  const std::array<std::int32_t, 2> chords{-1, -1};
  for (const Joint& j : joints) {
    if (j.internal == 0) continue;
    Row row(d, jntIns);
    row.Text(j.name).Int(j.internal).Text(j.text).Blob(j.xyz.data(), 3);
    if (j.hasCodes) {
      row.Blob(j.codes.data(), 6);
    } else {
      row.Blob(static_cast<const float*>(nullptr), 0);
    }
    row.Blob(j.members.data(), kJointMembers)
        .Blob(none.data(), kJointMembers)
        .Blob(chords.data(), 2)
        .Blob(chords.data(), 2)
        .Int(1)
        .Step();
  }

  // Named sets: one row per set, one per member.
  GTYP73("GSETMEMB", 0, ierr);
  int current = -1;
  std::int64_t set = 0;
  for (;;) {
    std::int32_t n = 0;
    GREC73("GSETMEMB", n, r, kRoom, ierr);
    if (ierr != 0) break;
    nw = std::clamp<int>(n, 0, kRoom);
    const int number = Int(r, nw, 2);
    if (number != current) {
      std::string name, text;
      if (!ReadText("TDSETNAM", number, name, text)) continue;
      current = number;
      set = Row(d, setIns).Text(Padded(name, 8)).Text(Int(r, nw, 4) == 1 ? "JNT" : "MEM").Step();
    }
    Record member{};
    for (int w = 6; w <= std::min(Int(r, nw, 1), nw); ++w) {
      const int internal = Int(r, nw, w);
      int mw = 0;
      if (!Read(Int(r, nw, 4) == 1 ? "GNODE" : "GELMNT1", {internal}, member, mw)) return 6;
      if (internal >= 1 && internal <= elements)
        Row(d, setMemIns).Int(set).Int(memRow[static_cast<std::size_t>(internal)]).Step();
    }
  }

  // Load cases, then one row per wave direction.
  GNRC73("RDRESREF", nrec, used, nref, ierr);
  GNRC73("WDRESREF", nrec, used, nref, ierr);
  const bool waveData = ierr == 0 && nrec > 0;
  GTYP73("RDRESREF", 0, ierr);
  std::vector<std::pair<int, std::int64_t>> cases;  // case number, row
  std::vector<std::array<float, 2>> directions;     // angle, frequency of each wave case
  std::vector<std::int64_t> waveRows;
  for (;;) {
    std::int32_t n = 0;
    GREC73("RDRESREF", n, r, kRoom, ierr);
    if (ierr != 0) break;
    nw = std::clamp<int>(n, 0, kRoom);
    const int irs = Int(r, nw, 2), cal = Int(r, nw, 5), cpx = Int(r, nw, 6), triples = Int(r, nw, 7);
    std::string name, text;
    if (!ReadText("TDRESREF", irs, name, text)) {
      name = NumberName(irs);
      text = "NONE";
    }
    Record wave{};
    int ww = 0;
    if (waveData) Read("WDRESREF", {irs}, wave, ww);
    std::array<std::int32_t, kAttributeEntries> atr{}, idr{};
    std::array<float, kAttributeEntries> ref{};
    float angle = 0.0f, omega = 0.0f;
    for (int k = 1; k <= std::min(triples, kAttributeEntries); ++k) {
      atr[static_cast<std::size_t>(k - 1)] = Int(r, nw, 5 + 3 * k);
      idr[static_cast<std::size_t>(k - 1)] = Int(r, nw, 6 + 3 * k);
      ref[static_cast<std::size_t>(k - 1)] = Real(r, nw, 7 + 3 * k);
      if (atr[static_cast<std::size_t>(k - 1)] == 5) angle = ref[static_cast<std::size_t>(k - 1)];
      if (atr[static_cast<std::size_t>(k - 1)] == 7) omega = ref[static_cast<std::size_t>(k - 1)];
    }
    std::array<std::int32_t, 4> basic{};
    std::array<float, 4> factors{}, phases{};
    int combined = 0;
    if (cal >= 100) {
      Record comb{};
      int cw = 0;
      if (!Read("RDRESCMB", {irs}, comb, cw)) return 7;
      combined = std::clamp(Int(comb, cw, 4), 0, 4);
      for (int k = 1; k <= combined; ++k) {
        const int number = Int(comb, cw, 2 + 3 * k);
        for (const auto& c : cases)
          if (c.first == number) basic[static_cast<std::size_t>(k - 1)] = static_cast<std::int32_t>(c.second);
        factors[static_cast<std::size_t>(k - 1)] = Real(comb, cw, 3 + 3 * k);
        phases[static_cast<std::size_t>(k - 1)] = Real(comb, cw, 4 + 3 * k);
      }
    }
    const std::int64_t row = Row(d, resIns)
                                 .Text(Padded(name, 8))
                                 .Text(Padded(text, 72))
                                 .Int(1)
                                 .Int(irs)
                                 .Int(cal)
                                 .Int(cpx)
                                 .Text("NORMAL")
                                 .Real(1.0)
                                 .Blob(atr.data(), atr.size())
                                 .Blob(idr.data(), idr.size())
                                 .Blob(ref.data(), ref.size())
                                 .Int(combined)
                                 .Blob(basic.data(), static_cast<std::size_t>(combined))
                                 .Blob(factors.data(), static_cast<std::size_t>(combined))
                                 .Blob(phases.data(), static_cast<std::size_t>(combined))
                                 .Step();
    cases.emplace_back(irs, row);
    if (triples >= 3 && cal < 100 && omega > 0.0f) {
      directions.push_back({angle, omega});
      waveRows.push_back(row);
    }
  }
  std::vector<float> angles;
  for (const auto& w : directions)
    if (std::find(angles.begin(), angles.end(), w[0]) == angles.end()) angles.push_back(w[0]);
  for (std::size_t a = 0; a < angles.size(); ++a) {
    std::vector<std::int32_t> res;
    std::vector<float> omega;
    for (std::size_t k = 0; k < directions.size(); ++k)
      if (directions[k][0] == angles[a]) {
        res.push_back(static_cast<std::int32_t>(waveRows[k]));
        omega.push_back(directions[k][1]);
      }
    omega.insert(omega.end(), omega.begin(), omega.end());
    Row(d, fwdIns)
        .Int(static_cast<std::int64_t>(a) + 1)
        .Text(Padded("NONE", 72))
        .Real(angles[a])
        .Blob(res.data(), res.size())
        .Real(0.0)
        .Text(Padded("$NONE", 8))
        .Blob(omega.data(), omega.size())
        .Step();
  }

  // The key indexes of the model tables.
  d.Exec(
      "CREATE INDEX mat_nam ON mat(nam); CREATE INDEX mat_idx ON mat(idx);"
      "CREATE INDEX jnt_nam ON jnt(nam); CREATE INDEX jnt_int ON jnt(int);"
      "CREATE INDEX mem_nam ON mem(nam); CREATE INDEX set_nam ON setnam(nam);"
      "CREATE INDEX res_nam ON res(nam); CREATE INDEX res_irs ON res(irs); CREATE INDEX fwd_dir ON fwd(dir);");
  for (sqlite3_stmt* st : {matIns, jntIns, memIns, setIns, setMemIns, resIns, fwdIns}) sqlite3_finalize(st);
  d.Exec("COMMIT");
  const bool ok = d.ok;
  sqlite3_close(d.db);
  CLOS73(0, ierr);
  std::printf("peer: %d joints, %d elements, %zu cases, %zu directions\n", nodes, elements, cases.size(),
              angles.size());
  std::fflush(stdout);
  return ok ? 0 : 8;
}
#endif

double Smallest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

void BM_FileTransfer(benchmark::State& state) {
  if (!MakeModel()) {
    state.SkipWithError("the benchmark model could not be written");
    return;
  }
  {
    std::ofstream cmd(Folder() / "cmd.jnl");
    cmd << "FILE OPEN ' ' 'BENCH' VKB\nFILE TRANSFER 1 'BENCH' 'LOADS' 'Benchmark loads'\nFILE EXIT\n";
  }
  double peak = 0.0, peerPeak = 0.0;
  std::vector<double> cpu, peerCpu;
  int run = 0;
  for (auto _ : state) {
    const std::string name = "BM" + std::to_string(++run);
    const Usage u = Run({KORVEL_PROGRAM, "/INTERFACE=LINE", "/PREFIX= ", "/NAME=" + name, "/STATUS=NEW",
                         "/COMMAND-FILE=cmd.jnl", "/FORCED-EXIT=ON"},
                        name + ".txt");
    state.SetIterationTime(u.wall);
    if (!u.ok) {
      state.SkipWithError("the program failed; see its output in the bench folder");
      return;
    }
    std::error_code ec;
    std::filesystem::remove(Folder() / (name + ".MOD"), ec);
    peak = std::max(peak, u.peakMB);
    cpu.push_back(u.cpu);
#if defined(KORVEL_HAVE_SQLITE)
    const Usage p = Spawn(PeerTransfer, "peer.txt");
    if (!p.ok) {
      state.SkipWithError("the SQLite peer failed; see peer.txt in the bench folder");
      return;
    }
    std::filesystem::remove(Folder() / "peer.db", ec);
    peerPeak = std::max(peerPeak, p.peakMB);
    peerCpu.push_back(p.cpu);
#endif
  }
  state.counters["cpu_s"] = Smallest(cpu);
  state.counters["peak_MB"] = peak;
  if (!peerCpu.empty()) {
    state.counters["peer_cpu_s"] = Smallest(peerCpu);
    state.counters["peer_peak_MB"] = peerPeak;
    // Peer / program: 1 or more, the transfer is at least as fast.
    state.counters["peer_ratio"] = Smallest(peerCpu) / Smallest(cpu);
  }
}
BENCHMARK(BM_FileTransfer)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace
