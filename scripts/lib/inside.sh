# Sourced inside the Debian 13 root by scripts/test and scripts/run: builds, Xvfb and the Wine prefix.

BUILD=${BUILD:-$PWD/build}
JOBS=$(nproc)
XVFB_PID=""
WINE_STARTED=""

say() { printf '[morvalen] %s\n' "$*" >&2; }

build_native() {
  say "native build (sanitizers on)"
  cmake -S . -B "$BUILD/native" -G Ninja -DMORVALEN_SANITIZE=ON >"$BUILD/native-configure.log" 2>&1 ||
    { cat "$BUILD/native-configure.log"; return 1; }
  cmake --build "$BUILD/native" -j "$JOBS"
}

build_win() {
  say "Windows build (i686 MinGW-w64)"
  cmake -S . -B "$BUILD/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    >"$BUILD/win-configure.log" 2>&1 || { cat "$BUILD/win-configure.log"; return 1; }
  cmake --build "$BUILD/win" -j "$JOBS"
}

# A private 24-bit Xvfb on a free display; sets DISPLAY.
start_xvfb() {
  local size=${1:-1024x768x24} fifo="$BUILD/xvfb.display"
  rm -f "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$fifo" 2>"$BUILD/xvfb.log" &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fifo" ] && break
    sleep 0.1
  done
  [ -s "$fifo" ] || { say "Xvfb did not start"; cat "$BUILD/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$fifo")"
  say "Xvfb $size on $DISPLAY (pid $XVFB_PID)"
}

# A Wine prefix under the build folder, made once, with its server kept running for the whole run.
start_wine() {
  export WINEPREFIX=${1:-$BUILD/wineprefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
  export WINEARCH=win32
  if [ ! -f "$WINEPREFIX/.morvalen-ready" ]; then
    say "making the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    wineboot -i >"$BUILD/wineboot.log" 2>&1 || { cat "$BUILD/wineboot.log" >&2; return 1; }
    wineserver -w
    # Without a window manager a managed window takes seconds to close.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.morvalen-ready"
  fi
  wineserver -p
  WINE_STARTED=1
  # Start Wine's own services now, away from any pipe: a test runner that reads a test's output until the
  # pipe closes would otherwise wait on the services that inherited it.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# A fresh Wine session whose screen density is $1 dots per inch: Wine fixes a session's density when
# its first program that uses the screen starts. restore_dpi (also run by stop_all) sets back what the
# prefix had.
SAVED_DPI=""
restart_wine_at_dpi() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  SAVED_DPI=$({ wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null </dev/null || true; } |
    tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')
  SAVED_DPI=${SAVED_DPI:-none}
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
  say "Wine session at $1 dpi (LogPixels was $SAVED_DPI)"
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

restore_dpi() {
  [ -n "$SAVED_DPI" ] || return 0
  if [ "$SAVED_DPI" = none ]; then
    wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1 || true
  else
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((SAVED_DPI)) /f \
      </dev/null >/dev/null 2>&1 || true
  fi
  SAVED_DPI=""
}

stop_all() {
  restore_dpi
  if [ -n "$WINE_STARTED" ]; then
    wineserver -k 2>/dev/null || true
    WINE_STARTED=""
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}
