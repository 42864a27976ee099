// Properties of beam cross-sections against hand results and against an
// independent integration of each shape's outline.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/sections.h"
#include "tests/envfat/envfat_fixture.h"

namespace korvel {
namespace {

using envfattest::IssuedMessages;

class SectionsTest : public envfattest::EnvfatTest {};

using Pro = std::array<float, 17>;

// The property vector of STYP for GEO, entries preset to -7 so that the
// ones left alone show; PRO(k) is result[k - 1].
Pro Compute(std::string_view styp, std::vector<float> geo, int& ierr, int iopt = 0) {
  Pro pro;
  pro.fill(-7.0f);
  int npts = -3;
  std::array<char, 8 * 4> names{};
  std::array<float, 8> pts{};
  SCTPRO(styp, geo, iopt, pro, npts, names, pts, ierr, 8);
  EXPECT_EQ(npts, 0);
  return pro;
}

Pro Compute(std::string_view styp, std::vector<float> geo) {
  int ierr = 9;
  Pro p = Compute(styp, std::move(geo), ierr);
  EXPECT_EQ(ierr, 0) << styp;
  return p;
}

// Area, centroid and second moments about the centroid of a polygon (one
// outer ring counter-clockwise, holes clockwise), in double precision by
// Green's theorem: the reference the closed forms are held against.
struct Moments {
  double area = 0, yc = 0, zc = 0, iy = 0, iz = 0, iyz = 0;
};

using Ring = std::vector<std::array<double, 2>>;

Moments Integrate(const std::vector<Ring>& rings) {
  double a = 0, sy = 0, sz = 0, yy = 0, zz = 0, yz = 0;
  for (const Ring& r : rings) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const auto [y0, z0] = r[i];
      const auto [y1, z1] = r[(i + 1) % r.size()];
      const double c = y0 * z1 - y1 * z0;
      a += c / 2;
      sy += (y0 + y1) * c / 6;  // integral of y
      sz += (z0 + z1) * c / 6;  // integral of z
      yy += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
      zz += (z0 * z0 + z0 * z1 + z1 * z1) * c / 12;
      yz += (y0 * z1 + 2 * y0 * z0 + 2 * y1 * z1 + y1 * z0) * c / 24;
    }
  }
  Moments m;
  m.area = a;
  m.yc = sy / a;
  m.zc = sz / a;
  m.iy = zz - a * m.zc * m.zc;  // about the horizontal axis
  m.iz = yy - a * m.yc * m.yc;
  m.iyz = yz - a * m.yc * m.zc;
  return m;
}

Ring Rect(double y0, double z0, double y1, double z1, bool hole = false) {
  Ring r{{y0, z0}, {y1, z0}, {y1, z1}, {y0, z1}};
  if (hole) std::reverse(r.begin(), r.end());
  return r;
}

// Single-precision agreement, scaled to the size of the quantity.
void Near(double got, double want, double scale, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-6 * scale + 1e-12) << what;
}

struct OutlineCase {
  const char* name;
  const char* styp;
  std::vector<float> geo;
  std::vector<Ring> outline;  // bottom edge at z = 0
  double leftOfBottom;        // y of the left end of the bottom edge
};

