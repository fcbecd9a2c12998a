#include "LearnRecTeacherSystem.h"
#include "RecordTexts.h"
#include "TeacherTexts.h"
#include "app/ClassRoster.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/GoSenceTool.h"
#include "shell/SectionScreen.h"
#include "ui/PageStack.h"
#include "ui/RecordRows.h"
#include "ui/ui_LearnRecTeacher.h"
#include "ui/ui_TeacherStars.h"
#include <QGridLayout>
#include <QRegularExpressionValidator>

namespace zuvo {

// Set by the constructor, so the object built last is the one found here. As a QPointer it turns
// null by itself when that object is destroyed.
QPointer<LearnRecTeacherSystem> LearnRecTeacherSystem::instance;

namespace {
// Lower bound in pixels for downloaded photos: DownloadPhoto takes the larger of this and the
// label's width, so a 40-pixel label still gets an 88-pixel picture, and a 120-pixel one gets 120.
constexpr int kPhotoSize = 88;

// Dereferences the instance without a test, so the controller has to exist before a method here
// asks for rights, class codes or the default picture.
ControllerSystem& session() {
    return *ControllerSystem::instance();
}

// An integer shown on a label ("0" when it is not one).
qint64 shownInt(const QLabel* l) {
    // The star pages read their balances back from label text. A null label or one without a
    // number counts as zero stars, which makes RewardStarBtn refuse any amount.
    return l ? l->text().trimmed().toLongLong() : 0;
}
} // namespace

LearnRecTeacherSystem::LearnRecTeacherSystem(QWidget* teacherSence, QWidget* loading,
                                             StudentRecord* record)
    : QObject(teacherSence), LoadingImage(loading), m_record(record) {
    setObjectName(QStringLiteral("LearnRecTeacherSystem"));
    instance = this;
    // The teacher pages lie on top of each other in the view's grid; one shows at a time.
    auto* grid = qobject_cast<QGridLayout*>(teacherSence->layout());
    if (!grid) {
        delete teacherSence->layout();
        grid = new QGridLayout(teacherSence);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    Ui::LearnRecTeacher frame;
    Ui::TeacherStars stars;
    QWidget* framePages = new QWidget(teacherSence);
    frame.setupUi(framePages);
    grid->addWidget(framePages, 0, 0);
    QWidget* starPages = new QWidget(teacherSence);
    stars.setupUi(starPages);
    grid->addWidget(starPages, 0, 0);
    prepareView(teacherSence);
    followPages(framePages);
    followPages(starPages);

    lookUpRosterAndStars(framePages, starPages);

    buildGradePages(teacherSence);
    buildReportPages(teacherSence);
    m_pages = {ToolImage,         PresonalRecord_View, StudentRecord_View,
               ClassRecord_View,  RewardStar_View,     Reward_View,
               RewardRecord_View, GradeInput_View,     PersonalGrade_View};

    // The one student's record pages live in the student-record page.
    QWidget* recordPages = m_record->recordView();
    need<QWidget>(StudentRecord_View, QStringLiteral("StudentRecord_Slot"))
        ->layout()
        ->addWidget(recordPages);
    recordPages->show();

    connectTools(teacherSence, framePages, starPages);

    for (QWidget* l :
         {SelectStudent_Content, ClassRecord_Content, RewardStar_Content, RewardRecord_Content})
        showEmptyState(l, true);
    OpenToolMenu();
}

LearnRecTeacherSystem::~LearnRecTeacherSystem() = default;

// The widgets of the tool menu, the roster and record pages and the star pages.
void LearnRecTeacherSystem::lookUpRosterAndStars(QWidget* framePages, QWidget* starPages) {
    ToolImage = need<QWidget>(framePages, QStringLiteral("ToolImage"));
    ToolBtn = need<QWidget>(framePages, QStringLiteral("ToolBtn"));
    HomeworkRateText = need<QLabel>(framePages, QStringLiteral("HomeworkRateText"));
    HeartingRateText = need<QLabel>(framePages, QStringLiteral("HeartingRateText"));
    QuizRateText = need<QLabel>(framePages, QStringLiteral("QuizRateText"));
    ExamRateText = need<QLabel>(framePages, QStringLiteral("ExamRateText"));
    PresonalRecord_View = need<QWidget>(framePages, QStringLiteral("PresonalRecord_View"));
    SelectStudent_Content = need<QWidget>(framePages, QStringLiteral("SelectStudent_Content"));
    StudentRecord_View = need<QWidget>(framePages, QStringLiteral("StudentRecord_View"));
    StudentPhoto = need<QLabel>(StudentRecord_View, QStringLiteral("StudentPhoto"));
    StudentNameText = need<QLabel>(framePages, QStringLiteral("StudentNameText"));
    StudentNameText2 = need<QLabel>(framePages, QStringLiteral("StudentNameText2"));
    ClassRecord_View = need<QWidget>(framePages, QStringLiteral("ClassRecord_View"));
    ClassRecord_Content = need<QWidget>(framePages, QStringLiteral("ClassRecord_Content"));
    RewardStar_View = need<QWidget>(starPages, QStringLiteral("RewardStar_View"));
    RewardStar_Content = need<QWidget>(starPages, QStringLiteral("RewardStar_Content"));
    Reward_View = need<QWidget>(starPages, QStringLiteral("Reward_View"));
    Reward_Photo = need<QLabel>(starPages, QStringLiteral("Reward_Photo"));
    Reward_Name = need<QLabel>(starPages, QStringLiteral("Reward_Name"));
    Reward_Name2 = need<QLabel>(starPages, QStringLiteral("Reward_Name2"));
    Reward_StarAmount = need<QLabel>(starPages, QStringLiteral("Reward_StarAmount"));
    Reward_InputPoint = need<QLineEdit>(starPages, QStringLiteral("Reward_InputPoint"));
    RewardRecord_View = need<QWidget>(starPages, QStringLiteral("RewardRecord_View"));
    RewardRecord_Name = need<QLabel>(starPages, QStringLiteral("RewardRecord_Name"));
    RewardRecord_Amount = need<QLabel>(starPages, QStringLiteral("RewardRecord_Amount"));
    RewardRecord_Content = need<QWidget>(starPages, QStringLiteral("RewardRecord_Content"));
}

// The tool menu's buttons, the back buttons and the redemption input.
void LearnRecTeacherSystem::connectTools(QWidget* teacherSence, QWidget* framePages,
                                         QWidget* starPages) {
    const struct {
        const char* name;
        void (LearnRecTeacherSystem::*op)();
    } tools[] = {
        {"Tool_PersonalRecord", &LearnRecTeacherSystem::DownloadSelectStudent},
        {"Tool_ClassRecord", &LearnRecTeacherSystem::DownloadClassRecord},
        {"Tool_RewardStar", &LearnRecTeacherSystem::DowloadRewardStar_AllStudent},
        {"Tool_PersonalGrade", &LearnRecTeacherSystem::DownloadSelectStudent2},
        {"PresonalRecord_Back", &LearnRecTeacherSystem::OpenToolMenu},
        {"ClassRecord_Back", &LearnRecTeacherSystem::OpenToolMenu},
        {"RewardStar_Back", &LearnRecTeacherSystem::OpenToolMenu},
        {"RewardStar_Btn", &LearnRecTeacherSystem::RewardStarBtn},
        {"RewardRecord_Btn", &LearnRecTeacherSystem::OpenRewardRecord},
        {"RewardRecord_Back", &LearnRecTeacherSystem::RewardRecordBack},
    };
    for (const auto& t : tools)
        connect(need<QPushButton>(teacherSence, QString::fromLatin1(t.name)), &QPushButton::clicked,
                this, [this, op = t.op] { (this->*op)(); });
    connect(need<QPushButton>(framePages, QStringLiteral("StudentRecord_Back")),
            &QPushButton::clicked, this, [this] { showPage(PresonalRecord_View); });
    connect(need<QPushButton>(starPages, QStringLiteral("Reward_Close")), &QPushButton::clicked,
            Reward_View, &QWidget::hide);
    // Digits only: an amount is a whole number of stars, never negative.
    Reward_InputPoint->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), Reward_InputPoint));
    Reward_InputPoint->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(Reward_InputPoint, &QLineEdit::textChanged, this, [this] { CheckRewardInput(); });
    connect(Reward_InputPoint, &QLineEdit::returnPressed, this, [this] { RewardStarBtn(); });
    setAccessible(Reward_InputPoint,
                  tr3(QStringLiteral("Stars to redeem"), QStringLiteral("兌換星星數"),
                      QStringLiteral("兑换星星数")));
    Reward_InputPoint->setPlaceholderText(Reward_InputPoint->accessibleName());
}

