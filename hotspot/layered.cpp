// Layered shell elements: the layer stack of every node and the reports of
// the global-model element routines.
#include "hotspot/layered.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"
#include "hotspot/geom.h"
#include "hotspot/geom_write.h"
#include "resfile/records/element_type.h"
#include "resfile/records/gres.h"
#include "resfile/records/matrix.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"

namespace korvel {

namespace {

// Derives the thickness and offset of a layered shell at its nodes from the outermost faces of its
// layers, and writes the error reports for that work. THILAY clears the outputs and runs
// LayerStack, which takes a LayerStackReader through its steps: normals for curved types, the
// layer list, then references, thicknesses and offsets layer by layer. The steps share one record
// buffer, so what a step needs later must be copied out before the next read. A failing step fills
// a Report and ends the work; STAREP then prints it and CALERR reduces its status to -1.
constexpr std::string_view kIndent = "              ";  // 14 blanks
// Both the length of the shared buffer and the limit given to the read routines, so the two must
// stay equal.
constexpr int kBufferWords = 10000;
// Sizes the per-node arrays; LayerStack refuses other node counts before any of them is indexed.
constexpr int kMaxNodes = 8;

std::string Line(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

// Records hold whole numbers as floats; rounding keeps a value such as 2.9999998 from being cut to
// 2.
int Rounded(float x) { return static_cast<int>(std::lround(x)); }

// One record by one reference value; a record cut to the buffer is used as
// far as it came. Returns the record layer's status, 0 when usable.
int ReadRecord(std::string_view name, int ref, std::vector<float>& buf, int& nwg) {
  std::int32_t got = 0, status = 0;
  const std::array<std::int32_t, 1> iref = {ref};
  GRES73(name, got, iref, 1, buf, kBufferWords, status);
  if (status == kRecLongerThanBuffer) status = 0;
  // These two statuses say something about neighbouring records with the same number, not about a
  // failure, so the words read are used.
  if (status == kRecMoreWithSameId || status == kRecLastWithSameId) status = 0;
  // Capped because the record may be longer than the buffer. Callers compare their indices with
  // this count, and the cap keeps those checks valid for the buffer too.
  nwg = std::min<int>(got, kBufferWords);
  if (status == 0 && nwg < 1) status = kRecEmpty;
  return status;
}

// What the end of THILAY reports.
struct Report {
  // Empty when a check made here failed, otherwise the routine that returned the error; STAREP
  // words its last lines accordingly. It is only a view, so it must name text that outlives the
  // report, such as a literal.
  std::string_view called;
  std::string expl1, expl2;
  // Labels and values pair up by position, so they have to be extended together.
  std::vector<std::string> labels;
  std::vector<std::int32_t> values;
  int status = 0;
};

}  // namespace

void STAREP(std::string_view CALLED, std::string_view CALLER, std::string_view EXPL1, std::string_view EXPL2,
            std::span<const std::string_view> LABELS, std::span<const std::int32_t> VALUES, int NLAB, int STATUS) {
  // The sign of STATUS picks the wording: negative is an error, positive a warning, and 0 prints
  // nothing, which lets THILAY call this without a test.
  if (STATUS == 0) return;
  const bool error = STATUS < 0;
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT(Line(error ? "*** ERROR *** " : "** WARNING ** ", PaddedTrim(EXPL1)));
  MSGPUT(Line(kIndent, PaddedTrim(EXPL2)));
  MSGUSE(0);
  if (NLAB != 0) {
    // At most six label lines are printed. The reports built by the layer steps reach six at most,
    // for example four element lines plus record reference and layer number; a seventh would be
    // dropped silently.
    const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(std::max(NLAB, 0)), 6, LABELS.size()});
    for (std::size_t i = 0; i < n; ++i) {
      MSGPUT(Line(Line(kIndent, PaddedTrim(LABELS[i])), "$$$$$$$$"));
      // A label without a matching value is printed with 0, so a short value list is not read past
      // its end.
      MSGINT(i < VALUES.size() ? VALUES[i] : 0);
    }
    if (n > 0) MSGUSE(0);
  }
  const std::string_view called = PaddedTrim(CALLED);
  if (called.empty()) {
    MSGPUT(Line(kIndent, error ? "ERROR IN ROUTINE $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"
                               : "WARNING IN ROUTINE $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"));
    MSGCHR(PaddedTrim(CALLER));
    MSGINT(STATUS);
  } else {
    MSGPUT(Line(kIndent, error ? "ERROR STATUS RETURNED FROM ROUTINE $$$$$$$$$$$$$$$,"
                               : "WARNING STATUS RETURNED FROM ROUTINE $$$$$$$$$$$$$$$,"));
    MSGCHR(called);
    MSGPUT(Line(kIndent, "CALLED FROM $$$$$$$$$$$$$$ . STATUS FLAG = $$$$$$$$"));
    MSGCHR(PaddedTrim(CALLER));
    MSGINT(STATUS);
    MSGPUT(" ");
  }
  MSGUSE(0);
}

