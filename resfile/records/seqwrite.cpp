// PRES73 on formatted and unformatted outputs (see writer_internal.h).
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer_internal.h"

namespace korvel {

void PutSequential(std::string_view, std::int32_t, std::span<float>, std::int32_t&, std::int32_t& IERR) {
  IERR = -7308;
  WriterLine("     Impossible file type.");
}

}  // namespace korvel
