#!/usr/bin/env bash
# The runs of the Windows test programs (scripts/wine-runs) with a stand-in
# for wine that plays the programs: one that hangs in a test until it is
# ended at the time limit and passes when run again, one that ends without
# counting a test, two that stop part-way after a test (one passes when
# run again, one stops again), one with a failure that passes when run
# again, and a sound one. A hang and a program that ends before any test
# ended are failures whatever a second run does, a program that stops
# part-way is run once more, and the output names the test that was
# running.
#
#     wine_runs_test.sh WINE-RUNS FOLDER    # FOLDER holds this run's files
set -uo pipefail
runs=$1
mkdir -p "$2" || exit 2
run=$(mktemp -d "$2/run.XXXXXX") || exit 2
trap 'rm -rf "$run"' EXIT
failures=0

mkdir -p "$run/bin" "$run/logs"
cat >"$run/bin/wine" <<'PLAYER'
#!/usr/bin/env bash
# wine EXE --gtest_filter=F: plays the test program EXE.
exe=$(basename "$1")
seen="$PLAYER_FOLDER/$exe.seen"
again=0; [ -f "$seen" ] && again=1
touch "$seen"
echo "Running main() from gtest_main.cc"
summary() { echo "[==========] $1 tests from 1 test suite ran. (5 ms total)"; echo "[  PASSED  ] $2 tests."; }
case "$exe" in
  hang_tests.exe)
    echo "[ RUN      ] Files.One"; echo "[       OK ] Files.One (1 ms)"
    echo "[ RUN      ] Files.Shared"
    if [ "$again" = 0 ]; then echo "Sharing violation."; exec sleep 60; fi
    echo "[       OK ] Files.Shared (1 ms)"; summary 2 2 ;;
  none_tests.exe) exit 3 ;;
  stopped_tests.exe)
    echo "[ RUN      ] Death.One"; echo "[       OK ] Death.One (1 ms)"
    echo "[ RUN      ] Death.Two"
    if [ "$again" = 0 ]; then exit 3; fi
    echo "[       OK ] Death.Two (1 ms)"; summary 2 2 ;;
  stopping_tests.exe)
    echo "[ RUN      ] Death.One"; echo "[       OK ] Death.One (1 ms)"; echo "[ RUN      ] Death.Two"; exit 3 ;;
  flaky_tests.exe)
    echo "[ RUN      ] Flaky.One"
    if [ "$again" = 0 ]; then
      echo "[  FAILED  ] Flaky.One (1 ms)"; echo "[==========] 1 test from 1 test suite ran. (5 ms total)"
      echo "[  PASSED  ] 0 tests."; echo "[  FAILED  ] 1 test, listed below:"; echo "[  FAILED  ] Flaky.One"; exit 1
    fi
    echo "[       OK ] Flaky.One (1 ms)"; summary 1 1 ;;
  good_tests.exe)
    echo "[ RUN      ] Good.One"; echo "[       OK ] Good.One (1 ms)"; summary 1 1 ;;
esac
PLAYER
chmod +x "$run/bin/wine"

# One program run as scripts/test runs it: its output, and the counts after.
play() {
  (
    export PATH="$run/bin:$PATH" PLAYER_FOLDER=$run
    passed=0 failed=0 skipped=0 quarantined=0
    wine_logs=$run/logs wine_limit=2
    stop_wine() { :; }
    in_quarantine() { [ "$1" = Flaky.One ]; }
    # shellcheck source=/dev/null
    . "$runs"
    run_wine "$1" "*" ""
    echo "counts: $passed passed, $failed failed, $quarantined quarantined"
  ) >"$run/out.txt" 2>&1
}
expect() {  # expect WHAT TEXT: the last output holds TEXT
  if ! grep -qF -- "$2" "$run/out.txt"; then
    echo "FAILED: $1: no \"$2\" in:"; sed 's/^/    /' "$run/out.txt"
    failures=$((failures + 1))
  fi
}

play hang_tests.exe
expect "a hang" "counts: 0 passed, 1 failed"
expect "a hang" "ended at the time limit of 2 s"
expect "a hang" "while running Files.Shared"
play none_tests.exe
expect "no test counted" "counts: 0 passed, 1 failed"
expect "no test counted" "without counting a test"
play stopped_tests.exe
expect "a stop part-way" "stopped before its end (exit 3) while running Death.Two"
expect "a stop part-way" "passed when run again: 2 passed"
expect "a stop part-way" "counts: 2 passed, 0 failed"
play stopping_tests.exe
expect "a stop part-way, twice" "failed again (exit 3)"
expect "a stop part-way, twice" "counts: 0 passed, 1 failed"
play flaky_tests.exe
expect "a quarantined flake" "counts: 0 passed, 0 failed, 1 quarantined"
play good_tests.exe
expect "a sound program" "counts: 1 passed, 0 failed"

[ "$failures" = 0 ] && echo "wine runs: every case as expected"
[ "$failures" = 0 ]
