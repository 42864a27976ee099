// Helpers shared by the module's accessors: reading and writing the dynamic
// arrays of a row, the tolerances of the keyed settings, and messages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "respstat/fields.h"

namespace korvel::respstat {

inline constexpr float kDegPerRad = 57.29578f;
inline constexpr float kRadPerDeg = 0.0174533f;
inline constexpr int kWorkRows = 10000;  // speeds and addresses read per control row

// Up to CAP values of a dynamic array (none when it is empty).
std::vector<float> Reals(const Fld& f, int rec, int cap);
std::vector<int32_t> Ints(const Fld& f, int rec, int cap);
// The number of values of a dynamic array.
int Count(const Fld& f, int rec);
// Writes the values from position 1: replacing every value the field held
// (REPLACE), or with a plain put into an empty field.
void WriteReals(const Fld& f, int rec, std::span<const float> values, bool replace);
void AppendReal(const Fld& f, int rec, float value);
void AppendInt(const Fld& f, int rec, int32_t value);
void AppendText(const Fld& f, int rec, std::string_view text, int len);
// Overwrites entry POS (1-based) of a dynamic array.
void PutRealAt(const Fld& f, int rec, int pos, float value);
void PutTextAt(const Fld& f, int rec, int pos, std::string_view text, int len);
std::string TextAt(const Fld& f, int rec, int pos, int len);

// A real setting of the keyed store.
float RealSetting(std::string_view key, float fallback);

// |a - b| <= tol, in double precision of the single-precision values.
bool Near(float a, float b, float tol);

// A new record in the table of F; -1 when it cannot be made.
int NewRecord(const Fld& f);

// One message line by line: each text starts a line; "$" fields are filled
// in order by the texts of FILLS (a text) and the reals of VALUES.
struct MsgLine {
  std::string_view text;
  std::initializer_list<std::string_view> fills = {};
  std::initializer_list<float> values = {};
};
void Say(std::initializer_list<MsgLine> lines, int severity);

}  // namespace korvel::respstat
