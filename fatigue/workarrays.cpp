// KVALL1 to KVALL8: the work arrays of the fatigue check.
#include "fatigue/workarrays.h"

#include <algorithm>
#include <new>
#include <string>
#include <variant>

#include "fatigue/engine.h"
#include "fatigue/runsettings.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// The hook lives in its own static, outside FatigueWorkArrays, so ResetFatigueWorkState leaves it
// installed until SetWorkAllocationHook replaces it.
WorkAllocationHook& Hook() {
  static WorkAllocationHook hook = nullptr;
  return hook;
}

// One index of an array: extent and lower bound. A count below 0 gives an
// extent of 0.
struct Dim {
  int extent;
  int lower = 1;
};
Dim D(int n) { return {std::max(n, 0), 1}; }
// Z(4) gives five elements numbered 0 to 4. A negative n still leaves element 0, unlike D, where
// it leaves nothing.
Dim Z(int n) { return {std::max(n, 0) + 1, 0}; }  // 0:n

using AnyArray = std::variant<WorkArray<float>*, WorkArray<int32_t>*, WorkArray<double>*>;

// One array of a group and its extents.
struct Shape {
  // Points at a member of the shared FatigueWorkArrays and owns nothing.
  AnyArray array;
  std::vector<Dim> dims;
};

void Release(const AnyArray& a) {
  std::visit(
      [](auto* w) {
        // clear alone would keep the capacity; shrink_to_fit asks for the memory back. Extents and
        // lower bounds keep their old values, so allocated is what tells whether the array can be
        // used.
        w->values.clear();
        w->values.shrink_to_fit();
        w->allocated = false;
      },
      a);
}

// Makes one array; false when the allocation failed.
bool Make(const Shape& s) {
  return std::visit(
      [&](auto* w) {
        std::size_t n = 1;
        for (std::size_t d = 0; d < 4; ++d) {
          // Indices not given get extent 1 and lower bound 1, so they add nothing to the offset
          // and the same indexing serves one to four dimensions.
          const Dim dim = d < s.dims.size() ? s.dims[d] : Dim{1, 1};
          w->extent[d] = dim.extent;
          w->lower[d] = dim.lower;
          // Extents 30, 12 and 2 give 720 elements. A single extent of 0 makes the product 0: the
          // array is then empty but still counts as allocated.
          n *= static_cast<std::size_t>(dim.extent);
        }
        // A refusal by the hook takes the same path as a real shortage of memory, so the cleanup
        // in Allocate is identical for both.
        if (Hook() != nullptr && !Hook()(n)) return false;
        try {
          // Every element starts at zero, but only when the array is made: a group that Allocate
          // leaves alone keeps the values of the previous call.
          w->values.assign(n, {});
        } catch (const std::bad_alloc&) {
          return false;
        }
        w->allocated = true;
        return true;
      },
      s.array);
}

// One group: its number (for the remembered sizes), the sizes compared and
// its arrays.
struct Group {
  int number;
  // Must hold every count the extents in shapes are computed from; a count left out could change
  // without the group being rebuilt.
  std::vector<int> sizes;
  std::vector<Shape> shapes;
};

// Rebuilds the groups whose sizes changed. A failed allocation releases
// the arrays of every group rebuilt in this call and forgets their sizes.
void Allocate(int member, const std::vector<Group>& groups, int& STATUS) {
  STATUS = 0;
  FatigueWorkArrays& w = FatigueWork();
  std::vector<const Group*> rebuilt;
  for (const Group& g : groups) {
    // The table grows on demand. This has to precede taking the reference last, since a resize may
    // move the entries.
    if (w.remembered.size() <= static_cast<std::size_t>(g.number)) w.remembered.resize(g.number + 1);
    std::vector<int>& last = w.remembered[static_cast<std::size_t>(g.number)];
    // A group not made before has an empty entry, which differs from its sizes and so leads to a
    // build.
    bool current = last == g.sizes;
    for (const Shape& s : g.shapes) {
      // Equal sizes are not enough. A failed KVALL3 releases the exceedance arrays that group 0 of
      // KVALL1 also uses, and this test makes KVALL1 build them again.
      current = current && std::visit([](auto* a) { return a->allocated; }, s.array);
    }
    if (current) continue;
    last.clear();
    rebuilt.push_back(&g);
    // All old arrays of the group go before the first new one is made, so old and new contents
    // never occupy memory together.
    for (const Shape& s : g.shapes) Release(s.array);
    bool ok = true;
    for (const Shape& s : g.shapes) {
      if (!Make(s)) {
        ok = false;
        break;
      }
    }
    if (!ok) {
      // The failing group is already in rebuilt, so its partly made arrays go too. If group 0 was
      // current, 1 was rebuilt and 2 fails, then 1 and 2 are released, 0 stays and 3 is not
      // reached.
      for (const Group* r : rebuilt) {
        for (const Shape& s : r->shapes) Release(s.array);
        w.remembered[static_cast<std::size_t>(r->number)].clear();
      }
      MSGPUT("/KVALL" + std::to_string(member) + "/ ERROR IN MEMORY ALLOCATION");
      MSGPUT(" ");
      MSGUSE(2);
      STATUS = -6;
      return;
    }
  }
  // Sizes are recorded only after every group succeeded; until then the rebuilt groups have empty
  // entries.
  for (const Group* r : rebuilt) w.remembered[static_cast<std::size_t>(r->number)] = r->sizes;
}

