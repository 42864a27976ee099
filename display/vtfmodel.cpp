/*
 * Turns node and element records of the open results file into the viewer writer's VtfNode and
 * VtfElement. Nodes are read in one pass that pairs GNODE with GCOORD by the same reference number
 * and hands each to a callback, which VtfReadNodes uses to fill a list. Elements are read singly,
 * their internal node references translated to external numbers through GNODE.
 */
#include "display/vtfmodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

#include "display/recordrun.h"
#include "resfile/records/status.h"
#include "resfile/records/gres.h"

namespace korvel {

namespace {

int Round(float v) { return static_cast<int>(std::lround(v)); }

// Record TYPE of the one reference REF into REC; the layer's status, a
// record longer than REC counting as read.
int Read(const char* type, int ref, std::vector<float>& rec, std::int32_t& nwg) {
  const std::array<std::int32_t, 1> iref = {ref};
  std::int32_t st = 0;
  GRES73(type, nwg, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
  if (st == kRecLongerThanBuffer) st = 0;
  return st;
}

}  // namespace

void VtfVisitNodes(const std::function<void(std::size_t)>& COUNT, const std::function<void(const VtfNode&)>& VISIT,
                   int& STATUS) {
  STATUS = 0;
  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73("GNODE", nrec, sizes, nref, ierr);
  // No node table means a model without nodes, not a failure: STATUS stays 0 and neither callback
  // runs.
  if (ierr == kRecNoPointerTable) return;
  if (ierr != 0) {
    STATUS = ierr;
    return;
  }
  std::vector<float> scratch;
  std::span<const float> rec;
  // Both types are read in runs, each record then taken as the one-by-one
  // read gives it.
  RecordRun nodes("GNODE", 16), coords("GCOORD", 16);
  COUNT(static_cast<std::size_t>(std::max(nrec, 0)));
  for (int i = 1; i <= nrec; ++i) {
    std::int32_t nwg = 0;
    int st = nodes.View(i, 16, scratch, rec, nwg);
    if (st != 0 || nwg < 2) {
      STATUS = st != 0 ? st : -1;
      return;
    }
    VtfNode n;
    // Taken before the coordinate read, which reuses rec and scratch.
    n.number = Round(rec[1]);
    st = coords.View(i, 16, scratch, rec, nwg);
    // Only an absent coordinate record is tolerated; another status, or fewer than the 5 words
    // that rec[4] needs, ends the pass.
    if (st == kRecNoPointerTable || st == kRecEmpty || st == kRecReferenceOutsideTable) {
      n.hasCoords = false;
    } else if (st != 0 || nwg < 5) {
      STATUS = st != 0 ? st : -1;
      return;
    } else {
      n.x = rec[2];
      n.y = rec[3];
      n.z = rec[4];
    }
    VISIT(n);
  }
}

void VtfReadNodes(VtfNodeList& NODES, int& STATUS) {
  NODES.clear();
  VtfVisitNodes([&](std::size_t n) { NODES.reserve(n); }, [&](const VtfNode& n) { NODES.push_back(n); }, STATUS);
}

void VtfReadElement(int INTERNAL, VtfElement& ELEMENT, int& STATUS) {
  STATUS = 0;
  std::vector<float> rec(64);
  std::int32_t nwg = 0;
  if (Read("GELMNT1", INTERNAL, rec, nwg) != 0 || nwg < 4) {
    STATUS = -1;
    return;
  }
  ELEMENT.number = Round(rec[1]);
  ELEMENT.type = Round(rec[3]);
  const int nn = VtfNodeCount(ELEMENT.type);
  // Node references start at rec[5], so an element of 4 nodes needs 9 words, rec[5] to rec[8].
  if (nn == 0 || nwg < 5 + nn) {
    STATUS = -1;
    return;
  }
  ELEMENT.nodes.clear();
  std::vector<float> node(16);
  for (int k = 0; k < nn; ++k) {
    std::int32_t w = 0;
    // A failure here leaves ELEMENT with only the nodes translated so far, so use it only when
    // STATUS is 0.
    if (Read("GNODE", Round(rec[static_cast<std::size_t>(5 + k)]), node, w) != 0 || w < 2) {
      STATUS = -1;
      return;
    }
    ELEMENT.nodes.push_back(Round(node[1]));
  }
}

}  // namespace korvel
