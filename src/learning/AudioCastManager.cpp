/*
 * Runs the audio book screen: a shelf of books, the sound list of the opened book and the player
 * panel. Open picks a URL, LoadBooks reads the book list, and loadBook fetches covers and sound
 * lists one book after another until loadingDone. From then on nowBookIndex and nowClipIndex hold
 * the selection, and PlayOneLoadOne is the way to change it to another sound: it starts a sound
 * already held in audioData or downloads it first. The player decides whether something is
 * playing; SwitchButtons copies that into isPlay, the buttons and the per-frame Tick, so it has to
 * follow each start, pause or stop.
 */
#include "AudioCastManager.h"
#include "LearningRecordUpload.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/Widgets.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "ui/PlayerSprites.h"
#include "ui/ui_BookShell.h"
#include "ui/ui_ClipShell.h"
#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <cmath>

namespace zuvo {

// The limit counts the kept characters without the dots, so a cut title is limit + 3 long:
// "abcdef" with limit 4 gives "abcd...", while "abcd" comes back unchanged.
QString cutTitle(const QString& title, int limit) {
    // Counted in characters, so a character outside the basic plane is never split.
    const QList<uint> chars = title.toUcs4();
    if (chars.size() <= limit) return title;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), limit) +
           QStringLiteral("...");
}

