// A new model with the library's tables and defaults, and readers of the
// stored wave statistics.
#pragma once

#include <string>
#include <vector>

#include "envfat/frame.h"
#include "envfat/newmodel.h"
#include "envfat/wavestat.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "tests/envfat/env_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "foundation/state/reset.h"

namespace korvel::envtest {

class WstTest : public EnvTest {
 protected:
  // The interface and the environment layer keep state outside the fixture, so both are cleared
  // before the model is opened, and the new model does not start from what another test left.
  void SetUp() override {
    EnvTest::SetUp();
    korvel::testing::ResetInterface();
    ResetLayerState(ResetLayer::Environment);
    BringModel(true);
  }
  // Undoes SetUp with the model closed after the state is cleared and before the base class
  // finishes.
  void TearDown() override {
    ResetLayerState(ResetLayer::Environment);
    korvel::testing::ResetInterface();
    Close();
    EnvTest::TearDown();
  }

  // One statistics record read back. With iarec still JNOADR the name was not found and the other
  // members are empty.
  struct Stored {
    int iarec = JNOADR;
    std::string text, type, inp, asp;
    std::vector<float> par, hs, tz, prb;
    std::vector<std::string> spc, spr;
  };

  static std::string Text(int iarec, int fld, int len) {
    const WstFields f = ZuWstFields();
    std::string t(static_cast<size_t>(len), ' ');
    int nch = len;
    // nch goes in as the room in t, which starts out as blanks; the padding is cut off in the copy
    // returned.
    QBFC1(JGET, f.tab, iarec, fld, std::span<char>(t), nch);
    return std::string(PaddedTrim(t));
  }
  static std::vector<float> Reals(int iarec, int fld) {
    const WstFields f = ZuWstFields();
    int n = 0;
    // The length is asked for first to size the vector, and an empty array is not read at all.
    // Elements are numbered from 1 in the store.
    DEDYLA(f.tab, iarec, fld, n);
    std::vector<float> v(static_cast<size_t>(n));
    if (n > 0) DEDYAR(JGET, f.tab, iarec, fld, 1, n, v);
    return v;
  }
  static std::vector<std::string> Names(int iarec, int fld) {
    const WstFields f = ZuWstFields();
    int n = 0;
    DEDYLA(f.tab, iarec, fld, n);
    std::string all(static_cast<size_t>(8 * n), ' ');
    if (n > 0) DEDYAC(JGET, f.tab, iarec, fld, 1, n, std::span<char>(all), 8);
    std::vector<std::string> v;
    // The names lie end to end in fields of 8 characters, so name i starts at 8 * i, and each
    // loses its padding here.
    for (int i = 0; i < n; ++i) v.emplace_back(PaddedTrim(std::string_view(all).substr(8 * i, 8)));
    return v;
  }
  static Stored Read(std::string_view name) {
    Stored s;
    s.iarec = ZuFindWst(name);
    if (s.iarec == JNOADR) return s;
    const WstFields f = ZuWstFields();
    s.text = Text(s.iarec, f.txt, 72);
    s.type = Text(s.iarec, f.typ, 72);
    s.inp = Text(s.iarec, f.inp, 72);
    s.asp = Text(s.iarec, f.asp, 72);
    int na = 0, namax = 0, ns = 0, nsmax = 0;
    QBFLDL(f.tab, s.iarec, f.par, na, namax, ns, nsmax);
    // A length below zero is taken as 0, since the cast to size_t would turn it into an enormous
    // size.
    s.par.resize(static_cast<size_t>(std::max(na, 0)));
    int nval = na;
    QBFRA1(JGET, f.tab, s.iarec, f.par, s.par, na, nval);
    s.hs = Reals(s.iarec, f.hsi);
    s.tz = Reals(s.iarec, f.tzi);
    s.prb = Reals(s.iarec, f.prb);
    s.spc = Names(s.iarec, f.spc);
    s.spr = Names(s.iarec, f.spr);
    return s;
  }
  static std::string FunType(std::string_view name) {
    const FunFields f = ZuFunFields();
    const int iarec = ZuFindFun(name);
    // The marker keeps a function that does not exist apart from one whose type is blank.
    if (iarec == JNOADR) return "<none>";
    std::string t(16, ' ');
    int nch = 16;
    QBFC1(JGET, f.tab, iarec, f.typ, std::span<char>(t), nch);
    return std::string(PaddedTrim(t));
  }
};

}  // namespace korvel::envtest