// Raised as well as shown, because showPage raises pages and could leave the wait underneath.
// Calls are not counted: a single hideWait ends the wait however many showWait calls came before.
void LearnRecTeacherSystem::showWait() {
    if (!LoadingImage) return;
    LoadingImage->show();
    LoadingImage->raise();
}

void LearnRecTeacherSystem::hideWait() {
    if (LoadingImage) LoadingImage->hide();
}

// Zero is the one value that refuses; any other passes. Callers test this before startPage, so a
// refusal leaves the current page and its pending replies as they were.
bool LearnRecTeacherSystem::allowed(int right, const char* name) {
    if (right != 0) return true;
    logInfo(QStringLiteral("No right: ") + QString::fromLatin1(name));
    if (GoSenceTool* menu = GoSenceTool::instane()) menu->ShowNoRight();
    return false;
}

// Leaves the menu and makes replies to earlier requests stale. It has to run before getForPage,
// which copies the ticket when it sends: if the ticket goes from 4 to 5 here, a reply asked for
// under 4 is dropped.
int LearnRecTeacherSystem::startPage() {
    ToolImage->hide();
    ToolBtn->hide();
    return ++m_pageTicket;
}

// Expects a non-null page from m_pages. It does not touch the ticket, so moving between pages this
// way leaves pending replies valid.
void LearnRecTeacherSystem::showPage(QWidget* page) {
    for (QWidget* p : m_pages)
        p->setVisible(p == page);
    page->raise();
}

