// Initialisation, the user's graphics settings, the current device and its
// options, the device area, plot files, the small option routines and the
// display destination kept by the PLOT callbacks. The drawing module reads
// and writes the settings store here only.
#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "graphics/drivers/device_table.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "platform/rawfile.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "drawing/destination.h"
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::Module;
using drawing::Say;
using drawing::State;

// An empty option yields a blank, which matches none of the letters the option routines test, so
// it ends in their error message like any unknown letter. Only the first letter counts: "open" and
// "O" are the same option.
char FirstLetter(std::string_view option) {
  const std::string_view t = PaddedTrim(option);
  if (t.empty()) return ' ';
  const char c = t.front();
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text is cut before it is trimmed, so a cut that falls just behind a blank leaves no padding
// at the end.
std::string Cut(std::string_view text, std::size_t n) {
  return std::string(PaddedTrim(text.substr(0, std::min(n, text.size()))));
}

// Decides how the output is opened and closed. Kernel files come from NITTTY and go through
// GsCloseFile, Unit files use OPNFIL and CLSUNI on the plot unit, Printer has no file at all, and
// None means the device needs no plot output.
enum class Opener { None, Printer, Kernel, Unit };

struct PlotKind {
  std::string_view extension;
  std::string_view status;
  std::string_view form;
  Opener opener;
};

// A device number is a variant in the hundreds and a driver slot in the last two digits: 190 is
// slot 90 with variant 1 and gives ".EPS", while plain 90 gives ".PS".
PlotKind KindOf(int32_t devno) {
  if (!GrIsPlotDevice(devno)) return {"", "", "", Opener::None};
  const int32_t slot = devno % 100;
  // Variants below 2 count as 2, so 35 and 135 both give ".CGMC", 335 gives ".CGM" and 435 gives
  // ".CGMT". SKWDVO applies the same rule to the driver's options; the two must stay in step, or
  // the file's form and its extension would disagree.
  const int32_t variant = std::max(devno / 100, 2);
  switch (slot) {
    case 13: return {".PLO", "NEW", "UNFORMATTED", Opener::Unit};
    case 6: return {".WINP", "NEW", "FORMATTED", Opener::Printer};
    case 90:
      // The hundreds 1: the encapsulated picture.
      if (devno / 100 == 1) return {".EPS", "NEW", "FORMATTED", Opener::Kernel};
      return {".PS", "NEW", "FORMATTED", Opener::Kernel};
    case 80: return {".HP70", "NEW", "FORMATTED", Opener::Kernel};
    case 9: return {".HP74", "NEW", "FORMATTED", Opener::Kernel};
    case 87: return {".LN03", "PRINT", "FORMATTED", Opener::Kernel};
    case 93: return {".HPG2", "PRINT", "FORMATTED", Opener::Kernel};
    case 35:
      if (variant == 3) return {".CGM", "NEW", "UNFORMATTED", Opener::Kernel};
      if (variant == 4) return {".CGMT", "NEW", "FORMATTED", Opener::Unit};
      return {".CGMC", "NEW", "FORMATTED", Opener::Kernel};
    default: return {"", "", "", Opener::None};
  }
}

// The result points into the device list. Do not keep it across AddDevice, which may grow the list
// or replace its last entry.
drawing::DeviceEntry* FindDevice(int32_t number) {
  for (drawing::DeviceEntry& d : State().devices)
    if (d.number == number) return &d;
  return nullptr;
}

// Does not look for an existing entry, so callers ask FindDevice first to keep the numbers unique.
// When the list is full the new device takes the place of the last one.
drawing::DeviceEntry& AddDevice(int32_t number) {
  Module& m = State();
  if (static_cast<int>(m.devices.size()) < drawing::kMaxDevices) {
    m.devices.push_back({number, false});
  } else {
    m.devices.back() = {number, false};
  }
  return m.devices.back();
}

// An existing plot file of the name is kept as the one backup "<name>.bak",
// as the file module does for a unit file opened "NEW", so that a second
// session never silently overwrites the drawings of the first.
// Failures are not reported: the open that follows decides.
void KeepBackup(const std::string& name) {
  int err = 0;
  if (!platform::RawExists(name, err)) return;
  const std::string backup = name + ".bak";
  // The old backup goes first, because on some platforms a rename onto an existing file fails.
  platform::RawRemove(backup, err);
  platform::RawRename(name, backup, err);
}

// A plot file that a write failed on: what reached it is a part of the
// plot without its end. It goes, so that no cut plot stands under the name
// the user gave, and the user learns why.
void RefuseCutPlotFile(const std::string& name, int err) {
  // The removal gets its own error variable, so that the message below still explains the write
  // error.
  int gone = 0;
  platform::RawRemove(name, gone);
  MSGPUT("Sketra error: cannot write the plot file " + name + ":");
  MSGPUT(platform::RawWriteErrorText(err) + ". The plot file is removed: its plots are lost.");
  MSGUSE(2);
}

// Finishes the open plot file: select its device, release that device, close the file, then go
// back to the device that was current. The status is written only on failure (-4), so the caller
// sets it to 0 beforehand. Without an open plot file nothing happens.
void ClosePlotFile(int32_t& status) {
  Module& m = State();
  if (m.plotFile.name.empty()) return;
  const int32_t noted = m.device;
  int32_t st = 0;
  // SKWDEV works on the current device, so the file's own device has to be current for both the
  // GETini below and the PUTini at the end.
  SKSDEV(m.plotFile.device, st);
  bool opened = false;
  SKWDEV("GETini", opened);
  // The driver writes the file's trailer when its device is released; a
  // device never opened in the kernel has nothing to finish.
  if (opened) {
    SELDEV(m.plotFile.device % 100);
    RLSDEV(m.plotFile.device % 100);
  }
  int writeError = 0;
  if (!m.plotFile.isFile) {
    Say({"Plot flushed to printer"}, 0);
  } else {
    if (m.plotFile.unitFile) {
      // The failure is asked for while the unit is still open. If the unit reports a failure but
      // no error number, EIO stands for it, so that writeError is nonzero whenever output was
      // lost.
      if (UnitWriteFailed(m.plotUnit)) writeError = UnitLastWriteError() != 0 ? UnitLastWriteError() : EIO;
      int ios = 0;
      CLSUNI(m.plotUnit, ios);
      // A write error found before takes precedence over a failing close, since it decides that
      // the file is removed.
      if (ios != 0 && writeError == 0) {
        MSGPUT("Sketra error: Cannot close plot file (unit file):");
        MSGPUT("plot file unit = $$$$$");
        MSGINT(m.plotUnit);
        MSGOPR(ios);
        MSGUSE(2);
        status = -4;
        SKSDEV(noted, st);
        return;
      }
    } else {
      // Asked before the close, which gives up the handle.
      writeError = GsFileWriteError(m.plotHandle);
      GsCloseFile(m.plotHandle);
    }
    if (writeError != 0) {
      RefuseCutPlotFile(m.plotFile.name, writeError);
      status = -4;
    } else {
      MSGPUT("Closed plot file:");
      MSGADD(1, m.plotFile.name);
      MSGUSE(0);
    }
  }
  // Also reached after a failed write: the cut file is gone, so its name must be forgotten too, or
  // the next open of the same name would take it for still open.
  m.plotFile = {};
  m.plotHandle = 0;
  bool off = false;
  // The device was released above, so its flag goes off and the next SKBDRW initialises it again
  // with the new file's handle. This must come before SKSDEV, which changes the device the flag
  // belongs to.
  SKWDEV("PUTini", off);
  SKSDEV(noted, st);
}

// The graph settings, copied to every GRAPH display made so far. Keys are
// passed whole ("GRA PIE LAB VIS" and "GRA PIE LAB VAL" differ only past
// the twelfth character).
void ReadGraphSettings() {
  // Each value starts from its setting's default and is then read over, so a read that stores
  // nothing leaves a usable value.
  Module& m = State();
  int32_t grid = settings::Default(settings::kDrawGrid), mark = settings::Default(settings::kGraLinMark),
          explode = settings::Default(settings::kGraPieExpl), vis = settings::Default(settings::kGraPieLabVis),
          ori = settings::Default(settings::kGraPieLabOri), val = settings::Default(settings::kGraPieLabVal),
          pos = settings::Default(settings::kGraPieLabPos);
  float markerSize = settings::Default(settings::kGraLinMSi);
  settings::kDrawGrid.get(grid);
  std::array<int32_t, 50> lineTypes{}, markerTypes{};
  // All 50 entries get the default first, so that curves beyond the end of a shorter stored list
  // still have a type.
  lineTypes.fill(settings::Default(settings::kGraLinLTy));
  markerTypes.fill(settings::Default(settings::kGraLinMTy));
  int n = 0, ierr = 0;
  settings::kGraLinLTy.get(50, 1, n, lineTypes, ierr);
  settings::kGraLinMark.get(mark);
  settings::kGraLinMSi.get(markerSize);
  n = 0;
  settings::kGraLinMTy.get(50, 1, n, markerTypes, ierr);
  std::array<drawing::GraphAxis, 3> axes{};
  static constexpr std::array<std::string_view, 3> kAxis = {"X", "Y", "Z"};
  for (std::size_t a = 0; a < 3; ++a) {
    const settings::AxisSettings& k = settings::kGraphAxes[a];
    drawing::GraphAxis& x = axes[a];
    k.decimalFormat.get(x.decimals);
    int32_t fixed = settings::Default(k.fixedOrFree), loglin = settings::Default(k.logLinear),
            title = settings::Default(k.titleType);
    k.fixedOrFree.get(fixed);
    // The limits are read for a fixed axis only; a free one keeps the initial values of its
    // GraphAxis. The step is a tenth of the range: limits 0 and 50 give 5.
    if (fixed == 1) {
      x.fixed = true;
      k.minimumReal.get(x.min);
      k.maximumReal.get(x.max);
      x.step = 0.1f * (x.max - x.min);
    }
    k.logLinear.get(loglin);
    // Only the value 2 is passed on; anything else becomes 1.
    x.scale = loglin == 2 ? 2 : 1;
    k.titleType.get(title);
    x.defaultTitle = title == 1;
    Chars<60> text;
    k.title.get(text.span());
    // With the default title the axis shows its own letter and the title stays unlocked; a title
    // from the settings is locked, even if it is empty.
    x.title = x.defaultTitle ? std::string(kAxis[a]) : std::string(PaddedTrim(text.view()));
    x.titleLocked = !x.defaultTitle;
  }
  std::string exploded;
  settings::kGraPieExpl.get(explode);
  // Unless the setting is 2 the segment list stays empty, and the copying below then also clears a
  // list set earlier.
  if (explode == 2) {
    Chars<60> text;
    settings::kGraPieSegm.get(text.span());
    exploded = std::string(PaddedTrim(text.view()));
  }
  settings::kGraPieLabVis.get(vis);
  settings::kGraPieLabOri.get(ori);
  settings::kGraPieLabVal.get(val);
  settings::kGraPieLabPos.get(pos);
  for (drawing::Display& d : m.displays[drawing::kGraph]) {
    drawing::GraphOptions& g = d.graph;
    // The setting 1 is stored as 3, other values as they are.
    g.grid = grid == 1 ? 3 : grid;
    g.lineTypes = lineTypes;
    g.markers = mark == 1;
    g.markerSize = markerSize;
    g.markerTypes = markerTypes;
    g.axes = axes;
    g.exploded = exploded;
    g.pieLabelsVisible = vis == 2;
    // The setting counts from 1 and the option from 0, here and for the label position below: a
    // setting of 1 is stored as 0.
    g.pieLabelOrientation = ori - 1;
    g.pieLabelValues = val == 2;
    g.pieLabelPosition = pos - 1;
  }
}

}  // namespace

