#!/usr/bin/env bash
# Pictures of the app on a phone's and a tablet's screen, taken by the Wayland compositor
# itself (headless weston, weston-screenshooter): what the screen shows, not a widget grab.
# Usage: tools/wayland-screenshots.sh BUILD_DIR   (writes docs/screenshots/wayland-*.png)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: tools/wayland-screenshots.sh BUILD_DIR}" && pwd)
OUT=${ZUVO_SCREENSHOT_DIR:-$ROOT/docs/screenshots}
APP="$BUILD/src/app/zuvo"
SERVER="$BUILD/server/zuvo-school-server"
[ -x "$APP" ] && [ -x "$SERVER" ] || { echo "build the app and the server first" >&2; exit 2; }
command -v weston >/dev/null || { echo "weston is missing (./dev setup installs it)" >&2; exit 2; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
SPID="" WPID=""
cleanup() {
    [ -n "$WPID" ] && kill "$WPID" 2>/dev/null || true
    [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVER" --certs "$BUILD/certs" --fixtures "$ROOT/server/fixtures" --media "$BUILD/media" \
    >"$WORK/server.txt" 2>"$WORK/server.log" &
SPID=$!
for _ in $(seq 100); do grep -q '^ready' "$WORK/server.txt" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' "$WORK/server.txt" || { echo "the server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }
base() { awk -v k="$1" '$1==k{print $2}' "$WORK/server.txt"; }

# A phone shell has its own bar: weston shows none, and no lock screen.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\nbackground-color=0xff404040\n' \
    >"$WORK/weston.ini"

# start_weston WIDTH HEIGHT SCALE: a fresh compositor (logical size and output scale).
start_weston() {
    [ -n "$WPID" ] && { kill "$WPID" 2>/dev/null || true; wait "$WPID" 2>/dev/null || true; }
    export XDG_RUNTIME_DIR="$WORK/run-$1x$2"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    weston --backend=headless-backend.so --use-pixman --debug --width="$1" --height="$2" \
        --scale="$3" --socket=zuvo-shots --config="$WORK/weston.ini" >"$WORK/weston.log" 2>&1 &
    WPID=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/zuvo-shots" ] && return 0; sleep 0.1; done
    echo "weston did not start:" >&2; cat "$WORK/weston.log" >&2; exit 1
}

# shoot NAME SCRIPT: runs SCRIPT (automation lines; "mark shot FILE" asks for a picture) on a
# fresh install of the app; each mark is answered with the compositor's picture.
shoot() {
    local home="$WORK/home-$1"
    mkdir -p "$home"
    cat >"$home/script.txt"
    : >"$home/out.txt"
    # The headless compositor has no seat, and Qt 6.4's Wayland text input then crashes on the
    # first key typed; a phone always has a seat. No input method here.
    QT_IM_MODULE=none WAYLAND_DISPLAY=zuvo-shots QT_QPA_PLATFORM=wayland QT_MEDIA_BACKEND=ffmpeg ZUVO_RANDOM_SEED=7 \
        "$APP" --api-base "$(base official)" --test-api-base "$(base test)" \
        --portal-base "$(base portal)" --test-portal-base "$(base olt)" --ca "$BUILD/certs/ca.pem" \
        --prefs "$home/prefs.ini" --data-dir "$home" --automation "$home/script.txt" \
        >"$home/out.txt" 2>"$home/err.txt" &
    local app=$! done=0
    while kill -0 "$app" 2>/dev/null; do
        while read -r _ _ file; do
            (cd "$WORK" && rm -f wayland-screenshot-*.png &&
                WAYLAND_DISPLAY=zuvo-shots weston-screenshooter >/dev/null &&
                mv wayland-screenshot-*.png "$OUT/$file")
            echo "  $file"
            done=$((done + 1))
        done < <(grep '^mark shot ' "$home/out.txt" | tail -n +$((done + 1)))
        sleep 0.05
    done
    wait "$app" || { echo "automation '$1' failed:" >&2; grep -h automation "$home/err.txt" >&2; exit 1; }
}

# Each picture waits a moment after its mark while the compositor takes it.
student_signin() {
    printf '%s\n' "wait Login/BulletinPage 30" "click BulletinCloseBtn" "toggle Toggle_English on" \
        "type AccountInput s1001" "type PasswordInput pass1001" "click LoginBtn" \
        "wait SelectSubject_Content/1/SelectSubjectBtn 30" "select SelectSubject_Content 0" \
        "wait Progress/MenuBar 30" "sleep 1"
}

for size in 360x720x2:phone 800x1280x1:tablet; do
    geom=${size%%:*} form=${size##*:}
    IFS=x read -r w h s <<<"$geom"
    echo "$form: ${w}x${h} at scale $s"
    start_weston "$w" "$h" "$s"
    shoot "signin-$form" <<SCRIPT
wait Login/BulletinPage 30
click BulletinCloseBtn
toggle Toggle_English on
sleep 0.5
mark shot wayland-$form-signin.png
sleep 1.5
quit
SCRIPT
    shoot "messages-$form" <<SCRIPT
$(student_signin)
click Tab_Messages
wait classBtn 30
click classBtn
wait classContent/0/0/0 30
sleep 1
mark shot wayland-$form-messages.png
sleep 1.5
quit
SCRIPT
    shoot "player-$form" <<SCRIPT
$(student_signin)
click Tab_EnglishLearning
wait Learning/UnitBtn1 30
click Learning/UnitBtn1
wait Learning/AudioCastBtn 30
click Learning/AudioCastBtn
wait AudioCast/BookContent/0/CoverImage 30
click AudioCast/BookContent/0/CoverImage
wait ClipsContent/1 30
select ClipsContent 1
wait pauseBtn 30
sleep 2
mark shot wayland-$form-player.png
sleep 1.5
quit
SCRIPT
    shoot "video-$form" <<SCRIPT
$(student_signin)
click Tab_EnglishLearning
wait Learning/UnitBtn1 30
click Learning/UnitBtn1
wait Learning/PhonicsAnimBtn 30
click Learning/PhonicsAnimBtn
wait VideoCast/pauseBtn 30
sleep 2
click VideoCast/VideoTapArea
sleep 0.3
mark shot wayland-$form-video.png
sleep 1.5
quit
SCRIPT
done
echo "Pictures: $OUT/wayland-*.png"
