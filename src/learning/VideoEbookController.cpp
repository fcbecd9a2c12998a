/*
 * Plays a picture book page by page with sound clips and subtitles. A reply with the book's data
 * fills pageData, the thumbnails are then fetched one after another, and after the last of them
 * LoadPage fetches the current page's picture and clips and hands over to showPage. From there
 * playback drives itself: PlayClip starts a clip, refresh keeps the frame ticket running while
 * isPlay holds, and Tick notices the end of a clip and picks the next clip or page. NowPageIndex,
 * NowClipIndex and isPlay are shared by the buttons and Tick, so a page change has to go through
 * LoadPage, which stops the sound before moving the index.
 */
#include "VideoEbookController.h"
#include "LearningRecordUpload.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/Widgets.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "ui/PlayerSprites.h"
#include "ui/ui_SceneShell.h"
#include "ui/ui_SubShell.h"
#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>

namespace zuvo {

// The screen becomes the QObject parent, so the controller is deleted along with it. The wait
// indicator is held through a QPointer, which turns null if that widget goes first; hence the
// checks on loading before it is used.
VideoEbookController::VideoEbookController(QWidget* screen, QWidget* wait)
    : QObject(screen), loading(wait), m_screen(screen) {
    setObjectName(QStringLiteral("VideoEbookController"));
    if (platform().device) platform().device->setOrientation(Orientation::Landscape);
    PageTexture = need<QLabel>(screen, QStringLiteral("PageTexture"));
    SubText = need<QLabel>(screen, QStringLiteral("SubText"));
    subPanel = need<QWidget>(screen, QStringLiteral("subPanel"));
    SubContainer = need<QWidget>(screen, QStringLiteral("SubContainer"));
    scenePanel = need<QWidget>(screen, QStringLiteral("scenePanel"));
    SceneContainer = need<QWidget>(screen, QStringLiteral("SceneContainer"));
    videoTopPanel = need<QWidget>(screen, QStringLiteral("videoTopPanel"));
    videoControlPanel = need<QWidget>(screen, QStringLiteral("videoControlPanel"));
    progressbar = need<QProgressBar>(screen, QStringLiteral("progressbar"));
    playBtn = need<QPushButton>(screen, QStringLiteral("playBtn"));
    pauseBtn = need<QPushButton>(screen, QStringLiteral("pauseBtn"));
    repeatImage = need<QPushButton>(screen, QStringLiteral("repeatBtn"));
    WarningPanel = need<QWidget>(screen, QStringLiteral("WarningPanel"));
    auto* prev = need<QPushButton>(screen, QStringLiteral("PrevPageBtn"));
    auto* next = need<QPushButton>(screen, QStringLiteral("NextPageBtn"));

    // Both faces of the repeat button are kept as members because RepeatClip swaps between them;
    // the button starts with the off face, matching isLoop = false.
    repeatSprite = playerSprite(PlayerSprite::RepeatOnePressed, PlayerSurface::Dark);
    NoneRepeatSprite = playerSprite(PlayerSprite::RepeatOne, PlayerSurface::Dark);
    const std::pair<QPushButton*, QIcon> faces[] = {
        {playBtn, playerSprite(PlayerSprite::Play, PlayerSurface::Dark)},
        {pauseBtn, playerSprite(PlayerSprite::Pause, PlayerSurface::Dark)},
        {repeatImage, NoneRepeatSprite},
        {prev, playerSprite(PlayerSprite::Previous, PlayerSurface::Dark)},
        {next, playerSprite(PlayerSprite::Next, PlayerSurface::Dark)}};
    for (const auto& [b, icon] : faces) {
        b->setIcon(icon);
        b->setIconSize(QSize(64, 64));
        // The button's text becomes its accessible name before the next line empties it; in the
        // other order the name would be empty too.
        setAccessible(b, b->text());
        b->setText(QString());
    }
    auto* tap = need<QPushButton>(screen, QStringLiteral("PageTapArea"));
    // The tap area carries no text of its own, and no localiser (which would name it with
    // its empty text whenever it is shown).
    setAccessible(tap, tr3(QStringLiteral("Show or hide the controls"),
                           QStringLiteral("顯示或隱藏控制列"), QStringLiteral("显示或隐藏控制栏")));
    pauseBtn->hide();
    // The strip from the left.
    SceneContainer->layout()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A placeholder range until the reply tells how many pages there are.
    progressbar->setRange(0, 1);
    progressbar->setValue(0);

    audiosource = platform().media->createSoundPlayer(this);
    // PlayClip has two overloads; the empty argument list picks the one that resumes the current
    // clip.
    connect(playBtn, &QPushButton::clicked, this, qOverload<>(&VideoEbookController::PlayClip));
    connect(pauseBtn, &QPushButton::clicked, this, &VideoEbookController::PauseClip);
    connect(repeatImage, &QPushButton::clicked, this, &VideoEbookController::RepeatClip);
    connect(prev, &QPushButton::clicked, this, &VideoEbookController::PrevPage);
    connect(next, &QPushButton::clicked, this, &VideoEbookController::NextPage);
    connect(tap, &QPushButton::clicked, this, &VideoEbookController::ShowVideoPanel);
    connect(need<QPushButton>(screen, QStringLiteral("SubBtn")), &QPushButton::clicked, this,
            &VideoEbookController::ShowSubPanel);
    connect(need<QPushButton>(screen, QStringLiteral("SceneBtn")), &QPushButton::clicked, this,
            &VideoEbookController::ShowScenePanel);
    connect(need<QPushButton>(screen, QStringLiteral("BackBtn")), &QPushButton::clicked, this,
            &VideoEbookController::ExitButton);
    // Both filters watch for resizes: the label's to rescale the page picture, the screen's to
    // keep the wait indicator covering it.
    PageTexture->installEventFilter(this);
    screen->installEventFilter(this);
}

VideoEbookController::~VideoEbookController() {
    // Ends the frame callbacks first, since their lambda calls Tick on this object.
    m_frameTicket.stop();
}

bool VideoEbookController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageTexture && event->type() == QEvent::Resize) showPicture();
    if (watched == m_screen && event->type() == QEvent::Resize && loading)
        loading->setGeometry(m_screen->rect());
    // Returning false lets the watched widgets handle the event themselves as well.
    return false;
}

