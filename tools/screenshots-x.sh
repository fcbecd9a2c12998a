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
# The screens the last round mended, read back from the X screen: the landscape players on a
# screen where the portrait canvas draws 1:1 and on a desktop one, the composer (its date picker,
# why Send is greyed, the upload's figure on a slowed server) and a student without the server.
mended() {
    xvfb-run -a -s "-screen 0 ${1}x24" env ZUVO_SCREENSHOT_X=1 ZUVO_SCREENSHOT_TOURS="$2" \
        ${3:+ZUVO_SERVER_READ_RATE=$3} bash "$ROOT/tools/screenshots.sh" "$BUILD" >/dev/null
}
mended 800x1400 mended-800x1400
mended 1280x800 mended-1280x800
mended 800x1400 mended-compose 400000
mended 800x1400 mended-offline
echo "Gallery written to ${ZUVO_SCREENSHOT_DIR:-$ROOT/docs/screenshots}/gallery and mended/"
