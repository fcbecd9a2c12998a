#include "LearnRecTeachPreb.h"
#include "LearnRecTeacherSystem.h"
#include "RecordTexts.h"
#include "app/Texts.h"
#include "app/ui/Widgets.h"
#include "platform/Log.h"
#include "ui/RecordRows.h"
#include <QPushButton>

namespace zuvo {

namespace {
// The search covers the whole subtree and yields null when the template lacks the part or it has
// another widget type, so parts must be tested before use.
template <class T> T* part(QWidget* row, const char* name) {
    return row->findChild<T*>(QString::fromLatin1(name));
}
} // namespace

LearnRecTeachPreb::LearnRecTeachPreb(QWidget* row) : QObject(row), m_row(row) {
    setObjectName(QStringLiteral("LearnRecTeachPreb"));
    IndexText = part<QLabel>(row, "IndexText");
    NameText = part<QLabel>(row, "NameText");
    Name2Text = part<QLabel>(row, "Name2Text");
    StudentPhoto = part<QLabel>(row, "StudentPhoto");
    LoginLastData = part<QLabel>(row, "LoginLastData");
    TotalTime = part<QLabel>(row, "TotalTime");
    AllStarText = part<QLabel>(row, "AllStarText");
    RedeemedText = part<QLabel>(row, "RedeemedText");
    RemainingText = part<QLabel>(row, "RemainingText");
    RewardDate = part<QLabel>(row, "RewardDate");
    RewardAmount = part<QLabel>(row, "RewardAmount");
    RewardAmountObj = part<QWidget>(row, "RewardAmountObj");
    FixBtn = part<QWidget>(row, "FixBtn");
    FixInput = part<QLineEdit>(row, "FixInput");
    setAccessible(FixInput, tr3(QStringLiteral("Corrected stars"), QStringLiteral("更正後的星數"),
                                QStringLiteral("更正后的星数")));
    FixConfirm = part<QWidget>(row, "FixConfirm");
    Score = part<QLabel>(row, "Score");
    IsSelectToggle = part<QAbstractButton>(row, "IsSelectToggle");
    EditBtn = part<QWidget>(row, "SelectStudentEdit");
    GradeText = part<QLabel>(row, "GradeText");
    GradeScore = part<QLabel>(row, "GradeScore");

    const struct {
        const char* name;
        void (LearnRecTeachPreb::*op)();
    } buttons[] = {
        {"OpenStudentRecord_Teacher", &LearnRecTeachPreb::OpenStudentRecord_Teacher},
        {"OpenRewadViewBtn", &LearnRecTeachPreb::OpenRewadViewBtn},
        {"SelectUnit", &LearnRecTeachPreb::SelectUnit},
        {"SelectBook", &LearnRecTeachPreb::SelectBook},
        {"SelectStudentEdit", &LearnRecTeachPreb::SelectStudentEdit},
        {"PersonalGrade_SelectStudent", &LearnRecTeachPreb::PersonalGrade_SelectStudent},
        {"PersonalGrade_SelectCourse", &LearnRecTeachPreb::PersonalGrade_SelectCourse},
        {"FixBtn", &LearnRecTeachPreb::OpenRewardFixStars},
        {"FixConfirm", &LearnRecTeachPreb::UploadRewardFixStars},
    };
    for (const auto& b : buttons)
        if (auto* btn = part<QAbstractButton>(row, b.name))
            connect(btn, &QAbstractButton::clicked, this, [this, op = b.op] { (this->*op)(); });
    if (FixInput) FixInput->hide();
    if (FixConfirm) FixConfirm->hide();
    if (FixBtn) FixBtn->hide();
}

// Looks only at direct children, which is where the constructor puts the object by taking the row
// as its parent. A row nested deeper is therefore not mistaken for this one.
LearnRecTeachPreb* LearnRecTeachPreb::of(const QWidget* row) {
    return row ? row->findChild<LearnRecTeachPreb*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

namespace {
LearnRecTeacherSystem* controller() {
    LearnRecTeacherSystem* c = LearnRecTeacherSystem::instance;
    if (!c) logWarning(QStringLiteral("Teacher records: row used without a live controller"));
    return c;
}
} // namespace

void LearnRecTeachPreb::OpenStudentRecord_Teacher() {
    if (auto* c = controller()) c->OpenStudentRecord(Index);
}
void LearnRecTeachPreb::OpenRewadViewBtn() {
    if (auto* c = controller()) c->OpenReward_View(Index);
}
// Choosing another unit or row drops score edits not saved yet: the controller asks first.
void LearnRecTeachPreb::SelectUnit() {
    // Index is copied because the action may run later, after the user has answered the question,
    // when this row may already be gone.
    if (auto* c = controller()) c->GuardEdits([c, i = Index] { c->GradeInput_SetUnit(i); });
}
void LearnRecTeachPreb::SelectBook() {
    if (auto* c = controller()) c->GuardEdits([c, i = Index] { c->GradeInput_SelectBook(i); });
}
void LearnRecTeachPreb::SelectStudentEdit() {
    if (auto* c = controller()) c->GradeInput_SetStudent(Index);
}
void LearnRecTeachPreb::PersonalGrade_SelectStudent() {
    if (auto* c = controller()) c->OpenPersonalGrade(Index);
}
void LearnRecTeachPreb::PersonalGrade_SelectCourse() {
    if (auto* c = controller()) c->PersonalGrade_SetCourse(Index);
}

void LearnRecTeachPreb::OpenRewardFixStars() {
    if (!FixInput || !RewardAmountObj) return;
    // The input's own hidden flag is the state of the toggle: hidden means this call opens the
    // correction, shown means it closes it. Either way the amount goes back to "0".
    const bool editing = FixInput->isHidden();
    FixInput->setVisible(editing);
    if (FixConfirm) FixConfirm->setVisible(editing);
    RewardAmountObj->setVisible(!editing);
    FixInput->setText(QStringLiteral("0"));
    if (editing) FixInput->setFocus();
}

void LearnRecTeachPreb::UploadRewardFixStars() {
    LearnRecTeacherSystem* c = controller();
    if (c && FixInput && RewardAmount) {
        const QString typed = FixInput->text().trimmed();
        bool ok = false;
        const qint64 wanted = typed.toLongLong(&ok);
        // Only whole numbers from 1 up are passed on: "12" is, while "", "0", "-3" and "1.5" are
        // refused. The toggle after this block closes the input in both cases.
        if (!typed.isEmpty() && ok && wanted > 0)
            c->CorrectRedemption(*this, wanted, typed);
        else
            logInfo(QStringLiteral("Star correction refused: the amount must be above 0"));
    }
    OpenRewardFixStars();
}

LearnRecTeachPreb* bindRosterRow(QWidget* row, const QString& name, int index,
                                 const RosterStudent& st) {
    // The object name counts from 1 while Index counts from 0: name "Student" with index 0 gives
    // "Student 1".
    row->setObjectName(name + QLatin1Char(' ') + QString::number(index + 1));
    auto* p = new LearnRecTeachPreb(row);
    p->Index = index;
    p->StudentID = st.id;
    p->ChineseName = st.realName;
    p->EnglishName = st.englishName;
    markRowColour(row, index);
    return p;
}

} // namespace zuvo
