// A small program that opens the screen through the kernel's public
// routines, draws a square, a filled polygon, markers and texts, and writes
// a picture of device window 1 to the PNG file named by its argument. Exit
// code 0 when the picture was written.
#include <array>
#include <cstdio>
#include <string>

#include "graphics/drivers/gw.h"
#include "graphics/drivers/winscreen_install.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"

int main(int argc, char** argv) {
  using namespace korvel;
  if (argc < 2) {
    std::fputs("usage: korvel_graphics_screen_probe picture.png\n", stderr);
    return 2;
  }
  GrInstallScreenDrivers();
  NITDEV(72);
  BGNPIC(1);
  COTIND(2);
  LINE(0.2f, 0.2f, 0);
  LINE(0.6f, 0.2f, 1);
  LINE(0.6f, 0.6f, 1);
  LINE(0.2f, 0.6f, 1);
  LINE(0.2f, 0.2f, 1);
  COTIND(4);
  const std::array<float, 5> x{0.7f, 0.95f, 0.9f, 0.75f, 0.65f}, y{0.2f, 0.3f, 0.6f, 0.7f, 0.45f};
  POLY(x, y, 5, 1);
  COTIND(3);
  for (int i = 0; i < 9; ++i) {
    LINE(0.25f + 0.04f * static_cast<float>(i), 0.1f, 0);
    MARKER(i);
  }
  COTIND(7);
  SOFCHA(0);
  CSIZES(0.03f, 0.05f);
  LINE(0.05f, 0.8f, 0);
  CHARC("KORVEL screen [1]");
  COTIND(19);
  LINE(0.05f, 0.7f, 0);
  CHARC("Set 2: ");
  CHARC("continued");
  ENDPIC();
  const bool written = GwCapture(1, argv[1]);
  RLSDEV(72);
  return written ? 0 : 1;
}