// The wait is hidden here because the replies made stale by the new ticket return without hiding
// it. ToolBtn is shown separately since showPage does not handle it.
void LearnRecTeacherSystem::OpenToolMenu() {
    ++m_pageTicket; // whatever was still loading belongs to a page that was left
    showPage(ToolImage);
    ToolBtn->show();
    hideWait();
}

// Sends a request on behalf of the current page and passes the reply to the given method if that
// page is still current. Callers take their ticket with startPage first.
void LearnRecTeacherSystem::getForPage(const QString& url, const QString& what,
                                       void (LearnRecTeacherSystem::*handler)(const Reply&)) {
    apiCalling* api = apiCalling::instance();
    if (!api) {
        logError(QStringLiteral("No shared requester"));
        return;
    }
    // Copied by value at sending time. The lambda compares this copy with the member as it stands
    // when the reply comes in.
    const int ticket = m_pageTicket;
    api->Get(
        url,
        [this, ticket, what, handler](const Reply& r) {
            // The wait is left alone on this path, as it may by now belong to the page that
            // replaced this one.
            if (ticket != m_pageTicket) {
                logInfo(QStringLiteral("Late %1 reply ignored: the page was left").arg(what));
                return;
            }
            (this->*handler)(r);
        },
        this);
}

// Shared by the student list and the star list, so both read the same roster. The codes are taken
// from the session at each call, and a change of class takes effect with the next load.
QString LearnRecTeacherSystem::rosterUrl() const {
    const ControllerSystem& s = session();
    return apiBase() + QStringLiteral("/api/appStudents/getStudentsByClass/") + s.NowSchoolCode +
           QLatin1Char('/') + s.NowClassCode;
}

