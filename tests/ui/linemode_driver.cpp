// A small program on the interface: it registers fake computational
// callbacks that record each call as "ROUTINE(action)" in calls.txt of the
// working folder, and runs the menu description named by /MENUFILE. The
// line-mode tests start it in a child process, because WxStart never
// returns. Built with KORVEL_WINDOW_DRIVER it runs on the Win32 window
// layer, so that the window tests drive the same program in window mode.
#include "platform/files.h"
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/options.h"
#include "ui/startup.h"
#include "ui/xs.h"
#ifdef KORVEL_WINDOW_DRIVER
#include "ui/win/layer.h"
#endif

namespace korvel {
namespace {

void Record(const char* routine, std::string_view action) {
  if (std::FILE* f = std::fopen("calls.txt", "ab")) {
    std::fprintf(f, "%s(%.*s)\n", routine, static_cast<int>(action.size()), action.data());
    std::fclose(f);
  }
}

void PutTexts(std::string_view key, std::string_view texts, int n, int len) {
  int put = 0;
  int status = 0;
  XSPTVC(key, texts, n, put, status, len);
}

void KVINIT(std::string_view action, int& status) {
  Record("KVINIT", action);
  status = 0;
}
void KVNOTE(std::string_view action, int& status) {
  Record("KVNOTE", action);
  status = 0;
}
void KVNEXT(std::string_view action, int& status) {
  Record("KVNEXT", action);
  status = 0;
}
void KVEXIT(std::string_view action, int& status) {
  Record("KVEXIT", action);
  status = 0;
}
void KVRUNC(std::string_view action, int& status) {
  Record("KVRUNC", action);
  int st = 0;
  Chars<8> text;
  XSGTXT("RUN", text, st);
  Record("  RUN", text.trimmed());
  status = 0;
}

// Opening a file enables the Run menu and chains a second routine.
void KVRESF(std::string_view action, int& status) {
  Record("KVRESF", action);
  PutTexts("SetAppFlag", "Model   ", 1, 8);
  int st = 0;
  XSPTXT("NextCallback", "KVNEXT", st);
  status = 0;
}

void KVDELH(std::string_view action, int& status) {
  Record("KVDELH", action);
  if (action.ends_with("+Acc")) {
    Chars<8> name;
    int st = 0;
    XSGTXT("HOTNAME", name, st);
    int32_t count = 0;
    XSGINT("COUNT", count, st);
    Record("  HOTNAME", name.trimmed());
    Record("  COUNT", std::to_string(count));
  }
  status = 0;
}

void KVFILL(std::string_view action, int& status) {
  Record("KVFILL", action);
  PutTexts("RunList", "RUN1    RUN2    RUN10   ", 3, 8);
  status = 0;
}

void KVPRNT(std::string_view action, int& status) {
  Record("KVPRNT", action);
  AIPRTL("Printed line one   ");
  status = 0;
}

// The texts of a text vector, each cut to len characters and trimmed,
// joined by sep; "(none)" when absent.
std::string Texts(std::string_view key, int len = 8, const char* sep = " ") {
  constexpr int kMax = 32;
  std::vector<char> buffer(len * kMax, ' ');
  int32_t got = 0;
  int st = 0;
  XSGTVC(key, buffer, kMax, got, st, len);
  if (st != 0) return "(none)";
  std::string out;
  for (int32_t i = 0; i < got; ++i) {
    std::string t(buffer.data() + i * len, len);
    t.erase(t.find_last_not_of(' ') + 1);
    out += (i > 0 ? sep : "") + t;
  }
  return out;
}

std::string Reals(std::string_view key) {
  constexpr int kMax = 32;
  std::vector<float> values(kMax, 0.0f);
  int32_t got = 0;
  int st = 0;
  XSGRVC(key, values, kMax, got, st);
  if (st != 0) return "(none)";
  std::string out;
  char text[32];
  for (int32_t i = 0; i < got; ++i) {
    std::snprintf(text, sizeof text, "%g", static_cast<double>(values[static_cast<std::size_t>(i)]));
    out += (i > 0 ? " " : "") + std::string(text);
  }
  return out;
}

std::string Ints(std::string_view key) {
  constexpr int kMax = 32;
  std::vector<int32_t> values(kMax, 0);
  int32_t got = 0;
  int st = 0;
  XSGIVC(key, values, kMax, got, st);
  if (st != 0) return "(none)";
  std::string out;
  for (int32_t i = 0; i < got; ++i) out += (i > 0 ? " " : "") + std::to_string(values[static_cast<std::size_t>(i)]);
  return out;
}

// The entries of the object list.
void KVOBJS(std::string_view action, int& status) {
  Record("KVOBJS", action);
  PutTexts("ObjList", "A1      A2      B1      ", 3, 8);
  status = 0;
}

void KVMLST(std::string_view action, int& status) {
  Record("KVMLST", action);
  Record("  CHOSEN", Texts("CHOSEN"));
  status = 0;
}

void KVMATR(std::string_view action, int& status) {
  Record("KVMATR", action);
  Record("  STEPS", Ints("STEPS"));
  Record("  DIRS", Ints("DIRS"));
  Record("  PROBS", Reals("PROBS"));
  status = 0;
}

// The row names of the prompted list.
void KVPFFL(std::string_view action, int& status) {
  Record("KVPFFL", action);
  PutTexts("VALS", "LC1     LC2     LC3     ", 3, 8);
  status = 0;
}

void KVPFLS(std::string_view action, int& status) {
  Record("KVPFLS", action);
  Record("  VALS", Reals("VALS"));
  status = 0;
}

// The lines of the remark, "|" between them.
void KVNOTS(std::string_view action, int& status) {
  Record("KVNOTS", action);
  Record("  REMARK", Texts("REMARK", 40, "|"));
  status = 0;
}

// One operation of the element selection; a listing leaves the names to
// show with their selection marks. The element "bad" is refused.
void KVSELE(std::string_view action, int& status) {
  Record("KVSELE", action);
  const std::string element = Texts("ELEM");
  Record("  ELEM", element);
  if (element == "bad") {
    status = 1;
    return;
  }
  int32_t first = 0;
  int st = 0;
  XSGLOG("FirstSelectn", first, st);
  Record("  FIRST", std::to_string(first));
  if (action.find("+List") != std::string_view::npos) {
    PutTexts("ShowThese", "e1      e2      e3      ", 3, 8);
    const int32_t marks[] = {0, 1, 0};
    int32_t put = 0;
    XSPIVC("ShowSelect", marks, 3, put, st);
  }
  status = 0;
}

// Refuses every accept: status 1, and with TRIES a new try asked for at
// that many levels ("XS New Try").
void KVREFU(std::string_view action, int& status) {
  Record("KVREFU", action);
  int32_t tries = 0;
  int st = 0;
  XSGINT("TRIES", tries, st);
  if (st == 0) XSNTRY(tries);
  status = 1;
}

// The list of the choice "Two" has nothing to hold: it stays empty while
// "One" is chosen and is refused, with a reason, once "Two" is.
void KVORDF(std::string_view action, int& status) {
  Chars<8> order;
  int st = 0;
  XSGALT("ORDER", order.span(), st);
  Record("KVORDF", action);
  Record("  ORDER", order.trimmed());
  status = 0;
  if (order.trimmed() == "Two") {
    MsgSay({"Nothing for the second choice"}, 2);
    status = 1;
  }
}

void KVORDA(std::string_view action, int& status) {
  Record("KVORDA", action);
  status = 0;
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
  using namespace korvel;
  platform::EnsureStandardStreams();
  int stars = 2, highest = 2;
  TIDMEL(0, stars, highest);
  const std::vector<std::string> args = ClProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  ClParse(nullptr, static_cast<int>(pointers.size()), pointers.data());
  RtnRegister(Kind1Routine(KVINIT), "KVINIT", 1);
  RtnRegister(Kind1Routine(KVRESF), "KVRESF", 1);
  RtnRegister(Kind1Routine(KVNOTE), "KVNOTE", 1);
  RtnRegister(Kind1Routine(KVNEXT), "KVNEXT", 1);
  RtnRegister(Kind1Routine(KVEXIT), "KVEXIT", 1);
  RtnRegister(Kind1Routine(KVDELH), "KVDELH", 1);
  RtnRegister(Kind1Routine(KVRUNC), "KVRUNC", 1);
  RtnRegister(Kind1Routine(KVFILL), "KVFILL", 1);
  RtnRegister(Kind1Routine(KVPRNT), "KVPRNT", 1);
  RtnRegister(Kind1Routine(KVOBJS), "KVOBJS", 1);
  RtnRegister(Kind1Routine(KVMLST), "KVMLST", 1);
  RtnRegister(Kind1Routine(KVMATR), "KVMATR", 1);
  RtnRegister(Kind1Routine(KVPFFL), "KVPFFL", 1);
  RtnRegister(Kind1Routine(KVPFLS), "KVPFLS", 1);
  RtnRegister(Kind1Routine(KVSELE), "KVSELE", 1);
  RtnRegister(Kind1Routine(KVNOTS), "KVNOTS", 1);
  RtnRegister(Kind1Routine(KVREFU), "KVREFU", 1);
  RtnRegister(Kind1Routine(KVORDF), "KVORDF", 1);
  RtnRegister(Kind1Routine(KVORDA), "KVORDA", 1);
#ifdef KORVEL_WINDOW_DRIVER
  WiRegisterWindowLayer();
#endif
  WxInit(argc, argv);
  WxStart();
}
