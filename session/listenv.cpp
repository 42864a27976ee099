// The wave-environment lists: directions, frequencies and sea states of the
// environment the fatigue engine holds, copied out for the dialog lists.
#include <algorithm>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "session/listfill.h"

namespace korvel {
namespace {

// The first entry of parts starts with MSGPUT, like the heading, and the later ones are joined on
// through MSGADD.
void SayNoData(std::string_view first, std::initializer_list<std::string_view> parts) {
  MSGPUT(first);
  bool start = true;
  for (std::string_view p : parts) {
    if (start) {
      MSGPUT(p);
      start = false;
    } else {
      MSGADD(1, p);
    }
  }
  MSGUSE(2);
}

void SayIgnored(std::string_view kind, int nign) {
  MSGPUT("Message from subroutine KVFENV. Vector too");
  MSGADD(1, "small to take all fill-in values of");
  // Options "WaU", "WaR" and "SeW" come here with an empty kind, so their report goes straight on
  // to the number.
  if (!kind.empty()) MSGADD(1, kind);
  MSGADI(1, nign);
  MSGADD(1, "values ignored.");
  MSGUSE(2);
}

// The capacity actually usable: never more than the array given.
int Room(int ndim, std::size_t size) {
  // A negative ndim gives 0, and the size is capped at 2^30 so that the cast to int cannot
  // overflow. An ndim of 13 with an array of 10 gives 10.
  return std::clamp(ndim, 0, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
}

// Clears the whole usable room, so entries past the returned count read 0. n must not exceed the
// span, which holds when it comes from Room.
void Zero(std::span<float> r, int n) { std::fill_n(r.begin(), n, 0.0f); }
void Zero(std::span<int32_t> r, int n) { std::fill_n(r.begin(), n, 0); }

// "Wav" and "Frq": every value, the environment's count cut to the room.
void AllValues(bool directions, const KvListWaveEnvironment& env, int ndim, int& nout, std::span<float> rval,
               int& nign) {
  int32_t* count = directions ? env.directionCount : env.frequencyCount;
  const std::span<const float> values = directions ? env.angles : env.frequencies;
  // The count and the span come separately from the environment, so the smaller one rules; a null
  // count is taken as no values.
  const int n = count != nullptr ? std::min<int>(*count, static_cast<int>(values.size())) : 0;
  if (n <= 0) {
    SayNoData(directions ? "No wave directions found." : "No frequencies found.",
              {"Make sure that the S1.FEM file (contains result", "case numbers of the wave loads) is read by",
               "MORLAN when the R1.VKB file is generated."});
    return;
  }
  const int room = Room(ndim, rval.size());
  Zero(rval, room);
  int m = n;
  if (room < n) {
    // With 12 values and room for 10, nign becomes 2 and the count is set to 10 through the
    // environment's own pointer, so later readers of that count see 10.
    nign = n - room;
    m = room;
    *count = room;
  }
  for (int i = 0; i < m; ++i) {
    const float v = values[static_cast<std::size_t>(i)];
    // Angles are held in radians and listed in degrees; frequencies pass through unchanged.
    rval[static_cast<std::size_t>(i)] = directions ? v * kSingleDegreesPerRadian : v;
  }
  nout = m;
}

// "WaU" and "WaR": the directions with a probability above 0.
void UsedDirections(const KvListWaveEnvironment& env, int ndim, int& nout, std::span<float> rval, int& nign) {
  // Angles and probabilities are read at the same index, so the shorter of the two also limits the
  // walk.
  const int n = env.directionCount != nullptr
                    ? std::min({static_cast<int>(*env.directionCount), static_cast<int>(env.angles.size()),
                                static_cast<int>(env.probabilities.size())})
                    : 0;
  if (n <= 0) return;
  const int room = Room(ndim, rval.size());
  // The loop stores a direction before it compares nout with the room, so an empty room has to
  // leave here.
  if (room == 0) {
    nign = n;
    return;
  }
  Zero(rval, room);
  // The walk stops on reaching the room: the directions after it are ignored.
  for (int i = 1; i <= n; ++i) {
    // Written as a negated comparison so that a NaN probability is skipped along with zero and
    // negative ones.
    if (!(env.probabilities[static_cast<std::size_t>(i - 1)] > 0.0f)) continue;
    rval[static_cast<std::size_t>(nout++)] = env.angles[static_cast<std::size_t>(i - 1)] * kSingleDegreesPerRadian;
    if (nout == room) {
      // Counts every direction not yet walked, used or not: with n = 12 and the room filled at i =
      // 5, nign is 7.
      nign = n - i;
      break;
    }
  }
}

void SeaStates(bool run, const KvListWaveEnvironment& env, int ndim, int& nout, std::span<int32_t> ival, int& nign) {
  const int nsea = std::min(env.seaStateCount, static_cast<int32_t>(env.seaDirections.size()));
  if (env.seaStateCount == 0 && !run) {
    SayNoData("No sea state data found.",
              {"Make sure that the S1.FEM file (contains", "result case numbers of the wave loads) is",
               "read by MORLAN when the R1.VKB file is", "generated."});
    return;
  }
  if (env.seaStateCount <= 0) return;
  const int room = Room(ndim, ival.size());
  if (!env.perDirection) {
    if (room < 1) return;
    Zero(ival, room);
    int d = env.currentDirection;
    // Without a current direction, the direction of the first sea state is taken.
    if (d <= 0 && nsea > 0) d = env.seaDirections[0];
    for (int k = 1; k <= nsea && nout < room; ++k) {
      const int dir = env.seaDirections[static_cast<std::size_t>(k - 1)];
      // Stopping here relies on seaDirections being in ascending order. For directions 1 1 2 2 3
      // and d = 2 the list becomes 3 4, the 1-based state numbers.
      if (dir > d) break;
      if (dir == d) ival[static_cast<std::size_t>(nout++)] = k;
    }
    // With no matching state the list still has one entry, the 0 left by Zero.
    nout = std::max(nout, 1);
    return;
  }
  int carriers = env.runDirections;
  if (!run) {
    carriers = 0;
    const int n = env.directionCount != nullptr
                      ? std::min<int>(*env.directionCount, static_cast<int>(env.probabilities.size()))
                      : 0;
    // Outside a run, the directions sharing the sea states are those with a probability above 0; a
    // run brings its own number in runDirections.
    for (int i = 0; i < n; ++i) carriers += env.probabilities[static_cast<std::size_t>(i)] > 0.0f ? 1 : 0;
  }
  if (carriers <= 0) {
    if (!run) {
      MSGPUT("No sea state probability data found.");
      MSGUSE(2);
    }
    return;
  }
  // The states are split evenly over the directions: 24 states over 8 directions list 1, 2, 3.
  // Integer division drops a remainder.
  int m = env.seaStateCount / carriers;
  if (m > room) {
    nign = m - room;
    m = room;
  }
  Zero(ival, room);
  for (int k = 1; k <= m; ++k) ival[static_cast<std::size_t>(k - 1)] = k;
  nout = m;
}

}  // namespace

void KVFENV(std::string_view OPTION, int NDIM, int& NOUT, std::span<float> RVAL, std::span<int32_t> IVAL, int& NIGN) {
  // Both outputs must start at 0, since UsedDirections and SeaStates count up from the nout they
  // are given and the helpers set nign only when values are left out.
  NOUT = 0;
  NIGN = 0;
  KvListWaveEnvironment env;
  // A failed hook may have filled part of env, so it is emptied again and the helpers then find no
  // data.
  if (KvListEngine().waveEnvironment != nullptr && !KvListEngine().waveEnvironment(env)) env = {};
  std::string_view kind;
  if (OPTION == "Wav" || OPTION == "Frq") {
    const bool directions = OPTION == "Wav";
    kind = directions ? "wave directions." : "angular frequencies.";
    AllValues(directions, env, NDIM, NOUT, RVAL, NIGN);
  } else if (OPTION == "WaU" || OPTION == "WaR") {
    UsedDirections(env, NDIM, NOUT, RVAL, NIGN);
  } else if (OPTION == "Sea" || OPTION == "SeW") {
    if (OPTION == "Sea") kind = "sea states.";
    SeaStates(OPTION == "SeW", env, NDIM, NOUT, IVAL, NIGN);
  } else {
    return;
  }
  if (NIGN > 0) SayIgnored(kind, NIGN);
}

}  // namespace korvel
