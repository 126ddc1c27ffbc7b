#!/usr/bin/env bash
# The parts of src/runtime include each other without a loop, and none
# includes one of a tier above its own: the window model never the Qt back
# end that shows it. A part is a header and the source of the same name
# (window.h and window.cpp), or a source alone (qtkeys.cpp). Prints each
# part's includes, tier by tier. Usage: test_runtime_parts.sh [SOURCE_DIR]
set -u
ROOT="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
DIR="$ROOT/src/runtime"
[ -d "$DIR" ] || { echo "no src/runtime under $ROOT"; exit 1; }

# The tiers, lowest first.
TIERS=(
  "values: text decimal value datetime keyboard field table picture expr files datafolders procedures"
  "storage: filestatus filesettings fileidentity sqlitecells sqliteconnection sqliteschema stationlocks pagecheck superjournal idlefiles sqlitefile tablefile view"
  "model: windowdecl screen windowstate window windowinput layoutrules message"
  "backend: xserver qtlayout qtwidgets qtplacement qtwindow qtscreen qtkeys qtmessage"
  "driver: testdriver uiscript desktop"
)

tierOf() {
  local i
  for i in "${!TIERS[@]}"; do
    case " ${TIERS[$i]#*:} " in
      *" $1 "*) echo "$i"; return ;;
    esac
  done
  echo "-"
}

failed=0
fail() {
  echo "$1"
  failed=1
}

edges=""
declare -A includes
for file in "$DIR"/*.h "$DIR"/*.cpp; do
  name="$(basename "$file")"
  part="${name%.*}"
  [ "$(tierOf "$part")" = "-" ] &&
    fail "src/runtime/$name: a part of no tier (give it its place in tests/scripts/test_runtime_parts.sh)"
  while IFS=: read -r line included; do
    other="${included%.h}"
    [ "$other" = "$part" ] && continue
    includes[$part]+=" $other"
    edges+="$part $other"$'\n'
    from="$(tierOf "$part")" to="$(tierOf "$other")"
    [ "$to" = "-" ] && { fail "src/runtime/$name:$line: includes runtime/$included, of no part"; continue; }
    [ "$from" != "-" ] && [ "$to" -gt "$from" ] &&
      fail "src/runtime/$name:$line: ${TIERS[$from]%%:*} includes ${TIERS[$to]%%:*}: runtime/$included"
  done < <(grep -noE '^\s*#\s*include\s+"runtime/[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"runtime\/([^"]+)".*/\1:\2/')
done

for tier in "${TIERS[@]}"; do
  echo "${tier%%:*}:"
  for part in ${tier#*:}; do
    list="$(echo ${includes[$part]:-} | tr ' ' '\n' | sort -u | tr '\n' ' ')"
    echo "  $part -> ${list:-(nothing of runtime)}"
  done
done

# tsort names the parts of a loop on its standard error.
if ! loops="$(printf '%s' "$edges" | tsort 2>&1 >/dev/null)" || [ -n "$loops" ]; then
  fail "parts that include each other in a loop:"
  echo "$loops"
fi

[ "$failed" -eq 0 ] && echo "no loop, no include of a tier above"
exit "$failed"
