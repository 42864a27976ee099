#include "display/modeldisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "display/envdisplay.h"
#include "display/modelpick.h"
#include "display/recordrun.h"
#include "display/resultvalues.h"
#include "display/stfcommand.h"
#include "display/view.h"
#include "display/vtfmodel.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "frame/selection.h"
#include "graphics/drivers/device_table.h"
#include "graphics/kernel/attributes.h"
#include "frame/superelements.h"
#include "modeldir/records.h"
#include "platform/bigarray.h"
#include "qb/src/accessors.h"
#include "qb/src/gather.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/generation.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "session/engine_hooks.h"
#include "drawing/destination.h"
#include "drawing/elements.h"
#include "drawing/state.h"
#include "drawing/hidden.h"
#include "drawing/pick.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace {

constexpr std::string_view kDisplay = "KVDISP";

// The arrays a display fills with every element or node of a model: large,
// filled in one pass.
template <typename T>
using Array = platform::BigVector<T>;

// The external number and coordinates of each node of the file, read once
// for a display of all its elements (an element names its nodes by their
// internal numbers, and neighbouring elements share them).
struct NodeTable {
  Array<int32_t> number;  // by internal number - 1
  Array<float> xyz;
  Array<char> ok;  // both records read with their words
};

// What the command keeps from call to call: the last display and its
// choices, the presentation and labels, and the model's cube.
struct DisplayState {
  int kind = -1;
  std::string presentation = "Wireframe";
  float resolution = 1.0f;
  bool memFlag = false, matFlag = false, nodFlag = false;
  bool first = true;
  std::array<float, 6> box{};
  std::string run, parameterName = "USFmax", rangeText, rangeWord = "ABOVE";
  int parameter = 0;
  bool parameterStoodIn = false;  // the dialog's parameter was unknown: USFmax shown instead
  float limit1 = 0.8f, limit2 = 0.0f;
  // How many elements or hot spots the last result display drew in each
  // class colour: red, yellow, green.
  std::array<int, 3> classCounts{};
  // The elements of the last wireframe or hidden display of all elements,
  // as read from the results file, with the record layer's generation then.
  struct ReadElements {
    bool kept;
    std::uint64_t generation;
    int nel, nnodes;
    Array<int32_t> number, type, nnod;  // per element
    Array<std::size_t> first;           // its first node in AT
    Array<int32_t> at;                  // each node's place in the node table
    NodeTable nodes;                    // the node table the elements were read from
    ReadElements() : kept(false), generation(0), nel(0), nnodes(0) {}
  } read;
  // The nodes the model's cube was found from, with the record layer's
  // generation then, for the drawing of all elements that follows it.
  NodeTable cubeNodes;
  std::uint64_t cubeGeneration = 0;
  bool cubeKept = false;
  // The MEM record of each internal element number that the last drawing
  // of all elements read, kept (through the database's door) for the
  // drawings that follow while no record it rests on changes.
  struct Members {
    QbKept kept;
    int nel = -1;
    std::vector<int> list;
  } members;
};

DisplayState& State() { return ModuleState<DisplayState, Lifetime::Program, ResetLayer::Session>::Get(); }

