// korvel_modelspace MODEL.MOD: where the pages of a model database file go.
// It reads the file itself, word by word, without the database library, so
// that its figures do not depend on the code they measure: the file header
// and directory table, each directory's saved control data and page map,
// and the blocks of every directory page up to the directory's high-water
// mark (live records by table, index blocks, free blocks, never-used words).
//
// Output: one line per directory (pages on the file, control pages, data
// pages, words by kind) and, with /TABLES, one line per table with records.
// The sums of all directories close with the file's page count, so that
// pages no directory owns show as "not owned": the unused part of the whole
// page map that files written before the map was kept to its used part
// reserve after each directory's control data, the earlier control pages
// of a directory whose map outgrew them, pages of a failed allocation.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int64_t kPage = 4096;
constexpr int32_t kUndefined = -2147483647;

struct File {
  std::vector<int32_t> words;  // the whole file
  int64_t pages = 0;
  int32_t Word(int64_t page, int64_t offset) const {  // page 1-based, offset 0-based
    const int64_t i = (page - 1) * kPage + offset;
    return i >= 0 && i < static_cast<int64_t>(words.size()) ? words[static_cast<size_t>(i)] : kUndefined;
  }
  // Word K (0-based) of the vector laid over the pages from PAGE0 on.
  int32_t Vector(int64_t page0, int64_t k) const { return Word(page0 + k / kPage, k % kPage); }
};

