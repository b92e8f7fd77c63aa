#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need, when any is missing.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # compiles only what changed when the tests run again on the same machine
  ccache
  # the Debian package: CPack finds its dependencies with dpkg-shlibdeps and file
  dpkg-dev file
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev libjpeg-dev
  # the picture decoders besides JPEG
  libpng-dev libtiff-dev libgif-dev
  # the data sources and the command line of zortf; sqlite3 creates the sample database
  libsqlite3-dev nlohmann-json3-dev libcli11-dev sqlite3
  # the real readers that judge our output in the tests
  libreoffice-writer-nogui poppler-utils
  # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
  # the invoice application: Qt 6 Widgets, Access files through mdbtools, an X server and a
  # screen grabber for its screenshot
  qt6-base-dev mdbtools-dev xvfb imagemagick
  # xdg-open, with which the application and ExecuteOpen open the document they made
  xdg-utils
  # the Python module (pybind11 for the system's python3), its tests, and Dask for its example
  pybind11-dev python3-dev python3-pytest python3-dask python3-distributed
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run as root: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
install=("${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}")
if ! "${install[@]}"; then
  "${sudo[@]}" apt-get update
  "${install[@]}"
fi