std::string Trim(std::string_view s) {
  s = PaddedTrim(s);
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

void ActionLine(std::string_view action) {
  MSGPUT("KVDISP: Action code =");
  MSGADD(1, action);
}

// A routine of the drawing module or the interface that failed.
void Failed(std::string_view routine, int status, std::string_view action) {
  MSGPUT("KVDISP: Error returned from ");
  MSGADD(1, routine);
  MSGADD(1, "=");
  MSGADI(1, status);
  ActionLine(action);
  MSGUSE(2);
}

int Round(float v) { return RecordWordToInt(v); }

int ReadRecord(const char* type, int ref, std::vector<float>& rec, std::int32_t& nwg) {
  const std::array<std::int32_t, 1> iref = {ref};
  std::int32_t st = 0;
  GRES73(type, nwg, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
  if (st == kRecLongerThanBuffer) st = 0;
  return st;
}

// One element of the results file read for drawing: external number, type,
// node numbers and the corner coordinates.
struct ModelElement {
  int number = 0, type = 0, nnod = 0;
  std::vector<int32_t> nodes;
  std::vector<float> xyz;
  std::vector<int32_t> at;  // each node's place in the node table it was read from
  // The element-type table's node count (and status) for the type read
  // last: the table is constant, and a model's elements come in long runs
  // of one type.
  int tableType = -1, tableNnod = 0, tableIerr = 0;
};

NodeTable ReadNodeTable(int nnodes) {
  DisplayState& s = State();
  if (s.cubeKept) {
    // The nodes of the cube just found, when the records are the same.
    s.cubeKept = false;
    if (s.cubeGeneration == RecordLayerGeneration() && s.cubeNodes.ok.size() == static_cast<std::size_t>(nnodes))
      return std::move(s.cubeNodes);
  }
  NodeTable t;
  const auto n = static_cast<std::size_t>(std::max(nnodes, 0));
  t.number.assign(n, 0);
  t.xyz.assign(3 * n, 0.0f);
  t.ok.assign(n, 0);
  std::vector<float> scratch;
  std::span<const float> c;
  RecordRun numbers("GNODE", 16), coords("GCOORD", 16);
  for (std::size_t i = 0; i < n; ++i) {
    std::int32_t w = 0;
    const int ref = static_cast<int>(i) + 1;
    if (numbers.View(ref, 16, scratch, c, w) != 0 || w < 2) continue;
    t.number[i] = Round(c[1]);
    if (coords.View(ref, 16, scratch, c, w) != 0 || w < 5) continue;
    for (std::size_t a = 0; a < 3; ++a) t.xyz[3 * i + a] = c[2 + a];
    t.ok[i] = 1;
  }
  return t;
}

// The words an element record is read into.
constexpr std::int32_t kElementWords = 1100;

// Element INTERNAL of the file. 0 read; 1 the record cannot be read; 2 its
// node list does not hold the type's node count or names a node outside
// the file's NNODES (reported by the caller). The nodes come from NODES
// when given, else from the file. REC is the element record's buffer.
int ReadModelElement(int internal, int nnodes, ModelElement& e, std::vector<float>& rec,
                     const NodeTable* nodes = nullptr, RecordRun* elements = nullptr) {
  std::int32_t nwg = 0;
  // The record's words: the run's own, or REC as the one-by-one read fills it.
  std::span<const float> words;
  int got = 0;
  if (elements != nullptr) {
    got = elements->View(internal, kElementWords, rec, words, nwg);
  } else {
    if (rec.size() != kElementWords) rec.resize(kElementWords);
    got = ReadRecord("GELMNT1", internal, rec, nwg);
    words = rec;
  }
  if (got != 0 || nwg < 5) return 1;
  e.number = Round(words[1]);
  e.type = Round(words[3]);
  if (e.type != e.tableType) {
    e.tableNnod = 0;
    e.tableIerr = 0;
    ELNNOD(e.type, e.tableNnod, e.tableIerr);
    e.tableType = e.type;
  }
  e.nnod = e.tableNnod;
  const int ierr = e.tableIerr;
  if (ierr != 0 || e.nnod <= 0 || nwg < 5 + e.nnod) return 2;
  // Sized, not cleared: every entry is written below before the element is
  // used, and an element left unread is not drawn.
  const auto n = static_cast<std::size_t>(e.nnod);
  if (e.nodes.size() != n) e.nodes.resize(n);
  if (e.xyz.size() != 3 * n) e.xyz.resize(3 * n);
  if (nodes != nullptr) {
    // From the node table, through pointers held in locals: the stores
    // into the element cannot then be taken to change the table.
    if (e.at.size() != n) e.at.resize(n);
    const int32_t* const number = nodes->number.data();
    const float* const from = nodes->xyz.data();
    const char* const ok = nodes->ok.data();
    int32_t* const to = e.nodes.data();
    int32_t* const at = e.at.data();
    float* const xyz = e.xyz.data();
    for (std::size_t k = 0; k < n; ++k) {
      const int ref = Round(words[5 + k]);
      if (ref < 1 || ref > nnodes) return 2;
      const auto i = static_cast<std::size_t>(ref - 1);
      if (ok[i] == 0) return 2;
      at[k] = ref - 1;
      to[k] = number[i];
      xyz[3 * k] = from[3 * i];
      xyz[3 * k + 1] = from[3 * i + 1];
      xyz[3 * k + 2] = from[3 * i + 2];
    }
    return 0;
  }
  std::vector<float> c(16);
  for (int k = 0; k < e.nnod; ++k) {
    const int ref = Round(words[static_cast<std::size_t>(5 + k)]);
    if (ref < 1 || ref > nnodes) return 2;
    const auto kk = static_cast<std::size_t>(k);
    std::int32_t w = 0;
    if (ReadRecord("GNODE", ref, c, w) != 0 || w < 2) return 2;
    e.nodes[kk] = Round(c[1]);
    if (ReadRecord("GCOORD", ref, c, w) != 0 || w < 5) return 2;
    for (std::size_t a = 0; a < 3; ++a) e.xyz[3 * kk + a] = c[2 + a];
  }
  return 0;
}

// Adds element E, read from the node table, to what a display keeps of its
// records: the node numbers and coordinates stay in the table, kept with
// the elements.
void Keep(DisplayState::ReadElements& kept, const ModelElement& e) {
  kept.number.push_back(e.number);
  kept.type.push_back(e.type);
  kept.nnod.push_back(e.nnod);
  kept.first.push_back(kept.at.size());
  // Room for the elements reserved for, with this one's node count each.
  if (kept.at.empty()) kept.at.reserve(static_cast<std::size_t>(e.nnod) * kept.number.capacity());
  kept.at.insert(kept.at.end(), e.at.begin(), e.at.end());
}

int CountOf(const char* group) {
  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73(group, nrec, sizes, nref, ierr);
  return ierr == 0 ? nrec : 0;
}

// Calls FOUND(internal element number, MEM record address) for each MEM
// record of directory 2 that names an element, in storage order. Where the
// quick pass gives up on a record, the records are found again from the
// first: a record may then be found twice, in the same order (the callers
// keep the first they find of each element).
template <class Found>
void ForEachMember(Found found) {
  const ScopedDirectory in(2);
  const YxField memCon = YxResolve("MEM.CON");
  if (!memCon.ok) return;
  // The first value of the field of every record in one pass: read in
  // place where the file holds the pages the page area does not (counted as
  // the accessors count them), else as the accessors read.
  std::size_t gathered = 0;
  const std::array<QbWordsColumn, 1> column{{{memCon.fld, 1}}};
  const bool inPlace = QbGatherFirstWords(
      memCon.tab, column, [&](std::span<const int32_t> batch, const int32_t* lengths, const int32_t* words) {
        gathered += batch.size();
        for (std::size_t r = 0; r < batch.size(); ++r)
          if (lengths[r] >= 1) found(words[r], batch[r]);
      });
  if (inPlace) {
    QbKept::CountCalls(memCon.tab, static_cast<int>(gathered));
    return;
  }
  std::vector<int32_t> records;
  std::vector<QbFirstValue> values;
  const std::array<int, 1> fields = {memCon.fld};
  QbGatherFirstValues(memCon.tab, fields, records, values);
  for (std::size_t r = 0; r < records.size() && r < values.size(); ++r)
    if (values[r].length >= 1) found(values[r].value, records[r]);
}

// The MEM record address of each internal element number (directory 2):
// the first record that names the element.
std::map<int, int> MemberOfElement() {
  std::map<int, int> out;
  ForEachMember([&out](int element, int record) { out.emplace(element, record); });
  return out;
}

// The same for the internal numbers 1 to NEL, by number (0: none).
std::vector<int> MembersOfElements(int nel) {
  std::vector<int> out(static_cast<std::size_t>(std::max(nel, 0)) + 1, 0);
  ForEachMember([&out, nel](int element, int record) {
    if (element >= 1 && element <= nel && out[static_cast<std::size_t>(element)] == 0)
      out[static_cast<std::size_t>(element)] = record;
  });
  return out;
}

// MembersOfElements(NEL), read again only when a record of the tables the
// last reading read was written, made or deleted since; a list used again
// counts the accesses of that reading.
const std::vector<int>& KeptMembersOfElements(int nel) {
  DisplayState::Members& m = State().members;
  const ScopedDirectory in(2);
  if (m.nel == nel && m.kept.Holds()) {
    m.kept.Use();
    return m.list;
  }
  m.nel = -1;
  {
    const QbKept::Reading reading(m.kept);
    m.list = MembersOfElements(nel);
  }
  m.kept.OnTablesRead();
  m.nel = nel;
  return m.list;
}

// Attaches the labels of element E to object ID: its external number after
// LEAD (MEMFLG), its MATERIAL name where one is given and CENTRE at its
// centre, at most two lines, and at node k its external number (NODFLG) and
// NODES[k-1] where that is not blank.
void Labels(int id, const ModelElement& e, bool memflg, bool nodflg, std::string_view centre,
            std::string_view lead = "", std::span<const std::string> nodes = {}, std::string_view material = {}) {
  // Nothing to attach: no label is asked for.
  if (!memflg && !nodflg && centre.empty() && material.empty() && nodes.empty()) return;
  std::vector<std::string> lines;
  if (memflg) lines.push_back(std::string(lead) + std::to_string(e.number));
  if (!material.empty()) {
    // An element keeps two label lines: with its number and its value
    // shown too, the material name shares the number's line.
    if (memflg && !centre.empty()) lines.back() += std::string(" ") + std::string(material);
    else lines.push_back(std::string(lead) + std::string(material));
  }
  if (!centre.empty()) lines.emplace_back(centre);
  if (!lines.empty()) {
    const std::array<std::string_view, 2> texts = {lines[0], lines.size() > 1 ? lines[1] : std::string_view()};
    SKSLAB(id, 0, static_cast<int32_t>(std::min<std::size_t>(lines.size(), 2)), texts);
  }
  for (int k = 0; k < e.nnod && k < 30; ++k) {
    std::array<std::string, 2> t;
    std::size_t n = 0;
    if (nodflg) t[n++] = std::to_string(e.nodes[static_cast<std::size_t>(k)]);
    if (static_cast<std::size_t>(k) < nodes.size() && !nodes[static_cast<std::size_t>(k)].empty())
      t[n++] = nodes[static_cast<std::size_t>(k)];
    if (n == 0) continue;
    const std::array<std::string_view, 2> texts = {t[0], t[1]};
    SKSLAB(id, k + 1, static_cast<int32_t>(n), texts);
  }
}

void Skipped(int internal, int number, int why) {
  if (why == 1) {
    MSGPUT("Element skipped, its record cannot be read:");
    MSGADI(1, internal);
  } else {
    MSGPUT("Element skipped, its node list does not fit");
    MSGPUT("its type or the nodes of the file. Element");
    MSGADI(1, number);
  }
  MSGUSE(1);
}

// Colour name of drawing object OBJECT (to restore it afterwards).
std::string Colour(std::string_view object) {
  Chars<24> c;
  SKOCOL("GET", object, 0, c.span());
  const std::string t = Trim(c.view());
  return t.empty() ? std::string("DEFAULT") : t;
}
void SetColour(std::string_view object, std::string_view name) {
  Chars<24> c(name);
  SKOCOL("PUT", object, 0, c.span());
}

// The first material name of MEM record MEM, trimmed; empty when it has none.
std::string MaterialOf(int mem) {
  const YxField mat = YxResolve("MEM.MAT");
  if (!mat.ok || mem == JNOADR) return {};
  constexpr int kNames = 5;
  std::vector<char> texts(kNames * 8, ' ');
  int nval = 0, nch = 0;
  QBFCA1(JGET, mat.tab, mem, mat.fld, std::span<char>(texts), kNames, nval, nch, 8);
  if (nval < 1) return {};
  return Trim(std::string_view(texts.data(), 8));
}

// The worst usage-factor record of each element of run RUNREC, by internal
// element number.
struct ElementUsage {
  float usage = 0.0f;
  int use = 0, mem = 0;  // its USE and MEM records
};
std::map<int, ElementUsage> RunUsage(int runRecord) {
  std::map<int, ElementUsage> out;
  const ScopedDirectory in(2);
  const YxField useRun = YxResolve("USE.RUN"), useMem = YxResolve("USE.MEM"), useRea = YxResolve("USE.REA"),
                memNam = YxResolve("MEM.NAM"), memCon = YxResolve("MEM.CON");
  if (!useRun.ok || !useMem.ok || !useRea.ok || !memNam.ok || !memCon.ok) return out;
  for (int iarec = JNOADR;;) {
    QBADAD(useRun.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    if (YxGetInt(useRun, iarec, 0) != runRecord) continue;
    std::string member(8, ' ');
    int n = 8;
    QBFC1(JGET, useMem.tab, iarec, useMem.fld, std::span<char>(member), n);
    const std::string name = Trim(member);
    const std::string right = std::string(8 - std::min<std::size_t>(name.size(), 8), ' ') + name.substr(0, 8);
    const int mem = YxFindKey(memNam, right, 8);
    if (mem == JNOADR) continue;
    std::array<int32_t, 1> con{};
    int got = 0;
    QBFIA1(JGET, memCon.tab, mem, memCon.fld, con, 1, got);
    if (got < 1) continue;
    float usage = 0.0f;
    QBFR1(JGET, useRea.tab, iarec, useRea.fld, usage);
    auto it = out.find(con[0]);
    if (it == out.end() || std::fabs(usage) > std::fabs(it->second.usage)) out[con[0]] = {usage, iarec, mem};
  }
  return out;
}

// The hot spots of run RUNREC: each HOT record with the usage factor of its
// hot-spot point (the record of position 1; the read-out points' records
// are not drawn again).
struct HotUsage {
  int hot = 0;
  float usage = 0.0f;
};
std::vector<HotUsage> RunHotSpots(int runRecord) {
  std::vector<HotUsage> out;
  const ScopedDirectory in(2);
  const YxField useRun = YxResolve("USE.RUN"), useHot = YxResolve("USE.HOT"), usePos = YxResolve("USE.POS"),
                useRea = YxResolve("USE.REA");
  if (!useRun.ok || !useHot.ok || !usePos.ok || !useRea.ok) return out;
  for (int iarec = JNOADR;;) {
    QBADAD(useRun.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    if (YxGetInt(useRun, iarec, 0) != runRecord) continue;
    const int hot = YxGetInt(useHot, iarec, 0);
    if (hot <= 0 || YxGetInt(usePos, iarec, 1) > 1) continue;
    float usage = 0.0f;
    QBFR1(JGET, useRea.tab, iarec, useRea.fld, usage);
    out.push_back({hot, usage});
  }
  return out;
}

bool InRange(const DisplayState& s, float v) {
  if (s.rangeWord == "ABOVE") return v >= s.limit1;
  if (s.rangeWord == "BELOW") return v <= s.limit1;
  return v >= s.limit1 && v <= s.limit2;
}

// The class colour of a shown element or hot spot: red when RED (a usage
// factor of 1.0 or more, a life up to the design life), otherwise yellow
// when its value SHOWN is in the display's range and green when it is not.
std::string_view ClassColour(const DisplayState& s, bool red, float shown) {
  if (red) return "RED";
  return InRange(s, shown) ? "YELLOW" : "GREEN";
}

std::string UsageLabel(float u) {
  if (u <= -99.0f) return "Euler";
  return KvResultLabel(u);
}

// One element of a result display: what is drawn, its class colour, the
// text at its centre and the id it is drawn under.
struct ResultElement {
  ModelElement e;
  std::string_view colour;
  std::string label;
  std::string material;                 // the first material name, when it is shown
  std::vector<std::string> nodeLabels;  // at node k, index k-1
  int id = 0;
  float value = 0.0f;  // the element's value of the parameter, for the order of its labels
};

// The colour and node labels of element R for the parameter of the display
// from its check points' value table ROWS; U the usage factor of its USE
// record, LIFE the run's design life.
void PointValues(const DisplayState& s, const std::vector<KvValueRow>& rows, float u, float life, ResultElement& r) {
  const int code = s.parameter;
  r.nodeLabels.assign(static_cast<std::size_t>(r.e.nnod), std::string());
  std::vector<float> slotUsage(static_cast<std::size_t>(r.e.nnod), -1.0f);
  float element = 0.0f;
  bool first = true;
  for (const KvValueRow& row : rows) {
    float v = KvValue(row, code);
    if (code == 2) v = std::min(v, life / 1.0e-20f);
    if (first) element = v;
    else if (code == 1) element = std::max(element, v);
    else if (code == 2) element = std::min(element, v);
    first = false;
    // The row's own check point (rows of coinciding points may be gone).
    const int node = KvCheckPointNode(r.e.type, static_cast<int>(std::lround(KvValue(row, 4))));
    if (node < 1 || node > r.e.nnod) continue;
    const std::size_t k = static_cast<std::size_t>(node - 1);
    const float usage = KvValue(row, 1);
    if (slotUsage[k] >= 0.0f && usage <= slotUsage[k]) continue;
    slotUsage[k] = usage;
    r.nodeLabels[k] = InRange(s, v) ? KvResultLabel(v) : std::string();
  }
  r.value = element;
  if (code == 2) {
    r.colour = ClassColour(s, std::fabs(element) <= life, element);
  } else {
    r.colour = ClassColour(s, std::fabs(u) >= 1.0f, element);
  }
}

// Fills the faces of element E (surfaces and solids) with the display's
// polygon-surface colour, shrunk towards its centre by the display's
// factor as the element itself is drawn.
void FillFaces(const ModelElement& e) {
  int dim = 0, ierr = 0;
  ELDIMN(e.type, dim, ierr);
  if (ierr != 0 || dim < 2 || e.nnod < 3) return;
  float f = 1.0f;
  SKOSRK("G", f);
  std::array<double, 3> g{};
  for (int i = 0; i < e.nnod; ++i)
    for (std::size_t a = 0; a < 3; ++a) g[a] += e.xyz[3 * static_cast<std::size_t>(i) + a] / e.nnod;
  int nfaces = 1;
  if (dim == 3) ELDIMK(e.type, nfaces);
  for (int face = 1; face <= nfaces; ++face) {
    std::array<int, 27> nodes{};
    int k = 0, side = 0;
    ELBNSD(e.type, face, k, nodes, side);
    if (side == 1) {
      k = std::min(e.nnod, 27);
      for (int i = 0; i < k; ++i) nodes[static_cast<std::size_t>(i)] = i + 1;
    } else if (side != 0) {
      break;
    }
    if (k < 3 || k > 10) continue;
    std::vector<float> x, y, z;
    for (int i = 0; i < k; ++i) {
      const std::size_t n = 3 * static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)] - 1);
      if (n + 2 >= e.xyz.size()) return;
      x.push_back(static_cast<float>(g[0] + (e.xyz[n] - g[0]) * f));
      y.push_back(static_cast<float>(g[1] + (e.xyz[n + 1] - g[1]) * f));
      z.push_back(static_cast<float>(g[2] + (e.xyz[n + 2] - g[2]) * f));
    }
    int32_t st = 0;
    SKDEPL(0, 0, {}, x, y, z, k, 1, st);
  }
}

// Draws element E under ID with its outline in COLOUR; the element-edge,
// polygon-surface and line colours in force before are put back on every
// path. STATUS 0, -3 when the drawing failed.
void KvDrawElement(int id, ModelElement& e, std::string_view colour, int& status) {
  status = 0;
  const std::string edge = Colour("ELEMENT-EDGE"), surface = Colour("POLYGON-SURFACE"), line = Colour("LINE");
  SetColour("ELEMENT-EDGE", colour);
  int32_t st = 0;
  SKDELE(id, 0, {}, e.xyz, e.type, st);
  if (st == -1) status = -3;
  SetColour("ELEMENT-EDGE", edge);
  SetColour("POLYGON-SURFACE", surface);
  SetColour("LINE", line);
}

// Starts the message "Display of results for run RUN: COUNT WHAT" about
// COUNT elements of the run; the caller adds its lines and severity.
void CountOfRunMessage(std::string_view run, int count, std::string_view what) {
  MSGPUT("Display of results for run");
  MSGADD(1, run);
  MSGADD(0, ":");
  MSGADI(1, count);
  MSGADD(1, what);
}

// The RUN record of the display's run under its right-adjusted name KEY;
// JNOADR, reported, when the run does not exist.
int FindRun(const DisplayState& s, const std::string& key) {
  int runRecord = JNOADR;
  {
    const ScopedDirectory in(2);
    const YxField runName = YxResolve("RUN.NAM");
    if (runName.ok) runRecord = YxFindKey(runName, key, 8);
  }
  if (runRecord == JNOADR) {
    MSGPUT("Display of results for run");
    MSGADD(1, s.run);
    MSGADD(0, ": the run does not exist");
    MSGUSE(2);
  }
  return runRecord;
}

// Opens the run's stored results when the display shows a parameter other
// than the maximum usage factor (per check point); false, reported, when
// they cannot be shown.
bool OpenRunValues(const DisplayState& s, int runRecord, const std::string& key, std::optional<KvResultRun>& values) {
  if (s.parameter <= 0) return true;
  values.emplace(runRecord, key);
  int st = 0;
  RSSELD(2, st);
  if (values->status() != 0) return false;
  // Only the K-factors and thickness factors are the usage-factor
  // records' own; every other value is a check point's stored result.
  const bool own = s.parameter == 6 || s.parameter == 7 || s.parameter == 8 || s.parameter == 15;
  if (!own && !values->savedResults()) {
    MSGPUT("Display of results for run");
    MSGADD(1, s.run);
    MSGADD(0, ": the run kept no results of its check points;");
    MSGPUT("the values of");
    MSGADD(1, s.parameterName);
    MSGADD(1, "can not be displayed (run it again and save its results).");
    MSGUSE(2);
    return false;
  }
  return true;
}

// The elements of the run's usage table that are shown, and the counts of
// those skipped, without stored results and of a type not displayed.
struct ShownElements {
  std::vector<ResultElement> shown;
  int skipped = 0, unsaved = 0, untyped = 0;
};

// Reads every element of the run's usage table USAGE with its class colour
// and labels: per check point from VALUES when the display shows another
// parameter, the anti-background colour in a hot-spot run, else by its
// maximum usage factor. Directory 2 is current.
ShownElements CollectElements(const DisplayState& s, const std::map<int, ElementUsage>& usage,
                              std::optional<KvResultRun>& values, bool hotRun) {
  const std::map<int, int> members = MemberOfElement();
  const int nnodes = CountOf("GNODE");
  ShownElements out;
  std::vector<float> rec;
  for (const auto& [internal, u] : usage) {
    ResultElement r;
    const int why = ReadModelElement(internal, nnodes, r.e, rec);
    if (why != 0) {
      Skipped(internal, r.e.number, why);
      ++out.skipped;
      continue;
    }
    if (values) {
      KvResultRun::Missing missing = KvResultRun::Missing::kNone;
      const KvElementValues v = values->Values(u.mem, u.use, s.parameter, missing);
      if (missing == KvResultRun::Missing::kResults) ++out.unsaved;
      if (missing == KvResultRun::Missing::kType) ++out.untyped;
      if (!v.shown) continue;
      PointValues(s, v.rows, u.usage, values->designLife(), r);
    } else if (hotRun) {
      r.colour = "ANTI-BACKGROUND";
    } else {
      r.colour = ClassColour(s, std::fabs(u.usage) >= 1.0f, std::fabs(u.usage));
      r.value = std::fabs(u.usage);
      if (InRange(s, std::fabs(u.usage))) r.label = UsageLabel(u.usage);
    }
    if (s.matFlag) r.material = MaterialOf(u.mem);
    const auto m = members.find(internal);
    r.id = m == members.end() ? 0 : m->second;
    out.shown.push_back(std::move(r));
  }
  return out;
}

// Reports the elements left out for want of stored results or a display of
// their type; STATUS 1 when there are any.
void ReportLeftOut(const DisplayState& s, const ShownElements& e, int& status) {
  if (e.unsaved > 0) {
    CountOfRunMessage(s.run, e.unsaved, "elements have no stored results of their check points:");
    MSGPUT("their values are not shown.");
    MSGUSE(2);
    status = 1;
  }
  // Elements whose type has no display of its check points are left out;
  // the display then is not the whole run, which its status says.
  if (e.untyped > 0) {
    CountOfRunMessage(s.run, e.untyped, "elements are of a type whose results are not displayed.");
    MSGUSE(1);
    status = 1;
  }
}

// Draws the hot spots, unshrunk, under their HOT record addresses, coloured
// by their usage factors; the number that could not be drawn.
int DrawHotSpots(const DisplayState& s, const std::vector<HotUsage>& hots) {
  int failed = 0;
  float shrink = 1.0f, one = 1.0f;
  SKOSRK("G", shrink);
  SKOSRK("PST", one);
  for (const HotUsage& h : hots) {
    const float a = std::fabs(h.usage);
    const std::string_view colour = ClassColour(s, a >= 1.0f, a);
    std::array<bool, 4> flags{};
    std::array<std::string, 4> texts;
    if (InRange(s, a)) {
      flags[1] = true;
      texts[1] = UsageLabel(h.usage);
    }
    int st = 0;
    DSPHOT(h.hot, s.memFlag, s.nodFlag, flags, texts, colour, 0, st);
    if (st != 0) ++failed;
  }
  SKOSRK("PST", shrink);
  return failed;
}

// The run's elements coloured by their maximum usage factor: red from 1.0,
// yellow in the range, green outside it, labelled with their usage factor
// where it is in the range. STATUS 0, 1 when the run's results cannot be shown.
void ResultDisplay(bool hidden, int& status) {
  DisplayState& s = State();
  status = 0;
  s.classCounts = {};
  SkCountLabels();
  const std::string key = std::string(8 - std::min<std::size_t>(s.run.size(), 8), ' ') + s.run.substr(0, 8);
  const int runRecord = FindRun(s, key);
  if (runRecord == JNOADR) {
    status = 1;
    return;
  }
  const std::map<int, ElementUsage> usage = RunUsage(runRecord);
  if (usage.empty()) {
    MSGPUT("Display of results for run");
    MSGADD(1, s.run);
    MSGADD(0, ": Use table is empty, results can not be displayed");
    MSGUSE(2);
    status = 1;
    return;
  }
  // In a hot-spot run the hot spots carry the colours; their elements are
  // drawn in the anti-background colour.
  const std::vector<HotUsage> hots = RunHotSpots(runRecord);
  const bool hotRun = !hots.empty();
  if (hotRun && s.parameter > 0) {
    MSGPUT("Display of hotspot results for run");
    MSGADD(1, s.run);
    MSGADD(0, ": only the maximum usage factor of a hotspot run");
    MSGADD(1, "can be displayed.");
    MSGUSE(2);
    status = 1;
    return;
  }
  // A parameter other than the maximum usage factor is shown per check
  // point, from the run's stored results of each element.
  std::optional<KvResultRun> values;
  if (!OpenRunValues(s, runRecord, key, values)) {
    status = 1;
    return;
  }
  const ScopedDirectory in(2);
  ShownElements elements = CollectElements(s, usage, values, hotRun);
  ReportLeftOut(s, elements, status);
  s.classCounts = {};
  const auto count = [&s](std::string_view colour) {
    if (colour == "RED") ++s.classCounts[0];
    if (colour == "YELLOW") ++s.classCounts[1];
    if (colour == "GREEN") ++s.classCounts[2];
  };
  for (const ResultElement& r : elements.shown) count(r.colour);
  for (const HotUsage& h : hots) count(ClassColour(s, std::fabs(h.usage) >= 1.0f, std::fabs(h.usage)));
  // The labels are written in the anti-background colour, legible on every
  // class colour; the display's own colours are put back at the end.
  constexpr std::array<std::string_view, 3> kKept = {"POLYGON-SURFACE", "ELEMENT-CENTROID", "ELEMENT-NODE"};
  std::array<std::string, 3> before;
  for (std::size_t k = 0; k < kKept.size(); ++k) before[k] = Colour(kKept[k]);
  SetColour("ELEMENT-CENTROID", "ANTI-BACKGROUND");
  SetColour("ELEMENT-NODE", "ANTI-BACKGROUND");
  // Without the hidden display the faces are filled with their class colour
  // first, drawn at once beneath everything the elements draw afterwards
  // (outlines and labels, also when these are collected for picking); the
  // hidden display shades its faces itself.
  if (!hidden && !hotRun) {
    for (const ResultElement& r : elements.shown) {
      SetColour("POLYGON-SURFACE", r.colour);
      FillFaces(r.e);
    }
  }
  // Every element drawn from now on is stored for picks on the screen.
  int pick = 1;
  if (!hidden) SKBPCK("ON", pick);
  float label = 0.8f;
  SKOSLP("PST", label);
  // A label that would overprint one written before it is left out, so the
  // elements are drawn with their labels in the order of their values: the
  // failing ones (red) first, then those in the range, then the others,
  // each class from its worst value on (the largest; the shortest life).
  const auto rank = [](std::string_view colour) { return colour == "RED" ? 0 : colour == "YELLOW" ? 1 : 2; };
  std::vector<std::size_t> order(elements.shown.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const ResultElement& x = elements.shown[a];
    const ResultElement& y = elements.shown[b];
    if (rank(x.colour) != rank(y.colour)) return rank(x.colour) < rank(y.colour);
    return s.parameter == 2 ? x.value < y.value : x.value > y.value;
  });
  for (const std::size_t k : order) {
    ResultElement& r = elements.shown[k];
    Labels(r.id, r.e, s.memFlag, s.nodFlag, r.label, " ", r.nodeLabels, r.material);
    int st = 0;
    KvDrawElement(r.id, r.e, r.colour, st);
    if (st != 0) ++elements.skipped;
  }
  if (hotRun) elements.skipped += DrawHotSpots(s, hots);
  if (pick == 0) SKEPCK();
  for (std::size_t k = 0; k < kKept.size(); ++k) SetColour(kKept[k], before[k]);
  label = 1.0f;
  SKOSLP("PST", label);
  if (elements.skipped > 0) status = 1;
}

