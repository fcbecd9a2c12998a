#pragma once
// The songs-and-sounds player "AudioCast": a shelf of the unit's books, a book's sound list,
// and a player panel. Sounds download on first play and stay for the visit; a student who hears
// a sound to its end earns a learning record.
#include "app/FrameTicket.h"
#include "SoundLists.h"
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QVector>

namespace zuvo {

class SoundPlayer;

// A title cut to its first `limit` characters followed by "..." when it is longer.
QString cutTitle(const QString& title, int limit = 14);
// A player time label: minutes and seconds, each with at least two digits (6000 s: "100:00").
QString clipTimeText(double seconds);

class AudioCastManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int None = 999;       // no book or sound chosen
    static constexpr int PanelSlide = 300; // design units the player panel slides away
    static constexpr double SlideSeconds = 0.5;

    // Looks up the screen's named widgets below `screen`; `wait` is the screen's wait view.
    AudioCastManager(QWidget* screen, QWidget* wait);
    ~AudioCastManager() override;

    // Screen open: the book-list URL by where the player was opened from, then LoadBooks.
    void Open();
    void LoadBooks(const QString& url);
    void InitClipShells(int BookIndex);
    void PlayOneLoadOne(int clipIndex);
    void PlayClip();
    void PauseClip();
    void StopClip();
    void RepeatClip();
    void RepeatOneClip();
    void PreClip();
    void NextClip();
    void IsDraggingClips();
    void OnVideoSeekSlider();
    void OnVideoSliderDown();
    void OnVideoSliderUp();
    void ExitButton();
    void SelectSingle();
    void SwitchButtons();
    void GetStar();
    // The per-frame update: seek bar, time label, end of the sound.
    void Tick(double frameSeconds);

    CloverListClass coverListClass;
    QVector<AudioData> audioData;
    qint32 nowBookIndex = None;
    qint32 nowClipIndex = None;
    qint32 nowAudioBook = 0;
    qint32 nowAudioClip = 0;
    bool isPlay = false;
    // Repeat all and repeat one exclude each other: one mode, read as the two switches.
    enum class RepeatMode { Off, All, One };
    RepeatMode repeatMode = RepeatMode::Off;
    bool isLoop() const { return repeatMode == RepeatMode::All; }
    bool isoneLoop() const { return repeatMode == RepeatMode::One; }
    bool isControl = false;
    bool MovePanel = true;

    QWidget* BooksContainer = nullptr;
    QWidget* BookContent = nullptr;
    QWidget* ClipsContainer = nullptr;
    QWidget* ClipsContent = nullptr;
    QLabel* BookCover = nullptr;
    QWidget* AudioPlayer = nullptr;
    QPushButton* playBtn = nullptr;
    QPushButton* pauseBtn = nullptr;
    QPushButton* repeatBtn = nullptr;
    QPushButton* repeatoneBtn = nullptr;
    QSlider* progressbar = nullptr;
    QLabel* CurTimeText = nullptr;
    QLabel* TotalTimeText = nullptr;
    QLabel* ClipTitleText = nullptr;
    SoundPlayer* audiosource = nullptr;
    QIcon RepeatSprite, RepeatPressedSprite, RepeatOneSprite, RepeatOnePressedSprite;
    QPointer<QWidget> Loading;

    // The player panel's offset from its place at the bottom, upward positive: (0, 0) on
    // screen, (0, -300) slid away.
    QPoint panelLocalPosition() const;
    QList<QWidget*> clipRows() const { return m_rows; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setRepeatMode(RepeatMode mode);
    void showWait(bool on);
    void loadBook(int i);
    void bookDone(int i);
    void loadingDone();
    void setPanelLocal(int x, int y);
    void slideStep(double frameSeconds, QPointF target);
    void stopSlide();
    void placePanel();
    void highlightRow(int index, bool selected);
    void startClip(int book, int clip);
    void downloadClip(int book, int clip);
    void soundEnded();
    void setNotice(bool on);
    void setSeekValue(double fraction);
    void updateTimeLabel();
    bool hasClip(int book, int clip) const;

    QWidget* m_screen;
    QWidget* m_shelfEmpty = nullptr;
    QWidget* m_clipsEmpty = nullptr;
    QLabel* m_notice = nullptr;
    QWidget* m_seekRow = nullptr;
    QList<QWidget*> m_books;
    QList<QImage> m_covers;
    QList<QWidget*> m_rows;
    QSet<QPair<int, int>> m_downloading;
    QSet<int> m_soundsFailed; // books whose sound list request failed
    QPointF m_panelLocal{0, -PanelSlide};
    FrameTicket m_frameTicket;
    int m_slideTicket = -1; // the panel slide's frame work, while it runs
    double m_slideElapsed = 0;
};

} // namespace zuvo
