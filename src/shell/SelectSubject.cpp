/*
 * Fills the selection screen from the login reply and turns a picked row into an open class.
 * open() chooses the student or teacher page and builds its rows through forEachEntry; a pick
 * enters by Student_SelectSubject or Teacher_SelectSchool, which write it into the shared
 * ControllerSystem session before three requests start. Rights, message count and photo run side
 * by side and report to Completed, which loads the progress screen on the third report. m_busy
 * refuses a second pick meanwhile, and m_attempt tells late replies of an abandoned pick from
 * current ones. Failed rights end the pick; a failed count or photo does not.
 */
#include "SelectSubject.h"
#include "GoSenceTool.h"
#include "PSIPreb.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include <QBoxLayout>
#include <QGridLayout>
#include <QUrl>

namespace zuvo {

// A QPointer does not own the screen controller and reads as null once that object is gone.
QPointer<SelectSubject> SelectSubject::s_instance;

// The screen is also the QObject parent, so it deletes this controller. The newest instance
// replaces an older one in s_instance.
SelectSubject::SelectSubject(QWidget* screen) : QObject(screen), m_screen(screen) {
    setObjectName(QStringLiteral("SelectSubject"));
    s_instance = this;
    SelectSubject_Content = need<QWidget>(screen, QStringLiteral("SelectSubject_Content"));
    SelectSchool_Page = need<QWidget>(screen, QStringLiteral("SelectSchool_Page"));
    SelectSchool_Content = need<QWidget>(screen, QStringLiteral("SelectSchool_Content"));
    ToolImage = need<QWidget>(screen, QStringLiteral("ToolImage"));
    ToolBtn = need<QWidget>(screen, QStringLiteral("ToolBtn"));
    ToolHeadImage = need<QWidget>(screen, QStringLiteral("ToolHeadImage"));
    m_subjectPage = need<QWidget>(screen, QStringLiteral("SelectSubject_Page"));
    m_empty = need<QWidget>(screen, QStringLiteral("EmptyText"));
    m_failed = need<QWidget>(screen, QStringLiteral("SelectFailedPanel"));
    m_headText = need<QLabel>(screen, QStringLiteral("ToolHeadText"));
    m_greeting = need<QLabel>(screen, QStringLiteral("GreetingText"));
    m_prompt = need<QLabel>(screen, QStringLiteral("PromptText"));
    LoadingImage = makeWaitView(screen, QStringLiteral("LoadingImage"));
    // The wait view shares cell 0,0 with whatever the grid already holds there, so it lies over
    // the page instead of taking space beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(screen->layout()))
        grid->addWidget(LoadingImage->view(), 0, 0);
    attachLocalisers(screen);
    m_failed->hide();
    m_empty->hide();
    // Closing the panel needs no other reset, because RightsFailed has already cleared m_busy
    // before showing it.
    connect(need<QPushButton>(screen, QStringLiteral("SelectFailedCloseBtn")),
            &QPushButton::clicked, m_failed, &QWidget::hide);
}

SelectSubject::~SelectSubject() {
    // A newer screen may have registered itself before this one is destroyed; its pointer must
    // survive.
    if (s_instance == this) s_instance = nullptr;
}

QList<PSIPreb*> SelectSubject::rows() const {
    return m_rows;
}

// Reads a whole number, also when it is written as a decimal. "9" passes toInt at once; "9.0"
// fails there but equals its whole part and gives 9; "2.5" gives nullopt. "3000000000" is whole
// yet beyond int, so the range test turns it away before the cast.
std::optional<int> SelectSubject::parseInteger(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok) return v;
    const double d = parseDecimal(text, &ok);
    if (ok && d == double(qint64(d)) && d >= INT_MIN && d <= INT_MAX) return int(d);
    return std::nullopt;
}