TEST_F(SectionsTest, AreaCentroidAndInertiaMatchTheIntegratedOutline) {
  // H, widths and thicknesses chosen unequal so that no term can hide.
  const double H = 0.8, TY = 0.02, TB = 0.03, TT = 0.025, B = 0.5;
  const double TW = 0.012, TF = 0.02, BT = 0.3, BB = 0.42, B1 = 0.2, B2 = 0.12;
  const std::vector<OutlineCase> cases{
      {"box",
       "GBOX",
       {0.8f, 0.02f, 0.03f, 0.025f, 0.5f, 1, 1},
       {Rect(0, 0, B, H), Rect(TY, TB, B - TY, H - TT, true)},
       0},
      {"channel, web on the left",
       "GCHAN",
       {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0, 0},
       {{{0, 0}, {B, 0}, {B, TF}, {TW, TF}, {TW, H - TF}, {B, H - TF}, {B, H}, {0, H}}},
       0},
      {"I section, flanges unequal",
       "GIORH",
       {0.8f, 0.012f, 0.3f, 0.025f, 0.42f, 0.03f, 1, 1},
       {{{-BB / 2, 0},
         {BB / 2, 0},
         {BB / 2, TB},
         {TW / 2, TB},
         {TW / 2, H - TT},
         {BT / 2, H - TT},
         {BT / 2, H},
         {-BT / 2, H},
         {-BT / 2, H - TT},
         {-TW / 2, H - TT},
         {-TW / 2, TB},
         {-BB / 2, TB}}},
       -BB / 2},
      {"L section without fillet, vertical leg on the left",
       "GLSEC",
       {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0, 0},
       {{{0, 0}, {B, 0}, {B, TF}, {TW, TF}, {TW, H}, {0, H}}},
       0},
      {"unsymmetrical I",
       "GUSYI",
       {0.8f, 0.012f, 0.3f, 0.2f, 0.025f, 0.42f, 0.12f, 0.03f, 1, 1},
       {{{B2 - BB, 0},
         {B2, 0},
         {B2, TB},
         {TW / 2, TB},
         {TW / 2, H - TT},
         {B1, H - TT},
         {B1, H},
         {B1 - BT, H},
         {B1 - BT, H - TT},
         {-TW / 2, H - TT},
         {-TW / 2, TB},
         {B2 - BB, TB}}},
       B2 - BB},
      {"bar, wider at the top",
       "GBARM",
       {0.8f, 0.5f, 0.3f, 1, 1},
       {{{-0.15, 0}, {0.15, 0}, {0.25, H}, {-0.25, H}}},
       -0.15},
      {"bar, wider at the bottom",
       "GBARM",
       {0.8f, 0.3f, 0.5f, 1, 1},
       {{{-0.25, 0}, {0.25, 0}, {0.15, H}, {-0.15, H}}},
       -0.25},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Pro p = Compute(c.styp, c.geo);
    const Moments m = Integrate(c.outline);
    const double i = std::max(m.iy, m.iz);
    EXPECT_EQ(p[0], 0.0f);
    Near(p[1], m.area, m.area, "area");
    Near(p[3], m.iy, i, "Iy");
    Near(p[4], m.iz, i, "Iz");
    Near(p[5], m.iyz, i, "Iyz");
    Near(p[15], m.yc - c.leftOfBottom, H, "centroid from the left of the bottom edge");
    Near(p[16], m.zc, H, "centroid height");
  }
}

TEST_F(SectionsTest, MirroredShapesChangeTheSignsOfTheirOffsets) {
  // The channel and the L decide on their orientation at 0.5.
  const Pro c0 = Compute("GCHAN", {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0, 0.4f});
  const Pro c1 = Compute("GCHANR", {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0, 0.5f});
  EXPECT_LT(c0[11], 0.0f);
  EXPECT_FLOAT_EQ(c1[11], -c0[11]);
  EXPECT_FLOAT_EQ(c1[15], 0.5f - c0[15]);
  const Pro l0 = Compute("GLSEC", {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0.49f, 0});
  const Pro l1 = Compute("GLSECR", {0.8f, 0.012f, 0.5f, 0.02f, 1, 1, 0.5f, 0});
  EXPECT_FLOAT_EQ(l1[5], -l0[5]);
  EXPECT_FLOAT_EQ(l1[11], -l0[11]);
  EXPECT_FLOAT_EQ(l1[12], l0[12]);
  EXPECT_FLOAT_EQ(l1[15], 0.5f - l0[15]);
  // The mirror image integrates to the opposite product of inertia.
  const Moments m = Integrate({{{0, 0}, {0.5, 0}, {0.5, 0.8}, {0.488, 0.8}, {0.488, 0.02}, {0, 0.02}}});
  Near(l1[5], m.iyz, m.iz, "mirrored L Iyz");
}

TEST_F(SectionsTest, TubeMatchesTheThinWallFormulasAndLeavesTheCentroidEntries) {
  const float D = 0.5f, T = 0.02f;
  const Pro p = Compute("GPIPE", {0, D, T, 1, 0.9f});
  const double d = D - 2.0 * T, pi = 3.14159265358979;
  const double area = pi * T * (D - T), it = pi * (std::pow(D, 4) - std::pow(d, 4)) / 32;
  const double s = (std::pow(D, 3) - std::pow(d, 3)) / 12;
  Near(p[1], area, area, "area");
  Near(p[2], it, it, "IT");
  Near(p[3], it / 2, it, "Iy");
  Near(p[4], it / 2, it, "Iz");
  Near(p[6], it / (D / 2), it, "WT");
  Near(p[7], it / D, it, "Wy");
  Near(p[13], s, s, "Sy");
  Near(p[9], 2 * T * (it / 2) / s, area, "Ay");
  Near(p[10], 0.9 * 2 * T * (it / 2) / s, area, "Az with its shear factor");
  // A thin tube's shear area is about half its area.
  EXPECT_NEAR(p[9] / p[1], 0.5, 0.02);
  EXPECT_EQ(p[11], 0.0f);
  EXPECT_EQ(p[12], 0.0f);
  EXPECT_EQ(p[15], -7.0f);
  EXPECT_EQ(p[16], -7.0f);
}

