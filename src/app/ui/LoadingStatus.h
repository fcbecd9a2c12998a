#pragma once
// The wait indicator: while its view is shown it watches a time-out; past it, the notice
// PopOut shows (when ActiveWarning) and "Error: Server Time Out!" is logged. Hiding the view
// resets it. The time-out cancels nothing.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zuvo {

class LoadingStatus : public QObject {
    Q_OBJECT
  public:
    LoadingStatus(QWidget* view, QWidget* popOut, QLabel* percent);
    ~LoadingStatus() override;

    double timer = 0;
    bool CheckStatus = false;
    double loadingTime = 10;
    QPointer<QWidget> PopOut;
    QPointer<QLabel> percentTxt;
    bool ActiveWarning = true;

    QWidget* view() const { return m_view; }
    void setPercent(int percent);
    // A load that failed outright (no answer at all): the notice the time-out would show, shown
    // now and alone, so a failure never reads as an empty answer. Hidden with the view.
    void showFailure();
    static LoadingStatus* of(QWidget* view);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startWatching();
    void stopWatching();
    void tick(double seconds);
    void showPill(bool shown);
    QPointer<QWidget> m_view;
    int m_ticket = -1;
};

// Builds the standard wait view over `screen` (hidden): a dimmed cover with a pill holding the
// spinner text and the percentage label (shown once a figure is set), and the time-out notice.
// Returns its controller.
LoadingStatus* makeWaitView(QWidget* screen,
                            const QString& objectName = QStringLiteral("LoadingImage"));

} // namespace zuvo