// Needs a session whose login reply is already stored, since the rows are built from it directly
// and no request is made here.
void SelectSubject::open() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) {
        logError(QStringLiteral("Selection screen opened without a session"));
        return;
    }
    // Any status other than the exact text "Student" gets the teacher page. GetPhoto reads this
    // flag again later to choose the end of its address.
    IsStudent = s->Status == QLatin1String("Student");
    ToolImage->hide();
    ToolBtn->hide();
    showWait(true);
    // The name goes in after the language is chosen, because its place in the sentence differs
    // between English and Chinese.
    m_greeting->setText(
        s->Name.isEmpty()
            ? tr3(QStringLiteral("Hello!"), QStringLiteral("你好！"), QStringLiteral("你好！"))
            : tr3(QStringLiteral("Hi, %1!"), QStringLiteral("%1，你好！"),
                  QStringLiteral("%1，你好！"))
                  .arg(s->Name));
    m_prompt->setText(IsStudent
                          ? tr3(QStringLiteral("Pick the course you want to study."),
                                QStringLiteral("請選擇要學習的課程。"),
                                QStringLiteral("请选择要学习的课程。"))
                          : tr3(QStringLiteral("Pick the school, class and course you teach."),
                                QStringLiteral("請選擇要進入的分校、班級與課程。"),
                                QStringLiteral("请选择要进入的分校、班级与课程。")));
    if (IsStudent) {
        SelectSchool_Page->hide();
        m_subjectPage->show();
        buildStudentList();
    } else {
        SelectSchool_Page->show();
        m_subjectPage->hide();
        buildTeacherList();
    }
    // Both names are needed for the heading, which shows the class the session already holds from
    // an earlier pick.
    const bool chosen = !s->NowClassName.isEmpty() && !s->NowSchoolName.isEmpty();
    ToolHeadImage->setVisible(chosen);
    if (chosen) m_headText->setText(s->NowSchoolName + QStringLiteral(" · ") + s->NowClassName);
    // Has to follow the list building, as m_rows is what tells whether there was anything to list.
    m_empty->setVisible(m_rows.isEmpty());
    showWait(false);
}

// Index is taken before the row is appended, so it counts from 0 and equals the row's place in
// m_rows.
PSIPreb* SelectSubject::addRow(int kind, QWidget* content) {
    auto* row = new PSIPreb(PSIPreb::Kind(kind), content);
    auto* box = qobject_cast<QBoxLayout*>(content->layout());
    // With two rows and the stretch, count() is 3 and the new row goes in at 2, which keeps the
    // rows in reply order.
    if (box) box->insertWidget(box->count() - 1, row); // before the closing stretch
    row->Index = int(m_rows.size());
    m_rows << row;
    return row;
}

// The length of BranchName sets how many times build runs. With three branches it runs for i = 0
// to 2 and value("ClassName") reads element i of ClassName; with a single plain entry it runs once
// and reads the field itself. The second argument tells build which of the two forms it got.
void SelectSubject::forEachEntry(const char* noneWhat,
                                 const std::function<void(const EntryField&, bool)>& build) {
    // The login reply lists its entries as parallel arrays ("BranchName": [...]), or a single
    // entry as plain values.
    const JsonNode D = ControllerSystem::instance()->UserJSON["DataResponse"];
    const JsonNode branches = D["BranchName"];
    const int n = branches.count();
    if (n == 0 && (branches.isArray() || !D.exists())) {
        logWarning(QStringLiteral("The login reply lists no ") + QLatin1String(noneWhat));
        return;
    }
    const bool many = n > 0;
    // The reader passed to build captures i, many and D by reference, so it must be used during
    // the call and not stored in the row.
    for (int i = 0; i < (many ? n : 1); ++i)
        build([&](const char* key) { return many ? D[key][i].text() : D[key].text(); }, many);
}

