#!/usr/bin/env bash
# gen-media.sh OUTDIR: the media files the stand-in server serves, made locally instead of
# committed. OUTDIR mirrors the URL paths: OUTDIR/uploads/photos/s1001.png is served as
# "/uploads/photos/s1001.png". Each file is made only when it is missing.
set -euo pipefail

OUT=${1:?usage: gen-media.sh OUTDIR}
mkdir -p "$OUT/uploads/photos" "$OUT/uploads/sounds"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

# produce TARGET COMMAND...: COMMAND writes $TMP_OUT; it is moved into place only when complete,
# so an interrupted run never leaves a half-written file that later runs would skip.
produce() {
  local target=$OUT/$1
  shift
  [ -s "$target" ] && return 0
  TMP_OUT=$WORK/$(basename "$target")
  "$@"
  mv "$TMP_OUT" "$target"
}

photo_png() { ff -f lavfi -i "testsrc=size=256x256:rate=1" -frames:v 1 "$TMP_OUT"; }
photo_jpg() { ff -f lavfi -i "color=c=0x0086E5:size=256x256" -frames:v 1 -q:v 3 "$TMP_OUT"; }

speech_mp3() { # text
  espeak-ng -v en-us -s 140 -w "$WORK/speech.wav" "$1"
  ff -i "$WORK/speech.wav" -ac 1 -ar 22050 -codec:a libmp3lame -b:a 64k "$TMP_OUT"
}

produce uploads/photos/s1001.png photo_png
produce uploads/photos/t2001.jpg photo_jpg
produce uploads/sounds/hello.mp3 speech_mp3 "Hello! Welcome to Zuvo English."

# Each area of the app brings its own media script: server/media/gen-AREA.sh OUTDIR.
for script in "$(dirname "$0")"/media/gen-*.sh; do
  [ -e "$script" ] || continue
  bash "$script" "$OUT"
done
