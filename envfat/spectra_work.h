// Work lists of the spectrum routines (internal to envfat/). The routines
// were laid out for at most 201 frequencies in fixed work arrays; these
// lists grow to the count a call needs instead, so a longer frequency list
// is computed rather than written past the end of an array. Each list has
// one user at a time: the callers never nest two uses of the same list.
#pragma once

#include <span>
#include <vector>

namespace korvel {

class SpectraWorkLists {
 public:
  // Normalised frequencies of ZUSPNM.
  std::span<float> normalised(int n) { return Sized(normalised_, n); }
  // Second spectrum of the two-peak codes of ZUSPEV.
  std::span<float> second(int n) { return Sized(second_, n); }
  // Second peak and the two normalised lists of ZUOHSP.
  std::span<float> ochi_peak(int n) { return Sized(ochi_peak_, n); }
  std::span<float> ochi_x1(int n) { return Sized(ochi_x1_, n); }
  std::span<float> ochi_x2(int n) { return Sized(ochi_x2_, n); }

 private:
  static std::span<float> Sized(std::vector<float>& v, int n) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    if (v.size() < want) v.resize(want);
    return std::span<float>(v.data(), want);
  }
  std::vector<float> normalised_, second_, ochi_peak_, ochi_x1_, ochi_x2_;
};

SpectraWorkLists& SpectraWork();

}  // namespace korvel
