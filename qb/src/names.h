// The name registry: every directory carries a table "ID" keyed by name
// ("ID.KEY", 16 characters) whose records hold, in "ID.TBL", the triple
//   table:  IDTAB, -1, 0
//   field:  IDTAB of its table, IDFLD, dynamic kind (JIARD, JRARD, JDARD,
//           JCARD) or -1
// so that modules find tables and fields by their "TABLE.FIELD" names.
// DEDIDT must be the first definition made after a directory is opened, so
// that the registry takes the same slots everywhere: table 1 "ID", field 1
// "ID.KEY", table 2 its key-block table, field 2 "ID.TBL".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Defines the registry table and its two fields in the current directory.
// IERR 0; definition errors are counted as every description error is.
void DEDIDT(int& IERR);

// Registers every application table and every field of the current
// directory that is not registered yet (a name present already is left as
// it is). IERR 0, or -1 when a registry record cannot be created.
void DEDCID(int& IERR);

// Resolves NAME (its first 16 characters, compared exactly) to table, field
// and kind. IERR 0 when found; -1 when absent, and the outputs are then not
// written.
void QBGTID(std::string_view NAME, int& IDTAB, int& IDFLD, int& KIND, int& IERR);

// QBGTID for each of NAMES in turn, up to the first name not found: the
// triples (table, field, kind) into TRIPLES and the count of names found
// (0 also when the registry cannot be used). NAMES is a constant list of
// the caller's (static views whose characters never change): its answer,
// once found, is given again by the list's address while the registry and
// the current directory stand as they were.
std::size_t QbResolveConstantNames(std::span<const std::string_view> NAMES,
                                   std::span<std::array<std::int32_t, 3>> TRIPLES);

}  // namespace korvel
