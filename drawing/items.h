// The deferred item store: while the hidden-surface display or picking is
// on, polygons and lines are kept as item records with a depth key instead of
// being drawn, to be sorted and drawn (or replayed into the pick picture)
// when the display is complete. The two routines that draw one polygon or
// line through the graphics kernel live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/bigarray.h"

namespace korvel {

namespace drawing {
// SKWSPL and SKWSLN: the item is not stored because nothing is deferred; the
// caller draws it at once.
inline constexpr int32_t kNotDeferred = 1;
}  // namespace drawing

// Stores a polygon item of NP edges (the vertices in X, Y, Z, at least two
// kept), drawn with MODE, COLOUR, NC edge colours and NL edge line types.
// STATUS 0 stored, 1 not stored because nothing is deferred (the caller
// draws at once), -1 out of memory (the store is emptied and reported).
void SKWSPL(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t np,
            int32_t mode, int32_t colour, int32_t nc, std::span<const int32_t> edgecol, int32_t nl,
            std::span<const int32_t> edgelt, int32_t& status);

// Stores a line item from point 1 to point 2 of X, Y, Z. STATUS as SKWSPL.
void SKWSLN(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t colour,
            int32_t linetype, int32_t& status);

// Appends a key and a record. STATUS 0, or -1 when the arrays could not
// grow (the store is emptied and reported).
void SKWKEY(int32_t key, int32_t pointer, int32_t& status);

// Frees every record and both arrays.
void SKWFRE();

// Draws one polygon of NP edges through the kernel: MODE 1001 to 2000 filled
// with code MODE - 1000 and edged, 2001 edges only, any other filled with
// code MODE. An outline of one edge is the line from vertex 1 to vertex 2.
void SKWDPL(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t np, int32_t mode,
            int32_t colour, int32_t nc, std::span<const int32_t> edgecol, int32_t nl, std::span<const int32_t> edgelt);

// Draws one line from point 1 to point 2 through the kernel.
void SKWDLN(std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t colour,
            int32_t linetype);

namespace drawing {

inline constexpr int32_t kClosingKey = 10000000;

// One stored item as the sorting and replaying displays read it back.
struct Item {
  int32_t kind = 0;  // 1 polygon, 2 line
  int32_t mode = 0;  // polygons
  int32_t np = 0;    // polygons: number of edges
  int32_t colour = 0;
  int32_t nc = 0, nl = 0;
  std::vector<int32_t> edgeColours, edgeLineTypes;  // polygons
  int32_t lineType = 0;                             // lines
  std::vector<float> x, y, z;                       // the stored vertices
  bool hasPick = false;
  int32_t pickId = 0;
};

// The words of the item records one after another. The room grows in large
// steps and is not cleared: a record is written whole as soon as it is made.
class RecordWords {
 public:
  bool empty() const { return used_ == 0; }
  std::size_t size() const { return used_; }
  const float* data() const { return words_.data(); }
  // N more words at the end, to be written by the caller (std::bad_alloc
  // when the room cannot be had, the words then as they were).
  float* Append(std::size_t n);

 private:
  platform::BigBlock<float> words_;  // the room, the first USED_ written
  std::size_t used_ = 0;
};

// The store and the deferral states. The hidden-display and picking states
// are 0 off, 1 on (items are collected), -1 closing (items still pending).
struct ItemStore {
  int32_t hiddenState = 0;
  int32_t pickState = 0;
  int32_t initial = 0;
  int32_t increment = 0;
  int32_t capacity = 0;
  int32_t count = 0;
  std::vector<int32_t> keys;      // capacity entries, the first COUNT used
  std::vector<int32_t> pointers;  // index + 1 into records
  // The records one after another: record i (from 0) is the words from
  // starts[i] up to starts[i + 1] (or the end).
  RecordWords records;
  std::vector<std::size_t> starts;
  // The record being made by SKWSPL or SKWSLN, its room kept.
  std::vector<float> making;
  float zBase = 0.0f;
  float zRange = 0.0f;
  // Test seam: the most words the store may hold in records and arrays
  // together before an allocation fails (negative: no limit).
  int64_t wordLimit = -1;
  int64_t words = 0;
};
ItemStore& Items();
void ResetItemStoreState();

// Makes the arrays of a store of INITIAL entries growing by INCREMENT, and
// takes the z base and range of the depth keys. False (reported, nothing
// made) when the arrays cannot be allocated.
bool StartItemStore(int32_t initial, int32_t increment, float zBase, float zRange);

// Makes the arrays as StartItemStore does, without a message and without
// taking a z range: the caller reports a failure in its own words.
bool MakeItemArrays(int32_t initial, int32_t increment);

// The depth key of a point at window depth Z: 0 for a store without a
// usable z range (the items keep their drawing order), otherwise the scaled
// depth clamped to [0, 10000000].
int32_t DepthKey(float z);

// The record POINTER decoded.
Item DecodeItem(int32_t pointer);
// The same into IT, whose vectors are emptied and reused.
void DecodeItem(int32_t pointer, Item& it);

// Draws a decoded item through the kernel.
void DrawItem(const Item& item);

}  // namespace drawing
}  // namespace korvel