// The parameters of the dialog: its text, the legend's short name and the
// parameter code (a column of the value table; 0 the maximum usage factor).
struct Parameter {
  std::string_view text, name;
  int code;
};
constexpr std::array<Parameter, 12> kParameters = {{{"Max Usage Factor", "USFmax", 0},
                                                    {"Accumulated Damage", "Usage", 1},
                                                    {"Usage Factor", "Usage", 1},
                                                    {"Fatigue Life", "Life", 2},
                                                    {"Cycles", "Cycles", 17},
                                                    {"Weibull Scale q", "WeibScA", 12},
                                                    {"Weibull Shape h", "WeibShB", 13},
                                                    {"Weibull N", "WeibullN", 14},
                                                    {"Thickness Correction", "ThiCor", 15},
                                                    {"Axial Stress K-factor", "Axial-K", 6},
                                                    {"Bending Stress K-factor", "Bending-K", 7},
                                                    {"Shear Stress K-factor", "Shear-K", 8}}};

void ReadResultChoices(std::string_view action, int& status) {
  DisplayState& s = State();
  int xs = 0;
  Chars<30> text;
  XSGTXT("RunNam", text.span(), xs);
  if (xs != 0 || Trim(text.view()).empty()) {
    MSGPUT("Blank Run Name specified");
    MSGUSE(2);
    status = 1;
    return;
  }
  s.run = Trim(text.view());
  Chars<30> par;
  XSGALT("ParNam", par.span(), xs);
  if (xs != 0) {
    Failed("XSGALT", xs, action);
    status = 1;
    return;
  }
  const std::string p = Trim(par.view());
  const auto known = p.empty() ? kParameters.begin()
                               : std::find_if(kParameters.begin(), kParameters.end(),
                                              [&p](const Parameter& k) { return k.text == p; });
  if (known == kParameters.end()) {
    MSGPUT("Given parameter is not implemented.");
    MSGPUT("Given parameter");
    MSGADD(1, p);
    MSGADD(1, "is ignored.");
    MSGUSE(1);
    s.parameterName = "USFmax";
    s.parameter = 0;
  } else {
    s.parameterName = std::string(known->name);
    s.parameter = known->code;
  }
  s.parameterStoodIn = known == kParameters.end();
  Chars<30> range;
  XSGALT("Range", range.span(), xs);
  s.rangeText = Trim(range.view());
  float v = 0.0f;
  if (s.rangeText == "Above") {
    s.rangeWord = "ABOVE";
    s.limit1 = 0.8f;
    XSGREA("Above", s.limit1, xs);
  } else if (s.rangeText == "Below") {
    s.rangeWord = "BELOW";
    s.limit1 = 0.5f;
    XSGREA("Below", s.limit1, xs);
  } else if (s.rangeText == "Between") {
    s.rangeWord = "BETWEEN";
    s.limit1 = 0.5f;
    s.limit2 = 0.8f;
    XSGREA("Minimum", s.limit1, xs);
    XSGREA("Maximum", s.limit2, xs);
  } else {
    s.limit1 = 1.0f;
    s.limit2 = 0.0f;
  }
  (void)v;
}

