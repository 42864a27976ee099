/*
 * Checks the expression language between dollar signs by what it queues, prints and reports. Most
 * tests pass a whole input line through Line, which turns the queued tokens into text; Value runs
 * a bare expression and returns the number unrounded. Both take the tokens from the same global
 * queue and leave the captured streams in out and err, so these must be checked before the next
 * call. Variables and the random seed live on from one call to the next within a test, and the
 * fixture resets them around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/channel.h"
#include "ui/progmode.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

class ProgModeTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Symbols, queued tokens and messages are global, so all three modules are reset, both before a
  // test and after it.
  static void Reset() {
    ResetProgModeState();
    ResetTokensState();
    ResetChannelState();
  }

  // Runs one input line through the tokeniser; returns the queued tokens
  // (journal comments left out) as "kind:value" and collects the messages.
  std::string Line(const std::string& line) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    WxTtySubstitute(line);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    std::string queued;
    // Reads until the queue is empty, so no token is left over for the next call.
    while (WxTtyTokenPtr t = WxTtyQueueGet()) {
      if (t->kind == kTokExpression) continue;
      if (!queued.empty()) queued += ' ';
      // The number is the token kind: in the expected texts 1 is a whole number, 2 a real and 4 a
      // word.
      queued += std::to_string(t->kind) + ":" + t->value.value_or("-");
    }
    return queued;
  }

  // The value of an expression as queued (real or whole number).
  double Value(const std::string& expression) {
    WxTtySubstitute("");  // nothing
    // Only the first token is read below, so anything left in the queue would be taken for the
    // result.
    WxTtyQueueClear();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int ok = WxProgRun(expression);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    WxTtyTokenPtr t = WxTtyQueueGet();
    // NAN compares unequal to everything, itself included, so a failed expression cannot pass a
    // later check by chance.
    if (ok != 1 || t == nullptr) return NAN;
    return t->realValue;
  }

  std::string out, err;
};

TEST_F(ProgModeTest, ExpressionsQueueWholeOrRealNumbers) {
  // Powers group from the right: 2**3**2 is 2**9 = 512, and -2**2 is -(2**2) = -4. A result
  // without a fraction is queued as a whole number up to 2147483647, so 1.5e1 gives 15, but
  // 2147483648 and its negative stay real. Each dollar sign switches the mode, so in the last row
  // 8 is an expression again.
  const struct {
    const char* line;
    const char* queued;
  } cases[] = {
      {"$2**3**2$", "1:512"},
      {"$6/2$", "1:3"},
      {"$1/3$", "2:0.33333333333333"},
      {"$-2**2$", "1:-4"},
      {"$(-2)**2$", "1:4"},
      {"$2**-1$", "2:0.5"},
      {"$0**0$", "1:1"},
      {"$1-2-3$", "1:-4"},
      {"$2+3*4$", "1:14"},
      {"$2147483647$", "1:2147483647"},
      {"$2147483648$", "2:2147483648.0"},
      {"$-2147483648$", "2:-2147483648.0"},
      {"$1 2$", "1:1 1:2"},
      {"A $1.5e1$ B", "4:A 1:15 4:B"},
      {"$ 2*pi/deg $", "2:0.10966227112322"},
      {"$.5+1.$", "2:1.5"},
      {"$\"NEW MODEL\"$ 3", "4:NEW 4:MODEL 1:3"},
      {"$ 7 $ rest of line $ 8", "1:7 4:rest 4:of 4:line 1:8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Line(c.line), c.queued) << c.line;
    EXPECT_EQ(err, "") << c.line;
  }
}

TEST_F(ProgModeTest, VariablesPersistAndAssignmentsQueueNothing) {
  EXPECT_EQ(Line("$x = log(10)$"), "");
  EXPECT_EQ(Line("$x$"), "2:2.302585092994");
  // Names ignore case, and one stretch may hold several statements: twice x is queued, y=3 queues
  // nothing, y+1 gives 4.
  EXPECT_EQ(Line("$X*2 y=3 y+1$"), "2:4.6051701859881 1:4") << err;
  // A name only seen once stays undefined; assigning defines it.
  EXPECT_EQ(Line("$z$ 5"), "");
  // The error also drops the 5 that follows the closing dollar sign.
  EXPECT_EQ(err, "z is undefined\n");
  EXPECT_EQ(Line("$z=1$ $z$"), "1:1");
  EXPECT_EQ(WxTtySetVariable("default", "Default value", 12.5), 1);
  EXPECT_EQ(Line("$default*2$"), "1:25");
  // The result tells the outcome: 1 for a variable that was set, -1 for the name of a constant,
  // and 0 when the table is full, as in LimitsOfTheMachine.
  EXPECT_EQ(WxTtySetVariable("pi", std::nullopt, 3), -1);
}

TEST_F(ProgModeTest, ErrorsDropTheRestOfTheLineButKeepWhatWasQueued) {
  // In the row with mod(7,0) the 4 was queued before the error and stays, while 5 and 6 are lost.
  // Assignments cannot be chained, and a missing operand is a syntax error even when a number
  // follows the closing dollar sign.
  const struct {
    const char* line;
    const char* queued;
    const char* error;
  } cases[] = {
      {"$pi = 3$ 1", "", "pi is a constant\n"},
      {"$cos = 3$", "", "cos is a builtin function\n"},
      {"$setseed = 3$", "", "setseed is a builtin procedure\n"},
      {"$a = b = 1$", "", "syntax error\n"},
      {"$1 + $ 2", "", "syntax error\n"},
      {"$sqrt(1,$", "", "Illegal argument in sqrt\n"},
      {"$never$", "", "never is undefined\n"},
      {"$(-2)**0.5$", "", "Illegal argument value: exponentiation\n"},
      {"$4 mod(7,0) 5$ 6", "1:4", "Illegal argument value: mod\n"},
      {"$max()$", "", "Illegal number of arguments:  max\n"},
      {"$rand(1)$", "", "Illegal number of arguments:  rand\n"},
      {"$stdnorminv(1)$", "", "Illegal argument value: stdnorminv\n"},
      {"$stdnorminv(0)$", "", "Illegal argument value: stdnorminv\n"},
      {"$sqrt(-1)$", "", "Illegal argument value: sqrt\n"},
      {"$log(0)$", "", "Illegal argument value: log\n"},
      {"$gamma(0)$", "", "Cannot calculate function: gamma\n"},
      {"$gamma(-1)$", "", "Illegal argument value: gamma\n"},
      {"$acos(1.5)$", "", "Illegal argument value: acos\n"},
      {"$normalinv(0.5,1,0)$", "", "Illegal argument value: normalinv\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Line(c.line), c.queued) << c.line;
    EXPECT_EQ(err, c.error) << c.line;
  }
}

TEST_F(ProgModeTest, BuiltinValues) {
  // A tolerance of 0 asks for the exact value. frac counts up from the next lower whole number, so
  // -1.25 gives 0.75, while int cuts towards zero. mod takes the sign of its first argument.
  // ingamma is the upper part of the integral: ingamma(3,0) is all of gamma(3) = 2, and
  // ingamma(2,5) is (1+5)*exp(-5).
  const struct {
    const char* expression;
    double value;
    double tolerance;
  } cases[] = {
      {"frac(-1.25)", 0.75, 0},
      {"int(-1.75)", -1, 0},
      {"mod(-7,2)", -1, 0},
      {"gamma(5)", 24, 24e-7},
      {"gamma(2)", 1, 1e-7},
      {"gamma(0.5)**2", 3.141592653589793, 1e-7},
      {"ingamma(3,0)", 2, 1e-7},
      {"ingamma(1,2)", std::exp(-2.0), 1e-8},
      {"ingamma(2,5)", 6 * std::exp(-5.0), 1e-8},
      {"stdnorminv(0.5)", 0, 0},
      {"stdnormdist(0)", 0.5, 0},
      {"stdnormdist(1.96)", 0.9750021, 1e-6},
      {"stdnormdens(40)", 0, 0},
      {"stdnormdens(0)", 0.3989422804014327, 1e-15},
      {"normalinv(0.975,10,2)", 13.92, 0.005},
      {"normaldist(12,10,2)", 0.8413447, 1e-6},
      {"normaldens(10,10,2)", 0.3989422804014327 / 2, 1e-15},
      {"max(3,9,-1)", 9, 0},
      {"min(3,9,-1)", -1, 0},
      {"irnd(0.5)", -1, 0},
      {"abs(-2)+sqrt(16)+log10(1000)", 9, 1e-12},
      {"asin(1)*2", 3.141592653589793, 1e-15},
      {"e", 2.718281828459045, 0},
      {"goldr", 1.618033988749895, 0},
  };
  for (const auto& c : cases) {
    // Value is used because the text of a queued real has only about 14 digits, too few for the
    // tolerances of 1e-15 and 0.
    const double v = Value(c.expression);
    EXPECT_NEAR(v, c.value, c.tolerance) << c.expression << " " << err;
  }
}

TEST_F(ProgModeTest, RandomSequencesRepeatWithTheSeed) {
  Line("$setseed(42)$");
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(Value("rand()"));
  Line("$setseed(42)$");
  // Compared exactly: the same seed must give the same numbers bit for bit.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Value("rand()"), first[i]);
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
  for (int i = 0; i < 50; ++i) {
    const double d = Value("irnd(6)");
    EXPECT_TRUE(d >= 1 && d <= 6 && d == std::trunc(d)) << d;
  }
  // Left to right: the first call's value is the first of the sequence.
  Line("$setseed(7)$");
  // The two initialisers run from left to right, so a is the first number of the sequence and b
  // the second.
  const double a = Value("rand()"), b = Value("rand()");
  Line("$setseed(7)$");
  // If the operands were evaluated the other way round, the result would be b * 10 + a.
  EXPECT_DOUBLE_EQ(Value("rand()*10 + rand()"), a * 10 + b);
}

TEST_F(ProgModeTest, ShowTexts) {
  // Defined first, since the rows for x need it. A bare name after show describes the symbol,
  // while one in parentheses is evaluated, so (x) prints just 2.5. An incomplete expression falls
  // back to the usage text without a syntax error.
  Line("$x = 2.5$");
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"$?x$", "  x = 2.5 is a variable\n"},
      {"$show x$", "  x = 2.5 is a variable\n"},
      {"$show (x)$", "    2.5\n"},
      {"$show 2**10$", "    1024\n"},
      {"$show deg$", "  deg = 57.29577951 is a constant\n"},
      {"$show sqrt$", "  sqrt(x) : square root\n"},
      {"$show setseed$", "  setseed(x) : set seed for random generator to x\n"},
      {"$show$", "  show  item    gives information on that item\n"},
      {"$show show$", "  show  item    gives information on that item\n"},
      {"$show nothing_yet$", "  nothing_yet is undefined\n"},
      {"$show 1 +$", "  show  item    gives information on that item\n"},
  };
  for (const auto& c : cases) {
    // What show prints goes to standard output; nothing may reach the token queue.
    EXPECT_EQ(Line(c.line), "") << c.line;
    EXPECT_EQ(out, c.shown) << c.line;
  }
}

TEST_F(ProgModeTest, LimitsOfTheMachine) {
  // Nesting beyond the parser's depth is given up with a message.
  EXPECT_EQ(Line("$" + std::string(200, '(') + "1" + std::string(200, ')') + "$"), "");
  EXPECT_EQ(err, "yacc stack overflow\n");
  // A long sum fills the program area.
  std::string sum = "$1";
  // 600 additions make 601 numbers in one expression, without nesting, so this reaches the program
  // size and not the parser's depth.
  for (int i = 0; i < 600; ++i) sum += "+1";
  EXPECT_EQ(Line(sum + "$"), "");
  EXPECT_EQ(err, "Program too big\n");
  // More than 99 arguments.
  std::string args = "$max(1";
  // With the leading 1 this makes 101 arguments.
  for (int i = 0; i < 100; ++i) args += ",1";
  EXPECT_EQ(Line(args + ")$"), "");
  EXPECT_EQ(err, "Too many arguments in function: max\n");
  // The table of symbols is full at 1000; a new name is refused.
  for (int i =
           WxTtySymCount(kProgShow) + WxTtySymCount(kProgConst) + WxTtySymCount(kProgBltin) + WxTtySymCount(kProgProc);
       i < kProgSymbolsMax; ++i)
    ASSERT_EQ(WxTtySetVariable("v" + std::to_string(i), std::nullopt, i), 1);
  // The loop starts at the number of predefined symbols and stops when the table is full, so this
  // name is the first without a place.
  EXPECT_EQ(WxTtySetVariable("one_more", std::nullopt, 1), 0);
  EXPECT_EQ(Line("$one_more = 1$"), "");
  EXPECT_EQ(err, "Not enough room in symbol table for  one_more\n");
  // A full table refuses new names only: v999, the last one entered, still gives 999 + 1.
  EXPECT_EQ(Line("$v999 + 1$"), "1:1000");
}

// The argument chooses the kind of symbol: 0 constants, 2 procedures, 3 variables. The list goes
// to the pending messages, which are cleared after each check so that the exact comparisons see
// one list alone.
TEST_F(ProgModeTest, HelpListsOfSymbols) {
  WxTtySymHelp(3);
  EXPECT_NE(WxMsgPending().find("  No variables have been defined\n"), std::string::npos);
  WxMsgClear();
  Line("$alpha = 1$");
  WxTtySymHelp(3);
  EXPECT_NE(WxMsgPending().find("  The following variables have been defined:\n     alpha"), std::string::npos);
  WxMsgClear();
  WxTtySymHelp(0);
  EXPECT_EQ(WxMsgPending(),
            "  Constants cannot be changed.\n  The following constants are available:\n"
            "     pi      e       deg     goldr   \n");
  WxMsgClear();
  WxTtySymHelp(2);
  EXPECT_EQ(WxMsgPending(), "  The following builtin procedures are available:\n     setseed   \n");
  WxMsgClear();
  // Adding or removing a builtin function changes this count, and with it where the filling loop
  // in LimitsOfTheMachine starts.
  EXPECT_EQ(WxTtySymCount(kProgBltin), 26);
}

}  // namespace
}  // namespace korvel
