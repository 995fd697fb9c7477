# Debian packages the project needs, and installing the missing ones.
# Sourced by test.sh and play.sh; defines lists and functions only.
#   kf_install_missing PACKAGE...   installs those not yet installed
# shellcheck disable=SC2034  # the lists are read by the scripts that source this

# Building the program. The test packages are here too because the default
# preset configures the test suite, which needs GoogleTest to configure.
# The error box's face is built into the program: DejaVu Sans, cut by
# fonttools.
KF_BUILD_PACKAGES=(
    cmake make g++ pkg-config
    libsdl2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libx11-dev libx11-xcb-dev fonts-dejavu-core fonttools
    googletest libgtest-dev
)
# Running it: fontconfig finds the fonts, Comic Neue stands in for the
# window's font family.
KF_RUNTIME_PACKAGES=(fontconfig fonts-comic-neue)
# Building the Debian package (dpkg-shlibdeps, and file, with which CPack
# finds the programs), and judging it and what it installs: the menu entry's
# and the metadata's validators, lintian, man for the manual page.
KF_PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils appstream lintian man-db)
# Testing it in a virtual display, driven by xdotool and judged from
# screenshots (ImageMagick), under real window managers (openbox, icewm)
# steered with wmctrl (x11-utils has xprop and xwininfo, x11-xserver-utils
# xrdb for a dense desktop's Xft.dpi); benchmarks build
# when Google Benchmark is there, and bench/compare.sh counts system calls
# with strace and X round trips with xtrace beside a bare SDL2 + SDL2_ttf
# program (bench/profile-start.sh profiles the start with valgrind); the fuzz targets need
# clang with its libFuzzer runtime; weston (on its X11 back end) is the
# nested Wayland compositor, where libdecor's cairo plugin draws the title
# bar as on a desktop.
KF_TEST_PACKAGES=(
    "${KF_BUILD_PACKAGES[@]}" "${KF_RUNTIME_PACKAGES[@]}" "${KF_PACKAGING_PACKAGES[@]}"
    libbenchmark-dev libsdl2-ttf-dev xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox icewm
    wmctrl strace xtrace valgrind
    clang libclang-rt-14-dev weston libdecor-0-plugin-1-cairo
)
# The Windows program: cross-compiled with mingw-w64 (windres for its
# resources) and tested under Wine; fonts-wine has the caption buttons' font.
# nsis compiles the installer (CPack writes its script; the 64-bit stubs
# are in the package), unzip opens the portable zip in the tests.
KF_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine nsis unzip)
KF_TEST_PACKAGES+=("${KF_WINDOWS_PACKAGES[@]}")
KF_PLAY_PACKAGES=("${KF_BUILD_PACKAGES[@]}" "${KF_RUNTIME_PACKAGES[@]}")
# The browser version (tools/web-test.sh): Emscripten builds it, the page
# ships the fonts of these packages cut by fonttools, binaryen shrinks the
# wasm, brotli and gzip compress the site; nginx with its brotli module
# serves it (tools/serve-web.sh), ss (iproute2) shows its listen queue to the
# probe; headless Chromium plays it, and so does Firefox ESR, driven by
# puppeteer-core from npm (the machine's Node.js and npm).
KF_WEB_PACKAGES=(
    cmake make g++ emscripten binaryen fonts-comic-neue fonts-dejavu-core fonttools brotli gzip
    nginx libnginx-mod-http-brotli-static iproute2
    chromium chromium-driver python3-selenium firefox-esr
)
# Measuring it (tools/web-lighthouse.sh, not a test): npm fetches Lighthouse.
KF_WEB_MEASURE_PACKAGES=("${KF_WEB_PACKAGES[@]}" npm)

kf_is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Prints the command prefix that gives root, or fails when there is none.
kf_root_prefix() {
    if [[ $EUID -eq 0 ]]; then
        return 0
    fi
    if ! command -v sudo >/dev/null 2>&1; then
        return 1
    fi
    # In CI or without a terminal nobody can type a password: never ask.
    if [[ -n "${CI:-}" || ! -t 0 ]]; then
        echo "sudo -n"
    else
        echo "sudo"
    fi
}

kf_install_missing() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Not a Debian system: make sure these are installed: $*" >&2
        return 0
    fi
    local missing=() package
    for package in "$@"; do
        kf_is_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0

    local prefix
    if ! prefix=$(kf_root_prefix); then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Installing them needs root: run this as root, or install sudo." >&2
        return 1
    fi
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [[ -z "${KF_APT_UPDATED:-}" ]]; then
        $prefix apt-get update </dev/null || {
            echo "apt-get update failed" >&2
            return 1
        }
        KF_APT_UPDATED=1
    fi
    $prefix apt-get install -y --no-install-recommends "${missing[@]}" </dev/null || {
        echo "Could not install: ${missing[*]}" >&2
        return 1
    }
}
