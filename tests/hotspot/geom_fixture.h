// Shared pieces of the element-geometry tests: the lines a routine writes on
// a unit, the print file, the recorded messages, and distorted elements of
// every family made from their nodes' natural coordinates.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/print/pages.h"
#include "foundation/utility/units.h"
#include "hotspot/geom.h"
#include "hotspot/locate.h"
#include "tests/support/test_files.h"

namespace korvel::geomtest {

// The records written on a unit, read back when the test asks for them.
class UnitLines {
 public:
  explicit UnitLines(int unit) : unit_(unit) {
    static int serial = 0;
    path_ = RunFolder() / ("unit" + std::to_string(unit) + "_" + std::to_string(++serial) + ".txt");
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    EXPECT_EQ(UnitOpen(unit_, path_.string(), spec), 0);
  }
  ~UnitLines() { UnitClose(unit_); }
  UnitLines(const UnitLines&) = delete;
  UnitLines& operator=(const UnitLines&) = delete;

  int unit() const { return unit_; }
  // Everything written so far (the unit is closed and opened again after it).
  std::vector<std::string> Lines() {
    UnitClose(unit_);
    std::vector<std::string> lines = ReadLines(path_);
    UnitOpenSpec spec;
    spec.status = UnitStatus::Unknown;
    spec.access = UnitAccess::Append;
    UnitOpen(unit_, path_.string(), spec);
    return lines;
  }
  std::string Text() {
    std::string all;
    for (const std::string& line : Lines()) all += line + "\n";
    return all;
  }

 private:
  int unit_;
  std::filesystem::path path_;
};

// The messages issued through the message module (their lines).
inline std::vector<std::string>& Messages() {
  static std::vector<std::string> lines;
  return lines;
}

// Every test starts with the library's constants, its state cleared, the
// print file on a unit of its own and the messages recorded.
class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INCO30();
    ResetGeometryState();
    ResetLocateState();
    Messages().clear();
    int nstars = 2, mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    Hooks().messageSink = [](int kind, int, std::string_view text) {
      if (kind == -1) Messages().emplace_back(text);
    };
    INIOPT();
    INIUNI(print_.unit());
  }
  void TearDown() override {
    ResetPrintPagesState();
    ResetHooksState();
    ResetMessagesState();
  }

  UnitLines print_{45};
  UnitLines iw_{46};
};

// Node coordinates of one element.
struct Nodes {
  std::vector<double> x, y, z, thk;
  int count() const { return static_cast<int>(x.size()); }
};

// A smooth, mildly nonlinear map of space that turns straight elements into
// curved, distorted ones.
inline void Distort(double u, double v, double w, double& x, double& y, double& z) {
  x = 2.0 * u + 0.15 * v * w + 0.08 * u * u;
  y = 1.5 * v + 0.10 * u * w - 0.06 * v * v + 0.2 * u;
  z = 1.2 * w + 0.12 * u * v + 0.05 * w * w;
}

// Solid nodes given by natural coordinates; MAP turns them into reference
// positions (u, v, w) before the distortion.
template <class Map>
Nodes SolidNodes(const std::vector<std::array<double, 3>>& natural, Map map) {
  Nodes n;
  for (const auto& s : natural) {
    double u, v, w, x, y, z;
    map(s[0], s[1], s[2], u, v, w);
    Distort(u, v, w, x, y, z);
    n.x.push_back(x), n.y.push_back(y), n.z.push_back(z);
  }
  return n;
}

// Bricks: the natural coordinates are the reference position.
inline void BrickMap(double a, double b, double c, double& u, double& v, double& w) { u = a, v = b, w = c; }
// Prisms: (L1, L2, ZE) over the triangle (1,0), (0,1), (0,0).
inline void PrismMap(double a, double b, double c, double& u, double& v, double& w) { u = a, v = b, w = c; }
// Tetrahedra: (L1, L2, L3) over the corners (1,0,0), (0,1,0), (0,0,1), (0,0,0).
inline void TetraMap(double a, double b, double c, double& u, double& v, double& w) { u = a, v = b, w = c; }

// The nodes' natural coordinates of each family, in its node order.
inline std::vector<std::array<double, 3>> Hex20Natural() {
  return {{-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1},  {-1, 1, -1},
          {-1, 0, -1},  {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},  {-1, 1, 0}, {-1, -1, 1}, {0, -1, 1},
          {1, -1, 1},   {1, 0, 1},   {1, 1, 1},   {0, 1, 1},  {-1, 1, 1}, {-1, 0, 1}};
}
inline std::vector<std::array<double, 3>> Hex8Natural() {
  return {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}};
}
inline std::vector<std::array<double, 3>> Prism15Natural() {
  std::vector<std::array<double, 3>> n;
  const double ring[6][2] = {{1, 0}, {0.5, 0.5}, {0, 1}, {0, 0.5}, {0, 0}, {0.5, 0}};
  for (const auto& r : ring) n.push_back({r[0], r[1], -1});
  n.push_back({1, 0, 0}), n.push_back({0, 1, 0}), n.push_back({0, 0, 0});
  for (const auto& r : ring) n.push_back({r[0], r[1], 1});
  return n;
}
inline std::vector<std::array<double, 3>> Prism6Natural() {
  return {{1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}};
}
inline std::vector<std::array<double, 3>> Tet10Natural() {
  return {{1, 0, 0},     {0.5, 0.5, 0}, {0, 1, 0},   {0, 0.5, 0.5}, {0, 0, 1},
          {0.5, 0, 0.5}, {0.5, 0, 0},   {0, 0.5, 0}, {0, 0, 0.5},   {0, 0, 0}};
}
inline std::vector<std::array<double, 3>> Tet4Natural() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}; }

// A curved shell mid-surface over (u, v).
inline void Surface(double u, double v, double& x, double& y, double& z) {
  x = 2.0 * u + 0.1 * v * v;
  y = 1.5 * v + 0.1 * u * v;
  z = 0.2 * (u * u + v * v);
}

// Shell nodes at the surface coordinates (XI, ET) or (L1, L2), with
// thicknesses that vary from node to node. FLAT keeps them in z = 0.
inline Nodes ShellNodes(const std::vector<std::array<double, 2>>& natural, bool flat) {
  Nodes n;
  int k = 0;
  for (const auto& s : natural) {
    double x, y, z;
    Surface(s[0], s[1], x, y, z);
    if (flat) z = 0.0;
    n.x.push_back(x), n.y.push_back(y), n.z.push_back(z);
    n.thk.push_back(0.2 + 0.02 * k++);
  }
  return n;
}

inline std::vector<std::array<double, 2>> Quad8Natural() {
  std::vector<std::array<double, 2>> n;
  for (int k = 0; k < 8; ++k) n.push_back({kQuad8Xi[k], kQuad8Et[k]});
  return n;
}
inline std::vector<std::array<double, 2>> Tri6Natural() {
  std::vector<std::array<double, 2>> n;
  for (int k = 0; k < 6; ++k) n.push_back({kTri6L1[k], kTri6L2[k]});
  return n;
}
inline std::vector<std::array<double, 2>> Quad4Natural() { return {{-1, -1}, {1, -1}, {1.2, 1}, {-1, 0.8}}; }

}  // namespace korvel::geomtest
