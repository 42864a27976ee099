// The record layer's error texts: one 60-character text per flag from
// kRecEndOfFile to kRecDestroyed, the same for +n and -n; every other flag has the "not defined" text
// with the flag written over columns 28 to 36.
#include <array>
#include <string>
#include <string_view>

#include "foundation/text/chars.h"
#include "resfile/records/records.h"
#include "resfile/storage/lines.h"

namespace korvel {

namespace {

constexpr std::string_view kNotDefined = "ERROR MESSAGE NOT DEFINED, $$$$$$$$$";

constexpr std::array<std::string_view, 56> kErrorTexts{{
    "End of result file.",                                 // 7301
    "End of superelement.",                                // 7302
    "End of data group type.",                             // 7303
    "Data group longer than buffer.",                      // 7304
    "Reference outside pointer table.",                    // 7305
    "Record is empty or not established.",                 // 7306
    "Record is already established with same reference.",  // 7307
    "Impossible file type for operation.",                 // 7308
    "Pointer table is not established.",                   // 7309
    "Pointer table already exists.",                       // 7310
    "Scratch array not located.",                          // 7311
    "Failure to create pointer table.",                    // 7312
    "Error in allocation of pointer table.",               // 7313
    "Error writing to pointer table.",                     // 7314
    "Error writing to addressable results file.",          // 7315
    "Error writing to formatted results file.",            // 7316
    "Error writing to unformatted results file.",          // 7317
    "Error in allocation of result file record.",          // 7318
    "Writing is not allowed on this file.",                // 7319
    kNotDefined,                                           // 7320
    "Pointer table is temporary and not completed.",       // 7321
    "Failure to release pointer table.",                   // 7322
    kNotDefined,                                           // 7323
    "Error reading pointer table.",                        // 7324
    "Error reading addressable result file.",              // 7325
    "Error reading from formatted results file.",          // 7326
    "Error reading from unformatted results file.",        // 7327
    "Failure to release record.",                          // 7328
    kNotDefined,                                           // 7329
    kNotDefined,                                           // 7330
    "Unknown data group type.",                            // 7331
    "Pointer is outside record size.",                     // 7332
    "Attempt to reduce pointer table size is ignored.",    // 7333
    "Maximum number of pointer table headers exceeded.",   // 7334
    "Maximum reference value exceeded.",                   // 7335
    "Reference value is zero or negative.",                // 7336
    "Pointer table is empty or corrupted.",                // 7337
    "Wrong number of Reference values.",                   // 7338
    "Unsupported data group type.",                        // 7339
    kNotDefined,                                           // 7340
    "File does not contain result data base.",             // 7341
    "Result data with same reference already exists.",     // 7342
    kNotDefined,                                           // 7343
    "Impossible to update file key table.",                // 7344
    "Specified Reference not found.",                      // 7345
    "Result data not found.",                              // 7346
    "Result data with same reference already exists.",     // 7347
    kNotDefined,                                           // 7348
    "Error closing direct access results file.",           // 7349
    kNotDefined,                                           // 7350
    "More records with same identification.",              // 7351
    "Last record with this identification.",               // 7352
    "Record type 5 cannot be extended by PREM73.",         // 7353
    "Data precision has changed.",                         // 7354
    kNotDefined,                                           // 7355
    "Record is empty or destroyed.",                       // 7356
}};

}  // namespace

void GERR73(std::int32_t IFLAG, std::span<char> TEXT) {
  const std::int64_t magnitude = IFLAG < 0 ? -static_cast<std::int64_t>(IFLAG) : IFLAG;
  const std::int64_t r = magnitude % 100;
  Chars<60> text(magnitude - r == kRecFlagBase && r >= 1 && r <= kRecLastTextedFlag
                     ? kErrorTexts[static_cast<std::size_t>(r - 1)]
                     : kNotDefined);
  if (text.view().find('$') != std::string_view::npos) {
    const std::string number = EditInteger(IFLAG, 9);
    for (std::size_t i = 0; i < 9; ++i) text[27 + i] = number[i];
  }
  PadInto(TEXT, text.view());
}

}  // namespace korvel