std::string Limit(float v) {
  Chars<16> t;
  int lout = 0;
  RTOCHR(v, "Left", "P", 3, t.span(), 16, lout);
  return Trim(t.view());
}

// The key of the colour classes under the legend, one line each, drawn in
// its class's colour: each class with its own range of values (a usage
// factor of 1.0 or more is red whatever the range says), only the classes
// the picture holds, and none at all when the picture has no class
// colours (drawn without colour, or shaded grey by the hidden display).
struct KeyLine {
  std::string text;
  std::string_view colour;
};
std::vector<KeyLine> ColourKey(const DisplayState& s, bool coloured) {
  std::vector<KeyLine> key;
  if (!coloured) return key;
  // The usage factors (maximum and accumulated) reach red at 1.0, which
  // ends the ranges of the other two classes there.
  const bool usage = s.parameter == 0 || s.parameter == 1;
  const std::string one = "1.0", a = Limit(s.limit1), b = Limit(s.limit2);
  std::string yellow, green;
  if (s.rangeWord == "ABOVE") {
    yellow = usage && s.limit1 < 1.0f ? a + " to " + one : a + " or more";
    green = "below " + a;
  } else if (s.rangeWord == "BELOW") {
    yellow = usage && s.limit1 >= 1.0f ? "below " + one : a + " or less";
    green = usage && s.limit1 >= 1.0f ? "none" : "above " + a;
  } else {
    yellow = usage && s.limit2 >= 1.0f ? a + " to " + one : a + " to " + b;
    green = usage && s.limit2 >= 1.0f ? "below " + a : "below " + a + ", above " + b;
  }
  const std::string red = s.parameter == 2 ? "life up to the design life" : "usage factor 1.0 or more";
  const std::array<KeyLine, 3> all = {KeyLine{"Red      : " + red, "RED"}, KeyLine{"Yellow   : " + yellow, "YELLOW"},
                                      KeyLine{"Green    : " + green, "GREEN"}};
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (s.classCounts[k] == 0) continue;
    key.push_back(all[k]);
    key.back().text = key.back().text.substr(0, 40);
  }
  return key;
}

