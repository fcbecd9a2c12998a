#pragma once
// Row templates of the teacher lists (MessageListBox, SurveyListBox) and the name rows of the
// who-read and who-voted panels. Layout only: the controllers fill and wire them.
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zuvo {

class MarkDot;
class ZLabel;

// A list row: the open button under everything, the selection toggle, the pinned picture
// ("essential"), title, sender, date, status, the read-count button and the unread dot.
class TeacherRow : public QWidget {
    Q_OBJECT
  public:
    TeacherRow(QWidget* parent, int shellType);
    int shellType;
    QPushButton* mainButton = nullptr;
    QCheckBox* toggle = nullptr;
    QWidget* essential = nullptr;
    QLabel* RowPicture = nullptr;
    QLabel* TitleText = nullptr;
    QLabel* SenderText = nullptr;
    QLabel* DateText = nullptr;
    ZLabel* StatusText = nullptr;
    QPushButton* ReadUnreadButton = nullptr;
    ZLabel* ReadUnreadText = nullptr;
    MarkDot* ReadDot = nullptr;
    // The title's left edge: 55 normally, 150 while the selection toggle shows.
    void setTitleX(int x);
    // Sizes the row for a list `width` wide now (before it is shown), so the title can be
    // measured against its label.
    void layoutFor(int width);
    int titleX() const { return m_titleX; }
    static constexpr int MessageHeight = 148;
    static constexpr int SurveyHeight = 168;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void place();
    int m_titleX = 55;
};

// One name in a who-read or who-voted list.
QLabel* makeNameRow(QWidget* parent, const QString& name);

} // namespace zuvo