void VideoEbookController::showWait(bool on) {
    if (!loading) return;
    loading->setVisible(on);
    if (on) loading->raise();
}

QWidget* VideoEbookController::thumbnail(int page) const {
    // QList::value gives a null pointer for a page outside the strip, including one whose
    // thumbnail has not arrived yet.
    return m_thumbs.value(page);
}

// ---- Opening -------------------------------------------------------------------------------

void VideoEbookController::init(const QString& VideoEBookPath) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    s->skipUnitSelect = true;
    MainPath = s->GetApiPath();
    showWait(true);
    apiCalling* api = apiCalling::instance();
    // A failed request is logged by the requester; the wait indicator stays.
    if (api)
        api->Get(
            VideoEBookPath, [this](const Reply& r) { bookArrived(r); }, this);
}

// Turns the reply into one PageData per page. Only addresses and subtitles are stored here;
// pictures and sounds follow when a page is opened.
void VideoEbookController::bookArrived(const Reply& reply) {
    const JsonNode book = readReply(reply, QStringLiteral("e-book"));
    if (book == "no result") {
        showWait(false);
        WarningPanel->show();
        WarningPanel->raise();
        return;
    }
    const JsonNode pages = book["bookData"];
    if (!pages.isArray()) logWarning(QStringLiteral("E-book reply without pages"));
    const int n = pages.count();
    pageData = QList<PageData>(n);
    // The upper end is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // animation instead of an empty bar.
    progressbar->setRange(0, std::max(1, n));
    for (int p = 0; p < n; ++p) {
        const JsonNode page = pages[p];
        PageData& d = pageData[p];
        // API base + path; a path that would lead off the API host gives no address (the
        // adapter fails it at once, as any failed download).
        d.ImagePath = serverUrl(page["cover"].text(), QStringLiteral("e-book page"));
        const JsonNode clips = page["bookDataBtn"];
        for (int c = 0; c < clips.count(); ++c) {
            d.AudioPathList << serverUrl(clips[c]["filepath"].text(),
                                         QStringLiteral("e-book clip"));
            // The address, subtitle and heard flag of a clip are appended together, so one clip
            // index fits all three lists. fetchClip later keeps ClipsList in the same order.
            d.SubPatheList << clips[c]["subtitle"].text();
            d.CearList << false;
        }
    }
    // Kept because loadThumbnail reads the thumbnail paths from it, after this method has
    // returned.
    m_bookPages = pages;
    if (n == 0) {
        showWait(false);
        WarningPanel->show();
        return;
    }
    loadThumbnail(0);
}

