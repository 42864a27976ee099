#include "foundation/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvel {
namespace {

constexpr int kMaxWidth = 512;       // widest field a format may ask for
constexpr int kMaxScale = 127;       // largest |k| of kP
constexpr int kMaxRepeat = 1 << 20;  // largest repeat count
constexpr int kMaxDepth = 16;        // nesting of parenthesised groups
constexpr int kScratch = 1200;       // room for any fixed or exponent form

// ---------------------------------------------------------------------------
// Compiling

class Parser {
 public:
  Parser(std::string_view text, std::vector<EditItem>& items, std::string& lits)
      : s_(text), items_(items), lits_(lits) {}

  // Compiles the whole format, "(" items ")", into items_ and the literal
  // texts into lits_. REVERSION is the item where the format starts again
  // when its data items run out (the last top-level group, else the start);
  // HASDATA says whether any item takes a value.
  bool parse(std::size_t& reversion, bool& hasData) {
    skipBlanks();
    if (!eat('(')) return false;
    depth_ = 1;
    openStack_[0] = 0;
    lastTopGroup_ = 0;
    haveTopGroup_ = false;
    while (true) {
      skipBlanks();
      if (at_end()) return false;
      char c = up(peek());
      if (c == ',') {
        ++i_;
        continue;
      }
      if (c == ')') {
        ++i_;
        if (!closeGroup()) break;
        continue;
      }
      if (c == '/' || c == ':') {
        ++i_;
        EditItem it;
        it.kind = c == '/' ? EditKind::kSlash : EditKind::kColon;
        items_.push_back(it);
        continue;
      }
      if (c == '\'' || c == '"') {
        if (!literal(c)) return false;
        continue;
      }
      // Commas between items are optional, as the Fortran runtime allows.
      bool haveNum = false;
      long num = 0;
      if (!signedNumber(c, haveNum, num)) return false;
      if (c == 'P') {
        ++i_;
        if (!haveNum || num < -kMaxScale || num > kMaxScale) return false;
        EditItem it;
        it.kind = EditKind::kScale;
        it.n = static_cast<std::int32_t>(num);
        items_.push_back(it);
        continue;  // a descriptor may follow directly: 1PE10.3
      }
      if (haveNum && (num < 1 || num > kMaxRepeat) && c != 'X') return false;
      const std::int32_t rep = haveNum ? static_cast<std::int32_t>(num) : 1;
      if (c == '(') {
        ++i_;
        if (!openGroup(rep)) return false;
        continue;
      }
      if (c == '/') {  // r/ gives r record breaks
        ++i_;
        EditItem it;
        it.kind = EditKind::kSlash;
        it.repeat = rep;
        items_.push_back(it);
        continue;
      }
      ++i_;
      EditItem it;
      it.repeat = rep;
      if (!descriptor(c, haveNum, num, rep, it, hasData)) return false;
      items_.push_back(it);
    }
    reversion = haveTopGroup_ ? lastTopGroup_ : 0;
    return true;
  }

 private:
  // The ")" of a group: false for the format's own, else the group's close
  // item, linked both ways with its open item.
  bool closeGroup() {
    --depth_;
    if (depth_ == 0) return false;
    EditItem close;
    close.kind = EditKind::kGroupClose;
    close.n = static_cast<std::int32_t>(openStack_[depth_]);
    items_[openStack_[depth_]].n = static_cast<std::int32_t>(items_.size());
    items_.push_back(close);
    return true;
  }

  // The "(" of a group repeated REP times, remembered as the reversion point
  // when it is at the top level; false when groups nest too deep.
  bool openGroup(std::int32_t rep) {
    if (depth_ >= kMaxDepth) return false;
    EditItem open;
    open.kind = EditKind::kGroupOpen;
    open.repeat = rep;
    if (depth_ == 1) {
      lastTopGroup_ = items_.size();
      haveTopGroup_ = true;
    }
    openStack_[depth_++] = items_.size();
    items_.push_back(open);
    return true;
  }

  // An optional signed number before a descriptor: a repeat count, a scale
  // factor or an X count. C becomes the character after it; false for a sign
  // without digits.
  bool signedNumber(char& c, bool& haveNum, long& num) {
    bool neg = false;
    if (c == '+' || c == '-') {
      neg = c == '-';
      ++i_;
      skipBlanks();
      if (!digit()) return false;
    }
    if (digit()) {
      haveNum = true;
      if (!number(num)) return false;
      if (neg) num = -num;
      skipBlanks();
      if (at_end()) return false;
      c = up(peek());
    } else if (neg) {
      return false;
    }
    return true;
  }

  // The descriptor of letter C (already passed) into IT, with the number
  // NUM before it when HAVENUM and its repeat count REP; a data descriptor
  // sets HASDATA.
  bool descriptor(char c, bool haveNum, long num, std::int32_t rep, EditItem& it, bool& hasData) {
    switch (c) {
      case 'I':
      case 'F':
      case 'E':
      case 'D':
      case 'G':
        if (!numeric(c, it)) return false;
        hasData = true;
        return true;
      case 'A':
        it.kind = EditKind::kA;
        if (digit()) {
          if (!width(it.w, 1)) return false;
        }
        hasData = true;
        return true;
      case 'X':
        it.kind = EditKind::kX;
        if (haveNum && num < 1) return false;
        it.repeat = 1;
        it.n = rep;
        return true;
      case 'T': return tab(haveNum, it);
      case 'B': {
        char t = peekUp();
        if (haveNum || (t != 'N' && t != 'Z')) return false;
        ++i_;
        it.kind = t == 'N' ? EditKind::kBN : EditKind::kBZ;
        return true;
      }
      case 'S': {
        if (haveNum) return false;
        char t = peekUp();
        it.kind = EditKind::kS;
        if (t == 'P' || t == 'S') {
          ++i_;
          it.kind = t == 'P' ? EditKind::kSP : EditKind::kSS;
        }
        return true;
      }
      default: return false;
    }
  }

