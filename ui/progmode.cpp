// Scanner, parser and stack machine of programming mode.
#include "ui/progmode.h"
#include "foundation/state/module_state.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/str.h"
#include "ui/channel.h"
#include "ui/linemode.h"
#include "ui/progmode_internal.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

enum Op : int32_t {
  kOpStop = 0,
  kOpPushConst,
  kOpPushVar,
  kOpEval,
  kOpAssign,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpPow,
  kOpNeg,
  kOpCallFunc,
  kOpCallProc,
  kOpPrint,
  kOpSubst,
  kOpSubstText,
  kOpDescribe,
};

// One word of the program: an instruction or the operand of the one before.
struct Word {
  int32_t op = kOpStop;
  int32_t operand = 0;
  double value = 0.0;
  std::string text;
};

constexpr int kParserDepth = 150;

struct ProgState {
  std::vector<Word> code;
  std::vector<double> stack;
  std::string text;
  std::size_t pos = 0;
  bool error = false;
  // Parser look-ahead.
  int token = -1;
  WxProgTokenValue value;
  int depth = 0;
};

ProgState& Prog() { return ModuleState<ProgState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Thrown on a syntax error; the statement level picks the message.
struct SyntaxError {};
// Thrown when the message was reported already.
struct Reported {};

void Code(int32_t op, int32_t operand = 0) {
  ProgState& s = Prog();
  if (static_cast<int>(s.code.size()) >= kProgAreaWords) {
    WxExecError("Program too big", std::nullopt);
    throw Reported{};
  }
  Word w;
  w.op = op;
  w.operand = operand;
  s.code.push_back(w);
}

// An instruction and its operand word.
void Code2(int32_t op, int32_t operand) {
  Code(op);
  Code(kOpStop, operand);
}

void CodeConst(double value) {
  Code(kOpPushConst);
  Code(kOpStop);
  Prog().code.back().value = value;
}

void CodeText(const std::string& text) {
  Code(kOpSubstText);
  Code(kOpStop);
  Prog().code.back().text = text;
}

int Next() {
  ProgState& s = Prog();
  s.token = WxProgScan(s.value);
  return s.token;
}

int Peek() {
  ProgState& s = Prog();
  if (s.token < 0) Next();
  return s.token;
}

void Take() { Prog().token = -1; }

void Expect(int token) {
  if (Peek() != token) throw SyntaxError{};
  Take();
}

const std::string& SymName(int number) { return ProgSymbols().table[number].name; }

struct Depth {
  Depth() {
    if (++Prog().depth > kParserDepth) {
      WxTtyErrorMsg("yacc stack overflow", std::nullopt);
      Prog().error = true;
      throw Reported{};
    }
  }
  ~Depth() { --Prog().depth; }
};

void Expression();

int Arguments(int symbol) {
  Expect('(');
  try {
    int count = 0;
    if (Peek() == ')') {
      Take();
      return 0;
    }
    for (;;) {
      Expression();
      ++count;
      if (Peek() == ',') {
        Take();
        continue;
      }
      Expect(')');
      return count;
    }
  } catch (const SyntaxError&) {
    WxTtyErrorMsg("Illegal argument in", SymName(symbol));
    Prog().error = true;
    throw Reported{};
  }
}

void Primary() {
  Depth guard;
  const int t = Peek();
  ProgState& s = Prog();
  switch (t) {
    case kProgNumber: {
      const double v = s.value.number;
      Take();
      CodeConst(v);
      return;
    }
    case kProgVar: {
      const int sym = s.value.symbol;
      Take();
      Code2(kOpPushVar, sym);
      Code(kOpEval);
      return;
    }
    case kProgConst: {
      const int sym = s.value.symbol;
      Take();
      CodeConst(ProgSymbols().table[sym].value);
      return;
    }
    case kProgBltin: {
      const int sym = s.value.symbol;
      Take();
      const int count = Arguments(sym);
      Code2(kOpCallFunc, sym);
      Code(kOpStop, count);
      return;
    }
    case '(':
      Take();
      Expression();
      Expect(')');
      return;
    default: throw SyntaxError{};
  }
}

void Unary();

// A primary, raised to a power that binds to the right and may carry its
// own sign.
void Power() {
  Depth guard;
  Primary();
  if (Peek() == kProgPow) {
    Take();
    Unary();
    Code(kOpPow);
  }
}

void Unary() {
  Depth guard;
  if (Peek() == '-') {
    Take();
    Unary();
    Code(kOpNeg);
    return;
  }
  if (Peek() == '+') {
    Take();
    Unary();
    return;
  }
  Power();
}

void Term() {
  Depth guard;
  Unary();
  for (;;) {
    const int t = Peek();
    if (t != '*' && t != '/') return;
    Take();
    Unary();
    Code(t == '*' ? kOpMul : kOpDiv);
  }
}

void Expression() {
  Depth guard;
  Term();
  for (;;) {
    const int t = Peek();
    if (t != '+' && t != '-') return;
    Take();
    Term();
    Code(t == '+' ? kOpAdd : kOpSub);
  }
}

bool IsSymbolToken(int t) {
  return t == kProgVar || t == kProgConst || t == kProgBltin || t == kProgProc || t == kProgUndef || t == kProgShow;
}

void ErrorMsg(const std::string& text, const std::optional<std::string>& detail) {
  WxTtyErrorMsg(text, detail);
  Prog().error = true;
  throw Reported{};
}

// The show statement; returns after its newline.
void ShowStatement(int showSymbol) {
  ProgState& s = Prog();
  try {
    const int t = Peek();
    if (t == '\n') {
      Take();
      Code2(kOpDescribe, showSymbol);
      return;
    }
    if (IsSymbolToken(t)) {
      // A symbol followed by the newline is described; anything else is
      // an expression.
      const std::size_t save = s.pos;
      const WxProgTokenValue saved = s.value;
      const int sym = s.value.symbol;
      Take();
      if (Peek() == '\n') {
        Take();
        Code2(kOpDescribe, sym);
        return;
      }
      s.pos = save;
      s.value = saved;
      s.token = t;
    }
    Expression();
    Expect('\n');
    Code(kOpPrint);
  } catch (const SyntaxError&) {
    WxTtySymShow(ProgSymbols().table[showSymbol]);
    Prog().error = true;
    throw Reported{};
  }
}

// One statement list up to its newline.
int StatementList() {
  ProgState& s = Prog();
  for (;;) {
    const int t = Peek();
    if (t == 0) return 0;
    if (t == '\n') {
      Take();
      Code(kOpStop);
      return 1;
    }
    const int sym = s.value.symbol;
    switch (t) {
      case kProgShow:
        Take();
        ShowStatement(sym);
        Code(kOpStop);
        return 1;
      case kProgString: {
        const std::string text = s.value.text;
        Take();
        CodeText(text);
        continue;
      }
      case kProgProc: {
        Take();
        if (Peek() == '=') ErrorMsg(SymName(sym), "is a builtin procedure");
        int count = 0;
        try {
          count = Arguments(sym);
        } catch (const SyntaxError&) {
          ErrorMsg("syntax error", std::nullopt);
        }
        Code2(kOpCallProc, sym);
        Code(kOpStop, count);
        continue;
      }
      case kProgVar:
      case kProgUndef:
      case kProgConst:
      case kProgBltin: {
        // Look past the name for an assignment.
        const std::size_t save = s.pos;
        const WxProgTokenValue saved = s.value;
        Take();
        if (Peek() == '=') {
          Take();
          if (t == kProgConst) ErrorMsg(SymName(sym), "is a constant");
          if (t == kProgBltin) ErrorMsg(SymName(sym), "is a builtin function");
          try {
            Expression();
          } catch (const SyntaxError&) {
            ErrorMsg("syntax error", std::nullopt);
          }
          Code2(kOpPushVar, sym);
          Code(kOpAssign);
          ProgSymbols().table[sym].type = kProgVar;
          // The look-ahead may be the same name, scanned before it became
          // a variable.
          if (s.token == kProgUndef && s.value.symbol == sym) s.token = kProgVar;
          continue;
        }
        if (t == kProgUndef) ErrorMsg(SymName(sym), "is undefined");
        s.pos = save;
        s.value = saved;
        s.token = t;
        break;
      }
      default: break;
    }
    try {
      Expression();
    } catch (const SyntaxError&) {
      ErrorMsg("syntax error", std::nullopt);
    }
    Code(kOpSubst);
  }
}

void Push(double v) {
  ProgState& s = Prog();
  if (static_cast<int>(s.stack.size()) >= kProgStackSize) {
    WxExecError("Stack overflow\n", "Computation is too complex");
    return;
  }
  s.stack.push_back(v);
}

bool Pop(double& v) {
  ProgState& s = Prog();
  if (s.stack.empty()) {
    WxExecError("Stack underflow\n", "Computation is too complex");
    return false;
  }
  v = s.stack.back();
  s.stack.pop_back();
  return true;
}

WxSymbol* SymbolAt(double number) { return WxTtySymGet(static_cast<int>(number)); }

double PowerOf(double x, double y) {
  ProgSymbols().status = kProgOk;
  if (x < 0.0) {
    if (y != std::trunc(y)) {
      ProgSymbols().status = kProgBadValue;
      return WxProgHuge();
    }
    return std::pow(x, y);
  }
  if (x == 0.0 && y == 0.0) return 1.0;
  return std::pow(x, y);
}

void Substitute(double x) {
  WxTtyToken token;
  std::string text;
  if (x == std::trunc(x) && x >= -2147483647.0 && x <= 2147483647.0) {
    token.kind = kTokInteger;
    token.intValue = static_cast<int32_t>(x);
    token.realValue = x;
    text = std::to_string(token.intValue);
  } else {
    token.kind = kTokReal;
    token.realValue = x;
    text = StrFromDouble(x);
  }
  token.value = text;
  token.raw = text;
  WxTtyQueuePut(token);
}

void Call(const Word& op, const Word& symWord, const Word& countWord) {
  const bool function = op.op == kOpCallFunc;
  WxSymbol* sym = WxTtySymGet(symWord.operand);
  if (sym == nullptr) return;
  if (sym->type != (function ? kProgBltin : kProgProc)) {
    WxExecError(sym->name, function ? "is not a builtin function" : "is not a builtin procedure");
    return;
  }
  const int count = countWord.operand;
  if (count > 99) {
    WxExecError(function ? "Too many arguments in function:" : "Too many arguments in procedure:", sym->name);
    return;
  }
  double args[99];
  for (int i = count - 1; i >= 0; --i)
    if (!Pop(args[i])) return;
  const std::string name = sym->name;
  const double result = sym->routine(args, count);
  if (function) {
    const double checked = WxProgCheck(result, name);
    if (!Prog().error) Push(checked);
  } else {
    WxProgCheckProc(static_cast<int>(result), name);
  }
}

}  // namespace

