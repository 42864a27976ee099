// The graph data store, the curve table and what the graph drawing keeps
// between its layout and its curves; shared by the graph source files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/state.h"

namespace korvel::drawing {

inline constexpr int32_t kMaxVectors = 100;
inline constexpr int32_t kMaxValues = 20000;
inline constexpr int32_t kMaxTextChars = 120000;
inline constexpr int32_t kMaxCurves = 100;
inline constexpr int32_t kMaxSlots = 50;
inline constexpr int32_t kLegendLength = 60;

inline constexpr int32_t kRealVector = 1;
inline constexpr int32_t kTextVector = 2;

// Data ids of a curve, by position in Curve::ids.
enum CurveArray : std::size_t { kX = 0, kY = 1, kZ = 2, kLabel = 3, kWidth = 4 };

// Curve type codes.
inline constexpr int32_t kPoints = 1, kHistogram = 2, kBar2D = 3, kBar3D = 4, kPie2D = 5, kSurface = 11, kContour = 12;

struct DataVector {
  int32_t id = 0;
  int32_t start = 0;  // 0-based position in its area
  int32_t length = 0;
  int32_t kind = kRealVector;
  int32_t width = 0;  // characters per text, 0 for real vectors
};

struct Curve {
  std::array<int32_t, 5> ids{-1, -1, -1, -1, -1};
  std::string legend;  // trimmed, at most 60 characters
};

struct GraphStore {
  int32_t nextData = 1;
  std::vector<DataVector> table;  // creation order, at most 100
  std::vector<float> values;      // the real vectors, in table order
  std::string texts;              // the text vectors, in table order
  int32_t nextCurve = 1;
  int32_t current = 0;
  std::array<Curve, kMaxCurves> curves{};
  // Where the legend title of the graph being drawn goes.
  std::array<float, 2> legendAnchor{};
};

GraphStore& Graphs();
void ResetGraphStore();

// The table entry of vector ID of KIND (0 either kind), or null.
const DataVector* FindVector(int32_t id, int32_t kind);
// Curve ICUR of the table when it has been given, or null.
const Curve* CurveOf(int32_t icur);
// All values of real vector ID (empty when there is none).
std::vector<float> RealValues(int32_t id);

// The graph options of the selected display (a GRAPH display must be
// selected).
GraphOptions& SelectedGraph();
// The 0-based slot of curve ICUR in G, or -1.
int32_t SlotOf(const GraphOptions& g, int32_t icur);

// Names and codes of the curve types; the name of a code, blank when none.
std::string_view CurveTypeName(int32_t code);

// Message parts: "Graph number" N, "with legend:" LEGEND when it is not
// blank, "will not be drawn." — the tail of every refused curve.
void RefusalTail(std::string_view word, int32_t number, std::string_view legend, int severity);

// The points (from 1) of an N-point curve drawn with line type LINE that
// get a marker: every point, or five spread along a long polyline.
std::vector<int32_t> MarkedPoints(int32_t n, int32_t line);

// Centre and width of each histogram bar at X: the WIDTHS when there is
// one for every bar, else from the neighbouring X values.
std::vector<std::array<float, 2>> BarsOf(std::span<const float> x, std::span<const float> widths);

// The matrix a surface or contour is built on from NX, NY and NZ values:
// columns and rows, and whether the data are a grid (else scattered
// points); {0, 0} when the counts do not fit together.
struct MatrixShape {
  int32_t columns = 0;
  int32_t rows = 0;
  bool grid = false;
};
MatrixShape MatrixOf(std::size_t nx, std::size_t ny, std::size_t nz);

// The place of pie number Q (from 1) of N in the page area: its grid,
// centre and radius, and the bottom of its cell.
struct PiePlace {
  int32_t columns = 1;
  int32_t rows = 1;
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
  float cellBottom = 0.0f;
};
PiePlace PieOf(int32_t n, int32_t q, float left, float right, float top, float bottom);

}  // namespace korvel::drawing
