#!/usr/bin/env bash
# The routine check on small trees made here: a sound list passes and prints
# its routines that are not built with their reasons; each fault fails and
# is named in the output.
#
#     check_routines_test.sh CHECK FOLDER    # FOLDER holds this run's trees
set -uo pipefail
check=$1
mkdir -p "$2" || exit 2
run=$(mktemp -d "$2/run.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT
failures=0

make_tree() {  # make_tree DIR LIST-LINE...: a tree of two sources and the list
  local t=$1
  shift
  mkdir -p "$t/docs" "$t/lib"
  printf '%s\n' 'void KVDISP(int& STATUS) {}' 'void KvLongName() {}' >"$t/lib/a.cpp"
  # Names this file only uses, and the forms a definition takes in the tree.
  cat >"$t/lib/uses.cpp" <<'SOURCE'
// KVCOMM stands only in this comment; /* and KVBLOK
   in this block comment */
struct KvShape {
  int Size() const noexcept { return KVCALL(1); }
};
void Caller(int ok) {
  const char* text = "KVTEXT";
  if (KVCOND(ok)) ok = ok ? KVTERN(ok) : 0;
}
auto KvShape2::Count(int n) const -> int {
  return n;
}
KvShape::KvShape(int n) : size(n) {}
constexpr int KVCONS = 4;
const int KVTABL[2][3] = {{1, 2, 3}, {4, 5, 6}};
enum class KvState : int { kOn };
using KvAlias = int;
#define KVMACR(x) (x)
KORVEL_ACCESSOR(KVMROW, 5) KORVEL_ACCESSOR(KVMRO2, 6)
SOURCE
  printf '%s\n' '# the routines' "$@" >"$t/docs/routines.txt"
}

expect() {  # expect PASS|FAIL TEXT NAME LIST-LINE...
  local want=$1 text=$2 name=$3
  shift 3
  local t="$run/$name"
  make_tree "$t" "$@"
  local out rc
  out=$(bash "$check" "$t" 2>&1)
  rc=$?
  if { [ "$want" = PASS ] && [ $rc -ne 0 ]; } || { [ "$want" = FAIL ] && [ $rc -eq 0 ]; }; then
    echo "$name: expected $want, exit $rc:"; echo "$out"; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$text" <<<"$out"; then
    echo "$name: the output does not say \"$text\":"; echo "$out"; failures=$((failures + 1))
  fi
}

expect PASS "routines: 2 built, 1 not built, 0 faults" sound \
  'KVDISP  lib/a.cpp' 'KVLONG  lib/a.cpp  as KvLongName' 'SERIAL  -  no serial line on this machine'
expect PASS "not built: SERIAL: no serial line on this machine" reason_printed \
  'KVDISP  lib/a.cpp' 'SERIAL  -  no serial line on this machine'
expect FAIL "KVVIEW: lib/a.cpp does not hold KVVIEW" name_missing 'KVVIEW  lib/a.cpp'
expect FAIL "KVDISP: the file lib/b.cpp does not exist" file_missing 'KVDISP  lib/b.cpp'
expect FAIL "KVDISP is listed twice (first on line 2)" twice 'KVDISP  lib/a.cpp' 'KVDISP  lib/a.cpp'
expect FAIL "SERIAL is listed as not built without a reason" no_reason 'SERIAL  -'
expect FAIL "lib/a.cpp does not hold KvOther" wrong_alias 'KVLONG  lib/a.cpp  as KvOther'
# A name is matched as a word: KVDIS is not found inside KVDISP.
expect FAIL "KVDIS: lib/a.cpp does not hold KVDIS" part_of_a_word 'KVDIS  lib/a.cpp'
# A file must define the name: a call, whatever its form, or a mention in a
# comment or a text does not count.
for name in KVCALL KVCOND KVTERN; do
  expect FAIL "$name: lib/uses.cpp does not hold $name: it only calls or names it" "called_$name" "$name  lib/uses.cpp"
done
for name in KVCOMM KVBLOK KVTEXT; do
  expect FAIL "$name: lib/uses.cpp does not hold $name" "mentioned_$name" "$name  lib/uses.cpp"
done
# Each form of definition passes: functions (members, constructors, trailing
# return types), types, constants and tables, aliases, macros and macro rows.
expect PASS "routines: 11 built, 0 not built, 0 faults" definitions \
  'KVSIZE  lib/uses.cpp  as Size' 'KVCALR  lib/uses.cpp  as Caller' 'KVCOUN  lib/uses.cpp  as Count' \
  'KVSHAP  lib/uses.cpp  as KvShape' 'KVCONS  lib/uses.cpp' 'KVTABL  lib/uses.cpp' 'KVSTAT  lib/uses.cpp  as KvState' \
  'KVALIA  lib/uses.cpp  as KvAlias' 'KVMACR  lib/uses.cpp' 'KVMROW  lib/uses.cpp' 'KVMRO2  lib/uses.cpp'
exit $((failures > 0))
