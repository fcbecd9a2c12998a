#!/usr/bin/env bash
# Makes the README's pictures: starts the stand-in school server and drives the app through its
# automation mode (development builds), offscreen (or on an X server: ZUVO_SCREENSHOT_X below).
# Usage: tools/screenshots.sh BUILD_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: tools/screenshots.sh BUILD_DIR}" && pwd)
OUT=${ZUVO_SCREENSHOT_DIR:-$ROOT/docs/screenshots}
# ZUVO_SCREENSHOT_TOURS="login learning ...": run only these tours.
ONLY=${ZUVO_SCREENSHOT_TOURS:-}
APP="$BUILD/src/app/zuvo"
SERVER="$BUILD/server/zuvo-school-server"
[ -x "$APP" ] && [ -x "$SERVER" ] || { echo "build the app and the server first" >&2; exit 2; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
INFO="$WORK/server.txt"
# The offscreen screen is 800 x 800 by default and the window fits itself to its screen: give it
# a phone-tall screen so the pictures show the whole 750 x 1334 canvas.
cat >"$WORK/screen.json" <<'JSON'
{ "screens": [ { "name": "phone", "x": 0, "y": 0, "width": 800, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON

# ZUVO_SCREENSHOT_X=1 (under an X server, e.g. xvfb-run): the app runs on the X server, and every
# picture is read back from the server's screen, as a person would see it.
PLATFORM="offscreen:configfile=$WORK/screen.json"
SHOT=screenshot
if [ "${ZUVO_SCREENSHOT_X:-}" = 1 ]; then
    [ -n "${DISPLAY:-}" ] || { echo "ZUVO_SCREENSHOT_X=1 needs an X server (DISPLAY)" >&2; rm -rf "$WORK"; exit 2; }
    PLATFORM=xcb
    SHOT=screenshot-screen
fi

# ZUVO_SERVER_READ_RATE=BYTES: the server reads uploads that slowly (a slow link).
SERVER_ARGS=()
[ -n "${ZUVO_SERVER_READ_RATE:-}" ] && SERVER_ARGS=(--read-rate "$ZUVO_SERVER_READ_RATE")
"$SERVER" --certs "$BUILD/certs" --fixtures "$ROOT/server/fixtures" --media "$BUILD/media" \
    "${SERVER_ARGS[@]}" >"$INFO" 2>"$WORK/server.log" &
SPID=$!
trap 'kill $SPID 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do grep -q '^ready' "$INFO" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' "$INFO" || { echo "the server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }
base() { awk -v k="$1" '$1==k{print $2}' "$INFO"; }
# The folder the attachment picker walks as the device's storage.
STORAGE="$WORK/storage"
mkdir -p "$STORAGE/Documents/Class" "$STORAGE/Music" "$STORAGE/Download"
for f in "Documents/Field trip form.pdf" "Documents/Class/Reading list.pdf" "Documents/Class/Spelling week 12.pdf" \
    "Download/Winter concert programme.pdf" "Download/Menu December.pdf" "Documents/Parents letter.pdf" \
    "Music/Phonics song.mp3" "Music/Good morning.mp3"; do
    printf '%%PDF-1.4\n' >"$STORAGE/$f"
done

# run NAME: runs the script $WORK/NAME.txt against a fresh install of the app.
run() {
    local home="$WORK/$1"
    mkdir -p "$home"
    QT_QPA_PLATFORM="$PLATFORM" QT_SCALE_FACTOR=${SCALE:-1} QT_MEDIA_BACKEND=ffmpeg ZUVO_RANDOM_SEED=7 \
        "$APP" --api-base "$(base official)" --test-api-base "$(base test)" \
        --portal-base "$(base portal)" --test-portal-base "$(base olt)" --ca "$BUILD/certs/ca.pem" \
        --prefs "$home/prefs.ini" --data-dir "$home" --storage-dir "$STORAGE" --automation "$WORK/$1.txt" >"$home/out.txt" 2>"$home/err.txt" ||
        { echo "automation '$1' failed:" >&2; grep -h automation "$home/err.txt" >&2; exit 1; }
}

# Steps every tour shares, printed as automation lines for the tours' scripts below.
# signin EN|TW ACCOUNT PASSWORD: closes the bulletin, picks the language and signs in (an account
# starting with "t" signs in on the teacher tab).
signin() {
    local toggle
    case "$1" in EN) toggle=Toggle_English ;; TW) toggle=Toggle_TWChinese ;; *) toggle=Toggle_CNChinese ;; esac
    echo "wait Login/BulletinPage"
    echo "click BulletinCloseBtn"
    echo "toggle $toggle on"
    case "$2" in t*) echo "click TeacherBtn" ;; esac
    echo "type AccountInput $2"
    echo "type PasswordInput $3"
    echo "click LoginBtn"
}
# student EN|TW: s1001 signed in, in the first course (Progress, the first tab).
student() {
    signin "$1" s1001 pass1001
    printf '%s\n' "wait SelectSubject_Content/1/SelectSubjectBtn" "select SelectSubject_Content 0" \
        "wait Progress/MenuBar" "sleep 1"
}
# teacher: t2001 signed in (Traditional Chinese), at the school-class-course rows.
teacher() {
    signin TW t2001 pass2001
    echo "wait SelectSchool_Content/1/SelectSchoolBtn"
}

# composer EN|TW: t2001 signed in at the first school-class-course row, the message composer open.
composer() {
    signin "$1" t2001 pass2001
    printf '%s\n' "wait SelectSchool_Content/1/SelectSchoolBtn" "select SelectSchool_Content 0" \
        "wait Progress/MenuBar" "sleep 1" "click Tab_Messages" "wait MessageBtn" \
        "click MessageBtn" "sleep 2" "click PostButton" "wait AddMessageForm"
}

# tour NAME: reads a script from stdin and runs it as tour NAME.
tour() {
    cat >"$WORK/$1.txt"
    if [ -n "$ONLY" ] && [[ " $ONLY " != *" $1 "* ]]; then return 0; fi
    run "$1"
}

# The login screen in the three languages, the course list, Progress (a lesson's course page).
tour login <<SCRIPT
wait Login/BulletinPage
$SHOT $OUT/bulletin.png
click BulletinCloseBtn
toggle Toggle_English on
sleep 0.3
$SHOT $OUT/login-en.png
toggle Toggle_TWChinese on
sleep 0.3
$SHOT $OUT/login-tw.png
toggle Toggle_CNChinese on
sleep 0.3
$SHOT $OUT/login-cn.png
toggle Toggle_English on
type AccountInput s1001
type PasswordInput pass1001
key PasswordInput Return
wait SelectSubject_Content/1/SelectSubjectBtn
sleep 0.3
$SHOT $OUT/select-student.png
select SelectSubject_Content 0
wait Progress/MenuBar
sleep 1
$SHOT $OUT/progress-menu.png
quit
SCRIPT

# The tours share one server, and what one reads or plays stays so for the next: the Chinese
# messages tour comes first, while every message is unread.
# Messages in Traditional Chinese: the entries and the school list.
tour messages-tw <<SCRIPT
$(student TW)
click Tab_Messages
wait SchoolBadgeText
sleep 1
$SHOT $OUT/messages-tw.png
click schoolBtn
wait schoolContent/0/0/0
sleep 0.5
$SHOT $OUT/messages-school-tw.png
quit
SCRIPT

# Messages in English: the two entries with their unread badges, the class list, the pinned
# welcome message (links and a picture), and the open field-trip survey with an option ticked.
tour messages-en <<SCRIPT
$(student EN)
click Tab_Messages
wait ClassBadgeText
sleep 1
$SHOT $OUT/messages-en.png
click classBtn
wait classContent/0/0/0
sleep 0.5
$SHOT $OUT/messages-class.png
select classContent/0/0 0
wait DetailImage
sleep 1.5
$SHOT $OUT/message-detail.png
click ExitButton
wait classContent/0/0/2
select classContent/0/0 2
wait DetailSendBtn
toggle DetailCheckBox/0 on
sleep 1
$SHOT $OUT/survey.png
quit
SCRIPT

# English learning: the units, a unit's menu, the sound books, a sound playing.
tour learning <<SCRIPT
$(student EN)
click Tab_EnglishLearning
wait Learning/UnitBtn1
sleep 1
$SHOT $OUT/learning-units.png
click Learning/UnitBtn1
wait Learning/AudioCastBtn
sleep 0.5
$SHOT $OUT/learning-unit.png
click Learning/AudioCastBtn
wait AudioCast/BookContent/0/CoverImage
sleep 1
$SHOT $OUT/songs-books.png
click AudioCast/BookContent/0/CoverImage
wait ClipsContent/1
select ClipsContent 1
wait pauseBtn
sleep 2.5
$SHOT $OUT/songs-player.png
quit
SCRIPT

# Course media in each language: the three animations playing with their panel, an e-book page
# with its subtitle list and thumbnail strip, the three games' questions, a right and a wrong
# mark, and a game's end view with its stars. The question order comes from the fixed seed:
# the first option of the first phonics question is wrong, that of the second right.
for lang in EN TW; do
    suffix=${lang,,}
    anims=""
    for kind in PhonicsAnimBtn:phonics ConAnimBtn:conversation RhythmDanceBtn:rhythm; do
        anims+="click Learning/${kind%%:*}
wait VideoCast/pauseBtn 20
sleep 2.5
click VideoCast/VideoTapArea
sleep 0.3
$SHOT $OUT/anim-${kind##*:}-$suffix.png
click VideoCast/BackBtn
wait Learning/VideoEBookBtn
sleep 0.5
"
    done
    tour "media-$suffix" <<SCRIPT
$(student "$lang")
click Tab_EnglishLearning
wait Learning/UnitBtn1
click Learning/UnitBtn1
wait Learning/VideoEBookBtn
sleep 0.5
$anims
click Learning/VideoEBookBtn
wait VideoEBook/pauseBtn 20
sleep 1.5
click VideoEBook/PageTapArea
click VideoEBook/SubBtn
click VideoEBook/SceneBtn
sleep 0.3
$SHOT $OUT/ebook-$suffix.png
click VideoEBook/BackBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/PronunBtn 20
sleep 0.5
$SHOT $OUT/game-menu-$suffix.png
click Game/PronunBtn
wait Game/Pronun_View
sleep 0.5
$SHOT $OUT/game-phonics-$suffix.png
click Game/Pronun_OptionBox/Option1
sleep 0.2
$SHOT $OUT/game-wrong-$suffix.png
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
sleep 0.2
$SHOT $OUT/game-right-$suffix.png
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
wait Game/End_View
sleep 0.5
$SHOT $OUT/game-end-$suffix.png
click Game/EndReturnBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/WordBtn 20
click Game/WordBtn
wait Game/Word_View
sleep 1
$SHOT $OUT/game-vocabulary-$suffix.png
click Game/BackBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/SentenceBtn 20
click Game/SentenceBtn
wait Game/Sentence_View
sleep 0.5
$SHOT $OUT/game-sentence-$suffix.png
quit
SCRIPT
done

# The learning record and personal info, in each language; the homework page in Chinese.
for lang in EN TW; do
    suffix=${lang,,}
    tour "records-$suffix" <<SCRIPT
$(student "$lang")
click Tab_LearningRecord
wait LearningRecord/StarCard
sleep 2
$SHOT $OUT/record-$suffix.png
click HeadShot
wait PersonalInfo/StudentView
sleep 1.5
$SHOT $OUT/personal-$suffix.png
click Tab_Schedule
wait Progress/PageBtn1
sleep 1
click PageBtn1
sleep 0.5
$SHOT $OUT/progress-homework-$suffix.png
quit
SCRIPT
done

# A teacher: the school-class-course rows; at HC02/C301 (status 3, may post activities) the
# campus calendar with its marks and the month's list, the posting form and its date picker.
tour activities <<SCRIPT
$(teacher)
sleep 0.3
$SHOT $OUT/select-teacher.png
select SelectSchool_Content 1
wait Progress/MenuBar
sleep 1
click Tab_CampusActivities
wait CampusActivity/DayContainer
sleep 1.5
$SHOT $OUT/activities-tw.png
click MonthButton
wait MonthDetailsPanel
sleep 1
$SHOT $OUT/activities-month-tw.png
click AddPanelBtn
wait AddPanel
type AddPanel/TitleText 聖誕音樂會 Christmas concert
type AddPanel/ContentText 全校師生在禮堂表演。Songs by every class in the hall.
click StartDateBtn
wait CalendarPicker/DayContainer
sleep 0.5
$SHOT $OUT/date-picker-tw.png
click ConfirmCalendarBtn
sleep 0.5
$SHOT $OUT/activity-form-tw.png
quit
SCRIPT

# Teachers in the learning record: t2001 (English) at TP01/C101, the tool menu, the roster,
# grade input with a score marked as not counted and the personal report with its bars;
# t2002 (Traditional Chinese, every right) the reward stars and a redemption history, the
# class grade search and a semester report.
tour records-teacher-en <<SCRIPT
$(signin EN t2001 pass2001)
wait SelectSchool_Content/1/SelectSchoolBtn
select SelectSchool_Content 0
wait Progress/MenuBar
sleep 1
click Tab_LearningRecord
wait LearningRecord/ToolImage
sleep 1
$SHOT $OUT/teacher-tools-en.png
click Tool_PersonalRecord
wait SelectStudent_Content/3
sleep 1
$SHOT $OUT/teacher-roster-en.png
click PresonalRecord_Back
click Tool_GradeInput
wait GradeInput_BookContent/2
click GradeInput_BookContent/2/SelectBook
wait GradeInput_Content/3
click GradeInput_Content/2/IsSelectToggle
sleep 0.5
$SHOT $OUT/teacher-grade-input-en.png
click GradeInput_Back
click GradeInput_DiscardYes
click Tool_PersonalGrade
wait PersonalGrade_Select_Content/3
click PersonalGrade_Select_Content/1/PersonalGrade_SelectStudent
wait PersonalGrade_Content/4
sleep 0.5
$SHOT $OUT/teacher-report-en.png
quit
SCRIPT

tour records-teacher-tw <<SCRIPT
$(signin TW t2002 pass2002)
wait SelectSchool_Content/0
select SelectSchool_Content 0
wait Progress/MenuBar
sleep 1
click Tab_LearningRecord
wait LearningRecord/ToolImage
sleep 1
click Tool_RewardStar
wait RewardStar_Content/3
sleep 1
$SHOT $OUT/teacher-stars-tw.png
click RewardStar_Content/1/OpenRewadViewBtn
click RewardRecord_Btn
wait RewardRecord_View/RewardRecord_Content/2
click RewardRecord_View/RewardRecord_Content/1/FixBtn
sleep 0.5
$SHOT $OUT/teacher-star-history-tw.png
click RewardRecord_Back
wait RewardStar_Content/3
click RewardStar_Back
click Tool_ClassGrade
wait GradeInput_BookContent/2
click GradeInput_BookContent/1/SelectBook
wait GradeInput_Content/3
sleep 0.5
$SHOT $OUT/teacher-class-grades-tw.png
click GradeInput_Back
click Tool_PersonalGrade
wait PersonalGrade_Select_Content/3
click PersonalGrade_Select_Content/1/PersonalGrade_SelectStudent
wait PersonalGrade_Content/1
click PGType4
wait Homework_TotalScore
sleep 1
$SHOT $OUT/teacher-semester-tw.png
quit
SCRIPT

# A teacher writes: the message composer with its member choice and the searchable document
# list (English), the survey composer and its preview (Traditional Chinese).
for lang in EN TW; do
suffix=$(echo $lang | tr 'A-Z' 'a-z')
tour compose-$suffix <<SCRIPT
$(composer $lang)
type AddMessageForm/TitleText Museum trip on Friday 週五博物館參觀
type AddMessageForm/ContentText Please sign the form and bring a water bottle. 請簽回家長同意書。
click StartDateBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click EndDateBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click SelectMemberBtn
wait SelectMemberPanel
click SelectAllBtnText
sleep 0.3
$SHOT $OUT/compose-members-$suffix.png
click SelectedConfirmBtn
click FileButton
wait FilePicker
sleep 1
type SearchInput trip
sleep 2.5
$SHOT $OUT/compose-documents-$suffix.png
click FileScroll/qt_scrollarea_viewport/0/Button
click ConfirmSelectBtn
sleep 0.3
$SHOT $OUT/compose-message-$suffix.png
click CancelBtn
sleep 0.5
click ExitButton
sleep 0.5
click SurveyBtn
sleep 2
click PostButton
wait AddSurveyForm
type AddSurveyForm/TitleText Class party snacks 班級派對點心
type AddSurveyForm/ContentText Choose one. 請選一項。
type AddSurveyForm/OptionsContainer/0/OptionInput Fruit 水果
type AddSurveyForm/OptionsContainer/1/OptionInput Sandwiches 三明治
click AddOptionBtn
type AddSurveyForm/OptionsContainer/2/OptionInput Rice balls 飯糰
click ShowStartBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click ShowEndBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click VoteStartBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click VoteEndBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click AddSurveyForm/SelectMemberBtn
wait SelectMemberPanel
click SelectAllBtnText
click SelectedConfirmBtn
sleep 0.3
$SHOT $OUT/compose-survey-$suffix.png
click PreviewBtn
wait PreviewPanel
sleep 0.5
$SHOT $OUT/compose-preview-$suffix.png
quit
SCRIPT
done

# Teacher messages: t2001 (English) at TP01/C101, the main page with its badges, the class
# list with read counts, who read a message, a class survey's vote boxes; the reviewer t2002
# (Traditional Chinese) with every post and its sender, and the review panel of a pending post.
tour teacher-messages-en <<SCRIPT
$(signin EN t2001 pass2001)
wait SelectSchool_Content/1/SelectSchoolBtn
select SelectSchool_Content 0
wait Progress/MenuBar
sleep 1
click Tab_Messages
wait MessageBtn
sleep 1
$SHOT $OUT/teacher-messages-en.png
click MessageBtn
wait ContainerContent/RowColumn/RowPage/MessageListBox
sleep 3
$SHOT $OUT/teacher-class-list-en.png
chip 0
click UnReadHead
sleep 0.5
$SHOT $OUT/teacher-who-read-en.png
click CloseReadButton
click ExitButton
click SurveyBtn
wait ContainerContent/RowColumn/RowPage/SurveyListBox
sleep 2
row 2
wait DetailsContainer/3
sleep 1
$SHOT $OUT/teacher-survey-votes-en.png
quit
SCRIPT

tour teacher-messages-tw <<SCRIPT
$(signin TW t2002 pass2002)
wait SelectSchool_Content/0
select SelectSchool_Content 0
wait Progress/MenuBar
sleep 1
click Tab_Messages
wait MessageBtn
sleep 1
$SHOT $OUT/reviewer-messages-tw.png
click MessageBtn
wait ContainerContent/RowColumn/RowPage/MessageListBox
sleep 3
$SHOT $OUT/reviewer-list-tw.png
row 1
wait AdminAuthPanel
sleep 1
$SHOT $OUT/reviewer-panel-tw.png
quit
SCRIPT

# The gallery: the student's screens in the three languages, at the phone's size and at half
# of it (gallery/SCREEN-LANG.png and gallery/SCREEN-LANG-half.png; ZUVO_GALLERY_SIZES="full" or
# "half" makes only those).
for lang in EN TW CN; do
    l=${lang,,}
    case $lang in EN) toggle=Toggle_English ;; TW) toggle=Toggle_TWChinese ;; *) toggle=Toggle_CNChinese ;; esac
    for size in ${ZUVO_GALLERY_SIZES:-full half}; do
        suffix=$l
        SCALE=1
        # Offscreen, half the size is a scale of 0.5; on an X server it is a screen half the
        # phone's size, where the app scales the canvas itself (tools/screenshots-x.sh).
        if [ "$size" = half ]; then
            suffix=$l-half
            [ "$PLATFORM" = xcb ] || SCALE=0.5
        fi
        SCALE=$SCALE tour "gallery-$suffix" <<SCRIPT