void SelectSubject::buildStudentList() {
    forEachEntry("course", [this](const EntryField& value, bool many) {
        PSIPreb* row = addRow(int(PSIPreb::Kind::Student), SelectSubject_Content);
        // Student rows get the fixed status 9; the reply's UserType is kept apart and affects the
        // rights request alone.
        row->Status = 9;
        row->School = value("BranchName");
        row->SchoolCode = value("BranchCode");
        row->Class = value("ClassName");
        row->ClassCode = value("ClassCode");
        row->Subject = value("CourseCode");
        row->UserType = value("UserType");
        // In a list the course code follows the name, as in "Algebra - A1", so courses with the
        // same name can be told apart.
        row->setCaptions(many ? value("CourseName") + QStringLiteral(" - ") + value("CourseCode")
                              : value("CourseName"));
        row->setDetail(row->School, row->Class);
    });
}

void SelectSubject::buildTeacherList() {
    forEachEntry("school", [this](const EntryField& value, bool) {
        PSIPreb* row = addRow(int(PSIPreb::Kind::Teacher), SelectSchool_Content);
        const QString emp = value("EmpStatus");
        const std::optional<int> status = parseInteger(emp);
        if (!status)
            logWarning(
                QStringLiteral("EmpStatus \"%1\" is not a number; row gets status 0").arg(emp));
        // A status of 0 matches no case in GetUnreadCount, so picking such a row sends no message
        // count request.
        row->Status = status.value_or(0);
        row->SchoolCode = value("BranchCode");
        row->ClassCode = value("ClassCode");
        // For teacher rows UserType carries the course name, not a number. Teacher_SelectSchool
        // stores its UserType argument as OldSubject and does not parse it.
        row->UserType = value("CourseName");
        row->setCaptions(value("BranchName"), value("ClassName"), value("CourseCode"));
    });
}

// Claims the screen for one pick. On true the caller must start the requests, since m_busy is
// released only by the third Completed or by RightsFailed.
bool SelectSubject::beginSelection() {
    if (m_busy) {
        logInfo(QStringLiteral("A class is already being opened; tap ignored"));
        return false;
    }
    m_busy = true;
    // From here on, callbacks holding an earlier number no longer match.
    ++m_attempt;
    DownloadOK = 0;
    m_failed->hide();
    return true;
}

void SelectSubject::Student_SelectSubject(int Index, int Status, const QString& School,
                                          const QString& SchoolCode, const QString& Class,
                                          const QString& ClassCode, const QString& Subject,
                                          const QString& UserType) {
    ControllerSystem* s = ControllerSystem::instance();
    // The session is tested first, so a missing one cannot leave m_busy set with no request to
    // clear it.
    if (!s || !beginSelection()) return;
    // UserType overrides the status for the rights request only. With Status 9 and UserType "2",
    // rights are asked for 2 while Status_ID, and so the message count, stays at 9. An empty or
    // unreadable UserType falls back to Status.
    int rightsStatus = Status;
    if (!UserType.isEmpty()) {
        const std::optional<int> t = parseInteger(UserType);
        if (t)
            rightsStatus = *t;
        else
            logWarning(
                QStringLiteral("UserType \"%1\" is not a number; asking for the rights of %2")
                    .arg(UserType)
                    .arg(Status));
    }
    // These fields must be set before startRequests, because GetUnreadCount builds its address
    // from them.
    s->Status_ID = Status;
    s->NowSchoolIndex = Index;
    s->NowSchoolName = School;
    s->NowSchoolCode = SchoolCode;
    s->NowClassName = Class;
    s->NowClassCode = ClassCode;
    s->NowSubject = Subject;
    startRequests(rightsStatus);
}

void SelectSubject::Teacher_SelectSchool(int Status, int SchoolIndex, const QString& SchoolCode,
                                         const QString& ClassCode, QLabel* SchoolName,
                                         QLabel* ClassName, QLabel* CourseName,
                                         const QString& UserType) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s || !beginSelection()) return;
    s->Status_ID = Status;
    s->NowSchoolIndex = SchoolIndex;
    // The names are read back from the labels, so a change to how the captions are worded would
    // also change what the session stores.
    s->NowSchoolName = textOf(SchoolName);
    s->NowSchoolCode = SchoolCode;
    s->NowClassName = textOf(ClassName);
    s->NowClassCode = ClassCode;
    s->NowSubject = textOf(CourseName);
    s->OldSubject = UserType;
    startRequests(Status);
}