  // A numeric descriptor: Iw[.m], Fw.d, or Ew.d[Ee], Dw.d[Ee], Gw.d[Ee].
  bool numeric(char c, EditItem& it) {
    if (c == 'I') {
      it.kind = EditKind::kI;
      if (!width(it.w, 0)) return false;
      if (eatDot()) {
        long m;
        if (!number(m) || m > kMaxWidth) return false;
        it.m = static_cast<std::int32_t>(m);
      }
      return true;
    }
    it.kind = c == 'F' ? EditKind::kF : c == 'E' ? EditKind::kE : c == 'D' ? EditKind::kD : EditKind::kG;
    if (!width(it.w, c == 'F' ? 0 : 1)) return false;
    if (!eatDot()) return false;
    long d;
    if (!number(d) || d > kMaxWidth) return false;
    it.d = static_cast<std::int32_t>(d);
    if ((c == 'E' || c == 'G' || c == 'D') && peekUp() == 'E') {
      ++i_;
      long e;
      if (!number(e) || e < 1 || e > 9) return false;
      it.e = static_cast<std::int32_t>(e);
    }
    return true;
  }

  // A tab descriptor: Tn to column n, TLn and TRn n columns left or right.
  bool tab(bool haveNum, EditItem& it) {
    char t = peekUp();
    it.kind = EditKind::kT;
    if (t == 'L' || t == 'R') {
      it.kind = t == 'L' ? EditKind::kTL : EditKind::kTR;
      ++i_;
    }
    long n;
    if (haveNum || !number(n) || n < (it.kind == EditKind::kT ? 1 : 0) || n > kMaxRepeat) return false;
    it.n = static_cast<std::int32_t>(n);
    return true;
  }