// Draws the display of the kept kind; NEWSEL reads the result choices of
// the dialog first. STATUS 0, 1 after a failure (said).
void Draw(std::string_view action, bool newsel, bool plot, int& status) {
  DisplayState& s = State();
  if (s.kind == 5 && newsel) {
    ReadResultChoices(action, status);
    if (status != 0) return;
  }
  drawing::KeptDestination destination(plot);
  destination.ToPlotDevice();
  std::vector<std::string> legend;
  std::vector<std::string_view> legendColours;  // per legend line; blank: the text colour
  bool began = false, displaying = false;
  auto finish = [&]() {
    int st = 0;
    if (displaying) {
      SKEDIS(st);
      if (st != 0 && status == 0) {
        Failed("SKEDIS", st, action);
        status = 1;
      }
    }
    if (began) {
      st = 0;
      SKEDRW(st);
      if (st != 0 && status == 0) {
        Failed("SKEDRW", st, action);
        status = 1;
      }
    }
    if (plot) {
      destination.Restore();
      if (destination.saved() != 2) {
        int device = GrScreenDevice();
        settings::kDispDevice.get(device);
        st = 0;
        SKSDEV(device, st);
        if (st != 0 && status == 0) {
          Failed("SKSDEV", st, action);
          status = 1;
        }
      }
    }
  };
  int st = 0;
  SKGSET(st);
  if (st != 0) {
    Failed("SKGSET", st, action);
    status = 1;
    return finish();
  }
  Chars<29> super;
  settings::kSuperelement.get(super.span());
  legend.push_back("Model    : " + Trim(super.view()));
  if (s.first) {
    std::array<float, 6> box{};
    KVNODC(box, st);
    if (st != 0) {
      MSGPUT("KVDISP: Model does not exist, cannot be displayed.");
      ActionLine(action);
      MSGUSE(2);
      status = 1;
      return finish();
    }
    s.box = box;
    SKNDIS("3D", kDisplay, st);
    if (st != 0 && st != 6) {
      Failed("SKNDIS", st, action);
      status = 1;
      return finish();
    }
    SKSWIN("3D", kDisplay, box, st);
    if (st != 0) {
      Failed("SKSWIN", st, action);
      status = 1;
      return finish();
    }
    s.first = false;
  }
  SKBDRW(st);
  if (st != 0) {
    Failed("SKBDRW", st, action);
    status = 1;
    return finish();
  }
  began = true;
  SKBDIS("3D", kDisplay, st);
  if (st != 0) {
    Failed("SKBDIS", st, action);
    status = 1;
    return finish();
  }
  displaying = true;
  const bool hidden = !s.presentation.empty() && (s.presentation[0] == 'H' || s.presentation[0] == 'O');
  if (s.kind == 2 || s.kind == 3 || s.kind == 4) return finish();
  if (s.kind == 5) {
    if (hidden) {
      SKBHID("ON", s.resolution, st);
    } else {
      float f = 0.95f;
      SKOSRK("PST", f);
    }
    ResultDisplay(hidden, st);
    if (hidden) {
      SKEHID();
    } else {
      float f = 1.0f;
      SKOSRK("PST", f);
    }
    if (st != 0) status = 1;
    // The usage factors drawn in place of an unknown parameter are not what
    // was asked for: the display is shown, and its status says so.
    if (newsel && s.parameterStoodIn) status = 1;
    legend.push_back("Run      : " + s.run);
    legend.push_back("Parameter: " + s.parameterName);
    legend.push_back("Range    : " + s.rangeText);
    if (s.rangeWord == "BETWEEN") {
      legend.push_back("Above    : " + Limit(s.limit1));
      legend.push_back("Below    : " + Limit(s.limit2));
    } else {
      legend.push_back("Limit    : " + Limit(s.limit1));
    }
    // Labels left out because they would overprint others: how many of
    // those asked for are shown.
    int32_t written = 0, wanted = 0;
    SkLabelsCounted(written, wanted);
    if (written < wanted)
      legend.push_back("Labels   : " + std::to_string(written) + " of " + std::to_string(wanted) + " shown");
    legendColours.assign(legend.size(), "");
    for (const KeyLine& line : ColourKey(s, !hidden && SkColourMode())) {
      legend.push_back(line.text);
      legendColours.push_back(line.colour);
    }
  } else {
    DSPHID(s.presentation, s.resolution, s.memFlag, s.nodFlag, st);
    if (st != 0) {
      Failed("DSPHID", st, action);
      status = 1;
    }
    legend.push_back("Finite Elements");
  }
  std::vector<std::string_view> lines(legend.begin(), legend.end());
  SKDMOC(1.0f, 1.0f, static_cast<int32_t>(lines.size()), lines, legendColours, st);
  if (st != 0 && status == 0) {
    Failed("SKDMON", st, action);
    status = 1;
  }
  finish();
}

