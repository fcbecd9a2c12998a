#pragma once
// A bar beside a score whose filled part is the score out of 100, so a glance finds the weak
// lessons and students. The number itself stays in its own label.
#include <QWidget>

namespace zuvo {

class ScoreBar : public QWidget {
    Q_OBJECT
  public:
    explicit ScoreBar(QWidget* parent = nullptr);
    // The filled share, 0 to 1; a negative value draws the track only.
    void setShare(double share);
    double share() const { return m_share; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_share = -1;
};

// Puts a bar for `scoreText` into `slot` (a row's "ScoreBarSlot"): the score out of 100,
// clamped; a text that is not a number gets an empty track.
ScoreBar* showScoreBar(QWidget* slot, const QString& scoreText);

} // namespace zuvo