// Rounds down and never turns minutes into hours: 75.9 gives "01:15" and 3725 gives "62:05". Two
// digits are the minimum width, so 6000 seconds show as "100:00".
QString clipTimeText(double seconds) {
    // Also NaN from a player that knows no position yet. A broken file can report an endless or
    // absurd time, which would overflow the minutes: it shows as unknown too.
    if (!(seconds > 0) || !(seconds < 1e15)) seconds = 0;
    const qint64 minutes = qint64(std::floor(seconds / 60));
    const qint64 secs = qint64(std::floor(std::fmod(seconds, 60)));
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

namespace {
constexpr int SeekSteps = 1000; // the seek bar's maximum stands for the end of the sound
constexpr int PanelHeight = 300;

} // namespace

// Looks up the widgets by object name in a screen that is already built, so renaming one there
// breaks the lookup here. Nothing is loaded yet; that starts with Open. The screen is the QObject
// parent and deletes this object with itself.
AudioCastManager::AudioCastManager(QWidget* screen, QWidget* wait)
    : QObject(screen), Loading(wait), m_screen(screen) {
    setObjectName(QStringLiteral("AudioCastManager"));
    BooksContainer = need<QWidget>(screen, QStringLiteral("BooksContainer"));
    BookContent = need<QWidget>(screen, QStringLiteral("BookContent"));
    ClipsContainer = need<QWidget>(screen, QStringLiteral("ClipsContainer"));
    ClipsContent = need<QWidget>(screen, QStringLiteral("ClipsContent"));
    BookCover = need<QLabel>(screen, QStringLiteral("BookCover"));
    AudioPlayer = need<QWidget>(screen, QStringLiteral("AudioPlayer"));
    playBtn = need<QPushButton>(screen, QStringLiteral("playBtn"));
    pauseBtn = need<QPushButton>(screen, QStringLiteral("pauseBtn"));
    repeatBtn = need<QPushButton>(screen, QStringLiteral("repeatBtn"));
    repeatoneBtn = need<QPushButton>(screen, QStringLiteral("repeatoneBtn"));
    progressbar = need<QSlider>(screen, QStringLiteral("progressbar"));
    CurTimeText = need<QLabel>(screen, QStringLiteral("CurTimeText"));
    TotalTimeText = need<QLabel>(screen, QStringLiteral("TotalTimeText"));
    ClipTitleText = need<QLabel>(screen, QStringLiteral("ClipTitleText"));
    m_shelfEmpty = need<QWidget>(screen, QStringLiteral("ShelfEmpty"));
    m_clipsEmpty = need<QWidget>(screen, QStringLiteral("ClipsEmpty"));
    m_notice = need<QLabel>(screen, QStringLiteral("ClipNotice"));
    m_seekRow = need<QWidget>(screen, QStringLiteral("SeekRow"));
    auto* preBtn = need<QPushButton>(screen, QStringLiteral("preBtn"));
    auto* nextBtn = need<QPushButton>(screen, QStringLiteral("nextBtn"));
    auto* clipsScroll = need<QScrollArea>(screen, QStringLiteral("ClipsScroll"));

    RepeatSprite = playerSprite(PlayerSprite::Repeat);
    RepeatPressedSprite = playerSprite(PlayerSprite::RepeatPressed);
    RepeatOneSprite = playerSprite(PlayerSprite::RepeatOne);
    RepeatOnePressedSprite = playerSprite(PlayerSprite::RepeatOnePressed);
    const QSize iconSize(64, 64);
    struct Face {
        QPushButton* button;
        QIcon icon;
        Tri name;
    };
    const Face faces[] = {
        {playBtn, playerSprite(PlayerSprite::Play), {"Play", "播放", "播放"}},
        {pauseBtn, playerSprite(PlayerSprite::Pause), {"Pause", "暫停", "暂停"}},
        {preBtn, playerSprite(PlayerSprite::Previous), {"Previous", "上一首", "上一首"}},
        {nextBtn, playerSprite(PlayerSprite::Next), {"Next", "下一首", "下一首"}},
        {repeatBtn, RepeatSprite, {"Repeat all", "全部重複", "全部重复"}},
        {repeatoneBtn, RepeatOneSprite, {"Repeat one", "單曲重複", "单曲重复"}},
    };
    for (const Face& f : faces) {
        f.button->setIcon(f.icon);
        f.button->setIconSize(iconSize);
        setAccessible(f.button, f.name.pick(sessionLanguage(), f.name.TWChinese));
    }
    setAccessible(progressbar, tr3(QStringLiteral("Position"), QStringLiteral("播放進度"),
                                   QStringLiteral("播放进度")));
    progressbar->setRange(0, SeekSteps);
    pauseBtn->hide();

    // Created before the connections below, because their handlers use the player without checking
    // for null.
    audiosource = platform().media->createSoundPlayer(this);
    // Keeps an end from being handled twice. If Tick came first, StopClip has cleared isPlay, or a
    // repeat has the sound playing again; either way the condition fails.
    connect(audiosource, &SoundPlayer::finished, this, [this] {
        // The player's own end report; the per-frame check may have handled it already.
        if (isPlay && !audiosource->isPlaying()) soundEnded();
    });

    connect(playBtn, &QPushButton::clicked, this, &AudioCastManager::PlayClip);
    connect(pauseBtn, &QPushButton::clicked, this, &AudioCastManager::PauseClip);
    connect(repeatBtn, &QPushButton::clicked, this, &AudioCastManager::RepeatClip);
    connect(repeatoneBtn, &QPushButton::clicked, this, &AudioCastManager::RepeatOneClip);
    connect(preBtn, &QPushButton::clicked, this, &AudioCastManager::PreClip);
    connect(nextBtn, &QPushButton::clicked, this, &AudioCastManager::NextClip);
    connect(progressbar, &QSlider::valueChanged, this, &AudioCastManager::OnVideoSeekSlider);
    connect(progressbar, &QSlider::sliderPressed, this, &AudioCastManager::OnVideoSliderDown);
    connect(progressbar, &QSlider::sliderReleased, this, &AudioCastManager::OnVideoSliderUp);
    connect(need<QPushButton>(screen, QStringLiteral("BackBtn")), &QPushButton::clicked, this,
            &AudioCastManager::ExitButton);

    // Dragging the sound list (finger, mouse or wheel) slides the player away.
    QScroller::grabGesture(clipsScroll->viewport(), QScroller::LeftMouseButtonGesture);
    connect(QScroller::scroller(clipsScroll->viewport()), &QScroller::stateChanged, this,
            [this](QScroller::State s) {
                if (s == QScroller::Dragging) IsDraggingClips();
            });
    // actionTriggered reports user actions on the bar, wheel included. Setting the value from code
    // does not emit it, so the panel stays put then.
    connect(clipsScroll->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int) { IsDraggingClips(); });

    screen->installEventFilter(this);
    placePanel();
}

