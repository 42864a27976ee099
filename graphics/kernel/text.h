// Text output: the public text routines, the scanner of escape sequences,
// software characters drawn as strokes of the built-in fonts, device stroke
// text and hardware characters, and the measurement of texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- public routines ----

// Writes TEXT at the current position (escape sequences: N new line, C
// carriage return, L lower case, U letters unchanged, S the upper half for
// the next character, P nothing, "." end; the escape character twice
// writes it once).
void CHARC(std::string_view TEXT);
// Character width (advance) and height (line spacing), window units.
void CSIZES(float WIDTH, float HEIGHT);
// Direction of the base line, radians and degrees.
void CROTA(float ANGLE);
void CROTAD(float DEGREES);
// The text's reference point lies H of its width along the base line and V
// of a character height up from its start.
void CJUST(float H, float V);
// Font 0 to 127 (0 to 7 the stroke fonts).
void CFONT(int32_t FONT);
// The first character of TEXT (code 32 to 127) becomes the escape character.
void CESCAP(std::string_view TEXT);
// 1 draws characters as strokes in the kernel, 0 hands them to the device.
void SOFCHA(int32_t ON);
// Up to 4 integers (software switch, escape character as a text word,
// precision word, font) and 10 reals (width, height, box fractions, sine,
// cosine, slant, angle, justification h and v) of the text attributes.
void DATCHR(std::span<int32_t> IOUT, int32_t NI, std::span<float> ROUT, int32_t NR);
// WIDTH of the widest line of TEXT and its number of LINES.
void DATCXC(std::string_view TEXT, float& WIDTH, int32_t& LINES);

// ---- the scanner ----

inline constexpr int kTextRun = 80;
// Scan states.
inline constexpr int kScanFull = 1, kScanEnd = 2, kScanReturn = 3, kScanNewLine = 4, kScanError = 6;

struct TextScan {
  std::string_view text;
  std::size_t next = 0;
  bool escapePending = false;
  bool upperHalf = false;
  int32_t nulCount = 0;
  int32_t caseMode = 1;  // 1 letters unchanged, 0 lower case
  std::array<int32_t, kTextRun> codes{};
  int32_t count = 0;
};
// Fills S.codes with the next run of at most 80 characters; the scan state.
int32_t G1TSCN(TextScan& s);
// The NUL counter: 0 after any other character, one more after a NUL.
void G2NULC(int32_t code, int32_t& counter);

// ---- pen movement through the line output ----

// Absolute or relative move (PEN false) or draw to (X, Y, Z).
void G1MOVE(float x, float y, float z, bool relative, bool pen);
// Relative 2-D move or draw.
void G1RLIN(float dx, float dy, bool pen);

// ---- runs ----

// The box of the run of COUNT codes at the current point: sets the advance
// and up vectors of the state; 0 inside, 1 partly visible, 4 wholly outside
// (only when clipping is on; else 0).
int32_t G1TBOX(const int32_t* codes, int32_t count);
// Clip test of the box with the current point at ORIGIN (user offsets of
// the corners from the current point).
int32_t G1BOXC(const std::array<float, 2>& advance, const std::array<float, 2>& up);
void G1SCHR(const int32_t* codes, int32_t count);
void G1HCHR(const int32_t* codes, int32_t count);
// Sends class 7 with sub-code SUB and the codes packed two per word.
void G1TSND(int32_t sub, const int32_t* codes, int32_t count);
// The widest line of TEXT and its number of lines; the last scan state.
int32_t G1TEXX(std::string_view text, float& width, int32_t& lines);
void G1TEXT(std::string_view text);

// The advance and up vectors of the last boxed run.
struct TextRunVectors {
  std::array<float, 2> advance{};
  std::array<float, 2> up{};
  std::array<float, 2> lineOffset{};
};
TextRunVectors& TextVectors();
void ResetGraphicsTextState();

// ---- stroke fonts ----

// Draws font-0 character CODE at the current position; the pen stays at its
// last stroke point, whose offset from the character origin is returned.
std::array<float, 2> G1SCHD(int32_t code);
// Start index of font-0 character CODE (codes below 32 count as 32).
int32_t G2SFIX(int32_t code, int32_t language);
// Stroke byte K (1-based) of font 0.
int32_t G2SFBY(int32_t k);
// Decodes the glyph of CODE in the current stroke font 1 to 7: at most
// X.size() points with their pen (true draw) relative to the character
// origin, COUNT of them, and the ADVANCE; with MEASURE only the advance.
void G1FGLY(int32_t code, bool measure, std::span<float> x, std::span<float> y, std::span<bool> pen, int32_t& count,
            float& advance);
// Draws the run with the current font 1 to 7.
void G1FCHR(const int32_t* codes, int32_t count);
// Width of the run.
float G1TWID(const int32_t* codes, int32_t count);

}  // namespace korvel