TEST_F(SectionsTest, BoxTorsionFollowsBredtBatho) {
  // Walls of one thickness: IT = 4 Am^2 t / perimeter, WT = 2 Am t, with Am
  // the area inside the wall mid-lines.
  const double H = 0.6, B = 0.4, t = 0.015;
  const Pro p = Compute("GBOX", {0.6f, 0.015f, 0.015f, 0.015f, 0.4f, 1, 1});
  const double h0 = H - t, b0 = B - t, am = h0 * b0;
  Near(p[2], 4 * am * am * t / (2 * (h0 + b0)), p[2], "IT");
  Near(p[6], 2 * am * t, p[6], "WT");
  // Symmetric box: the shear centre is the centroid.
  EXPECT_NEAR(p[12], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p[16], 0.3f);
  // Unequal flanges: the walls' share of the closed-cell flow.
  const Pro q = Compute("GBOX", {0.6f, 0.01f, 0.03f, 0.015f, 0.4f, 1, 1});
  const double tb = 0.03, tt = 0.015, ty = 0.01, h1 = H - (tb + tt) / 2, b1 = B - ty;
  Near(q[2], 4 * std::pow(h1 * b1, 2) / (2 * h1 / ty + b1 / tb + b1 / tt), q[2], "IT, unequal walls");
}

TEST_F(SectionsTest, ChannelShearCentreFollowsTheThinWallFormula) {
  const double H = 0.4, TW = 0.01, B = 0.15, TF = 0.016;
  const Pro p = Compute("GCHAN", {0.4f, 0.01f, 0.15f, 0.016f, 1, 1, 0, 0});
  // e = 3 b^2 tf / (6 b tf + h tw) from the web mid-plane, b and h between
  // the mid-lines; the shear centre lies on the side away from the flanges.
  const double b = B - TW / 2, h = H - TF, e = 3 * b * b * TF / (6 * b * TF + h * TW);
  const double yc = p[15];
  Near(p[11], -((yc - TW / 2) + e), B, "shear centre y");
  EXPECT_EQ(p[12], 0.0f);
  // Equal thicknesses take e = b^2 h^2 t / (4 Iy) and their own torsion.
  const float t = 0.012f;
  const Pro q = Compute("GCHAN", {0.4f, t, 0.15f, t, 1, 1, 0, 0});
  const double bq = B - t / 2.0, hq = H - t, eq = bq * bq * hq * hq * t / (4 * q[3]);
  Near(q[11], -((q[15] - t / 2.0) + eq), B, "shear centre y, equal thicknesses");
  const double hw = H - 2 * t;
  Near(q[2], std::pow(t, 3) * (2 * B - 2.6 * t + hw) / 3, q[2], "IT, equal thicknesses");
  // A flange thicker by one unit in the last place takes the other branch.
  const float tf = std::nextafter(t, 1.0f);
  const Pro r = Compute("GCHAN", {0.4f, t, 0.15f, tf, 1, 1, 0, 0});
  Near(r[2], 1.12 * (2 * B * std::pow(tf, 3) + (H - 2 * tf) * std::pow(t, 3)) / 3, r[2], "IT, open-section factor");
}

