// The conversion road: a formatted or unformatted results file brought into
// a direct-access file record by record.
#include "resfile/records/grec.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"

namespace korvel {

void CopyResultsRecords(std::span<float> RECORD, std::int64_t& NCOPY, std::int32_t& IERR) {
  NCOPY = 0;
  IERR = 0;
  const std::string in(InputKind()), out(OutputKind());
  if ((in != "FORMATTED" && in != "UNFORMATTED") || out != "GRAMEK") {
    IERR = -7308;
    WriterLine("     Impossible file type for operation. " + in + " " + out);
    return;
  }
  const std::int32_t room = static_cast<std::int32_t>(RECORD.size());
  for (;;) {
    Chars<8> name;
    std::int32_t nwg = 0, lrec = room, st = 0;
    GREC73(name.span(), nwg, RECORD, lrec, st);
    if (st == 7301 || st == 7302 || st == -7301) return;
    if (st == 7354) continue;
    if (st == 7304) {
      // A record longer than the work array would be put in part.
      IERR = -7304;
      WriterLine(IWLine("     Record is too long to fit in record array. IDGR: ").T(name.view()).I(room, 8).str());
      return;
    }
    if (st < 0) {
      IERR = st;
      return;
    }
    std::int32_t put = 0;
    std::int32_t given = nwg;
    PRES73(name.view(), nwg, RECORD, given, put);
    if (put < 0) {
      IERR = put;
      return;
    }
    ++NCOPY;
  }
}

}  // namespace korvel
