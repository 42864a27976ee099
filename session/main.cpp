// Program entry of KORVEL.
#include <cstdio>

#include "platform/platform.h"

int main(int argc, char** argv) {
  std::printf("KORVEL (%s)\n", korvel::platform::PlatformName());
  return 0;
}
