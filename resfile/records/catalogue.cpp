// The record-type catalogue: 200 positions, 140 named record types with
// their two-digit class codes (tens digit IREC, units digit NREF) and 60
// blank positions of class 0. The named types fill the non-blank positions
// in the order listed, class by class.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "foundation/text/chars.h"
#include "resfile/records/records.h"

namespace korvel {

namespace {

// Builds a table of record names and classes by position at compile time and answers lookups both
// ways. MakeCatalogue walks the positions upward, leaves the blank ones empty and hands the listed
// names to the rest, so a name's position follows from its place in the list and the blanks before
// it. RecordTypeName and RecordTypeClass read that table directly, while FindRecordType uses a
// hash map made from it on the first call.
struct NamedType {
  std::string_view name;
  std::int32_t classCode;
};

// clang-format off
constexpr std::array<NamedType, 140> kNamedTypes{{
    // class 0
    {"CPDATA", 0}, {"GGELDES", 0}, {"CADATA", 0}, {"ASTR", 0}, {"RSUMMASS", 0},
    // class 1
    {"AMATRIX", 1}, {"HIERARCH", 1}, {"HSUPTRAN", 1}, {"HSUPSTAT", 1}, {"AMDFREQ", 1}, {"SCONCEPT", 1},
    {"SCONMESH", 1}, {"SCONPLIS", 1}, {"SPROSELE", 1}, {"SPROSECT", 1}, {"SPROMATR", 1}, {"SPROSEGM", 1},
    {"SPROHYDR", 1}, {"SPROCODE", 1}, {"SPROORIE", 1}, {"SPROECCE", 1}, {"SPROPILE", 1}, {"SPROSOIL", 1},
    {"RSUMLOAD", 1}, {"RSUMREAC", 1}, {"WDRESREF", 1}, {"W1PANPRE", 1},
    // class 2
    {"W1PANEL", 2}, {"W1MOTION", 2}, {"W1VELOCI", 2}, {"W1ACCELE", 2}, {"RVFATDAM", 2},
    // class 3
    {"AMDSTIFF", 3}, {"AMDMASS", 3}, {"AMDDAMP", 3}, {"AMDLOAD", 3}, {"GSETMEMB", 3}, {"AMDDISP", 3},
    {"AMDACCL", 3}, {"AMDVELO", 3},
    // class 20
    {"IDENT", 20}, {"GBEAMG", 20}, {"GIORH", 20}, {"GUSYI", 20}, {"GCHAN", 20}, {"GBOX", 20}, {"GPIPE", 20},
    {"GBARM", 20}, {"GTONP", 20}, {"MISOSEL", 20}, {"MISOPL", 20}, {"MISOHL", 20}, {"MISOHNL", 20},
    {"MISOEML", 20}, {"MISOAL", 20}, {"MORSMEL", 20}, {"MORSSEL", 20}, {"MAXSPR", 20}, {"MAXDMP", 20},
    {"MGSPRNG", 20}, {"MGDAMP", 20}, {"GLMASS", 20}, {"BROT", 20}, {"MORSSOL", 20}, {"ACFD", 20},
    {"GDOBO", 20}, {"GLSEC", 20}, {"GIORHR", 20}, {"GCHANR", 20}, {"GLSECR", 20}, {"MSHGLSP", 20},
    {"MGLMASS", 20}, {"MGLDAMP", 20}, {"MGMASS", 20}, {"MCNT", 20},
    // class 21
    {"GCOORD", 21}, {"GELREF1", 21}, {"GELTH", 21}, {"ADDATA", 21}, {"BNBCD", 21}, {"BQDP", 21},
    {"BNDOF", 21}, {"BNTRCOS", 21}, {"GELMNT2", 21}, {"GELINT", 21}, {"GCROINT", 21}, {"GECCEN", 21},
    {"GUNIVEC", 21}, {"GELSTRP", 21}, {"BELFIX", 21}, {"MTRSOL", 21}, {"MTRMEL", 21}, {"MTRSEL", 21},
    {"GSLAYER", 21}, {"GSLPLATE", 21}, {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21}, {"GSLSOLID", 21},
    {"BRIGDI", 21}, {"BRIGVE", 21},
    // class 22
    {"AME", 22}, {"BSELL", 22}, {"BNWALO", 22}, {"BEWALO1", 22},
    // class 31
    {"GNODE", 31}, {"GELMNT1", 31}, {"BEMASS1", 31}, {"BEDRAG1", 31},
    // class 40
    {"DATE", 40}, {"TEXT", 40},
    // class 41
    {"TDNODE", 41}, {"TDELEM", 41}, {"TDRESREF", 41}, {"TDSERIES", 41}, {"TDSUPNAM", 41}, {"TDSETNAM", 41},
    {"TDLOAD", 41}, {"TDSECT", 41}, {"TDMATER", 41}, {"TSLAYER", 41}, {"TDSCONC", 41}, {"TDFATDAM", 41},
    // class 51
    {"BLDEP", 51}, {"BNMASS", 51}, {"BGRAV", 51}, {"BRIGAC", 51}, {"BNIEQ", 51},
    // class 52
    {"BNDISPL", 52}, {"BNLOAD", 52}, {"BEUSLO", 52}, {"BEUVLO", 52}, {"BELLO2", 52}, {"BELOAD1", 52},
    {"BEISTE", 52}, {"BNTEMP", 52}, {"BNINCO", 52}, {"BNACCLO", 52}, {"BELLAX", 52}, {"BNLOAX", 52},
}};
// clang-format on

// Blank positions, as ranges from .. to.
constexpr std::array<std::array<std::int32_t, 2>, 11> kBlankRanges{{
    {44, 44},
    {57, 57},
    {89, 89},
    {110, 110},
    {116, 120},
    {125, 130},
    {145, 150},
    {154, 160},
    {162, 170},
    {176, 180},
    {183, 200},
}};

// Both ends of a range belong to it, so a single blank position is written as {44, 44}.
constexpr bool IsBlankPosition(std::int32_t position) {
  for (const auto& range : kBlankRanges) {
    if (position >= range[0] && position <= range[1]) return true;
  }
  return false;
}

constexpr std::int32_t CountBlankPositions() {
  std::int32_t n = 0;
  for (std::int32_t p = 1; p <= kRecordTypeCount; ++p) n += IsBlankPosition(p) ? 1 : 0;
  return n;
}
// A range that gains or loses a position stops the build here; otherwise the names after it would
// silently move to other positions.
static_assert(CountBlankPositions() == 60);
// Named and blank positions together must fill the catalogue: 140 + 60 = 200. Naming a blank
// position means changing the ranges, the list and its size, and both 60s.
static_assert(kNamedTypes.size() + 60 == kRecordTypeCount);

// Parallel arrays indexed by position. Positions count from 1, so element 0 is only filler and
// keeps its initial values.
struct Catalogue {
  std::array<std::string_view, kRecordTypeCount + 1> names{};
  std::array<std::int32_t, kRecordTypeCount + 1> classes{};
};

constexpr Catalogue MakeCatalogue() {
  Catalogue c{};
  // Index of the next name to place. It advances only on non-blank positions, so it falls behind
  // by one at each blank: position 43 takes entry 42, GIORH; 44 is blank; position 45 takes entry
  // 43, GUSYI.
  std::size_t next = 0;
  for (std::int32_t p = 1; p <= kRecordTypeCount; ++p) {
    if (IsBlankPosition(p)) {
      c.names[static_cast<std::size_t>(p)] = "";
      c.classes[static_cast<std::size_t>(p)] = 0;
      continue;
    }
    c.names[static_cast<std::size_t>(p)] = kNamedTypes[next].name;
    c.classes[static_cast<std::size_t>(p)] = kNamedTypes[next].classCode;
    ++next;
  }
  return c;
}

constexpr Catalogue kCatalogue = MakeCatalogue();

}  // namespace

std::string_view RecordTypeName(std::int32_t position) {
  if (position < 1 || position > kRecordTypeCount) return "";
  return kCatalogue.names[static_cast<std::size_t>(position)];
}

std::int32_t RecordTypeClass(std::int32_t position) {
  // Class 0 alone does not show that a position is blank or out of range: named types such as ASTR
  // carry it too.
  if (position < 1 || position > kRecordTypeCount) return 0;
  return kCatalogue.classes[static_cast<std::size_t>(position)];
}

std::int32_t FindRecordType(std::string_view name) {
  // Cutting to 8 characters and then trimming lets a blank-padded name field match the unpadded
  // catalogue names; characters after the eighth are ignored.
  const std::string_view wanted = PaddedTrim(name.substr(0, std::min<std::size_t>(name.size(), 8)));
  // The catalogue is fixed: its first position of each name, made once.
  static const std::unordered_map<std::string_view, std::int32_t> positions = [] {
    std::unordered_map<std::string_view, std::int32_t> m;
    m.reserve(kRecordTypeCount);
    // The ascending order matters because try_emplace keeps an entry already there: the blank
    // positions share one key, held by the lowest of them.
    for (std::int32_t p = 1; p <= kRecordTypeCount; ++p)
      m.try_emplace(kCatalogue.names[static_cast<std::size_t>(p)], p);
    return m;
  }();
  const auto at = positions.find(wanted);
  // Positions start at 1, which leaves 0 free to mean not found. GUSYI gives 45.
  return at == positions.end() ? 0 : at->second;
}

}  // namespace korvel
