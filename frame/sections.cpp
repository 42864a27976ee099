// Properties of beam cross-sections by shape.
#include "frame/sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/padded.h"
#include "frame/sectionpoints.h"

namespace korvel {
namespace {

// The computed properties in the order of the property vector from its
// second entry on.
struct Props {
  float A = 0, IT = 0, Iy = 0, Iz = 0, Iyz = 0, WT = 0, Wy = 0, Wz = 0, Ay = 0, Az = 0;
  float ysc = 0, zsc = 0, Sy = 0, Sz = 0, left = 0, height = 0;
};

// Writes the first N values of R into P (the tube leaves its last two).
void Store(const Props& r, std::span<float> P, std::size_t n = 16) {
  // This order is the interface: value i lands in entry i + 2 of the full vector, and the point
  // generators read left and height back as entries 16 and 17.
  const std::array<float, 16> v{r.A,  r.IT, r.Iy,  r.Iz,  r.Iyz, r.WT, r.Wy,   r.Wz,
                                r.Ay, r.Az, r.ysc, r.zsc, r.Sy,  r.Sz, r.left, r.height};
  // A P that is too short receives just the leading values.
  std::copy_n(v.begin(), std::min({n, v.size(), P.size()}), P.begin());
}

// GEO(k), 1-based; a position beyond the vector reads 0.
float G(std::span<const float> geo, std::size_t k) { return k <= geo.size() ? geo[k - 1] : 0.0f; }

float Sq(float x) { return x * x; }
float Cube(float x) { return x * x * x; }

}  // namespace

void SECBOX(std::span<const float> GEO, std::span<float> P) {
  const float H = G(GEO, 1), TY = G(GEO, 2), TB = G(GEO, 3), TT = G(GEO, 4), B = G(GEO, 5);
  const float SFY = G(GEO, 6), SFZ = G(GEO, 7);
  Props r;
  const float hw = H - TB - TT;
  r.A = TB * B + TT * B + 2.0f * TY * hw;
  // The webs run from TB to H - TT, so their middle is at (H + TB - TT) / 2: with H 200, TB 20 and
  // TT 10 they span 20 to 190 and the middle is 105.
  const float zc = (TB * B * TB / 2.0f + (H - TT / 2.0f) * B * TT + 2.0f * TY * hw * (H + TB - TT) / 2.0f) / r.A;
  // Torsion of a closed thin-walled cell by Bredt's formula, IT = 4 A0^2 /
  // (the sum of s/t round the cell): A0 = h0 b0 the area the wall midlines
  // enclose, the sides of height h0 and thickness TY, the bottom and top of
  // width b0 and thickness TB and TT.
  const float h0 = H - (TB + TT) / 2.0f, b0 = B - TY;
  r.IT = 4.0f * Sq(h0 * b0) / (2.0f * h0 / TY + b0 / TB + b0 / TT);
  // For one wall thickness t throughout, this reduces to 2 h0 b0 t, the familiar modulus of a thin
  // closed cell.
  r.WT = (h0 + b0) * r.IT / (h0 * b0);
  // Each plate's own inertia plus its area times the squared distance to the common centroid; the
  // other shapes are summed in the same way.
  r.Iy = (2.0f * TY * Cube(hw) + (Cube(TB) + Cube(TT)) * B) / 12.0f + TB * B * Sq(zc - TB / 2.0f) +
         B * TT * Sq(H - TT / 2.0f - zc) + 2.0f * TY * hw * Sq((H + TB - TT) / 2.0f - zc);
  r.Iz = (Cube(B) * (TB + TT) + 2.0f * hw * Cube(TY)) / 12.0f + Sq(b0) * TY * hw / 2.0f;
  r.Iyz = 0;
  // The smaller modulus belongs to the fibre farther from the centroid and so governs.
  r.Wy = std::min(r.Iy / (H - zc), r.Iy / zc);
  r.Wz = 2.0f * r.Iz / B;
  // First moment of everything below the centroid axis. The two webs give 2 TY (zc - TB)^2 / 2,
  // hence no factor on TY.
  r.Sy = Sq(zc - TB) * TY + TB * B * (zc - TB / 2.0f);
  r.Sz = Sq(B) * (TB + TT) / 8.0f + b0 * TY * hw / 2.0f;
  r.Ay = r.Iz / r.Sz * (TB + TT) * SFY;
  r.Az = 2.0f * TY * r.Iy / r.Sy * SFZ;
  r.ysc = 0;
  // The distance between the flange midlines is divided in proportion to the flange thicknesses,
  // nearer to the thicker one. Equal flanges give 0.
  r.zsc = (H - TT / 2.0f - zc) - TB * h0 / (TB + TT);
  r.left = B / 2.0f;
  r.height = zc;
  Store(r, P);
}

void SECCHN(std::span<const float> GEO, std::span<float> P) {
  const float H = G(GEO, 1), TW = G(GEO, 2), B = G(GEO, 3), TF = G(GEO, 4);
  const float SFY = G(GEO, 5), SFZ = G(GEO, 6);
  const bool mirrored = G(GEO, 8) >= 0.5f;
  Props r;
  const float hw = H - 2.0f * TF;
  r.A = 2.0f * B * TF + TW * hw;
  // Measured from the outer face of the web for the unmirrored shape; mirroring is applied only to
  // the results that depend on the side.
  const float yc = (2.0f * TF * Sq(B) + hw * Sq(TW)) / (2.0f * r.A);
  // An exact comparison: dimensions that differ in the last bit already take the branch for
  // unequal thicknesses, here and for the shear centre.
  const bool equal = TF == TW;
  // An open thin-walled section: the sum of b t^3 / 3 of its plates
  // (Saint-Venant), raised by an empirical factor for the stiffening of
  // the junctions where the thicknesses differ (1.12 for a channel).
  if (!equal) {
    r.IT = 1.12f * (2.0f * B * Cube(TF) + hw * Cube(TW)) / 3.0f;
    r.WT = r.IT / std::max(TF, TW);
  } else {
    r.IT = Cube(TW) * (2.0f * B - 2.6f * TW + hw) / 3.0f;
    r.WT = r.IT / TW;
  }
  r.Iy = Cube(hw) * TW / 12.0f + 2.0f * (Cube(TF) * B / 12.0f + Sq((hw + TF) / 2.0f) * B * TF);
  r.Iz =
      2.0f * (Cube(B) * TF / 12.0f + Sq(B / 2.0f - yc) * B * TF) + hw * Cube(TW) / 12.0f + TW * hw * Sq(yc - TW / 2.0f);
  r.Wy = 2.0f * r.Iy / H;
  r.Wz = std::min(r.Iz / (B - yc), r.Iz / yc);
  // One flange at its lever arm (hw + TF) / 2 plus the half web above the axis.
  r.Sy = (hw + TF) * B * TF / 2.0f + Sq(hw) * TW / 8.0f;
  r.Sz = Sq(B - yc) * TF;
  r.Ay = r.Iz / r.Sz * 2.0f * TF * SFY;
  r.Az = r.Iy / r.Sy * TW * SFZ;
  const float bp = B - TW / 2.0f, hp = H - TF;
  // Distance of the shear centre from the web mid-plane, on the side away from the flanges. bp 50,
  // TF 10, TW 6 and hp 90 give 25000 / (1000 + 180) = 21.2.
  const float e = !equal ? Sq(bp) * TF / (2.0f * bp * TF + TW * hp / 3.0f) : Sq(bp) * Sq(hp) * TF / (4.0f * r.Iy);
  const float d = (yc - TW / 2.0f) + e;
  // The web of an unmirrored channel is on the left, so its shear centre has a negative y;
  // mirroring turns the sign and exchanges the edge distances.
  r.ysc = mirrored ? d : -d;
  r.zsc = 0;
  r.left = mirrored ? B - yc : yc;
  r.height = H / 2.0f;
  Store(r, P);
}

void SECIOR(std::span<const float> GEO, std::span<float> P) {
  const float H = G(GEO, 1), TW = G(GEO, 2), BT = G(GEO, 3), TT = G(GEO, 4), BB = G(GEO, 5), TB = G(GEO, 6);
  const float SFY = G(GEO, 7), SFZ = G(GEO, 8);
  Props r;
  const float hw = H - TT - TB;
  r.A = BT * TT + BB * TB + TW * hw;
  const float zc = ((H - TT / 2.0f) * BT * TT + (hw / 2.0f + TB) * TW * hw + BB * TB * TB / 2.0f) / r.A;
  // The single-thickness formula needs all three plates equal; one deviating plate selects the
  // general sum, whose modulus uses the thickest plate.
  if (!(TT == TW && TT == TB)) {
    r.IT = 1.3f * (BT * Cube(TT) + Cube(TW) * hw + BB * Cube(TB)) / 3.0f;
    r.WT = r.IT / std::max({TT, TW, TB});
  } else {
    r.IT = Cube(TT) * (BT - 1.2f * TT + BB + hw) / 3.0f;
    r.WT = r.IT / TT;
  }
  r.Iy = BT * Cube(TT) / 12.0f + Sq(H - TT / 2.0f - zc) * BT * TT + Cube(hw) * TW / 12.0f +
         TW * hw * Sq(hw / 2.0f + TB - zc) + Cube(TB) * BB / 12.0f + Sq(TB / 2.0f - zc) * BB * TB;
  r.Iz = (Cube(TW) * hw + TB * Cube(BB) + TT * Cube(BT)) / 12.0f;
  r.Iyz = 0;
  r.Wy = std::min(r.Iy / zc, r.Iy / (H - zc));
  r.Wz = 2.0f * r.Iz / std::max(BT, BB);
  // Mean of the first moments above and below the centroid axis, which are equal in exact
  // arithmetic. The bottom flange's lever arm is negative, so subtracting it adds its share.
  r.Sy = (Sq(zc - TB) + Sq(TB + hw - zc)) * TW / 4.0f +
         (BT * TT * (H - TT / 2.0f - zc) - BB * TB * (TB / 2.0f - zc)) / 2.0f;
  r.Sz = (Sq(BT) * TT + Sq(BB) * TB + hw * Sq(TW)) / 8.0f;
  r.Ay = (TB + TT) * r.Iz / r.Sz * SFY;
  r.Az = TW * r.Iy / r.Sy * SFZ;
  r.ysc = 0;
  // The flange midline heights weighted by t b^3, the flanges' lateral stiffness, then referred to
  // the centroid. The web is neglected, and two equal flanges give 0.
  r.zsc = (TT * (H - TT / 2.0f) * Cube(BT) + Sq(TB) * Cube(BB) / 2.0f) / (TB * Cube(BB) + TT * Cube(BT)) - zc;
  r.left = BB / 2.0f;
  r.height = zc;
  Store(r, P);
}

void SECLSC(std::span<const float> GEO, std::span<float> P) {
  const float H = G(GEO, 1), TW = G(GEO, 2), B = G(GEO, 3), TF = G(GEO, 4);
  const float SFY = G(GEO, 5), SFZ = G(GEO, 6), R = G(GEO, 8);
  const bool mirrored = G(GEO, 7) >= 0.5f;
  Props r;
  const float hv = H - TF;
  // The last term is the area of the root fillet and vanishes when R is 0.
  r.A = B * TF + TW * hv + 0.21460181f * Sq(R);
  const float yc = (TF * Sq(B) + hv * Sq(TW)) / (2.0f * r.A);
  const float zc = (hv * (hv / 2.0f + TF) * TW + B * TF * TF / 2.0f) / r.A;
  // The thicker leg is taken over its full length and the other only beyond the corner, so the
  // corner is counted once. H 100, TW 8, B 60 and TF 12 give t1 12, a 60, t2 8 and c 88. With
  // equal thicknesses the vertical leg counts as the thicker.
  float t1 = TW, a = H, t2 = TF, c = B - TW;
  if (TF > TW) {
    t1 = TF;
    a = B;
    t2 = TW;
    c = hv;
  }
  // Torsion of an angle with a root fillet by Roark's formula for L
  // sections (Roark's Formulas for Stress and Strain, the torsion table):
  // IT = K1 + K2 + alpha D^4, where
  //   K1 = a b^3 [1/3 - 0.21 (b/a) (1 - b^4 / (12 a^4))]  the thicker leg,
  //        of length a and thickness b = t1;
  //   K2 = c d^3 [1/3 - 0.105 (d/c) (1 - d^4 / (192 c^4))]  the thinner
  //        leg beyond it, of length c and thickness d = t2 (one free end);
  //   alpha = (d/b) (0.07 + 0.076 r/b), r the fillet radius R;
  //   D = 2 [d + b + 3r - sqrt(2 (2r + b) (2r + d))], the diameter of the
  //        largest circle inscribed at the corner.
  // The torsion modulus is taken as IT / D.
  const float K1 = Cube(t1) * (a - 0.63f * t1 * (1.0f - Sq(Sq(t1 / a)) / 12.0f)) / 3.0f;
  // The common 1/3 is taken outside the bracket, so 0.105 appears as 0.315, just as 0.21 appears
  // as 0.63 in K1.
  const float K2 = Cube(t2) * (c - 0.315f * t2 * (1.0f - Sq(Sq(t2 / c)) / 192.0f)) / 3.0f;
  const float alpha = (0.07f + 0.076f * R / t1) * t2 / t1;
  // The product under the root is multiplied out. It is symmetrical in the two thicknesses, so TF
  // and TW can be used without the exchange made above.
  const float D = 2.0f * (TF + TW - std::sqrt(2.0f * TW * TF + 4.0f * R * (2.0f * R + TF + TW))) + 6.0f * R;
  r.IT = K1 + K2 + alpha * Sq(Sq(D));
  r.WT = r.IT / D;
  r.Iy = (Cube(hv) * TW + Cube(TF) * B) / 12.0f + Sq(hv / 2.0f + TF - zc) * TW * hv + Sq(zc - TF / 2.0f) * B * TF;
  r.Iz = (hv * Cube(TW) + Cube(B) * TF) / 12.0f + TW * hv * Sq(yc - TW / 2.0f) + B * TF * Sq(B / 2.0f - yc);
  const float s = mirrored ? -1.0f : 1.0f;
  // Each leg contributes its thickness times its constant coordinate times the integral of the
  // other one, which gives the differences of squares. Mirroring reverses y and therefore only the
  // sign.
  r.Iyz =
      s * (TF * (zc - TF / 2.0f) * (Sq(yc) - Sq(B - yc)) - TW * (yc - TW / 2.0f) * (Sq(H - zc) - Sq(zc - TF))) / 2.0f;
  r.Wy = r.Iy / std::max(zc, H - zc);
  r.Wz = r.Iz / std::max(yc, B - yc);
  // Only the vertical leg reaches above the centroid axis in this formula: a strip of height H -
  // zc with its middle at half that height.
  r.Sy = Sq(H - zc) * TW / 2.0f;
  r.Sz = Sq(B - yc) * TF / 2.0f;
  r.Ay = TF * r.Iz / r.Sz * SFY;
  r.Az = TW * r.Iy / r.Sy * SFZ;
  // The shear centre is put where the midlines of the two legs meet.
  r.ysc = mirrored ? (yc - TW / 2.0f) : -(yc - TW / 2.0f);
  r.zsc = -(zc - TF / 2.0f);
  r.left = mirrored ? B - yc : yc;
  r.height = zc;
  Store(r, P);
}

void SECPIP(std::span<const float> GEO, std::span<float> P) {
  const float D = G(GEO, 2), T = G(GEO, 3), SFY = G(GEO, 4), SFZ = G(GEO, 5);
  Props r;
  r.A = kSinglePi * T * (D - T);
  r.IT = (Sq(Sq(D)) - Sq(Sq(D - 2.0f * T))) * kSinglePi / 32.0f;
  // By symmetry each axial moment is half the polar one, so IT has to be computed first.
  r.Iy = r.IT / 2.0f;
  r.Iz = r.Iy;
  r.Iyz = 0;
  r.WT = r.IT / (D / 2.0f);
  r.Wy = r.Iy / (D / 2.0f);
  r.Wz = r.Wy;
  // First moment of half the ring, the outer half disc less the inner one. An axis through the
  // centre cuts the wall twice, hence the 2 T in the shear areas.
  r.Sy = (Cube(D) - Cube(D - 2.0f * T)) / 12.0f;
  r.Sz = r.Sy;
  r.Ay = SFY * T * 2.0f * r.Iy / r.Sy;
  r.Az = T * 2.0f * r.Iy / r.Sy * SFZ;
  r.ysc = 0;
  r.zsc = 0;
  // Entries 16 and 17 of the caller's vector keep their previous contents for a tube.
  Store(r, P, 14);
}

void SECUSY(std::span<const float> GEO, std::span<float> P) {
  const float H = G(GEO, 1), TW = G(GEO, 2), BT = G(GEO, 3), B1 = G(GEO, 4), TT = G(GEO, 5);
  const float BB = G(GEO, 6), B2 = G(GEO, 7), TB = G(GEO, 8), SFY = G(GEO, 9), SFZ = G(GEO, 10);
  Props r;
  const float hw = H - TT - TB;
  r.A = BB * TB + BT * TT + TW * hw;
  // Here y counts from the web's centre line, with B1 and B2 the flange parts to its right. BT 100
  // and B1 70 span -30 to 70, so the middle is 20.
  const float yTop = B1 - BT / 2.0f, yBot = B2 - BB / 2.0f;
  // The web adds no term because its own middle is at y 0.
  const float yc = (yTop * BT * TT + yBot * BB * TB) / r.A;
  const float zc = ((H - TT / 2.0f) * BT * TT + TB * BB * TB / 2.0f + (hw / 2.0f + TB) * TW * hw) / r.A;
  if (TT == TW && TT == TB) {
    r.IT = (BT - 2.6f * TT + BB + hw) * Cube(TT) / 3.0f;
    r.WT = r.IT / TT;
  } else {
    r.IT = 1.1f * (Cube(TT) * BT + Cube(TW) * hw + Cube(TB) * BB) / 3.0f;
    r.WT = r.IT / std::max({TT, TW, TB});
  }
  r.Iy = (Cube(TT) * BT + Cube(hw) * TW + Cube(TB) * BB) / 12.0f + Sq(H - TT / 2.0f - zc) * BT * TT +
         Sq(zc - TB / 2.0f) * BB * TB + Sq(hw / 2.0f + TB - zc) * TW * hw;
  r.Iz = (Cube(BT) * TT + Cube(TW) * hw + Cube(BB) * TB) / 12.0f + Sq(yc - yTop) * BT * TT + Sq(yc - yBot) * BB * TB +
         Sq(yc) * TW * hw;
  // Products of the plate centroids' offsets times their areas; each plate is parallel to the axes
  // and has no product of inertia of its own.
  r.Iyz = TW * hw * (0.0f - yc) * (hw / 2.0f + TB - zc) + BT * TT * (yTop - yc) * (H - TT / 2.0f - zc) +
          BB * TB * (yBot - yc) * (TB / 2.0f - zc);
  r.Wy = std::min(r.Iy / (H - zc), r.Iy / zc);
  // The farthest fibre on either side may belong to either flange, hence the maximum for the right
  // and for the left tips.
  r.Wz = std::min(r.Iz / (std::max(B1, B2) - yc), r.Iz / (std::max(BT - B1, BB - B2) + yc));
  r.Sy = BT * TT * (H - TT / 2.0f - zc) + Sq(H - TT - zc) * TW / 2.0f;
  // The flange parts to the right of the centroid, each with half its length as lever arm.
  const float F = (Sq(B1 - yc) * TT + Sq(B2 - yc) * TB) / 2.0f;
  const float w = std::fabs(yc) - TW / 2.0f;
  if (w < 0.0f) {
    r.Sz = F + hw * Sq(w) / 2.0f;
  } else if (yc < 0.0f) {
    r.Sz = F + w * TW * hw;
  } else {
    r.Sz = F;
  }
  r.Ay = r.Iz / r.Sz * (TT + TB) * SFY;
  r.Az = r.Iy / r.Sy * TW * SFZ;
  // With a product of inertia, bending about y and z is coupled, and this determinant divides both
  // shear centre terms. It is 0 for a degenerate section, and the divisions below have no guard.
  const float Dt = r.Iy * r.Iz - Sq(r.Iyz);
  const float h0 = H - (TT + TB) / 2.0f;
  const float c2 = B2 - yc, d2 = BB - B2;
  const float Q2 = (Cube(B2) + Cube(d2)) / 3.0f - c2 * Sq(B2) - (BB - c2) * Sq(d2);
  const float c1 = B1 - yc, d1 = BT - B1;
  const float Q1 = (Cube(B1) + Cube(d1)) / 3.0f - c1 * Sq(B1) - (BT - c1) * Sq(d1);
  // The final yc moves the result from the web line to the centroid. For flanges centred on the
  // web, Iyz, yc and the difference of squares are all 0, and so is ysc.
  r.ysc = (TB * h0 / 2.0f) / Dt * (Q2 * r.Iyz - r.Iz * (zc - TB / 2.0f) * (Sq(B2) - Sq(d2))) - yc;
  // Starts at the bottom flange midline. For centred flanges the second term raises it by h0 times
  // the top flange's share of Iz.
  r.zsc = -(zc - TB / 2.0f) - (TT * h0 / 2.0f) / Dt * (Q1 * r.Iy + (H - TT / 2.0f - zc) * r.Iyz * (Sq(B1) - Sq(d1)));
  r.left = yc + BB - B2;
  r.height = zc;
  Store(r, P);
}

void SECBAR(std::span<const float> GEO, std::span<float> P) {
  // This calculator's own layout: the bottom width second, the top third.
  const float H = G(GEO, 1), BB = G(GEO, 2), BT = G(GEO, 3), SFY = G(GEO, 4), SFZ = G(GEO, 5);
  Props r;
  // Width of the triangle on each side of the central BB by H rectangle; negative when the top is
  // narrower, which makes the triangles deductions in the sums below.
  const float c = (BT - BB) / 2.0f;
  r.A = H * (BB + BT) / 2.0f;
  const float zc = (4.0f * c / 3.0f + BB) * H / (BB + BT);
  const float bc = BT - 2.0f * c * (H - zc) / H;
  // Torsion is taken from an equivalent rectangle of height H. With equal widths c is 0 and be is
  // simply the width.
  const float be = bc * Sq(H) / (Sq(H) + Sq(c));
  if (be == H) {
    r.IT = 0.141f * Sq(Sq(H));
    r.WT = 0.208f * Cube(H);
  } else {
    // Long side over short side, so at least 1 for positive dimensions. be 20 and H 10 give ratio
    // 2, beta 0.229 and gamma 0.246, hence IT = 0.229 * 20 * 10^3 = 4578.
    const float ratio = std::max(be, H) / std::min(be, H);
    const float beta = (1.0f + 0.052f / (Sq(Sq(ratio)) * ratio) - 0.63f / ratio) / 3.0f;
    const float gamma = beta / (1.0f - 0.63f / (Cube(ratio) + 1.0f));
    // The cube, and the square in the modulus, must fall on the shorter side.
    if (be > H) {
      r.IT = beta * be * Cube(H);
      r.WT = gamma * be * Sq(H);
    } else {
      r.IT = beta * H * Cube(be);
      r.WT = gamma * H * Sq(be);
    }
  }
  // The rectangle, then both triangles together: area c H with the centroid at 2H/3 and an own
  // inertia of c H^3 / 36 each.
  r.Iy =
      (Sq(H / 2.0f - zc) * BB + Sq(2.0f * H / 3.0f - zc) * c) * H + BB * Cube(H) / 12.0f + 2.0f * c * Cube(H) / 36.0f;
  r.Iz = Cube(BB) * H / 12.0f + Cube(c) * H / 18.0f + H * c * Sq(c / 3.0f + BB / 2.0f);
  r.Iyz = 0;
  r.Wy = r.Iy / std::max(zc, H - zc);
  r.Wz = 2.0f * r.Iz / std::max(BT, BB);
  // The part below the centroid axis: the strip of width BB and the two triangles that widen it to
  // bc at the axis.
  r.Sy = BB * Sq(zc) / 2.0f + (bc / 2.0f - BB / 2.0f) * Sq(zc) / 3.0f;
  r.Sz = (Sq(BB) / 8.0f + c * (BB / 4.0f + c / 6.0f)) * H;
  r.Ay = H * r.Iz * SFY / r.Sz;
  r.Az = 2.0f * r.Iy * (bc / 2.0f) * SFZ / r.Sy;
  r.ysc = 0;
  r.zsc = H / 2.0f + 0.354f * H * (BT - BB) / (BB + BT) - zc;
  r.left = BB / 2.0f;
  r.height = zc;
  Store(r, P);
}

void SCTPRO(std::string_view STYP, std::span<float> GEO, int IOPT, std::span<float> PRO, int& NPTS,
            std::span<char> PNAME, std::span<float> PTS, int& IERR, int PNAMELEN) {
  IERR = 0;
  // Cleared before any check, so each early return reports no points.
  NPTS = 0;
  const std::string_view type = PaddedTrim(STYP);
  using Calculator = void (*)(std::span<const float>, std::span<float>);
  Calculator calc = nullptr;
  // Marks types that are accepted without a calculator. For them only entry 1 of PRO is written,
  // and the other entries keep the caller's values.
  bool general = false;
  if (type == "GBOX") {
    calc = SECBOX;
  } else if (type == "GCHANR" || type == "GCHAN") {
    calc = SECCHN;
  } else if (type == "GIORHR" || type == "GIORH") {
    calc = SECIOR;
  } else if (type == "GLSECR" || type == "GLSEC") {
    calc = SECLSC;
  } else if (type == "GPIPE") {
    calc = SECPIP;
  } else if (type == "GUSYI") {
    calc = SECUSY;
  } else if (type == "GBARM") {
    calc = SECBAR;
  } else if (type == "GBEAMG" || type == "GRINGT" || type == "GRINGF") {
    general = true;
  }
  if (calc == nullptr && !general) {
    MSGPUT("S/R SCTPRO called with illegal section type $$$$$$$$ ");
    MSGCHR(STYP);
    MSGUSE(0);
    IERR = -1;
    return;
  }
  // Checked before the calculation because subspan(1) needs a vector that is not empty and Store
  // would silently shorten the result.
  if (PRO.size() < static_cast<std::size_t>(kSectionProperties)) {
    MSGPUT("S/R SCTPRO called with a property vector of fewer than 17 values.");
    MSGUSE(2);
    IERR = -1;
    return;
  }
  if (calc != nullptr) {
    // The size test protects the exchange; a shorter vector goes to the calculator as it is, and
    // its absent widths read 0.
    if (calc == SECBAR && GEO.size() >= 3) {
      // The bar's calculator takes the bottom width before the top width;
      // the caller's vector is exchanged around the call only.
      std::swap(GEO[1], GEO[2]);
      calc(GEO, PRO.subspan(1));
      std::swap(GEO[1], GEO[2]);
    } else {
      calc(GEO, PRO.subspan(1));
    }
  }
  PRO[0] = 0.0f;
  if ((IOPT & 1) != 0 && !general) {
    using Generator = void (*)(std::span<const float>, int&, std::span<char>, std::span<float>, int);
    struct Shape {
      Calculator calc;
      Generator points;
      int count;
    };
    // Pairs each calculator with its generator and point count. The count must match the list the
    // generator builds, since the room check below relies on it.
    static constexpr Shape kShapes[] = {{SECBOX, YXFBOX, 16}, {SECCHN, YXFCHN, 11}, {SECIOR, YXFIOR, 13},
                                        {SECLSC, YXFLSC, 9},  {SECPIP, YXFPIP, 24}, {SECUSY, YXFUSY, 9},
                                        {SECBAR, YXFBAR, 9}};
    for (const Shape& shape : kShapes) {
      if (shape.calc != calc) continue;
      const std::size_t n = static_cast<std::size_t>(shape.count);
      // PRO is already complete here, so a lack of room costs the caller only the points.
      if (PNAMELEN < 2 || PNAME.size() < n * static_cast<std::size_t>(PNAMELEN) || PTS.size() < 2 * n) {
        // The points would not fit the caller's lists.
        MSGPUT("S/R SCTPRO: room for $$ section points is needed: names of at least 2");
        MSGINT(shape.count);
        MSGPUT("characters and two coordinates each. No section points are given.");
        MSGUSE(1);
        IERR = 1;
        return;
      }
      // GEO is back in the caller's order by now, which is the one YXFBAR expects, with the top
      // width second.
      shape.points(GEO, NPTS, PNAME, PTS, PNAMELEN);
    }
  }
}

}  // namespace korvel