// Any status other than 0 becomes -1, warnings included; the original number survives only in the
// message.
int CALERR(int STATUS, std::string_view CALLED, std::string_view CALLER, std::string_view ACTIVITY) {
  if (STATUS == 0) return 0;
  MSGPUT("Error occured during $$$$$$$$$$$$$$$$$$$$$$$$$:");
  MSGCHR(PaddedTrim(ACTIVITY));
  MSGUSE(3);
  MSGPUT("Routine $$$$$$$$$$$$$$, call to $$$$$$$$$$$$$$, IERR = $$$$$$$");
  MSGCHR(PaddedTrim(CALLER));
  MSGCHR(PaddedTrim(CALLED));
  MSGINT(STATUS);
  MSGUSE(3);
  return -1;
}

namespace {

// The layer stack of one layered shell element, read from the global
// model's records in steps: the nodal normals, the layer list, and per
// layer its record, thicknesses and offsets. Each step returns 0, or the
// status of its failure with REP filled for the report.
struct LayerStackReader {
  // The reader is built by aggregate initialization in LayerStack, so the order of these members
  // down to the buffer must match the list there.
  int IEXT, IINT, ITYP, IGEO, ISUP, NNOD;
  Report& rep;
  std::vector<float>& buf;
  // Word count of the record last read through ReadRecord. Each such read replaces it together
  // with the buffer's contents.
  int nwg = 0;
  const std::string head4[4] = {"EXTERNAL ELEMENT NO.:", "INTERNAL ELEMENT NO.:", "ELEMENT TYPE:",
                                "SUPERELEMENT REF. TO SUPEREL. IN GLOB. MODEL.:"};

  // The report's labels and values of the element, all four or without the
  // internal number.
  void fullHead() {
    // Replaces both lists instead of adding to them, so it has to run before the lines of a
    // particular failure are appended.
    rep.labels.assign(head4, head4 + 4);
    rep.values = {IEXT, IINT, ITYP, ISUP};
  }
  void shortHead() {
    rep.labels = {head4[0], head4[2], head4[3]};
    rep.values = {IEXT, ITYP, ISUP};
  }
  int readFailed(std::string_view called, std::string_view record, int ref, int layer, int status) {
    // The layer number is 0 when the failure comes before the loop over the layers. The returned
    // status is negative, as a positive one would make STAREP print a warning: 3 comes back as -3.
    rep.called = called;
    rep.expl1 = "Could not find element record for layered shell element";
    rep.expl2 = "on Results File for global model.";
    fullHead();
    rep.labels.push_back(Line(Line("RECORD TYPE:", record), ", WITH REFERENCE NO.:"));
    rep.labels.push_back("LAYER NO.:");
    rep.values.push_back(ref);
    rep.values.push_back(layer);
    // A record that cannot be read is an error whatever the record layer's sign.
    return status > 0 ? -status : (status != 0 ? status : -1);
  }
  int consistency(std::string e1, std::string e2) {
    // Fills only the texts; the caller adds the element lines and its own values afterwards.
    rep.called = "";
    rep.expl1 = std::move(e1);
    rep.expl2 = std::move(e2);
    return -1;
  }