// Each of the three calls accounts for one report to Completed; adding or removing one means
// changing the limit of 3 there.
void SelectSubject::startRequests(int rightsStatus) {
    GetRight(rightsStatus);
    GetUnreadCount();
    GetPhoto();
}

void SelectSubject::GetRight(int Status_ID) {
    ControllerSystem* s = ControllerSystem::instance();
    showWait(true);
    // The number is copied into the callback, as m_attempt may have moved on by the time the reply
    // arrives.
    const int attempt = m_attempt;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appLogin/getRights/") +
                QString::number(Status_ID),
            this, [this, attempt](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Rights request failed: ") + r.error);
                    RightsFailed(attempt);
                    return;
                }
                const JsonNode rights = readReply(r, QStringLiteral("rights"));
                // An empty reply leaves the earlier rights in place and still counts as done.
                if (rights.count() > 0)
                    ControllerSystem::instance()->UserRights.fillFrom(rights);
                else
                    logWarning(QStringLiteral("Rights reply holds no entries; rights unchanged"));
                Completed(attempt);
            });
}

// Statuses 2, 3 and 9 ask for unread messages and status 1 for uninspected ones, with the status
// added at the end. For status 9, school S1, class C1 and account u1 the path ends in
// unreadCount/S1/C1/u1.
void SelectSubject::GetUnreadCount() {
    ControllerSystem* s = ControllerSystem::instance();
    showWait(true);
    const int attempt = m_attempt;
    const int id = s->Status_ID;
    QString url;
    if (id == 2 || id == 3 || id == 9)
        url = s->GetApiPath() + QStringLiteral("/api/appMessage/unreadCount/") + s->NowSchoolCode +
              "/" + s->NowClassCode + "/" + s->Account;
    else if (id == 1)
        url = s->GetApiPath() + QStringLiteral("/api/appMessage/uninspectMessage/") +
              s->NowSchoolCode + "/" + s->NowClassCode + "/" + s->Account + "/" +
              QString::number(id);
    if (url.isEmpty()) {
        // This status gets no message count; a count left by an earlier pick (another class,
        // or the user signed in before) is not this user's to show.
        s->MsgCount = QString();
        // Reports at once, since no reply will come to do it.
        Completed(attempt);
        return;
    }
    httpGet(url, this, [this, attempt](const Reply& r) {
        if (attempt != m_attempt) return; // an abandoned pick: its count is another class's
        if (r.failed)
            logWarning(QStringLiteral("Message count request failed: ") + r.text());
        else
            ControllerSystem::instance()->MsgCount =
                readReply(r, QStringLiteral("message count"))[4].text();
        // Reached after a failure too, so a missing count does not keep the user out of the class.
        Completed(attempt);
    });
}

// First of two steps: this reply is text naming the photo's path, and DownloadPhoto then fetches
// the picture. Whichever branch ends the chain calls PhotoDone once, so both steps together make
// one report.
void SelectSubject::GetPhoto() {
    ControllerSystem* s = ControllerSystem::instance();
    showWait(true);
    const int attempt = m_attempt;
    const QString url = s->GetApiPath() + QStringLiteral("/api/appLogin/getPhoto/") + s->Account +
                        "/" + (IsStudent ? QStringLiteral("9") : QStringLiteral("3"));
    downloadTexture(url, this, [this, attempt](const Reply& r) {
        if (attempt != m_attempt) return;
        ControllerSystem* s = ControllerSystem::instance();
        if (r.failed) {
            // Without a path there is no photo to fetch. The photo held now may be that of the
            // user signed in before on this device, so the default picture stands in.
            logWarning(QStringLiteral("Photo path request failed: ") + r.error);
            s->HeadShot = s->DefalutImage;
            PhotoDone(attempt);
            return;
        }
        const QString text = r.text().trimmed();
        // The reply keeps its JSON quotes, so they are part of the comparison; they are stripped
        // below before the path is used.
        if (text == QLatin1String("\"no photo\"")) {
            s->HeadShot = s->DefalutImage;
            PhotoDone(attempt);
            return;
        }
        DownloadPhoto(QString(text).remove(QLatin1Char('"')));
    });
}