  static char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
  bool at_end() const { return i_ >= s_.size(); }
  char peek() const { return s_[i_]; }
  char peekUp() {
    skipBlanks();
    return at_end() ? '\0' : up(s_[i_]);
  }
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool eat(char c) {
    skipBlanks();
    if (at_end() || up(s_[i_]) != c) return false;
    ++i_;
    return true;
  }
  bool eatDot() { return eat('.'); }
  bool digit() {
    skipBlanks();
    return !at_end() && s_[i_] >= '0' && s_[i_] <= '9';
  }
  bool number(long& v) {
    if (!digit()) return false;
    v = 0;
    while (digit()) {
      v = v * 10 + (s_[i_] - '0');
      if (v > 100000000) return false;
      ++i_;
    }
    return true;
  }
  bool width(std::int32_t& w, long minimum) {
    long v;
    if (!number(v) || v < minimum || v > kMaxWidth) return false;
    w = static_cast<std::int32_t>(v);
    return true;
  }
  bool literal(char quote) {
    ++i_;
    EditItem it;
    it.kind = EditKind::kLiteral;
    it.n = static_cast<std::int32_t>(lits_.size());
    while (true) {
      if (at_end()) return false;
      char c = s_[i_++];
      if (c == quote) {
        if (i_ < s_.size() && s_[i_] == quote) {
          lits_.push_back(quote);
          ++i_;
          continue;
        }
        break;
      }
      lits_.push_back(c);
    }
    it.len = static_cast<std::int32_t>(lits_.size()) - it.n;
    items_.push_back(it);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::vector<EditItem>& items_;
  std::string& lits_;
  // The groups open while parsing: their depth and open items, and the
  // last group opened at the top level.
  int depth_ = 0;
  std::size_t openStack_[kMaxDepth + 1] = {};
  std::size_t lastTopGroup_ = 0;
  bool haveTopGroup_ = false;
};

// ---------------------------------------------------------------------------
// Number to text

void Stars(char* dst, int w) { std::memset(dst, '*', static_cast<std::size_t>(w)); }

// Places the `len` characters of `src` right-justified into w columns of dst;
// `optZero` is the index of a leading "0" that may be dropped for room
// (-1 when none). w == 0 copies the minimal form. Returns the columns used,
// or -1 when the text does not fit (dst then holds '*').
int Place(char* dst, int w, const char* src, int len, int optZero) {
  if (w == 0) {
    if (optZero >= 0) {
      std::memcpy(dst, src, static_cast<std::size_t>(optZero));
      std::memcpy(dst + optZero, src + optZero + 1, static_cast<std::size_t>(len - optZero - 1));
      return len - 1;
    }
    std::memcpy(dst, src, static_cast<std::size_t>(len));
    return len;
  }
  if (len > w && optZero >= 0) {
    const int pad = w - (len - 1);
    if (pad < 0) {
      Stars(dst, w);
      return -1;
    }
    std::memset(dst, ' ', static_cast<std::size_t>(pad));
    std::memcpy(dst + pad, src, static_cast<std::size_t>(optZero));
    std::memcpy(dst + pad + optZero, src + optZero + 1, static_cast<std::size_t>(len - optZero - 1));
    return w;
  }
  if (len > w) {
    Stars(dst, w);
    return -1;
  }
  std::memset(dst, ' ', static_cast<std::size_t>(w - len));
  std::memcpy(dst + (w - len), src, static_cast<std::size_t>(len));
  return w;
}

// Iw.m; w == 0 is the minimal width. Returns the columns used or -1 (stars).
int EmitInt(char* dst, int w, int m, bool plus, std::int32_t value) {
  char buf[kMaxWidth + 16];
  int len = 0;
  const bool neg = value < 0;
  std::uint32_t mag = neg ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char digits[16];
  int nd = 0;
  if (mag == 0) {
    if (m != 0) digits[nd++] = '0';
  } else {
    char* end = std::to_chars(digits, digits + sizeof digits, mag).ptr;
    nd = static_cast<int>(end - digits);
  }
  if (neg) buf[len++] = '-';
  else if (plus) buf[len++] = '+';
  for (int z = nd; z < m; ++z) buf[len++] = '0';
  std::memcpy(buf + len, digits, static_cast<std::size_t>(nd));
  len += nd;
  if (w == 0 && len == 0) {  // I0.0 of zero: gfortran writes one blank
    dst[0] = ' ';
    return 1;
  }
  return Place(dst, w, buf, len, -1);
}

// Infinity and NaN as gfortran writes them.
int EmitNonFinite(char* dst, int w, bool nan, bool neg, bool plus) {
  const char* text;
  if (nan) {
    text = "NaN";
  } else if (neg) {
    text = (w == 0 || w >= 9) ? "-Infinity" : "-Inf";
  } else if (plus) {
    text = (w == 0 || w >= 9) ? "+Infinity" : "+Inf";
  } else {
    text = (w == 0 || w >= 8) ? "Infinity" : "Inf";
  }
  return Place(dst, w, text, static_cast<int>(std::strlen(text)), -1);
}

// Decimal digits of a >= 0 rounded to `sig` >= 1 significant digits:
// a = 0.D1 D2 ... Dsig * 10^x. Zero gives zeros and x = 0.
void SigDigits(double a, int sig, char* digits, int& x) {
  if (a == 0) {
    std::memset(digits, '0', static_cast<std::size_t>(sig));
    x = 0;
    return;
  }
  char buf[kScratch];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig - 1);
  const char* p = buf;
  int n = 0;
  digits[n++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') digits[n++] = *p++;
  }
  ++p;  // 'e'
  int ex = 0;
  std::from_chars(*p == '+' ? p + 1 : p, r.ptr, ex);
  x = ex + 1;
}

// Digits of a >= 0 rounded at 10^-p, as "intdigits" + "p fraction digits"
// in out (no point); returns the number of integer digits (leading zeros
// removed, possibly 0).
int FixedDigits(double a, int p, char* out, int& total) {
  if (p >= 0) {
    char buf[kScratch];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, p);
    int n = 0, intLen = 0;
    bool seenPoint = false;
    for (const char* q = buf; q < r.ptr; ++q) {
      if (*q == '.') {
        seenPoint = true;
        continue;
      }
      if (!seenPoint) {
        if (intLen == 0 && *q == '0') continue;
        ++intLen;
      }
      out[n++] = *q;
    }
    total = n;
    return intLen;
  }
  // Rounding left of the point (a negative scale beyond d).
  char d[32];
  int x;
  SigDigits(a, 17, d, x);
  const int keep = x + p;
  if (keep <= 0 || a == 0) {
    bool up = false;
    if (keep == 0 && a != 0) {
      up = d[0] > '5';
      if (d[0] == '5') {
        for (int i = 1; i < 17; ++i) up = up || d[i] != '0';
      }
    }
    if (up) {
      out[0] = '1';
      std::memset(out + 1, '0', static_cast<std::size_t>(-p));
      total = 1 - p;
      return total;
    }
    total = 0;
    return 0;
  }
  SigDigits(a, keep, out, x);
  const int intLen = x;  // keep or keep+1 after a carry
  std::memset(out + keep, '0', static_cast<std::size_t>(intLen - keep));
  total = intLen;
  return intLen;
}

// Fw.d with scale k. Returns columns used or -1.
int EmitFixed(char* dst, int w, int d, int k, bool plus, double v) {
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  char digs[kScratch];
  int total = 0;
  int intLen = FixedDigits(a, d + k, digs, total);
  // Scaling by 10^k moves the point k places right.
  char buf[kScratch];
  int len = 0;
  if (neg) buf[len++] = '-';
  else if (plus) buf[len++] = '+';
  if (d + k >= 0) {
    // total = intLen + (d + k) digits; new integer part is intLen + k digits.
    int newInt = intLen + k;
    int optZero = -1;
    if (newInt <= 0) {
      optZero = d > 0 ? len : -1;
      buf[len++] = '0';
      buf[len++] = '.';
      for (int z = 0; z < -newInt && z < d; ++z) buf[len++] = '0';
      const int from = 0;
      const int rest = d - std::min(-newInt, d);
      std::memcpy(buf + len, digs + from, static_cast<std::size_t>(rest));
      len += rest;
    } else {
      // Skip leading zeros that the shift created.
      int start = 0;
      while (start < newInt - 1 && digs[start] == '0') ++start;
      if (start == newInt - 1 && digs[start] == '0' && d > 0) {
        optZero = len;
      }
      std::memcpy(buf + len, digs + start, static_cast<std::size_t>(newInt - start));
      len += newInt - start;
      buf[len++] = '.';
      std::memcpy(buf + len, digs + newInt, static_cast<std::size_t>(d));
      len += d;
    }
    return Place(dst, w, buf, len, optZero);
  }
  // d + k < 0: digs holds an integer multiple of 10^-(d+k) already scaled
  // back; apply the shift by k (negative).
  int newInt = intLen + k;  // digits to the left of the point
  int optZero = -1;
  if (newInt <= 0) {
    optZero = d > 0 ? len : -1;
    buf[len++] = '0';
    buf[len++] = '.';
    for (int i = 0; i < d; ++i) {
      const int src = i + newInt;  // index into digs
      buf[len++] = (src >= 0 && src < total) ? digs[src] : '0';
    }
  } else {
    std::memcpy(buf + len, digs, static_cast<std::size_t>(newInt));
    len += newInt;
    buf[len++] = '.';
    for (int i = 0; i < d; ++i) {
      const int src = newInt + i;
      buf[len++] = src < total ? digs[src] : '0';
    }
  }
  return Place(dst, w, buf, len, optZero);
}