wait Login/BulletinPage
click BulletinCloseBtn
toggle $toggle on
sleep 0.3
$SHOT $OUT/gallery/login-$suffix.png
type AccountInput s1001
type PasswordInput pass1001
click LoginBtn
wait SelectSubject_Content/1/SelectSubjectBtn
select SelectSubject_Content 0
wait Progress/MenuBar
sleep 1
$SHOT $OUT/gallery/schedule-$suffix.png
click Tab_EnglishLearning
wait Learning/UnitBtn1
sleep 1
$SHOT $OUT/gallery/learning-$suffix.png
click Tab_Messages
sleep 2
$SHOT $OUT/gallery/messages-$suffix.png
click Tab_LearningRecord
sleep 2.5
$SHOT $OUT/gallery/record-$suffix.png
click Tab_CampusActivities
wait CampusActivity/DayContainer
sleep 1.5
$SHOT $OUT/gallery/activities-$suffix.png
click HeadShot
wait PersonalInfo/StudentView
sleep 1.5
$SHOT $OUT/gallery/personal-$suffix.png
quit
SCRIPT
    done
done

# Screens after their mends, as the screen shows them ($SHOT), into $OUT/mended: run only when
# named in ZUVO_SCREENSHOT_TOURS (tools/screenshots-x.sh does). NAME is the screen size.
M="$OUT/mended"
mended() { [ -n "$ONLY" ] && [[ " $ONLY " == *" $1 "* ]]; }
for size in 800x1400 1280x800; do
    mended "mended-$size" || continue
    mkdir -p "$M"
    tour "mended-$size" <<SCRIPT
