// The device rows and the look-ups the other modules make in them.
#include "graphics/drivers/device_table.h"

#include <array>

#include "graphics/drivers/cgm.h"
#include "graphics/drivers/cmdfile.h"
#include "graphics/drivers/hpgl2.h"
#include "graphics/drivers/hpgl_plotter.h"
#include "graphics/drivers/memory.h"
#include "graphics/drivers/postscript.h"
#include "graphics/drivers/printer.h"
#include "graphics/drivers/winscreen.h"

namespace korvel {
namespace {

using Use = GraphicsDeviceUse;
using Set = GraphicsDriverSet;

// Only the Windows build has a printer; elsewhere its slot keeps the
// kernel's entry of a driver that is not loaded, so the device list leaves
// device 6 out.
#ifdef _WIN32
constexpr GraphicsDriver kPrinter = DRWPRN;
#else
constexpr GraphicsDriver kPrinter = nullptr;
#endif

// The screen devices the list offers come first, then the plot devices in
// the order the list offers them; the first of each kind is the list's
// default when none of its kind is available. The PostScript driver is
// offered as page files (90) and as encapsulated pictures (190); the CGM
// driver in its binary (335) and clear-text (435) encodings.
constexpr std::array kDevices{
    GraphicsDevice{72, Use::kScreen, "WINDOWS", DRWSCR, Set::kScreen},
    GraphicsDevice{1, Use::kOther, "DUMMY", nullptr, Set::kNone},
    GraphicsDevice{13, Use::kPlot, "VANTO-NEUTRAL", nullptr, Set::kNone},
    GraphicsDevice{90, Use::kPlot, "POSTSCRIPT", DRPOST, Set::kBase},
    GraphicsDevice{190, Use::kPlot, "POSTSCRIPT-EPS", DRPOST, Set::kBase},
    GraphicsDevice{80, Use::kPlot, "HPGL-7550", DRHP80, Set::kCgmHpgl},
    GraphicsDevice{6, Use::kPlot, "WINDOWS-PRINTER", kPrinter, Set::kScreen},
    GraphicsDevice{93, Use::kPlot, "HPGL-2", DRHPG2, Set::kCgmHpgl},
    GraphicsDevice{87, Use::kPlot, "LN03-PLUS", nullptr, Set::kNone},
    GraphicsDevice{335, Use::kPlot, "CGM-BINARY", DRCGM, Set::kCgmHpgl},
    GraphicsDevice{435, Use::kPlot, "CGM-CLEAR-TEXT", DRCGM, Set::kCgmHpgl},
    GraphicsDevice{9, Use::kPlot, "", DRHP09, Set::kCgmHpgl},
    GraphicsDevice{0, Use::kOther, "", DRMEMA, Set::kBase},
    GraphicsDevice{8, Use::kOther, "", DRCMDF, Set::kBase},
    GraphicsDevice{4, Use::kOther, "", DRHP04, Set::kCgmHpgl},
    GraphicsDevice{18, Use::kOther, "", DRHP18, Set::kCgmHpgl},
    GraphicsDevice{83, Use::kOther, "", DRHP83, Set::kCgmHpgl},
};

const GraphicsDevice* RowOfSlotDevice(int32_t number) {
  for (const GraphicsDevice& d : kDevices)
    if (d.number % 100 == number % 100) return &d;
  return nullptr;
}

}  // namespace

std::span<const GraphicsDevice> GraphicsDevices() { return kDevices; }

int32_t GrScreenDevice() {
  for (const GraphicsDevice& d : kDevices)
    if (d.use == Use::kScreen) return d.number;
  return 0;
}

bool GrIsScreenDevice(int32_t number) { return number == GrScreenDevice(); }

bool GrIsPlotDevice(int32_t number) {
  const GraphicsDevice* d = RowOfSlotDevice(number);
  return d != nullptr && d->use == Use::kPlot;
}

void GrInstallDriverSet(GraphicsDriverSet set) {
  for (const GraphicsDevice& d : kDevices)
    if (d.set == set && d.driver != nullptr) G1SETD(GraphicsSlotOf(d.number), d.driver);
}

}  // namespace korvel
