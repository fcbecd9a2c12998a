#pragma once
// One student's learning record, as the record pages show it: the teacher view opens the same
// pages for a student of the class roster that a signed-in student sees for themself.
#include <QString>

class QWidget;

namespace zuvo {

struct RecordStudent {
    QString account;
    QString password;        // only for the online-test portal; never logged
    bool forTeacher = false; // a teacher looks on: no star-history page, all game rows
};

class StudentRecord {
  public:
    virtual ~StudentRecord() = default;
    // Loads the course and unit 1 of `who`; replies still due for an earlier student are dropped.
    virtual void ShowRecordOf(const RecordStudent& who) = 0;
    virtual void ChangeItem(int TargetUnit) = 0;
    virtual void LoadUnit(int Indxe) = 0;
    // The record pages, which the teacher view places into its own page.
    virtual QWidget* recordView() const = 0;
};

} // namespace zuvo