// Maps a list code to its rows and the widget that holds them. The pointer returned is to the
// member itself, so the caller can empty it in place.
QList<QWidget*>* LearnRecTeacherSystem::list(int code, QWidget** content) {
    switch (code) {
    case 0:
        *content = SelectStudent_Content;
        return &SelectStudentItem;
    case 1:
        *content = ClassRecord_Content;
        return &ClassRecordItem;
    case 2:
        *content = RewardStar_Content;
        return &RewardStarItem;
    case 3:
        *content = RewardRecord_Content;
        return &RewardRecordItem;
    case 5:
        *content = GradeInput_BookContent;
        return &GradeInputBook;
    case 6:
        *content = GradeInput_Content;
        return &GradeInputItem;
    case 7:
        *content = PersonalGrade_Select_Content;
        return &PersonalGrade_SelectItem;
    case 8:
        *content = PersonalGrade_ReportContent;
        return &PersonalGradeReport;
    case 9:
        *content = PersonalGrade_Content;
        return &PersonalGradeItem;
    // Codes 10 to 12 have rows but no single container, so the caller receives a null content
    // along with a valid list.
    case 10:
        *content = nullptr;
        return &ClassGradeReport;
    case 11:
        *content = nullptr;
        return &ClassGradeBook;
    case 12:
        *content = nullptr;
        return &ClassGradeItem;
    case 42:
        *content = GradeInput_UnitContent;
        return &GradeInputUnit;
    // An unmapped code such as 4 gives null and leaves *content as the caller set it; Clear then
    // does nothing.
    default:
        return nullptr;
    }
}

// Reply handlers call this before adding rows. Without it a reload would append to the old list,
// and row positions would no longer match the entries.
void LearnRecTeacherSystem::Clear(int ClearView) {
    QWidget* content = nullptr;
    if (QList<QWidget*>* rows = list(ClearView, &content)) clearListRows(content, *rows);
}

// ---- grade weights --------------------------------------------------------------------------

void LearnRecTeacherSystem::DownLoadRate() {
    const ControllerSystem& s = session();
    showWait();
    // Sent directly instead of through getForPage: the weights are kept in members, and the reply
    // is applied whichever page is in front when it arrives.
    apiCalling::instance()->Get(
        apiBase() + QStringLiteral("/api/appScore/getRate/") + s.NowSchoolCode + QLatin1Char('/') +
            s.NowClassCode,
        [this](const Reply& r) { GetRate(r); }, this);
}

void LearnRecTeacherSystem::GetRate(const Reply& result) {
    const JsonNode data = readReply(result, QStringLiteral("grade weights"))[0]["DataResponse"];
    const char* keys[4] = {"Score01", "Score02", "Score03", "Score04"};
    float* fields[4] = {&HomeWorkRate, &OLTRate, &QuizRate, &TestRate};
    QLabel* labels[4] = {HomeworkRateText, HeartingRateText, QuizRateText, ExamRateText};
    std::optional<float> read[4];
    bool valid = data["LoginResult"] == "驗證成功";
    for (int i = 0; i < 4 && valid; ++i) {
        read[i] = rateFraction(data[keys[i]].text());
        valid = read[i].has_value();
    }
    if (!valid) {
        // All four or none: a half-read set of weights would weigh the report wrongly.
        logWarning(QStringLiteral("取得成績比率失敗"));
    } else {
        for (int i = 0; i < 4; ++i) {
            *fields[i] = *read[i];
            labels[i]->setText(rateLabel(data[keys[i]].text()));
        }
    }
    hideWait();
}

// ---- roster and one student's record -------------------------------------------------------

void LearnRecTeacherSystem::DownloadSelectStudent() {
    // The right is checked before startPage, so that a refused teacher keeps the menu on screen.
    if (!allowed(session().UserRights.record_person, "record_person")) return;
    startPage();
    showWait();
    filepath = rosterUrl();
    getForPage(filepath, QStringLiteral("roster"), &LearnRecTeacherSystem::OpenSelectStudent);
}

void LearnRecTeacherSystem::OpenSelectStudent(const Reply& result) {
    showPage(PresonalRecord_View);
    Clear(0);
    const QList<RosterStudent> students = readClassRoster(
        readReply(result, QStringLiteral("class roster")), LoneStudentWithoutId::Keep);
    for (int i = 0; i < students.size(); ++i) {
        const RosterStudent& st = students[i];
        QWidget* row = newSelectStudentPreb(SelectStudent_Content);
        LearnRecTeachPreb* p = bindRosterRow(row, QStringLiteral("Student"), i, st);
        p->StudentPWD = st.password;
        p->NameText->setText(st.englishName);
        if (p->Name2Text) p->Name2Text->setText(st.realName);
        row->setAccessibleName(st.englishName + QLatin1Char(' ') + st.realName);
        addListRow(SelectStudent_Content, row);
        SelectStudentItem << row;
        DownloadPhoto(apiBase() + QStringLiteral("/api/appLogin/getPhoto/") + st.id +
                          QStringLiteral("/9"),
                      p->StudentPhoto, p);
    }
    hideWait();
}

