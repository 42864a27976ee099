// The printed tables of the response-statistics module: data sets and
// superelements, specific points, the module's limits, overviews of its
// objects, statistics of response spectra and cross spectra, workability
// analyses and second-order transfer functions. Each drives the extended
// print module (foundation/print/print.h) on the device the print settings
// selected, and stops at a user's stop at a screen page prompt.
//
// The routines with a MODE take 1 to define and activate their table, 2 to
// print the rows of one object and 3 to delete the table's definition;
// STATUS -1 after a user stop or for another MODE.
#pragma once

#include <string_view>

namespace korvel {

// "Limitations in version:": ten limits of the module, each after a blank
// line.
void PRILIM();

// KIND "Dat": the data sets and bodies of SUP with the current data set and,
// for a body, its text and date lines; "Sup": the superelements with their
// type and index.
void PRISUP(std::string_view KIND);

// "Specific Points": one row per point of directory 1. The description is
// 30 characters wide for a portrait page ("PRINT ORIENT" 2), else 70.
void PRISPP(int MODE, std::string_view NAME, int& STATUS);

// KIND "All": the number of objects of every kind; another kind ("LTR",
// "Mat", "RCS", "RSp", "RVa", "STR", "SPP", "WSP", "WSF", "WSt", "Wor"): the
// names and descriptions of the objects of that kind.
void PRIOVW(std::string_view KIND);

// The records of FIELD's table (a name field, "TRC.NAM") whose type field
// begins with TYPE (blank: all records) in the current directory.
void CNTTYP(std::string_view FIELD, std::string_view TYPE, int& N);

// KIND 1 response spectra, 2 response cross spectra: the row of spectrum
// NUMBER. STATUS is left alone unless a stop or a bad MODE sets -1.
void PRIRCS(int MODE, int KIND, int NUMBER, int& STATUS);

// The workability analysis NAME: its directions and scatter diagrams, then
// the workability per response variable in blocks of direction columns.
void PRIWOR(std::string_view NAME, int& STATUS);

// The second-order transfer function NAME for the directions DIR1, DIR2
// (degrees) and Froude number FROUDE.
void PRIRVA(int MODE, std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& STATUS);

}  // namespace korvel
