#pragma once
// The video e-book "VideoEBook" in landscape: the unit's picture book, page by page, read aloud
// clip by clip with subtitles; the reader turns the page itself when its last clip ends. A
// student who has heard every clip of every page earns a record on leaving.
#include "app/FrameTicket.h"
#include "app/JsonNode.h"
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

namespace zuvo {

class SoundPlayer;
struct SoundClip;

struct PageData {
    QImage PageTexture; // the page picture once downloaded
    QString ImagePath;
    QStringList AudioPathList;
    QStringList SubPatheList;
    QList<std::shared_ptr<const SoundClip>> ClipsList; // null where a clip could not be loaded
    QList<bool> CearList;                              // heard to its end at least once
    bool loaded = false;                               // picture and clips fetched this visit
    bool fetching = false;                             // picture and clips on their way
};

class VideoEbookController : public QObject {
    Q_OBJECT
  public:
    VideoEbookController(QWidget* screen, QWidget* wait);
    ~VideoEbookController() override;

    void init(const QString& VideoEBookPath);
    void LoadPage(int pageIndex);
    void PlayClip(int pageIndex, int clipIndex);
    void PlayClip();
    void PauseClip();
    void StopClip();
    void PrevPage();
    void NextPage();
    void RepeatClip();
    void ShowVideoPanel();
    void ShowSubPanel();
    void ShowScenePanel();
    void ExitButton();
    void GetStar();
    void Tick(double frameSeconds);

    // Whether every clip of every page has been heard (and there is a page).
    bool bookHeard() const;
    QList<QWidget*> subtitleRows() const { return m_rows; }
    QWidget* thumbnail(int page) const;

    QList<PageData> pageData;
    QString MainPath;
    SoundPlayer* audiosource = nullptr;
    qint32 NowPageIndex = 0;
    qint32 NowClipIndex = 0;
    bool isPlay = false;
    bool isLoop = false;
    double timer = 0;
    double visibleTimer = 1.5;
    QLabel* PageTexture = nullptr;
    QLabel* SubText = nullptr;
    QWidget* subPanel = nullptr;
    QWidget* SubContainer = nullptr;
    QWidget* scenePanel = nullptr;
    QWidget* SceneContainer = nullptr;
    QWidget* videoTopPanel = nullptr;
    QWidget* videoControlPanel = nullptr;
    QProgressBar* progressbar = nullptr;
    QPushButton* playBtn = nullptr;
    QPushButton* pauseBtn = nullptr;
    QPushButton* repeatImage = nullptr;
    QIcon repeatSprite, NoneRepeatSprite;
    QPointer<QWidget> loading;
    QWidget* WarningPanel = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void bookArrived(const Reply& reply);
    void loadThumbnail(int page);
    void fetchClip(int page, int clip);
    void showPage(int page);
    void refresh();
    void showWait(bool on);
    void followPlaying();
    void showPicture();
    void leave();

    QWidget* m_screen;
    JsonNode m_bookPages;
    QList<QWidget*> m_rows;
    QList<QWidget*> m_thumbs;
    FrameTicket m_frameTicket;
    int m_pageSerial = 0;   // the page being shown; a slower page's downloads do not show it
    int m_pendingPage = -1; // the page asked for whose downloads are still out
    bool m_leaving = false;
};

} // namespace zuvo
