#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and
# configures and builds the project. Sourced by ./run and ./test.
set -euo pipefail

SIGHTLINE_PACKAGES=(
    cmake g++ pkg-config ninja-build
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    libbullet-dev librecast-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libstb-dev fonts-dejavu-core xvfb xauth
    # The sanitizer half of the tests and the fuzz harnesses (libFuzzer).
    clang-14 libclang-rt-14-dev
)

sightline_install() {
    local missing=()
    for p in "${SIGHTLINE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

sightline_build() {
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    if [ ! -f "$root/build/build.ninja" ]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$root/build" -j "$(nproc)"
}

# The sanitizer half: AddressSanitizer, UndefinedBehaviorSanitizer and the
# libFuzzer harnesses, built by clang in build-asan (no benchmarks).
sightline_build_sanitizer() {
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    if [ ! -f "$root/build-asan/build.ninja" ]; then
        CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-asan" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSL_SANITIZE=ON
    fi
    cmake --build "$root/build-asan" -j "$(nproc)"
}
