// Wave statistics records (table WST) and the services that read them.
//
// Four kinds, by the type word in WST.TYP: "SCATTER" (Hs, Tz, probability
// per sea state, shape "PDPM1"), "ISSC-SCATTER" (Hs, mean period T1,
// shape "PDIS"), "ALL-PARAM-SCATTER" (swell Hs and Tp, one "PDOH" shape
// function per sea state) and "NORDENSTROM" (no sea states: 215 model
// parameters). The scatter kinds keep in WST.PAR the numbers of distinct Hs
// and period values and the total (sum of probabilities, or the number of
// occurrences when the diagram was entered as counts).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

inline constexpr int kMaxSeaStates = 625;
inline constexpr int kNordenstromPars = 215;
inline constexpr int kMaxNordenstromRows = 20;
inline constexpr float kDistinctTolerance = 0.001f;

// Field handles of WST and FUN in the current directory.
struct WstFields {
  int tab = 0;
  int nam = 0, txt = 0, typ = 0, par = 0, hsi = 0, tzi = 0, prb = 0, spc = 0, spr = 0, asp = 0, inp = 0;
};
struct FunFields {
  int tab = 0;
  int nam = 0, typ = 0, par = 0;
};
WstFields ZuWstFields();
FunFields ZuFunFields();

// The WST record named NAME, or JNOADR.
int ZuFindWst(std::string_view NAME);
// The FUN record named NAME, or JNOADR.
int ZuFindFun(std::string_view NAME);

// The length of the list of distinct values among V(1..N): a value joins
// the list unless one already there differs from it by at most TOL.
int ZuDistinctCount(std::span<const float> V, int N, float TOL);

// Reading rule of the input kind: true when the sea states were entered as
// occurrences. "Probability" and "Occurence" say so; any other content
// means occurrences when TOTAL (PAR(3)) is above 10.
bool ZuOccurrenceInput(std::string_view INP, float TOTAL);

// Creates the shape function NAME of type TYPE with room for four
// parameters (not filled) when FUN has no row of that name.
void ZuEnsureShape(std::string_view NAME, std::string_view TYPE);

// Stores a "SCATTER" statistics as the built-in diagrams and the scatter
// import do: PAR (distinct Hs, distinct Tz, TOTAL), every shape "PDPM1",
// every spreading "NONE", no input kind. STATUS 0, or the database status
// when the record cannot be created.
void ZuStoreScatter(std::string_view NAME, std::string_view TEXT, int N, std::span<const float> HS,
                    std::span<const float> TZ, std::span<const float> PRB, float TOTAL, int& STATUS);

// Writes the built-in scatter diagrams "YTX-NA" and "YTX-WW" and makes sure
// of "PDPM1". STATUS 0; 1 when a diagram of that name exists already (then
// nothing further is stored) or a diagram has no cells.
void ZULIBW(int& STATUS);

// The distinct Hs and Tz values of a scatter statistics, ascending, and the
// probability of each (Hs, Tz) cell in PRB(LD, *) (column j = Tz index);
// only cells a sea state reaches are written. STATUS 0; -1 when no
// statistics NAME exists (NHS = NTZ = 0). A statistics without sea states
// gives NHS = NTZ = 0.
void ZUGWST(std::string_view NAME, int LD, float TOLHS, float TOLTZ, int& NHS, std::span<float> HS, int& NTZ,
            std::span<float> TZ, std::span<float> PRB, int& STATUS);

// Sea-state probability model of a Nordenstrom statistics, in scaled units
// (Tz* = Tz sqrt(G/L), Hs* = Hs/L): the M Tz classes on a geometric grid
// with step D, and the limiting Hs of each class.
void ZUNORD(int M, int N, int KDIST, int NSD, float L, float V, float S, float G, float AT, float BT,
            std::span<const float> TV, float& D, std::span<float> TZS, std::span<float> HSL);

// Probabilities P(i, j) (leading dimension 25) of Tz class j given Tv
// class i, for the grid ZUNORD gave.
void ZUPMOD(std::span<const float> TZS, float D, int M, std::span<const float> TV, int N, float AT, float BT, float V,
            float L, int KDIST, float G, float PCUT, std::span<float> P);

}  // namespace korvel