// Puts the whole module back to its starting state: texts and names first, then displays, defaults
// and the device list, and last the reserved display. Calling it again drops all displays, but the
// kernel is started only once. The user's stored settings are not read here; SKGSET lays them over
// these defaults.
void SKINIT(std::string_view prognm, std::string_view versnm, std::string_view label, int32_t iunit, int32_t& status) {
  Module& m = State();
  SKWCDF("Default", 0, {}, {});
  // The text switches of text drawing; the beam-label switch comes with the
  // element drawing.
  drawing::TextAndShading& text = drawing::Primitives();
  text.textAngle = 0.0f;
  text.labelAlign = 0;
  text.alongMember = 0;
  if (!m.kernelStarted) {
    VRAX();
    m.kernelStarted = true;
  }
  char esc = '@';
  SKOESC("P", esc);
  m.prefix.clear();
  const std::string program = Cut(prognm, 50);
  // The program name serves as the plot file's name only if it has no blank: "BEAM" on device 90
  // gives "BEAM.PS", but "MY BEAM" falls back to "SKETRA".
  m.fileName = (program.empty() || program.find(' ') != std::string::npos) ? "SKETRA" : program;
  m.company.clear();
  for (std::string& t : m.titles) t.clear();
  m.program = program;
  m.version = Cut(versnm, 50);
  m.labelWords = Cut(label, 60);
  // A refused unit returns before the displays and devices are reset, though the names and the
  // label words have already been replaced.
  if (iunit < 1 || iunit > 99) {
    MSGPUT("Error in SKINIT: ");
    MSGPUT("Illegal plot file unit specified : $$$");
    MSGINT(iunit);
    MSGPUT("Unit should be in range [1,99].");
    MSGUSE(0);
    status = -1;
    return;
  }
  // The drawing state: -1 is no session, 0 a session between displays, and 1 or more the type of
  // the display being drawn. SKBDRW, SKBDIS, SKEDIS and SKEDRW move it through these values.
  m.drawingType = -1;
  m.selectedType = 0;
  m.selectedId = 0;
  // Display types count from 1; type 0 means that no display is selected.
  for (std::size_t c = 1; c <= 3; ++c) {
    m.displays[c].clear();
    m.nextId[c] = 1;
  }
  m.plotUnit = iunit;
  m.wsWindow = {50, 120, 30, 100};
  m.eye = {settings::Default(settings::kDrawEyeX), settings::Default(settings::kDrawEyeY),
           settings::Default(settings::kDrawEyeZ)};
  // SKOPSC turns 0 into its default page scale, 4.
  int32_t scale = 0;
  SKOPSC("P", scale);
  m.screenColour = settings::Default(settings::kDispColour);
  m.plotColour = settings::Default(settings::kPlotColour);
  m.charMode = settings::Default(settings::kDrawCharact);
  m.charSizeMode = settings::Default(settings::kDrawFontSz);
  m.charSizeFactor = settings::Default(settings::kDrawFontFa);
  m.charSizeMm = settings::Default(settings::kDrawFontMm);
  // -1 marks the fills as not yet set; SKGSET replaces it with 0, 1 or 2.
  m.histFill = m.barFill = m.pieFill = -1;
  // The graph data store and its curves start empty.
  SKKCUR(-1);
  SKKDAT(-1);
  // The starting device is listed as not initialised. SKBDRW refuses it for want of a driver, so a
  // real device must be chosen through SKSDEV or SKGSET before drawing.
  m.device = 21;
  m.devices = {{21, false}};
  m.plotMode = false;
  m.colourMode = true;
  CLICTL(1);
  status = SKWINF(1);
  m.hFactor = 1.0f;
  // A provisional height for ordinary displays, which SKBDRW replaces by one computed from the
  // character height.
  m.vFactor = 0.97f;
  // This has to be the first GRAPH display made after the ids are reset, because SKBDIS recognises
  // the reserved display by its id 1 and gives it the full device area.
  SKNDIS("GRAPH", "SKETRA RESERVED", status);
  // Clears any selection left by making the reserved display, so that the user starts with none.
  m.selectedType = 0;
  m.selectedId = 0;
}

