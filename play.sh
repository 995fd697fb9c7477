#!/usr/bin/env bash
# Builds Kistenflitz (installing missing Debian packages first) and starts it.
# Arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    cat >&2 <<'MESSAGE'
Kistenflitz needs a display: it opens a window, and neither DISPLAY nor
WAYLAND_DISPLAY is set. Start it from a desktop session, or give it a
virtual display (nothing will be seen there):
    xvfb-run -a ./play.sh
MESSAGE
    exit 1
fi

source tools/install-deps.sh
kf_install_missing "${KF_PLAY_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default --target kistenflitz -j"$(nproc)"
exec "$root/build/default/app/kistenflitz" "$@"
