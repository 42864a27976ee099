// The J-constants: the named integer codes every caller of the database
// library passes (operations, modes, directions, field kinds), and the
// library's fixed parameters.
//
// The constants are compile-time values for C++ callers (korvel::JGET) and
// are looked up by name at run time with QBJCON. The table below is the one
// source of both; its order is the order QBJCON scans.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

struct JConstant {
  std::string_view name;  // exactly as callers spell it, at most 6 characters
  int32_t value;
};

inline constexpr std::array<JConstant, 70> kJConstants{{
    {"JNONE", -2},  {"JNOADR", -1}, {"JPUT", 1},    {"JGET", 2},    {"JINS", 3},
    {"JREM", 4},    {"JAPP", 6},    {"JIARR", 1},   {"JRARR", 2},   {"JDARR", 3},
    {"JALLNX", 11}, {"JALLPV", 12}, {"JINIT", 21},  {"JAPPL", 22},  {"JSTOFF", 31},
    {"JSTON", 32},  {"JSTONL", 33}, {"JSTONR", 34}, {"JFORWD", 35}, {"JREVER", 36},
    {"JPF", 41},    {"JPRT", 42},   {"JPRDT", 43},  {"JPDT", 44},   {"JPT", 45},
    {"JCOMON", 51}, {"JPARAM", 52}, {"JNEW", 53},   {"JOLD", 54},   {"JNEWRW", 55},
    {"JOLDRW", 56}, {"JOLDR", 57},  {"JSCR", 58},   {"JICHCK", 61}, {"JIEUNI", 62},
    {"JIDUNI", 63}, {"JFALMD", 64}, {"JFIOMD", 65}, {"JFSWMD", 66}, {"JFIODP", 67},
    {"JFSWDP", 68}, {"JIVAR", 101}, {"JIARF", 102}, {"JIARV", 103}, {"JIARD", 104},
    {"JIKEY", 105}, {"JIAKY", 106}, {"JIAK2", 107}, {"JAVAR", 108}, {"JAARF", 109},
    {"JAARV", 110}, {"JAARD", 111}, {"JAKEY", 112}, {"JAAKY", 113}, {"JAAK2", 114},
    {"JRVAR", 115}, {"JRARF", 116}, {"JRARV", 117}, {"JRARD", 118}, {"JDVAR", 119},
    {"JDARF", 120}, {"JDARV", 121}, {"JDARD", 122}, {"JCVAF", 123}, {"JCVAV", 124},
    {"JCAFF", 125}, {"JCAVF", 126}, {"JCKEY", 127}, {"JCARD", 128}, {"JMXINT", 2147483647},
}};

// The value of a J-constant by name, at compile time.
consteval int32_t JConstantValue(std::string_view name) {
  for (const JConstant& j : kJConstants) {
    if (j.name == name) return j.value;
  }
  throw "unknown J-constant";
}

