#!/usr/bin/env bash
# Installs the Debian packages the engine needs to build, test and run, on
# Linux and cross-built for Windows. Sourced by test.sh and run.sh. As root it
# runs at most one `apt-get update` and one `apt-get install` for whatever is
# missing; otherwise it prints the commands and stops.
#
# The Windows build also needs the Debian *source* packages of FreeType,
# libogg, libvorbis and mpg123 (Debian ships no mingw-w64 builds of them;
# scripts/windows-deps.sh cross-builds them). So a deb-src entry for the same
# Debian mirror and suites as the binary packages is added here, in a sources
# file of our own, before the one update.

MARROWVANE_PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  libsdl2-dev libsdl2-image-dev libpixman-1-dev libfreetype-dev
  libvorbis-dev vorbis-tools libmpg123-dev zlib1g-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool libx11-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev xz-utils
  # Wine's X11 driver loads these at run time; apt lists them only as
  # recommended, and the install below takes no recommendations.
  libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1 fonts-wine
)

MARROWVANE_SOURCES_FILE=/etc/apt/sources.list.d/marrowvane-deb-src.sources
MARROWVANE_DEBIAN_SOURCES=/etc/apt/sources.list.d/debian.sources

marrowvane_missing_packages() {
  local missing=() package
  for package in "${MARROWVANE_PACKAGES[@]}"; do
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

marrowvane_install_deps() {
  local missing need_update=""
  missing=$(marrowvane_missing_packages)
  if ! marrowvane_have_deb_src_entry || ! marrowvane_have_sources_index; then
    need_update=yes
  fi
  [ -z "$missing" ] && [ -z "$need_update" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    if ! marrowvane_have_deb_src_entry; then
      echo "apt has no deb-src entry (the Windows build cross-builds Debian's source packages)."
      echo "As root, write these lines to $MARROWVANE_SOURCES_FILE:"
      marrowvane_deb_src_stanza | sed 's/^/    /'
    fi
    echo "Missing Debian packages or package indexes: ${missing:-(none)}"
    echo "Install them as root, then run this again:"
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing"
    exit 1
  fi
  if ! marrowvane_have_deb_src_entry; then
    echo "Adding a deb-src entry for the Windows dependencies: $MARROWVANE_SOURCES_FILE"
    marrowvane_deb_src_stanza > "$MARROWVANE_SOURCES_FILE"
  fi
  apt-get update
  if [ -n "$missing" ]; then
    echo "Installing: $missing"
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
    missing=$(marrowvane_missing_packages)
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
