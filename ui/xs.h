// The XS routines: the computational code's window on the interface during a
// callback. They read and write dialog values by Ident in the interface
// buffer "Wendix", test the callback's action and the flags and states in
// force, and mark values undefined or invalid. Keys and texts are blank-
// padded (trailing blanks dropped before storing, at least one character
// kept); fetched texts come back blank-padded and cut to the caller's field.
// An array of texts is N fields of LEN characters one after the other.
//
// STATUS: 0 success; 1 key not found (also: no values); -2 wrong type; -3
// index out of range or vector cut; -4 text cut; -5 vector texts cut; -90
// another status; -99 out of memory. Each routine clears any status left in
// the message module before it starts, and shows or discards the message of
// its own failure by the XS print switch (errors are always shown).
// Logical values: true -1, false 0; an incoming logical is true when its
// lowest bit is set.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

void XSGTXT(std::string_view KEY, std::span<char> TEXT, int& STATUS);
void XSPTXT(std::string_view KEY, std::string_view TEXT, int& STATUS);
// The chosen alternative of a RadioBox or OptionMenu (a text).
void XSGALT(std::string_view KEY, std::span<char> TEXT, int& STATUS);
void XSPALT(std::string_view KEY, std::string_view TEXT, int& STATUS);
void XSGINT(std::string_view KEY, int32_t& VALUE, int& STATUS);
void XSPINT(std::string_view KEY, int32_t VALUE, int& STATUS);
void XSGREA(std::string_view KEY, float& VALUE, int& STATUS);
void XSPREA(std::string_view KEY, float VALUE, int& STATUS);
void XSGDBL(std::string_view KEY, double& VALUE, int& STATUS);
void XSPDBL(std::string_view KEY, double VALUE, int& STATUS);
// VALUE true when the integer under KEY is non-zero and STATUS is 0.
void XSGLOG(std::string_view KEY, int32_t& VALUE, int& STATUS);
void XSPLOG(std::string_view KEY, int32_t VALUE, int& STATUS);
// Up to MAXN values (below 1: all) from the first; NGOT fetched. Fewer
// fetched than stored gives -3 with a warning that is always shown.
void XSGTVC(std::string_view KEY, std::span<char> TEXTS, int32_t MAXN, int32_t& NGOT, int& STATUS, int32_t LEN);
void XSGRVC(std::string_view KEY, std::span<float> VALUES, int32_t MAXN, int32_t& NGOT, int& STATUS);
void XSGIVC(std::string_view KEY, std::span<int32_t> VALUES, int32_t MAXN, int32_t& NGOT, int& STATUS);
// The INDEX-th text (1-based) of a text vector, or the text of a TXT key.
void XSGTV1(std::string_view KEY, int32_t INDEX, std::span<char> TEXT, int& STATUS);
// Stores N texts; under "SetAppFlag", "ClrAppFlag", "SetAppState" and
// "ClrAppState" each text is instead set or cleared as a flag or state.
void XSPTVC(std::string_view KEY, std::string_view TEXTS, int32_t N, int32_t& NPUT, int& STATUS, int32_t LEN);
void XSPRVC(std::string_view KEY, std::span<const float> VALUES, int32_t N, int32_t& NPUT, int& STATUS);
void XSPIVC(std::string_view KEY, std::span<const int32_t> VALUES, int32_t N, int32_t& NPUT, int& STATUS);
// NVAL values; LENGTH of the text or longest text element. Works on the
// current buffer ("Wendix" during a callback).
void XSGNVL(std::string_view KEY, int32_t& NVAL, int32_t& LENGTH, int& STATUS);
void XSPUND(std::string_view KEY, int& STATUS);
void XSPVAL(std::string_view KEY, int32_t VALUE, int& STATUS);
// Stores FLAG under "XS New Try"; returns the status.
int XSNTRY(int32_t FLAG);
// Selects "Wendix" and empties it.
void XSRSET();
// Tests of the callback context: WHAT "ACC", "UPD", "FIL", "PCK" against the
// end of the action code TEXT; "FLAG" and "APPSTATE" whether TEXT is a flag
// or state in force; otherwise the type of the Ident TEXT ("IDENT" present,
// "TEXT"/"TXT"/"ALT", "LOG"/"INT", or a type name such as "REA", "UND").
int32_t XSTEST(std::string_view WHAT, std::string_view TEXT);

}  // namespace korvel
