// Pieces the wave-environment assembly shares between its files: the field
// handles of the tables it reads, small readers, the spectra and spreading
// stage and the direction summary data. All work in the directory that is
// current (the common-data directory when KVGENV calls them).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/waveenv.h"
#include "foundation/text/chars.h"

namespace korvel::waveenv {

struct EnvField {
  int tab = 0, fld = 0;
  bool ok = false;
};
EnvField Field(std::string_view name);

// Field handles of FWD, WST and FUN.
struct EnvTables {
  EnvField fwdAng, fwdPrb, fwdSta, fwdOmg, fwdRes;
  EnvField wstNam, wstTyp, wstHsi, wstTzi, wstPrb, wstSpc, wstSpr;
  EnvField funNam, funTyp, funPar, funFrq, funAmp;
};
EnvTables ResolveTables();

// Records of a table in creation order.
std::vector<int32_t> RecordsInOrder(int tab);
// The FWD records, in creation order, that a fatigue run of the transferred
// superelement takes: those holding its result cases, and any other that
// the user gave a probability (which the run then refuses, saying why). A
// direction that only a body of the response statistics brought (FILE READ
// beside the superelement: no result cases, probability 0) is left out.
std::vector<int32_t> RunDirectionRecords(const EnvTables& t);
// The record of table TAB whose text key FLD equals NAME, or -1.
int FindByName(const EnvField& key, std::string_view name);
// A fixed text field of LEN characters.
std::string ReadText(const EnvField& f, int iarec, int len);
// A real array field (fixed or variable) into OUT (at most OUT.size()
// values); returns the number stored in the record.
int ReadReals(const EnvField& f, int iarec, std::vector<float>& out, int room);
int ReadInts(const EnvField& f, int iarec, std::vector<int32_t>& out, int room);
// A dynamic real array of at most ROOM values.
int ReadDynReals(const EnvField& f, int iarec, std::vector<float>& out, int room);
// A dynamic array of 8-character names of at most ROOM entries.
int ReadDynNames(const EnvField& f, int iarec, std::vector<Chars<8>>& out, int room);

// True for the names that stand for "no function": "NONE" and "$NONE".
bool IsNoneName(std::string_view name);

// Spreading function NAME as ZUMDIR takes it: number of user points (0 for a
// cosine function), the cosine power, the relative angles and weights.
struct Spreading {
  int points = 1;
  int power = 0;
  std::vector<float> angles{0.0f};
  std::vector<float> weights{1.0f};
  bool cosine = false;
};
enum class SpreadingLookup { kNone, kMissing, kCosine, kUser, kUnknownType };
// Reads the spreading function NAME; the default (one point, long-crested)
// stands for a name of no function, a missing row and an unknown type.
// TYPE receives the type word.
SpreadingLookup ReadSpreading(const EnvTables& t, std::string_view name, Spreading& s, std::string& type);

// The spectra, closed-form coefficients and gamma tables of every spectrum
// combination and the spreading weights of every pair.
void BuildSpectraAndSpreading(const EnvTables& t, WaveEnvironment& e);

// The direction summary data (EVNSPC, SUMWGT, COVREC, FLGANG and the
// counts) from the FWD records.
void BuildDirectionSummary(const EnvTables& t, WaveEnvironment& e);

}  // namespace korvel::waveenv