// StudentIndex is a position in SelectStudentItem: with 30 rows, 0 to 29 are accepted and anything
// else is logged and ignored before the page changes.
void LearnRecTeacherSystem::OpenStudentRecord(int StudentIndex) {
    if (StudentIndex < 0 || StudentIndex >= SelectStudentItem.size()) {
        logWarning(QStringLiteral("No roster row %1").arg(StudentIndex));
        return;
    }
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(SelectStudentItem[StudentIndex]);
    showPage(StudentRecord_View);
    StudentId = p->StudentID;
    StudentPWD = p->StudentPWD;
    StudentNameText->setText(p->ChineseName);
    StudentNameText2->setText(p->EnglishName);
    // The row has a photo only after its download succeeded; until then the default picture is
    // used. A photo that arrives later updates the row's label, not this one.
    StudentPhoto->setPixmap(
        roundPhoto(p->photo.isNull() ? session().DefalutImage : p->photo, StudentPhoto->width()));
    m_record->ShowRecordOf(RecordStudent{StudentId, StudentPWD, true});
}

void LearnRecTeacherSystem::StudentRecord_ChangeItem(int TargetUnit) {
    m_record->ChangeItem(TargetUnit);
}

void LearnRecTeacherSystem::StudentRecord_LoadUnit(int Indxe) {
    m_record->LoadUnit(Indxe);
}

// ---- class log times ------------------------------------------------------------------------

void LearnRecTeacherSystem::DownloadClassRecord() {
    // Same sequence as the roster load, but under its own right: check, new ticket, wait, request.
    if (!allowed(session().UserRights.record_class, "record_class")) return;
    const ControllerSystem& s = session();
    startPage();
    showWait();
    filepath = apiBase() + QStringLiteral("/api/appStudents/getLogTimeByClass/") + s.NowSchoolCode +
               QLatin1Char('/') + s.NowClassCode;
    getForPage(filepath, QStringLiteral("log-time"), &LearnRecTeacherSystem::OpenClassRecord);
}

void LearnRecTeacherSystem::OpenClassRecord(const Reply& result) {
    showPage(ClassRecord_View);
    Clear(1);
    const JsonNode all = readReply(result, QStringLiteral("class log time"));
    for (int i = 0; i < all.count(); ++i) {
        const JsonNode e = all[i];
        qint64 seconds = 0;
        if (!readWholeNumber(e["totalTime"], &seconds)) {
            logWarning(QStringLiteral("Log time: \"totalTime\" is not an integer"));
            break;
        }
        QWidget* row = newClassRecordItemPreb(ClassRecord_Content);
        LearnRecTeachPreb* p = studentRow(row, QStringLiteral("LogTime"), i, e);
        p->LoginLastData->setText(datePart(e["lastDate"].text()));
        p->TotalTime->setText(logTimeText(seconds));
        row->setAccessibleName(p->NameText->text() + QStringLiteral(", ") + p->TotalTime->text());
        addListRow(ClassRecord_Content, row);
        ClassRecordItem << row;
    }
    hideWait();
}

// ---- photos ---------------------------------------------------------------------------------

