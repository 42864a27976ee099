// The frame-structure module's tables of the model database: results files,
// load sets and load cases in the common directory (RIF, LST, RES); materials,
// joints and check positions in a superelement's directory (MAT, JNT, POS);
// the store of a transferred load set and the two shared check-position
// records every member refers to.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// One field of a table definition. Key fields get key-table index 0 and a
// key block of 1000 entries; the other lengths are 0 where they do not apply.
struct YxFieldDef {
  const char* name;
  int kind;
  int chars;  // text length
  int array;  // fixed array length
  const char* text;
};
struct YxTableDef {
  const char* name;
  const char* text;
  std::span<const YxFieldDef> fields;
};

// The definitions, in field order (the order fixes the field numbers).
const YxTableDef& YxTableSup();
const YxTableDef& YxTableRif();
const YxTableDef& YxTableLst();
const YxTableDef& YxTableRes();
const YxTableDef& YxTableMat();
const YxTableDef& YxTableJnt();
const YxTableDef& YxTablePos();

// --- definers: each defines its table in the current directory; STATUS 0
// (the database reports its own description errors). DESSUP defines the
// superelement table SUP of the common directory, which lists the model's
// superelements and data sets.
void DESSUP(int& STATUS);
void YXDRIF(int& STATUS);
void YXDLST(int& STATUS);
void YXDLCS(int& STATUS);
void YXDMAT(int& STATUS);
void YXDJNT(int& STATUS);
void YXDPOS(int& STATUS);

// Stores one new load set in LST of the current directory: NAME (16), TEXT
// (72), type and complex flag, the RES record addresses RECS(1..N) of its
// load cases; the set is marked usable (LST.USE 0) with units index 0.
// STATUS 0.
void YXPLST(std::string_view NAME, std::string_view TEXT, int TYP, int CMP, int N, std::span<const int32_t> RECS,
            int& STATUS);

// Writes the two POS records that every member of a transferred
// superelement refers to: record 1 the code-check positions (end 1,
// midpoint, end 2), record 2 the fatigue-check positions (chord and brace
// side at each end) with the default S-N curve and fatigue safety factor of
// the settings. A POS table of the older layout (values only) gets the
// values alone. STATUS the last database status. IREC1 and IREC2 receive the
// addresses of the two records (-1 when not made).
void YXSPOS(int& STATUS);
void YxSposRecords(int& STATUS, int& IREC1, int& IREC2);

}  // namespace korvel
