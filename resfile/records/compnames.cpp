// Result component names (see compnames.h), transcribed as data.
#include "resfile/records/compnames.h"

#include <array>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"

namespace korvel {

namespace {

// Turns a result type and component numbers into fixed-width names. CMPNAM checks the type, lets
// NamesOf pick the name table, then writes one padded element per component number until the
// input, the room or a bad number ends the loop. The tables are indexed by component number less
// one, so the order of their entries must not change. VERSION_10 is independent of this and fills
// in fixed texts.
constexpr std::array<std::string_view, 6> kDisplacement = {"X", "Y", "Z", "RX", "RY", "RZ"};
// COMP27 to COMP29 are placeholders that keep the numbering: without them SIGEQU would no longer
// be component 30. The first 26 entries run parallel to kStrain.
constexpr std::array<std::string_view, 33> kStress = {
    "SIGXX",  "SIGYY",  "SIGZZ",  "TAUXY",  "TAUXZ",  "TAUYZ",  "SIGMX",  "SIGMY",  "SIGBYX", "SIGBZX", "SIGBXY",
    "SIGBZY", "SIGBXZ", "SIGBYZ", "TAUBXY", "TAUBXZ", "TAUBYX", "TAUBYZ", "TAUBZX", "TAUBZY", "TAUTXY", "TAUTXZ",
    "TAUTZY", "SIGRR",  "TAURZ",  "HOOP",   "COMP27", "COMP28", "COMP29", "SIGEQU", "SIGP1",  "SIGP2",  "SIGP3"};
constexpr std::array<std::string_view, 26> kStrain = {
    "EPSXX",  "EPSYY",  "EPSZZ",  "GAMXY",  "GAMXZ",  "GAMYZ",  "EPSMX",  "EPSMY",  "EPSBYX",
    "EPSBZX", "EPSBXY", "EPSBZY", "EPSBXZ", "EPSBYZ", "GAMBXY", "GAMBXZ", "GAMBYX", "GAMBYZ",
    "GAMBZX", "GAMBZY", "GAMTXY", "GAMTXZ", "GAMTZY", "EPSRR",  "GAMRZ",  "HOOP"};
constexpr std::array<std::string_view, 19> kForce = {"NXX", "NXY", "NXZ", "NYX", "NYY", "NYZ", "NZX",
                                                     "NZY", "NZZ", "MXX", "MXY", "MXZ", "MYX", "MYY",
                                                     "MYZ", "MZX", "MZY", "MZZ", "NXXE"};
constexpr std::array<std::string_view, 6> kBeamForce = {"FX", "FY", "FZ", "MX", "MY", "MZ"};

std::span<const std::string_view> NamesOf(int IRTYP) {
  switch (IRTYP) {
    case 1:
    case 2:
    case 3: return kDisplacement;
    case 4: return kStress;
    case 5: return kStrain;
    case 6: return kForce;
    case 7: return kBeamForce;
    default: return {};
  }
}

// Must match the cases of NamesOf: a type allowed here without a case there has no names, and its
// first component would end CMPNAM with -2.
constexpr int kResultTypes = 7;

}  // namespace

void CMPNAM(int IRTYP, int NCOMP, std::span<const int> ICOMP, std::span<char> NAMES, int& IERR,
            std::size_t nameLength) {
  IERR = 0;
  if (IRTYP < 1 || IRTYP > kResultTypes) {
    MSGPUT("SPECIFIED RESULT TYPE: $$$$$$$$ IS UNKNOWN,");
    MSGINT(IRTYP);
    MSGPUT("IT SHOULD BE IN THE REGION [1,$].");
    MSGINT(kResultTypes);
    MSGPUT("REPORTED BY ROUTINE \"CMPNAM\".");
    MSGUSE(3);
    IERR = -1;
    return;
  }
  const std::span<const std::string_view> names = NamesOf(IRTYP);
  const int count = static_cast<int>(names.size());
  for (int i = 0; i < NCOMP && static_cast<std::size_t>(i) < ICOMP.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * nameLength;
    // NAMES too short for the next element ends the call with IERR still 0. With nameLength 8 and
    // 20 characters, two elements are filled; the third would need 24.
    if (nameLength == 0 || at + nameLength > NAMES.size()) return;
    const std::span<char> element = NAMES.subspan(at, nameLength);
    const int c = ICOMP[static_cast<std::size_t>(i)];
    if (c >= 1 && c <= count) {
      PadInto(element, names[static_cast<std::size_t>(c - 1)]);
      continue;
    }
    // Type 5 has 26 names, so component 30 comes here and gets COMP30.
    const std::string dummy = "COMP" + std::to_string(c);
    PadInto(element, dummy);
    MSGPUT("KOLDEF::CMPNAM WARNING: Comp.");
    MSGADI(1, c);
    MSGADD(0, ", result type");
    MSGADI(1, IRTYP);
    MSGADD(1, "is out of range [1,");
    MSGADI(0, count);
    MSGADD(0, "].");
    MSGPUT("Dummy component name generated:");
    // Read back from the element, so that the message shows the name as cut to nameLength.
    MSGADD(1, PaddedTrim(std::string_view(element.data(), element.size())));
    MSGUSE(1);
    IERR = -2;
    return;
  }
}

void VERSION_10(std::span<char> NAME, std::span<char> DESCR, std::span<char> VERSION, std::span<char> SPARE1,
                std::span<char> SPARE2, std::span<char> DATE) {
  PadInto(NAME, "KOLDEF");
  PadInto(DESCR, "VANTO data definitions");
  PadInto(VERSION, "5.5-04");
  PadInto(SPARE1, " ");
  PadInto(SPARE2, " ");
  PadInto(DATE, "13-APR-2011");
}

}  // namespace korvel
