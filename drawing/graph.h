// Graphs of the drawing module, for the callers that show numbers as a
// GRAPH display: the graph data store of real and text vectors known by id,
// curves made of those vectors with a legend, the options of the selected
// graph display, and the drawing of the graph being drawn.
//
// A caller's usual road (the data outlive the displays that use them):
//
//   SKKCUR(-1); SKKDAT(-1);                      // empty the store
//   SKSDIS("GRAPH", name, st);                   // select the graph display
//   SKNXYC(n, x, y, "legend", "Points", idx, idy, icur, st);
//   SKOTIT("PUT", 1, "title");  SKOATI("PUT", "X", "x title");
//   SKBDRW(st); SKBDIS("GRAPH", name, st);
//   SKOTYP("PUT", "CURVE-LINE", icur, area);     // styles, while drawing
//   SKDGRA(st);                                  // lays out and draws it all
//   SKEDIS(st); SKEDRW(st);
//
// Texts come in blank-padded (trailing blanks ignored); a text that is read
// back as well as put is passed as the caller's area (std::span<char>, for
// example a Chars<N>), written blank-padded on a get. ACTION words are matched on
// their first letter: G or g reads a setting back, P or p puts it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

namespace drawing {
// Statuses that several graph routines give, as each one's comment says.
inline constexpr int32_t kNoRoom = 1;          // SKPDAT, SKPLAB: the store is full, nothing changed
inline constexpr int32_t kNoSuchVector = 2;    // SKPDAT, SKPLAB, SKWGDA, SKWGLA
inline constexpr int32_t kTextsCut = 4;        // SKWGLA: the stored texts are wider than the receiving ones
inline constexpr int32_t kNoSuchCurve = 2;     // SKOCUR, SKWCRG, SKDCUR, SKWPIE
inline constexpr int32_t kNoGraphDisplay = 3;  // SKOCUR, SKDGRA, SKDCUR, SKWPIE: none selected or being drawn
}  // namespace drawing

// ---- the graph data store and curves ----

// Puts a real vector of N values: a new one when ID is below 1 (ID receives
// the new id), else replaces the values of vector ID (a vector of another
// length moves to the end of the store). STATUS 0 done; 1 no room (more than
// 100 vectors or 20,000 values in all) or N below 0 or VALUES shorter than N,
// nothing changed; 2 no real vector ID.
void SKPDAT(int32_t& id, int32_t n, std::span<const float> values, int32_t& status);
// Puts a text vector of the first N TEXTS (the labels of pie segments): new
// when ID is below 1, else a replacement of text vector ID. Each text keeps
// its trimmed characters; the vector's width is the longest of them. STATUS
// as for SKPDAT (the text area holds 120,000 characters).
void SKPLAB(int32_t& id, int32_t n, std::span<const std::string_view> texts, int32_t& status);
// Deletes vector ID (either kind); ID below 0 empties the whole store.
void SKKDAT(int32_t id);
// The number of values or texts of vector ID, 0 when there is none.
int32_t SKWLDV(int32_t id);
// Copies at most N values (texts) from position FIRST on of the real (text)
// vector ID; N becomes the number copied. STATUS 0, 2 no such vector (N 0);
// SKWGLA gives 4 when the stored texts are wider than the caller's (each
// receiving text is then cut).
void SKWGDA(int32_t id, int32_t first, int32_t& n, std::span<float> values, int32_t& status);
void SKWGLA(int32_t id, int32_t first, int32_t& n, std::span<std::span<char>> texts, int32_t& status);
// Makes a new curve of the given data ids (below 1 for none) and LEGEND (60
// characters kept). ICUR is -1 when the table of 100 curves is full.
void SKNCUR(int32_t idx, int32_t idy, int32_t idz, int32_t idlab, std::string_view legend, int32_t& icur,
            int32_t& status);