// Ew.d, Ew.dEe, Dw.d with scale k. Returns columns used, -1 for stars, or
// -2 for a scale factor the descriptor cannot take.
int EmitExp(char* dst, int w, int d, int e, int k, char letter, bool plus, double v) {
  if (k <= -d || k > d + 1) {
    return -2;
  }
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  const int sig = k > 0 ? d + 1 : d + k;
  char digs[kScratch];
  int x = 0;
  if (sig > 0) SigDigits(a, sig, digs, x);
  const int ex = a == 0 ? 0 : x - k;
  char buf[kScratch];
  int len = 0;
  if (neg) buf[len++] = '-';
  else if (plus) buf[len++] = '+';
  int optZero = -1;
  if (k <= 0) {
    optZero = len;
    buf[len++] = '0';
    buf[len++] = '.';
    for (int z = 0; z < -k; ++z) buf[len++] = '0';
    std::memcpy(buf + len, digs, static_cast<std::size_t>(sig));
    len += sig;
  } else {
    std::memcpy(buf + len, digs, static_cast<std::size_t>(k));
    len += k;
    buf[len++] = '.';
    std::memcpy(buf + len, digs + k, static_cast<std::size_t>(sig - k));
    len += sig - k;
  }
  const int mag = ex < 0 ? -ex : ex;
  int ed;  // exponent digits
  bool withLetter = true;
  if (e > 0) {
    ed = e;
    int limit = 1;
    for (int i = 0; i < e && limit <= 1000000000 / 10; ++i) limit *= 10;
    if (e < 10 && mag >= limit) {
      Stars(dst, w);
      return -1;
    }
  } else if (mag <= 99) {
    ed = 2;
  } else if (mag <= 999) {
    ed = 3;
    withLetter = false;
  } else {
    Stars(dst, w);
    return -1;
  }
  if (withLetter) buf[len++] = letter;
  buf[len++] = ex < 0 ? '-' : '+';
  for (int i = ed - 1, m = mag; i >= 0; --i, m /= 10) buf[len + i] = static_cast<char>('0' + m % 10);
  len += ed;
  return Place(dst, w, buf, len, optZero);
}

template <class T>
T PowerOfTen(int n) {
  T r = 1;
  if (n >= 0) {
    for (int i = 0; i < n; ++i) r *= T(10);
  } else {
    for (int i = 0; i < -n; ++i) r /= T(10);
  }
  return r;
}

// Gw.d / Gw.dEe: the fixed form when the value lies in [0.1, 10^d) after
// rounding to d digits, else the exponent form. The range test is made in
// the value's own precision, as the Fortran runtime does.
template <class T>
int EmitGeneral(char* dst, int w, int d, int e, int k, bool plus, T value) {
  const T m = std::fabs(value);
  const double v = static_cast<double>(value);
  if (d == 0) return EmitExp(dst, w, d, e, k, 'E', plus, v);
  const T expD = PowerOfTen<T>(d);
  const T half = T(0.5);
  volatile T rsc = T(1) - half / expD;
  // The lower bound is 0.1 (a double) times rsc, stored back in T.
  volatile T low = static_cast<T>(0.1 * static_cast<double>(rsc));
  volatile T gap = expD - m;
  if (m > 0 && (m < low || half >= gap)) {
    return EmitExp(dst, w, d, e, k, 'E', plus, v);
  }
  int i = 0;  // m lies in [10^(i-1), 10^i) * rsc
  if (m != 0) {
    while (i < d) {
      volatile T bound = PowerOfTen<T>(i) * rsc;
      if (m < bound) break;
      ++i;
    }
  }
  int npad = e <= 0 ? 4 : e + 2;
  if (w > 0 && npad >= w) npad = w - 1;
  const int fd = m == 0 ? d - 1 : d - i;
  const int fw = w == 0 ? 0 : w - npad;
  const int used = EmitFixed(dst, fw, fd, 0, plus, v);
  if (used < 0) {  // the whole field shows the overflow
    Stars(dst, w);
    return -1;
  }
  std::memset(dst + used, ' ', static_cast<std::size_t>(npad));
  return used + npad;
}

// Any real descriptor; T is float for REAL and double for DOUBLE PRECISION.
template <class T>
int EmitReal(char* dst, int w, EditKind kind, int d, int e, int k, bool plus, T value) {
  if (!std::isfinite(value)) {
    return EmitNonFinite(dst, w, std::isnan(value), std::signbit(value), plus);
  }
  const double v = static_cast<double>(value);
  switch (kind) {
    case EditKind::kF: return EmitFixed(dst, w, d, k, plus, v);
    case EditKind::kE: return EmitExp(dst, w, d, e, k, 'E', plus, v);
    case EditKind::kD: return EmitExp(dst, w, d, e, k, 'D', plus, v);
    default: return EmitGeneral<T>(dst, w, d, e, k, plus, value);
  }
}

