#pragma once
// The selection screen's controller: lists the student's courses or the teacher's
// school-class-course rows; a tapped row fills the session and runs the three selection
// requests (rights, unread count, photo) side by side; the third to complete opens "Progress".
#include "platform/Http.h"
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace zuvo {

class LoadingStatus;
class PSIPreb;

class SelectSubject : public QObject {
    Q_OBJECT
  public:
    explicit SelectSubject(QWidget* screen);
    ~SelectSubject() override;
    static SelectSubject* instance() { return s_instance.data(); }

    bool IsStudent = true;
    int DownloadOK = 0;

    // The screen opening: builds the list for the user kind.
    void open();
    void Student_SelectSubject(int Index, int Status, const QString& School,
                               const QString& SchoolCode, const QString& Class,
                               const QString& ClassCode, const QString& Subject,
                               const QString& UserType);
    void Teacher_SelectSchool(int Status, int SchoolIndex, const QString& SchoolCode,
                              const QString& ClassCode, QLabel* SchoolName, QLabel* ClassName,
                              QLabel* CourseName, const QString& UserType);
    void GetRight(int Status_ID);
    void GetUnreadCount();
    void GetPhoto();
    void DownloadPhoto(const QString& Path);

    QList<PSIPreb*> rows() const;

    QWidget* SelectSubject_Content;
    QWidget* SelectSchool_Page;
    QWidget* SelectSchool_Content;
    QWidget* ToolImage;
    QWidget* ToolBtn;
    QWidget* ToolHeadImage;
    LoadingStatus* LoadingImage;

  private:
    // A "UserType" or "EmpStatus" text read as an integer ("5", or 5.0 as written); nullopt
    // when it is not one.
    static std::optional<int> parseInteger(const QString& text);
    // A field of one entry of the login reply, by key.
    using EntryField = std::function<QString(const char* key)>;
    // Runs `build` for each entry of the login reply (with whether it lists several); logs
    // "lists no <noneWhat>" when it lists none.
    void forEachEntry(const char* noneWhat,
                      const std::function<void(const EntryField&, bool many)>& build);
    void buildStudentList();
    void buildTeacherList();
    PSIPreb* addRow(int kind, QWidget* content);
    bool beginSelection();
    void startRequests(int rightsStatus);
    void PhotoDone(int attempt); // hides the wait view, then counts the photo as done
    void Completed(int attempt);
    void RightsFailed(int attempt);
    void showWait(bool on);

    static QPointer<SelectSubject> s_instance;
    QWidget* m_screen;
    QWidget* m_subjectPage;
    QWidget* m_empty;
    QWidget* m_failed;
    QLabel* m_headText;
    QLabel* m_greeting;
    QLabel* m_prompt;
    QList<PSIPreb*> m_rows;
    int m_attempt = 0;   // each tap starts a new attempt; late replies of an older one are ignored
    bool m_busy = false; // a tapped row's requests are in flight
};

} // namespace zuvo