constexpr std::array<std::string_view, 8> kActions = {"Dis+Sup+Acc", "Dis+Mem+Acc", "Dis+Jnt+Acc", "Dis+Ccr+Acc",
                                                      "Dis+Fcr+Acc", "Dis+Str",     "Dis+Shp+Acc", "Dis+Dia+Acc"};

int DisplayKind(std::string_view action) {
  const int k = KEYMAT(action, kActions, static_cast<int>(kActions.size()));
  if (k > 0) return k;
  int found = 0, n = 0;
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    const std::string_view e = kActions[i];
    const std::string_view head = e.substr(0, e.rfind("+Acc") == std::string_view::npos ? e.size() : e.rfind("+Acc"));
    if (StartsWith(action, head)) {
      found = static_cast<int>(i) + 1;
      ++n;
    }
  }
  return n == 1 ? found : 0;
}

// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }
void Register() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, Kind1Routine(KVDISP), "KVDISP");
  // VIEW is registered here rather than through a chain of its own, so that
  // installing the display again (as each test does) never links the two
  // registrations into a loop.
  KvRegisterViewCallbacks();
  KvRegisterModelPick();
}

}  // namespace

void KVDRWC(int IOPT, std::span<const float, 3> XYZ, int MTYPE, int& STATUS) {
  STATUS = 0;
  // The marker takes the colour of the element edges of the display being
  // drawn (its default when none is set).
  const drawing::Module& m = drawing::State();
  int32_t colour = -1;
  if (m.selectedType > 0 && m.selectedId > 0)
    colour = drawing::DisplayOf(m.selectedType, m.selectedId).colours[6];  // object 7, the element edges
  const int32_t index = SKWGCO(4, colour);
  if (IOPT > 0) return;
  LINE3(XYZ[0], XYZ[1], XYZ[2], 0);
  COTIND(index);
  MARKER(MTYPE);
}