void LearnRecTeacherSystem::DownloadPhoto(const QString& Path, QLabel* Image,
                                          LearnRecTeachPreb* holder) {
    if (!Image) return;
    const int size = std::max(Image->width(), kPhotoSize);
    Image->setPixmap(roundPhoto(session().DefalutImage, size));
    // A label that gets a newer photo drops the older one still on its way.
    const int ticket = ++m_photoTicket[Image];
    QPointer<LearnRecTeachPreb> keep(holder);
    auto current = [this, Image, ticket] { return m_photoTicket.value(Image) == ticket; };
    showWait();
    downloadTexture(Path, Image, [this, Image, size, keep, current](const Reply& r) {
        if (!current()) return;
        if (r.failed) {
            logWarning(QStringLiteral("Student photo path request failed: ") + r.error);
            hideWait();
            return;
        }
        const QString text = r.text().trimmed();
        if (text == QLatin1String("\"no photo\"")) {
            logInfo(QStringLiteral("無照片記錄"));
            hideWait();
            return;
        }
        const QString path =
            text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))
                ? text.mid(1, text.size() - 2)
                : text;
        const QString url = serverUrl(path, QStringLiteral("student photo"));
        if (url.isNull() || path.isEmpty() || path == QLatin1String("null")) {
            hideWait();
            return;
        }
        downloadTexture(url, Image, [this, Image, size, keep, current](const Reply& t) {
            if (!current()) return;
            if (t.failed)
                logWarning(QStringLiteral("Student photo download failed: ") + t.error);
            else if (t.text() == QLatin1String("null") || t.picture.isNull())
                Image->setPixmap(roundPhoto(session().DefalutImage, size));
            else {
                Image->setPixmap(roundPhoto(t.picture, size));
                if (keep) keep->photo = t.picture;
            }
            hideWait();
        });
    });
}

// ---- reward stars ---------------------------------------------------------------------------

void LearnRecTeacherSystem::DowloadRewardStar_AllStudent() {
    // Serves as the first load and as the refresh after a redemption or on leaving the history.
    // Each run takes a new ticket, which makes an earlier list still loading stale.
    if (!allowed(session().UserRights.record_star, "record_star")) return;
    startPage();
    showWait();
    getForPage(rosterUrl(), QStringLiteral("roster"), &LearnRecTeacherSystem::OpenRewardStar);
}

void LearnRecTeacherSystem::OpenRewardStar(const Reply& result) {
    AllStudentJSON = readReply(result, QStringLiteral("class roster"));
    showPage(RewardStar_View);
    Clear(2);
    const QList<RosterStudent> students =
        readClassRoster(AllStudentJSON, LoneStudentWithoutId::Keep);
    for (int i = 0; i < students.size(); ++i) {
        QWidget* row = newRewardStarItemPreb(RewardStar_Content);
        LearnRecTeachPreb* p = bindRosterRow(row, QStringLiteral("Stars"), i, students[i]);
        p->IndexText->setText(rowNumber(i));
        p->NameText->setText(students[i].realName);
        p->Name2Text->setText(students[i].englishName);
        // The row's button shows only an arrow: screen readers say what it opens.
        setAccessible(row->findChild<QWidget*>(QStringLiteral("OpenRewadViewBtn")),
                      tr3(QStringLiteral("Redeem stars: "), QStringLiteral("兌換星星："),
                          QStringLiteral("兑换星星：")) +
                          students[i].realName + QLatin1Char(' ') + students[i].englishName);
        addListRow(RewardStar_Content, row);
        RewardStarItem << row;
        GetStudentStar(p);
    }
    hideWait();
}

void LearnRecTeacherSystem::GetStudentStar(LearnRecTeachPreb* Student) {
    httpGet(
        apiBase() + QStringLiteral("/api/appStudents/getStars/") + Student->StudentID,
        Student->row(), [Student](const Reply& r) {
            if (r.failed) {
                logWarning(QStringLiteral("Star summary request failed: ") + r.error);
                return;
            }
            StarSummary s;
            if (!readStarSummary(readReply(r, QStringLiteral("star summary")), &s)) {
                logWarning(QStringLiteral("Star summary holds a number that is not an integer"));
                return;
            }
            Student->AllStarText->setText(QString::number(s.earned));
            Student->RedeemedText->setText(QString::number(s.spent));
            Student->RemainingText->setText(QString::number(s.left));
            Student->row()->setAccessibleName(Student->NameText->text() + QLatin1Char(' ') +
                                              Student->Name2Text->text() + QStringLiteral(", ") +
                                              Student->RemainingText->text());
        });
}

