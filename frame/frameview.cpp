/*
 * Keeps one program-wide display view, empty until SetYsFrameView replaces it whole by copy.
 */
#include "frame/frameview.h"

namespace korvel {
namespace {

YsFrameView& View() {
  static YsFrameView view;
  return view;
}

}  // namespace

void SetYsFrameView(const YsFrameView& view) { View() = view; }
const YsFrameView& YsFrameViewNow() { return View(); }

}  // namespace korvel