// Both frame callbacks use this object, so they have to end before it goes.
AudioCastManager::~AudioCastManager() {
    m_frameTicket.stop();
    stopSlide();
}

// The panel and the wait view are positioned by hand, so they must follow the screen's size.
// Returning false lets the screen handle the event as well.
bool AudioCastManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        placePanel();
        if (Loading) Loading->setGeometry(m_screen->rect());
    }
    return false;
}

// A plain switch, not a counter: one call with false hides the view however many calls with true
// came before. That is why a finished download hides it only when its sound is still the selected
// one.
void AudioCastManager::showWait(bool on) {
    if (!Loading) return;
    Loading->setVisible(on);
    if (on) Loading->raise();
}

// ---- Opening and loading -------------------------------------------------------------------

void AudioCastManager::Open() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    QString url;
    // Coming from the schedule, the books are asked for by course; otherwise by the current unit.
    // Progress_AudioToBook then decides between showing the shelf and opening one sound directly.
    if (s->Progress_IsReturn) {
        url = apiBase() + QStringLiteral("/api/appOnlineSound/getSound/") +
              QString::number(s->Progress_AudioCourse);
        if (!s->Progress_AudioToBook) BooksContainer->hide(); // a single sound will open
    } else {
        url = apiBase() + QStringLiteral("/api/appOnlineSound/getSound") + '/' + s->NowUnit;
        s->skipUnitSelect = true; // the hub reopens this unit on return
    }
    showWait(true);
    LoadBooks(url);
}

void AudioCastManager::LoadBooks(const QString& url) {
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Book list failed: ") + r.error);
            showWait(false);
            // Nothing can open: the empty shelf is the screen. A failure is logged only, so the
            // "no books yet" line (which would claim the unit has none) stays hidden.
            BooksContainer->show();
            m_shelfEmpty->hide();
            return;
        }
        coverListClass = readCoverList(r);
        const int n = int(coverListClass.Cover_Datas.size());
        // audioData, m_covers and Cover_Datas share one index, the book's position. They get their
        // full size up front, so a book whose download fails keeps an empty entry and the later
        // books do not shift.
        audioData = QVector<AudioData>(n);
        m_soundsFailed.clear(); // its book numbers belong to the list before
        for (int i = 0; i < n; ++i)
            audioData[i].BookIndex = i;
        m_covers = QList<QImage>(n);
        loadBook(0);
    });
}