  int NodalNormals(std::span<const double> XYZ, std::array<double, kMaxNodes * 9>& dircos);
  int LayerList(std::vector<int>& layers);
  int LayerReferences(int l, int layer, bool& plate, std::vector<int>& ecc, std::vector<int>& thick);
  int Thicknesses(int l, bool plate, const std::vector<int>& thick, std::array<double, kMaxNodes>& t);
  int Offsets(int l, int nlay, const std::vector<int>& ecc, std::array<double, kMaxNodes>& e);
};

// Nodal normals of a curved element: the third local axis at every node.
int LayerStackReader::NodalNormals(std::span<const double> XYZ, std::array<double, kMaxNodes * 9>& dircos) {
  // Fills nine direction cosines per node, of which LayerStack uses the third axis. The
  // coordinates are handed on as three blocks starting 27 entries apart, so XYZ must reach past
  // index 54 whatever the node count.
  int in = 0, iw = 0;
  IOUNIT(2, in, iw);
  const double* x = XYZ.data();
  for (int k = 1; k <= NNOD; ++k) {
    std::array<double, kMaxNodes> d1{}, d2{}, n{};
    const auto kk = static_cast<std::size_t>(k - 1);
    if (ITYP == kLayeredShellTriangle6 && NNOD == 6) TRDE30(d1.data(), d2.data(), n.data(), kTri6L1[kk], kTri6L2[kk]);
    else if (ITYP == kLayeredShellQuad8 && NNOD == 8)
      QUDE30(d1.data(), d2.data(), n.data(), kQuad8Xi[kk], kQuad8Et[kk], kQuad8Xi, kQuad8Et);
    int ierr = 0;
    // With a node count that does not fit the type, neither branch above has filled d1, d2 and n,
    // so RCOS30 must not be called.
    if ((ITYP == kLayeredShellTriangle6 && NNOD != 6) || (ITYP == kLayeredShellQuad8 && NNOD != 8)) ierr = -1;
    if (ierr == 0)
      RCOS30(x, x + 27, x + 54, d1.data(), d2.data(), n.data(), dircos.data(), IINT, k, NNOD, 0, iw, 0, ierr);
    if (ierr != 0) {
      rep.called = "RCOS30";
      rep.expl1 = "Not possible to calc. nodal direction cosines in nodal";
      rep.expl2 = "surface of layered shell element in global model";
      fullHead();
      return ierr;
    }
  }
  return 0;
}

// The layer references of the element's GSLAYER record.
int LayerStackReader::LayerList(std::vector<int>& layers) {
  int status = ReadRecord("GSLAYER ", IGEO, buf, nwg);
  if (status != 0) return readFailed("GRES73", "GSLAYER ", IGEO, 0, status);
  // Word 3 holds the number of layers. A record too short to have it gives -1, which the test for
  // fewer than one layer below turns into a read failure.
  const int nlay = nwg >= 3 ? Rounded(buf[2]) : -1;
  // Tested before the length check, so that an oversized stack is reported with its layer count
  // and the limit.
  if (nlay > kMaxLayers) {
    consistency("No. of layers in a layered shell element in the global model",
                "is greater than max no. of layers in layered elements.");
    shortHead();
    rep.labels.push_back(Line(Line("RECORD TYPE:", "GSLAYER "), ", WITH REF. NO.:"));
    rep.labels.push_back("NO. OF LAYERS:");
    rep.labels.push_back("MAX. NO. OF LAYERS:");
    rep.values.insert(rep.values.end(), {IGEO, nlay, kMaxLayers});
    return -1;
  }
  // A record without layers, or shorter than its layer list, cannot give a stack.
  if (nlay < 1 || 3 + nlay > nwg) return readFailed("GRES73", "GSLAYER ", IGEO, 0, -1);
  // The references follow the count, the first in word 4: with 4 layers they are buf[3] to buf[6],
  // and the record needs at least 7 words. They are copied because reading the first layer
  // overwrites the buffer.
  layers.assign(static_cast<std::size_t>(nlay), 0);
  for (int l = 1; l <= nlay; ++l)
    layers[static_cast<std::size_t>(l - 1)] = Rounded(buf[static_cast<std::size_t>(2 + l)]);
  return 0;
}

// The record of layer L (reference LAYER), a plate or else a stiffener, and
// its eccentricity and thickness (or cross-section) references, checked
// against the element's nodes.
int LayerStackReader::LayerReferences(int l, int layer, bool& plate, std::vector<int>& ecc, std::vector<int>& thick) {
  plate = true;
  int status = ReadRecord("GSLPLATE", layer, buf, nwg);
  // Only a reference that is not found, or an empty record, means the layer may be a stiffener.
  // Another status is a real read failure and must not be hidden by a second lookup.
  if (status == kRecReferenceOutsideTable || status == kRecEmpty) {
    plate = false;
    status = ReadRecord("GSLSTIFF", layer, buf, nwg);
    if (status != 0) return readFailed("GRES73", "GSLSTIFF", layer, l, status);
  } else if (status != 0) {
    return readFailed("GRES73", "GSLPLATE", layer, l, status);
  }
  const std::string_view record = plate ? "GSLPLATE" : "GSLSTIFF";
  // Takes one-based word numbers, so the layout below can be followed in the record's own
  // numbering.
  auto word = [&](int w) { return Rounded(buf[static_cast<std::size_t>(w - 1)]); };
  if (nwg < 6) return readFailed("GRES73", record, layer, l, -1);
  // The record is two lists, each led by its count. With 1 eccentricity and 4 thicknesses, word 5
  // is 1, word 6 the eccentricity, word 7 is 4 and words 8 to 11 the thicknesses, 11 words in all.
  // The first count is checked before it is used to find the second.
  const int ne = word(5);
  if (ne < 0 || 6 + ne > nwg) return readFailed("GRES73", record, layer, l, -1);
  const int ncount = word(6 + ne);
  auto layerHead = [&](std::string_view label, int value) {
    shortHead();
    rep.labels.insert(rep.labels.end(), {"LAYER NO.:", std::string(label), "NO. OF ELEM. NODES:"});
    rep.values.insert(rep.values.end(), {l, value, NNOD});
  };
  // A plate may have one thickness for the element or one per node, while a stiffener has exactly
  // one cross-section; Thicknesses relies on this when it takes the first entry.
  if (plate) {
    if (ncount != 1 && ncount != NNOD) {
      consistency("No. of thickn. for a layer in a layered shell element in",
                  "the global model is not 1 or number ofelem. nodes.");
      layerHead("NO. OF THICKNESSES:", ncount);
      return -1;
    }
  } else if (ncount != 1) {
    consistency("Only one cross sect. allowed for stiffener of layered",
                "shell elem. Problem in the global model Results File.");
    fullHead();
    rep.labels.insert(rep.labels.end(), {"LAYER NO.:", "NO. OF CROSS SECTIONS:"});
    rep.values.insert(rep.values.end(), {l, ncount});
    return -1;
  }
  // Also refuses a count of 0. With 1 or NNOD entries, the node index in Offsets stays within the
  // per-node arrays.
  if (ne != 1 && ne != NNOD) {
    consistency("No. of eccentr. for a layer in a layered shell element in",
                "the global model is not 1 or number ofelem. nodes.");
    layerHead("NO. OF ECCENTRICITIES:", ne);
    return -1;
  }
  if (6 + ne + ncount > nwg) return readFailed("GRES73", record, layer, l, -1);
  // Copied out of the buffer, since Thicknesses and Offsets read further records into it.
  ecc.assign(static_cast<std::size_t>(ne), 0);
  thick.assign(static_cast<std::size_t>(ncount), 0);
  for (int k = 1; k <= ne; ++k) ecc[static_cast<std::size_t>(k - 1)] = word(5 + k);
  for (int k = 1; k <= ncount; ++k) thick[static_cast<std::size_t>(k - 1)] = word(6 + ne + k);
  return 0;
}

// Thicknesses of layer L at the nodes: from its GELTH records for a plate,
// one for all nodes or one each, or the height of a stiffener's section.
int LayerStackReader::Thicknesses(int l, bool plate, const std::vector<int>& thick, std::array<double, kMaxNodes>& t) {
  const int ncount = static_cast<int>(thick.size());
  if (plate) {
    for (int k = 1; k <= ncount; ++k) {
      const int ref = thick[static_cast<std::size_t>(k - 1)];
      int status = ReadRecord("GELTH   ", ref, buf, nwg);
      if (status == 0 && nwg < 3) status = -1;
      if (status != 0) return readFailed("GRES73", "GELTH   ", ref, l, status);
      // A single thickness goes to all eight slots, of which LayerStack looks at the first NNOD.
      if (ncount == 1) t.fill(buf[2]);
      else t[static_cast<std::size_t>(k - 1)] = buf[2];
    }
  } else {
    // A stiffener has no thickness record; word 3 of its section record is taken as the layer's
    // thickness at all nodes.
    const int section = thick[0];
    const std::array<std::int32_t, 1> keys = {section};
    std::int32_t found = 0, st = 0;
    VKTGRS("GBARM   ", 0, keys, 1, buf, kBufferWords, found, st);
    if (st == kRecLongerThanBuffer) st = 0;
    if (st != 0) return readFailed("VKTGRS", "GBARM   ", section, l, st);
    t.fill(buf[2]);
  }
  return 0;
}

// Offsets of layer L along the local z axis at the nodes, from its GECC
// records, one for all nodes or one each; a layer without one has none.
int LayerStackReader::Offsets(int l, int nlay, const std::vector<int>& ecc, std::array<double, kMaxNodes>& e) {
  const int ne = static_cast<int>(ecc.size());
  for (int k = 1; k <= ne; ++k) {
    const int ref = ecc[static_cast<std::size_t>(k - 1)];
    // Reference 0 means no eccentricity. The node keeps the 0 that LayerStack put into the array
    // for this layer.
    if (ref == 0) continue;
    int status = ReadRecord("GECC    ", ref, buf, nwg);
    if (status == 0 && nwg < 4) status = -1;
    if (status != 0) return readFailed("GRES73", "GECC    ", ref, l, status);
    const int kind = Rounded(buf[2]);
    // Kind 2 ends the work with an error, kind 1 supplies the offset in word 4, and other kinds
    // leave the offset at 0.
    if (kind == 2) {
      consistency("Eccentricities only in local Z-dir. impl. for layered",
                  "shell elem. Problem in the global model Results File.");
      fullHead();
      rep.labels.insert(rep.labels.end(), {"NO. OF LAYERS:", "LAYER NO.:"});
      rep.values.insert(rep.values.end(), {nlay, l});
      return -1;
    }
    if (kind != 1) continue;
    if (ne == 1) e.fill(buf[3]);
    else e[static_cast<std::size_t>(k - 1)] = buf[3];
  }
  return 0;
}

// The layer stack proper: the lowest and highest faces of the layers at
// every node give the thickness and the offset of the element; fills REP on
// a failure and returns its status.
int LayerStack(int IEXT, int IINT, int ITYP, int IGEO, int ISUP, int NNOD, std::span<const double> XYZ, int& NECC,
               std::span<double> THK, std::span<double> OFF, std::span<double> ECC, Report& rep) {
  // Allocated once and shared by all calls, so two stacks cannot be worked out at the same time.
  static std::vector<float> buf(kBufferWords);
  LayerStackReader r{IEXT, IINT, ITYP, IGEO, ISUP, NNOD, rep, buf};

  if (NNOD < 1 || NNOD > kMaxNodes) {
    rep.expl1 = "Number of nodes of layered shell element in global model";
    rep.expl2 = "is outside 1 to 8.";
    r.fullHead();
    rep.labels.push_back("NO. OF ELEM. NODES:");
    rep.values.push_back(NNOD);
    return -1;
  }
  const auto nn = static_cast<std::size_t>(NNOD);
  std::array<double, kMaxNodes> zlo{}, zhi{};
  // Starting values beyond real dimensions, so the first layer replaces both. LayerList guarantees
  // at least one layer.
  zlo.fill(1e30);
  zhi.fill(-1e30);

  std::array<double, kMaxNodes * 9> dircos{};
  // For other types no normals are worked out, and ECC keeps the zeros THILAY gave it.
  const bool curved = ITYP == kLayeredShellTriangle6 || ITYP == kLayeredShellQuad8;
  if (curved)
    if (const int ierr = r.NodalNormals(XYZ, dircos); ierr != 0) return ierr;

  std::vector<int> layers;
  if (const int status = r.LayerList(layers); status != 0) return status;
  const int nlay = static_cast<int>(layers.size());

  for (int l = 1; l <= nlay; ++l) {
    const int layer = layers[static_cast<std::size_t>(l - 1)];
    bool plate = true;
    std::vector<int> ecc, thick;
    if (const int status = r.LayerReferences(l, layer, plate, ecc, thick); status != 0) return status;
    // One nonzero reference in a layer is enough, even if the offset read for it is 0. NECC may
    // therefore be set already when a later step fails.
    if (std::any_of(ecc.begin(), ecc.end(), [](int e) { return e != 0; })) NECC = NNOD;
    // Zeroed anew for each layer; otherwise a node without an eccentricity would inherit the
    // previous layer's offset.
    std::array<double, kMaxNodes> t{}, e{};
    if (const int status = r.Thicknesses(l, plate, thick, t); status != 0) return status;
    if (const int status = r.Offsets(l, nlay, ecc, e); status != 0) return status;
    for (std::size_t i = 0; i < nn; ++i) {
      // Only the outermost faces count, so overlaps are not added twice and gaps are included. A
      // plate of 10 at offset 0 spans -5 to 5 and a stiffener of 20 at -15 spans -25 to -5:
      // together -25 to 5, so thickness 30 and offset -10.
      zlo[i] = std::min(zlo[i], e[i] - t[i] / 2);
      zhi[i] = std::max(zhi[i], e[i] + t[i] / 2);
    }
  }

  // Views the cosines with the same node count that was given to RCOS30; the two must agree for
  // the indices to find the right axis.
  const geom::NodeAxes<double> axes{dircos.data(), NNOD};
  for (std::size_t i = 0; i < nn; ++i) {
    THK[i] = zhi[i] - zlo[i];
    OFF[i] = (zhi[i] + zlo[i]) / 2;
    if (curved)
      for (int c = 1; c <= 3; ++c)
        ECC[3 * i + static_cast<std::size_t>(c - 1)] = OFF[i] * axes(static_cast<int>(i) + 1, 3, c);
  }
  return 0;
}

}  // namespace

