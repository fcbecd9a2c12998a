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

# portrait BG HAIR [ffmpeg options]: a drawn child's face (colours as "R G B"), so a sample photo
# looks like a profile photo and not like the app's grey default picture.
portrait() {
  local face='lte(hypot(X-128\,Y-136)\,78)'
  local hair='(lte(hypot(X-128\,Y-128)\,86)*lt(Y\,96)+lte(hypot(X-128\,Y-128)\,86)*lt(Y\,150)*gt(abs(X-128)\,70))'
  local eyes='(lte(hypot(X-100\,Y-128)\,9)+lte(hypot(X-156\,Y-128)\,9))'
  local mouth='(gte(hypot(X-128\,Y-146)\,34)*lte(hypot(X-128\,Y-146)\,42)*gt(Y\,156))'
  local cheeks='(lte(hypot(X-90\,Y-158)\,11)+lte(hypot(X-166\,Y-158)\,11))'
  local bg=($1) hr=($2)
  shift 2
  # channel SKIN HAIR EYES MOUTH CHEEKS BACKGROUND
  channel() { echo "if($hair\,$2\,if($eyes\,$3\,if($mouth\,$4\,if($cheeks\,$5\,if($face\,$1\,$6)))))"; }
  ff -f lavfi -i "color=c=black:size=256x256" -frames:v 1 -vf "format=rgb24,geq=\
r='$(channel 255 "${hr[0]}" 60 200 250 "${bg[0]}")':\
g='$(channel 222 "${hr[1]}" 40 70 170 "${bg[1]}")':\
b='$(channel 190 "${hr[2]}" 30 60 160 "${bg[2]}")'" "$@" "$TMP_OUT"
}
photo_png() { portrait "140 200 240" "90 55 30"; }
photo_jpg() { portrait "250 190 120" "30 30 40" -q:v 3; }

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