// Handles one book and calls itself with i + 1 from the last reply, so books appear in order. With
// two books the calls are 0, 1 and 2, and the last one ends in loadingDone; an empty list gets
// there at once. A failed cover or sound list is logged and the chain goes on.
void AudioCastManager::loadBook(int i) {
    if (i >= coverListClass.Cover_Datas.size()) {
        loadingDone();
        return;
    }
    auto* shell = new QWidget(BookContent);
    Ui::BookShell form;
    form.setupUi(shell);
    // The name is the book's position, and the click handler below turns it back into a number to
    // open the book.
    shell->setObjectName(QString::number(i));
    // Two columns: book 3 lands in row 1, column 1.
    if (auto* grid = qobject_cast<QGridLayout*>(BookContent->layout()))
        grid->addWidget(shell, i / 2, i % 2, Qt::AlignHCenter | Qt::AlignTop);
    m_books << shell;
    QPushButton* cover = form.CoverImage;
    const CoverInfo& book = coverListClass.Cover_Datas[i];
    setAccessible(cover, !book.title.isEmpty()
                             ? book.title
                             : tr3(QStringLiteral("Open book"), QStringLiteral("打開書本"),
                                   QStringLiteral("打开书本")));
    connect(cover, &QPushButton::clicked, this,
            [this, shell] { InitClipShells(shell->objectName().toInt()); });

    downloadTexture(
        serverUrl(book.cover, QStringLiteral("book cover")), this,
        [this, i, cover](const Reply& r) {
            if (r.failed || r.picture.isNull()) {
                logWarning(QStringLiteral("Cover %1 failed: %2")
                               .arg(i)
                               .arg(r.failed ? r.error : QStringLiteral("not a picture")));
            } else {
                m_covers[i] = r.picture;
                cover->setIcon(QIcon(QPixmap::fromImage(r.picture)));
                cover->setIconSize(cover->size());
            }
            // Asked for after the cover reply whether or not that succeeded, since a book without
            // a picture can still be played.
            const QString soundsUrl = apiBase() +
                                      QStringLiteral("/api/appOnlineSound/getSoundUnit/") +
                                      QString::number(coverListClass.Cover_Datas[i].Id);
            httpGet(soundsUrl, this, [this, i](const Reply& s) {
                if (s.failed) {
                    logWarning(QStringLiteral("Sounds of book %1 failed: %2").arg(i).arg(s.error));
                    // Remembered so that InitClipShells can tell a failed list from one that is
                    // really empty.
                    m_soundsFailed.insert(i);
                } else {
                    coverListClass.Cover_Datas[i].audioListClass = readAudioList(s);
                    audioData[i] =
                        AudioData::fromList(i, coverListClass.Cover_Datas[i].audioListClass);
                }
                loadBook(i + 1);
            });
        });
}

// Runs once the chain has passed the last book. SelectSingle has to wait for this, because it
// searches the books and their sound lists by id.
void AudioCastManager::loadingDone() {
    showWait(false);
    m_shelfEmpty->setVisible(coverListClass.Cover_Datas.isEmpty());
    const ControllerSystem* s = ControllerSystem::instance();
    if (s && s->Progress_IsReturn && !s->Progress_AudioToBook) SelectSingle();
}

// Opens the book and sound the schedule asked for. An unknown book id falls back to the first
// book.
void AudioCastManager::SelectSingle() {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    nowAudioBook = s->Progress_AudioBook;
    if (coverListClass.Cover_Datas.isEmpty()) {
        logWarning(QStringLiteral("The sound asked for has no book to open"));
        BooksContainer->show();
        return;
    }
    int book = 0;
    for (int i = 0; i < coverListClass.Cover_Datas.size(); ++i)
        if (coverListClass.Cover_Datas[i].Id == nowAudioBook) {
            book = i;
            break;
        }
    InitClipShells(book);
    nowAudioClip = s->Progress_AudioClip;
    // indexOf gives -1 for an unknown id, which becomes 0. With sounds 7 and 9 in the book, id 9
    // selects row 1 and id 5 selects row 0.
    const int clip = std::max(0, int(audioData[book].ClipsId.indexOf(nowAudioClip)));
    // After this frame, so the rows of an earlier list are gone.
    platform().scheduler->endOfFrame(this, [this, clip] { PlayOneLoadOne(clip); });
}

// ---- Book and sound list -------------------------------------------------------------------