#define KORVEL_JCONSTANT(n) inline constexpr int32_t n = JConstantValue(#n)
KORVEL_JCONSTANT(JNONE);
KORVEL_JCONSTANT(JNOADR);
KORVEL_JCONSTANT(JPUT);
KORVEL_JCONSTANT(JGET);
KORVEL_JCONSTANT(JINS);
KORVEL_JCONSTANT(JREM);
KORVEL_JCONSTANT(JAPP);
KORVEL_JCONSTANT(JIARR);
KORVEL_JCONSTANT(JRARR);
KORVEL_JCONSTANT(JDARR);
KORVEL_JCONSTANT(JALLNX);
KORVEL_JCONSTANT(JALLPV);
KORVEL_JCONSTANT(JINIT);
KORVEL_JCONSTANT(JAPPL);
KORVEL_JCONSTANT(JSTOFF);
KORVEL_JCONSTANT(JSTON);
KORVEL_JCONSTANT(JSTONL);
KORVEL_JCONSTANT(JSTONR);
KORVEL_JCONSTANT(JFORWD);
KORVEL_JCONSTANT(JREVER);
KORVEL_JCONSTANT(JPF);
KORVEL_JCONSTANT(JPRT);
KORVEL_JCONSTANT(JPRDT);
KORVEL_JCONSTANT(JPDT);
KORVEL_JCONSTANT(JPT);
KORVEL_JCONSTANT(JCOMON);
KORVEL_JCONSTANT(JPARAM);
KORVEL_JCONSTANT(JNEW);
KORVEL_JCONSTANT(JOLD);
KORVEL_JCONSTANT(JNEWRW);
KORVEL_JCONSTANT(JOLDRW);
KORVEL_JCONSTANT(JOLDR);
KORVEL_JCONSTANT(JSCR);
KORVEL_JCONSTANT(JICHCK);
KORVEL_JCONSTANT(JIEUNI);
KORVEL_JCONSTANT(JIDUNI);
KORVEL_JCONSTANT(JFALMD);
KORVEL_JCONSTANT(JFIOMD);
KORVEL_JCONSTANT(JFSWMD);
KORVEL_JCONSTANT(JFIODP);
KORVEL_JCONSTANT(JFSWDP);
KORVEL_JCONSTANT(JIVAR);
KORVEL_JCONSTANT(JIARF);
KORVEL_JCONSTANT(JIARV);
KORVEL_JCONSTANT(JIARD);
KORVEL_JCONSTANT(JIKEY);
KORVEL_JCONSTANT(JIAKY);
KORVEL_JCONSTANT(JIAK2);
KORVEL_JCONSTANT(JAVAR);
KORVEL_JCONSTANT(JAARF);
KORVEL_JCONSTANT(JAARV);
KORVEL_JCONSTANT(JAARD);
KORVEL_JCONSTANT(JAKEY);
KORVEL_JCONSTANT(JAAKY);
KORVEL_JCONSTANT(JAAK2);
KORVEL_JCONSTANT(JRVAR);
KORVEL_JCONSTANT(JRARF);
KORVEL_JCONSTANT(JRARV);
KORVEL_JCONSTANT(JRARD);
KORVEL_JCONSTANT(JDVAR);
KORVEL_JCONSTANT(JDARF);
KORVEL_JCONSTANT(JDARV);
KORVEL_JCONSTANT(JDARD);
KORVEL_JCONSTANT(JCVAF);
KORVEL_JCONSTANT(JCVAV);
KORVEL_JCONSTANT(JCAFF);
KORVEL_JCONSTANT(JCAVF);
KORVEL_JCONSTANT(JCKEY);
KORVEL_JCONSTANT(JCARD);
KORVEL_JCONSTANT(JMXINT);
#undef KORVEL_JCONSTANT

// Library parameters (the names the library's own code uses).
inline constexpr int32_t JQBVNO = 941101;  // file format version written
inline constexpr int32_t JNBYIN = 4;       // bytes per integer
inline constexpr int32_t JNBYRE = 4;       // bytes per real
inline constexpr int32_t JNBYDP = 8;       // bytes per double precision value
inline constexpr int32_t JNALLO = 2;       // allocation unit in words
inline constexpr int32_t JNGBTS = 3;       // tag bits of a record address
inline constexpr int32_t JMXCKY = 80;      // longest character key
inline constexpr int32_t JMXPAG = 64;      // frames of the default page area
inline constexpr int32_t JLNPAG = 4096;    // page length in words
inline constexpr int32_t JLNFRC = 4096;    // frame length in words
inline constexpr int32_t JSIZIA = 262144;  // default page area in words
inline constexpr int32_t JSIZRA = 262144;
inline constexpr int32_t JSIZDA = 131072;
inline constexpr int32_t JCODEW = -13579;  // code word of a database file

// Sets VALUE to the value of the J-constant whose name equals NAME (compared
// blank-padded on the shorter side, case kept), or 0 when there is none.
void QBJCON(std::string_view NAME, int& VALUE);

// The seven library parameters: version, bytes per integer, real and double
// precision value, longest character key, frames of the page area (at least
// 64), page length.
void QBPARS(int& version, int& nbyin, int& nbyre, int& nbydp, int& mxcky, int& mxpag, int& lnpag);

}  // namespace korvel
