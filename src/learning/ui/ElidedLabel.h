#pragma once
// A one-line label that ends in "…" when its text is wider than the room it gets, instead of
// pushing its layout wider than the screen. It keeps the whole text (text(), the accessible
// name); only the painting is shortened.
#include <QLabel>

namespace zuvo {

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zuvo
