// Element-type lookups over the tables of eltypes_data.cpp. The texts of the
// drawing lines and side lists are parsed once, on first use, into arrays
// indexed by table index and line number (lines numbered across the types in
// table-index order).
#include "resfile/records/eltypes.h"

#include <array>
#include <bit>
#include <cstddef>
#include <vector>

#include "foundation/messages/msg.h"
#include "resfile/records/eltypes_data.h"

namespace korvel {

namespace {

using eltypes::kGenericIndex;
using eltypes::kIndexCount;

// Answers questions about element types, such as node counts, dimension, sides and drawing lines,
// from tables that TheTables builds on the first lookup. KnownEntry uses ELTIDX to turn a type
// number into a table index and reports an unknown type as nullptr. Types 100 to 163 share one
// generic entry; the six bits of type - 100 tell which of the nodes 21 to 26 an element has, and
// ELNNOD and ELNMAP work that out on each call. ELDRV1 and ELDRV2 share DrawingLine for their
// checks and ELNMAP for the node numbers.
struct Line {
  int optionalNode = 0;  // 0, or the optional generic node the line passes through
  int count = 0;         // 2 or 3
  std::array<int, 3> nodes{};
};

struct Entry {
  bool valid = false;
  int category = 0;
  int nodes = 0;
  int dimension = 0;
  int solidSides = 0;
  int maxLineNodes = 0;
  int firstLine = 0;  // 0-based into Tables::lines
  int lineCount = 0;
  std::vector<std::vector<int>> sides;  // solid types only
};

struct Tables {
  std::array<Entry, kIndexCount + 1> entries{};  // 1-based
  std::vector<Line> lines;
};

// Reads the next unsigned number of `text` from `pos`, skipping anything else
// but the separators `stop`; 0 when none is left before a stop character.
int NextNumber(std::string_view text, std::size_t& pos, bool& optional) {
  optional = false;
  // An opening bracket skipped on the way to the digits marks the number as optional. At the end
  // of the text the result is 0, which both parsers take as the end, so no node may be numbered 0.
  while (pos < text.size() && (text[pos] < '0' || text[pos] > '9')) {
    if (text[pos] == '(') optional = true;
    ++pos;
  }
  int value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') value = value * 10 + (text[pos++] - '0');
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

Line ParseLine(std::string_view text) {
  Line line;
  std::size_t pos = 0;
  while (line.count < 3) {
    bool optional = false;
    const int node = NextNumber(text, pos, optional);
    if (node == 0) break;
    // The optional node also keeps its place among the nodes: the text 1(9)2 would give nodes 1,
    // 9, 2, count 3 and optionalNode 9.
    if (optional) line.optionalNode = node;
    line.nodes[static_cast<std::size_t>(line.count++)] = node;
  }
  return line;
}

std::vector<int> ParseNodes(std::string_view text) {
  std::vector<int> nodes;
  std::size_t pos = 0;
  for (;;) {
    bool optional = false;
    const int node = NextNumber(text, pos, optional);
    if (node == 0) break;
    nodes.push_back(node);
  }
  return nodes;
}

int IndexOfRowType(int type) { return type == 100 ? kGenericIndex : type; }

Tables BuildTables() {
  Tables t;
  for (const eltypes::TypeRow& row : eltypes::kTypeRows) {
    Entry& e = t.entries[static_cast<std::size_t>(IndexOfRowType(row.type))];
    e.valid = true;
    e.category = row.category;
    e.nodes = row.nodes;
    e.dimension = row.dimension;
    e.solidSides = row.solidSides;
    e.maxLineNodes = row.maxLineNodes;
  }
  // Lines are numbered across the types in table-index order.
  for (int index = 1; index <= kIndexCount; ++index) {
    Entry& e = t.entries[static_cast<std::size_t>(index)];
    e.firstLine = static_cast<int>(t.lines.size());
    // The rows are searched anew for each index, so they may stand in any order while the lines of
    // one type still lie together.
    for (const eltypes::TypeRow& row : eltypes::kTypeRows) {
      if (IndexOfRowType(row.type) != index || row.lines.empty()) continue;
      for (std::string_view text : Split(row.lines, ',')) t.lines.push_back(ParseLine(text));
    }
    e.lineCount = static_cast<int>(t.lines.size()) - e.firstLine;
  }
  for (const eltypes::SideRow& row : eltypes::kSideRows) {
    Entry& e = t.entries[static_cast<std::size_t>(IndexOfRowType(row.type))];
    for (std::string_view side : Split(row.sides, '|')) e.sides.push_back(ParseNodes(side));
  }
  return t;
}

const Tables& TheTables() {
  // Built once, even with several threads calling, and not changed afterwards, so pointers to
  // entries and lines stay valid. BuildTables must not call a lookup that comes back here while it
  // is running.
  static const Tables tables = BuildTables();
  return tables;
}

// The entry of a known type, or nullptr.
const Entry* KnownEntry(int ITYP) {
  int idx = 0;
  int ierr = 0;
  ELTIDX(ITYP, idx, ierr);
  if (ierr != 0) return nullptr;
  return &TheTables().entries[static_cast<std::size_t>(idx)];
}

bool IsGeneric(int ITYP) { return ITYP >= 100 && ITYP <= 163; }

}  // namespace

void ELTIDX(int ITYP, int& IDX, int& IERR) {
  IERR = 0;
  if (ITYP >= 1 && ITYP <= 70) {
    IDX = ITYP;
    // IDX is set even for an unused number, so callers have to go by IERR. For a type outside both
    // ranges IDX keeps its old value.
    if (!TheTables().entries[static_cast<std::size_t>(ITYP)].valid) IERR = -1;
    return;
  }
  if (IsGeneric(ITYP)) {
    IDX = kGenericIndex;
    return;
  }
  IERR = -1;
}

void ELTCHK(int ITYP, int& IERR) {
  int idx = 0;
  ELTIDX(ITYP, idx, IERR);
}

void ELCATG(int ITYP, int& ICAT, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  IERR = e ? 0 : -1;
  ICAT = e ? e->category : 0;
}

void ELNNOD(int ITYP, int& NNOD, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  IERR = e ? 0 : -1;
  if (!e) {
    NNOD = 0;
    return;
  }
  // Twenty fixed nodes and the closing one make 21, and each set bit adds one: type 105 has bits 0
  // and 2 set, hence 23 nodes.
  NNOD = IsGeneric(ITYP) ? 21 + std::popcount(static_cast<unsigned>(ITYP - 100)) : e->nodes;
}

void ELDIMN(int ITYP, int& IDIM, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  IERR = e ? 0 : -1;
  IDIM = e ? e->dimension : 0;
}

void ELNSID(int ITYP, int& NSIDE, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  NSIDE = 0;
  if (!e) {
    IERR = -1;
    return;
  }
  // A known type without solid sides is told apart from an unknown one: -2 against -1, both with
  // NSIDE 0.
  IERR = e->solidSides > 0 ? 0 : -2;
  if (e->solidSides > 0) NSIDE = e->solidSides;
}

void ELDIMK(int ITYP, int& NSIDE) {
  NSIDE = 0;
  int ierr = 0;
  ELTCHK(ITYP, ierr);
  if (ierr != 0) return;
  int dim = 0;
  ELDIMN(ITYP, dim, ierr);
  if (ierr != 0) return;
  if (dim == 2) {
    NSIDE = (ITYP >= 56 && ITYP <= 58) ? 2 : 1;
    return;
  }
  if (dim != 3) return;
  if (ITYP == 36) NSIDE = 6;
  else if (ITYP == 37) NSIDE = 5;
  else if (ITYP == 38) NSIDE = 4;
  else ELNSID(ITYP, NSIDE, ierr);
}

void ELTBAS(int ITYP, int& ITBAS) {
  // Types from 71 to 99 or above 163 leave ITBAS untouched, which is why ELBNSD presets base with
  // ITYP.
  if (ITYP < 71) ITBAS = ITYP;
  else if (IsGeneric(ITYP)) ITBAS = 100;
}

void ELBNSD(int ITYP, int ISIDE, int& NNODS, std::span<int> NODES, int& IERR) {
  int base = ITYP;
  ELTBAS(ITYP, base);
  int dim = 0;
  ELDIMN(base, dim, IERR);
  if (IERR < 0) return;
  NNODS = 0;
  if (ITYP == 70) return;
  if (dim == 3) {
    const Entry& e = TheTables().entries[static_cast<std::size_t>(base == 100 ? kGenericIndex : base)];
    if (ISIDE < 1 || ISIDE > static_cast<int>(e.sides.size())) {
      MSGPUT("KOLDEF INCONSISTENT - ELEMENT TYPE $$$$$$");
      MSGINT(ITYP);
      MSGSYS("ELBNSD");
    }
    const std::vector<int>& side = e.sides[static_cast<std::size_t>(ISIDE - 1)];
    NNODS = static_cast<int>(side.size());
    // NNODS is the whole count of the side even when NODES is shorter and takes only the first
    // nodes.
    for (std::size_t i = 0; i < side.size() && i < NODES.size(); ++i) NODES[i] = side[i];
    return;
  }
  int ierr = 0;
  ELNNOD(base, NNODS, ierr);
  const int n = NNODS;
  const int h = n / 2;
  auto put = [&](int k, int node) {
    if (k >= 0 && static_cast<std::size_t>(k) < NODES.size()) NODES[static_cast<std::size_t>(k)] = node;
  };
  switch (base) {
    case 61:
      NNODS = n - 1;
      for (int i = 1; i <= n - 1; ++i) put(i - 1, i);
      return;
    case 3:
    case 9:
    case 24:
    case 25:
    case 28:
    case 29:
    case 35:
    case 41:
    case 42:
    case 59:
    case 60:
      for (int i = 1; i <= n; ++i) put(i - 1, i);
      return;
    case 6:
    case 8:
    case 26:
    case 27:
    case 34:
    case 43:
    case 44:
      // The first half of the node numbers alternates with the second half. With n = 6, as for
      // type 26, h is 3 and the result is 1, 4, 2, 5, 3, 6.
      for (int i = 1; i <= h; ++i) {
        put(2 * i - 2, i);
        put(2 * i - 1, h + i);
      }
      return;
    case 56:
    case 57: {
      NNODS = h;
      const int first = ISIDE == 1 ? 1 : h + 1;
      for (int i = 0; i < h; ++i) put(i, first + i);
      return;
    }
    case 58: {
      // Like types 56 and 57, but the last node of each half is left out: with n = 8, h is 4, side
      // 1 gives 1 to 3 and the other side 5 to 7.
      NNODS = h - 1;
      const int first = ISIDE == 1 ? 1 : h + 1;
      for (int i = 0; i < h - 1; ++i) put(i, first + i);
      return;
    }
    // Positive, unlike the -1 of an unknown type; NNODS then still holds the element's node count,
    // while NODES is not filled.
    default: IERR = 1; return;
  }
}

void ELNDRV(int ITYP, int& NLIN, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  NLIN = 0;
  if (!e) {
    IERR = -1;
    return;
  }
  NLIN = e->lineCount;
  IERR = NLIN == 0 ? -2 : 0;
}

namespace {

// Line J of the type, with the statuses of ELDRV1/ELDRV2; nullptr on failure.
const Line* DrawingLine(int ITYP, int J, int& NN, int& IERR) {
  const Entry* e = KnownEntry(ITYP);
  if (!e) {
    IERR = -1;
    return nullptr;
  }
  IERR = 0;
  if (e->maxLineNodes == 0) {
    IERR = -2;
    NN = 0;
    return nullptr;
  }
  // A J below 1 would reach the lines of the types before this one.
  if (J < 1 || J > e->lineCount) {
    IERR = -3;
    NN = 0;
    return nullptr;
  }
  // With firstLine 10 and lineCount 3, J = 2 is element 11 of the shared list.
  return &TheTables().lines[static_cast<std::size_t>(e->firstLine + J - 1)];
}

}  // namespace

void ELDRV1(int ITYP, int J, int& NN, int& IERR) {
  const Line* line = DrawingLine(ITYP, J, NN, IERR);
  if (!line) return;
  if (line->optionalNode == 0) {
    NN = line->count;
    return;
  }
  const int in[1] = {line->optionalNode};
  int out[1] = {0};
  int kept = 0;
  // For types 1 to 70 the node is kept, giving 3. A generic type has it only if its bit is set:
  // for type 105, optional node 23 gives 3 and node 22 gives 2.
  ELNMAP(ITYP, in, 1, out, kept);
  NN = 2 + kept;
}

void ELDRV2(int ITYP, int J, int& NN, std::span<int> NODES, int& IERR) {
  const Line* line = DrawingLine(ITYP, J, NN, IERR);
  if (!line) return;
  std::array<int, 3> mapped{};
  ELNMAP(ITYP, std::span<const int>(line->nodes.data(), static_cast<std::size_t>(line->count)), line->count, mapped,
         NN);
  for (int i = 0; i < NN && static_cast<std::size_t>(i) < NODES.size(); ++i)
    NODES[static_cast<std::size_t>(i)] = mapped[static_cast<std::size_t>(i)];
}

void ELNMAP(int ITYP, std::span<const int> IN, int N, std::span<int> OUT, int& M) {
  M = 0;
  if (N < 1) return;
  const auto n = static_cast<std::size_t>(N) < IN.size() ? static_cast<std::size_t>(N) : IN.size();
  if (ITYP >= 1 && ITYP <= 70) {
    for (std::size_t i = 0; i < n && i < OUT.size(); ++i) OUT[i] = IN[i];
    M = static_cast<int>(n < OUT.size() ? n : OUT.size());
    return;
  }
  if (!IsGeneric(ITYP)) return;
  std::array<int, 28> map{};  // generic node 1..27 to the element's own number, 0 when absent
  for (int i = 1; i <= 20; ++i) map[static_cast<std::size_t>(i)] = i;
  int next = 21;
  const unsigned bits = static_cast<unsigned>(ITYP - 100);
  // The nodes present among 21 to 26 are numbered on without gaps, and 27 follows them. For type
  // 105, 21 stays 21, 23 becomes 22 and 27 becomes 23, which is the count ELNNOD gives.
  for (int k = 0; k < 6; ++k) {
    if (bits & (1u << k)) map[static_cast<std::size_t>(21 + k)] = next++;
  }
  map[27] = next;
  for (std::size_t i = 0; i < n; ++i) {
    const int node = IN[i];
    const int own = (node >= 1 && node <= 27) ? map[static_cast<std::size_t>(node)] : 0;
    // Nodes the element lacks are dropped and the rest close up in order, so M may be less than N.
    if (own == 0 || static_cast<std::size_t>(M) >= OUT.size()) continue;
    OUT[static_cast<std::size_t>(M++)] = own;
  }
}

}  // namespace korvel
