// The schema of the environment library's tables in the model file: the
// four tables every new model receives (FUN named functions, FWD wave
// directions, SNC S-N curves, WST wave statistics) and the four tables of
// the common-data directory that several modules read and write (DWC and
// DWF directional wave spectra, DWD deterministic waves per direction, EQD
// earthquake data per global direction).
//
// Every definition comes from one data table (tables_data.cpp); the
// routines below lay a table's definition down in the current directory of
// the open database, so they must run while the directory's schema is being
// defined (after QBDIRO, before QBDIRU and the registration of names).
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// One field of a table definition. chars is the text length of a character
// field, count the element count of a fixed array; JNONE where they do not
// apply. Key fields (JCKEY, JIKEY) get the key parameters IKTAB 0 and LBLCK
// 1000; dynamic-array fields (JIARD, JRARD, JDARD, JCARD) are defined with
// QBFLDY.
struct EnvFieldDef {
  std::string_view name;  // "TABLE.FIELD"
  int kind;
  int chars;
  int count;
  std::string_view text;  // description stored with the schema
};

struct EnvTableDef {
  std::string_view name;  // three letters
  std::string_view text;  // table description
  std::span<const EnvFieldDef> fields;
};

// All eight tables, in the order FUN, FWD, SNC, WST, DWC, DWF, DWD, EQD.
std::span<const EnvTableDef> EnvTableDefinitions();
// The definition of one table by its name; nullptr when it is not one of
// the eight.
const EnvTableDef* EnvTableDefinition(std::string_view name);

// Define FUN, FWD, SNC or WST with their fields in the current directory.
// STATUS is always 0: definition errors are reported by the database.
void ZUDFUN(int& STATUS);
void ZUDFWD(int& STATUS);
void ZUDSNC(int& STATUS);
void ZUDWST(int& STATUS);

// Defines DWC, DWF, DWD and EQD in the current directory (the model's
// common-data directory only: the response-statistics body directories get
// FUN alone). STATUS is always 0.
void ZuDefineSharedTables(int& STATUS);

// Defines one table of EnvTableDefinitions(); false when NAME is none of
// them.
bool ZuDefineTable(std::string_view name);

}  // namespace korvel
