// Writes a synthetic WAMIT output set of the box barge:
//
//   korvel_wamitgen BASE [--no-gdf] [--no-1] [--no-3] [--no-4] [--with-2]
//                        [--no-zero-infinite] [--field N] [--surface N]
//
// BASE is the path of the files without extension (BASE.gdf, BASE.1, ...).
// After writing, the motions are solved again from the written .1 and .3
// and compared with the .4; the largest relative difference is printed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/wamitgen/wamit_generator.h"

int main(int argc, char** argv) {
  using korvel::wamitgen::BargeSet;
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: korvel_wamitgen BASE [--no-gdf] [--no-1] [--no-3] [--no-4] [--with-2] "
                 "[--no-zero-infinite] [--field N] [--surface N]\n");
    return 2;
  }
  BargeSet set;
  const std::string base = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-gdf") {
      set.gdf = false;
    } else if (a == "--no-1") {
      set.one = false;
    } else if (a == "--no-3") {
      set.three = false;
    } else if (a == "--no-4") {
      set.four = false;
    } else if (a == "--with-2") {
      set.two = true;
    } else if (a == "--no-zero-infinite") {
      set.zeroAndInfinite = false;
    } else if ((a == "--field" || a == "--surface") && i + 1 < argc) {
      const int n = std::atoi(argv[++i]);
      if (n < 0 || n > 100000) {
        std::fprintf(stderr, "korvel_wamitgen: %s takes a count from 0 to 100000\n", a.c_str());
        return 2;
      }
      (a == "--field" ? set.fieldPoints : set.freeSurfacePoints) = n;
    } else {
      std::fprintf(stderr, "korvel_wamitgen: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::string error;
  if (!korvel::wamitgen::WriteBargeSet(set, base, &error)) {
    std::fprintf(stderr, "korvel_wamitgen: %s\n", error.c_str());
    return 1;
  }
  if (set.one && set.four && (set.three || set.two)) {
    const double d = korvel::wamitgen::ResolveAgainstMotions(set, base);
    std::printf("motions solved again from the files differ from the .4 by %.3g (relative)\n", d);
  }
  return 0;
}
