// Abscissa conversion for displays and prints (angular frequency, wave
// period or wave length) and the wave number of linear water waves.
#pragma once

#include <span>

namespace korvel {

// Abscissa codes of the setting "ABSCISSA AXIS"; any other value keeps the
// angular frequency.
inline constexpr int kAbscissaPeriod = 2;
inline constexpr int kAbscissaWaveLength = 3;

// K = the wave number (1/m) of the angular frequency W (rad/s) from
// W**2 = G K tanh(K H) in water of depth H (m; 0 or less is deep water).
// Newton's iteration from the deep-water value W**2 / G until the relative
// step is at most max(TOL, 1e-5). ITER: 0 deep water (also when the deep
// value times H is 20 or more), 1 .. 200 iterations used (200 also when not
// converged), 1000 when W is 0 or G is not positive (K = 0).
void ZUWNUM(float W, float& K, float G, float H, float TOL, int& ITER);

// The abscissa of the angular frequency W for MODE: 2 the wave period
// 2 pi / W (s); 3 the wave length 2 pi / k (m) with k the wave number in
// water of depth DEPTH (0 or less: deep water); any other MODE W itself.
// Gravity is the setting "GRAVITY", read from the settings store at the
// first call of the run (9.81 if the key is missing) and kept afterwards.
float ZUABSC(int MODE, float W, float DEPTH);

// For MODE 2 or 3: converts the N angular frequencies of LIST in place as
// ZUABSC does and reverses their order, reversing VAL (the values belonging
// to them) with it, so an ascending frequency list becomes an ascending
// period or wave-length list. Any other MODE changes nothing.
void ZUABSA(int MODE, float DEPTH, int N, std::span<float> LIST, std::span<float> VAL);

// Forgets the gravity read by ZUABSC, so that the next call reads the
// setting again (another model opened, tests).
void ResetAbscissaState();

}  // namespace korvel