std::string Text(const File& f, int64_t page0, int64_t first, int words) {
  std::string s;
  for (int k = 0; k < words; ++k) {
    const uint32_t w = static_cast<uint32_t>(f.Vector(page0, first + k));
    for (int b = 3; b >= 0; --b) {
      const char c = static_cast<char>((w >> (8 * b)) & 0x7f);
      s += c >= ' ' ? c : ' ';
    }
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct TableUse {
  std::string name;
  int64_t records = 0, words = 0, indexWords = 0;
};

struct DirUse {
  int id = 0;
  std::string text;
  int64_t controlPages = 0, dataPages = 0, mapWords = 0;
  int64_t liveWords = 0, freeWords = 0, unusedWords = 0;
  int64_t freeBlocks = 0, highWater = 0;
  std::map<int, TableUse> tables;
  bool damaged = false;
};

DirUse Measure(const File& f, int id, int32_t dbdir, int32_t szddt, int32_t msdir) {
  DirUse u;
  u.id = id;
  const int64_t npm = (int64_t{msdir} - 1) / kPage;
  const int32_t nt = f.Vector(dbdir, 0), nf = f.Vector(dbdir, 1);
  u.highWater = f.Vector(dbdir, 4);
  // The map entries that count: those of the pages below the high-water
  // mark (a file may hold the whole map, of which the rest is undefined).
  u.mapWords = u.highWater > 0 ? std::min<int64_t>((u.highWater - 1) / kPage + 1, npm + 1) : 0;
  u.controlPages = (int64_t{szddt} + u.mapWords - 1) / kPage + 1;
  // Table names: block of table T at 29T (1-based words 1..29 at 29T+1 ..).
  for (int t = 1; t <= nt; ++t) {
    if (f.Vector(dbdir, 29LL * t + 2) == 0) continue;  // ICODE 0: no table
    u.tables[t].name = Text(f, dbdir, 29LL * t + 8, 4);
  }
  // Data pages: every directory page with a file page, whether or not a
  // block starts in it.
  std::vector<int32_t> filePage(static_cast<size_t>(npm + 1));
  for (int64_t p = 0; p <= npm; ++p) {
    filePage[static_cast<size_t>(p)] = p < u.mapWords ? f.Vector(dbdir, szddt + p) : kUndefined;
  }
  auto wordAt = [&](int64_t a) -> int32_t {
    const int64_t p = a / kPage;
    // A multi-page block's later pages follow its first page on the file.
    int64_t q = p;
    while (q >= 0 && filePage[static_cast<size_t>(q)] == kUndefined) --q;
    if (q < 0) return kUndefined;
    return f.Word(filePage[static_cast<size_t>(q)] + (p - q), a % kPage);
  };
  for (int64_t p = 0; p <= npm; ++p) {
    if (filePage[static_cast<size_t>(p)] != kUndefined) ++u.dataPages;
  }
  // The blocks in address order; then the record chain of every table
  // (first record in its state block, each record naming the next): live
  // blocks on no chain are index blocks, charged to the table in word 4.
  struct Block {
    int32_t idtab, lw;
  };
  std::map<int64_t, Block> blocks;
  int64_t a = 0;
  while (a < u.highWater) {
    const int32_t w1 = wordAt(a);
    const int32_t lw = wordAt(a + 4);
    if (w1 == kUndefined || lw < 2 || a + lw > u.highWater + kPage) {
      u.damaged = true;
      break;
    }
    if (lw > kPage) u.dataPages += lw / kPage - 1;  // pages after a multi-page block's first
    if (w1 < 0) {
      u.freeWords += lw;
      ++u.freeBlocks;
    } else {
      blocks[a] = {wordAt(a + 3), lw};
      u.liveWords += lw;
    }
    a += lw;
  }
  const int64_t offRca = 29LL * nt + 31LL * nf + 20;
  for (int t = 1; t <= nt; ++t) {
    int32_t addr = f.Vector(dbdir, offRca + 10LL * t + 1);
    for (int64_t guard = 0; addr > 0 && guard < static_cast<int64_t>(blocks.size()) + 1; ++guard) {
      auto it = blocks.find(addr / 8);
      if (it == blocks.end()) break;
      TableUse& tu = u.tables[t];
      ++tu.records;
      tu.words += it->second.lw;
      it->second.idtab = -1;  // counted
      addr = wordAt(addr / 8 + 2);
    }
  }
  for (const auto& [at, b] : blocks) {
    if (b.idtab >= 0) u.tables[b.idtab].indexWords += b.lw;
  }
  u.unusedWords = u.dataPages * kPage - u.liveWords - u.freeWords;
  return u;
}

double Mb(int64_t words) { return static_cast<double>(words) * 4.0 / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvel_modelspace MODEL.MOD [/TABLES]\n");
    return 2;
  }
  const bool tables = argc > 2 && std::string(argv[2]) == "/TABLES";
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s cannot be opened\n", argv[1]);
    return 1;
  }
  File f;
  in.seekg(0, std::ios::end);
  const int64_t bytes = in.tellg();
  in.seekg(0);
  f.words.resize(static_cast<size_t>(bytes / 4));
  in.read(reinterpret_cast<char*>(f.words.data()), static_cast<std::streamsize>(f.words.size() * 4));
  f.pages = bytes / (kPage * 4);
  if (f.Word(1, 0) != -13579) {
    std::fprintf(stderr, "%s is not a model database file\n", argv[1]);
    return 1;
  }
  const int32_t mxdir = f.Word(1, 26);
  const int64_t headerPages = (23LL * mxdir + 27) / kPage + 1;
  std::printf("%s: %lld bytes, %lld pages (%.2f MB); header and directory table %lld pages\n", argv[1],
              static_cast<long long>(bytes), static_cast<long long>(f.pages), Mb(f.pages * kPage),
              static_cast<long long>(headerPages));
  std::printf("%4s %-44s %7s %7s %9s %9s %9s %9s %s\n", "dir", "description", "control", "data", "live MB", "free MB",
              "unused MB", "map words", "");
  int64_t owned = headerPages, control = 0, data = 0, live = 0, free = 0, unused = 0;
  for (int d = 1; d <= mxdir; ++d) {
    const int64_t e = 28 + 23LL * (d - 1);
    const int32_t dbdir = f.Vector(1, e), szddt = f.Vector(1, e + 1), msdir = f.Vector(1, e + 2);
    if (dbdir < 1) continue;
    const DirUse u = Measure(f, d, dbdir, szddt, msdir);
    const std::string text = Text(f, 1, e + 3, 20);
    std::printf("%4d %-44.44s %7lld %7lld %9.3f %9.3f %9.3f %9lld%s\n", d, text.c_str(),
                static_cast<long long>(u.controlPages), static_cast<long long>(u.dataPages), Mb(u.liveWords),
                Mb(u.freeWords), Mb(u.unusedWords), static_cast<long long>(u.mapWords),
                u.damaged ? " (blocks unreadable)" : "");
    if (tables) {
      for (const auto& [id, t] : u.tables) {
        if (t.records == 0 && t.indexWords == 0) continue;
        std::printf("       table %3d %-16s %8lld records %9.3f MB  index %8.3f MB  (%.0f words a record)\n", id,
                    t.name.c_str(), static_cast<long long>(t.records), Mb(t.words), Mb(t.indexWords),
                    t.records > 0 ? static_cast<double>(t.words) / static_cast<double>(t.records) : 0.0);
      }
    }
    owned += u.controlPages + u.dataPages;
    control += u.controlPages;
    data += u.dataPages;
    live += u.liveWords;
    free += u.freeWords;
    unused += u.unusedWords;
  }
  std::printf(
      "all: control %lld pages (%.2f MB), data %lld pages (%.2f MB): live %.2f MB, free %.2f MB, unused "
      "%.2f MB; not owned %lld pages (%.2f MB)\n",
      static_cast<long long>(control), Mb(control * kPage), static_cast<long long>(data), Mb(data * kPage), Mb(live),
      Mb(free), Mb(unused), static_cast<long long>(f.pages - owned), Mb((f.pages - owned) * kPage));
  return 0;
}
