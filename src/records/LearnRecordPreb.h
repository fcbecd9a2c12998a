#pragma once
// The parts of one score row (listening test or assessment), attached to the row it names.
#include <QLabel>
#include <QObject>
#include <QWidget>

namespace zuvo {

class LearnRecordPreb : public QObject {
    Q_OBJECT
  public:
    // Attaches to a row made from the score-row template.
    explicit LearnRecordPreb(QWidget* row);
    static LearnRecordPreb* of(QWidget* row);

    QWidget* NormalBg = nullptr;
    QLabel* NameText = nullptr;
    QLabel* DateText = nullptr;
    QLabel* ScroeText = nullptr;
};

} // namespace zuvo