// Reads the user's settings over the current state, so SKINIT must have run. A bad device or
// window only gives a warning and status 1, and the remaining settings are still read. The status
// is not written when all is well, so the caller presets it.
void SKGSET(int32_t& status) {
  Module& m = State();
  int32_t dispDevice = GrScreenDevice(), plotDevice = 90, destination = settings::Default(settings::kDispDestina);
  settings::kDispDevice.get(dispDevice);
  settings::kPlotDevice.get(plotDevice);
  settings::kDispDestina.get(destination);
  int32_t st = 0;
  // Destination 1 is the screen; any other value selects the plot device.
  SKSDEV(destination == 1 ? dispDevice : plotDevice, st);
  if (st != 0) {
    Say({"WARNING: Display device setting is in error"}, 1);
    status = 1;
  }
  std::array<int32_t, 4> ws{settings::Default(settings::kDispWiLeft), settings::Default(settings::kDispWiRigh),
                            settings::Default(settings::kDispWiBott), settings::Default(settings::kDispWiTop)};
  settings::kDispWiLeft.get(ws[0]);
  settings::kDispWiRigh.get(ws[1]);
  settings::kDispWiBott.get(ws[2]);
  settings::kDispWiTop.get(ws[3]);
  SKOWWS("P", ws, st);
  if (st != 0) {
    Say({"WARNING: Workstation-Window setting is in error"}, 1);
    status = 1;
  }
  std::array<float, 3> eye{settings::Default(settings::kDrawEyeX), settings::Default(settings::kDrawEyeY),
                           settings::Default(settings::kDrawEyeZ)};
  settings::kDrawEyeX.get(eye[0]);
  settings::kDrawEyeY.get(eye[1]);
  settings::kDrawEyeZ.get(eye[2]);
  // An eye at the origin gives no viewing direction, so a vector of almost no length is ignored
  // and the old eye stays: (0.001, 0.001, 0.001) has a squared length of 0.000003 and is refused.
  if (eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2] > 1e-5f) {
    m.eye = eye;
    for (int c = drawing::k2D; c <= drawing::k3D; ++c)
      for (drawing::Display& d : m.displays[static_cast<std::size_t>(c)]) d.eye = eye;
  }
  settings::kDrawCharact.get(m.charMode);
  settings::kDrawFontSz.get(m.charSizeMode);
  settings::kDrawFontFa.get(m.charSizeFactor);
  settings::kDrawFontMm.get(m.charSizeMm);
  int32_t scale = m.plotScale;
  settings::kPlotPageSi.get(scale);
  SKOPSC("P", scale);
  settings::kDispColour.get(m.screenColour);
  settings::kPlotColour.get(m.plotColour);
  Chars<72> text;
  // The current prefix goes into the buffer first, so a read that stores nothing gives it back
  // unchanged. The file name, company and titles below are treated alike.
  PadInto(text.span(), m.prefix);
  settings::kFilPloPrfx.get(text.span());
  m.prefix = std::string(PaddedTrim(text.view()));
  PadInto(text.span(), m.fileName);
  settings::kFilPloName.get(text.span());
  m.fileName = std::string(PaddedTrim(text.view()));
  Chars<60> line;
  PadInto(line.span(), m.company);
  settings::kCompanyName.get(line.span());
  m.company = std::string(PaddedTrim(line.view()));
  int32_t font = settings::Default(settings::kDrawFont);
  settings::kDrawFont.get(font);
  for (std::size_t c = 1; c <= 3; ++c)
    for (drawing::Display& d : m.displays[c]) d.font = font;
  ReadGraphSettings();
  // Negative fill settings mean none (0), zero the default (2), positive on.
  auto fill = [](int32_t v) { return v < 0 ? 0 : (v == 0 ? 2 : 1); };
  int32_t his = settings::Default(settings::kGraHisFill), bar = settings::Default(settings::kGraBarFill),
          pie = settings::Default(settings::kGraPieFill);
  settings::kGraHisFill.get(his);
  settings::kGraBarFill.get(bar);
  settings::kGraPieFill.get(pie);
  m.histFill = fill(his);
  m.barFill = fill(bar);
  m.pieFill = fill(pie);
  static constexpr std::array<settings::TextSetting, 4> kTitleKeys = {settings::kTitleUser1, settings::kTitleUser2,
                                                                      settings::kTitleUser3, settings::kTitleUser4};
  for (std::size_t i = 0; i < 4; ++i) {
    PadInto(line.span(), m.titles[i]);
    kTitleKeys[i].get(line.span());
    m.titles[i] = std::string(PaddedTrim(line.view()));
  }
  // Only the first four title lines have settings; the other four are emptied by each call.
  for (std::size_t i = 4; i < 8; ++i) m.titles[i].clear();
}

