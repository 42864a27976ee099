// Records of the current superelement of the current results file as the
// frame-structure module reads them: words counted from 1 (word 1 the word
// count), every word a real, integers taken to the nearest whole number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Reads the record of TYPE with the one reference value REF into RECORD
// (its size the room); NW the words delivered. Returns the record layer's
// status: 0, a positive warning (no usable record) or a negative error.
int YxReadRecord(std::string_view TYPE, int REF, std::span<float> RECORD, int& NW);

// True for the statuses under which the record was delivered whole: 0 and
// the two chain statuses (more records / the last of them follow).
bool YxRecordDelivered(int status);

// Word W (from 1) of a record of NW delivered words as an integer, half
// away from zero; 0 beyond the delivered words.
int YxWordInt(std::span<const float> RECORD, int NW, int W);

}  // namespace korvel
