#!/usr/bin/env bash
# The program on a real X server (Xvfb, openbox as its window manager),
# driven by xdotool as a person types: from the login, a fuel load and a
# logbook entry, every field typed (each date over the one its form opens
# on), "Aceptar" reached by Tab and pressed with Enter, the load found by
# its folio in the find window, "&Encontrar" pressed by its key; then the
# stored rows are read.
# The vehicle, station, fuel and driver they name are stored first by a UI
# script on the offscreen platform. Ends with 77 (skipped) only when no
# display can be started; on a fault it leaves realx-failure.png in the
# current folder.
# Usage: test_realx.sh PROGRAM
set -u
PROGRAM="$1"
SKIP=77
WORK="$(mktemp -d /tmp/vz_realx_XXXXXX)"
DATA="$WORK/data"
OUT="$PWD"
pids=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

for tool in xdotool openbox xprop xev xwininfo sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "SKIPPED: no Xvfb, so no display can be started"; exit $SKIP; }

mkdir -p "$DATA" "$WORK/run"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run" ASAN_OPTIONS=detect_leaks=0

# --- What the forms name, stored offscreen --------------------------------
cat >"$WORK/setup.txt" <<'EOF'
call ProgramMain
wait ConfiguracionInicial
set ?LOC:NOMBRE Admin
set ?LOC:PASSWORD Secreta
set ?LOC:REPETIDA Secreta
set ?LOC:EMPRESA Transportes del Norte
press ?OK
wait logo
close
wait Login
set ?LOC:USUARIO admin
set ?LOC:PASSWORD Secreta
press ?OK
wait Inicio
call UpdateTablas 1 "Tipos de combustible"
wait UpdateTablas
let CHT:TIPO 1550
set ?CHT:CONCEPTO DIESEL
press ?OK
call UpdateCompanias 1
wait UpdateCompanias
set ?COM:CODIGO E01
set ?COM:NOMBRE Estación Norte
set ?COM:TIPO GASOLINERA
press ?OK
call UpdateUnidades 1
wait UpdateUnidades
set ?UNI:CODIGO U01
set ?UNI:DESCRIPCION Camión de reparto
set ?UNI:KILOMETRAJE 1000
press ?OK
call UpdateChoferes 1
wait UpdateChoferes
set ?CHO:CODIGO C01
set ?CHO:NOMBRE Juan Pérez
press ?OK
wait Inicio
press ?Menu:Salir
EOF
(cd "$DATA" && QT_QPA_PLATFORM=offscreen timeout 60 "$PROGRAM" --ui-script "$WORK/setup.txt" \
  >"$WORK/setup.log" 2>&1) || { echo "the offscreen setup failed:"; cat "$WORK/setup.log"; exit 1; }

# --- The display -----------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do
  [ -s "$WORK/display" ] || ! kill -0 $xvfb 2>/dev/null && break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "SKIPPED: Xvfb could not start a display:"
  cat "$WORK/xvfb.log"
  exit $SKIP
fi
DISPLAY=":$(head -n1 "$WORK/display")"
export DISPLAY
unset QT_QPA_PLATFORM
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

fail() {
  echo "$*"
  command -v import >/dev/null && import -window root "$OUT/realx-failure.png" 2>/dev/null &&
    echo "the screen: $OUT/realx-failure.png"
  echo "windows:"
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  /'
  echo "the program's output:"
  tail -n 20 "$WORK/program.log"
  exit 1
}

# Waits until the window with the focus is named $1. The keys typed next
# reach it after its opening: the program reads them once the opening is
# done.
focused() {
  local name=""
  for _ in $(seq 150); do
    name="$(timeout 2 xdotool getwindowfocus getwindowname 2>/dev/null)"
    [ "$name" = "$1" ] && return
    sleep 0.1
  done
  fail "the focus is on \"$name\", not on \"$1\""
}

