#!/usr/bin/env bash
# The README gallery as an X server shows it: the app runs on Xvfb and each picture is read back
# from the server's screen (not painted offscreen), once on a screen with room for the phone's
# 750 x 1334 canvas and once on a screen half that size, where the app scales the canvas down.
# Usage: tools/screenshots-x.sh BUILD_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: tools/screenshots-x.sh BUILD_DIR}
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (./dev setup installs it)" >&2; exit 2; }
shoot() {
    local screen=$1 size=$2 tours=()
    for l in en tw cn; do
        if [ "$size" = half ]; then tours+=("gallery-$l-half"); else tours+=("gallery-$l"); fi
    done
    xvfb-run -a -s "-screen 0 ${screen}x24" env ZUVO_SCREENSHOT_X=1 ZUVO_GALLERY_SIZES="$size" \
        ZUVO_SCREENSHOT_TOURS="${tours[*]}" bash "$ROOT/tools/screenshots.sh" "$BUILD" >/dev/null
}
# The window's frame allowance (12 x 48) on top of the canvas, and on top of half of it.
shoot 762x1382 full
shoot 387x715 half
echo "Gallery written to ${ZUVO_SCREENSHOT_DIR:-$ROOT/docs/screenshots}/gallery"