void AudioCastManager::InitClipShells(int BookIndex) {
    if (BookIndex < 0 || BookIndex >= audioData.size()) {
        logWarning(QStringLiteral("No book at position %1").arg(BookIndex));
        return;
    }
    showWait(true);
    BooksContainer->hide();
    ClipsContainer->show();
    // The rows carry positions of the book shown before, so they are deleted at once, which also
    // takes them out of the layout, before new ones are added.
    qDeleteAll(m_rows);
    m_rows.clear();
    nowBookIndex = BookIndex;
    const QImage& cover = m_covers.value(BookIndex);
    // A missing cover sets an empty pixmap, otherwise the picture of the book opened before would
    // stay.
    BookCover->setPixmap(cover.isNull() ? QPixmap() : QPixmap::fromImage(cover));

    const AudioData& d = audioData[BookIndex];
    for (int k = 0; k < d.count(); ++k) {
        auto* row = new QPushButton(ClipsContent);
        Ui::ClipShell form;
        form.setupUi(row);
        // The labels lie on top of the row button; this lets clicks through to it.
        for (QLabel* l : {form.IndexText, form.TitleText, form.TimeText})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextOf(form.IndexText, d.ClipsIndex[k]);
        setTextOf(form.TitleText, cutTitle(d.ClipsTitle[k]));
        setTextOf(form.TimeText, d.ClipsTime[k]);
        // Screen readers get the full title, while the label shows the cut one.
        setAccessible(row, d.ClipsTitle[k]);
        ClipsContent->layout()->addWidget(row);
        // k is at once the row's place in m_rows and the sound's index in AudioData. highlightRow
        // and PlayOneLoadOne rely on the two matching, so no sound may be skipped in this loop.
        connect(row, &QPushButton::clicked, this, [this, k] { PlayOneLoadOne(k); });
        m_rows << row;
    }
    // A book whose sounds failed opens with no rows and no message: the failure is logged only.
    m_clipsEmpty->setVisible(d.count() == 0 && !m_soundsFailed.contains(BookIndex));
    showWait(false);
}

// value() returns null for a position outside the list, so an index without a row is ignored.
void AudioCastManager::highlightRow(int index, bool selected) {
    QWidget* row = m_rows.value(index);
    if (!row) return;
    // The selected background and white texts come from the style sheet.
    setStyleProperty(row, "selected", selected, true);
}

// True only when the sound's data is here and ready to play. Both indexes are range-checked, so
// callers may pass a selection that is not set; a null entry means not downloaded yet or failed.
bool AudioCastManager::hasClip(int book, int clip) const {
    return book >= 0 && book < audioData.size() && clip >= 0 &&
           clip < audioData[book].audioClip.size() && audioData[book].audioClip[clip] != nullptr;
}

void AudioCastManager::PlayOneLoadOne(int clipIndex) {
    // The panel comes up even when the same sound is tapped again, and MovePanel allows the next
    // drag of the list to slide it away once more.
    setPanelLocal(0, 0);
    MovePanel = true;
    if (nowBookIndex < 0 || nowBookIndex >= audioData.size()) return;
    const AudioData& d = audioData[nowBookIndex];
    if (clipIndex < 0 || clipIndex >= d.count()) {
        logWarning(QStringLiteral("No sound at position %1").arg(clipIndex));
        return;
    }
    if (clipIndex == nowClipIndex) {
        // The sound keeps its state; only a sound whose download failed is fetched again.
        if (!hasClip(nowBookIndex, clipIndex)) downloadClip(nowBookIndex, clipIndex);
        return;
    }
    // Stops the old sound and clears its highlight while nowClipIndex still names it; only then is
    // the index overwritten.
    StopClip();
    if (nowClipIndex != None) highlightRow(nowClipIndex, false);
    highlightRow(clipIndex, true);
    nowClipIndex = clipIndex;
    setTextOf(ClipTitleText, d.ClipsTitle[clipIndex]);
    // Needed for a sound that is already here: the notice of a failed one selected before may
    // still cover the seek row.
    setNotice(false);
    if (hasClip(nowBookIndex, clipIndex))
        startClip(nowBookIndex, clipIndex);
    else
        downloadClip(nowBookIndex, clipIndex);
}

// Needs hasClip to be true for this pair. The total time is the text from the sound list, so it
// does not depend on the player knowing the length yet.
void AudioCastManager::startClip(int book, int clip) {
    audiosource->setClip(audioData[book].audioClip[clip]);
    audiosource->play();
    SwitchButtons();
    setTextOf(TotalTimeText, audioData[book].ClipsTime[clip]);
}

