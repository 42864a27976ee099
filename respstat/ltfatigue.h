// Long-term fatigue damage of response variables: every sea state of the
// selected wave directions gives a Rayleigh stress range of the variable
// taken as a stress, and an S-N curve of one or two segments its damage per
// unit time in closed form (WEIDAM), summed with the sea-state and direction
// probabilities (LTFATG) and stored in FAC/FAD; CRELTF is the command.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct RsComputations;

// The damage per unit time of Weibull stress ranges of scale Q and shape H
// at the cycle rate NU0 for the S-N curve parameters SN (M0, S0, logN0,
// logA0, M1, S1, logN1, logA1, M2, logA2) and the options OPT1 and OPT2 of
// its second and third segment: one slope when both are "Ali(gned)"; below
// S0 only when the first is "Hor(isontal tail)"; two slopes otherwise.
// STATUS 0.
void WEIDAM(float Q, float H, float NU0, std::span<const float> SN, std::string_view OPT1, std::string_view OPT2,
            float& DAMAGE, int& STATUS);

// The long-term fatigue of variable NAME with S-N curve SNC over the N
// directions DIRS of the long-term environment (wave statistics STATS).
// STATUS 0, or -1 (or the S-N curve's read status) after a message.
void LTFATG(std::string_view TEXT, std::string_view NAME, std::string_view SNC, int N, std::span<const float> DIRS,
            const std::vector<std::string>& STATS, int ISPRED, int& STATUS);

// CREATE ("Cre" first) or CHANGE of long-term fatigue from the dialog.
// STATUS 0, or 1 after a refusal or failure.
void CRELTF(std::string_view ACTION, int& STATUS);

void RsInstallLongTermFatigue(RsComputations& c);

}  // namespace korvel
