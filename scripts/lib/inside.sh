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

# libjpeg-turbo's static TurboJPEG library for i686 MinGW, with its SIMD code (nasm), from Debian's own source
# package. Built once per build folder and kept, keyed on the source version and on how it is built; sets
# JPEG_PREFIX to the folder it is installed in.
JPEG_FLAGS="-O2 -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -msse2 -mfpmath=sse"
build_jpeg() {
  local version key dir
  version=$(apt-cache showsrc libjpeg-turbo 2>/dev/null | awk '$1=="Version:" { print $2; exit }')
  [ -n "$version" ] || { say "no source package libjpeg-turbo in the root's apt index (deb-src line?)"; return 1; }
  key="${version#*:}-$(printf '%s' "$JPEG_FLAGS" | md5sum | cut -c1-8)"
  dir="$BUILD/libjpeg-turbo/$key"
  JPEG_PREFIX="$dir/install"
  [ -f "$dir/.built" ] && return 0
  mkdir -p "$BUILD/libjpeg-turbo"
  (
    # One build at a time in this folder: scripts/test and bench/run may start together.
    flock 9
    [ -f "$dir/.built" ] && exit 0
    say "building libjpeg-turbo $version for i686 MinGW with SIMD (once per build folder)"
    local started=$SECONDS log="$BUILD/libjpeg-turbo/$key.log"
    rm -rf "$dir" && mkdir -p "$dir/src"
    {
      (cd "$dir/src" && apt-get source -qq "libjpeg-turbo=$version") &&
        cmake -S "$(echo "$dir"/src/libjpeg-turbo-*/)" -B "$dir/build" -G Ninja \
          -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_C_FLAGS_RELEASE="$JPEG_FLAGS -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$JPEG_PREFIX" \
          -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON &&
        cmake --build "$dir/build" -j "$JOBS" && cmake --install "$dir/build"
    } >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
    rm -rf "$dir/src" "$dir/build"
    touch "$dir/.built"
    say "libjpeg-turbo built in $((SECONDS - started)) s"
  ) 9>"$BUILD/libjpeg-turbo/lock"
}

build_win() {
  build_jpeg || return 1
  say "Windows build (i686 MinGW-w64)"
  cmake -S . -B "$BUILD/win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DMORVALEN_JPEG_PREFIX="$JPEG_PREFIX" \
    >"$BUILD/win-configure.log" 2>&1 || { cat "$BUILD/win-configure.log"; return 1; }
  cmake --build "$BUILD/win" -j "$JOBS"
}

# The libFuzzer targets of the core with clang, for 64 bits or (with 32) for the i386 multilib.
build_fuzz() {
  local bits=$1 dir="$BUILD/fuzz$1" flags=""
  [ "$bits" = 32 ] && flags="-m32"
  say "fuzz targets, $bits-bit (clang, libFuzzer, sanitizers)"
  cmake -S . -B "$dir" -G Ninja -DMORVALEN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$BUILD/fuzz$bits-configure.log" 2>&1 ||
    { cat "$BUILD/fuzz$bits-configure.log"; return 1; }
  cmake --build "$dir" -j "$JOBS"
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
  # The prefix has no Times New Roman: a metric-compatible serif stands in, so labels fit their captions as on
  # Windows. Set on every start (it is idempotent), so that a prefix made before this line gets it too.
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ /d 'Liberation Serif' /f \
    </dev/null >/dev/null 2>&1 || say "could not map Times New Roman to Liberation Serif"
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
