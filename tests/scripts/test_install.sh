#!/usr/bin/env bash
# cmake --install puts the program in <prefix>/bin and what ships with it in
# <prefix>/share/vovazozovava, its desktop entry and icon in share/applications
# and share/icons; the installed program, started from an empty
# folder, shows its logo and its icons (the first start's, the login's and
# the main window's).
# Usage: test_install.sh CMAKE BUILD_DIR
set -u
CMAKE="$1"
BUILD="$2"
WORK="$(mktemp -d /tmp/vz_install_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"

"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; exit 1; }
for f in bin/vovazozovava share/vovazozovava/icons/aceptar.ico share/vovazozovava/logo.jpg \
         share/vovazozovava/mtablas.tsv share/vovazozovava/opciones.tsv \
         share/applications/vovazozovava.desktop share/icons/hicolor/32x32/apps/vovazozovava.png; do
  [ -e "$PREFIX/$f" ] || { echo "not installed: $f"; exit 1; }
done

# The desktop entry starts the installed program under its Spanish name,
# with the icon installed beside it.
ENTRY="$PREFIX/share/applications/vovazozovava.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ENTRY" || { echo "the desktop entry is not valid"; exit 1; }
fi
for line in "Type=Application" "Name=Marvesta Quendralix" "Exec=vovazozovava" "Icon=vovazozovava"; do
  grep -qx "$line" "$ENTRY" || { echo "the desktop entry lacks $line"; exit 1; }
done
grep -q "^Comment=.*flotilla de vehículos" "$ENTRY" || { echo "the desktop entry has no comment"; exit 1; }

mkdir -p "$WORK/empty" "$WORK/run" "$WORK/scripts"
chmod 700 "$WORK/run"
cat >"$WORK/scripts/start.txt" <<'EOF'
call ProgramMain
wait ConfiguracionInicial
expect icon ?OK aceptar.ico
set ?LOC:NOMBRE Admin
set ?LOC:PASSWORD Secreta
set ?LOC:REPETIDA Secreta
set ?LOC:EMPRESA Transportes del Norte
press ?OK
wait logo
expect image ?Logo 250x110
close
wait Login
expect icon ?OK aceptar.ico
set ?LOC:USUARIO admin
set ?LOC:PASSWORD Secreta
press ?OK
wait Inicio
expect icon ?Tool:menuArchivos archivos.ico
press ?Menu:Salir
EOF
cd "$WORK/empty" || exit 1
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK/run" ASAN_OPTIONS=detect_leaks=0 \
  timeout 120 "$PREFIX/bin/vovazozovava" --ui-script "$WORK/scripts/start.txt"
rc=$?
[ $rc -eq 0 ] || { echo "the installed program's script ended with $rc"; exit 1; }