$(student EN)
click Tab_EnglishLearning
wait Learning/UnitBtn1
click Learning/UnitBtn1
wait Learning/VideoEBookBtn
sleep 0.5
click Learning/PhonicsAnimBtn
wait VideoCast/pauseBtn 20
sleep 2.5
click VideoCast/VideoTapArea
sleep 0.5
$SHOT $M/landscape-animation-$size.png
click VideoCast/BackBtn
wait Learning/VideoEBookBtn
sleep 0.5
click Learning/VideoEBookBtn
wait VideoEBook/pauseBtn 20
sleep 1.5
click VideoEBook/PageTapArea
sleep 0.5
$SHOT $M/landscape-ebook-$size.png
click VideoEBook/BackBtn
wait Learning/GameBtn
sleep 0.5
$SHOT $M/portrait-again-$size.png
click HeadShot
wait PersonalInfo/StudentView
sleep 1.5
$SHOT $M/personal-no-current-tab-$size.png
quit
SCRIPT
done
if mended mended-compose; then
    mkdir -p "$M"
    # A large attachment, so the upload's figure can be seen climbing on a slowed server.
    head -c 8000000 /dev/zero | tr '\0' 'p' >"$STORAGE/Documents/Scanned worksheets.pdf"
    tour mended-compose <<SCRIPT
