// The display destination of the settings ("DISP DESTINA": 1 the screen,
// 2 the plot device) kept for the time of a PLOT callback: the callback
// sends its drawing to the plot device, and the user's choice is put back on
// every way out.
#pragma once

#include <cstdint>

namespace korvel::drawing {

class KeptDestination {
 public:
  // Reads the destination (left at its default when the key is missing).
  // An inactive guard reads, changes and puts back nothing.
  explicit KeptDestination(bool active = true);
  // Puts the saved destination back unless Restore did.
  ~KeptDestination();
  KeptDestination(const KeptDestination&) = delete;
  KeptDestination& operator=(const KeptDestination&) = delete;

  // Sends the drawings to the plot device (destination 2) until the saved
  // destination is put back.
  void ToPlotDevice() const;
  // Puts the saved destination back now; the guard writes nothing more.
  void Restore();
  // The destination read at the start.
  int32_t saved() const { return saved_; }

 private:
  bool pending_;
  int32_t saved_;
};

}  // namespace korvel::drawing