void DSPHOT(int IARHOT, bool MEMFLG, bool NODFLG, std::span<const bool, 4> PTFLG, std::span<const std::string, 4> PTTXT,
            std::string_view COLOUR, int MODE, int& STATUS) {
  STATUS = 0;
  const bool edges = MODE == 0 || MODE == 2 || MODE == 4, lines = MODE >= 1 && MODE <= 4;
  const ScopedDirectory in(2);
  const YxField name = YxResolve("HOT.NME");
  constexpr std::array<const char*, 3> kCo = {"HOT.COH", "HOT.COI", "HOT.COJ"}, kEl = {"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
  if (IARHOT <= 0 || !name.ok || !QBRECX(IARHOT, name.tab)) {
    MSGPUT("Error in DSPHOT: Hotspot address illegal");
    MSGPUT("IARHOT=");
    MSGADI(0, IARHOT);
    MSGUSE(1);
    STATUS = -1;
    return;
  }
  const std::string edge = Colour("ELEMENT-EDGE"), surface = Colour("POLYGON-SURFACE"), line = Colour("LINE");
  auto restore = [&] {
    SetColour("ELEMENT-EDGE", edge);
    SetColour("POLYGON-SURFACE", surface);
    SetColour("LINE", line);
  };
  std::string hot(12, ' ');
  int n = 12;
  QBFC1(JGET, name.tab, IARHOT, name.fld, std::span<char>(hot), n);
  std::array<std::array<float, 3>, 3> p{};
  std::array<std::string, 3> element;
  for (std::size_t k = 0; k < 3; ++k) {
    const YxField co = YxResolve(kCo[k]), el = YxResolve(kEl[k]);
    std::array<double, 3> xyz{};
    int got = 0;
    if (co.ok) QBFDA1(JGET, co.tab, IARHOT, co.fld, xyz, 3, got);
    for (std::size_t a = 0; a < 3; ++a) p[k][a] = static_cast<float>(xyz[a]);
    std::string t(12, ' ');
    n = 12;
    if (el.ok) QBFC1(JGET, el.tab, IARHOT, el.fld, std::span<char>(t), n);
    element[k] = Trim(t);
    // An element the hot spot names that the model does not hold is said.
    int ierr = 0;
    if (!element[k].empty()) YSMLST(element[k], ierr);
  }
  YSMREL();
  // The labels of the hot spot and its read-out points: the hot spot's
  // name at the hot spot and the elements of the read-out points at them,
  // then the text of each shown slot.
  for (std::size_t k = 0; k < 3 && edges; ++k) {
    std::array<std::string, 2> t;
    std::size_t count = 0;
    if (MEMFLG || NODFLG) t[count++] = " " + (k == 0 ? Trim(hot) : element[k]);
    if (PTFLG[k + 1]) t[count++] = " " + PTTXT[k + 1];
    if (count == 0) continue;
    const std::array<std::string_view, 2> texts = {t[0], t[1]};
    SKSLAB(IARHOT, static_cast<int32_t>(k + 1), static_cast<int32_t>(count), texts);
  }
  if (edges) {
    SetColour("ELEMENT-EDGE", COLOUR);
    for (std::size_t k = 0; k + 1 < 3; ++k) {
      std::array<float, 6> xyz = {p[k][0], p[k][1], p[k][2], p[k + 1][0], p[k + 1][1], p[k + 1][2]};
      int32_t st = 0;
      SKDELE(IARHOT, 0, {}, xyz, 15, st);
      if (st == -1) {
        STATUS = -3;
        return restore();
      }
    }
    int st = 0;
    for (std::size_t k = 0; k < 3; ++k) KVDRWC(0, p[k], k == 0 ? 8 : 4, st);
  }
  if (lines) {
    for (std::size_t k = 0; k + 1 < 3; ++k) {
      const std::array<float, 2> x = {p[k][0], p[k + 1][0]}, y = {p[k][1], p[k + 1][1]}, z = {p[k][2], p[k + 1][2]};
      int32_t st = 0;
      SKDLIN(0, x, y, z, 4, st);
      if (st == -1) {
        STATUS = -3;
        return restore();
      }
    }
  }
  restore();
}

std::string KvResultLabel(float v) {
  const double a = std::fabs(static_cast<double>(v));
  Chars<16> t;
  int lout = 0;
  // The decade is chosen after rounding, so that 9.996 is "10.0" and not
  // an overflow of the two-decimal field.
  if (a > 1.0 && std::round(a * 100.0) / 100.0 < 10.0) RTOCHR(v, "Left", "(F4.2)", 0, t.span(), 16, lout);
  else if (a > 1.0 && std::round(a * 10.0) / 10.0 < 100.0) RTOCHR(v, "Left", "(F4.1)", 0, t.span(), 16, lout);
  else if (a > 1.0 && std::round(a) < 1000.0) RTOCHR(v, "Left", "(F4.0)", 0, t.span(), 16, lout);
  else RTOCHR(v, "Left", "P", 2, t.span(), 16, lout);
  return Trim(t.view());
}

void KVNODC(std::array<float, 6>& BOX, int& STATUS) {
  STATUS = 0;
  DisplayState& s = State();
  s.cubeKept = false;
  s.cubeNodes = NodeTable{};
  // The nodes go straight into the node table of the drawing of all
  // elements that follows, kept when every node was read at one generation
  // of the record layer: a node without coordinates is one the drawing
  // cannot use.
  NodeTable t;
  const std::uint64_t generation = RecordLayerGeneration();
  std::array<double, 3> lo{1.0e10, 1.0e10, 1.0e10}, hi{-1.0e10, -1.0e10, -1.0e10};
  int n = 0;
  VtfVisitNodes(
      [&](std::size_t count) {
        t.number.reserve(count);
        t.xyz.reserve(3 * count);
        t.ok.reserve(count);
      },
      [&](const VtfNode& p) {
        t.number.push_back(p.number);
        t.ok.push_back(p.hasCoords ? 1 : 0);
        const std::array<double, 3> c{p.hasCoords ? p.x : 0.0, p.hasCoords ? p.y : 0.0, p.hasCoords ? p.z : 0.0};
        for (std::size_t a = 0; a < 3; ++a) t.xyz.push_back(static_cast<float>(c[a]));
        if (!p.hasCoords) return;
        for (std::size_t a = 0; a < 3; ++a) {
          lo[a] = std::min(lo[a], c[a]);
          hi[a] = std::max(hi[a], c[a]);
        }
        ++n;
      },
      STATUS);
  if (STATUS != 0) return;
  if (RecordLayerGeneration() == generation) {
    s.cubeNodes = std::move(t);
    s.cubeGeneration = generation;
    s.cubeKept = true;
  }
  if (n > 0) {
    MSGPUT("Number of Nodes......... :");
    MSGADI(1, n);
    MSGUSE(0);
  } else {
    MSGPUT("Error......................No nodes found");
    MSGUSE(0);
    STATUS = 1;
  }
  const double r = 0.5 * std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                   (hi[2] - lo[2]) * (hi[2] - lo[2]));
  for (std::size_t a = 0; a < 3; ++a) {
    const double c = 0.5 * (lo[a] + hi[a]);
    BOX[2 * a] = static_cast<float>(c - r);
    BOX[2 * a + 1] = static_cast<float>(c + r);
  }
}