// Fetches the thumbnails strictly one at a time: each reply adds its button and then asks for the
// next. That keeps m_thumbs and the strip in page order however long a download takes. With 3
// pages the calls run 0, 1, 2, and the call with 3 opens the current page.
void VideoEbookController::loadThumbnail(int page) {
    if (page >= pageData.size()) {
        LoadPage(NowPageIndex);
        return;
    }
    const QString url =
        serverUrl(m_bookPages[page]["thumb"].text(), QStringLiteral("e-book thumbnail"));
    downloadTexture(url, this, [this, page](const Reply& r) {
        auto* shell = new QPushButton(SceneContainer);
        Ui::SceneShellForm form;
        form.setupUi(shell);
        shell->setObjectName(QString::number(page));
        shell->setAttribute(Qt::WA_StyledBackground);
        if (r.failed || r.picture.isNull())
            logWarning(QStringLiteral("Thumbnail %1 failed: %2").arg(page).arg(r.error));
        else
            form.ScenePicture->setPixmap(QPixmap::fromImage(r.picture));
        setAccessible(shell, tr3(QStringLiteral("Page %1"), QStringLiteral("第 %1 頁"),
                                 QStringLiteral("第 %1 页"))
                                 .arg(page + 1));
        SceneContainer->layout()->addWidget(shell);
        m_thumbs << shell;
        // A tap shows the page at the thumbnail's place in the strip.
        connect(shell, &QPushButton::clicked, this,
                [this, shell] { LoadPage(int(m_thumbs.indexOf(shell))); });
        // Reached after a failed download too, so one missing thumbnail leaves a button without a
        // picture but does not hold up the book.
        loadThumbnail(page + 1);
    });
}

// ---- Pages and clips -----------------------------------------------------------------------

void VideoEbookController::LoadPage(int pageIndex) {
    // Calls with an index outside the book are ignored before anything is stopped or changed.
    if (pageIndex < 0 || pageIndex >= pageData.size()) return;
    StopClip();
    NowPageIndex = pageIndex;
    // Makes a clip start still queued by showPage for the earlier page void, as that start
    // compares the serial it captured with this one.
    ++m_pageSerial;
    PageData& d = pageData[pageIndex];
    if (d.loaded) {
        // Cancels the showing of a page still downloading. If page 3 is on its way and the reader
        // taps the loaded page 1, page 3 is just marked loaded when it completes and page 1 stays
        // on screen.
        m_pendingPage = -1;
        showPage(pageIndex);
        return;
    }
    m_pendingPage = pageIndex;
    showWait(true);
    // A page asked for again while it loads (a second tap on its thumbnail) waits for the
    // downloads already out: a second round would add its clips twice.
    if (d.fetching) return;
    // Stays set until fetchClip has gone through the last clip, so the picture and the whole chain
    // of clips count as one round.
    d.fetching = true;
    downloadTexture(d.ImagePath, this, [this, pageIndex](const Reply& r) {
        PageData& page = pageData[pageIndex];
        if (r.failed || r.picture.isNull())
            logWarning(QStringLiteral("Page picture %1 failed: %2").arg(pageIndex).arg(r.error));
        else
            page.PageTexture = r.picture;
        // fetchClip appends, so the list has to start empty for a clip's position to equal its
        // index.
        page.ClipsList.clear();
        fetchClip(pageIndex, 0);
    });
}

// Downloads a page's clips in sequence, each reply asking for the next index. The call with an
// index past the last clip ends the round; for a page without clips that is the very first call.
void VideoEbookController::fetchClip(int page, int clip) {
    PageData& d = pageData[page];
    if (clip >= d.AudioPathList.size()) {
        d.loaded = true;
        d.fetching = false;
        // Shown only when it is still the page asked for last.
        if (m_pendingPage == page) {
            m_pendingPage = -1;
            showPage(page);
        }
        return;
    }
    downloadAudio(d.AudioPathList[clip], this, [this, page, clip](const Reply& r) {
        if (r.failed || !r.sound)
            logWarning(QStringLiteral("Clip %1 of page %2 failed: %3")
                           .arg(clip)
                           .arg(page)
                           .arg(r.failed ? r.error : QStringLiteral("not MPEG audio")));
        // A failed clip still takes its place as a null entry; skipping it would shift later
        // sounds onto the wrong subtitles.
        pageData[page].ClipsList << (r.failed ? nullptr : r.sound);
        fetchClip(page, clip + 1);
    });
}

