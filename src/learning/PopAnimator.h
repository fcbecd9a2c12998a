#pragma once
// A feedback mark's animation: on the trigger "Start" the view pops from half its size to its
// full size around its centre, on the frame clock, only while it moves.
#include <QObject>
#include <QRect>
#include <QWidget>

namespace zuvo {

class PopAnimator : public QObject {
    Q_OBJECT
  public:
    static constexpr double Seconds = 0.25;
    explicit PopAnimator(QWidget* view);
    ~PopAnimator() override;
    void SetTrigger(const QString& name);
    bool isRunning() const { return m_ticket >= 0; }

  private:
    void step(double frameSeconds);
    void stop();
    QWidget* m_view;
    QRect m_full;
    double m_elapsed = 0;
    int m_ticket = -1;
};

} // namespace zuvo
