#!/usr/bin/env bash
# The browser build (WebAssembly through Debian's emscripten), sourced by
# ./run web and ./test. Debian's emscripten cannot build its ports, so SDL2,
# Bullet and Recast/Detour are built here from their Debian source packages,
# once per source version, into build-web/deps (a cache folder, never
# committed); the game itself is built in build-web/game and its page is put
# together in build-web/site.
set -euo pipefail

SIGHTLINE_WEB_PACKAGES=(emscripten chromium dpkg-dev nodejs)
# Source packages and the versions the build was made with: a new version in
# the archive is built into a folder of its own.
SIGHTLINE_WEB_SOURCES=(libsdl2 bullet recastnavigation)

sightline_web_root() {
    cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

sightline_web_sudo() {
    if [ "$(id -u)" -ne 0 ]; then echo sudo; fi
}

# Installs emscripten, Chromium and the source-package tools when missing,
# and adds a source line for the same archive when apt has none.
sightline_web_install() {
    local missing=() sudo
    sudo="$(sightline_web_sudo)"
    for p in "${SIGHTLINE_WEB_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    local need_update=0
    if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Adding the Debian source archive to apt"
        $sudo tee /etc/apt/sources.list.d/sightline-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        need_update=1
    fi
    if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
        $sudo apt-get update -q
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# The version of a source package in the archive, e.g. 2.26.5+dfsg-1.
sightline_web_source_version() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n1
}

# Unpacks and builds one source package into build-web/deps/NAME-VERSION,
# unless that folder already holds a finished build.
sightline_web_dep() {
    local name="$1" root deps version dir
    root="$(sightline_web_root)"
    deps="$root/build-web/deps"
    version="$(sightline_web_source_version "$name")"
    if [ -z "$version" ]; then
        echo "sightline: apt knows no source package $name (is a deb-src line set?)" >&2
        return 1
    fi
    dir="$deps/$name-$version"
    [ -f "$dir/done" ] && return 0
    echo "Building $name $version for the browser (once per version)"
    rm -rf "$dir"
    mkdir -p "$dir/src"
    (cd "$dir/src" && apt-get source -q "$name=$version" >"$dir/source.log" 2>&1) || {
        cat "$dir/source.log" >&2
        return 1
    }
    local src
    src="$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    local flags=()
    case "$name" in
        libsdl2)
            flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) ;;
        bullet)
            flags=(-DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF
                   -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF
                   -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF
                   -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF) ;;
        recastnavigation)
            flags=(-DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF
                   -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF) ;;
    esac
    # Three of these build side by side: a third of the cores each.
    local jobs
    jobs="$(nproc)"
    [ "$jobs" -gt 8 ] && jobs=8
    jobs=$((jobs / 3))
    [ "$jobs" -lt 1 ] && jobs=1
    if ! (NODE_PATH=/usr/share/nodejs emcmake cmake -S "$src" -B "$dir/build" -G Ninja \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" "${flags[@]}" &&
          cmake --build "$dir/build" -j "$jobs" && cmake --install "$dir/build") \
            >"$dir/build.log" 2>&1; then
        tail -n 40 "$dir/build.log" >&2
        echo "sightline: building $name for the browser failed; see $dir/build.log" >&2
        return 1
    fi
    rm -rf "$dir/src" "$dir/build"
    touch "$dir/done"
}

# The install prefixes of the current source versions, one a line.
sightline_web_prefixes() {
    local root name
    root="$(sightline_web_root)"
    for name in "${SIGHTLINE_WEB_SOURCES[@]}"; do
        echo "$root/build-web/deps/$name-$(sightline_web_source_version "$name")/prefix"
    done
}

sightline_web_deps() {
    local name pids=() status=0
    # The three are independent; built side by side they take a third of the time.
    for name in "${SIGHTLINE_WEB_SOURCES[@]}"; do
        sightline_web_dep "$name" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    return "$status"
}

# Builds the game to WebAssembly and puts the page together in build-web/site.
sightline_web_build() {
    local root
    root="$(sightline_web_root)"
    sightline_web_deps
    local prefixes
    prefixes="$(sightline_web_prefixes | paste -sd ';')"
    # A new source version builds into a folder of its own: configure again.
    if [ ! -f "$root/build-web/game/build.ninja" ] ||
        [ "$(cat "$root/build-web/game/sightline-prefixes" 2>/dev/null)" != "$prefixes" ]; then
        NODE_PATH=/usr/share/nodejs emcmake cmake -S "$root" -B "$root/build-web/game" -G Ninja \
            -DCMAKE_BUILD_TYPE=Release -DSL_WEB=ON -DCMAKE_PREFIX_PATH="$prefixes" \
            -DCMAKE_FIND_ROOT_PATH="$prefixes"
        echo "$prefixes" >"$root/build-web/game/sightline-prefixes"
    fi
    local jobs
    jobs="$(nproc)"
    [ "$jobs" -gt 8 ] && jobs=8
    NODE_PATH=/usr/share/nodejs cmake --build "$root/build-web/game" -j "$jobs" --target sightline_web_site
}

# puppeteer-core, which drives Debian's Chromium in the web test (it brings
# no browser of its own), into build-web/node.
SIGHTLINE_PUPPETEER_VERSION=24.43.1
sightline_web_driver() {
    local root
    root="$(sightline_web_root)"
    local have
    have="$(node -p "require('$root/build-web/node/node_modules/puppeteer-core/package.json').version" 2>/dev/null || true)"
    [ "$have" = "$SIGHTLINE_PUPPETEER_VERSION" ] && return 0
    echo "Installing puppeteer-core $SIGHTLINE_PUPPETEER_VERSION into build-web/node"
    mkdir -p "$root/build-web/node"
    npm install --prefix "$root/build-web/node" --no-audit --no-fund --silent \
        "puppeteer-core@$SIGHTLINE_PUPPETEER_VERSION"
}