void SelectSubject::DownloadPhoto(const QString& Path) {
    ControllerSystem* s = ControllerSystem::instance();
    const int attempt = m_attempt;
    // The photo path comes from the server; it may only lead to the API host itself.
    const QString url = Path.isEmpty() || Path == QLatin1String("null")
                            ? QString()
                            : serverUrl(Path, QStringLiteral("photo"));
    // A null string stands for an empty path, the text "null" and a path for which serverUrl
    // returns a null string.
    if (url.isNull()) {
        logWarning(
            QStringLiteral("Photo path is not a path on the API host; using the default picture"));
        s->HeadShot = s->DefalutImage;
        PhotoDone(attempt);
        return;
    }
    downloadTexture(url, this, [this, attempt](const Reply& r) {
        ControllerSystem* s = ControllerSystem::instance();
        // Only a lost connection keeps the photo; an HTTP error page is a reply like any
        // other, and a reply that is "null" or no picture means there is no usable photo.
        if (r.failed && r.status == 0) {
            // HeadShot is left alone here. A 404, by contrast, has a non-zero status and goes on
            // to the picture test.
            logWarning(QStringLiteral("Photo download failed: ") + r.error);
        } else if (r.picture.isNull()) {
            // The text "null" is an expected answer for no photo, so it is not logged.
            if (r.text() != QLatin1String("null"))
                logWarning(QStringLiteral("Photo reply is not a picture (") +
                           (r.failed ? r.error : QStringLiteral("undecodable")) +
                           QStringLiteral("); using the default picture"));
            s->HeadShot = s->DefalutImage;
        } else {
            s->HeadShot = r.picture;
        }
        PhotoDone(attempt);
    });
}

void SelectSubject::PhotoDone(int attempt) {
    // The photo's end takes the wait view down even while the rights or the count are still
    // under way; a tap meanwhile is still refused until the attempt ends.
    if (attempt == m_attempt) showWait(false);
    // Completed checks the attempt itself, so a late call is harmless to the count.
    Completed(attempt);
}

void SelectSubject::Completed(int attempt) {
    if (attempt != m_attempt) return;
    // The reports may come in any order: the first two make 1 and 2 and return, the third makes 3
    // and goes on.
    if (++DownloadOK < 3) return;
    // Released before the screen change, so the rows can be tapped again if there is no screens
    // object to load the next one.
    m_busy = false;
    showWait(false);
    if (platform().screens) platform().screens->load(QString::fromLatin1(ScreenName::Progress));
}

void SelectSubject::RightsFailed(int attempt) {
    if (attempt != m_attempt) return;
    // Without the rights the count can never reach 3: end this attempt and let the user tap
    // the row again. Replies of the abandoned attempt no longer count.
    ++m_attempt;
    // If attempt 4 fails, m_attempt is now 5 and its late count and photo replies are ignored; the
    // next tap makes it 6.
    DownloadOK = 0;
    m_busy = false;
    showWait(false);
    m_failed->show();
    m_failed->raise();
}

// A plain switch, not a counter: one false undoes the several true calls made by the requests.
// Raising puts the view above siblings that were added or raised later.
void SelectSubject::showWait(bool on) {
    QWidget* v = LoadingImage->view();
    v->setVisible(on);
    if (on) v->raise();
}

} // namespace zuvo