void WxProgReset() {
  ProgState& s = Prog();
  s.code.assign(1, Word{});
  s.code.clear();
  s.code.push_back(Word{});
  s.stack.clear();
}

void WxProgSetText(const std::string& text) {
  ProgState& s = Prog();
  s.text = text;
  if (s.text.empty() || s.text.back() != '\n') s.text += '\n';
  s.pos = 0;
  s.token = -1;
}

bool WxProgFailed() { return Prog().error; }

void WxExecError(const std::string& text, const std::optional<std::string>& detail) {
  WxTtyErrorMsg(text, detail);
  Prog().error = true;
}

int WxProgScan(WxProgTokenValue& value) {
  ProgState& s = Prog();
  const std::string& t = s.text;
  while (s.pos < t.size() && (t[s.pos] == ' ' || t[s.pos] == '\t')) ++s.pos;
  if (s.pos >= t.size()) return 0;
  const auto digit = [&](std::size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
  const char c = t[s.pos];
  if (digit(s.pos) || (c == '.' && digit(s.pos + 1))) {
    std::size_t i = s.pos;
    while (digit(i)) ++i;
    if (i < t.size() && t[i] == '.') {
      ++i;
      while (digit(i)) ++i;
    }
    if (i < t.size() && std::strchr("eEdD", t[i]) != nullptr && t[i] != '\0') {
      std::size_t j = i + 1;
      if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
      if (digit(j)) {
        while (digit(j)) ++j;
        i = j;
      }
    }
    double v = 0.0;
    StrToDouble(t.substr(s.pos, i - s.pos), v);
    s.pos = i;
    value.number = v;
    return kProgNumber;
  }
  if (c == '?') {
    ++s.pos;
    value.symbol = WxTtySymLookup("show");
    return kProgShow;
  }
  if (std::isalpha(static_cast<unsigned char>(c))) {
    std::size_t i = s.pos;
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_')) ++i;
    const std::string name = t.substr(s.pos, i - s.pos);
    s.pos = i;
    int sym = WxTtySymLookup(name);
    if (sym < 0) sym = WxTtySymInstall(name, std::nullopt, kProgUndef, 0.0);
    if (sym < 0) throw Reported{};
    value.symbol = sym;
    return ProgSymbols().table[sym].type;
  }
  if (c == '"') {
    const std::size_t close = t.find('"', s.pos + 1);
    if (close != std::string::npos) {
      value.text = t.substr(s.pos + 1, close - s.pos - 1);
      s.pos = close + 1;
      return kProgString;
    }
  }
  if (c == '*' && s.pos + 1 < t.size() && t[s.pos + 1] == '*') {
    s.pos += 2;
    return kProgPow;
  }
  ++s.pos;
  return static_cast<unsigned char>(c);
}

int WxProgParse() {
  WxProgInit();
  ProgState& s = Prog();
  s.error = false;
  s.depth = 0;
  s.code.clear();
  s.token = -1;
  int result = 0;
  try {
    result = StatementList();
  } catch (const Reported&) {
    result = 0;
  } catch (const SyntaxError&) {
    WxTtyErrorMsg("syntax error", std::nullopt);
    result = 0;
  }
  if (result == 0) WxProgReset();
  return result;
}

int WxProgExecute() {
  ProgState& s = Prog();
  s.error = false;
  std::size_t pc = 0;
  // A copy: a quoted text run by an instruction goes through the tokeniser,
  // which must not disturb the program being executed.
  const std::vector<Word> code = s.code;
  while (pc < code.size() && code[pc].op != kOpStop && !s.error) {
    const Word& w = code[pc++];
    double a = 0.0, b = 0.0;
    switch (w.op) {
      case kOpPushConst: Push(code[pc++].value); break;
      case kOpPushVar: {
        const int sym = code[pc++].operand;
        WxSymbol* p = WxTtySymGet(sym);
        if (p == nullptr) break;
        if (p->type != kProgVar && p->type != kProgUndef) {
          WxExecError(p->name, "is not a variable or undefined");
          break;
        }
        Push(sym);
        break;
      }
      case kOpEval: {
        if (!Pop(a)) break;
        WxSymbol* p = SymbolAt(a);
        if (p == nullptr) break;
        if (p->type == kProgUndef) {
          WxExecError("Cannot evaluate undefined variable", p->name);
          break;
        }
        Push(p->value);
        break;
      }
      case kOpAssign: {
        if (!Pop(a) || !Pop(b)) break;
        WxSymbol* p = SymbolAt(a);
        if (p == nullptr) break;
        if (p->type != kProgVar && p->type != kProgUndef) {
          WxExecError("Assignment to non-variable", p->name);
          break;
        }
        p->type = kProgVar;
        p->value = b;
        Push(b);
        break;
      }
      case kOpAdd:
      case kOpSub:
      case kOpMul:
      case kOpDiv:
      case kOpPow: {
        if (!Pop(b) || !Pop(a)) break;
        double r = 0.0;
        switch (w.op) {
          case kOpAdd: r = a + b; break;
          case kOpSub: r = a - b; break;
          case kOpMul: r = a * b; break;
          case kOpDiv: r = a / b; break;
          default: r = WxProgCheck(PowerOf(a, b), "exponentiation"); break;
        }
        if (!s.error) Push(r);
        break;
      }
      case kOpNeg:
        if (Pop(a)) Push(-a);
        break;
      case kOpCallFunc:
      case kOpCallProc: {
        const Word& symWord = code[pc++];
        const Word& countWord = code[pc++];
        Call(w, symWord, countWord);
        break;
      }
      case kOpPrint: {
        if (!Pop(a)) break;
        char line[64];
        std::snprintf(line, sizeof line, "    %.10g\n", a);
        WxMsgAdd(line);
        WxMsgShow(kWxMsgInfo, WxMsgParent());
        break;
      }
      case kOpSubst:
        if (Pop(a)) Substitute(a);
        break;
      case kOpSubstText: WxTtySubstitute(code[pc++].text); break;
      case kOpDescribe: {
        WxSymbol* p = WxTtySymGet(code[pc++].operand);
        if (p != nullptr) WxTtySymShow(*p);
        break;
      }
      default: WxExecError("Illegal instruction", std::nullopt); break;
    }
  }
  return s.error ? 0 : 1;
}

int WxProgRun(const std::string& text) {
  WxProgInit();
  WxProgReset();
  WxProgSetText(text);
  if (WxProgParse() != 1) return 0;
  return WxProgExecute();
}

void ResetProgModeState() {
  ModuleState<ProgState, Lifetime::Program, ResetLayer::Interface>::Reset();
  ModuleState<ProgSymbolState, Lifetime::Program, ResetLayer::Interface>::Reset();
}

}  // namespace korvel
