// Helpers shared by the module's accessors.
#include "respstat/rows.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/store.h"

namespace korvel::respstat {

// Wraps the calls on dynamic arrays so that the module works with vectors, strings and single
// values instead of in-out counts and buffers. A field is addressed by its table, its record and
// its field number, with entry positions counted from 1. Reads give back only what was found,
// while the write helpers return no status.
std::vector<float> Reals(const Fld& f, int rec, int cap) {
  std::vector<float> v(static_cast<std::size_t>(std::max(cap, 0)));
  int n = cap;
  if (cap > 0) DEDYAR(JGET, f.tab, rec, f.fld, 1, n, v);
  // n goes in as the capacity and comes back as the number read. The clamp keeps the size between
  // 0 and cap, so a cap of -3, which skips the read, gives an empty vector.
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, std::max(cap, 0))));
  return v;
}

std::vector<int32_t> Ints(const Fld& f, int rec, int cap) {
  std::vector<int32_t> v(static_cast<std::size_t>(std::max(cap, 0)));
  int n = cap;
  if (cap > 0) DEDYIA(JGET, f.tab, rec, f.fld, 1, n, v);
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, std::max(cap, 0))));
  return v;
}

int Count(const Fld& f, int rec) {
  int n = 0;
  DEDYLA(f.tab, rec, f.fld, n);
  return std::max(n, 0);
}

void WriteReals(const Fld& f, int rec, std::span<const float> values, bool replace) {
  std::vector<float> copy(values.begin(), values.end());
  int n = static_cast<int>(copy.size());
  if (n == 0) {
    // An empty list cannot go through the write below: with replace the field is dropped by
    // DEDYDL, without it the field stays untouched.
    if (replace) DEDYDL(f.tab, rec, f.fld);
    return;
  }
  DEDYAR(replace ? 5 : JPUT, f.tab, rec, f.fld, 1, n, copy);
}

void AppendReal(const Fld& f, int rec, float value) {
  float v[1] = {value};
  int n = 1;
  DEDYAR(JAPP, f.tab, rec, f.fld, 1, n, v);
}

void AppendInt(const Fld& f, int rec, int32_t value) {
  int32_t v[1] = {value};
  int n = 1;
  DEDYIA(JAPP, f.tab, rec, f.fld, 1, n, v);
}

void AppendText(const Fld& f, int rec, std::string_view text, int len) {
  std::string t(static_cast<std::size_t>(len), ' ');
  PadInto(t, text);
  int n = 1;
  DEDYAC(JAPP, f.tab, rec, f.fld, 1, n, t, len);
}

void PutRealAt(const Fld& f, int rec, int pos, float value) {
  float v[1] = {value};
  int n = 1;
  DEDYAR(JPUT, f.tab, rec, f.fld, pos, n, v);
}

void PutTextAt(const Fld& f, int rec, int pos, std::string_view text, int len) {
  std::string t(static_cast<std::size_t>(len), ' ');
  PadInto(t, text);
  int n = 1;
  DEDYAC(JPUT, f.tab, rec, f.fld, pos, n, t, len);
}

std::string TextAt(const Fld& f, int rec, int pos, int len) {
  std::string t(static_cast<std::size_t>(len), ' ');
  int n = 1;
  DEDYAC(JGET, f.tab, rec, f.fld, pos, n, t, len);
  // A failed read gives len blanks, so callers can rely on the width of the result.
  if (n < 1) return std::string(static_cast<std::size_t>(len), ' ');
  return t;
}

float RealSetting(std::string_view key, float fallback) {
  float v = fallback;
  HBGERC(key, v);
  return v;
}

bool Near(float a, float b, float tol) {
  // Widening first avoids rounding the difference to single precision. A NaN on either side
  // compares as not near.
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= static_cast<double>(tol);
}

int NewRecord(const Fld& f) {
  int iarec = JNOADR, ierr = 0;
  QBNEWR(f.tab, iarec, ierr);
  // The error code decides, so an address set by a failing call is not passed on.
  return ierr == 0 ? iarec : JNOADR;
}

void Say(std::initializer_list<MsgLine> lines, int severity) {
  for (const MsgLine& l : lines) {
    MSGPUT(l.text);
    // Within one line all texts are handed over before the reals, so the text fields must stand
    // first in the line.
    for (std::string_view t : l.fills) MSGCHR(t);
    for (float v : l.values) MSGREA(v);
  }
  MSGUSE(severity);
}

}  // namespace korvel::respstat
