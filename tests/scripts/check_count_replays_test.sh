#!/usr/bin/env bash
# The kept-answer check on small trees made here: a tree whose kept answers
# go through the database's door passes, and a count replay outside qb/
# fails, named with its file, line and name, with no other fault beside it.
#
#     check_count_replays_test.sh CHECK FOLDER    # FOLDER holds this run's trees
set -uo pipefail
check=$1
mkdir -p "$2" || exit 2
run=$(mktemp -d "$2/run.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT
failures=0

put() {  # put FILE LINE...: writes the lines to FILE, making its folder
  mkdir -p "$(dirname "$1")"
  local file=$1
  shift
  printf '%s\n' "$@" >"$file"
}

# The door used outside qb/, and the counting primitives only where the
# check must not look: in qb/, the tests, a build tree, a comment and a
# string literal.
make_sound() {
  local t=$1
  put "$t/qb/src/kept.cpp" 'void QbKeptReads::Use(const Counts& c) { for (auto [t, n] : c.tables) QbCountAccesses(t, n); }'
  put "$t/tests/kept_test.cpp" 'TEST(A, B) { const uint64_t before = QbWriteCount(); }'
  put "$t/build/gen/g.cpp" 'void G() { QbCountAccesses(3, 1); }'
  put "$t/out/CMakeCache.txt" ''
  put "$t/out/o.cpp" 'void O() { const QbAccessTally tally; }'
  put "$t/envfat/lists.cpp" \
    '// Kept as QbWrittenSince would keep it, through the door.' \
    'void List() {' \
    '  if (kept.Holds()) return kept.Use();' \
    '  const QbKept::Reading reading(kept);' \
    '  /* no QbUncountedAccesses here' \
    '     nor QbCountAccesses */' \
    '  QbKept::CountCalls(tab, 2);' \
    '  MSGPUT("QbCountAccesses is a name");' \
    '}'
}

# One case: its name, the number of faults it must report, the change it
# makes to a copy of the sound tree, and the texts the report must hold.
expect() {
  local name=$1 count=$2 change=$3
  shift 3
  local tree="$run/$(printf '%s' "$name" | tr -c 'A-Za-z0-9' _)"
  cp -r "$run/sound" "$tree"
  (cd "$tree" && eval "$change")
  local output status
  output=$(bash "$check" "$tree" 2>&1)
  status=$?
  local bad=""
  if [ "$count" -eq 0 ]; then
    [ $status -eq 0 ] || bad="it failed"
  else
    [ $status -ne 0 ] || bad="it passed"
    grep -qxF "count replays: $count fault(s)" <<<"$output" || bad="${bad:+$bad; }not $count fault(s)"
  fi
  local text
  for text in "$@"; do
    grep -qF -- "$text" <<<"$output" || bad="${bad:+$bad; }no \"$text\""
  done
  if [ -n "$bad" ]; then
    printf 'FAILED %s: %s; the check said:\n%s\n' "$name" "$bad" "$output"
    failures=$((failures + 1))
  else
    printf 'ok %s\n' "$name"
  fi
}

make_sound "$run/sound"
# clang-format off
expect "the door" 0 ':' 'count replays: 1 sources, none outside qb/'
expect "a replay outside qb" 1 'echo "void P() { QbCountAccesses(kept.tally); }" >>envfat/lists.cpp' \
  'envfat/lists.cpp:10: QbCountAccesses outside qb/'
expect "a replay in qb" 0 'echo "void P() { QbCountAccesses(3, 1); }" >>qb/src/kept.cpp'
expect "a tally and the notes read by hand" 3 \
  'mkdir respstat && printf "%s\n" "void R() {" "  const QbAccessTally tally;" "  if (QbWriteCount() != writes && QbWrittenSince(writes + 1, noted)) {}" "}" >respstat/r.cpp' \
  'respstat/r.cpp:2: QbAccessTally outside qb/' 'respstat/r.cpp:3: QbWriteCount outside qb/' 'respstat/r.cpp:3: QbWrittenSince outside qb/'
expect "the database's own words" 2 \
  'mkdir session && printf "%s\n" "void S() { ++qb::TheWriteCount().n; Rca(t, qb::kStNAREC) += 2; }" >session/s.cpp' \
  'session/s.cpp:1: TheWriteCount outside qb/' 'session/s.cpp:1: kStNAREC outside qb/'
# clang-format on

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