// The wait view is shown before the check for a running download, because the user is waiting for
// this sound even if an earlier tap requested it.
void AudioCastManager::downloadClip(int book, int clip) {
    setNotice(false);
    showWait(true);
    const QPair<int, int> key(book, clip);
    if (m_downloading.contains(key)) return; // already on its way
    m_downloading.insert(key);
    downloadAudio(serverUrl(audioData[book].ClipsPath[clip], QStringLiteral("sound")), this,
                  [this, book, clip, key](const Reply& r) {
                      // Removed before success or failure is looked at; a key left behind would
                      // block every retry of this sound.
                      m_downloading.remove(key);
                      // Compared when the reply arrives, not when it was requested. If sound 2 is
                      // tapped and then sound 5, the reply for 2 is stored but does not start;
                      // only 5 plays when it arrives.
                      const bool selected = book == nowBookIndex && clip == nowClipIndex;
                      if (r.failed || !r.sound) {
                          logWarning(QStringLiteral("Sound %1 of book %2 failed: %3")
                                         .arg(clip)
                                         .arg(book)
                                         .arg(r.failed ? r.error : QStringLiteral("not an MP3")));
                          // The player stays stopped with a notice; tapping the sound again
                          // retries.
                          if (selected) {
                              showWait(false);
                              setNotice(true);
                              SwitchButtons();
                              setTextOf(TotalTimeText, audioData[book].ClipsTime[clip]);
                          }
                          return;
                      }
                      audioData[book].audioClip[clip] = r.sound;
                      if (selected) {
                          startClip(book, clip);
                          showWait(false);
                      }
                  });
}

void AudioCastManager::setNotice(bool on) {
    // The notice takes the seek bar's place: there is nothing to seek, and the panel has no
    // room for both.
    m_notice->setVisible(on);
    m_seekRow->setVisible(!on);
}

// ---- Player buttons ------------------------------------------------------------------------

void AudioCastManager::SwitchButtons() {
    // Reads the player's real state instead of assuming that a call to play or pause worked, so
    // call this after the player has been told what to do.
    isPlay = audiosource->isPlaying();
    playBtn->setVisible(!isPlay);
    pauseBtn->setVisible(isPlay);
    // The per-frame update runs only while a sound plays.
    m_frameTicket.follow(isPlay, this, [this](double dt) { Tick(dt); });
}

void AudioCastManager::PlayClip() {
    if (!hasClip(nowBookIndex, nowClipIndex)) {
        // Play on a sound that failed to download tries again.
        if (nowBookIndex != None && nowClipIndex != None) PlayOneLoadOne(nowClipIndex);
        return;
    }
    // After a pause the player still holds this sound and is simply told to play; it is handed
    // over only when the player has another one or none.
    if (audiosource->clip() != audioData[nowBookIndex].audioClip[nowClipIndex])
        audiosource->setClip(audioData[nowBookIndex].audioClip[nowClipIndex]);
    audiosource->play();
    SwitchButtons();
}

void AudioCastManager::PauseClip() {
    if (audiosource->isPlaying()) audiosource->pause();
    SwitchButtons();
}

void AudioCastManager::StopClip() {
    // Cleared before stop(), so that an end report raised by stopping is not taken for a sound
    // played to its end.
    isPlay = false;
    audiosource->stop();
    SwitchButtons();
    audiosource->setPosition(0);
    setSeekValue(0);
    setTextOf(CurTimeText, QStringLiteral("00:00"));
}

void AudioCastManager::RepeatClip() {
    setRepeatMode(isLoop() ? RepeatMode::Off : RepeatMode::All);
}

void AudioCastManager::RepeatOneClip() {
    setRepeatMode(isoneLoop() ? RepeatMode::Off : RepeatMode::One);
}

// Both buttons share one mode, so at most one looks pressed. With "repeat all" on, pressing
// "repeat one" switches over to it, and pressing that again turns repeating off.
void AudioCastManager::setRepeatMode(RepeatMode mode) {
    repeatMode = mode;
    repeatBtn->setIcon(isLoop() ? RepeatPressedSprite : RepeatSprite);
    repeatoneBtn->setIcon(isoneLoop() ? RepeatOnePressedSprite : RepeatOneSprite);
}