// ICUR below 0 makes a new curve; 0 or more makes curve ICUR current (STATUS
// 1 for an id not given yet).
void SKWSCU(int32_t& icur, int32_t& status);
// One data id of the current curve: ARRAY "X", "Y", "Z", "Label" or
// "Assigned widths" (first letters L and A).
void SKOARR(std::string_view action, std::string_view array, int32_t& id);
// The legend of the current curve (60 characters).
void SKOLEG(std::string_view action, std::span<char> legend);
// ID below 0 deletes every curve (the graph displays' lists stay).
void SKKCUR(int32_t id);
// A whole X-Y curve in one call: two new vectors, a new curve, and the curve
// added to the selected graph display as CTYPE. STATUS 0, or the first
// failing step's.
void SKNXYC(int32_t n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view ctype, int32_t& idx, int32_t& idy, int32_t& icur, int32_t& status);

// ---- options of the selected graph display ----

// ACTION "ADD": adds curve ICUR with curve type CTYPE ("Points", "Histogram",
// "Bar2D", "Bar3D", "Pie2D", "Surface", "Contour"; abbreviations taken).
// STATUS 0 added, 1 the graph has 50 curves, 2 unknown curve, 3 no graph
// display selected.
void SKOCUR(std::string_view action, int32_t icur, std::string_view ctype, int32_t& status);
// The curve type of curve ICUR of the graph by name.
void SKOCTY(std::string_view action, int32_t icur, std::span<char> ctype);
// OBJECT "TEXT" (the display's font), "CURVE-LINE", "CURVE-MARKER",
// "CURVE-FILL" (of curve ICUR) by name; ACTION exactly "PUT" sets, any other
// reads. Needs a display being drawn.
void SKOTYP(std::string_view action, std::string_view object, int32_t icur, std::span<char> type);
// The contour levels of the last added curve.
void SKOCON(std::string_view action, float& min, float& max, float& step);
// "Adjust" fits the margins of the plot area to the texts present, "Fixed"
// keeps them for every text.
void SKOGAD(std::string_view action, std::span<char> cadj);
// Spacing of AXIS ("X", "Y", else Z): "LINEAR" or "LOG".
void SKOASP(std::string_view action, std::string_view axis, std::span<char> spacing);
// Fixed limits of AXIS; a put with FIXED false keeps the old limits.
void SKOALM(std::string_view action, std::string_view axis, bool& fixed, float& min, float& max, float& step);
// Title of AXIS (60 characters); ACTION L or l locks it, U or u unlocks it.
void SKOATI(std::string_view action, std::string_view axis, std::span<char> title);
// The legend title (60 characters).
void SKOLTI(std::string_view action, std::span<char> title);
// The block of text lines (at most 20 of 26 characters); a get returns at
// most N of them and sets N to their number.
void SKOPTX(std::string_view action, int32_t& n, std::span<std::span<char>> texts);
// Title line N (1 to 8, 60 characters), shared by every display.
void SKOTIT(std::string_view action, int32_t n, std::span<char> title);

// ---- drawing the graph being drawn ----

// Draws the graph display being drawn: checks, ranges, layout, titles,
// legend, text block, axes and every curve. STATUS 0 drawn (also when single
// curves were refused), 1 not drawn, 3 no graph display being drawn.
void SKDGRA(int32_t& status);
// Range (decimal logarithms on a logarithmic axis) and tick step of AXIS
// ("X", "Y" or "Z") of the selected graph. STATUS 0 or 1.
void SKWAXE(std::string_view axis, std::span<float, 2> range, float& step, int32_t& status);
// Range of curve ICUR's data on AXIS. STATUS 0, 1 the data are texts, 2 no
// such curve in the graph or another axis.
void SKWCRG(std::string_view axis, int32_t icur, float& min, float& max, int32_t& status);
// Draws curve ICUR of the graph being drawn. STATUS 0 drawn, 1 refused, 2
// not a drawable curve of the graph, 3 no graph display being drawn.
void SKDCUR(int32_t icur, int32_t& status);
// Draws pie ICUR in its cell of the page area LEFT..RIGHT, BOTTOM..TOP.
void SKWPIE(int32_t icur, float left, float right, float top, float bottom, int32_t& status);
// The default marker and line type of the K-th curve, when the value given
// is below 0.
void SKWDMK(int32_t k, int32_t& marker);
void SKWDLT(int32_t k, int32_t& linetype);

}  // namespace korvel
