// Tables and fields of the current directory. The schema is defined by code
// each time a directory is opened: in a new directory the calls lay the
// definitions down, in one read back from the file they find the stored
// definitions and check that nothing changed (TABLE and FIELD description
// errors, counted per directory and acted on by QBDIRU).
//
// Table definition (29 words): 1 INIST, 2 ICODE, 3 ILTAB (record length in
// bytes from the first header word; negative once a variable-length field
// exists), 4 IFFLD, 5 IVFLD, 6 NOKEY, 7 IFKEY, 8-11 NMTAB (16 characters),
// 12-29 TXTAB (72 characters).
// Field definition (31 words): 1 KDFLD, 2 IOFLD (position in 4- or 8-byte
// units), 3 IPFLD, 4 INFLD, 5 IDTBF, 6 LAFLD, 7 LSFLD, 8 IKTAB, 9 LBLCK,
// 10-13 NMFLD, 14-31 TXFLD.
// Table state (10 words): NOREC, IAFST, IALST, SZREC, NDREC, NAREC, ISKEY,
// NLEVL, IATBL, IATB2.
#pragma once

#include <string_view>
#include <vector>

namespace korvel {

// Defines or finds table IDTAB (0: by NAME, or the first free slot; the
// number is written back) and makes it the current table. INIST is JINIT or
// JNONE; NAME counts on 16 characters, TEXT on 72.
void QBTAB(int& IDTAB, std::string_view NAME, int INIST, std::string_view TEXT);

// Defines or finds field IDFLD of the current table. Arguments that do not
// apply to the kind KDFLD are JNONE. A key or dynamic field owns a key-block
// table IKTAB (0: chosen by the library and written back) with LBLCK entries
// a block.
void QBFLD(int& IDFLD, std::string_view NAME, int KDFLD, int& IKTAB, int LBLCK, int LAFLD, int LSFLD,
           std::string_view TEXT);

// Defines or finds a dynamic-array field (six-integer descriptor) of the
// current table; its dynamic kind (JIARD, JRARD, JDARD or JCARD) is kept in
// the dynamic-kind table.
void QBFLDY(int& IDFLD, std::string_view NAME, int KIND, std::string_view TEXT);

// The dynamic kind recorded for field IDFLD of the current directory, 0 when
// none.
int QbDynamicKind(int IDFLD);
// QbDynamicKind of every field of the current directory, by field number
// (0 to MXFLD).
std::vector<int> QbDynamicKinds();

// The characters of text key field IDFLD of the current directory (its
// LSFLD); 0 when IDFLD is no text key there.
int QbTextKeyLength(int IDFLD);

// Clears the dynamic-kind table (tests).
void QbResetSchema();

}  // namespace korvel
