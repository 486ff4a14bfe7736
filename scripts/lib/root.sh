# Shared by scripts/test and scripts/run: the Debian 13 root that both builds and every test run in.
# Sourced, not executed. Needs root and debootstrap on the host; installs debootstrap when missing.

MORVALEN_ROOT=${MORVALEN_ROOT:-/var/cache/morvalen/trixie}
CHECKOUT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Adding to this list installs what the root lacks (see the stamp below).
ROOT_PACKAGES=(
  ca-certificates cmake ninja-build make g++ g++-mingw-w64-i686-posix googletest libstb-dev file
  wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 libglu1-mesa:i386
  libx11-6:i386 libxext6:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386
  libxinerama1:i386 libxcomposite1:i386 libfreetype6:i386 libfontconfig1:i386
  xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  nasm dpkg-dev clang libclang-rt-dev g++-multilib
)

say() { printf '[morvalen] %s\n' "$*" >&2; }

# The first plain Debian mirror named by the host's apt configuration (no mirror is written into the repo).
host_mirror() {
  local f uri=""
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    uri=$(awk '$1=="deb" { for (i=2;i<=NF;i++) if ($i ~ /^https?:\/\//) { print $i; exit } }' "$f" |
          grep -v -- '-security' | head -n1)
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(awk 'tolower($1)=="uris:" { for (i=2;i<=NF;i++) print $i }' "$f" | grep -E '/debian/?$' | head -n1)
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  echo "no Debian mirror found in the host's apt configuration" >&2
  return 1
}

# Runs a command inside the root in a private mount namespace, the checkout at the same path.
# Extra binds: ROOT_BIND_X11=1 passes the host's X socket folder in.
in_root() {
  local cmd=$1
  local x11=""
  if [ "${ROOT_BIND_X11:-0}" = 1 ] && [ -d /tmp/.X11-unix ]; then
    x11="mkdir -p '$MORVALEN_ROOT/tmp/.X11-unix'; mount --bind /tmp/.X11-unix '$MORVALEN_ROOT/tmp/.X11-unix';"
    if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
      x11="$x11 cp '$XAUTHORITY' '$MORVALEN_ROOT/tmp/morvalen.xauth';"
    fi
  fi
  unshare --mount --propagation private -- bash -c "
    set -e
    mount -t proc proc '$MORVALEN_ROOT/proc'
    mount --rbind /dev '$MORVALEN_ROOT/dev'
    mount --rbind /sys '$MORVALEN_ROOT/sys'
    mkdir -p '$MORVALEN_ROOT$CHECKOUT'
    mount --bind '$CHECKOUT' '$MORVALEN_ROOT$CHECKOUT'
    [ -f /etc/resolv.conf ] && mount --bind /etc/resolv.conf '$MORVALEN_ROOT/etc/resolv.conf' 2>/dev/null || true
    $x11
    exec chroot '$MORVALEN_ROOT' /usr/bin/env -i HOME=/root TERM=\"\${TERM:-dumb}\" LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      DISPLAY=\"\${DISPLAY:-}\" XAUTHORITY=\"\${ROOT_XAUTH:-}\" MORVALEN_IN_ROOT=1 \
      \${BUILD:+BUILD=\"\$BUILD\"} \
      bash -c 'cd \"$CHECKOUT\" && $cmd'
  "
}

ensure_root() {
  if [ "$(id -u)" != 0 ]; then
    echo "scripts must run as root (debootstrap, chroot and mounts need it)" >&2
    return 1
  fi
  # The stamp lists every package installed so far: a checkout whose list is already covered (an older or
  # another branch's) installs nothing, so checkouts that share the root do not take turns reinstalling.
  local stamp_file="$MORVALEN_ROOT/.morvalen-package-list" missing
  missing=$(printf '%s\n' "${ROOT_PACKAGES[@]}" | sort -u | comm -23 - <(sort -u "$stamp_file" 2>/dev/null))
  [ -z "$missing" ] && return 0
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap on the host"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
  fi
  local mirror
  mirror=$(host_mirror)
  if [ ! -x "$MORVALEN_ROOT/usr/bin/apt-get" ] || [ ! -f "$MORVALEN_ROOT/.morvalen-base" ]; then
    say "making the Debian 13 build-and-test root in $MORVALEN_ROOT from $mirror (once per machine, a few minutes)"
    rm -rf "$MORVALEN_ROOT"
    mkdir -p "$MORVALEN_ROOT"
    debootstrap --variant=minbase trixie "$MORVALEN_ROOT" "$mirror" >"$MORVALEN_ROOT.debootstrap.log" 2>&1 ||
      { tail -n 30 "$MORVALEN_ROOT.debootstrap.log" >&2; return 1; }
    touch "$MORVALEN_ROOT/.morvalen-base"
  fi
  say "installing the root's packages (toolchain, Wine, Xvfb, Mesa)"
  # deb-src: the JPEG library is built from Debian's own source package.
  printf 'deb %s trixie main\ndeb-src %s trixie main\n' "$mirror" "$mirror" >"$MORVALEN_ROOT/etc/apt/sources.list"
  printf '#!/bin/sh\nexit 101\n' >"$MORVALEN_ROOT/usr/sbin/policy-rc.d"
  chmod +x "$MORVALEN_ROOT/usr/sbin/policy-rc.d"
  in_root "dpkg --add-architecture i386 && export DEBIAN_FRONTEND=noninteractive &&
    apt-get update -qq && apt-get install -y -qq --no-install-recommends ${ROOT_PACKAGES[*]} >/tmp/apt.log 2>&1 ||
    { tail -n 40 /tmp/apt.log; exit 1; }; apt-get clean" || return 1
  { printf '%s\n' "${ROOT_PACKAGES[@]}"; cat "$stamp_file" 2>/dev/null; } | sort -u >"$stamp_file.new"
  mv "$stamp_file.new" "$stamp_file"
  say "root ready"
}