void AudioCastManager::PreClip() {
    if (nowClipIndex == None) return;
    // On the first sound this selects index 0 again, which PlayOneLoadOne treats as the same
    // sound: it plays on and only the panel comes up.
    PlayOneLoadOne(nowClipIndex > 0 ? nowClipIndex - 1 : 0);
}

void AudioCastManager::NextClip() {
    if (nowBookIndex < 0 || nowBookIndex >= audioData.size()) return;
    const int count = audioData[nowBookIndex].count();
    if (count == 0) return;
    // Wraps around: in a book of three, index 2 is followed by 0. With nothing selected it starts
    // at 0.
    const int next = (nowClipIndex == None || nowClipIndex + 1 >= count) ? 0 : nowClipIndex + 1;
    PlayOneLoadOne(next);
}

// ---- Progress and the end of a sound -------------------------------------------------------

void AudioCastManager::setSeekValue(double fraction) {
    const QSignalBlocker quiet(progressbar); // not a seek by the user
    // 0.25 becomes step 250, and anything above 1 stays at 1000. With signals on, each update
    // would come back through OnVideoSeekSlider and move the sound to the rounded step.
    progressbar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * SeekSteps)));
}

void AudioCastManager::updateTimeLabel() {
    setTextOf(CurTimeText, clipTimeText(audiosource->position()));
}

void AudioCastManager::Tick(double) {
    // While the user holds the slider, the bar must not be pulled back to the player's position.
    if (!isPlay || isControl) return;
    const double length = audiosource->length();
    const double position = audiosource->position();
    // A player that does not know the length yet has no progress and no end.
    const double fraction = length > 0 ? position / length : 0;
    setSeekValue(fraction);
    updateTimeLabel();
    // Comes last, because soundEnded resets the bar and the time label; updating them afterwards
    // would bring back the old values.
    if (length > 0 && fraction >= 1.0) soundEnded();
}

// The record goes first, while nowClipIndex still names the sound that ended; NextClip changes it.
// StopClip then puts the position back to 0, so a repeat starts from the beginning.
void AudioCastManager::soundEnded() {
    GetStar();
    if (isoneLoop()) {
        StopClip();
        PlayClip();
    } else if (isLoop()) {
        StopClip();
        const int count = audioData[nowBookIndex].count();
        // With one sound NextClip would ask for the index already selected, and PlayOneLoadOne
        // would leave it stopped.
        if (count == 1)
            PlayClip(); // a book of one sound: "next" is the same sound again
        else
            NextClip();
    } else {
        StopClip();
    }
}

// Reports the selected sound as heard. It runs at each end of a sound, so a repeated sound is
// reported once per pass.
void AudioCastManager::GetStar() {
    if (nowBookIndex < 0 || nowBookIndex >= audioData.size()) return;
    const AudioData& d = audioData[nowBookIndex];
    if (nowClipIndex < 0 || nowClipIndex >= d.count()) return;
    uploadLearningRecord(RecordKind::Sound, d.ClipsId[nowClipIndex]);
}

// ---- Seek bar ------------------------------------------------------------------------------

void AudioCastManager::OnVideoSeekSlider() {
    // Without a known length a slider step has no time to stand for, so the seek is ignored.
    // Otherwise step 250 of an 80 second sound jumps to 20 seconds. The label is set here because
    // Tick does nothing during a drag.
    const double length = audiosource->length();
    if (length <= 0) return;
    const double target = double(progressbar->value()) / SeekSteps * length;
    audiosource->setPosition(target);
    setTextOf(CurTimeText, clipTimeText(target));
}

// Pauses without SwitchButtons, so isPlay and the visible button stay as they were during the
// drag. The explicit seek covers a press that does not change the slider's value.
void AudioCastManager::OnVideoSliderDown() {
    isControl = true;
    audiosource->pause();
    OnVideoSeekSlider();
}