// ---------------------------------------------------------------------------
// Text to number

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// Reads an integer field. bz: embedded and trailing blanks are zeros.
int ParseInt(std::string_view f, bool bz, std::int32_t& value) {
  value = 0;
  std::size_t i = 0;
  while (i < f.size() && IsBlank(f[i])) ++i;
  if (i == f.size()) return kFormatOk;
  bool neg = false;
  if (f[i] == '+' || f[i] == '-') {
    neg = f[i] == '-';
    ++i;
  }
  std::int64_t mag = 0;
  for (; i < f.size(); ++i) {
    char c = f[i];
    if (IsBlank(c)) {
      if (!bz) continue;
      c = '0';
    }
    if (c < '0' || c > '9') return kFormatInputError;
    mag = mag * 10 + (c - '0');
    if (mag > std::int64_t{2147483648}) return kFormatInputError;
  }
  if (neg) mag = -mag;
  if (mag > std::numeric_limits<std::int32_t>::max() || mag < std::numeric_limits<std::int32_t>::min())
    return kFormatInputError;
  value = static_cast<std::int32_t>(mag);
  return kFormatOk;
}

// The squeezed characters of a real input field F: blanks are skipped, or
// read as zeros under BZ.
struct RealField {
  std::string_view f;
  bool bz = false;
  std::size_t i = 0;
  // Next character of the squeezed field, '\0' at its end.
  char next() {
    while (i < f.size()) {
      const char c = f[i++];
      if (!IsBlank(c)) return c;
      if (bz) return '0';
    }
    return '\0';
  }
};

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// INF, INFINITY, NAN, NAN(...) from C on, negated when NEG.
template <class T>
int SpecialReal(RealField& r, char c, bool neg, T& value) {
  auto next = [&r] { return r.next(); };
  auto up = UpperCase;
  char word[12];
  std::size_t n = 0;
  while (c != '\0' && n < sizeof word) {
    word[n++] = up(c);
    c = next();
  }
  if (c != '\0') return kFormatInputError;
  const std::string_view w(word, n);
  if (w == "INF" || w == "INFINITY") {
    value = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return kFormatOk;
  }
  if (w == "NAN" || (w.size() > 4 && w.substr(0, 4) == "NAN(" && w.back() == ')')) {
    value = std::numeric_limits<T>::quiet_NaN();
    return kFormatOk;
  }
  return kFormatInputError;
}

// Mantissa: significant digits kept (a sticky digit stands for any nonzero
// digits beyond the kept ones), position of the point.
struct Mantissa {
  static constexpr std::size_t kKeep = 800;
  char m[kKeep + 2];
  std::size_t mn = 0;
  long dropped = 0;  // integer digits beyond the kept ones
  long fracDigits = 0;
  bool point = false, sticky = false;
};