$(composer EN)
type AddMessageForm/TitleText Scanned worksheets
type AddMessageForm/ContentText All of this week's pages.
sleep 0.3
$SHOT $M/composer-send-explained.png
click StartDateBtn
wait CalendarPicker/DayContainer
sleep 0.5
$SHOT $M/composer-date-picker.png
click ConfirmCalendarBtn
click EndDateBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click SelectMemberBtn
wait SelectMemberPanel
click SelectAllBtnText
click SelectedConfirmBtn
click FileButton
wait FilePicker
sleep 1
sleep 2.5
click FileScroll/qt_scrollarea_viewport/2/Button
click ConfirmSelectBtn
sleep 0.3
click AddMessageForm/ConfirmBtn
sleep 2.5
$SHOT $M/upload-progress.png
quit
SCRIPT
fi
# Last, as it stops the server: the screens a student meets once the server has gone.
if mended mended-offline; then
    mkdir -p "$M"
    ( while [ ! -f "$WORK/server-gone.png" ]; do sleep 0.1; done; kill "$SPID" 2>/dev/null ) &
    tour mended-offline <<SCRIPT
$(student EN)
screenshot $WORK/server-gone.png
sleep 1
click Tab_CampusActivities
wait CampusActivity/DayContainer
sleep 1.5
$SHOT $M/offline-calendar.png
click PopOutClose
sleep 0.3
click HeadShot
wait PersonalInfo/StudentView
sleep 1.5
$SHOT $M/offline-personal.png
click PopOutClose
sleep 0.3
click Tab_LearningRecord
sleep 11
$SHOT $M/offline-record.png
quit
SCRIPT
fi

ls "$OUT"
