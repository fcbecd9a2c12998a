#!/usr/bin/env bash
# gen-messages.sh OUTDIR: attachments of the sample messages and surveys, below
# OUTDIR/uploads/messages/ (served as "/uploads/messages/..."). Each file is made only when missing.
set -euo pipefail

OUT=${1:?usage: gen-messages.sh OUTDIR}/uploads/messages
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
made() { [ -s "$OUT/$1" ]; }
place() { mv "$WORK/$2" "$OUT/$1"; } # written in WORK first: no half-made file is ever skipped

picture() { # name size colour
  made "$1" && return 0
  ff -f lavfi -i "color=c=$3:size=$2,drawbox=x=iw/8:y=ih/6:w=iw/3:h=ih/2:color=white@0.8:t=fill,drawbox=x=iw/2:y=ih/3:w=iw/3:h=ih/3:color=0xF56511@0.9:t=fill" \
     -frames:v 1 "$WORK/$1"
  place "$1" "$1"
}

picture classroom.jpg 980x400 0x0086E5
picture winter.png 300x200 0x14B830
picture chart.png 640x360 0xFFE4CC
picture beach.png 480x270 0x4FC3F7
picture zoo.png 480x270 0x8BC34A

if ! made good-morning.mp3; then
  espeak-ng -v en-us -s 130 -w "$WORK/gm.wav" "Good morning, class! Good morning to you. Let us sing together."
  ff -i "$WORK/gm.wav" -ac 1 -ar 22050 -codec:a libmp3lame -b:a 64k "$WORK/good-morning.mp3"
  place good-morning.mp3 good-morning.mp3
fi

if ! made phonics-b.mp4; then
  ff -f lavfi -i "testsrc=size=640x360:rate=25" -f lavfi -i "sine=frequency=440" -t 4 \
     -pix_fmt yuv420p -c:v libx264 -preset veryfast -c:a aac -shortest "$WORK/phonics-b.mp4"
  place phonics-b.mp4 phonics-b.mp4
fi

# A one-page PDF, written by hand (no PDF tools needed).
pdf() { # name text
  made "$1" && return 0
  local body="BT /F1 28 Tf 72 720 Td ($2) Tj ET"
  {
    printf '%%PDF-1.4\n'
    printf '1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#body}" "$body"
    printf '5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n'
    printf 'trailer << /Root 1 0 R >>\n%%%%EOF\n'
  } >"$WORK/$1"
  place "$1" "$1"
}
pdf homework.pdf "Homework: Unit 3, pages 12 and 13"
pdf FLYER.PDF "Winter concert - 20 January"

# Kinds the app shows no line for: an unknown extension and a GIF.
made notes.docx || { printf 'PK\003\004 sample document\n' >"$WORK/notes.docx"; place notes.docx notes.docx; }
made poster.gif || { ff -f lavfi -i "color=c=red:size=64x64" -frames:v 1 "$WORK/poster.gif"; place poster.gif poster.gif; }
