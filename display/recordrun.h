// Every record of one type of the results file read in one run (the record
// layer's ReadRecordRun), then handed out by reference as the one-by-one
// read would deliver it. A record the run passed over (too long, chained,
// damaged) and every record of a type the run cannot read are read one by
// one with GRES73, which says why one is refused; Settle leaves the data
// group's reading cursor on the record last asked for, as the one-by-one
// reads would have left it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/bigarray.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"

namespace korvel {

// A record word as the whole number it holds: the nearest, halves away from
// zero, as std::lround gives it. A record's words are mostly whole numbers
// well inside the float's exact range: those are rounded here (the part of
// such a float after the point is exact), the others by the library.
inline int RecordWordToInt(float v) {
  constexpr float kExact = 8388608.0f;  // 2^23: every float beyond is whole
  if (v > -kExact && v < kExact) {
    const int whole = static_cast<int>(v);
    const float part = v - static_cast<float>(whole);
    return whole + (part >= 0.5f ? 1 : 0) - (part <= -0.5f ? 1 : 0);
  }
  return static_cast<int>(std::lround(v));
}

class RecordRun {
 public:
  // Reads the records of TYPE of at most ROOM words.
  RecordRun(const char* type, std::int32_t room) : type_(type) {
    std::int32_t count = 0;
    ran_ = ReadRecordRun(type, room, count, [this, &count](std::int32_t ref, std::span<const float> record) {
      if (ref < 1) return;
      if (at_.empty() && count > 0) {
        // Room for as many records as the type counts, of the first one's
        // length (a type's records are mostly of one length).
        const auto n = static_cast<std::size_t>(count) + 1;
        at_.assign(n, kNone);
        length_.assign(n, 0);
        words_.reserve(n * record.size());
      }
      const auto r = static_cast<std::size_t>(ref);
      if (r >= at_.size()) at_.resize(std::max(r + 1, 2 * at_.size()), kNone);
      at_[r] = words_.size();
      length_.resize(at_.size(), 0);
      length_[r] = static_cast<std::int32_t>(record.size());
      words_.insert(words_.end(), record.begin(), record.end());
    });
  }
  RecordRun(const RecordRun&) = delete;
  RecordRun& operator=(const RecordRun&) = delete;
  ~RecordRun() { Settle(); }

  // Record REF into REC as GRES73 of one reference value would deliver it
  // (NWG the words delivered); the layer's status, a record longer than
  // REC counting as read.
  int Read(std::int32_t ref, std::vector<float>& rec, std::int32_t& nwg) {
    const auto r = static_cast<std::size_t>(ref);
    if (ran_ && ref >= 1 && r < at_.size() && at_[r] != kNone && static_cast<std::size_t>(length_[r]) <= rec.size()) {
      std::copy_n(words_.begin() + static_cast<std::ptrdiff_t>(at_[r]), length_[r], rec.begin());
      nwg = length_[r];
      last_ = ref;
      return 0;
    }
    last_ = 0;
    const std::array<std::int32_t, 1> iref = {ref};
    std::int32_t st = 0;
    GRES73(type_, nwg, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
    if (st == kRecLongerThanBuffer) st = 0;
    return st;
  }

  // Record REF as Read delivers it into a buffer of ROOM words, but without
  // the copy: WORDS are the run's own words of the record, or SCRATCH (made
  // ROOM words long) as the one-by-one read filled it. The record's words
  // are the first NWG of WORDS (at most ROOM); they stay valid until the
  // next read.
  int View(std::int32_t ref, std::size_t room, std::vector<float>& scratch, std::span<const float>& words,
           std::int32_t& nwg) {
    const auto r = static_cast<std::size_t>(ref);
    if (ran_ && ref >= 1 && r < at_.size() && at_[r] != kNone && static_cast<std::size_t>(length_[r]) <= room) {
      words = std::span<const float>(words_.data() + at_[r], static_cast<std::size_t>(length_[r]));
      nwg = length_[r];
      last_ = ref;
      return 0;
    }
    return ViewRead(ref, room, scratch, words, nwg);
  }

  // Reads the record last handed out from the run once more with GRES73,
  // which leaves the reading cursor on it.
  void Settle() {
    if (last_ < 1) return;
    const auto r = static_cast<std::size_t>(last_);
    std::vector<float> rec(static_cast<std::size_t>(std::max(length_[r], std::int32_t{1})));
    const std::array<std::int32_t, 1> iref = {last_};
    std::int32_t nwg = 0, st = 0;
    GRES73(type_, nwg, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
    last_ = 0;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // View of a record the run does not hold: read one by one into SCRATCH.
  // Apart, so that the view of a record the run holds stays small.
  [[gnu::noinline]] int ViewRead(std::int32_t ref, std::size_t room, std::vector<float>& scratch,
                                 std::span<const float>& words, std::int32_t& nwg) {
    if (scratch.size() != room) scratch.resize(room);
    const int st = Read(ref, scratch, nwg);
    words = scratch;
    return st;
  }
  const char* type_;
  bool ran_ = false;
  // Of a type's every record: large, filled once.
  platform::BigVector<float> words_;
  platform::BigVector<std::size_t> at_;
  platform::BigVector<std::int32_t> length_;
  std::int32_t last_ = 0;
};

}  // namespace korvel
