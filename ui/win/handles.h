// Conversions between the integers that carry window handles through the
// layer's shared header and the system's handle types; for the layer's
// .cpp files, after <windows.h>.
#pragma once

#include <windows.h>

#include <cstdint>

namespace korvel::win32 {

inline HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
inline intptr_t I(HWND w) { return reinterpret_cast<intptr_t>(w); }
inline HMENU M(intptr_t m) { return reinterpret_cast<HMENU>(m); }

}  // namespace korvel::win32
