// The long-term environment: for the wave directions of a long-term
// response, workability or long-term fatigue command, the sea states of the
// wave statistics assigned to each direction (cells of a scatter diagram, or
// the classes of a parametric Nordenstrom model) and one generated wave
// spectrum of unit significant wave height per distinct pair of period and
// spectrum shape, stored in the common data set.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct LtSeaStateCell {
  float Hs = 0.0f;
  float Prob = 0.0f;  // scatter diagrams only
  int Pair = 0;       // 1-based index of the cell's spectrum
};

struct LtDirection {
  float DirProb = 0.0f;
  int Kind = 0;  // 2 scatter diagram, 1 Nordenstrom model, 0 skipped
  float HsMax = 0.0f;
  std::vector<LtSeaStateCell> Cells;
  std::vector<std::string> Pairs;  // generated spectrum names, 8 characters
  std::string Spreading = "NONE";
  int ISWSEA = 0, ISWSTD = 1, ISWLTD = 1;
  // Nordenstrom model.
  float D = 1.0f, EXPO = 1.0f;
  int NCOMP = 0, NH = 0, NT = 0;
  std::array<float, 25> W{}, A{}, B{}, K{}, HLIM{};
  std::vector<float> V = std::vector<float>(625, 0.0f);
};

struct LongTermEnvironment {
  // 1 when the direction probabilities of a long-term response sum to 1.
  int WholeSet = 0;
  std::vector<LtDirection> Dirs;
  // The 201 angular frequencies of the generated spectra.
  std::array<float, 201> Grid{};
};
LongTermEnvironment& KvLongTermEnvironment();

// Fills the long-term environment for the N directions DIRS (degrees).
// PURPOSE 1: long-term response (zero-probability directions skipped with a
// warning, the probabilities summed into the whole-set flag); 2:
// workability and long-term fatigue (Nordenstrom models refused). STATS and
// PAR3 get, per direction, the wave statistics name (8 characters) and its
// parameter 3. STATUS 0, or -1 after a message (the table is then not to be
// used). The current directory is current again on return.
void ESTENV(int PURPOSE, int N, std::span<const float> DIRS, float TOLTZ, float G, float L,
            std::vector<std::string>& STATS, std::vector<float>& PAR3, int& STATUS);

// The generated name of pair K of direction D: "L_" D "_" K in 8
// characters; empty when it does not fit.
std::string KvLongTermSpectrumName(int D, int K);

// Deletes the generated spectra of every direction of the environment from
// the common data set.
void KvDeleteLongTermSpectra();

}  // namespace korvel