// Playback goes on from the new position, also when the sound was paused before the drag. With no
// sound in the player only the buttons are refreshed.
void AudioCastManager::OnVideoSliderUp() {
    isControl = false;
    if (audiosource->clip()) audiosource->play();
    SwitchButtons();
}

// ---- Player panel --------------------------------------------------------------------------

QPoint AudioCastManager::panelLocalPosition() const {
    // Rounded for the caller only; m_panelLocal keeps the fractions, so that small steps of a
    // slide are not lost.
    return m_panelLocal.toPoint();
}

// A running slide is stopped first, otherwise its next frame would move the panel away from the
// place set here.
void AudioCastManager::setPanelLocal(int x, int y) {
    stopSlide();
    m_panelLocal = QPointF(x, y);
    placePanel();
}

void AudioCastManager::placePanel() {
    // Local (0, 0) is the panel's place at the bottom of the screen; y grows upward.
    const QPoint local = m_panelLocal.toPoint();
    // On a screen 800 high the panel's top is at 500 for local y 0. Local y -300 puts it at 800,
    // just below the visible area.
    const int homeY = m_screen->height() - PanelHeight;
    AudioPlayer->setGeometry(local.x(), homeY - local.y(), m_screen->width(), PanelHeight);
}

void AudioCastManager::IsDraggingClips() {
    // A drag reports many times, but only the first report after a sound was chosen starts a
    // slide. The flag is cleared at once, and PlayOneLoadOne sets it again.
    if (!MovePanel) return;
    MovePanel = false;
    FrameClock* frames = platform().frames;
    if (!frames) return;
    stopSlide();
    m_slideElapsed = 0;
    // Fixed once at the start of the slide. Working it out from the moving position in each frame
    // would push the goal further away.
    const QPointF target(m_panelLocal.x(), m_panelLocal.y() - PanelSlide);
    m_slideTicket = frames->subscribe(this, [this, target](double dt) { slideStep(dt, target); });
}

void AudioCastManager::slideStep(double frameSeconds, QPointF target) {
    // From where the panel is now toward the target by elapsed / duration of the way: quick at
    // first, settling at the end, and exactly there once the time is up.
    m_slideElapsed += frameSeconds;
    const double t = std::min(1.0, m_slideElapsed / SlideSeconds);
    // The growing share applies to the way that is left, not to the whole. With frames of a tenth
    // of the duration the panel has covered 10%, then 28%, then about 50% of the way.
    m_panelLocal += (target - m_panelLocal) * t;
    placePanel();
    if (t >= 1.0) stopSlide();
}

// May be called with no slide running: -1 means there is no ticket, so a second call does nothing.
void AudioCastManager::stopSlide() {
    if (m_slideTicket >= 0 && platform().frames) platform().frames->unsubscribe(m_slideTicket);
    m_slideTicket = -1;
}

// ---- Back ----------------------------------------------------------------------------------

void AudioCastManager::ExitButton() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    auto leaveFor = [this, s](const char* screen) {
        showWait(true);
        s->SenceName = QString::fromLatin1(screen);
        platform().screens->loadInBackground(s->SenceName, {});
    };
    // Back goes one level up: from the shelf it leaves the screen, from a sound list it returns to
    // the shelf. isHidden asks whether the container itself was hidden, whatever the state of its
    // parents.
    if (ClipsContainer->isHidden()) {
        leaveFor(s->Progress_IsReturn ? ScreenName::Progress : ScreenName::Learning);
        return;
    }
    StopClip();
    if (!s->Progress_AudioToBook && s->Progress_IsReturn) {
        leaveFor(ScreenName::Progress); // a single sound opened from the schedule
        return;
    }
    BooksContainer->show();
    ClipsContainer->hide();
    // Moves the panel down at once, without a slide, so it does not cover the shelf.
    setPanelLocal(0, -PanelSlide);
    // With the selection cleared, a download that finishes later is stored but does not start
    // playing over the shelf. It also makes the same row count as a new choice when a book is
    // opened next.
    nowBookIndex = None;
    nowClipIndex = None;
}

} // namespace zuvo
