#!/usr/bin/env bash
# gen-coursemedia.sh OUTDIR: the animation videos, e-book pages, thumbnails and speech clips,
# and the quiz games' sounds and pictures listed in media/coursemedia.txt (the files
# fixtures/coursemedia.json names). Videos and book media go below OUTDIR/uploads/, game media
# below OUTDIR/games/. Each file is made only when it is missing; all of it takes seconds.
set -euo pipefail

OUT=${1:?usage: gen-coursemedia.sh OUTDIR}
LIST=$(dirname "$0")/coursemedia.txt
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$FONT" ] || FONT=$(fc-match -f '%{file}' 'sans:bold')

# Only the English part is spoken (subtitles may carry a Chinese line after it).
english() { printf '%s' "$1" | LC_ALL=C sed 's/[^ -~]//g'; }

speak() { # TEXT WAV
  espeak-ng -v en-us -s 135 -w "$2" "$(english "$1")"
}

# place FILE TARGET: moves a finished file into place.
place() { mkdir -p "$(dirname "$2")"; mv "$1" "$2"; }

video() { # TARGET KIND UNIT
  local kind=$2 unit=$3 bg words vf
  case $kind in
    getSpeech)
      bg=F56511; words="A. Apple. B. Ball. C. Cat."
      vf="drawtext=fontfile=$FONT:text='Aa':fontcolor=white:fontsize=120:x=(w-text_w)/2:y=50:enable='lt(t,1.4)',\
drawtext=fontfile=$FONT:text='Bb':fontcolor=white:fontsize=120:x=(w-text_w)/2:y=50:enable='gte(t,1.4)*lt(t,2.8)',\
drawtext=fontfile=$FONT:text='Cc':fontcolor=white:fontsize=120:x=(w-text_w)/2:y=50:enable='gte(t,2.8)',\
drawtext=fontfile=$FONT:text='Phonics · Unit $unit':fontcolor=white@0.85:fontsize=24:x=(w-text_w)/2:y=h-50" ;;
    getConversation)
      bg=0086E5; words="Hello, Leo! Hi, Mia! How are you? I am fine, thank you."
      vf="drawbox=x=60:y=70:w=110:h=110:color=0xFFD9B3:t=fill,drawbox=x=310:y=70:w=110:h=110:color=0xFFE9A8:t=fill,\
drawtext=fontfile=$FONT:text='Hello, Leo!':fontcolor=white:fontsize=30:x=40:y=200:enable='lt(t,2)',\
drawtext=fontfile=$FONT:text='Hi, Mia!':fontcolor=white:fontsize=30:x=300:y=200:enable='gte(t,2)',\
drawtext=fontfile=$FONT:text='Conversation · Unit $unit':fontcolor=white@0.85:fontsize=22:x=(w-text_w)/2:y=20" ;;
    *)
      bg=14B830; words="Clap, clap, clap! Jump, jump, jump!"
      vf="drawbox=x='190+120*sin(2*PI*t)':y='110+60*abs(sin(3*PI*t))':w=100:h=100:color=0xFFF176:t=fill,\
drawtext=fontfile=$FONT:text='Clap! Jump!':fontcolor=white:fontsize=40:x=(w-text_w)/2:y=20,\
drawtext=fontfile=$FONT:text='Rhythm · Unit $unit':fontcolor=white@0.85:fontsize=22:x=(w-text_w)/2:y=h-40" ;;
  esac
  speak "$words" "$WORK/v.wav"
  ff -f lavfi -i "color=c=0x$bg:size=480x270:rate=15:duration=4" -i "$WORK/v.wav" \
    -filter_complex "[0:v]$vf,format=yuv420p[v];[1:a]apad=whole_dur=4,atrim=0:4[a]" \
    -map "[v]" -map "[a]" -t 4 -c:v libx264 -preset veryfast -crf 30 -c:a aac -b:a 64k \
    -movflags +faststart "$WORK/v.mp4"
  place "$WORK/v.mp4" "$1"
}

page() { # TARGET-STEM UNIT PAGE TEXT: the page picture and its thumbnail
  local colours=(FFE0CC CCE8FF D4F5D9 FFF3C4 EADCF8) c
  c=${colours[$(( ($3 - 1) % 5 ))]}
  local text
  text=$(english "$4" | sed "s/'//g; s/:/ /g")
  [ -s "$1.png" ] || {
    ff -f lavfi -i "color=c=0x$c:size=960x540" -frames:v 1 -vf \
      "drawbox=x=380:y=90:w=200:h=200:color=0xF56511@0.8:t=fill,\
drawtext=fontfile=$FONT:text='$text':fontcolor=0x333333:fontsize=44:x=(w-text_w)/2:y=340,\
drawtext=fontfile=$FONT:text='Page $3':fontcolor=0x656565:fontsize=28:x=(w-text_w)/2:y=440" "$WORK/p.png"
    place "$WORK/p.png" "$1.png"
  }
  [ -s "$1-thumb.png" ] || {
    ff -i "$1.png" -vf "scale=200:150" "$WORK/t.png"
    place "$WORK/t.png" "$1-thumb.png"
  }
}

speech() { # TARGET TEXT
  speak "$2" "$WORK/s.wav"
  ff -i "$WORK/s.wav" -ac 1 -ar 22050 -codec:a libmp3lame -b:a 48k "$WORK/s.mp3"
  place "$WORK/s.mp3" "$1"
}

picture() { # TARGET WORD: a picture card in the size the game must fit
  local size colour
  case $2 in
    cat) size=400x200; colour=F5A623 ;;
    dog) size=100x100; colour=8B572A ;;
    sun) size=200x240; colour=F8E71C ;;
    *) size=160x160; colour=D0021B ;;
  esac
  local w=${size%x*}
  ff -f lavfi -i "color=c=0x$colour:size=$size" -frames:v 1 -vf \
    "drawtext=fontfile=$FONT:text='$2':fontcolor=white:borderw=2:bordercolor=0x333333:fontsize=$((w / 5 + 8)):x=(w-text_w)/2:y=(h-text_h)/2" \
    "$WORK/pic.png"
  place "$WORK/pic.png" "$1"
}

while IFS=$'\t' read -r kind path a b c; do
  case $kind in
    ''|\#*) continue ;;
    video) [ -s "$OUT/uploads/$path" ] || video "$OUT/uploads/$path" "$a" "$b" ;;
    page) page "$OUT/uploads/$path" "$a" "$b" "$c" ;;
    speech) [ -s "$OUT/uploads/$path" ] || speech "$OUT/uploads/$path" "$a" ;;
    gamesound) [ -s "$OUT/games/$path" ] || speech "$OUT/games/$path" "$a" ;;
    picture) [ -s "$OUT/games/$path" ] || picture "$OUT/games/$path" "$a" ;;
  esac
done <"$LIST"
