// The screen beside a host program's main window (Windows build): device
// window 1 as a child of the host, its handle sent to the host in message
// 1024, and the host's handles taken at their full width.
#ifdef _WIN32

#include <windows.h>

#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

HWND received = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER && received == nullptr) received = reinterpret_cast<HWND>(wp);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND MakeHost() {
  WNDCLASSA c{};
  c.lpfnWndProc = HostProc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = "korvel_screen_test_host";
  RegisterClassA(&c);
  HWND host = CreateWindowExA(0, c.lpszClassName, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 700, nullptr,
                              nullptr, c.hInstance, nullptr);
  return host;
}

TEST_F(ScreenTest, WindowOneOpensInsideTheHostWindowAndIsSentToIt) {
  received = nullptr;
  HWND host = MakeHost();
  ASSERT_NE(host, nullptr);
  const auto instance = reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr));
  GrSetScreenHandles(reinterpret_cast<intptr_t>(host), instance);
  // The 32-bit options the drawing module passes: the handles' low words,
  // and option 16 asking for window 1 inside the host.
  const int32_t window = static_cast<int32_t>(reinterpret_cast<intptr_t>(host) & 0xFFFFFFFF);
  const int32_t inst = static_cast<int32_t>(instance & 0xFFFFFFFF);
  const int32_t one = 1;
  DEVOPT(std::span<const int32_t>(&window, 1), -14, {}, 0, {}, 0);
  DEVOPT(std::span<const int32_t>(&inst, 1), -15, {}, 0, {}, 0);
  DEVOPT(std::span<const int32_t>(&one, 1), -16, {}, 0, {}, 0);
  OpenScreen();
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(ScreenState().windows[1].kind, 3);
  const HWND device = reinterpret_cast<HWND>(GwGetHwnd(1));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(received, device);
  EXPECT_EQ(GetParent(device), host);
  RLSDEV(kScreen);
  DestroyWindow(host);
}

}  // namespace
}  // namespace korvel::screentest

#endif