TEST_F(SectionsTest, LSectionTorsionFollowsRoark) {
  // Roark: K = K1 + K2 + alpha D^4 with the thicker leg (thickness b,
  // length a) and the thinner (thickness d, length c).
  struct Case {
    const char* name;
    double H, TW, B, TF, R;
  };
  const std::vector<Case> cases{{"horizontal leg thicker", 0.3, 0.012, 0.2, 0.02, 0.0},
                                {"vertical leg thicker, with fillet", 0.3, 0.02, 0.2, 0.012, 0.015},
                                {"equal legs take the vertical one as thicker", 0.3, 0.015, 0.2, 0.015, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pro p = Compute("GLSEC", {float(c.H), float(c.TW), float(c.B), float(c.TF), 1, 1, 0, float(c.R)});
    double b = c.TW, a = c.H, d = c.TF, cc = c.B - c.TW;
    if (c.TF > c.TW) b = c.TF, a = c.B, d = c.TW, cc = c.H - c.TF;
    const double k1 = a * std::pow(b, 3) * (1.0 / 3 - 0.21 * (b / a) * (1 - std::pow(b, 4) / (12 * std::pow(a, 4))));
    const double k2 =
        cc * std::pow(d, 3) * (1.0 / 3 - 0.105 * (d / cc) * (1 - std::pow(d, 4) / (192 * std::pow(cc, 4))));
    const double alpha = (d / b) * (0.07 + 0.076 * c.R / b);
    const double D = 2 * ((d + b + 3 * c.R) - std::sqrt(2 * (2 * c.R + b) * (2 * c.R + d)));
    const double k = k1 + k2 + alpha * std::pow(D, 4);
    Near(p[2], k, k, "IT");
    Near(p[6], k / D, k / D, "WT");
    // The fillet adds (1 - pi/4) R^2 to the area.
    const double area = c.B * c.TF + c.TW * (c.H - c.TF) + (1 - 3.14159265358979 / 4) * c.R * c.R;
    Near(p[1], area, area, "area");
  }
}

TEST_F(SectionsTest, SymmetricInputsGiveSymmetricResults) {
  // An unsymmetrical I given symmetric flanges is an I section.
  const Pro u = Compute("GUSYI", {0.8f, 0.012f, 0.3f, 0.15f, 0.025f, 0.42f, 0.21f, 0.03f, 1, 1});
  const Pro i = Compute("GIORH", {0.8f, 0.012f, 0.3f, 0.025f, 0.42f, 0.03f, 1, 1});
  EXPECT_NEAR(u[15] - 0.21f, 0.0f, 1e-7f);  // yc = 0
  EXPECT_NEAR(u[5], 0.0f, 1e-9f);
  EXPECT_NEAR(u[11], 0.0f, 1e-7f);
  for (int k : {1, 3, 4, 16}) EXPECT_NEAR(u[k], i[k], 2e-6f * std::fabs(i[k])) << "PRO(" << k + 1 << ")";
  // A rectangular bar has no overhang and its shear centre at the centroid.
  const Pro r = Compute("GBARM", {0.6f, 0.2f, 0.2f, 1, 1});
  EXPECT_FLOAT_EQ(r[16], 0.3f);
  EXPECT_NEAR(r[12], 0.0f, 1e-7f);
  // Roark's rectangle: r = 3, beta = (1 - 0.63/3 + 0.052/243)/3.
  const double beta = (1 + 0.052 / 243 - 0.63 / 3) / 3;
  Near(r[2], beta * 0.6 * std::pow(0.2, 3), r[2], "IT of a 0.6 by 0.2 bar");
  // A square bar whose torsion width comes out exactly H takes the square
  // constants (a width off in the last place takes Roark's formula).
  const Pro s = Compute("GBARM", {0.5f, 0.5f, 0.5f, 1, 1});
  EXPECT_FLOAT_EQ(s[2], 0.141f * 0.0625f);
  EXPECT_FLOAT_EQ(s[6], 0.208f * 0.125f);
}

TEST_F(SectionsTest, TypesAreMatchedExactlyAndGeometryIsNotChanged) {
  const std::vector<float> bar{0.8f, 0.5f, 0.3f, 1, 1};
  std::vector<float> geo = bar;
  Pro pro{};
  int npts = 0, ierr = 9;
  std::array<char, 8> names{};
  std::array<float, 2> pts{};
  SCTPRO("GBARM   ", geo, 0, pro, npts, names, pts, ierr, 8);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(geo, bar);

  // "GBOX" with trailing blanks is a box; case and leading blanks count.
  int e = 9;
  Compute("GBOX    ", {0.6f, 0.01f, 0.01f, 0.01f, 0.4f, 1, 1}, e);
  EXPECT_EQ(e, 0);
  EXPECT_TRUE(IssuedMessages().empty());
  for (const char* bad : {"gbox", " GBOX", "GBOXES", ""}) {
    IssuedMessages().clear();
    const Pro p = Compute(bad, {0.6f, 0.01f, 0.01f, 0.01f, 0.4f, 1, 1}, e);
    EXPECT_EQ(e, -1) << bad;
    EXPECT_EQ(p[0], -7.0f) << "the vector is left alone";
    ASSERT_EQ(IssuedMessages().size(), 1u);
    EXPECT_EQ(IssuedMessages()[0].severity, 0);
    EXPECT_EQ(IssuedMessages()[0].lines[0].rfind("S/R SCTPRO called with illegal section type", 0), 0u);
  }
  // The general and ring sections set the first entry only.
  for (const char* general : {"GBEAMG", "GRINGT", "GRINGF"}) {
    const Pro p = Compute(general, {1, 2, 3}, e, 1);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(p[0], 0.0f);
    for (int k = 1; k < 17; ++k) EXPECT_EQ(p[k], -7.0f) << general << " PRO(" << k + 1 << ")";
  }
}

TEST_F(SectionsTest, SectionPointsAreRefusedWithTheProperties) {
  int e = 9;
  const Pro p = Compute("GPIPE", {0, 0.5f, 0.02f, 1, 1}, e, 1);
  EXPECT_EQ(e, 1);
  EXPECT_GT(p[1], 0.0f);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].severity, 1);
}

}  // namespace
}  // namespace korvel