// Makes a device current without opening it: an unknown number is only noted in the list, and
// SKBDRW initialises it later. A change during a session is refused with -2, because the device
// area and plot file set up by SKBDRW belong to the old device.
void SKSDEV(int32_t devno, int32_t& status) {
  if (SKWCHK("Initialized", false, true, "SKSDEV") || SKWCHK("Drawing", true, true, "SKSDEV")) {
    status = -2;
    return;
  }
  Module& m = State();
  status = 0;
  m.device = devno;
  if (drawing::DeviceEntry* d = FindDevice(devno)) {
    // The kernel is told only of devices it has already been given.
    if (d->initialised) SELDEV(devno % 100);
  } else {
    AddDevice(devno);
  }
  m.plotMode = GrIsPlotDevice(devno);
}

// The flag is input for "PUTini" and output for "GETini", always for the current device. The words
// are compared whole and with their case, unlike the options read by first letter.
void SKWDEV(std::string_view action, bool& flag) {
  const std::string_view a = PaddedTrim(action);
  const int32_t number = State().device;
  if (a == "PUTini") {
    drawing::DeviceEntry* d = FindDevice(number);
    if (d == nullptr) d = &AddDevice(number);
    d->initialised = flag;
  } else if (a == "GETini") {
    const drawing::DeviceEntry* d = FindDevice(number);
    flag = d != nullptr && d->initialised;
  } else {
    MSGPUT("Error in SKWDEV:");
    MSGPUT("Unknown option :");
    MSGADD(1, a);
    MSGUSE(2);
  }
}