# The login comes on the screen as the logo opens over it, and the logo
# takes the focus until it closes (and may take it twice). Typing can start
# once what the user needs holds: the login has the focus, and the logo has
# come and gone, which the record of the windows made on the screen tells
# whatever the load. Every window of the program made after the login (its
# one-pixel client leader aside) must be settled: destroyed, or put in a
# frame by the window manager (it came on the screen) and off the screen
# now. One made but not yet in a frame is still to come, and takes the keys
# when it does. Identifiers of one client share their bits above the 21st.
loginReady() {
  local login w state seen pending
  for _ in $(seq 600); do
    login="$(timeout 2 xdotool search --name '^Acceso al sistema$' 2>/dev/null | head -n1)"
    if [ -n "$login" ] && [ "$(timeout 2 xdotool getwindowfocus 2>/dev/null)" = "$login" ]; then
      seen="" pending=""
      # Each window made after the login, and whether it was put in a frame.
      while read -r w state; do
        [ $((w >> 21)) -eq $((login >> 21)) ] || continue
        if ! timeout 2 xwininfo -id "$w" >"$WORK/xwininfo" 2>/dev/null; then
          seen=yes
        elif grep -q IsViewable "$WORK/xwininfo" || [ "$state" != framed ]; then
          pending=yes
        else
          seen=yes
        fi
      done < <(awk -v login="$(printf '0x%x' "$login")" -v root="$(xwininfo -root | awk '/Window id:/ { print $4 }')" '
        /^(CreateNotify|ReparentNotify)/ { kind = $1; getline
          if (kind == "CreateNotify" && match($0, /window 0x[0-9a-f]+/)) {
            id = substr($0, RSTART + 7, RLENGTH - 7)
            if (id == login) found = 1
            else if (found && !/width 1, height 1/) { made[id] = 1; order[++n] = id }
          } else if (kind == "ReparentNotify" && match($0, /window 0x[0-9a-f]+, parent 0x[0-9a-f]+/)) {
            split(substr($0, RSTART, RLENGTH), f, /[ ,]+/)
            if (f[2] in made && f[4] != root) framed[f[2]] = 1
          } }
        END { for (i = 1; i <= n; i++) print order[i], (order[i] in framed ? "framed" : "made") }' \
        "$WORK/windows.log")
      [ -n "$seen" ] && [ -z "$pending" ] && return
    fi
    sleep 0.1
  done
  fail "the login did not take the focus once the logo had come and gone"
}
keys() { timeout 10 xdotool key --delay 25 "$@" || fail "xdotool key $* failed"; }
typed() { timeout 20 xdotool type --delay 12 "$1" || fail "xdotool type $1 failed"; }

# Every window made on the screen, from before the start: once a property
# set on the screen is in the record, the recorder is listening.
xev -root -event substructure -event property >"$WORK/windows.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do
  xprop -root -f _VZ_REALX 8s -set _VZ_REALX listening 2>/dev/null
  grep -q _VZ_REALX "$WORK/windows.log" && break
  sleep 0.1
done
(cd "$DATA" && exec timeout 120 "$PROGRAM") >"$WORK/program.log" 2>&1 &
program=$!
pids+=("$program")

# --- The keys --------------------------------------------------------------
loginReady
typed admin
keys Tab
typed Secreta
# The date, its calendar button, then Aceptar.
keys Tab Tab Tab Return

focused "Marvesta Quendralix"
# "Captura de información", its first item.
keys alt+c
keys Return
focused "Cargas de combustible"
keys Insert
focused "Altas"
# The date, its calendar button, the reference, the vehicle, the station,
# the fuel, the quantity, "Tanque lleno", the unit price, the odometer.
typed 05/03/2024
keys Tab Tab
typed "Ticket 4471"
keys Tab
typed U01
keys Tab
typed E01
keys Tab
typed DIESEL
keys Tab
typed 40
keys Tab space Tab
typed 23.50
keys Tab
typed 1450
keys Tab Return
focused "Cargas de combustible"
# The find window on the list: the load's folio typed into "Dato:" and
# "&Encontrar" pressed by its key at once finds it. A search for anything
# else says "No hay más coincidencias." in a message, which would take the
# next Ctrl+F; the find window opens again only over the list.
keys ctrl+f
focused "Buscar:"
typed 1
keys alt+e
focused "Cargas de combustible"
keys ctrl+f
focused "Buscar:"
keys alt+e
focused "Cargas de combustible"
keys Escape

focused "Marvesta Quendralix"
keys alt+c
keys Down Return
focused "Registro de bitácora"
keys Insert
focused "Altas"
# The date, its calendar button, the hour, the vehicle, the driver, the
# event (a notes box, which Tab leaves). Typed texts are ASCII: xdotool
# types other characters by remapping a key, which the program may read
# before the new mapping.
typed 06/03/2024
keys Tab Tab
typed 08:30
keys Tab
typed U01
keys Tab
typed C01
keys Tab
typed "Frenos revisados"
keys Tab Return
focused "Registro de bitácora"
keys Escape

focused "Marvesta Quendralix"
# "Archivos", its last item: "Salir".
keys alt+a
keys Up Return
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end at Salir"
wait "$program"
rc=$?
[ $rc -eq 0 ] || fail "the program ended with $rc"

# --- What was stored -------------------------------------------------------
row() { sqlite3 -readonly "$DATA/$1" "$2" 2>&1; }
status=0
check() {
  if [ "$2" != "$3" ]; then
    echo "$1: stored \"$2\", expected \"$3\""
    status=1
  fi
}
# Dates are day numbers (05/03/2024 is 81517), times hundredths after
# midnight plus one, amounts in hundredths.
check "the fuel load" \
  "$(row mq000007.tps "select FECHA, REFERENCIA, UNIDAD, ESTACION, COMBUSTIBLE, CANTIDAD,
       PRECIO_UNITARIO, IMPORTE, KILOMETRAJE_ANTERIOR, KILOMETRAJE_ACTUAL, TANQUELLENO
     from cargas")" \
  "81517|Ticket 4471|U01|E01|DIESEL|4000|2350|94000|1000|1450|1"
check "the vehicle's odometer" "$(row mq000064.tps "select KILOMETRAJE from unidades")" "1450"
check "the logbook entry" \
  "$(row mq000003.tps "select FECHA, HORA, UNIDAD, CHOFER, Nota from bitacora")" \
  "81518|3060001|U01|C01|Frenos revisados"
exit $status
