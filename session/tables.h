// The main program's model tables (ENV, MEM, USE, HOT, WNL, RUN), the
// definers of a superelement directory, and the record finder by group and
// name.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// One field of a table definition, as the definer passes it.
struct KvFieldDef {
  const char* name;
  int kind;
  int chars;     // character length, 0 when it does not apply
  int array;     // fixed array length, 0 when it does not apply
  int keyBlock;  // key block size of a key field, 0 otherwise
  const char* text;
};
struct KvTableDef {
  const char* name;
  const char* text;
  std::span<const KvFieldDef> fields;
};

// The definitions, in the order the definers pass them.
const KvTableDef& KvTableEnv();
const KvTableDef& KvTableMem();
const KvTableDef& KvTableUse();
const KvTableDef& KvTableHot();
const KvTableDef& KvTableWnl();
const KvTableDef& KvTableRun();

// Define the tables in the current directory of the model database; STATUS
// 0 (description errors are reported by the database library).
void KVTENV(int& STATUS);
void KVTMEM(int& STATUS);
void KVTUSE(int& STATUS);
void KVTHOT(int& STATUS);  // HOT and WNL
void KVTRUN(int& STATUS);

// The model tables of a superelement directory: MAT, MEM, JNT, POS, the
// named-set tables, USE, HOT with WNL, RUN.
void KVIUST(int& STATUS);

}  // namespace korvel
