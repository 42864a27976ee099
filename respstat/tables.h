// The response-statistics module's tables of the model database: the data
// sets (SUP, common directory only, defined by the frame layer's DESSUP) and
// the seventeen tables that the common directory and every body directory
// hold: body characteristics, first- and second-order transfer functions,
// long-term responses, body matrices, specific points, time-domain control
// data, workability analyses, long-term fatigue and speed-reduction curves.
#pragma once

#include <span>

#include "frame/tables.h"

namespace korvel {

// Defines, in the current directory, BOD, LTC, LTD, MAC, MAD, SPP, TIC,
// TRC, TRD, 2TC, 2TD, WAC, WAD, FAC, FAD, SPD and SPC, in this order. STATUS
// 0: the database reports its own description errors.
void DESTAB(int& STATUS);

// One definer per table, each defining its table in the current directory;
// STATUS 0.
void DESBOD(int& STATUS);
void DESLTC(int& STATUS);
void DESLTD(int& STATUS);
void DESMAC(int& STATUS);
void DESMAD(int& STATUS);
void DESSPP(int& STATUS);
void DESTIC(int& STATUS);
void DESTRC(int& STATUS);
void DESTRD(int& STATUS);
void DES2TC(int& STATUS);
void DES2TD(int& STATUS);
void DESWAC(int& STATUS);
void DESWAD(int& STATUS);
void DESFAC(int& STATUS);
void DESFAD(int& STATUS);
void DESSPD(int& STATUS);
void DESSPC(int& STATUS);

// The definitions in DESTAB's order, for the checks of a directory's schema.
std::span<const YxTableDef> RsModuleTables();

}  // namespace korvel
