/*
 * Links a schedule row's widgets and data to the schedule controller. The constructor finds the
 * row's parts by name and connects the control that fits its kind; ProgressSystem then fills the
 * data fields. On a click the handlers pass those fields to the current ProgressSystem instance
 * and do nothing when there is none. The object is a child of its row, so it ends with the row and
 * of() can find it.
 */
#include "ProgressPreb.h"
#include "ProgressSystem.h"
#include "app/ControllerSystem.h"
#include <QAbstractButton>
#include <QLayout>

namespace zuvo {

ProgressPreb::ProgressPreb(QWidget* row, Kind kind) : QObject(row), m_row(row), m_kind(kind) {
    setObjectName(QStringLiteral("ProgressPreb"));
    const auto find = [row](const char* name) {
        return row->findChild<QWidget*>(QString::fromLatin1(name));
    };
    const auto label = [row](const char* name) {
        return row->findChild<QLabel*>(QString::fromLatin1(name));
    };
    // One set of lookups serves every kind. A part the row does not have gives null, so code using
    // a field must know the kind or test the pointer.
    LessonText = label("LessonText");
    SelectImage = find("SelectImage");
    CourseText = label("CourseText");
    page_Content = find("page_Content");
    PageText = label("PageText");
    NormalBG = find("NormalBG");
    LastBG = find("LastBG");
    SelectAudioBtn = find("SelectAudioBtn");
    HomeWordkText = label("HomeWordkText");
    HomeWordk_page_Content = find("HomeWordk_page_Content");
    GameText = label("GameText");
    AudioNameText = label("AudioNameText");

    // Used only by the kinds whose whole row is clickable; the other cases do not touch it, so
    // those rows need not be buttons.
    auto* rowButton = qobject_cast<QAbstractButton*>(row);
    switch (kind) {
    case Kind::Lesson:
        connect(rowButton, &QAbstractButton::clicked, this, &ProgressPreb::SelectLesson);
        break;
    case Kind::ReviewButton:
    case Kind::GameRow:
        connect(rowButton, &QAbstractButton::clicked, this, &ProgressPreb::ClickButton);
        break;
    case Kind::SelectAudioRow:
        connect(rowButton, &QAbstractButton::clicked, this, &ProgressPreb::GoToAudioCast);
        break;
    case Kind::PageRow:
        // Only the sound button of a page row reacts to a click, not the row itself.
        connect(qobject_cast<QAbstractButton*>(SelectAudioBtn), &QAbstractButton::clicked, this,
                &ProgressPreb::OpenSelectAudio);
        break;
    case Kind::CourseHeading:
    case Kind::HomeworkHeading:
        break;
    }
}

ProgressPreb* ProgressPreb::of(QWidget* row) {
    return row ? row->findChild<ProgressPreb*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ProgressPreb::SelectLesson() {
    // LessonIndex counts from 0; LoadLesson adds 1 when it builds the request.
    if (ProgressSystem* p = ProgressSystem::instance()) p->LoadLesson(LessonIndex);
}

void ProgressPreb::OpenSelectAudio() {
    // Passes the name list and the three id lists together: entry i in each belongs to the same
    // link.
    if (ProgressSystem* p = ProgressSystem::instance())
        p->OpenSelectAudio(dataLinkName, courseDataId, soundId, soundDataId, BookName);
}

void ProgressPreb::GoToAudioCast() {
    if (ProgressSystem* p = ProgressSystem::instance())
        p->GotoAudioCastBtn(AudioNameText ? AudioNameText->text() : QString(), Audio_Course_Id,
                            Audio_Sound_Id, Audio_Sound_DataId, BookName);
}

void ProgressPreb::ClickButton() {
    ProgressSystem* p = ProgressSystem::instance();
    if (!p) return;
    // ButtonType is set by ProgressSystem while building the row. A type that matches no branch,
    // such as the empty text of a game row with another link name, makes the click do nothing.
    if (ButtonType == QLatin1String("sound")) {
        GoToAudioCast();
    } else if (ButtonType == QLatin1String("Review")) {
        // A review link that named no unit of the list has no target.
        if (!Url.isEmpty()) p->GotoAudioListBtn(Url.toInt());
    } else if (ButtonType == QLatin1String("Games")) {
        // Url holds a number as text here; toInt gives 0 for text that is not a number.
        p->GotoGameBtn(Url.toInt());
    } else if (ButtonType == QLatin1String("Address")) {
        // The sign-in values go in at the click, on a copy, so the row's Url keeps its unfilled
        // form.
        p->GotoHttpBtn(ProgressSystem::FillSignIn(Url));
    }
}

void ProgressPreb::ShowSoundButton(bool shown) {
    if (SelectAudioBtn) SelectAudioBtn->setVisible(shown);
    // The title sits 63 in from the left; it keeps 70 clear for the sound button when that
    // shows, and runs to 5 from the edge when it does not.
    if (QWidget* body = PageText ? PageText->parentWidget() : nullptr)
        if (QLayout* l = body->layout()) l->setContentsMargins(63, 16, shown ? 16 : 5, 16);
}

} // namespace zuvo
