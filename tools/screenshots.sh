#!/usr/bin/env bash
# Makes the README's pictures: starts the stand-in school server and drives the app through its
# automation mode (development builds), offscreen. Usage: tools/screenshots.sh BUILD_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: tools/screenshots.sh BUILD_DIR}" && pwd)
OUT="$ROOT/docs/screenshots"
APP="$BUILD/src/app/zuvo"
SERVER="$BUILD/server/zuvo-school-server"
[ -x "$APP" ] && [ -x "$SERVER" ] || { echo "build the app and the server first" >&2; exit 2; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
INFO="$WORK/server.txt"

"$SERVER" --certs "$BUILD/certs" --fixtures "$ROOT/server/fixtures" --media "$BUILD/media" \
    >"$INFO" 2>"$WORK/server.log" &
SPID=$!
trap 'kill $SPID 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do grep -q '^ready' "$INFO" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' "$INFO" || { echo "the server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }
base() { awk -v k="$1" '$1==k{print $2}' "$INFO"; }

# run NAME: runs the script $WORK/NAME.txt against a fresh install of the app.
run() {
    local home="$WORK/$1"
    mkdir -p "$home"
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 QT_MEDIA_BACKEND=ffmpeg \
        "$APP" --api-base "$(base official)" --test-api-base "$(base test)" \
        --portal-base "$(base portal)" --test-portal-base "$(base olt)" --ca "$BUILD/certs/ca.pem" \
        --prefs "$home/prefs.ini" --data-dir "$home" --automation "$WORK/$1.txt" >"$home/out.txt" 2>"$home/err.txt" ||
        { echo "automation '$1' failed:" >&2; grep -h automation "$home/err.txt" >&2; exit 1; }
}

# A student: the login screen in the three languages, the course list, "Progress" with the menu.
cat >"$WORK/student.txt" <<SCRIPT
wait Login/BulletinPage
screenshot $OUT/bulletin.png
click BulletinCloseBtn
toggle Toggle_English on
sleep 0.3
screenshot $OUT/login-en.png
toggle Toggle_TWChinese on
sleep 0.3
screenshot $OUT/login-tw.png
toggle Toggle_CNChinese on
sleep 0.3
screenshot $OUT/login-cn.png
toggle Toggle_English on
type AccountInput s1001
type PasswordInput pass1001
key PasswordInput Return
wait SelectSubject_Content/1/SelectSubjectBtn
sleep 0.3
screenshot $OUT/select-student.png
select SelectSubject_Content 0
wait Progress/MenuBar
sleep 1
screenshot $OUT/progress-menu.png
quit
SCRIPT

# A teacher in Traditional Chinese (the default): the school-class-course rows.
cat >"$WORK/teacher.txt" <<SCRIPT
wait Login/BulletinPage
click BulletinCloseBtn
click TeacherBtn
type AccountInput t2001
type PasswordInput pass2001
click LoginBtn
wait SelectSchool_Content/1/SelectSchoolBtn
sleep 0.3
screenshot $OUT/select-teacher.png
quit
SCRIPT

run student
run teacher
ls "$OUT"
