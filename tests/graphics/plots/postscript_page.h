// A small PostScript writer for the tests: turns a recorded drawing
// (polylines, filled areas) into one page, and runs Ghostscript on it to
// render the page as an image.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {

// Page units (0 to 1) to points: a square page of 600 points with a margin.
inline constexpr float kPagePoints = 600.0f;
inline constexpr float kPageScale = 560.0f;
inline constexpr float kPageMargin = 20.0f;

struct Rgb {
  float r, g, b;
};

// The colours of the probe page by colour index.
inline Rgb ColourOf(int32_t index) {
  static const Rgb kTable[] = {{1, 1, 1},           {0, 0, 0},           {0.85f, 0.1f, 0.1f}, {0.1f, 0.6f, 0.1f},
                               {0.1f, 0.2f, 0.85f}, {0.9f, 0.75f, 0.1f}, {0.7f, 0.1f, 0.7f},  {0.1f, 0.7f, 0.7f}};
  if (index >= 0 && index < 8) return kTable[index];
  return {0.5f, 0.5f, 0.5f};
}

// Dash patterns in page units (the page is scaled to points).
inline std::string Dash(int32_t lineType) {
  switch (lineType) {
    case 2: return "[0.002 0.006] 0";
    case 3: return "[0.01 0.005] 0";
    case 4: return "[0.01 0.005 0.002 0.005] 0";
    default: return "[] 0";
  }
}

inline std::string PostScriptOf(const Drawing& d) {
  std::ostringstream ps;
  ps << "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 600 600\n%%Pages: 1\n%%EndComments\n";
  ps << "/m {moveto} bind def /l {lineto} bind def\n%%Page: 1 1\n";
  ps << kPageMargin << " " << kPageMargin << " translate " << kPageScale << " " << kPageScale << " scale\n";
  ps << "0.0015 setlinewidth 1 setlinejoin 1 setlinecap\n";
  for (const Fill& f : d.fills) {
    if (f.points.size() < 3 || f.style == 2) continue;
    const Rgb c = ColourOf(f.colour);
    ps << c.r << " " << c.g << " " << c.b << " setrgbcolor newpath";
    for (std::size_t i = 0; i < f.points.size(); ++i)
      ps << " " << f.points[i].x << " " << f.points[i].y << (i == 0 ? " m" : " l");
    ps << " closepath " << (f.style == 1 ? "fill" : "0.5 setgray fill") << "\n";
  }
  for (const Polyline& p : d.lines) {
    if (p.points.size() < 2) continue;
    const Rgb c = ColourOf(p.colour);
    if (p.points.size() == 2 && p.points[0].x == p.points[1].x && p.points[0].y == p.points[1].y) {
      // A dot: a zero-length line, shown as a small disc.
      ps << c.r << " " << c.g << " " << c.b << " setrgbcolor newpath " << p.points[0].x << " " << p.points[0].y
         << " 0.0025 0 360 arc fill\n";
      continue;
    }
    ps << c.r << " " << c.g << " " << c.b << " setrgbcolor " << Dash(p.lineType) << " setdash newpath";
    for (std::size_t i = 0; i < p.points.size(); ++i)
      ps << " " << p.points[i].x << " " << p.points[i].y << (i == 0 ? " m" : " l");
    ps << " stroke\n";
  }
  ps << "showpage\n%%EOF\n";
  return ps.str();
}

// Runs Ghostscript on the file PS with DEVICE into OUT; the exit status.
inline int RunGhostscript(const std::string& gs, const std::string& device, const std::filesystem::path& ps,
                          const std::filesystem::path& out, const std::filesystem::path& log) {
  const std::string command = "\"" + gs + "\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device +
                              " -r72 -dDEVICEWIDTHPOINTS=600 -dDEVICEHEIGHTPOINTS=600 -dFIXEDMEDIA -sOutputFile=\"" +
                              out.string() + "\" \"" + ps.string() + "\" > \"" + log.string() + "\" 2>&1";
  return std::system(command.c_str());
}

// A binary PPM image read back: its size and its pixels.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The pixel at page point (X, Y) (page units).
  Rgb At(float x, float y) const {
    const int px = static_cast<int>((kPageMargin + kPageScale * x) * static_cast<float>(width) / kPagePoints);
    const int py =
        height - 1 - static_cast<int>((kPageMargin + kPageScale * y) * static_cast<float>(height) / kPagePoints);
    if (px < 0 || py < 0 || px >= width || py >= height) return {1, 1, 1};
    const std::size_t at =
        3 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px));
    return {rgb[at] / 255.0f, rgb[at + 1] / 255.0f, rgb[at + 2] / 255.0f};
  }
  // Whether any pixel within R pixels of (X, Y) is darker than 0.5.
  bool InkNear(float x, float y, int r = 2) const {
    const float step = kPagePoints / kPageScale / static_cast<float>(width) * 1.0f;
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        const Rgb c = At(x + static_cast<float>(dx) * step, y + static_cast<float>(dy) * step);
        if (c.r + c.g + c.b < 1.5f) return true;
      }
    }
    return false;
  }
};

inline Image ReadPpm(const std::filesystem::path& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  // The header's four fields, with comment lines between them.
  auto field = [&in]() {
    std::string token;
    while (in >> token) {
      if (token[0] != '#') return token;
      std::string rest;
      std::getline(in, rest);
    }
    return std::string();
  };
  const std::string magic = field();
  image.width = std::atoi(field().c_str());
  image.height = std::atoi(field().c_str());
  const int maximum = std::atoi(field().c_str());
  in.get();
  if (maximum != 255) return {};
  if (magic != "P6" || image.width <= 0 || image.height <= 0 || image.width > 10000 || image.height > 10000) return {};
  image.rgb.resize(3 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  if (!in) return {};
  return image;
}

}  // namespace korvel::plotstest
