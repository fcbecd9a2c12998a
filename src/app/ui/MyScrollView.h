#pragma once
// A scrolling list that scrolls by dragging (finger or mouse) and tells whether a drag is
// under way. Drags that start on a child that does not take the press (labels, empty space)
// scroll the list; children that take the press (text inputs with an AdvanceInput) hand their
// drags over through beginDrag / dragTo / endDrag.
#include <QPoint>
#include <QScrollArea>

namespace zuvo {

class MyScrollView : public QScrollArea {
    Q_OBJECT
  public:
    explicit MyScrollView(QWidget* parent = nullptr);

    bool _Dragging = false;
    bool Dragging() const { return _Dragging; }

    // A drag handed over by a child, in global coordinates.
    void beginDrag(const QPoint& globalPos);
    void dragTo(const QPoint& globalPos);
    void endDrag();

  signals:
    void dragStarted();
    void dragEnded();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QPoint m_pressGlobal;
    QPoint m_last;
    bool m_pressed = false;
};

} // namespace zuvo
