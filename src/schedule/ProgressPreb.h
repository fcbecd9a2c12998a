#pragma once
// The component every schedule row carries (lesson buttons, headings, page rows, review
// buttons, game rows, sound-chooser rows). Each kind uses some of the fields.
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zuvo {

class ProgressPreb : public QObject {
    Q_OBJECT
  public:
    enum class Kind {
        Lesson,
        CourseHeading,
        PageRow,
        ReviewButton,
        HomeworkHeading,
        GameRow,
        SelectAudioRow
    };
    // Finds the row's parts by name and binds its controls to the operations below.
    ProgressPreb(QWidget* row, Kind kind);
    static ProgressPreb* of(QWidget* row);
    QWidget* row() const { return m_row; }
    Kind kind() const { return m_kind; }

    void SelectLesson();
    void OpenSelectAudio();
    void GoToAudioCast();
    void ClickButton();
    // Shows or hides the sound button and moves the title clear of it.
    void ShowSoundButton(bool shown);

    int LessonIndex = 0;
    QLabel* LessonText = nullptr;
    QWidget* SelectImage = nullptr;
    QLabel* CourseText = nullptr;
    QList<QWidget*> AllPageItem;
    QWidget* page_Content = nullptr;
    QString BookName;
    QLabel* PageText = nullptr;
    QWidget* NormalBG = nullptr;
    QWidget* LastBG = nullptr;
    QWidget* SelectAudioBtn = nullptr;
    QStringList dataLinkName;
    QStringList dataLink;
    QList<int> courseDataId;
    QList<int> soundId;
    QList<int> soundDataId;
    QString UnitListIndex = QStringLiteral("0");
    QString ButtonType;
    QLabel* HomeWordkText = nullptr;
    QList<QWidget*> HomeWordk_AllPageItem;
    QWidget* HomeWordk_page_Content = nullptr;
    QLabel* GameText = nullptr;
    QString Url;
    int Audio_Course_Id = 0;
    int Audio_Sound_Id = 0;
    int Audio_Sound_DataId = 0;
    QLabel* AudioNameText = nullptr;

  private:
    QWidget* m_row;
    Kind m_kind;
};

} // namespace zuvo