// Builds the driver options for NITOPT. The plot file must be open already, since most plot
// drivers get its handle here; SKBDRW therefore calls SKOFIL first.
void SKWDVO(int32_t devno, int32_t maxn, std::span<int32_t> list, int32_t& n) {
  const Module& m = State();
  std::fill(list.begin(), list.end(), 0);
  const std::size_t k = static_cast<std::size_t>(std::min(m.plotScale, 4));
  const int32_t L = drawing::kPageSizes[k][0];
  const int32_t S = drawing::kPageSizes[k][1];
  std::array<int32_t, 10> o{};
  int32_t count = 0;
  switch (devno % 100) {
    case 13:
      o[0] = m.plotHandle;
      count = 1;
      break;
    case 9:
    case 87:
      o[0] = m.plotHandle;
      o[2] = 1;
      count = 3;
      break;
    case 35:
      o[0] = m.plotHandle;
      o[1] = 1;
      o[2] = std::max(devno / 100, 2);
      // Millimetres to whole centimetres; the rest is dropped, so 297 becomes 29.
      o[5] = L / 10;
      o[6] = S / 10;
      o[7] = 1;
      count = 8;
      break;
    case 72:
      o[2] = m.wsWindow[0];
      o[3] = m.wsWindow[1];
      o[4] = m.wsWindow[2];
      o[5] = m.wsWindow[3];
      o[7] = 1;
      o[9] = 15;
      count = 10;
      break;
    case 80:
      o[0] = m.plotHandle;
      o[2] = 1;
      o[3] = m.plotScale;
      count = 4;
      break;
    case 90:
      o[0] = m.plotHandle;
      o[1] = devno / 100 == 1 ? 1 : 0;  // encapsulated
      o[2] = m.plotColour;
      o[5] = L;
      o[6] = S;
      count = 7;
      break;
    case 93:
      o[0] = m.plotHandle;
      o[4] = m.plotColour;
      o[5] = L;
      o[6] = S;
      // One more than the last option set, so the eighth is sent as zero.
      count = 8;
      break;
    // No options for this driver; SKBDRW then leaves NITOPT out.
    default: count = 0; break;
  }
  // Never more than the caller asked for or the list can hold, and never negative.
  n = std::max(0, std::min({count, maxn, static_cast<int32_t>(list.size())}));
  std::copy_n(o.begin(), n, list.begin());
}