// Null while no star row has been chosen, so the methods that can run at such a time test the
// result.
LearnRecTeachPreb* LearnRecTeacherSystem::starRow() const {
    return NowStudentPreb ? LearnRecTeachPreb::of(NowStudentPreb) : nullptr;
}

// The parameter is a row position in RewardStarItem and hides the member of the same name, which
// holds a student's id. The dialog is shown without showPage so that the star list stays visible
// beneath it.
void LearnRecTeacherSystem::OpenReward_View(int StudentId) {
    if (StudentId < 0 || StudentId >= RewardStarItem.size()) {
        logWarning(QStringLiteral("No star row %1").arg(StudentId));
        return;
    }
    NowStudentPreb = RewardStarItem[StudentId];
    const LearnRecTeachPreb* p = starRow();
    Reward_View->show();
    Reward_View->raise();
    Reward_Name->setText(p->NameText->text());
    Reward_Name2->setText(p->Name2Text->text());
    Reward_StarAmount->setText(p->RemainingText->text());
    // No holder is passed, so this picture fills the dialog's label and is not stored on the row.
    DownloadPhoto(apiBase() + QStringLiteral("/api/appLogin/getPhoto/") + p->StudentID +
                      QStringLiteral("/9"),
                  Reward_Photo);
    Reward_InputPoint->clear();
    // Removes the mark left by a refused amount; clearing the text alone does not reset it.
    setStyleProperty(Reward_InputPoint, "invalid", false);
    Reward_InputPoint->setFocus();
}

// Runs on each change of the text. With 50 stars left, 5 stays but 51 empties the whole field.
// That clear triggers this method again, and the test for empty text ends the recursion. Zero gets
// through here and is refused by RewardStarBtn.
void LearnRecTeacherSystem::CheckRewardInput() {
    const QString typed = Reward_InputPoint->text();
    if (typed.isEmpty()) return;
    if (typed.toLongLong() > shownInt(Reward_StarAmount)) Reward_InputPoint->clear();
}

void LearnRecTeacherSystem::RewardStarBtn() {
    const QString typed = Reward_InputPoint->text().trimmed();
    if (typed.isEmpty()) return;
    bool ok = false;
    const qint64 amount = typed.toLongLong(&ok);
    LearnRecTeachPreb* p = starRow();
    // A redemption is a positive number of stars the student still has.
    if (!ok || amount <= 0 || amount > shownInt(Reward_StarAmount) || !p) {
        logInfo(QStringLiteral("Redemption refused: the amount must be 1 to the stars left"));
        Reward_InputPoint->clear();
        setStyleProperty(Reward_InputPoint, "invalid", true);
        return;
    }
    Reward_View->hide();
    showWait();
    Form form;
    form.add(QStringLiteral("userId"), p->StudentID)
        .add(QStringLiteral("value"), QString::number(amount));
    const int page = m_pageTicket;
    formPost(apiBase() + QStringLiteral("/api/appStudents/addStarChange"), form, this,
             [this, page](const Reply& r) {
                 if (r.failed) {
                     logWarning(QStringLiteral("Redemption failed: ") + r.error);
                 } else if (page != m_pageTicket) {
                     // The teacher went elsewhere meanwhile: the star list is not brought back,
                     // and the wait belongs to the page now in front.
                     logInfo(QStringLiteral("Redemption (star list left): ") + r.text());
                     return;
                 } else {
                     logInfo(QStringLiteral("Redemption: ") + r.text());
                     DowloadRewardStar_AllStudent();
                     return; // the reload hides the wait when its list is in
                 }
                 hideWait();
             });
}

