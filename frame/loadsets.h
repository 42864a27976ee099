// The check of a reopened model file's results files and the reselection of
// its load set.
#pragma once

#include <span>

namespace korvel {

// Opens the results file of every RIF record again and marks its load set
// usable (LST.USE 0) or not (1, with two messages). Then makes LOADSET (16,
// blank for none) current: its results file becomes the record layer's
// current file and the stored superelement is selected on it. An absent or
// unusable LOADSET becomes "** None **" with STATUS 0. STATUS 1 when the
// file or the superelement cannot be selected (directory 1 then stays
// current); otherwise the current directory is the same afterwards.
void YCSELR(std::span<char> LOADSET, int& STATUS);

}  // namespace korvel
