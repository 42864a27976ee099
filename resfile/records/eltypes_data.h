// Private to the element-type tables: the constant data, transcribed once.
#pragma once

#include <array>
#include <string_view>

namespace korvel::eltypes {

inline constexpr int kGenericIndex = 71;  // the table index of types 100 to 163
inline constexpr int kIndexCount = 71;

// One row per known type. `solidSides` is the sides-of-solid table (0 where
// a type has none); `maxLineNodes` the largest number of nodes of a drawing
// line (2 or 3; 0 without lines, though 41 to 44 carry one without lines).
struct TypeRow {
  int type;  // 1..70, or 100 for the generic entry
  int category;
  int nodes;  // -2 for the generic entry: computed from the type's bits
  int dimension;
  int solidSides;
  int maxLineNodes;
  std::string_view lines;  // "2-3, 1-3, 1-2"; "(25)" an optional node
};

extern const std::array<TypeRow, 53> kTypeRows;

// Side lists of the solid types, local node numbers, sides separated by '|'.
struct SideRow {
  int type;  // 20, 21, 30, 31, 32, 33, 36, 37, 38, or 100 for the generic solids
  std::string_view sides;
};

extern const std::array<SideRow, 10> kSideRows;

}  // namespace korvel::eltypes
