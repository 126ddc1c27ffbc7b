#!/usr/bin/env bash
# Each source folder includes only the folders that stand below it, and no
# area of daily work includes, or calls into, another one: what they share
# lives in the shell or the stock layer, and the master-data areas (vehicles,
# people) stand below them. Usage: test_layers.sh [SOURCE_DIR]
set -u
ROOT="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
[ -d "$ROOT/src" ] || { echo "no src folder under $ROOT"; exit 1; }

AREAS="fuel workorders repairs planning tyres oils purchasing trips logbook claims fines
       insurance expenses charts"
BELOW_AREAS="runtime classlib platform dictionary shell stock vehicles people"

# The folders each folder may include besides its own.
allowed() {
  case "$1" in
    runtime) echo "" ;;
    classlib) echo "runtime" ;;
    platform) echo "runtime classlib" ;;
    dictionary) echo "runtime classlib" ;;
    shell) echo "runtime classlib platform dictionary" ;;
    stock) echo "runtime classlib platform dictionary shell" ;;
    vehicles) echo "runtime classlib platform dictionary shell stock" ;;
    people) echo "runtime classlib platform dictionary shell stock vehicles" ;;
    app) echo "*" ;;
    *)
      for a in $AREAS; do
        [ "$a" = "$1" ] && { echo "$BELOW_AREAS"; return; }
      done
      echo "?"
      ;;
  esac
}

failed=0
fail() {
  echo "$1"
  failed=1
}

for dir in "$ROOT"/src/*/; do
  layer="$(basename "$dir")"
  may="$(allowed "$layer")"
  if [ "$may" = "?" ]; then
    fail "src/$layer: a folder of no known layer (give it its place in tests/scripts/test_layers.sh)"
    continue
  fi
  [ "$may" = "*" ] && continue
  # Every quoted include of a folder's header: file:line:folder/header.
  while IFS=: read -r file line included; do
    folder="${included%%/*}"
    [ "$folder" = "$layer" ] && continue
    case " $may " in
      *" $folder "*) ;;
      *) fail "${file#"$ROOT"/}:$line: $layer includes $included" ;;
    esac
  done < <(grep -rnoE '^\s*#\s*include\s+"[A-Za-z0-9_]+/[^"]+"' "$dir" |
             sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)".*/\1:\2:\3/')
done

# An area of daily work reaches another one's procedures by their
# registered names, never through its namespace.
for a in $AREAS; do
  [ -d "$ROOT/src/$a" ] || continue
  others="$(echo $AREAS | tr ' ' '\n' | grep -vx "$a" | paste -sd '|')"
  while IFS=: read -r file line _; do
    fail "${file#"$ROOT"/}:$line: $a names another area's namespace"
  done < <(grep -rnP "^(?!\s*//).*(?<![\w:])($others)::" "$ROOT/src/$a")
done

exit $failed