const WorkSizes& Sizes() { return FatigueWork().sizes; }

// The level index runs from 0, so NEXLEV = 100 gives 101 levels per array.
std::vector<Shape> Exceedance(int NEXLEV) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  return {{&w.EXCLEV, {Z(NEXLEV)}},
          {&w.EXCSEA, {Z(NEXLEV)}},
          {&w.EXCSUM, {Z(NEXLEV)}},
          {&w.EXCDIR, {Z(NEXLEV), D(n.NWADIR)}}};
}

}  // namespace

FatigueWorkArrays& FatigueWork() { return ModuleState<FatigueWorkArrays, Lifetime::Model, ResetLayer::Session>::Get(); }

void ResetFatigueWorkState() { ModuleState<FatigueWorkArrays, Lifetime::Model, ResetLayer::Session>::Reset(); }

void SetWorkAllocationHook(WorkAllocationHook hook) { Hook() = hook; }

void KVALL1(int NEXLEV, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  Chars<12> points;
  KvRunSetting(settings::kFatigueCheckPoints, points.span());
  // k is the last extent of VTFTRF and one of the sizes of group 1, so switching the setting to or
  // from HOTSPOTS rebuilds that array alone.
  const int k = points == "HOTSPOTS" ? 2 : 1;
  // The split into groups limits the work after a change: a new NSPCMB rebuilds group 2 only,
  // while a new NWFREQ rebuilds groups 1, 2 and 3.
  Allocate(1,
           {{0, {NEXLEV, n.NWADIR}, Exceedance(NEXLEV)},
            {1, {k, n.NFWDIR, n.NWFREQ}, {{&w.VTFTRF, {D(n.NWFREQ), D(n.NFWDIR), D(k)}}}},
            {2,
             {n.NFWDIR, n.NWFREQ, n.NSPGRD, n.NSPCMB},
             {{&w.GRDSPC, {D(n.NSPGRD), D(n.NSPCMB), D(n.NFWDIR)}},
              {&w.SPCMOM, {Z(4), D(n.NSPCMB), D(n.NFWDIR)}},
              {&w.HSPWK1, {D(12), D(n.NWFREQ), D(n.NFWDIR)}},
              {&w.HSPWK2, {D(12), D(n.NWFREQ), D(n.NFWDIR)}}}},
            {3,
             {n.NSPGRD, n.NWFREQ},
             {{&w.GRDWRK, {D(n.NSPGRD)}},
              {&w.FRQWRK, {D(n.NWFREQ)}},
              {&w.GRDRSP, {D(n.NSPGRD)}},
              {&w.INTFRQ, {Z(n.NWFREQ)}},
              {&w.INTCOF, {Z(3), Z(n.NWFREQ + 1)}}}}},
           STATUS);
}

