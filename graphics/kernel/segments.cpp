// Picture segments: beginning and ending a segment, the decision whether
// it is stored, and the per-segment reset of the pen and attribute state.
#include "graphics/kernel/picture.h"

#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kMaxSegment = 268435455;

bool SegmentToBeStored() {
  const KernelState& k = Kernel();
  if (k.currentIndex <= 0) return false;
  const int32_t type = k.device[static_cast<std::size_t>(k.currentIndex)].storageType;
  return type == 1 || (type == 4 && k.retain == 1);
}

void SendSixReals(int32_t sub, const std::array<float, 3>& width, const std::array<float, 3>& centre) {
  const int32_t words[6] = {PutReal(width[0]),  PutReal(centre[0]), PutReal(width[1]),
                            PutReal(centre[1]), PutReal(width[2]),  PutReal(centre[2])};
  G1CMDA(4, sub, words, 6);
}

}  // namespace

void BGNPIC(int32_t ID) {
  if (!G1ENTR(60, kNeedDeviceNoSegment)) return;
  G1ARGN(1);
  G2ICHK(ID, 1, kMaxSegment);
  KernelState& k = Kernel();
  k.segment = ID;
  k.segmentReport = 0;
  if (k.viewportDim != 0) SendSixReals(9, k.vpWidth, k.vpCentre);
  if (Kernel().windowDim != 0) SendSixReals(11, Kernel().winWidth, Kernel().winCentre);
  for (int i = 1; i <= 6; ++i) Kernel().params[static_cast<std::size_t>(i)] = 0;
  if (SegmentToBeStored()) {
    if (Kernel().storageKind == 0) {
      G1ERR(53, ID);  // no buffer: the segment is drawn, not stored
    } else {
      G1STOR(1, ID, 0);
    }
  }
  G1INQ(6, 66);
  G1CMD1(10, ID);
  // Per-segment state: attributes are sent again before their first use,
  // the pen starts at the transformed origin.
  KernelState& s = Kernel();
  s.segmentReport = 0;
  s.lineTypeSent = 1;
  s.markerSizeSet = true;
  s.fontChanged = s.boxChanged = s.justChanged = true;
  s.pendingMove = true;
  s.colourIndex = 1;
  s.userPoint = {0.0f, 0.0f, 0.0f};
  s.work = {0.0f, 0.0f, 0.0f, 1.0f};
  s.previous = s.work;
  if (s.matrixActive) G2VMAT(s.previous, s.matrix);
  const GraphicsDeviceRecord& device = s.device[static_cast<std::size_t>(s.currentIndex)];
  const int32_t first = s.intensity[static_cast<std::size_t>(s.currentIndex)][2];
  if ((device.capability & 1) == 0 && first != 0) G1CMDV(8, 3, first);
}

void ENDPIC() {
  if (!G1ENTR(61, kNeedSegment)) return;
  G1ENDP();
}

void RETAIN(int32_t FLAG) {
  if (!G1ENTR(166, kNoSegment)) return;
  G1ARGN(1);
  Kernel().retain = G2ICHK(FLAG, 0, 1);
}

void UPDAT(int32_t MODE) {
  if (!G1ENTR(15, kNeedDevice)) return;
  G1ARGN(1);
  G2ICHK(MODE, 0, 1);
  G1INQ(0, 71);
}

}  // namespace korvel
