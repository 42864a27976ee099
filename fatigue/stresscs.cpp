// Weld normal directions per check point.
#include "fatigue/stresscs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fatigue/engine.h"
#include "foundation/text/chars.h"
#include "hotspot/ckstress.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"

namespace korvel {

namespace {

// Finds the weld normal direction of a check point in the system its stresses are given in. KVSCSY
// follows the tables from the element or hot spot to its weld normal line, fetches the
// superelement transformation when the line needs one, and hands both to KvWeldNormalDirections,
// which does the arithmetic without touching the tables. Both clear FLAG and DIRS first, so an
// early return leaves FLAG 0. Texts are compared after trailing blanks and NULs are cut.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string_view KvStressSystem(std::string_view KIND) {
  return Trim(KIND) == "HOTSPOTS" ? "1.LevelSuperElementSystem" : "LocalElementSystem";
}

void KvWeldNormalDirections(int N, std::string_view KIND, const KvWeldNormalLine& LINE,
                            std::span<const float, 16> SETRN, std::span<const float> POINTMAT, int& FLAG, float& ANGLE,
                            std::span<float> DIRS) {
  FLAG = 0;
  std::fill(DIRS.begin(), DIRS.begin() + std::min<std::ptrdiff_t>(30, static_cast<std::ptrdiff_t>(DIRS.size())), 0.0f);
  // The angle is set before the tests below, so an inactive or zero line still returns its angle
  // along with FLAG 0.
  ANGLE = LINE.angle;
  std::array<float, 3> d = LINE.cos;
  if (Trim(LINE.status) == "INACTIVE") return;
  if (std::fabs(d[0]) < 1.0e-6f && std::fabs(d[1]) < 1.0e-6f && std::fabs(d[2]) < 1.0e-6f) return;
  FLAG = 1;
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // The test above keeps len from being zero. A direction (3, 0, 4) has len 5 and becomes (0.6, 0,
  // 0.8).
  for (float& v : d) v /= len;
  const std::string_view ref = Trim(LINE.reference);
  if (ref == "HiLevSup") {
    // A direction is a vector: w = 0, only the rotation part acts.
    std::array<float, 3> r{};
    for (int i = 0; i < 3; ++i) r[i] = SETRN[4 * i] * d[0] + SETRN[4 * i + 1] * d[1] + SETRN[4 * i + 2] * d[2];
    d = r;
  }
  const bool hotspot = Trim(KIND) == "HOTSPOTS";
  for (int p = 0; p < N; ++p) {
    // The matrix is taken before the reference system is looked at, so POINTMAT must hold 9 * N
    // values even when no direction is turned.
    const std::span<const float> m = POINTMAT.subspan(static_cast<size_t>(9 * p), 9);
    std::array<float, 3> out = d;
    if (!hotspot && (ref == "1.LevSup" || ref == "HiLevSup")) {
      for (int i = 0; i < 3; ++i) out[i] = m[3 * i] * d[0] + m[3 * i + 1] * d[1] + m[3 * i + 2] * d[2];
    } else if (hotspot && ref == "CurEle") {
      // The indices run down the columns here, which applies the transpose. With rows (0, 1, 0),
      // (-1, 0, 0), (0, 0, 1) and d = (1, 0, 0) this gives (0, 1, 0), where the branch above would
      // give (0, -1, 0).
      for (int i = 0; i < 3; ++i) out[i] = m[i] * d[0] + m[3 + i] * d[1] + m[6 + i] * d[2];
    }
    for (int i = 0; i < 3; ++i) DIRS[static_cast<size_t>(3 * p + i)] = out[i];
  }
}

void KVSCSY(int N, std::string_view KIND, std::string_view ELNAME, std::string_view HSNAME,
            std::span<const float> POINTMAT, int& FLAG, float& ANGLE, std::span<float> DIRS, int LENK, int LENE,
            int LENH) {
  FLAG = 0;
  std::fill(DIRS.begin(), DIRS.begin() + std::min<std::ptrdiff_t>(30, static_cast<std::ptrdiff_t>(DIRS.size())), 0.0f);
  const std::string_view kind = KIND.substr(0, std::min<size_t>(KIND.size(), static_cast<size_t>(std::max(LENK, 0))));
  const bool hotspot = Trim(kind) == "HOTSPOTS";
  // The owner's record and its line address, in the current directory.
  const std::string owner = hotspot ? "HOT.NME" : "MEM.NAM";
  const std::string link = hotspot ? "HOT.WNL" : "MEM.WNL";
  const YxField key = YxResolve(owner), wnl = YxResolve(link);
  if (!key.ok || !wnl.ok) return;
  const std::string_view name = hotspot ? HSNAME.substr(0, std::min<size_t>(HSNAME.size(), static_cast<size_t>(LENH)))
                                        : ELNAME.substr(0, std::min<size_t>(ELNAME.size(), static_cast<size_t>(LENE)));
  const int record = YxFindKey(key, name, hotspot ? 12 : 8);
  if (record <= 0) return;
  int32_t line = 0;
  QBFI1(JGET, wnl.tab, record, wnl.fld, line);
  if (line <= 0) return;
  const YxField sta = YxResolve("WNL.STA"), cos = YxResolve("WNL.COS"), ang = YxResolve("WNL.ANG"),
                ref = YxResolve("WNL.REF");
  if (!sta.ok || !cos.ok || !ang.ok || !ref.ok) return;
  Chars<12> status;
  Chars<72> reference;
  std::array<float, 3> d{};
  float angle = 0.0f;
  int n = 12;
  QBFC1(JGET, sta.tab, line, sta.fld, status.span(), n);
  n = 72;
  QBFC1(JGET, ref.tab, line, ref.fld, reference.span(), n);
  n = 3;
  QBFRA1(JGET, cos.tab, line, cos.fld, d, 3, n);
  QBFR1(JGET, ang.tab, line, ang.fld, angle);
  // Returns before this point leave the caller's ANGLE as it was.
  ANGLE = angle;

  std::array<float, 16> trn{}, inv{};
  for (int i = 0; i < 4; ++i) trn[static_cast<size_t>(5 * i)] = 1.0f;
  if (Trim(reference.view()) == "HiLevSup") {
    // KVCTRN gives the matrix by columns; the weld routine takes rows.
    std::array<float, 16> cols{};
    int st = 0;
    KVCTRN(cols, inv, st);
    if (st == 0) {
      // The translation, in cols[12] to cols[14], lands in trn[3], trn[7] and trn[11], which the
      // weld routine does not read. With a non-zero st the identity stays in trn and leaves the
      // direction unturned at that step.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) trn[static_cast<size_t>(4 * r + c)] = cols[static_cast<size_t>(4 * c + r)];
    }
  }
  const KvWeldNormalLine wl{status.view(), d, angle, reference.view()};
  KvWeldNormalDirections(N, kind, wl, trn, POINTMAT, FLAG, ANGLE, DIRS);
}

}  // namespace korvel
