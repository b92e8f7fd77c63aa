#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds examples/embed/hello.cpp against the
# installed tree twice: as a CMake project that finds the package (examples/embed/installed/) and
# with the flags pkg-config gives for zortf. Both programs must print what the build's own hello
# prints, byte for byte.
#   installed_hello.sh BUILD HELLO CXX GENERATOR LIBDIR
# BUILD: the build folder; HELLO: its hello program; CXX, GENERATOR: the build's compiler and CMake
# generator; LIBDIR: where libraries go under the prefix (CMAKE_INSTALL_LIBDIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 hello=$2 cxx=$3 generator=$4 libdir=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# Runs a command with its output kept aside, shown only when it fails.
quietly() {
  if ! "$@" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "installed_hello: failed: $*" >&2
    exit 1
  fi
}

quietly cmake --install "$build" --prefix "$prefix"

quietly cmake -S "$root/examples/embed/installed" -B "$work/cmake" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix"
# The package must come from the fresh prefix, not from a zortf installed on the machine.
found=$(sed -n 's/^zortf_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")
if [[ $found != "$prefix/$libdir/cmake/zortf" ]]; then
  echo "installed_hello: find_package(zortf) found $found, not the package in $prefix" >&2
  exit 1
fi
quietly cmake --build "$work/cmake"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
flags=$(pkg-config --cflags --libs --static zortf)
# The flags are words separated by spaces.
# shellcheck disable=SC2086
quietly "$cxx" "$root/examples/embed/hello.cpp" $flags -o "$work/hello-pkg-config"

"$hello" >"$work/expected.rtf"
status=0
for program in "$work/cmake/hello" "$work/hello-pkg-config"; do
  "$program" >"$work/actual.rtf"
  if ! cmp "$work/expected.rtf" "$work/actual.rtf"; then
    echo "installed_hello: $(basename "$program") built against the installed tree prints another document:" >&2
    diff "$work/expected.rtf" "$work/actual.rtf" >&2 || true
    status=1
  fi
done
exit $status