void LearnRecTeacherSystem::OpenRewardRecord() {
    LearnRecTeachPreb* p = starRow();
    if (!p) return;
    showWait();
    showPage(RewardRecord_View);
    RewardRecord_Name->setText(p->NameText->text() + QLatin1Char(' ') + p->Name2Text->text());
    RewardRecord_Amount->setText(p->RemainingText->text());
    const int ticket = ++m_historyTicket;
    httpGet(apiBase() + QStringLiteral("/api/appStudents/getStarHistoryById/") + p->StudentID, this,
            [this, ticket](const Reply& r) {
                if (ticket != m_historyTicket) return; // another student's history is on show
                if (r.failed) {
                    logWarning(QStringLiteral("Star history request failed: ") + r.error);
                    hideWait();
                    return;
                }
                Clear(3);
                const JsonNode all = readReply(r, QStringLiteral("star history"));
                for (int i = 0; i < all.count(); ++i) {
                    qint64 value = 0, id = 0;
                    if (!readWholeNumber(all[i]["value"], &value) ||
                        !readWholeNumber(all[i]["Id"], &id)) {
                        logWarning(
                            QStringLiteral("Star history: \"value\" or \"Id\" is not an integer"));
                        break;
                    }
                    QWidget* row = newTeacherRewardRecordItemPreb(RewardRecord_Content);
                    row->setObjectName(QStringLiteral("Reward ") + QString::number(i + 1));
                    auto* e = new LearnRecTeachPreb(row);
                    e->Index = int(id);
                    e->FixBtn->setVisible(i == 0);
                    e->FixInput->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]{0,6}")), e->FixInput));
                    connect(e->FixInput, &QLineEdit::returnPressed, e,
                            &LearnRecTeachPreb::UploadRewardFixStars);
                    e->RewardDate->setText(datePart(all[i]["date"].text()));
                    e->RewardAmount->setText(QString::number(-value));
                    row->setAccessibleName(e->RewardDate->text() + QStringLiteral(", ") +
                                           e->RewardAmount->text());
                    addListRow(RewardRecord_Content, row);
                    RewardRecordItem << row;
                }
                hideWait();
            });
}

// Replaces the amount of an earlier redemption. The old amount is first given back: with 20 stars
// left and 5 redeemed, 25 are available, so a wanted 8 leaves 17 and a wanted 26 is refused. The
// caller must pass a wanted above 0 that matches typed.
void LearnRecTeacherSystem::CorrectRedemption(LearnRecTeachPreb& entry, qint64 wanted,
                                              const QString& typed) {
    LearnRecTeachPreb* p = starRow();
    const qint64 total = shownInt(RewardRecord_Amount) + shownInt(entry.RewardAmount);
    if (!p || wanted > total) {
        logInfo(QStringLiteral("Star correction refused: %1 is more than the %2 stars available")
                    .arg(wanted)
                    .arg(total));
        return;
    }
    // Changed before the server answers, because the history reads its remaining stars from this
    // row when it reopens. UploadFixStars puts the old figure back on failure.
    p->RemainingText->setText(QString::number(total - wanted));
    // The amount goes out as the teacher typed it; it has been read as a whole number above 0.
    UploadFixStars(entry.Index, typed);
}

void LearnRecTeacherSystem::UploadFixStars(int Id, const QString& Stars) {
    LearnRecTeachPreb* p = starRow();
    const QString before = RewardRecord_Amount->text();
    const int page = m_pageTicket, history = m_historyTicket;
    showWait();
    httpGet(apiBase() + QStringLiteral("/api/appStudents/editStarChange/") + QString::number(Id) +
                QLatin1Char('/') + Stars,
            this,
            [this, p = QPointer<LearnRecTeachPreb>(p), before, page, history](const Reply& r) {
                if (r.failed) {
                    // Nothing changed on the server: the row shows what remains again.
                    logWarning(QStringLiteral("Star correction failed: ") + r.error);
                    if (p) p->RemainingText->setText(before);
                    hideWait();
                    return;
                }
                if (page != m_pageTicket || history != m_historyTicket ||
                    RewardRecord_View->isHidden()) {
                    // That history is no longer on show: the page in front (and its wait)
                    // stays as it is.
                    logInfo(QStringLiteral("Star correction (history left): ") + r.text());
                    return;
                }
                logInfo(QStringLiteral("Star correction: ") + r.text());
                OpenRewardRecord();
            });
}

// Both views are hidden at once and the star list appears when its reply arrives, with the wait
// covering the gap. Loading afresh brings in counts that corrections have changed.
void LearnRecTeacherSystem::RewardRecordBack() {
    RewardRecord_View->hide();
    Reward_View->hide();
    showWait();
    DowloadRewardStar_AllStudent();
}

} // namespace zuvo