void KVALL2(int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  const Dim f = D(n.NWFREQ), d = D(n.NFWDIR), p = D(n.NPT), a1 = D(n.NWADIR + 1), s = D(n.NSEAST);
  // Group 5 holds the arrays that depend on NSEAST, so a change of that count leaves the larger
  // set in group 4 and its contents in place.
  Allocate(2,
           {{4,
             {n.NWFREQ, n.NWADIR, n.NPT, n.NFWDIR},
             {{&w.TFPRI1, {f, d, p}},
              {&w.TFPRI2, {f, d, p}},
              {&w.TFPRI3, {f, d, p}},
              {&w.TFAMP, {f, d, p}},
              {&w.WSTSEA, {a1, p}},
              {&w.SMAXDR, {a1, p}},
              {&w.WSTCMP, {a1, p}},
              {&w.WEIBPT, {D(3), p}},
              {&w.STSCMP, {p}}}},
            {5,
             {n.NPT, n.NSEAST},
             {{&w.MOMM0, {s, p}},
              {&w.MOMM1, {s, p}},
              {&w.MOMM2, {s, p}},
              {&w.MOMM4, {s, p}},
              {&w.CMPM0V, {s, p}},
              {&w.CMPM2V, {s, p}}}}},
           STATUS);
  // After a failure the arrays may be released, so the fills below are left out.
  if (STATUS != 0) return;
  // Both integer arrays are set to 1 on every successful call, even when group 4 was kept, whereas
  // the other arrays of a kept group retain their values.
  std::fill(w.WSTSEA.values.begin(), w.WSTSEA.values.end(), 1);
  std::fill(w.WSTCMP.values.begin(), w.WSTCMP.values.end(), 1);
}

void KVALL3(int NEXLEV, int& STATUS) {
  const WorkSizes& n = Sizes();
  Allocate(3, {{6, {NEXLEV, n.NWADIR}, Exceedance(NEXLEV)}}, STATUS);
}

void KVALL4(int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  const Dim p = D(n.NPT), a = D(n.NWADIR), s = D(n.NSEAST);
  Allocate(4,
           {{7,
             {n.NWADIR, n.NSEAST, n.NPT},
             {{&w.DMGTOT, {p}},
              {&w.CYCTOT, {p}},
              {&w.DMGDIR, {a, p}},
              {&w.CYCDIR, {a, p}},
              {&w.DMGSEA, {s, p}},
              {&w.CYCSEA, {s, p}}}}},
           STATUS);
}

void KVALL5(int NLTCMP, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  const Dim s = D(n.NSEAST), p = D(n.NPT), c = D(NLTCMP), a1 = D(n.NWADIR + 1);
  // NLTCMP is the last index throughout, so the values of one component lie together in memory.
  // TFCMP uses all four indices.
  Allocate(5,
           {{8,
             {n.NSEAST, n.NPT, n.NFWDIR, n.NWADIR, n.NWFREQ, NLTCMP},
             {{&w.CMPM0S, {s, p, c}},
              {&w.CMPM2S, {s, p, c}},
              {&w.TFCMP, {D(n.NWFREQ), D(n.NFWDIR), p, c}},
              {&w.STACMP, {p, c}},
              {&w.WSTSCM, {a1, p, c}},
              {&w.SMAXCM, {a1, p, c}}}}},
           STATUS);
}

void KVALL6(int NLTCMP, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  Allocate(6,
           {{9,
             {n.NFWDIR, n.NWFREQ, NLTCMP},
             {{&w.HSPWK3, {D(n.NWFREQ), D(n.NFWDIR)}}, {&w.HSPWK4, {D(n.NWFREQ), D(n.NFWDIR), D(NLTCMP)}}}}},
           STATUS);
}

void KVALL7(int N, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  const WorkSizes& n = Sizes();
  std::vector<Shape> shapes{{&w.LTPRT1, {D(N)}}};
  // The loop variable must be a reference, because its address is stored in the shape and has to
  // be that of the shared array. With N = 10 and NWADIR = 8, each LTPRT array has 90 elements and
  // each LTPRL array 450.
  for (auto& a : w.LTPRT) shapes.push_back({&a, {D(N), D(n.NWADIR + 1)}});
  for (auto& a : w.LTPRL) shapes.push_back({&a, {D(5), D(N), D(n.NWADIR + 1)}});
  Allocate(7, {{10, {n.NWADIR, N}, shapes}}, STATUS);
}

void KVALL8(int N, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  std::vector<Shape> shapes;
  for (auto& a : w.LTEXT) shapes.push_back({&a, {D(8), D(N)}});
  // The extents depend on N alone, so a change in the run's counts does not rebuild these arrays.
  Allocate(8, {{11, {N}, shapes}}, STATUS);
}

}  // namespace korvel
