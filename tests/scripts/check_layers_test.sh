#!/usr/bin/env bash
# The layer check on small trees made here: a sound tree passes, and each
# fault fails and is named in the output (file, include or link, and why),
# with no other fault beside it.
#
#     check_layers_test.sh CHECK FOLDER    # FOLDER holds this run's trees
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

# Three layers, a sub-folder that is a layer of its own inside one library,
# an interface library, an executable, a row for a folder not made yet, and
# what the check must not read: the tests, a build tree, a commented link.
make_sound() {
  local t=$1
  put "$t/layers.txt" \
    '# folder  targets  : may include' \
    'outside: tests' \
    'base     korvel_base           :' \
    'mid      korvel_mid            : base' \
    'mid/sub  korvel_mid            : mid' \
    'top      korvel_top korvel_app : mid   # reaches base through mid' \
    'later    korvel_later          : top'
  put "$t/CMakeLists.txt" 'add_subdirectory(base)' 'add_subdirectory(mid)' 'add_subdirectory(top)'
  put "$t/base/CMakeLists.txt" 'korvel_library(korvel_base .)'
  put "$t/base/b.h" '#pragma once' '#include <vector>'
  put "$t/base/b.cpp" '#include "base/b.h"'
  put "$t/mid/CMakeLists.txt" \
    'korvel_library(korvel_mid . sub)' \
    '# target_link_libraries(korvel_mid PUBLIC korvel_top)' \
    'target_link_libraries(korvel_mid' \
    '                      PUBLIC korvel_base m)'
  put "$t/mid/m.h" '#pragma once' '#include "base/b.h"'
  put "$t/mid/sub/s.h" '#pragma once' '  #  include "mid/m.h"' '#include "mid/sub/s.def"'
  put "$t/mid/sub/s.def" 'ROW(1)'
  put "$t/top/CMakeLists.txt" \
    'add_library(korvel_top INTERFACE)' \
    'target_link_libraries(korvel_top INTERFACE korvel_mid)' \
    'add_executable(korvel_app main.cpp)' \
    'target_link_libraries(korvel_app PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,korvel_top>" pthread)'
  put "$t/top/main.cpp" '#include "base/b.h"' '#include "mid/m.h"' 'int main() { return 0; }'
  put "$t/tests/CMakeLists.txt" 'add_library(korvel_stray STATIC stray.cpp)'
  put "$t/tests/t_test.cpp" '#include "nowhere/n.h"'
  put "$t/build/gen/g.cpp" '#include "nowhere/n.h"'
  put "$t/out/CMakeCache.txt" ''
  put "$t/out/o.cpp" '#include "nowhere/n.h"'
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
    grep -qxF "layering: $count fault(s)" <<<"$output" || bad="${bad:+$bad; }not $count fault(s)"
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
expect "sound tree" 0 ':' \
  'note: layers.txt:7: later/ does not exist yet' 'layering: 5 folders, 6 sources, 6 includes and 3 links'
expect "include of a layer above" 1 'echo "#include \"top/t.h\"" >>base/b.cpp' \
  'base/b.cpp:2: includes "top/t.h": base/ does not reach top/ through layers.txt (base/ lists nothing); top/ is above base/'
expect "include of a sub-folder layer not reached" 1 'echo "#include \"mid/sub/s.h\"" >>top/main.cpp' \
  'top/main.cpp:4: includes "mid/sub/s.h": top/ does not reach mid/sub/ through layers.txt (top/ lists mid)'
expect "include of a folder with no row" 1 'echo "#include \"nowhere/n.h\"" >>mid/m.h' \
  'mid/m.h:3: includes "nowhere/n.h": no row of layers.txt names its folder'
expect "source in a folder with no row" 1 'mkdir extra && echo "int x;" >extra/x.cpp' \
  'extra/x.cpp: no row of layers.txt names its folder'
expect "list naming a folder with no row" 1 'sed -i "s/: base$/: base ghost/" layers.txt' \
  'layers.txt:4: mid/ lists ghost/, a folder that has no row'
expect "listed folder not linked" 1 'sed -i "s/PUBLIC korvel_base m)/PUBLIC m)/" mid/CMakeLists.txt' \
  'layers.txt:4: mid/ lists base/, but no target of mid/ (korvel_mid) links korvel_base'
expect "link upward" 1 'echo "target_link_libraries(korvel_base PUBLIC korvel_top)" >>base/CMakeLists.txt' \
  'base/CMakeLists.txt:2: korvel_base links korvel_top (top/), which base/ does not reach through layers.txt (base/ lists nothing); top/ is above base/'
expect "link of a library no row names" 1 'echo "target_link_libraries(korvel_app PRIVATE korvel_stray)" >>top/CMakeLists.txt' \
  'top/CMakeLists.txt:5: korvel_app links korvel_stray, a library that no row of layers.txt names'
expect "target no CMake file defines" 1 'sed -i "s/korvel_top korvel_app/korvel_top korvel_gone korvel_app/" layers.txt' \
  'layers.txt:6: top/ names the target korvel_gone, which no CMake file defines'
expect "lists that loop" 2 'sed -i "s/^base     korvel_base           :$/base korvel_base : top/" layers.txt' \
  'the lists loop: ' 'base/ -> ' 'top/ -> ' 'mid/ -> ' 'layers.txt:3: base/ lists top/, but no target of base/'
# clang-format on

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