// The mantissa's digits and point from C on; C becomes the character after
// them.
void ReadMantissa(RealField& r, char& c, Mantissa& mt) {
  constexpr std::size_t kKeep = Mantissa::kKeep;
  char* m = mt.m;
  std::size_t& mn = mt.mn;
  long& dropped = mt.dropped;
  long& fracDigits = mt.fracDigits;
  bool &point = mt.point, &sticky = mt.sticky;
  for (;; c = r.next()) {
    if (c >= '0' && c <= '9') {
      if (point) ++fracDigits;
      if (mn == 0 && c == '0') continue;  // leading zeros carry no value
      if (mn < kKeep) {
        m[mn++] = c;
      } else {
        if (!point) ++dropped;
        else --fracDigits;
        sticky = sticky || c != '0';
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (sticky) m[mn++] = '1';
  if (sticky) ++fracDigits;
}

// The exponent from C on (E, D or Q, or a bare sign, then digits), HAVEEXP
// when there is one; an input error for anything else.
int ReadExponent(RealField& r, char c, long& exponent, bool& haveExp) {
  auto next = [&r] { return r.next(); };
  auto up = UpperCase;
  if (c == '\0') return kFormatOk;
  const char e = up(c);
  if (e == 'E' || e == 'D' || e == 'Q') {
    c = next();
  } else if (e != '+' && e != '-') {
    return kFormatInputError;
  }
  bool eneg = false;
  if (c == '+' || c == '-') {
    eneg = c == '-';
    c = next();
  }
  if (c == '\0') return kFormatInputError;
  for (; c != '\0'; c = next()) {
    if (c < '0' || c > '9') return kFormatInputError;
    if (exponent < 100000) exponent = exponent * 10 + (c - '0');
  }
  if (eneg) exponent = -exponent;
  haveExp = true;
  return kFormatOk;
}

// "digits e scale", rounded once by from_chars.
template <class T>
int Assemble(const Mantissa& mt, bool neg, long scale, T& value) {
  constexpr std::size_t kKeep = Mantissa::kKeep;
  const char* m = mt.m;
  const std::size_t mn = mt.mn;
  char buf[kKeep + 40];
  std::size_t bn = 0;
  if (neg) buf[bn++] = '-';
  std::memcpy(buf + bn, m, mn);
  bn += mn;
  buf[bn++] = 'e';
  auto r = std::to_chars(buf + bn, buf + sizeof buf, scale);
  T out{};
  auto res = std::from_chars(buf, r.ptr, out, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    const bool big = scale + static_cast<long>(mn) > 0;
    const T mag = big ? std::numeric_limits<T>::infinity() : T(0);
    out = neg ? -mag : mag;
  } else if (res.ec != std::errc()) {
    return kFormatInputError;
  }
  value = out;
  return kFormatOk;
}

// Reads a real field into T, rounding once from the decimal text. Blanks
// are skipped (BN) or read as zeros after the first character (BZ). An
// empty mantissa reads as zero, as the Fortran runtime does; overflow gives
// an infinity, underflow zero.
template <class T>
int ParseReal(std::string_view f, int d, int k, bool bz, T& value) {
  value = 0;
  RealField r{f, bz};
  std::size_t& i = r.i;
  while (i < f.size() && IsBlank(f[i])) ++i;
  if (i == f.size()) return kFormatOk;
  char c = r.next();
  bool neg = false;
  if (c == '+' || c == '-') {
    neg = c == '-';
    c = r.next();
  }
  if (UpperCase(c) == 'I' || UpperCase(c) == 'N') return SpecialReal(r, c, neg, value);
  Mantissa mt;
  ReadMantissa(r, c, mt);
  long exponent = 0;
  bool haveExp = false;
  if (const int st = ReadExponent(r, c, exponent, haveExp); st != kFormatOk) return st;
  long fracDigits = mt.fracDigits;
  if (!mt.point) fracDigits = d;
  long scale = exponent - fracDigits + mt.dropped;
  if (!haveExp) scale -= k;
  if (mt.mn == 0) {
    value = neg ? -T(0) : T(0);
    return kFormatOk;
  }
  return Assemble(mt, neg, scale, value);
}

// ---------------------------------------------------------------------------
// Running a format

// Walks the compiled items, handing each data descriptor occurrence and each
// control item to the visitor; handles repeats, groups, reversion and the
// end of the value list.
template <class Visitor>
int Run(const Format& format, std::size_t count, Visitor& visit) {
  const auto items = format.items();
  if (count > 0 && !format.hasDataItem()) return kFormatLoop;
  std::size_t used = 0;
  std::size_t usedAtReversion = 0;
  bool reverted = false;
  struct Frame {
    std::size_t open;
    std::int32_t left;
  } stack[kMaxDepth + 1];
  int depth = 0;
  std::size_t pc = 0;
  while (true) {
    if (pc >= items.size()) {
      if (used >= count) return kFormatOk;
      // A pass that consumed nothing would repeat for ever.
      if (reverted && used == usedAtReversion) return kFormatLoop;
      reverted = true;
      usedAtReversion = used;
      int st = visit.record();
      if (st != kFormatOk) return st;
      pc = format.reversion();
      depth = 0;
      continue;
    }
    const EditItem& it = items[pc];
    switch (it.kind) {
      case EditKind::kGroupOpen:
        stack[depth++] = {pc, it.repeat};
        ++pc;
        continue;
      case EditKind::kGroupClose: {
        Frame& f = stack[depth - 1];
        if (--f.left > 0) {
          pc = f.open + 1;
        } else {
          --depth;
          ++pc;
        }
        continue;
      }
      case EditKind::kI:
      case EditKind::kF:
      case EditKind::kE:
      case EditKind::kD:
      case EditKind::kG:
      case EditKind::kA:
        for (std::int32_t r = 0; r < it.repeat; ++r) {
          if (used >= count) return kFormatOk;
          int st = visit.data(it, used++);
          if (st != kFormatOk) return st;
        }
        ++pc;
        continue;
      case EditKind::kColon:
        if (used >= count) return kFormatOk;
        ++pc;
        continue;
      case EditKind::kSlash:
        for (std::int32_t r = 0; r < it.repeat; ++r) {
          int st = visit.record();
          if (st != kFormatOk) return st;
        }
        ++pc;
        continue;
      default: {
        int st = visit.control(it);
        if (st != kFormatOk) return st;
        ++pc;
        continue;
      }
    }
  }
}

struct Modes {
  int scale = 0;
  bool plus = false;
  bool bz = false;
  // Returns true when the item was a mode item.
  bool apply(const EditItem& it) {
    switch (it.kind) {
      case EditKind::kScale: scale = it.n; return true;
      case EditKind::kSP: plus = true; return true;
      case EditKind::kS:
      case EditKind::kSS: plus = false; return true;
      case EditKind::kBN: bz = false; return true;
      case EditKind::kBZ: bz = true; return true;
      default: return false;
    }
  }
};

class Writer {
 public:
  Writer(const Format& f, std::span<char> out, std::span<const FormatValue> values)
      : f_(f), out_(out), values_(values) {}

  std::size_t length() const { return rs_ + hw_; }

  int record() {
    if (rs_ + hw_ >= out_.size()) return kFormatRecordOverflow;
    out_[rs_ + hw_] = '\n';
    rs_ += hw_ + 1;
    pos_ = hw_ = 0;
    return kFormatOk;
  }

  int control(const EditItem& it) {
    if (modes_.apply(it)) return kFormatOk;
    switch (it.kind) {
      case EditKind::kX:
      case EditKind::kTR: pos_ += static_cast<std::size_t>(it.n); return kFormatOk;
      case EditKind::kTL:
        pos_ = pos_ > static_cast<std::size_t>(it.n) ? pos_ - static_cast<std::size_t>(it.n) : 0;
        return kFormatOk;
      case EditKind::kT: pos_ = static_cast<std::size_t>(it.n - 1); return kFormatOk;
      case EditKind::kLiteral: {
        std::string_view lit = f_.literal(it);
        char* dst = reserve(lit.size());
        if (!dst) return kFormatRecordOverflow;
        std::memcpy(dst, lit.data(), lit.size());
        advance(lit.size());
        return kFormatOk;
      }
      default: return kFormatOk;
    }
  }

  int data(const EditItem& it, std::size_t index) {
    const FormatValue& v = values_[index];
    switch (v.type()) {
      case FormatValue::Type::kInt: {
        if (it.kind != EditKind::kI && it.kind != EditKind::kG) return kFormatTypeMismatch;
        const int m = it.kind == EditKind::kI ? it.m : -1;
        const std::int32_t x = v.asInt();
        const bool plus = modes_.plus;
        return emit(it.w, [&](char* dst, int w) { return EmitInt(dst, w, m, plus, x); });
      }
      case FormatValue::Type::kFloat: return real(it, v.asFloat());
      case FormatValue::Type::kDouble: return real(it, v.asDouble());
      case FormatValue::Type::kText: {
        if (it.kind != EditKind::kA && it.kind != EditKind::kG) return kFormatTypeMismatch;
        std::string_view s = v.asText();
        const std::size_t w = it.w < 0 ? s.size() : static_cast<std::size_t>(it.w);
        char* dst = reserve(w);
        if (!dst) return kFormatRecordOverflow;
        if (w > s.size()) {
          std::memset(dst, ' ', w - s.size());
          std::memcpy(dst + (w - s.size()), s.data(), s.size());
        } else {
          std::memcpy(dst, s.data(), w);
        }
        advance(w);
        return kFormatOk;
      }
    }
    return kFormatTypeMismatch;
  }

 private:
  template <class T>
  int real(const EditItem& it, T value) {
    if (it.kind != EditKind::kF && it.kind != EditKind::kE && it.kind != EditKind::kD && it.kind != EditKind::kG)
      return kFormatTypeMismatch;
    const int scale = modes_.scale;
    const bool plus = modes_.plus;
    return emit(it.w, [&](char* dst, int w) { return EmitReal<T>(dst, w, it.kind, it.d, it.e, scale, plus, value); });
  }

  // Runs an emitter for a field of w columns (w == 0: minimal width, made
  // aside in the scratch area and then copied).
  template <class Emit>
  int emit(int w, Emit&& fn) {
    if (w > 0) {
      char* dst = reserve(static_cast<std::size_t>(w));
      if (!dst) return kFormatRecordOverflow;
      if (fn(dst, w) == -2) return kFormatOutputError;
      advance(static_cast<std::size_t>(w));
      return kFormatOk;
    }
    const int n = fn(scratch_, 0);
    if (n == -2) return kFormatOutputError;
    char* dst = reserve(static_cast<std::size_t>(n));
    if (!dst) return kFormatRecordOverflow;
    std::memcpy(dst, scratch_, static_cast<std::size_t>(n));
    advance(static_cast<std::size_t>(n));
    return kFormatOk;
  }

  // Room for n characters at the current position (blank-filling any gap
  // left by positioning); null when the buffer is too small.
  char* reserve(std::size_t n) {
    const std::size_t at = rs_ + pos_;
    if (at > out_.size() || out_.size() - at < n) return nullptr;
    if (pos_ > hw_) {
      std::memset(out_.data() + rs_ + hw_, ' ', pos_ - hw_);
      hw_ = pos_;
    }
    return out_.data() + at;
  }

  void advance(std::size_t n) {
    pos_ += n;
    if (pos_ > hw_) hw_ = pos_;
  }

  const Format& f_;
  std::span<char> out_;
  std::span<const FormatValue> values_;
  Modes modes_;
  std::size_t rs_ = 0;   // start of the current record in out_
  std::size_t pos_ = 0;  // column in the current record
  std::size_t hw_ = 0;   // characters of the current record written so far
  char scratch_[kScratch];
};

class Reader {
 public:
  Reader(std::string_view input, std::span<const FormatTarget> targets) : in_(input), targets_(targets) {
    setRecord(0);
  }

  int record() {
    setRecord(next_);
    return kFormatOk;
  }

  int control(const EditItem& it) {
    if (modes_.apply(it)) return kFormatOk;
    switch (it.kind) {
      case EditKind::kX:
      case EditKind::kTR: pos_ += static_cast<std::size_t>(it.n); return kFormatOk;
      case EditKind::kTL:
        pos_ = pos_ > static_cast<std::size_t>(it.n) ? pos_ - static_cast<std::size_t>(it.n) : 0;
        return kFormatOk;
      case EditKind::kT: pos_ = static_cast<std::size_t>(it.n - 1); return kFormatOk;
      case EditKind::kLiteral: return kFormatSyntax;  // literals cannot be read
      default: return kFormatOk;
    }
  }

  int data(const EditItem& it, std::size_t index) {
    const FormatTarget& t = targets_[index];
    std::size_t w;
    if (it.w > 0) {
      w = static_cast<std::size_t>(it.w);
    } else if (t.type() == FormatTarget::Type::kText && it.kind == EditKind::kA) {
      w = t.text().size();
    } else {
      return kFormatSyntax;  // a minimal width cannot be read
    }
    // The field; a short record reads as if blank-padded.
    std::string_view field;
    if (pos_ < rec_.size()) field = rec_.substr(pos_, std::min(w, rec_.size() - pos_));
    pos_ += w;
    switch (t.type()) {
      case FormatTarget::Type::kInt: {
        if (it.kind != EditKind::kI && it.kind != EditKind::kG) return kFormatTypeMismatch;
        std::int32_t v;
        const int st = ParseInt(field, modes_.bz, v);
        if (st != kFormatOk) return st;
        *static_cast<std::int32_t*>(t.pointer()) = v;
        return kFormatOk;
      }
      case FormatTarget::Type::kFloat:
      case FormatTarget::Type::kDouble: {
        if (it.kind != EditKind::kF && it.kind != EditKind::kE && it.kind != EditKind::kD && it.kind != EditKind::kG)
          return kFormatTypeMismatch;
        if (t.type() == FormatTarget::Type::kFloat) {
          float v;
          const int st = ParseReal<float>(field, it.d, modes_.scale, modes_.bz, v);
          if (st != kFormatOk) return st;
          *static_cast<float*>(t.pointer()) = v;
        } else {
          double v;
          const int st = ParseReal<double>(field, it.d, modes_.scale, modes_.bz, v);
          if (st != kFormatOk) return st;
          *static_cast<double*>(t.pointer()) = v;
        }
        return kFormatOk;
      }
      case FormatTarget::Type::kText: {
        if (it.kind != EditKind::kA && it.kind != EditKind::kG) return kFormatTypeMismatch;
        std::span<char> out = t.text();
        // The field padded to w columns; a field wider than the text gives
        // its rightmost characters.
        const std::size_t len = out.size();
        for (std::size_t j = 0; j < len; ++j) {
          const std::size_t src = w > len ? (w - len) + j : j;
          out[j] = (src < w && src < field.size()) ? field[src] : ' ';
        }
        return kFormatOk;
      }
    }
    return kFormatTypeMismatch;
  }

 private:
  // Makes the record starting at `start` current (LF or CR LF ends it).
  void setRecord(std::size_t start) {
    start = std::min(start, in_.size());
    std::size_t e = in_.find('\n', start);
    if (e == std::string_view::npos) e = in_.size();
    next_ = e < in_.size() ? e + 1 : in_.size();
    std::size_t stop = e;
    if (stop > start && in_[stop - 1] == '\r') --stop;
    rec_ = in_.substr(start, stop - start);
    pos_ = 0;
  }

  std::string_view in_;
  std::span<const FormatTarget> targets_;
  Modes modes_;
  std::string_view rec_;
  std::size_t next_ = 0, pos_ = 0;
};

}  // namespace

Format Format::Compile(std::string_view text, int& status) {
  Format f;
  Parser p(text, f.items_, f.literals_);
  if (!p.parse(f.reversion_, f.hasData_)) {
    f.items_.clear();
    f.literals_.clear();
    status = kFormatSyntax;
    return f;
  }
  f.ok_ = true;
  status = kFormatOk;
  return f;
}

int FormatWrite(const Format& format, std::span<char> out, std::span<const FormatValue> values, std::size_t& length) {
  length = 0;
  if (!format.ok()) return kFormatSyntax;
  Writer w(format, out, values);
  int st = Run(format, values.size(), w);
  length = std::min(w.length(), out.size());
  return st;
}

int FormatRead(const Format& format, std::string_view input, std::span<const FormatTarget> targets) {
  if (!format.ok()) return kFormatSyntax;
  Reader r(input, targets);
  return Run(format, targets.size(), r);
}

int WriteIntField(std::span<char> field, std::int32_t value, int m) {
  if (field.empty()) return kFieldStars;
  const int w = static_cast<int>(std::min<std::size_t>(field.size(), kMaxWidth));
  std::fill(field.begin() + w, field.end(), '*');
  return EmitInt(field.data(), w, m, false, value) < 0 ? kFieldStars : kFieldWritten;
}

namespace {
template <class T>
int WriteRealFieldT(std::span<char> field, T value, const RealEdit& edit) {
  EditKind kind;
  switch (edit.letter) {
    case 'F':
    case 'f': kind = EditKind::kF; break;
    case 'E':
    case 'e': kind = EditKind::kE; break;
    case 'D':
    case 'd': kind = EditKind::kD; break;
    case 'G':
    case 'g': kind = EditKind::kG; break;
    default: return kFormatOutputError;
  }
  if (edit.d < 0 || edit.d > kMaxWidth || edit.e < 0 || edit.e > 9) return kFormatOutputError;
  if (field.empty()) return kFieldStars;
  if (field.size() > static_cast<std::size_t>(kMaxWidth)) return kFormatOutputError;
  const int w = static_cast<int>(field.size());
  const int n = EmitReal<T>(field.data(), w, kind, edit.d, edit.e, edit.scale, false, value);
  if (n == -2) return kFormatOutputError;
  return n < 0 ? kFieldStars : kFieldWritten;
}
}  // namespace

int WriteRealField(std::span<char> field, double value, const RealEdit& edit) {
  return WriteRealFieldT<double>(field, value, edit);
}
int WriteRealField(std::span<char> field, float value, const RealEdit& edit) {
  return WriteRealFieldT<float>(field, value, edit);
}

int ReadIntField(std::string_view field, std::int32_t& value) {
  const int st = ParseInt(field, false, value);
  if (st != kFormatOk) value = 0;
  return st;
}
int ReadRealField(std::string_view field, double& value, int d, int scale) {
  const int st = ParseReal<double>(field, d, scale, false, value);
  if (st != kFormatOk) value = 0;
  return st;
}
int ReadRealField(std::string_view field, float& value, int d, int scale) {
  const int st = ParseReal<float>(field, d, scale, false, value);
  if (st != kFormatOk) value = 0;
  return st;
}

}  // namespace korvel
