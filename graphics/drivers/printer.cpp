// The printer driver: the screen's interpreter drawing on a printer page.
#include "graphics/drivers/printer.h"

#include <algorithm>
#include <array>
#include <string>

#include "graphics/drivers/gw.h"
#include "graphics/drivers/winscreen_install.h"
#include "graphics/drivers/winscreen.h"
#include "graphics/kernel/kernel.h"

namespace korvel {

void DrawTextExtent(DrawState& s);

namespace {

void Open(DrawState& s) {
  KernelState& k = Kernel();
  s.charset = k.params[3] & 255;
  k.params[4] = 4;
  k.params[5] = 289;
  k.params[6] = 35;
  // Without an orientation chosen the plot is printed landscape (choice 2:
  // a portrait sheet takes the drawing a quarter turn round), so that it
  // fills the sheet as on the plot files' pages rather than sitting at the
  // foot of a portrait one.
  const int32_t colourChoice = k.params[16], orientation = k.params[15] == 0 ? 2 : k.params[15];
  std::array<int32_t, 20> opt{};
  std::array<float, 20> reals{};
  std::array<int32_t, 10> lengths{};
  std::array<std::string, 10> texts{};
  G1GOPT(opt.data(), 15, reals.data(), 0, lengths.data(), texts.data(), 0);
  GwPrnSetHandles(GrWidenHandle(opt[13]), GrWidenHandle(opt[14]));
  GwDisplayInfo info;
  int32_t status = 0;
  GwPrnOpen(colourChoice, orientation, info, status);
  if (status != 0) {
    // No default printer or it does not open: the device is given up
    // (severity 3) and the user can choose another.
    s.pending = 233;
    return;
  }
  s.pageW1 = info.width - 1;
  s.pageH1 = info.height - 1;
  s.pageMm = info.widthMm;
  s.scale = static_cast<float>(std::max(std::min(s.pageW1, s.pageH1), 1));
  s.colours = std::min(info.colours1, 255);
  s.colourTable = s.colours >= 2;
  const int32_t n = std::min(s.colours, 26);
  s.patterns = 24 * n * (n + 1) / 2;
  s.reals[1] = static_cast<float>(s.pageW1) / s.scale;
  s.reals[2] = static_cast<float>(s.pageH1) / s.scale;
  s.reals[3] = 10000.0f;
  s.reals[4] = DrawUnitMm(s) / 1000.0f;
  s.reals[5] = 1.0f / s.scale;
  s.reals[6] = 0.1f;
  DrawReset(s);
  // The page is empty until something is drawn on it, so that a clear right
  // after the open spools no blank document.
  s.pageEmpty = true;
  GwPrnSetupFonts();
  if (s.colourTable) {
    const int32_t count = std::min(14, s.colours - 1);
    if (count > 0) GwPrnSetColours(2, &kDrawDefaultColours[0][0], count);
  }
}

void DeviceData(DrawState& s) {
  KernelState& k = Kernel();
  const bool mono = s.colours <= 1;
  const int32_t items[25] = {
      0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3, mono ? 1 : 0, s.colours, mono ? 0 : 2, 2, 0, 0, 1, 4095, 1};
  const int32_t ni = std::min(k.params[1], 25);
  for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = items[i - 1];
  const int32_t nr = std::min(k.params[3], 6);
  for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = s.reals[i];
}

}  // namespace

void DrawPrinterPage(DrawState& s) {
  DrawFlush(s);
  if (!s.pageEmpty) {
    GwPrnNewPage();
    s.pageEmpty = true;
  }
  s.penColour = s.penStyle = s.penWidth = -100;
  s.markerHalf = -1;
}

void DRPCMD() { DrawCommand(PrinterState()); }

void DRPINQ() {
  KernelState& k = Kernel();
  DrawState& s = PrinterState();
  switch ((k.inquiry & 63) + 64) {
    case 64: Open(s); return;
    case 65: DeviceData(s); return;
    case 67:
      k.params[1] = s.pending;
      s.pending = 0;
      return;
    case 71: DrawFlush(s); return;
    case 73:
      s.pending = 0;
      if (s.picture > 0) DrawFlush(s);
      return;
    case 74: DrawTextExtent(s); return;
    default: return;
  }
}

void DRWPRN(int32_t& code) {
  if (code == kDriverExecute) DRPCMD();
  if (code == kDriverTerminate) {
    DrawFlush(PrinterState());
    GwPrnClose();
  }
  if (code == kDriverInquiry) DRPINQ();
}

}  // namespace korvel
