// Locating a point in the model: the element search, the coordinates of a
// point given by natural coordinates, the selection iterator and the
// superelement transformation.
#include "hotspot/search.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/utility/run.h"
#include "frame/fields.h"
#include "frame/selection.h"
#include "hotspot/ckstress.h"
#include "hotspot/geom.h"
#include "hotspot/layered.h"
#include "hotspot/locate.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"

namespace korvel {

namespace {

// Room, in words, for one element record. ReadNodes bounds its indexing by the smaller of this and
// the length the record states, so a cut record is refused instead of read past the end of the
// buffer.
constexpr int kElementWords = 1100;
constexpr int kMaxShellNumbers = 8;
// Also the stride of the coordinate blocks: the X of node 1 is at index 0, its Y at 27 and its Z
// at 54, however many nodes the element has.
constexpr std::size_t kNodeSlots = kSearchMaxNodes;

struct SearchState {
  // External number of the last element whose definition was read, 0 before the first. It outlives
  // a search and is used when a definition cannot be read, because the failing record gives no
  // external number itself.
  int lastExternal = 0;
  SearchHooks hooks{};
};

// Holds what ResetSearchState must clear. The record buffers in KVSMEL and KVHXYZ are function
// statics outside it; they are scratch space refilled by the next read.
SearchState& State() { return ModuleState<SearchState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// The records hold whole numbers as floats, so they are rounded, not truncated: 23.9999 gives 24,
// where a plain cast would give 23.
int Rounded(float x) { return static_cast<int>(std::lround(x)); }

// KVHXYZ has a case for these same ten types. A type added here also needs a case there, and a
// tetrahedron an entry in Tetrahedron as well.
bool Supported(int type) {
  switch (type) {
    case kSolidBrick20:
    case kSolidBrick8:
    case kThinShellQuad4:
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kThickShellQuad8:
    case kSolidPrism15:
    case kSolidTetrahedron10:
    case kSolidPrism6:
    case kSolidTetrahedron4: return true;
    default: return false;
  }
}

bool Tetrahedron(int type) { return type == kSolidTetrahedron10 || type == kSolidTetrahedron4; }

// Turns iteration noise into a plain zero: -3e-9 becomes 0, while 1e-6 itself stays. It is for
// returned coordinates; the inside test gets the uncleaned values.
double Clean(double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; }

// One record by one reference value, usable when it came whole or cut.
int Read(std::string_view name, int ref, std::vector<float>& buf, int room, int& nwg) {
  std::int32_t got = 0, status = 0;
  const std::array<std::int32_t, 1> iref = {ref};
  // The buffer grows but never shrinks, and words beyond nwg may be left from an earlier record,
  // so callers must test nwg before they index.
  if (static_cast<int>(buf.size()) < room) buf.resize(static_cast<std::size_t>(room));
  GRES73(name, got, iref, 1, buf, room, status);
  // These three statuses still leave usable data in the buffer and count as success.
  if (status == kRecLongerThanBuffer || status == kRecMoreWithSameId || status == kRecLastWithSameId) status = 0;
  // The clamp keeps nwg within what was asked for, even if the reported length is that of a longer
  // record.
  nwg = std::min(got, room);
  // An empty record must not pass for a good one, so success without data becomes an error.
  if (status == 0 && nwg < 1) status = kRecEmpty;
  return status;
}

// The nodes of one element: coordinates (X of 27, then Y, then Z, so that
// the layered-shell routine can take them as they are), thicknesses and
// eccentricity vectors.
struct Element {
  // ReadDefinition fills the first three; cls and nodes stay 0 until the caller has asked ELCATG
  // and ELNNOD for them.
  int external = 0, internal = 0, type = 0, cls = 0, nodes = 0;
  std::array<double, 3 * kNodeSlots> xyz{};
  std::array<double, kNodeSlots> thk{};
  // Stored node by node, unlike xyz: the Y part of node 2 is ecc[4], but its Y coordinate is
  // xyz[28].
  std::array<double, 3 * kNodeSlots> ecc{};
  const double* X() const { return xyz.data(); }
  const double* Y() const { return xyz.data() + kNodeSlots; }
  const double* Z() const { return xyz.data() + 2 * kNodeSlots; }
};

// All four values are always passed, but without WITHSUPER the count is 3, so the superelement
// line is left out. KVHXYZ uses that form.
void ShellReport(std::string_view called, std::string_view caller, std::string_view e1, std::string_view e2,
                 const Element& el, int isup, bool withSuper, int status) {
  static constexpr std::array<std::string_view, 4> kLabels = {
      "EXTERNAL ELEMENT NO.:", "INTERNAL ELEMENT NO.:", "ELEMENT TYPE:",
      "SUPERELEMENT REF. TO SUPEREL. IN GLOB. MODEL.:"};
  const std::array<std::int32_t, 4> values = {el.external, el.internal, el.type, isup};
  STAREP(called, caller, e1, e2, kLabels, values, withSuper ? 4 : 3, status);
}

// Reads the element record of internal element IEL; false on failure.
bool ReadDefinition(int iel, std::vector<float>& buf, Element& el, int& status) {
  int nwg = 0;
  status = Read("GELMNT1", iel, buf, kElementWords, nwg);
  // Index 3 is the last one read below, hence four words. A record that is too short gets status
  // -1 so that the caller never reports a failure with status 0.
  if (status != 0 || nwg < 4) {
    if (status == 0) status = -1;
    return false;
  }
  // Clears everything of an earlier element, including cls and nodes, so those must be set after
  // this call. On failure EL is left as it was.
  el = Element{};
  el.external = Rounded(buf[1]);
  el.internal = Rounded(buf[2]);
  el.type = Rounded(buf[3]);
  return true;
}

// The node coordinates; false when a node's record cannot be read or the
// element record holds fewer node numbers than its type has.
bool ReadNodes(const std::vector<float>& elbuf, Element& el) {
  const int words = Rounded(elbuf[0]);
  // Node numbers start at index 5, so a 20-node element needs 25 words. The caller must have set
  // el.nodes and checked it against kSearchMaxNodes, or the loop would write into the next
  // coordinate block.
  if (5 + el.nodes > std::min<int>(words, kElementWords)) return false;
  std::vector<float> buf(8);
  for (int n = 1; n <= el.nodes; ++n) {
    const int node = Rounded(elbuf[static_cast<std::size_t>(4 + n)]);
    int nwg = 0;
    // The coordinates are words 2 to 4 of the record, so at least five words must have come.
    if (Read("GCOORD", node, buf, 8, nwg) != 0 || nwg < 5) return false;
    const auto i = static_cast<std::size_t>(n - 1);
    el.xyz[i] = buf[2];
    el.xyz[kNodeSlots + i] = buf[3];
    el.xyz[2 * kNodeSlots + i] = buf[4];
  }
  return true;
}

// Thicknesses and eccentricities of a shell of class 2 or 3 (or, with
// LAYERED, of a layered shell), the eccentricities added to the node
// coordinates. False after a reported failure.
bool ShellData(Element& el, int isup, std::string_view caller, bool withSuper) {
  std::array<std::int32_t, kMaxShellNumbers> geo{};
  std::int32_t ngeo = 0, st = 0;
  VKTGF1("GEONO", el.internal, kMaxShellNumbers, ngeo, geo, st);
  // Shared exit for a missing thickness. A status of 0, as after a short list or record, is
  // reported as -1.
  auto thicknessFailed = [&](int status) {
    ShellReport("VKTGF1", caller, "Could not find nodal thicknesses for shell element in", "global model.", el, isup,
                withSuper, status != 0 ? status : -1);
    return false;
  };
  if (st < 0 || ngeo < 1) return thicknessFailed(st);
  const auto nn = static_cast<std::size_t>(el.nodes);
  bool eccentric = false;
  // Class 13 gets thicknesses and eccentricities from one THILAY call, using the first geometry
  // number; the other classes read them record by record below.
  if (el.cls == 13) {
    std::array<double, kNodeSlots> offsets{};
    int necc = 0, status = 0;
    THILAY(el.external, el.internal, el.type, geo[0], isup, el.nodes, el.xyz, necc, el.thk, offsets, el.ecc, status);
    if (status != 0) {
      ShellReport("THILAY", caller, "Could not find nodal thicknesses or eccentricities for",
                  "layered shell element in global model.", el, isup, withSuper, status);
      return false;
    }
    eccentric = necc > 0;
  } else {
    std::vector<float> buf(8);
    for (std::size_t i = 0; i < nn; ++i) {
      // A list of several numbers must cover all nodes: four numbers for an eight-node shell fail
      // at the fifth node.
      if (ngeo > 1 && i >= static_cast<std::size_t>(ngeo)) return thicknessFailed(-1);
      // A single geometry number holds for the whole element, so its record is read once and the
      // thickness copied to the other nodes.
      if (ngeo == 1 && i > 0) {
        el.thk[i] = el.thk[0];
        continue;
      }
      int nwg = 0;
      const int status = Read("GELTH", geo[i], buf, 8, nwg);
      if (status != 0 || nwg < 3) return thicknessFailed(status);
      el.thk[i] = buf[2];
    }
    std::array<std::int32_t, kMaxShellNumbers> eccno{};
    std::int32_t necc = 0;
    VKTGF1("ECCNO", el.internal, kMaxShellNumbers, necc, eccno, st);
    if (st < 0) {
      ShellReport("VKTGF1", caller, "Program / Result Interface File problems when trying to",
                  "find possible nodal eccentricities in global model.", el, isup, withSuper, st);
      return false;
    }
    // No eccentricity numbers is a normal case: the loop is skipped and the nodes stay where they
    // are.
    eccentric = necc > 0;
    for (std::size_t i = 0; eccentric && i < nn; ++i) {
      const std::size_t from = necc == 1 ? 0 : i;
      if (necc == 1 && i > 0) {
        for (std::size_t c = 0; c < 3; ++c) el.ecc[3 * i + c] = el.ecc[c];
        continue;
      }
      int nwg = 0;
      // One vector serves all nodes. With several, a node beyond the list gets -1 instead of a
      // read and ends in the report below.
      const int status = from < static_cast<std::size_t>(necc) ? Read("GECCEN", eccno[from], buf, 8, nwg) : -1;
      if (status != 0 || nwg < 5) {
        ShellReport("GRES73", caller, "Could not find nodal eccentricities for shell element in", "global model.", el,
                    isup, withSuper, status != 0 ? status : -1);
        return false;
      }
      for (std::size_t c = 0; c < 3; ++c) el.ecc[3 * i + c] = buf[2 + c];
    }
  }
  // Done last, when all data has been read, so a failure leaves the coordinates unshifted. From
  // here on the box, the solver and the XYZ routines see the shifted nodes. The index changes from
  // node order to component order.
  if (eccentric)
    for (std::size_t i = 0; i < nn; ++i)
      for (std::size_t c = 0; c < 3; ++c) el.xyz[c * kNodeSlots + i] += el.ecc[3 * i + c];
  return true;
}

int SuperelementIndex(int& status) {
  if (State().hooks.superelementIndex != nullptr) return State().hooks.superelementIndex(status);
  status = 0;
  int saved = 0;
  RSCURD(saved);
  RSSELD(1, status);
  if (status != 0) return 0;
  int index = 0;
  const YxField idx = YxResolve("SUP.IDX");
  if (idx.ok) {
    // Starting from JNOADR, JALLNX gives the first record of the table, and that one supplies the
    // index. An unresolved field or an empty table gives 0 with STATUS 0.
    int iarec = JNOADR;
    QBADAD(idx.tab, JALLNX, iarec);
    if (iarec != JNOADR) {
      std::int32_t v = 0;
      QBFI1(JGET, idx.tab, iarec, idx.fld, v);
      index = v;
    }
  }
  if (saved > 0) {
    // A local status, so that going back to the caller's directory does not change STATUS.
    int st = 0;
    RSSELD(saved, st);
  }
  return index;
}

void NextElement(int& iadr, int& iel, int& status) {
  if (State().hooks.nextElement != nullptr) State().hooks.nextElement(iadr, iel, status);
  else KVNXEL(iadr, iel, status);
}

}  // namespace

// Replaces both hooks at once. A default SearchHooks brings back the database sources.
void SetSearchHooks(const SearchHooks& hooks) { State().hooks = hooks; }

void ResetSearchState() { ModuleState<SearchState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

// Y is cleared before X is read, so the two must not overlap. With N = 2, A = {1, 2, 3, 4} and X =
// {5, 6}, the columns (1, 2) and (3, 4) give Y = {23, 34}.
void KVMXVC(int N, const double* A, const double* X, double* Y) {
  if (N < 1) return;
  const auto n = static_cast<std::size_t>(N);
  std::fill(Y, Y + n, 0.0);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i) Y[i] += A[j * n + i] * X[j];
}

void KVCTRN(std::span<double, 16> T, std::span<double, 16> TINV, int& STATUS) {
  std::array<float, 16> t{}, tinv{};
  // The float spans select the single-precision form; double spans would call this function again.
  // The results are widened afterwards and so have no more than float accuracy.
  KVCTRN(std::span<float, 16>(t), std::span<float, 16>(tinv), STATUS);
  std::copy(t.begin(), t.end(), T.begin());
  std::copy(tinv.begin(), tinv.end(), TINV.begin());
}

void KVNXEL(int& IADR, int& IELNO, int& STATUS) {
  STATUS = 0;
  IELNO = 0;
  // The incoming address is discarded, so a caller cannot choose where the walk goes on. It also
  // means that an error returns JNOADR, which ends the loop in KVSMEL although that loop does not
  // look at the status.
  IADR = JNOADR;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  const YsSlot& slot = YsMemberSlot();
  if ((slot.mode & 1) != 0 && slot.set < 0) {
    MSGPUT("A Selection of Members is not defined.");
    MSGUSE(1);
    STATUS = 1;
  } else {
    YSMKEY(IADR);
    if (IADR != JNOADR) {
      const YxField con = YxResolve("MEM.CON");
      if (con.ok) {
        std::array<std::int32_t, 5> numbers{};
        int n = 0;
        QBFIA1(JGET, con.tab, IADR, con.fld, numbers, 5, n);
        // The first connection number is the element. A record without one leaves IELNO 0, and
        // KVSMEL passes over it.
        if (n > 0) IELNO = numbers[0];
      }
    }
  }
  // Reached with or without a defined selection, so the caller gets its own directory back in both
  // cases.
  if (saved > 0) RSSELD(saved, st);
}

namespace {

// What the search does with a candidate element: check whether it holds
// the point, go on with the next, end the search, or end it on an error.
enum class Candidate { check, next, stop, fail };

// Element IEL of superelement ISUP read for the search: its definition,
// class, nodes and, for a shell, thicknesses. An element of a type the
// search does not support turns a single-element search (SINGLE, MODE 1)
// into a search of all elements.
Candidate ReadCandidate(int iel, int isup, bool& single, int& MODE, std::vector<float>& elbuf, Element& el,
                        int& STATUS) {
  int st = 0;
  if (!ReadDefinition(iel, elbuf, el, st)) {
    MSGPUT("ERROR: Could not find element definition");
    MSGPUT("       Superelement: $$$$$$, Ext.Element: $$$$$$");
    MSGINT(isup);
    MSGINT(State().lastExternal);
    MSGPUT("       Internal Element no.: $$$$$$");
    MSGINT(iel);
    MSGUSE(2);
    return Candidate::fail;
  }
  // The number asked for replaces the one in the record, so that later lookups and messages agree
  // with the request.
  el.internal = iel;
  State().lastExternal = el.external;
  if (!Supported(el.type)) {
    if (single) {
      MSGPUT("* Selected element is an element type not supported by KORVEL.");
      MSGPUT("  Element number: $$$$$,  Element type: $$$");
      MSGINT(el.external);
      MSGINT(el.type);
      MSGPUT("  A search for elements containing the point is started.");
      MSGUSE(0);
      // MODE tells the caller about the switch and SINGLE tells the loop. Both must change
      // together; the next round then takes its elements from the selection and no longer from
      // IELNO.
      MODE = 0;
      single = false;
    }
    return Candidate::next;
  }
  int ierr = 0;
  ELCATG(el.type, el.cls, ierr);
  if (ierr != 0) {
    static constexpr std::array<std::string_view, 4> kLabels = {
        "External Element no.:", "Internal Element no.:", "Element type:", "Super element:"};
    const std::array<std::int32_t, 4> values = {el.external, el.internal, el.type, isup};
    STAREP("ELBCLS", "KVSMEL", "Element class not found for element in global model", "", kLabels, values, 4, ierr);
    return Candidate::fail;
  }
  ELNNOD(el.type, el.nodes, ierr);
  // Must come before ReadNodes, which fills the fixed 27 slots without a check of its own.
  if (el.nodes > kSearchMaxNodes) {
    MSGPUT("RN to small: $$$$$, required size $$$$$");
    MSGINT(kSearchMaxNodes);
    MSGINT(el.nodes);
    MSGUSE(2);
    STATUS = -1;
    return Candidate::fail;
  }
  if (ierr != 0 || el.nodes < 1 || !ReadNodes(elbuf, el)) return Candidate::fail;

  const bool solid = el.cls == 5;
  const bool shell = el.cls == 2 || el.cls == 3 || el.cls == 13;
  // Classes other than solid (5) and shell (2, 3, 13) cannot be searched. With a single element
  // there is nothing to go on to, so the search stops.
  if (!solid && !shell) return single ? Candidate::stop : Candidate::next;
  if (shell && !ShellData(el, isup, "KVSMEL", true)) return Candidate::fail;
  return Candidate::check;
}

// The bounding box of the element, widened by half its extent each way and
// by the thickness of a shell: whether it holds POINT, and its extent D.
bool InBoundingBox(const Element& el, bool solid, std::span<const double, 3> POINT, std::array<double, 3>& d) {
  std::array<double, 3> lo{}, hi{};
  // Reversed limits, so that the first node replaces them.
  lo.fill(static_cast<double>(1e30f));
  hi.fill(static_cast<double>(-1e30f));
  for (std::size_t i = 0; i < static_cast<std::size_t>(el.nodes); ++i)
    for (std::size_t c = 0; c < 3; ++c) {
      const double x = el.xyz[c * kNodeSlots + i];
      // The thickness is added in full along all three axes, so the box covers the shell whatever
      // way its normal points.
      const double t = solid ? 0.0 : el.thk[i];
      lo[c] = std::min(lo[c], x - t);
      hi[c] = std::max(hi[c], x + t);
    }
  bool inBox = true;
  for (std::size_t c = 0; c < 3; ++c) {
    d[c] = hi[c] - lo[c];
    // With nodes from 0 to 10 along an axis of a solid, D is 10 and points from -5 to 15 pass. D
    // is set even when the point is outside, as KVSMEL needs it for the tolerance in the modes
    // that ignore the box.
    inBox = inBox && POINT[c] >= lo[c] - d[c] / 2 && POINT[c] <= hi[c] + d[c] / 2;
  }
  return inBox;
}

}  // namespace

void KVSMEL(std::string_view KIND, double TOL, std::span<const double, 3> POINT, int IELNO, int& MODE, int ISURF,
            std::span<std::int32_t> LIST, std::span<double, 4> XN, std::span<double, 4> XIT, std::span<double, 3> EP,
            std::span<double, 8> W, ClosestElement& CLOSE, bool& OUTSIDE, bool& NOTCONV, int& STATUS) {
  STATUS = 0;
  if (!LIST.empty()) LIST[0] = 0;
  INCO30();
  int in = 0, iw = 0;
  IOUNIT(2, in, iw);
  const int isup = SuperelementIndex(STATUS);
  if (STATUS != 0) return;
  // CLOSE is written when a distance falls below this; if none does, it keeps what the caller put
  // there.
  double smallest = 100000000.0;
  static std::vector<float> elbuf(kElementWords);

  bool single = MODE == 1;
  for (;;) {
    // Taken afresh each round: the given element for a single search, otherwise overwritten by the
    // iterator.
    int iel = IELNO;
    if (!single) {
      int iadr = JNOADR, st = 0;
      NextElement(iadr, iel, st);
      if (iadr == JNOADR) break;
      if (iel < 1) continue;
    }
    Element el;
    const Candidate next = ReadCandidate(iel, isup, single, MODE, elbuf, el, STATUS);
    if (next == Candidate::fail) return;
    if (next == Candidate::next) continue;
    if (next == Candidate::stop) break;
    const bool solid = el.cls == 5;

    std::array<double, 3> d{};
    const bool inBox = InBoundingBox(el, solid, POINT, d);
    // Negative surface numbers skip the rejection, so elements far from the point go to the solver
    // too. The box is still computed for its extent.
    if (ISURF >= 0 && !inBox) {
      if (single) break;
      continue;
    }

    double xi = 0, et = 0, ze = 0;
    std::array<double, 3> pnt = {POINT[0], POINT[1], POINT[2]};
    std::array<double, 4> first{};
    bool outside = false, notconv = false;
    int ierr = 0;
    // PNT goes in as the searched point and comes back as the element point, while FIRST receives
    // the coordinates as iterated. The two solvers take FIRST, the outside flag and the
    // convergence flag in different orders.
    if (solid)
      XHZ330(xi, et, ze, pnt.data(), ISURF, el.X(), el.Y(), el.Z(), POINT[0], POINT[1], POINT[2], 1e-6, TOL, KIND,
             el.type, el.internal, el.nodes, iw, 0, first.data(), outside, notconv, ierr);
    else
      XHZ230(xi, et, ze, pnt.data(), ISURF, el.X(), el.Y(), el.Z(), el.thk.data(), POINT[0], POINT[1], POINT[2], 1e-6,
             TOL, KIND, el.type, el.internal, el.nodes, iw, 0, notconv, first.data(), outside, ierr);
    // Overwritten for every element solved, so after a selection search the flags belong to the
    // last one solved, not to a listed or the closest element.
    OUTSIDE = outside;
    NOTCONV = notconv;
    // An element without a converged solution is neither listed nor considered for CLOSE.
    if (ierr != 0 || notconv) {
      if (single) break;
      continue;
    }
    // XIT, and XN and EP below, are also overwritten element by element. After a selection search
    // CLOSE is the consistent set for one element.
    for (std::size_t k = 0; k < 4; ++k) XIT[k] = Clean(first[k]);
    const double diag = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double factor = solid ? static_cast<double>(1.73205f) : static_cast<double>(1.41421f);
    // Converts the tolerance from a length to natural coordinates. For a solid cube of side 20 the
    // diagonal is 34.641, so TOL 0.2 becomes 0.2 * 1.73205 / 34.641 = 0.01. An element without
    // extent keeps TOL and avoids a division by zero.
    const double ntol = diag > 0 ? TOL * factor / diag : TOL;
    bool match = false;
    // Negative surface numbers test the coordinates as iterated; the others test those of the
    // element point.
    if (ISURF < 0) CHCK30(match, first[0], first[1], first[2], ntol, el.type, el.internal, iw, 0, ierr);
    else CHCK30(match, xi, et, ze, ntol, el.type, el.internal, iw, 0, ierr);
    // The area or volume coordinate that completes the sum to 1: 0.2 and 0.3 give 0.5, and in a
    // tetrahedron with a third value of 0.1 they give 0.4.
    double fourth = 1.0 - xi - et;
    if (Tetrahedron(el.type)) fourth -= ze;
    XN[0] = Clean(xi);
    XN[1] = Clean(et);
    XN[2] = Clean(ze);
    XN[3] = Clean(fourth);
    for (std::size_t c = 0; c < 3; ++c) EP[c] = pnt[c];
    const double dist =
        std::sqrt((POINT[0] - pnt[0]) * (POINT[0] - pnt[0]) + (POINT[1] - pnt[1]) * (POINT[1] - pnt[1]) +
                  (POINT[2] - pnt[2]) * (POINT[2] - pnt[2]));
    // Done before the inside test, so elements that do not contain the point count too. Of equally
    // distant elements the first one found stays.
    if (dist < smallest) {
      smallest = dist;
      CLOSE[0] = el.external;
      CLOSE[1] = dist;
      for (std::size_t c = 0; c < 3; ++c) CLOSE[2 + c] = pnt[c];
      for (std::size_t k = 0; k < 4; ++k) {
        CLOSE[5 + k] = XN[k];
        CLOSE[9 + k] = XIT[k];
      }
      CLOSE[13] = el.type;
    }
    // The solver brings an outside point back onto the element, so the
    // coordinates alone would always test inside: its outside flag decides
    // too (the plain location has no outside test).
    if (ISURF != -2 && outside) match = false;
    if (match && ierr == 0) {
      // A LIST of five holds the count and four numbers. Further matches are dropped and not
      // counted, so the count never exceeds what is stored.
      if (!LIST.empty() && static_cast<std::size_t>(LIST[0]) + 1 < LIST.size()) {
        ++LIST[0];
        LIST[static_cast<std::size_t>(LIST[0])] = el.external;
      }
      if (single) {
        if (ISURF != -1) KVCWGT(el.type, XN.data(), W.data());
        break;
      }
    } else if (single) {
      break;
    }
  }
}

// The last two coordinates of a triangular shell are in another order than in the XN of KVSMEL:
// zeta is XI[3] here but XN[2] there. XN = {0.2, 0.3, 1, 0.5} must be passed as XI = {0.2, 0.3,
// 0.5, 1}.
void KVHXYZ(int IELNO, std::span<const double, 4> XI, std::span<double, 3> XYZ, int& STATUS) {
  STATUS = 0;
  std::fill(XYZ.begin(), XYZ.end(), 0.0);
  int in = 0, iw = 0;
  IOUNIT(2, in, iw);
  static std::vector<float> elbuf(kElementWords);
  Element el;
  int st = 0;
  if (!ReadDefinition(IELNO, elbuf, el, st)) {
    // The failed read left EL empty, so the report shows external number and type 0 beside the
    // requested internal number.
    el.internal = IELNO;
    ShellReport("GRES73", "KVHXYZ", "Could not find element among the GELMNT1 records", "", el, 0, false, st);
    STATUS = 1;
    return;
  }
  el.internal = IELNO;
  int ierr = 0;
  ELCATG(el.type, el.cls, ierr);
  if (ierr == 0) ELNNOD(el.type, el.nodes, ierr);
  if (ierr != 0 || el.nodes < 1 || el.nodes > kSearchMaxNodes || !ReadNodes(elbuf, el)) {
    STATUS = 1;
    return;
  }
  // The point is computed from nodes already shifted by their eccentricities, as in the search.
  if ((el.cls == 2 || el.cls == 3) && !ShellData(el, 0, "KVHXYZ", false)) {
    STATUS = 1;
    return;
  }
  double x = 0, y = 0, z = 0;
  const double *X = el.X(), *Y = el.Y(), *Z = el.Z();
  const int e = el.external;
  double l3 = 0;
  switch (el.type) {
    case kSolidBrick20: XYZ20(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], e, iw, 0); break;
    case kSolidBrick8: XYZ08(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], e, iw, 0); break;
    case kSolidPrism15: XYZ15(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], XI[3], e, iw, 0); break;
    case kSolidTetrahedron10: XYZ10(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], XI[3], e, iw, 0); break;
    case kSolidPrism6: XYZ06(x, y, z, X, Y, Z, XI[0], XI[1], l3, XI[3], e, iw, 0); break;
    case kSolidTetrahedron4: XYZ04(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], e, iw, 0); break;
    case kThinShellQuad4: XYZ204(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], el.thk.data(), e, iw, 0, ierr); break;
    case kThickShellQuad8: XYZ208(x, y, z, X, Y, Z, XI[0], XI[1], XI[2], el.thk.data(), e, iw, 0, ierr); break;
    case kThickShellTriangle6: XYZ206(x, y, z, X, Y, Z, XI[0], XI[1], XI[3], el.thk.data(), e, iw, 0, ierr); break;
    case kThinShellTriangle3: {
      double l1 = XI[0], l2 = XI[1], l3h = XI[2], zeta = XI[3];
      // The thin triangle takes one thickness, that of its first node; the other shells pass the
      // whole array.
      XHZ03(l1, l2, l3h, zeta, X, Y, Z, el.thk[0], x, y, z, e, true, iw, 0, ierr);
      break;
    }
    default: return;
  }
  // XYZ gets its values only here, so the early returns above leave the zeros set at entry.
  XYZ[0] = x;
  XYZ[1] = y;
  XYZ[2] = z;
}

}  // namespace korvel