// Scales from the stored full picture each time, so repeated resizes do not add up to a blurred
// image. The aspect ratio is kept: a 1600 by 1000 picture in a room of 800 by 600 becomes 800 by
// 500.
void VideoEbookController::showPicture() {
    if (NowPageIndex >= pageData.size()) return;
    const QImage& img = pageData[NowPageIndex].PageTexture;
    if (img.isNull()) {
        // Without this the picture of the page before would stay under the new page's subtitles.
        PageTexture->clear();
        return;
    }
    const QSize room = PageTexture->size() * PageTexture->devicePixelRatioF();
    PageTexture->setPixmap(
        QPixmap::fromImage(img.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void VideoEbookController::showPage(int page) {
    const PageData& d = pageData[page];
    showPicture();
    // The rows belong to one page; their k is a clip index in that page, so they are rebuilt at
    // each page change.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (int k = 0; k < d.SubPatheList.size(); ++k) {
        auto* row = new QPushButton(SubContainer);
        Ui::SubShellForm form;
        form.setupUi(row);
        row->setObjectName(QStringLiteral("SubShell%1").arg(k + 1));
        row->setAttribute(Qt::WA_StyledBackground);
        form.SubShellText->setText(d.SubPatheList[k]);
        setAccessible(row, d.SubPatheList[k]);
        connect(row, &QPushButton::clicked, this, [this, k] {
            subPanel->hide();
            PlayClip(NowPageIndex, k);
        });
        SubContainer->layout()->addWidget(row);
        m_rows << row;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(SubContainer->layout())) box->addStretch();
    // Counts from 1: the first of 5 pages shows 1 of 5, the last a full bar.
    progressbar->setValue(page + 1);
    // A page without clips starts no playback, so the wait indicator is taken down here rather
    // than in PlayClip, and the reader has to turn the page by hand.
    if (d.SubPatheList.isEmpty()) {
        SubText->clear();
        showWait(false);
        return;
    }
    // The first clip starts at the end of the frame, by which time another page may have been
    // asked for. If the serial was 4 here and LoadPage has made it 5, the queued start does
    // nothing.
    const int serial = m_pageSerial;
    platform().scheduler->endOfFrame(this, [this, serial] {
        if (serial == m_pageSerial) PlayClip(NowPageIndex, 0);
    });
}

// Starts a given clip of a page, marking its subtitle row. The rows on screen are those of
// NowPageIndex, which is the page the callers here pass.
void VideoEbookController::PlayClip(int pageIndex, int clipIndex) {
    if (pageIndex < 0 || pageIndex >= pageData.size()) return;
    const PageData& d = pageData[pageIndex];
    if (clipIndex < 0 || clipIndex >= d.SubPatheList.size()) return;
    audiosource->stop();
    NowClipIndex = clipIndex;
    for (int k = 0; k < m_rows.size(); ++k)
        if (QWidget* mark = m_rows[k]->findChild<QWidget*>(QStringLiteral("Highlight")))
            mark->setVisible(k == clipIndex);
    // Yields null for a clip that failed to load. Its subtitle is still shown, and Tick then moves
    // on.
    audiosource->setClip(d.ClipsList.value(clipIndex));
    isPlay = true;
    audiosource->play();
    refresh();
    SubText->setText(d.SubPatheList[clipIndex]);
    showWait(false);
}

// Brings the buttons and the frame ticket in line with isPlay. Callers set isPlay beforehand,
// because this method can turn it off but not on.
void VideoEbookController::refresh() {
    // A clip that could not be loaded counts as playing until the next frame moves on.
    if (audiosource->clip()) isPlay = isPlay && audiosource->isPlaying();
    playBtn->setVisible(!isPlay);
    pauseBtn->setVisible(isPlay);
    followPlaying();
}

// Resumes the clip already in the player, without touching its position, the rows or the subtitle.
void VideoEbookController::PlayClip() {
    if (pageData.isEmpty()) return;
    isPlay = true;
    audiosource->play();
    refresh();
}

void VideoEbookController::PauseClip() {
    timer = 0;
    // Cleared before the player pauses: Tick takes a silent player with isPlay set for a clip that
    // has ended and would go on to the next one.
    isPlay = false;
    audiosource->pause();
    refresh();
}

void VideoEbookController::StopClip() {
    isPlay = false;
    audiosource->stop();
    refresh();
}

void VideoEbookController::PrevPage() {
    timer = 0;
    if (NowPageIndex <= 0) return;
    StopClip();
    LoadPage(NowPageIndex - 1);
}

void VideoEbookController::NextPage() {
    timer = 0;
    // On the last page, and in an empty book where size() - 1 is -1, there is nothing to turn to.
    if (NowPageIndex >= pageData.size() - 1) return;
    StopClip();
    LoadPage(NowPageIndex + 1);
}

void VideoEbookController::RepeatClip() {
    timer = 0;
    isLoop = !isLoop;
    repeatImage->setIcon(isLoop ? repeatSprite : NoneRepeatSprite);
    repeatImage->setProperty("on", isLoop);
}

void VideoEbookController::ShowVideoPanel() {
    const bool shown = videoControlPanel->isVisible();
    // Hiding by hand resets the count, so the next time the bars appear they get the full
    // visibleTimer again.
    if (shown) timer = 0;
    videoControlPanel->setVisible(!shown);
    videoTopPanel->setVisible(!shown);
}

void VideoEbookController::ShowSubPanel() {
    subPanel->setVisible(subPanel->isHidden());
    if (subPanel->isVisible()) {
        timer = 0;
        subPanel->raise();
    }
}

void VideoEbookController::ShowScenePanel() {
    scenePanel->setVisible(scenePanel->isHidden());
    if (scenePanel->isVisible()) timer = 0;
}

void VideoEbookController::followPlaying() {
    // The ticket follows isPlay: frames reach Tick while playing and cease once it is false.
    m_frameTicket.follow(isPlay, this, [this](double dt) { Tick(dt); });
}

// One step per frame. First comes the end of a clip, recognised by isPlay still being set while
// the player is silent; otherwise the step counts towards hiding the control bars.
void VideoEbookController::Tick(double frameSeconds) {
    if (isPlay && !audiosource->isPlaying()) {
        PageData& d = pageData[NowPageIndex];
        // Only a clip that was there to hear counts as heard.
        if (audiosource->clip() && NowClipIndex < d.CearList.size())
            d.CearList[NowClipIndex] = true;
        // Repeat needs a real clip; a null one would end at once and be restarted frame after
        // frame. Otherwise the order is next clip, next page, stop: with 3 clips and NowClipIndex
        // 2, 3 < 3 fails and the page turns.
        if (isLoop && audiosource->clip()) {
            PlayClip(NowPageIndex, NowClipIndex);
        } else if (NowClipIndex + 1 < d.SubPatheList.size()) {
            PlayClip(NowPageIndex, NowClipIndex + 1);
        } else if (NowPageIndex + 1 < pageData.size()) {
            isPlay = false;
            LoadPage(NowPageIndex + 1);
        } else {
            // The end of the book: refresh brings the play button back and lets the frame ticket
            // go.
            isPlay = false;
            refresh();
        }
        return;
    }
    // The time adds up only while the bars are visible and a clip plays, so they stay put during a
    // pause. At 60 frames a second the default of 1.5 is reached after about 90 frames.
    if (videoControlPanel->isVisible() && isPlay) {
        timer += frameSeconds;
        if (timer >= visibleTimer) {
            videoControlPanel->hide();
            videoTopPanel->hide();
            timer = 0;
        }
    }
}

// ---- Leaving -------------------------------------------------------------------------------

bool VideoEbookController::bookHeard() const {
    // An empty book would otherwise pass, since the loops below find nothing unheard. A page
    // without clips does pass, while a clip that failed to load stays unheard and makes the result
    // false.
    if (pageData.isEmpty()) return false;
    for (const PageData& d : pageData)
        for (bool heard : d.CearList)
            if (!heard) return false;
    return true;
}

void VideoEbookController::ExitButton() {
    if (m_leaving) return; // once: a second tap must not send a second record
    m_leaving = true;
    StopClip();
    GetStar();
}

// Decides whether a record is sent before leaving. Each path ends in leave(), directly or from the
// upload's callback, because ExitButton accepts just one tap.
void VideoEbookController::GetStar() {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s || s->Status_ID != 9) {
        leave();
        return;
    }
    if (!bookHeard()) {
        logInfo(QStringLiteral("No Stars! Listen Every Clip is Required!"));
        leave();
        return;
    }
    showWait(true);
    // The upload may answer after the screen and this controller are gone; the QPointer is null
    // then and leave() is skipped. A failed upload is logged and does not keep the reader here.
    QPointer<VideoEbookController> self = this;
    uploadLearningRecord(RecordKind::EBook, 1, 0, 0, [self](bool ok) {
        if (!ok) logWarning(QStringLiteral("wrong"));
        if (self) self->leave();
    });
}

void VideoEbookController::leave() {
    if (platform().screens)
        platform().screens->loadInBackground(QString::fromLatin1(ScreenName::Learning), {});
}

} // namespace zuvo
