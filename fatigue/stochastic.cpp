#include "fatigue/stochastic.h"

#include "foundation/messages/msg.h"

namespace korvel {

void KVSTOM(int, std::string_view, std::span<const float>, std::span<const float>, std::span<const float, 3>, int,
            std::span<int32_t>, std::span<float>, float& DMGSEA, float& CYCSEA, int& ISEA, int& IPSEA, int& STATUS) {
  DMGSEA = CYCSEA = 0.0f;
  ISEA = IPSEA = 0;
  MSGPUT("The stochastic fatigue of an element (KVSTOM) is not available in this version of the program.");
  MSGUSE(2);
  STATUS = 1;
}

}  // namespace korvel