void THILAY(int IEXT, int IINT, int ITYP, int IGEO, int ISUP, int NNOD, std::span<const double> XYZ, int& NECC,
            std::span<double> THK, std::span<double> OFF, std::span<double> ECC, int& STATUS) {
  NECC = 0;
  STATUS = 0;
  // Results are written only after all layers have been read, so on a failure these three outputs
  // stay zero.
  ZERM11(THK, static_cast<std::int32_t>(THK.size()), 1);
  ZERM11(ECC, static_cast<std::int32_t>(ECC.size()), 1);
  std::fill(OFF.begin(), OFF.end(), 0.0);
  Report rep;
  rep.status = LayerStack(IEXT, IINT, ITYP, IGEO, ISUP, NNOD, XYZ, NECC, THK, OFF, ECC, rep);
  // These are views of the strings in rep, which must stay unchanged until STAREP has printed
  // them.
  std::vector<std::string_view> labels(rep.labels.begin(), rep.labels.end());
  STAREP(rep.called, "THILAY", rep.expl1, rep.expl2, labels, rep.values, static_cast<int>(labels.size()), rep.status);
  // Runs after STAREP because it replaces the detailed status: the caller gets 0 or -1.
  STATUS = CALERR(rep.status, rep.called, "THILAY", "layered elem. thickn./ecc");
}

}  // namespace korvel
