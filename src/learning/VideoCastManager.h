#pragma once
// The animation player "VideoCast" in landscape: the unit's phonics, conversation or rhythm
// video (by the session's AnimType), with play, pause, a seek bar, a repeat switch and a
// control panel that hides itself during playback. A student earns a learning record each
// time the video plays to its end.
#include "app/FrameTicket.h"
#include <QIcon>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace zuvo {

class VideoPlayer;

// A player time label from milliseconds: whole minutes and the seconds within the minute, each
// with at least two digits (95 500 → "01:35", 3 600 000 → "60:00").
QString videoTimeText(double milliseconds);

// The path part of an animation kind ("/getSpeech", "/getConversation", "/getDancing") and its
// record kind ("1", "2", "4"); false for any other kind.
bool animationPath(int animType, QString* pathPart, QString* uploadSession);

class VideoCastManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int SeekSteps = 1000; // the seek bar's maximum stands for the end

    VideoCastManager(QWidget* screen, QWidget* wait);
    ~VideoCastManager() override;

    // Screen open: the path request for the session's animation kind and unit.
    void Open();
    void LoadVideo(const QString& VideoCastPath);
    enum class VideoEvent { ReadyToPlay, FinishedPlaying, Error, FinishedSeeking };
    void OnVideoEvent(VideoEvent et, const QString& er = {});
    void PlayVideo();
    void PauseVideo();
    void StopVideo();
    void VideoRepeat();
    void SwitchPlayBtn();
    void SwitchPauseBtn();
    void OnVideoSeekSlider();
    void OnVideoSliderDown();
    void OnVideoSliderUp();
    void ShowVideoPanel();
    void ExitButton();
    void GetStars();
    void Tick(double frameSeconds);

    QString uploadSession;
    VideoPlayer* _mediaPlayer = nullptr;
    QWidget* _mediaDisplay = nullptr;
    bool isPlay = false;
    bool isLoop = false;
    bool isEnd = false;
    bool isControl = false;
    QWidget* ControllerPanel = nullptr;
    QSlider* progressbar = nullptr;
    QPushButton* playBtn = nullptr;
    QPushButton* pauseBtn = nullptr;
    QLabel* CurTimeText = nullptr;
    QLabel* TotalTimeText = nullptr;
    QPushButton* repeatImage = nullptr;
    QIcon repeatSprite, NoneRepeatSprite;
    double timer = 0;
    double visibleTimer = 1.5;
    QWidget* WarningPanel = nullptr;
    QPointer<QWidget> Loading;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followPlaying(); // the frame clock runs only while the video plays
    double durationMs() const;
    QWidget* m_screen;
    FrameTicket m_frameTicket;
};

} // namespace zuvo