// The part of the device that displays may use, as left, right, bottom and top. DATDEV is given no
// device number, so the device must already be selected in the kernel, as SKBDRW does.
void SKWDAR(int32_t devno, std::span<float, 4> area) {
  const Module& m = State();
  if (GrIsScreenDevice(devno)) {
    area[0] = 0.0f;
    area[1] = 1.0f;
    area[2] = 0.0f;
    area[3] = 1.0f;
    return;
  }
  std::array<int32_t, 1> none{};
  std::array<float, 4> data{};
  DATDEV(none, 0, data, 4);
  float xext = data[0];
  const float yext = data[1];
  const float u = data[3];
  // Limits the width used on this driver to 1.3 times its height, so that the centring below works
  // on that part only.
  if (devno % 100 == 13) xext = std::min(xext, 1.3f * yext);
  if (m.plotMode && u > 0.0f && xext > 0.0f && yext > 0.0f) {
    // The printable part of the page is a square of (hi - lo) times the
    // short page side, centred across the device's width, from lo to hi of
    // the short side in height.
    float hi = 0.94f, lo = 0.03f;
    if (devno % 100 == 13) {
      hi = 1.0f;
      lo = 0.0f;
    } else if (devno % 100 == 93) {
      hi = 0.86f;
      lo = 0.0f;
    }
    const float half = (hi - lo) / 2.0f;
    const float s = static_cast<float>(drawing::kPageSizes[static_cast<std::size_t>(m.plotScale)][1]) / 1000.0f;
    // k is the short side in device units. The driver takes its margins off the
    // page it is given, so its height can be less than the short side: the
    // square then shrinks to stay inside the device's extent, where a
    // driver may clip. Only the half width is scaled, never the centre, so
    // that the square stays centred whatever the ratio.
    const float k = std::min({s / u, yext / hi, xext / (hi - lo)});
    // With an extent of 1.4 by 1.0, s / u = 1 and the usual margins, k is 1 and the area runs from
    // 0.245 to 1.155 across and 0.03 to 0.94 up. With a height of only 0.9, k falls to about 0.957
    // and the top lies exactly at 0.9.
    area[0] = xext / 2.0f - half * k;
    area[1] = xext / 2.0f + half * k;
    area[2] = lo * k;
    area[3] = hi * k;
  } else {
    // Without usable page measures the area is the unit square in the upper right corner of the
    // extent: 1.4 by 1.0 gives 0.4 to 1.4 across and 0 to 1 up.
    area[0] = xext - 1.0f;
    area[1] = xext;
    area[2] = yext - 1.0f;
    area[3] = yext;
  }
}

