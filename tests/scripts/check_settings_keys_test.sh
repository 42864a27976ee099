#!/usr/bin/env bash
# The settings-key check on small trees made here: a tree whose keys are
# named passes, and a literal key outside qb/ fails, named with its file,
# line and key (and the routine it is given to), with no other fault beside
# it: as a routine's argument, in a table, or begun in a literal that a key
# is composed from.
#
#     check_settings_keys_test.sh CHECK FOLDER    # FOLDER holds this run's trees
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

# Named keys, and literal keys only where the check must not look: in qb/,
# the tests, a build tree, a comment, a dialog item (not a store key), a
# text that is not the key argument, a label that differs from a key in
# case, a single word that begins keys, and a text that equals a key on a
# line that says it is not one.
make_sound() {
  local t=$1
  put "$t/qb/src/store.cpp" 'void Define() { HBDFIC("PLOT DEVICE", 90, " ", ierr); }' \
    'constexpr const char* kKeys[] = {"PLOT DEVICE", "DISPLAY ID Absc"};'
  put "$t/qb/src/settings.def" 'KORVEL_SETTING(kPlotDevice, "PLOT DEVICE", Int, Qb, Hardcopy, 0, "", "", 0)' \
    'KORVEL_SETTING(kDisplayIdAbsc, "DISPLAY ID Absc", Text, Respstat, Value, 0, "Wave Direction", " ", 0)' \
    'KORVEL_SETTING_TEXT_ARRAY(kDisplayIdSpec, "DISPLAY ID Spec")' \
    'KORVEL_SETTING(kReturnPeriod, "RETURN PERIOD", RealArray, Respstat, Value, 0, "", " ", 5)'
  put "$t/tests/table_test.cpp" 'const char* kKeys[] = {"PLOT DEVICE", "DISPLAY ID Absc"};'
  put "$t/reports/print.cpp" \
    'const char* kParameters[] = {"MAX STRESS",' \
    '                             "RETURN PERIOD"};  // the parameter, not a settings key' \
    'const char* kLabel = "Plot Device", *kWord = "PLOT ", *kOne = "DISPLAY";' \
    'std::string Title(std::string_view s) { return "DISPLAY " + std::string(s); }'
  put "$t/tests/draw_test.cpp" 'TEST(A, B) { HBGEIC("PLOT DEVICE ", device); }'
  put "$t/build/gen/g.cpp" 'void G() { HBGEIC("PLOT DEVICE", device); }'
  put "$t/out/CMakeCache.txt" ''
  put "$t/out/o.cpp" 'void O() { HBGEIC("PLOT DEVICE", device); }'
  put "$t/drawing/settings.cpp" \
    '// Reads HBGEIC("PLOT DEVICE", device) once.' \
    'void Read() {' \
    '  settings::kPlotDevice.get(device);' \
    '  HBGEIC(settings::kDispDevice.key, device);' \
    '  /* HBCHTC("DISPLAY ACTION", code); */' \
    '  HBCHTC(settings::kDisplayAction.key, "Plo+Acc");' \
    '  XSPTXT("Name", name.view(), st);' \
    '  if (settings::kForwardSpeed.exists()) HBPALT("Orient", settings::kPlotOrient.key, 0, 2, alts, st);' \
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
    grep -qxF "settings keys: $count fault(s)" <<<"$output" || bad="${bad:+$bad; }not $count fault(s)"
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
expect "named keys" 0 ':' 'settings keys: 2 sources, no literal key'
expect "literal key outside qb" 1 'echo "void P() { HBGEIC(\"PLOT DEVICE \", plotDevice); }" >>drawing/settings.cpp' \
  'drawing/settings.cpp:10: HBGEIC is given the literal key "PLOT DEVICE "'
expect "literal key in qb" 0 'echo "void P() { HBGEIC(\"PLOT DEVICE \", plotDevice); }" >>qb/src/store.cpp'
expect "literal key as the second argument" 2 \
  'mkdir display && printf "%s\n" "bool E() { return HBEXKY(\"IC\", \"LOADCASE NAME\"); }" "void F() { HBTDNC(\"Orient\", \"PLOT ORIENT\", st); }" >display/d.cpp' \
  'display/d.cpp:1: HBEXKY is given the literal key "LOADCASE NAME"' 'display/d.cpp:2: HBTDNC is given the literal key "PLOT ORIENT"'
expect "call over two lines" 1 'mkdir display && printf "%s\n" "void P() {" "  HBPUIA(" "      \"DISPLAY ID ElStrPnt\", 0, none, 1, ierr);" "}" >display/e.cpp' \
  'display/e.cpp:3: HBPUIA is given the literal key "DISPLAY ID ElStrPnt"'
expect "key in a table" 2 \
  'printf "%s\n" "constexpr const char* kKeys[] = {\"BODY\"," "    \"PLOT DEVICE\", \"DISPLAY ID Absc\"};" >drawing/table.cpp' \
  'drawing/table.cpp:2: the literal "PLOT DEVICE" is a settings key' 'drawing/table.cpp:2: the literal "DISPLAY ID Absc" is a settings key'
expect "key with trailing blanks, a text array key, in a header" 2 \
  'printf "%s\n" "inline constexpr std::string_view kKey = \"PLOT DEVICE  \";" "const char* kList = \"DISPLAY ID Spec\";" >drawing/keys.h' \
  'drawing/keys.h:1: the literal "PLOT DEVICE  " is a settings key' 'drawing/keys.h:2: the literal "DISPLAY ID Spec"'
expect "composed key" 1 \
  'echo "std::string Key(std::string_view id) { return std::string(\"DISPLAY ID \") + std::string(id); }" >>drawing/settings.cpp' \
  'drawing/settings.cpp:10: the literal "DISPLAY ID " begins the settings key "DISPLAY ID '
expect "the marker on another line" 1 \
  'printf "%s\n" "// not a settings key" "const char* kName = \"RETURN PERIOD\";" >reports/other.cpp' \
  'reports/other.cpp:2: the literal "RETURN PERIOD" is a settings key'
expect "key after a character literal of a quote" 1 \
  "echo \"const char kQuote = '\\\"'; const char* kKey = \\\"PLOT DEVICE\\\";\" >drawing/quote.cpp" \
  'drawing/quote.cpp:1: the literal "PLOT DEVICE" is a settings key'
# clang-format on

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
