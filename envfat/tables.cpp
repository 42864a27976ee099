// Lays the definitions of tables_data.cpp down with QBTAB, QBFLD and QBFLDY.
#include "envfat/tables.h"

#include "qb/src/jcon.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

bool IsKey(int kind) { return kind == JCKEY || kind == JIKEY; }
bool IsDynamic(int kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }

// The table is defined first and its fields follow in the order of the data table.
void DefineFields(const EnvTableDef& table) {
  int idtab = 0;
  QBTAB(idtab, table.name, JINIT, table.text);
  for (const EnvFieldDef& f : table.fields) {
    int idfld = 0;
    if (IsDynamic(f.kind)) {
      QBFLDY(idfld, f.name, f.kind, f.text);
      continue;
    }
    // Key fields take these two parameters; the other fixed kinds pass JNONE for both.
    int iktab = IsKey(f.kind) ? 0 : JNONE;
    const int lblck = IsKey(f.kind) ? 1000 : JNONE;
    QBFLD(idfld, f.name, f.kind, iktab, lblck, f.count, f.chars, f.text);
  }
}

}  // namespace

// The name must match exactly, without trimming. The pointer refers to constant data and stays
// valid for the whole run.
const EnvTableDef* EnvTableDefinition(std::string_view name) {
  for (const EnvTableDef& t : EnvTableDefinitions()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// An unknown name returns false before anything is defined.
bool ZuDefineTable(std::string_view name) {
  const EnvTableDef* table = EnvTableDefinition(name);
  if (table == nullptr) return false;
  DefineFields(*table);
  return true;
}

// The result can be ignored because "FUN" is in the data table; the same holds for the three
// routines below.
void ZUDFUN(int& STATUS) {
  ZuDefineTable("FUN");
  STATUS = 0;
}

void ZUDFWD(int& STATUS) {
  ZuDefineTable("FWD");
  STATUS = 0;
}

void ZUDSNC(int& STATUS) {
  ZuDefineTable("SNC");
  STATUS = 0;
}

void ZUDWST(int& STATUS) {
  ZuDefineTable("WST");
  STATUS = 0;
}

void ZuDefineSharedTables(int& STATUS) {
  // The tables are defined in the order of this list.
  for (std::string_view name : {"DWC", "DWF", "DWD", "EQD"}) ZuDefineTable(name);
  STATUS = 0;
}

}  // namespace korvel
