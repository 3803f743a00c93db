#!/usr/bin/env bash
# Cross-builds, with mingw-w64, static libraries of the C libraries the
# portable engine links and Debian ships no Windows build of: FreeType (text),
# libogg and libvorbis with vorbisfile (Ogg Vorbis), mpg123 (MP3). Their
# sources are Debian's own source packages (`apt-get source`, at whatever
# version the Debian release has, with Debian's patches), so they come from
# the same place as every other dependency; scripts/deps.sh adds the deb-src
# entry this needs.
#
#   scripts/windows-deps.sh [DEPS_DIR]     (default build-windows/deps)
#
# Lays out DEPS_DIR/src (unpacked sources), DEPS_DIR/build and DEPS_DIR/prefix
# (headers, static libraries and pkg-config files). A library already in the
# prefix is not built again, and its sources are not fetched again: a second
# run takes a moment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:-$root/build-windows/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
src=$deps/src
prefix=$deps/prefix
toolchain=$root/engine/cmake/MingwW64Toolchain.cmake
jobs=${MARROWVANE_JOBS:-2}
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

fail() {
  echo "windows-deps: $*" >&2
  exit 1
}

# The name a package's library is known by: its pkg-config file.
declare -A pc_file=(
  [libogg]=ogg.pc
  [libvorbis]=vorbisfile.pc
  [freetype]=freetype2.pc
  [mpg123]=libmpg123.pc
)

# How a library is built, when that changed since a prefix was made: a
# prefix whose library was built otherwise builds it again.
declare -A build_kind=(
  [freetype]="with Debian's mingw-w64 zlib"
)

built() {
  [ -f "$prefix/lib/pkgconfig/${pc_file[$1]}" ] && [ -f "$prefix/.built-$1" ] &&
    grep -qF -- "${build_kind[$1]:-}" "$prefix/.built-$1"
}

# Fetches and unpacks a Debian source package into $src/<package> (once).
# Prints nothing on success but the package's version line.
fetch() {
  local package=$1
  [ -f "$src/$package/.unpacked" ] && return 0
  mkdir -p "$src/download"
  (
    cd "$src/download"
    # A missing detached signature of an upstream tarball (.asc) makes
    # apt-get report a failure although everything needed arrived; the
    # .dsc check below decides.
    apt-get source --download-only "$package" >"$src/download/$package.log" 2>&1 || true
  )
  local dsc
  dsc=$(ls -t "$src/download/${package}"_*.dsc 2>/dev/null | head -n 1 || true)
  if [ -z "$dsc" ]; then
    tail -n 5 "$src/download/$package.log" >&2
    fail "could not fetch the Debian source package $package (does apt have a deb-src entry? run scripts/deps.sh as root)"
  fi
  rm -rf "$src/$package"
  dpkg-source --no-check -x "$dsc" "$src/$package" >"$src/download/$package.unpack.log" 2>&1 ||
    { tail -n 5 "$src/download/$package.unpack.log" >&2; fail "could not unpack $dsc"; }
  basename "$dsc" .dsc >"$src/$package/.unpacked"
}

# Configures, builds and installs one CMake project into the prefix.
cmake_build() {
  local package=$1 source_dir=$2
  shift 2
  local build=$deps/build/$package
  rm -rf "$build"
  mkdir -p "$deps/build"
  cmake -S "$source_dir" -B "$build" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DMARROWVANE_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTING=OFF \
    "$@" >"$build.configure.log" 2>&1 ||
    { tail -n 20 "$build.configure.log" >&2; fail "configuring $package failed (log: $build.configure.log)"; }
  nice cmake --build "$build" -j"$jobs" >"$build.build.log" 2>&1 ||
    { tail -n 20 "$build.build.log" >&2; fail "building $package failed (log: $build.build.log)"; }
  cmake --install "$build" >"$build.install.log" 2>&1 ||
    { tail -n 20 "$build.install.log" >&2; fail "installing $package failed (log: $build.install.log)"; }
}

build_package() {
  local package=$1
  built "$package" && return 0
  fetch "$package"
  local version
  version=$(cat "$src/$package/.unpacked")
  echo "windows-deps: building $version for x86_64-w64-mingw32"
  case $package in
    libogg)
      cmake_build libogg "$src/libogg" -DINSTALL_DOCS=OFF
      ;;
    libvorbis)
      cmake_build libvorbis "$src/libvorbis"
      ;;
    freetype)
      # Outlines only: no libpng, bzip2, Brotli or HarfBuzz. Its gzip
      # module uses the zlib the engine links (libz-mingw-w64-dev), not a
      # copy of its own, whose symbols would clash with it.
      cmake_build freetype "$src/freetype" \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
      ;;
    mpg123)
      # libmpg123 alone, through its CMake port.
      cmake_build mpg123 "$src/mpg123/ports/cmake" \
        -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
      ;;
  esac
  [ -f "$prefix/lib/pkgconfig/${pc_file[$package]}" ] ||
    fail "$package installed no ${pc_file[$package]} into $prefix"
  echo "$version ${build_kind[$package]:-}" >"$prefix/.built-$package"
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
  fail "x86_64-w64-mingw32-g++-posix not found: apt-get install g++-mingw-w64-x86-64-posix"
command -v dpkg-source >/dev/null 2>&1 || fail "dpkg-source not found: apt-get install dpkg-dev"

# libvorbis needs libogg in the prefix first.
for package in libogg libvorbis freetype mpg123; do
  build_package "$package"
done
