#pragma once
// The loading screen: loads the screen the session names (`SenceName`) in the background and
// shows the progress as a percentage and as the bar's horizontal scale.
#include <QLabel>
#include <QObject>
#include <QWidget>

namespace zuvo {

class LodingSence : public QObject {
    Q_OBJECT
  public:
    explicit LodingSence(QWidget* screen);
    ~LodingSence() override;

    QLabel* loadText;
    QWidget* loadImage;

    // Starts the background load of the session's SenceName.
    void open();
    // Shows `progress` (0..1): "<progress x 100>%" and the bar scaled to it horizontally.
    void showProgress(double progress);
    double scaleX() const { return m_scaleX; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyScale();
    QWidget* m_track;
    double m_progress = 0;
    double m_scaleX = 0;
    int m_ticket = -1;
};

} // namespace zuvo