int32_t SKWGDV() { return State().device; }

// Opens ("O") or closes ("C") the plot file of the current device. Status 1 means the device has
// no plot file, which is no error: SKBDRW goes on, and SKEXIT then releases the device itself.
// Failures are negative: -1 option, -2 unit file, -3 kernel file, -4 closing.
void SKOFIL(std::string_view option, int32_t& status) {
  Module& m = State();
  const PlotKind kind = KindOf(m.device);
  if (kind.opener == Opener::None) {
    status = 1;
    return;
  }
  // Set here because ClosePlotFile writes the status only when it fails.
  status = 0;
  const char letter = FirstLetter(option);
  if (letter == 'O') {
    const std::string name = m.prefix + m.fileName + std::string(kind.extension);
    // A name cut to the 72 characters kept would write another file than
    // the one the settings name.
    if (name.size() > 72) {
      MSGPUT("Sketra error: Cannot open plot file, its name is longer than 72 characters:");
      MSGPUT(name);
      MSGUSE(2);
      status = kind.opener == Opener::Unit ? -2 : -3;
      return;
    }
    // The same name means the file is still open from an earlier session, and further plots go
    // into it. Another name, such as after a change from device 90 to 190, closes the old file
    // first.
    if (name == m.plotFile.name) return;
    if (!m.plotFile.name.empty()) {
      ClosePlotFile(status);
      if (status != 0) return;
    }
    if (kind.opener == Opener::Kernel) {
      KeepBackup(name);
      const int32_t fd = NITTTY(0, name);
      if (fd < 0) {
        MSGPUT("Sketra error: Cannot open plot file (byte-stream file):");
        MSGADD(1, name);
        MSGPUT("Error from VRAX:NITTTY = $$$$$$$");
        MSGINT(fd);
        MSGUSE(2);
        status = -3;
        return;
      }
      m.plotHandle = fd;
    } else if (kind.opener == Opener::Unit) {
      int ios = 0;
      OPNFIL(m.plotUnit, m.prefix, m.fileName, kind.extension, kind.status, kind.form, ios);
      if (ios != 0) {
        MSGPUT("Sketra error: Cannot open plot file (unit file):");
        MSGADD(1, name);
        MSGOPR(ios);
        MSGUSE(2);
        status = -2;
        return;
      }
      // The unit number takes the place of a handle, so that SKWDVO can pass on plotHandle however
      // the file was opened.
      m.plotHandle = m.plotUnit;
    }
    // Noted only after a successful open, so a failed one leaves no name for a later close to act
    // on.
    m.plotFile = {name, m.device, kind.opener != Opener::Printer, kind.opener == Opener::Unit};
    if (kind.opener == Opener::Printer) {
      Say({"Online printer connected"}, 0);
    } else {
      MSGPUT("Opened plot file:");
      MSGADD(1, name);
      MSGUSE(0);
    }
  } else if (letter == 'C') {
    ClosePlotFile(status);
  } else {
    MSGPUT("SKOFIL called with illegal OPTION:");
    MSGADD(1, PaddedTrim(option));
    MSGUSE(2);
    status = -1;
  }
}

