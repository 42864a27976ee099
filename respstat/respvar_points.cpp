// Specific points of the common data set: created under a new name or
// changed under an existing one, with a description and three coordinates.
#include <array>
#include <span>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "respstat/callbacks.h"
#include "respstat/fields.h"
#include "respstat/rows.h"

namespace korvel {

// Creates or changes one specific point in the common data set, which stays selected for the whole
// call. MODE 1 needs a name that is not there yet, and any other MODE needs one that is. The
// coordinates, the name and the room for a record are settled before a field is written, so a
// refusal leaves existing points as they were. Both paths then meet with the record number in rec
// and write the description and the three coordinates.
void CRESPP(int MODE, std::string_view NAME, std::string_view DESCR, std::span<const float> XYZ, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory common(1);
  const auto f = respstat::Fields("CRESPP", {"SPP.NAM", "SPP.TXT", "SPP.PAR"});
  if (f.empty() || XYZ.size() < 3) {
    MSGPUT("The specific points cannot be reached in the common data set");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (!ValuesUsable({{"a coordinate", XYZ.first(3)}})) {
    MSGPUT(MODE == 1 ? "The specific point is not created" : "The specific point is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  const Chars<8> key(NAME);
  int rec = respstat::FindKey(f[0], key.view(), 8);
  if (MODE == 1) {
    if (rec != JNOADR) {
      MSGPUT("Specific point named $$$$$$$$ already exist");
      MSGCHR(key.trimmed());
      MSGPUT("Creation of specific point terminated");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      MSGPUT("Creation of specific point terminated: no room for a new point");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    // The name is written only for a new record, since a record found by FindKey already carries
    // it. The copy gives QBFC1 a buffer that is not const.
    Chars<8> k(key.view());
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, k.span(), len);
  } else if (rec == JNOADR) {
    MSGPUT("Specific point named $$$$$$$$ does not exist");
    MSGCHR(key.trimmed());
    MSGPUT("Changing the specific point is terminated");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // A change replaces the description and all three coordinates together, so the caller must pass
  // the values to be kept as well.
  Chars<72> text(DESCR);
  int lt = 72;
  QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), lt);
  std::array<float, 3> xyz{XYZ[0], XYZ[1], XYZ[2]};
  int n = 3;
  QBFRA1(JPUT, f[2].tab, rec, f[2].fld, xyz, 3, n);
}

void RsInstallSpecificPoints(RsComputations& c) { c.CRESPP = CRESPP; }

}  // namespace korvel