void DSPHID(std::string_view PREMOD, float RESOL, bool MEMFLG, bool NODFLG, int& STATUS) {
  STATUS = 0;
  const int nel = CountOf("GELMNT1"), nnodes = CountOf("GNODE");
  if (nel <= 0) {
    MSGPUT("No elements available");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  const bool hidden = !PREMOD.empty() && (PREMOD[0] == 'H' || PREMOD[0] == 'O' || PREMOD[0] == 'h' || PREMOD[0] == 'o');
  int st = 0;
  if (hidden) {
    SKBHID("ON", RESOL, st);
    if (st != 0) {
      const std::array<std::string_view, 1> t = {"Cannot produce hidden display."};
      SKDMON(0.35f, 0.5f, 1, t, st);
      return;
    }
  }
  // A wireframe picture keeps its elements for picks on the screen (the
  // element-selection dialog's pick reads the id each is drawn under).
  int pick = 1;
  if (!hidden) SKBPCK("ON", pick);
  const std::vector<int>& members = KeptMembersOfElements(nel);
  const auto draw = [&](int i, ModelElement& e) {
    const int id = members[static_cast<std::size_t>(i)];
    // Without numbers asked for there is no label to attach.
    if (MEMFLG || NODFLG) Labels(id, e, MEMFLG, NODFLG, {});
    SKDELE(id, 0, {}, e.xyz, e.type, st);
    return st == 0;
  };
  int skipped = 0;
  DisplayState::ReadElements& kept = State().read;
  const std::uint64_t generation = RecordLayerGeneration();
  if (kept.kept && kept.generation == generation && kept.nel == nel && kept.nnodes == nnodes) {
    // The records are those the last display read: drawn from what it kept.
    ModelElement e;
    for (int i = 1; i <= nel; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      e.number = kept.number[k];
      e.type = kept.type[k];
      e.nnod = kept.nnod[k];
      const std::size_t n = static_cast<std::size_t>(e.nnod), f = kept.first[k];
      const int32_t* const at = kept.at.data() + f;
      // The node numbers only label the nodes.
      if (NODFLG) {
        e.nodes.resize(n);
        for (std::size_t j = 0; j < n; ++j) e.nodes[j] = kept.nodes.number[static_cast<std::size_t>(at[j])];
      }
      e.xyz.resize(3 * n);
      for (std::size_t j = 0; j < n; ++j) {
        const float* const xyz = kept.nodes.xyz.data() + 3 * static_cast<std::size_t>(at[j]);
        std::copy_n(xyz, 3, e.xyz.data() + 3 * j);
      }
      if (!draw(i, e)) ++skipped;
    }
  } else {
    kept = DisplayState::ReadElements{};
    // Every element is drawn: the nodes are read once, not once per element
    // that names them.
    NodeTable nodes = ReadNodeTable(nnodes);
    std::vector<float> rec;
    ModelElement e;
    bool whole = true;
    RecordRun records("GELMNT1", kElementWords);
    for (auto* v : {&kept.number, &kept.type, &kept.nnod}) v->reserve(static_cast<std::size_t>(nel));
    kept.first.reserve(static_cast<std::size_t>(nel));
    for (int i = 1; i <= nel; ++i) {
      const int why = ReadModelElement(i, nnodes, e, rec, &nodes, &records);
      if (why != 0) {
        Skipped(i, e.number, why);
        ++skipped;
        whole = false;
        continue;
      }
      Keep(kept, e);
      if (!draw(i, e)) ++skipped;
    }
    records.Settle();
    // Kept only when every element was read, so that a plot of the same
    // records draws what the display drew without reading them again; an
    // element that could not be read is tried (and said) again.
    kept.kept = whole && RecordLayerGeneration() == generation;
    kept.generation = generation;
    kept.nel = nel;
    kept.nnodes = nnodes;
    if (kept.kept) {
      kept.nodes = std::move(nodes);
    } else {
      kept = DisplayState::ReadElements{};
    }
  }
  if (pick == 0) SKEPCK();
  if (hidden) SKEHID();
  if (skipped > 0) STATUS = 1;
}

void KVDISP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  DisplayState& s = State();
  const std::string_view head = ACTION.substr(0, 7);
  const bool plot = head == "Fil+Plo" || StartsWith(ACTION, "Plo");
  const bool refresh = head == "Refresh" || head == "Dis+Ref" || head == "Ref+Acc" || head == "Dis+Plo";
  if (plot || refresh) {
    // The environment library made the last display: its own callback
    // redraws it, with or without a model of superelements.
    Chars<20> origin;
    settings::kDisplayOrigin.get(origin.span());
    if (Trim(origin.view()) == "ZUNLIB") {
      // Its callback knows the plot and refresh codes of its own dialogs.
      ZUCPLO(plot ? (head == "Fil+Plo" ? "Fil+Plo+Acc" : "Plo+Acc") : "Dis+Ref+Acc", STATUS);
      return;
    }
  }
  int st = 0;
  {
    const ScopedDirectory in(2);
    YXNSUP(st);
  }
  if (st != 0) {
    STATUS = 1;
    return;
  }
  int xs = 0;
  if (ACTION == "Dis+Lab+Upd") {
    XSPLOG("MemFlg", s.memFlag ? 1 : 0, xs);
    XSPLOG("MatFlg", s.matFlag ? 1 : 0, xs);
    XSPLOG("NodFlg", s.nodFlag ? 1 : 0, xs);
    return;
  }
  if (ACTION == "Dis+Pre+Upd") {
    XSPALT("PreMod", s.presentation, xs);
    XSPREA("Resol", s.resolution, xs);
    return;
  }
  bool redraw = plot || refresh;
  if (ACTION == "Dis+Lab+Acc") {
    int32_t v = 0;
    XSGLOG("MemFlg", v, xs);
    if (xs == 0) s.memFlag = v != 0;
    XSGLOG("MatFlg", v, xs);
    if (xs == 0) s.matFlag = v != 0;
    XSGLOG("NodFlg", v, xs);
    if (xs == 0) s.nodFlag = v != 0;
    redraw = true;
  } else if (ACTION == "Dis+Pre+Acc") {
    Chars<30> t;
    XSGALT("PreMod", t.span(), xs);
    if (xs == 0 && !Trim(t.view()).empty()) s.presentation = Trim(t.view());
    // The resolution is kept unless the dialog gave a usable one.
    float r = 0.0f;
    XSGREA("Resol", r, xs);
    if (xs == 0 && r > 0.0f) s.resolution = r;
    redraw = true;
  }
  bool newsel = false;
  if (redraw) {
    // The stress transfer functions draw their own graph again.
    if (s.kind == 6) return KvStfGraphRedraw(plot, STATUS);
    if (s.kind < 1) return;
  } else {
    const int kind = DisplayKind(ACTION);
    if (kind <= 0) {
      MSGPUT("KVDISP: Unknown action code :");
      MSGADD(1, ACTION);
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    s.kind = kind;
    newsel = true;
    if (kind == 6) {
      KVDIST(ACTION, STATUS);
      return;
    }
  }
  Draw(ACTION, newsel, plot, STATUS);
  if (!plot) settings::kDisplayOrigin.set("KORVEL");
}

void KvInstallModelDisplay() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != Register) Chain().before = h.registerCallbacks;
  h.registerCallbacks = Register;
}

void ResetModelDisplayState() { State() = DisplayState{}; }

}  // namespace korvel
