#pragma once
// For text inputs inside a scrolling list (survey options, reply fields): a drag that starts
// on the input scrolls the list instead of selecting text, and only a plain tap starts typing.
// Attach with `AdvanceInput::attach(input, list)`; it lives as long as the input.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace zuvo {

class MyScrollView;

class AdvanceInput : public QObject {
    Q_OBJECT
  public:
    // `input` is a QLineEdit, QPlainTextEdit or QTextEdit inside `scrollRect`.
    static AdvanceInput* attach(QWidget* input, MyScrollView* scrollRect);
    static AdvanceInput* of(QWidget* input);

    QPointer<MyScrollView> _scrollRect;
    QPointer<QWidget> _input;
    bool _isDragging = false;

    // Typing is on only after a tap.
    bool isActive() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AdvanceInput(QWidget* input, MyScrollView* scrollRect);
    void deactivate();
    void activate(const QPoint& localPos);
    QPoint m_pressGlobal;
    QPoint m_pressLocal;
    bool m_pressed = false;
};

} // namespace zuvo
