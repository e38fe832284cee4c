#!/usr/bin/env bash
# Installs, as root on Debian, whatever the builds and tests need and the
# machine lacks. Installs nothing when everything is there.
set -euo pipefail

packages=(cmake ninja-build g++ bison flex googletest libgtest-dev libgmock-dev libbenchmark-dev
          g++-mingw-w64-i686-posix binutils-mingw-w64-i686 valgrind clang libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# Wine must run 32-bit programs: wine64 alone runs none and prints nothing.
dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed' || missing+=(wine wine32:i386)

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
