#!/usr/bin/env bash
# Installs the Debian packages the engine needs, by purpose, in three sets:
#   run      build the engine and run a game (./run.sh)
#   test     the tests, benchmarks and fuzzers on Linux (./test.sh)
#   windows  the Windows build, cross-built with mingw-w64 and run under Wine
# Sourced by run.sh, test.sh and the Windows scripts, which name the sets they
# need: `marrowvane_install_deps run`. As root it runs at most one `apt-get
# update` and one `apt-get install` for whatever of those sets is missing;
# otherwise it prints the commands and stops.
#
# The Windows build also needs the Debian *source* packages of FreeType,
# libogg, libvorbis and mpg123 (Debian ships no mingw-w64 builds of them;
# scripts/windows-deps.sh cross-builds them). So with the windows set a
# deb-src entry for the same Debian mirror and suites as the binary packages
# is added here, in a sources file of our own, before the one update.
#
# Each package is in exactly one set (scripts/check-dependency-sets.sh).

# The compiler and build tools, and the libraries the engine links: SDL2 and
# SDL2_image (window, input, sound device, images), X11 (the SDL binding's
# window watch), FreeType, libvorbis (and libogg with it), mpg123, zlib.
MARROWVANE_RUN_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libx11-dev libfreetype-dev
  libvorbis-dev libmpg123-dev zlib1g-dev
)
# GoogleTest and GMock (engine/tests), Google Benchmark and pixman
# (engine/bench), clang and its sanitizer and libFuzzer runtime (./fuzz.sh),
# Xvfb (the window tests), xdotool (the tests that act on the window as
# another X client would), vorbis-tools (oggenc, the audio benchmark's input),
# clang-format-14 (scripts/format.sh and the format_check test).
MARROWVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  clang-14 libclang-rt-14-dev clang-format-14
  xvfb xdotool vorbis-tools
)
# The mingw-w64 cross compiler and its zlib, GoogleTest's sources (built with
# the cross compiler), Wine, dpkg-dev and xz-utils (to unpack the Debian
# source packages), python3 (the package's zip and the screenshot check).
MARROWVANE_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 dpkg-dev xz-utils python3
  # Wine's X11 driver loads these at run time; apt lists them only as
  # recommended, and the install below takes no recommendations.
  libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1 fonts-wine
)

MARROWVANE_SOURCES_FILE=/etc/apt/sources.list.d/marrowvane-deb-src.sources
MARROWVANE_DEBIAN_SOURCES=/etc/apt/sources.list.d/debian.sources

# The packages of the named sets (run, test, windows), one a line.
marrowvane_set_packages() {
  local set
  for set in "$@"; do
    case $set in
      run) printf '%s\n' "${MARROWVANE_RUN_PACKAGES[@]}" ;;
      test) printf '%s\n' "${MARROWVANE_TEST_PACKAGES[@]}" ;;
      windows) printf '%s\n' "${MARROWVANE_WINDOWS_PACKAGES[@]}" ;;
      *) echo "scripts/deps.sh: no package set named '$set' (run, test, windows)" >&2; return 1 ;;
    esac
  done
}

# The packages of the named sets that are not installed, on one line.
marrowvane_missing_packages() {
  local missing=() package packages
  packages=$(marrowvane_set_packages "$@") || return 1
  for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]}"
}

# True when apt already knows a deb-src entry (ours or the machine's own).
marrowvane_have_deb_src_entry() {
  [ -f "$MARROWVANE_SOURCES_FILE" ] && return 0
  grep -rqsE '^[[:space:]]*(Types:.*deb-src|deb-src[[:space:]])' \
    /etc/apt/sources.list /etc/apt/sources.list.d/
}

# True when apt has downloaded a Sources index (after an update with deb-src).
marrowvane_have_sources_index() {
  compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null
}

# The deb-src stanza: the URIs, suites and key of the machine's own Debian
# entry (its first stanza), or Debian's defaults for bookworm.
marrowvane_deb_src_stanza() {
  local uris="" suites="" signed=""
  if [ -f "$MARROWVANE_DEBIAN_SOURCES" ]; then
    uris=$(awk '/^URIs:/{print $2; exit}' "$MARROWVANE_DEBIAN_SOURCES")
    suites=$(awk '/^Suites:/{$1=""; sub(/^ /, ""); print; exit}' "$MARROWVANE_DEBIAN_SOURCES")
    signed=$(awk '/^Signed-By:/{print $2; exit}' "$MARROWVANE_DEBIAN_SOURCES")
  fi
  [ -n "$uris" ] || uris=http://deb.debian.org/debian
  [ -n "$suites" ] || suites="$(. /etc/os-release 2>/dev/null; echo "${VERSION_CODENAME:-bookworm}")"
  [ -n "$signed" ] || signed=/usr/share/keyrings/debian-archive-keyring.gpg
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$uris" "$suites" "$signed"
}

# Installs what is missing of the named sets: `marrowvane_install_deps run`,
# `marrowvane_install_deps run test windows`. Only the windows set needs the
# deb-src entry.
marrowvane_install_deps() {
  local missing need_update="" windows=""
  if [ $# -eq 0 ]; then
    echo "scripts/deps.sh: marrowvane_install_deps needs the sets to install (run, test, windows)" >&2
    exit 1
  fi
  [[ " $* " == *" windows "* ]] && windows=yes
  missing=$(marrowvane_missing_packages "$@") || exit 1
  if [ -n "$windows" ] && { ! marrowvane_have_deb_src_entry || ! marrowvane_have_sources_index; }; then
    need_update=yes
  fi
  [ -z "$missing" ] && [ -z "$need_update" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    if [ -n "$windows" ] && ! marrowvane_have_deb_src_entry; then
      echo "apt has no deb-src entry (the Windows build cross-builds Debian's source packages)."
      echo "As root, write these lines to $MARROWVANE_SOURCES_FILE:"
      marrowvane_deb_src_stanza | sed 's/^/    /'
    fi
    echo "Missing Debian packages or package indexes: ${missing:-(none)}"
    echo "Install them as root, then run this again:"
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing"
    exit 1
  fi
  if [ -n "$windows" ] && ! marrowvane_have_deb_src_entry; then
    echo "Adding a deb-src entry for the Windows dependencies: $MARROWVANE_SOURCES_FILE"
    marrowvane_deb_src_stanza > "$MARROWVANE_SOURCES_FILE"
  fi
  apt-get update
  if [ -n "$missing" ]; then
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
    missing=$(marrowvane_missing_packages "$@")
    if [ -n "$missing" ]; then
      echo "Still missing after apt-get install: $missing"
      exit 1
    fi
  fi
}

# The .NET SDK is not a Debian package; the script host and the C# tests are
# built only when `dotnet` is on PATH.
marrowvane_have_dotnet() {
  command -v dotnet >/dev/null 2>&1
}
