// Workability analyses: per wave direction, the share of the sea states in
// which each selected response variable stays within its allowable level,
// and the share in which all of them do ("WAA_COMB"), stored in WAC/WAD.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct RsComputations;

// The analysis NAME of the variables NAMES with levels ALLOW over the N
// directions DIRS of the long-term environment (wave statistics STATS and
// their parameter 3, PAR3). STATUS 0, or -1 after a message.
void WORKAN(std::string_view NAME, std::string_view TEXT, const std::vector<std::string>& NAMES,
            const std::vector<float>& ALLOW, int N, std::span<const float> DIRS, const std::vector<std::string>& STATS,
            const std::vector<float>& PAR3, int& STATUS);

// CREATE of a workability analysis from its dialog. STATUS 0, or 1.
void CREWOR(std::string_view ACTION, int& STATUS);

void RsInstallWorkability(RsComputations& c);

}  // namespace korvel
