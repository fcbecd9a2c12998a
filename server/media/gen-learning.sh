#!/usr/bin/env bash
# gen-learning.sh OUTDIR: covers and sounds of the songs-and-sounds books in
# server/fixtures/learning.json ("soundBooks" and "sounds"): one PNG per book under
# OUTDIR/uploads/learning/covers/ID.png and one MP3 per sound under
# OUTDIR/uploads/learning/sounds/ID.mp3, spoken by espeak-ng and padded to the length the
# fixture gives as its "duration". Each file is made only when it is missing.
set -euo pipefail

OUT=${1:?usage: gen-learning.sh OUTDIR}
COVERS=$OUT/uploads/learning/covers
SOUNDS=$OUT/uploads/learning/sounds
mkdir -p "$COVERS" "$SOUNDS"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$FONT" ] || FONT=$(fc-match -f '%{file}' 'sans:bold')

# cover ID COLOUR TITLE SUBTITLE: a 300 x 400 book cover with a light band and two lines of text.
cover() {
  local target=$COVERS/$1.png
  [ -s "$target" ] && return 0
  ff -f lavfi -i "color=c=0x$2:size=300x400" -frames:v 1 -vf \
    "drawbox=x=0:y=250:w=300:h=150:color=white@0.25:t=fill,\
drawbox=x=24:y=24:w=252:h=6:color=white@0.8:t=fill,\
drawtext=fontfile=$FONT:text='$3':fontcolor=white:fontsize=36:x=(w-text_w)/2:y=70,\
drawtext=fontfile=$FONT:text='$4':fontcolor=white:fontsize=19:x=(w-text_w)/2:y=310" \
    "$WORK/cover.png"
  mv "$WORK/cover.png" "$target"
}

# sound ID SECONDS WORDS: the words spoken, then silence up to SECONDS.
sound() {
  local target=$SOUNDS/$1.mp3
  [ -s "$target" ] && return 0
  espeak-ng -v en-us -s 130 -w "$WORK/speech.wav" "$3"
  ff -i "$WORK/speech.wav" -af "apad=whole_dur=$2" -t "$2" -ac 1 -ar 22050 \
    -codec:a libmp3lame -b:a 64k "$WORK/sound.mp3"
  mv "$WORK/sound.mp3" "$target"
}

cover 7001 F56511 "Textbook" "Kids English 1 - Unit 1"
cover 7002 0086E5 "Storybook" "Kids English 1 - Unit 1"
cover 7003 14B830 "Homework A" "Kids English 1 - Unit 1"
cover 7011 F56511 "Textbook" "Kids English 1 - Unit 2"
cover 7012 8E44AD "Homework B" "Kids English 1 - Unit 2"
cover 7021 F56511 "Textbook" "Kids English 1 - Unit 3"
cover 7101 E5A00D "Textbook" "Phonics 2 - Unit 1"
cover 7201 F56511 "Textbook" "Kids English 3 - Unit 1"
cover 7202 0086E5 "Storybook" "Kids English 3 - Unit 1"

sound 88001 6 "Hello, hello, how are you? I am fine, thank you."
sound 88002 7 "A, B, C, D, E, F, G. Now I know my A B C."
sound 88003 8 "Twinkle, twinkle, little star. How I wonder what you are."
sound 88004 5 "Good morning, teacher!"
sound 88011 7 "Once upon a time there was a little red hen."
sound 88012 8 "Who will help me plant the wheat? Not I, said the cat."
sound 88013 5 "And that is the end of the story."
sound 88021 5 "Listen and point. The cat. The dog."
sound 88022 5 "Listen and circle. Number three."
sound 88101 6 "Red, yellow, green and blue. The colours of the rainbow."
sound 88102 6 "This is my mother. This is my father."
sound 88103 8 "One, two, three, four, five, six, seven, eight, nine, ten."
sound 88111 5 "Listen and match. A red apple."
sound 88112 5 "Listen and write. B, A, G. Bag."
sound 88201 6 "The cow says moo. The duck says quack."
sound 88202 6 "At the zoo I see a lion and a monkey."
sound 89001 6 "Short a. Cat, hat, bat."
sound 89002 6 "Short e. Hen, ten, pen."
sound 89003 6 "Short i. Pig, big, dig."
sound 89101 6 "What time is it? It is seven o'clock."
sound 89102 6 "I get up. I brush my teeth. I go to school."
sound 89111 7 "The little puppy is lost. Where is my home?"
sound 89112 7 "The puppy finds the way home. Hooray!"