// The value is output for "G" and input for "P". A scale outside 0 to 5 gives a message only, and
// the old scale stays.
void SKOPSC(std::string_view option, int32_t& value) {
  Module& m = State();
  const char letter = FirstLetter(option);
  if (letter == 'G') {
    value = m.plotScale;
  } else if (letter == 'P') {
    if (value == 0) {
      m.plotScale = 4;
    } else if (value >= 1 && value <= 5) {
      m.plotScale = value;
    } else {
      MSGPUT("SKOPSC called with illegal plot scale:");
      MSGADI(1, value);
      MSGUSE(2);
    }
  } else {
    MSGPUT("SKOPSC called with unimplemented option:");
    MSGADD(1, PaddedTrim(option));
    MSGUSE(2);
  }
}

// The window is left, right, bottom, top within 120 by 100, and is stored only if every test
// passes.
void SKOWWS(std::string_view option, std::span<int32_t, 4> window, int32_t& status) {
  Module& m = State();
  const char letter = FirstLetter(option);
  if (letter == 'G') {
    std::copy(m.wsWindow.begin(), m.wsWindow.end(), window.begin());
    status = 0;
  } else if (letter == 'P') {
    const int32_t left = window[0], right = window[1], bottom = window[2], top = window[3];
    status = 0;
    // Later tests overwrite earlier results, so the last failure is the one reported: left 130
    // with right 10 first gives -1 and ends as -5.
    if (left < 0 || left > 120) status = -1;
    if (right < 0 || right > 120) status = -2;
    if (bottom < 0 || bottom > 100) status = -3;
    if (top < 0 || top > 100) status = -4;
    if (right <= left) status = -5;
    if (top <= bottom) {
      status = -6;
      return;
    }
    if (status == 0) m.wsWindow = {left, right, bottom, top};
  } else {
    MSGPUT("SKOWWS called with unimplemented option:");
    MSGADD(1, PaddedTrim(option));
    MSGUSE(2);
  }
}

void SKOESC(std::string_view option, char& ch) {
  Module& m = State();
  const char letter = FirstLetter(option);
  if (letter == 'G') {
    ch = m.escape;
  } else if (letter == 'P') {
    m.escape = ch;
    // The kernel is handed the escape character as a blank-padded word of four characters.
    const char word[4] = {ch, ' ', ' ', ' '};
    CESCAP(std::string_view(word, 4));
  } else {
    MSGPUT("SKOESC called with unimplemented option:");
    MSGADD(1, PaddedTrim(option));
    MSGUSE(2);
  }
}

void VERSION_2(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date) {
  PadInto(name, "SKETRA");
  PadInto(description, "");
  PadInto(version, "2.3-10");
  PadInto(spare1, "");
  PadInto(spare2, "");
  PadInto(date, "13-APR-2011");
}

namespace drawing {

// Holds the user's display destination while a plot is made and puts it back afterwards. An object
// made inactive neither reads nor writes the setting.
KeptDestination::KeptDestination(bool active) : pending_(active), saved_(settings::Default(settings::kDispDestina)) {
  if (active) settings::kDispDestina.get(saved_);
}

// Covers every way out of the scope, including early returns, where Restore was not called.
KeptDestination::~KeptDestination() { Restore(); }

// With 2 stored, the next SKGSET selects the plot device. After Restore this does nothing.
void KeptDestination::ToPlotDevice() const {
  if (pending_) settings::kDispDestina.set(2);
}

void KeptDestination::Restore() {
  if (!pending_) return;
  // Cleared so that the setting is written back once only; the destructor after an explicit
  // Restore would otherwise undo a destination chosen in between.
  pending_ = false;
  settings::kDispDestina.set(saved_);
}

}  // namespace drawing

}  // namespace korvel
