// The grade side of the teacher view: grade input, the class grade search and the personal
// grade report (the frame, roster and stars are in LearnRecTeacherSystem.cpp).
#include "LearnRecTeacherSystem.h"
#include "RecordTexts.h"
#include "TeacherTexts.h"
#include "app/ClassRoster.h"
#include "app/ControllerSystem.h"
#include "app/Record.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "scoreDTO.h"
#include "shell/GoSenceTool.h"
#include "shell/SectionScreen.h"
#include "ui/PageStack.h"
#include "ui/RecordRows.h"
#include "ui/ScoreBar.h"
#include "ui/ui_GradeInput.h"
#include "ui/ui_PersonalGrade.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QRegularExpressionValidator>

namespace zuvo {

namespace {
// Hands out a reference without a null check, so the controller must already exist when a page
// method asks for rights, class codes or subjects.
ControllerSystem& session() {
    return *ControllerSystem::instance();
}

// Chosen row: not clickable, label white; the others clickable, label grey.
void markChoice(const QList<QWidget*>& rows, int chosen) {
    // The position in `rows` is the choice number, so the list must be in the same order as the
    // indexes the rows hand out. An index outside the list matches no row and leaves all of them
    // clickable and grey. A row without a button or name label is only partly styled.
    for (int i = 0; i < rows.size(); ++i) {
        const LearnRecTeachPreb* p = LearnRecTeachPreb::of(rows[i]);
        if (auto* b = rows[i]->findChild<QAbstractButton*>()) b->setEnabled(i != chosen);
        if (p && p->NameText)
            p->NameText->setStyleSheet(i == chosen
                                           ? QStringLiteral("color: rgba(255, 255, 255, 255);")
                                           : QStringLiteral("color: rgba(112, 112, 112, 255);"));
    }
}

// Type buttons: the chosen one highlighted and not clickable.
void markType(const QList<QPushButton*>& buttons, const QList<QWidget*>& images, int chosen) {
    // The two lists are parallel: image i belongs to button i. The page builders fill both in one
    // loop, and a shorter `images` list would be read past its end here.
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setEnabled(i != chosen);
        images[i]->setVisible(i == chosen);
    }
}

// A whole number as the score upload needs it.
bool wholeScore(const QString& text, qint64* out) {
    // The conversion has to take the whole trimmed text. " 85 " gives 85, while "85.5" and an
    // empty text fail and leave `out` as it was, so the caller must look at the result before
    // using the number.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok) *out = v;
    return ok;
}

// Narrows the node's number to the plain int that the row fields for ids and counts use.
int intOf(const JsonNode& n) {
    return int(n.toInt());
}

// Pages of `form`'s layout, stacked with the other teacher pages in the view's grid.
template <class Layout> QWidget* stackPages(QWidget* host, Layout& form) {
    // A template because each generated form is a type of its own. The form object may die with
    // the caller: the widgets it creates hang under `pages` and are later found by object name.
    auto* pages = new QWidget(host);
    form.setupUi(pages);
    // Pages share cell 0,0 and lie on top of each other, so showing one means hiding the others. A
    // host without a grid layout gets the page as a plain child, with no placement.
    if (auto* grid = qobject_cast<QGridLayout*>(host->layout())) grid->addWidget(pages, 0, 0);
    prepareView(pages);
    followPages(pages);
    return pages;
}
} // namespace

// Looks up the widgets that the grade input and the class grade search share, and wires their
// buttons. Both modes run on this one set of pages; `InputOrSearch` decides later which parts are
// shown.
void LearnRecTeacherSystem::buildGradePages(QWidget* host) {
    Ui::GradeInput form;
    QWidget* pages = stackPages(host, form);
    GradeInput_View = need<QWidget>(pages, QStringLiteral("GradeInput_View"));
    GradeInput_Title = need<QLabel>(pages, QStringLiteral("GradeInput_Title"));
    // The loop number is the grade type that the other methods test: 0 lists lessons by unit, 1 to
    // 3 list books of that type, 4 is the reports. A click goes through GuardEdits because a new
    // type throws the loaded score rows away.
    for (int i = 0; i < 5; ++i) {
        auto* b = need<QPushButton>(pages, QStringLiteral("GradeType%1").arg(i));
        AllGradeType << b;
        AllGradeTypeImage << need<QWidget>(pages, QStringLiteral("GradeType%1_Image").arg(i));
        connect(b, &QPushButton::clicked, this,
                [this, i] { GuardEdits([this, i] { GradeInput_SetGradeType(i); }); });
    }
    GradeInput_UnitView = need<QWidget>(pages, QStringLiteral("GradeInput_UnitView"));
    NowUnitName = need<QLabel>(pages, QStringLiteral("NowUnitName"));
    GradeInput_UnitSelectView = need<QWidget>(pages, QStringLiteral("GradeInput_UnitSelectView"));
    GradeInput_UnitContent = need<QWidget>(pages, QStringLiteral("GradeInput_UnitContent"));
    GradeInputBook_View = need<QWidget>(pages, QStringLiteral("GradeInputBook_View"));
    GradeInput_BookContent = need<QWidget>(pages, QStringLiteral("GradeInput_BookContent"));
    GradeInputMainContent_View = need<QWidget>(pages, QStringLiteral("GradeInputMainContent_View"));
    GradeInput_Content = need<QWidget>(pages, QStringLiteral("GradeInput_Content"));
    GradeInputSemesterGrade_View =
        need<QWidget>(pages, QStringLiteral("GradeInputSemesterGrade_View"));
    GradeInputNowLesson_View = need<QWidget>(pages, QStringLiteral("GradeInputNowLesson_View"));
    GradeInputNowLesson_Text = need<QLabel>(pages, QStringLiteral("GradeInputNowLesson_Text"));
    GradeInput_SaveBG = need<QWidget>(pages, QStringLiteral("GradeInput_SaveBG"));
    GradeInput_SearchTitleBG = need<QWidget>(pages, QStringLiteral("GradeInput_SearchTitleBG"));
    GradeInput_InputTitleBG = need<QWidget>(pages, QStringLiteral("GradeInput_InputTitleBG"));
    GradeInput_Shdow = need<QWidget>(pages, QStringLiteral("GradeInput_Shdow"));
    GradeInput_Shdow2 = need<QWidget>(pages, QStringLiteral("GradeInput_Shdow2"));
    GradeInput_SelectBook_Rect = need<QWidget>(pages, QStringLiteral("GradeInput_SelectBook_Rect"));
    GradeInput_Main_Rect = need<QWidget>(pages, QStringLiteral("GradeInput_Main_Rect"));
    GradeInput_Main_BG = need<QWidget>(pages, QStringLiteral("GradeInput_Main_BG"));
    GradeInputScore_View = need<QWidget>(pages, QStringLiteral("GradeInputScore_View"));
    GradeInputScore_Photo = need<QLabel>(pages, QStringLiteral("GradeInputScore_Photo"));
    GradeInputScore_Name = need<QLabel>(pages, QStringLiteral("GradeInputScore_Name"));
    GradeInputScore_Input = need<QLineEdit>(pages, QStringLiteral("GradeInputScore_Input"));
    GradeInput_DiscardView = need<QWidget>(pages, QStringLiteral("GradeInput_DiscardView"));

    // A score is typed as digits only.
    GradeInputScore_Input->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), GradeInputScore_Input));
    // Only a hint for on-screen keyboards; the validator does the limiting. It accepts zero to
    // four digits, so an empty field is valid too and Enter still works on it. SaveScore is what
    // turns an empty score down.
    GradeInputScore_Input->setInputMethodHints(Qt::ImhDigitsOnly);
    setAccessible(GradeInputScore_Input,
                  tr3(QStringLiteral("Score"), QStringLiteral("成績"), QStringLiteral("成绩")));
    // Reads the accessible name back, so this has to follow the call that sets it.
    GradeInputScore_Input->setPlaceholderText(GradeInputScore_Input->accessibleName());

    // Button names with their actions. The two Back entries go through GuardEdits because they
    // leave rows that may hold unsaved scores; OK and Cancel only close the score editor and lose
    // no row.
    const struct {
        const char* name;
        std::function<void()> op;
    } buttons[] = {
        {"GradeInput_Back", [this] { GuardEdits([this] { OpenToolMenu(); }); }},
        {"GradeInput_UnitBtn",
         [this] { GradeInput_UnitSelectView->setVisible(GradeInput_UnitSelectView->isHidden()); }},
        {"GradeInputNowLesson_Back",
         [this] {
             // Raising the ticket drops a score reply that is still due. Without it,
             // DownloadClassScore would switch back to the student rows after the user has
             // returned to the book list.
             GuardEdits([this] {
                 ++m_gradeTicket;
                 GradeInputNowLesson_View->hide();
                 showGradeList(false);
             });
         }},
        {"GradeInputScore_OK", [this] { SetSocre(); }},
        {"GradeInputScore_Cancel", [this] { GradeInputScore_View->hide(); }},
        {"GradeInput_SelectAllBtn", [this] { SelectAllMembers(); }},
        {"GradeInput_SaveBtn", [this] { SaveScore(); }},
        {"GradeInput_DiscardYes",
         [this] {
             // The flag is cleared before the stored action runs, so a guard met on the way does
             // not ask again. `std::exchange` empties the member first, which leaves it free if
             // the action stores a new one.
             GradeInput_DiscardView->hide();
             m_unsavedScores = false;
             if (auto leave = std::exchange(m_pendingLeave, {})) leave();
         }},
        {"GradeInput_DiscardNo",
         [this] {
             // Keeps the edits and forgets the action that was waiting, so a later "yes" cannot
             // run an old one.
             GradeInput_DiscardView->hide();
             m_pendingLeave = {};
         }},
    };
    // `connect` copies the action, so the connections outlive this local table.
    for (const auto& b : buttons)
        connect(need<QPushButton>(pages, QString::fromLatin1(b.name)), &QPushButton::clicked, this,
                b.op);
    // Enter in the score field does the same as the OK button.
    connect(GradeInputScore_Input, &QLineEdit::returnPressed, this, [this] { SetSocre(); });
    // The tool buttons belong to the host, not to the new pages. The number passed on becomes
    // `InputOrSearch`: 0 for input, 1 for search.
    connect(need<QPushButton>(host, QStringLiteral("Tool_GradeInput")), &QPushButton::clicked, this,
            [this] { OpenGradeInput(0); });
    connect(need<QPushButton>(host, QStringLiteral("Tool_ClassGrade")), &QPushButton::clicked, this,
            [this] { OpenGradeInput(1); });
    // These three lie over the page and start hidden; each is opened by its own action.
    for (QWidget* w : {GradeInputScore_View, GradeInput_DiscardView, GradeInput_UnitSelectView})
        w->hide();
    // Leaving the screen through the menu bar would drop edits too.
    if (auto* menu = host->window()->findChild<GoSenceTool*>()) {
        for (QPushButton* b : menu->AllBtn)
            if (b) b->installEventFilter(this);
        if (menu->HeadShot) menu->HeadShot->installEventFilter(this);
    }
    for (QWidget* l : {GradeInput_UnitContent, GradeInput_BookContent, GradeInput_Content})
        showEmptyState(l, true);
}

// Looks up and wires the personal report pages. Nothing is edited here, so the buttons call their
// actions directly, without GuardEdits.
void LearnRecTeacherSystem::buildReportPages(QWidget* host) {
    Ui::PersonalGrade form;
    QWidget* pages = stackPages(host, form);
    PersonalGrade_View = need<QWidget>(pages, QStringLiteral("PersonalGrade_View"));
    PersonalGrade_Select_View = need<QWidget>(pages, QStringLiteral("PersonalGrade_Select_View"));
    PersonalGrade_Select_Content =
        need<QWidget>(pages, QStringLiteral("PersonalGrade_Select_Content"));
    PersonalGrade_Main_View = need<QWidget>(pages, QStringLiteral("PersonalGrade_Main_View"));
    PersonalGrade_Photo = need<QLabel>(pages, QStringLiteral("PersonalGrade_Photo"));
    PersonalGrade_Name = need<QLabel>(pages, QStringLiteral("PersonalGrade_Name"));
    // Same numbering as the grade input: types 0 to 3 read the loaded course, type 4 asks the
    // server for the report list.
    for (int i = 0; i < 5; ++i) {
        auto* b = need<QPushButton>(pages, QStringLiteral("PGType%1").arg(i));
        PersonalGrade_AllGradeType << b;
        PersonalGrade_AllGradeTypeImage
            << need<QWidget>(pages, QStringLiteral("PGType%1_Image").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { PersonalGrade_SetGradeType(i); });
    }
    PersonalGrade_NowReportName =
        need<QLabel>(pages, QStringLiteral("PersonalGrade_NowReportName"));
    PersonalGrade_SelectReportView =
        need<QWidget>(pages, QStringLiteral("PersonalGrade_SelectReportView"));
    PersonalGrade_ReportContent =
        need<QWidget>(pages, QStringLiteral("PersonalGrade_ReportContent"));
    PersonalGradeMainTitle = need<QWidget>(pages, QStringLiteral("PersonalGradeMainTitle"));
    // Searched inside the title widget, not the whole page, so that another label called
    // `NameText` cannot be picked up.
    PersonalGradeMainTitleText = need<QLabel>(PersonalGradeMainTitle, QStringLiteral("NameText"));
    PersonalGradeMainContent_View =
        need<QWidget>(pages, QStringLiteral("PersonalGradeMainContent_View"));
    PersonalGrade_Content = need<QWidget>(pages, QStringLiteral("PersonalGrade_Content"));
    PersonalGradeSemesterGrade_View =
        need<QWidget>(pages, QStringLiteral("PersonalGradeSemesterGrade_View"));
    TotalScore = need<QLabel>(pages, QStringLiteral("TotalScore"));
    connect(need<QPushButton>(pages, QStringLiteral("PersonalGrade_Back")), &QPushButton::clicked,
            this, [this] { OpenToolMenu(); });
    connect(need<QPushButton>(pages, QStringLiteral("PersonalGrade_MainBack")),
            &QPushButton::clicked, this, [this] {
                // The raised ticket makes replies still due count as late. A late reply never
                // reaches the handler that would end the wait, so the wait is ended here.
                ++m_reportTicket;
                PersonalGrade_Main_View->hide();
                PersonalGrade_Select_View->show();
                hideWait();
            });
    connect(need<QPushButton>(pages, QStringLiteral("PersonalGrade_ChooseBtn")),
            &QPushButton::clicked, this, [this] {
                PersonalGrade_SelectReportView->setVisible(
                    PersonalGrade_SelectReportView->isHidden());
            });
    PersonalGrade_Main_View->hide();
    PersonalGrade_SelectReportView->hide();
    PersonalGradeSemesterGrade_View->hide();
    for (QWidget* l :
         {PersonalGrade_Select_Content, PersonalGrade_ReportContent, PersonalGrade_Content})
        showEmptyState(l, true);
}

// Sends a request whose reply counts only while the same choice is still on show. Callers raise
// the counter first, which outdates earlier requests, then pass its address. The address is read
// again when the reply comes, so it must be that of a member and not of a local variable. Failed
// replies are passed to the handler as well.
void LearnRecTeacherSystem::getForTicket(const QString& url, int* ticket, const QString& what,
                                         void (LearnRecTeacherSystem::*handler)(const Reply&)) {
    apiCalling* api = apiCalling::instance();
    if (!api) {
        logError(QStringLiteral("No shared requester"));
        return;
    }
    // Both counters are copied at sending time. If a request leaves with ticket 4 and the user
    // then picks another book, the counter is 5 when the reply arrives and the reply is dropped.
    // The page counter does the same when the whole page was left but the choice counter did not
    // move.
    const int mine = *ticket;
    const int page = m_pageTicket;
    api->Get(
        url,
        [this, ticket, mine, page, what, handler](const Reply& r) {
            // The wait display is left alone here: it may by now belong to the newer request.
            if (mine != *ticket || page != m_pageTicket) {
                logInfo(
                    QStringLiteral("Late %1 reply ignored: another choice is on show").arg(what));
                return;
            }
            (this->*handler)(r);
        },
        this);
}

// Runs `leave` at once when nothing can be lost: in search mode, without unsaved scores, or when
// the grade view is hidden. Otherwise the action is stored and runs only after the user agrees to
// discard.
void LearnRecTeacherSystem::GuardEdits(std::function<void()> leave) {
    if (InputOrSearch != 0 || !m_unsavedScores || GradeInput_View->isHidden()) {
        leave();
        return;
    }
    // There is one slot only. A second attempt to leave while the question is open replaces the
    // first, and "yes" then runs the latest.
    m_pendingLeave = std::move(leave);
    GradeInput_DiscardView->show();
    GradeInput_DiscardView->raise();
}

// Sits on the menu bar buttons, which know nothing of unsaved scores. While there are some, it
// keeps the click from the button, asks through GuardEdits and repeats the click if the user
// agrees.
bool LearnRecTeacherSystem::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // The same conditions as in GuardEdits, here turned round. If the two drift apart, a click
    // could be swallowed without the question being shown.
    const bool guarding = button && InputOrSearch == 0 && m_unsavedScores && GradeInput_View &&
                          !GradeInput_View->isHidden();
    if (!guarding) return QObject::eventFilter(watched, event);
    const QEvent::Type t = event->type();
    // Keys act on the press, the mouse on the release, so one activation brings the question up
    // once.
    const bool activates =
        t == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return);
    if (t == QEvent::MouseButtonRelease || activates) {
        // The answer may come much later, so the button is held by a guarded pointer and the click
        // is skipped if it is gone by then. `click()` emits the signal directly and sends no mouse
        // event, so it does not run into this filter again.
        QPointer<QAbstractButton> target(button);
        GuardEdits([target] {
            if (target) target->click();
        });
        // The event ends here, so the button does not act before the user has answered.
        return true;
    }
    // The press is swallowed too; otherwise the button would go down and, with its release
    // withheld, stay down. Other events such as painting and hovering pass.
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
}

// ---- grade view -----------------------------------------------------------------------------

void LearnRecTeacherSystem::OpenGradeInput(int Index) {
    // Index 0 opens the grade input and 1 the class grade search, each with a right of its own.
    // The right is checked before anything changes, so a refusal leaves the present page as it is.
    const Rights& r = session().UserRights;
    if (Index == 0 ? !allowed(r.score_add, "score_add") : !allowed(r.score_class, "score_class"))
        return;
    startPage();
    // Set before the request goes out, because GradeInput_SetGradeType and showGradeList branch on
    // it once the course has arrived.
    InputOrSearch = Index;
    m_unsavedScores = false;
    if (SetLanguage* l = SetLanguage::of(GradeInput_Title)) {
        if (Index == 0)
            l->setTexts(QStringLiteral("Grade input"), QStringLiteral("成績輸入"),
                        QStringLiteral("成绩输入"));
        else
            l->setTexts(QStringLiteral("Class grades"), QStringLiteral("班級成績查詢"),
                        QStringLiteral("班级成绩查询"));
    }
    showWait();
    const ControllerSystem& s = session();
    getForPage(apiBase() + QStringLiteral("/api/appCourse/getCourseByCode/") +
                   (Index == 0 ? s.OldSubject : s.NowSubject),
               QStringLiteral("course"), &LearnRecTeacherSystem::GradeInputGetCourse);
}

void LearnRecTeacherSystem::GradeInputGetCourse(const Reply& result) {
    // The course is the first element of the reply. It is kept because types 0 to 3 build their
    // lists from it without a further request; only the report list of the search is fetched
    // separately.
    CourseJson = readReply(result, QStringLiteral("course"))[0];
    showPage(GradeInput_View);
    GradeTypeIndex = 0;
    BookIndex = 0;
    // Opening a type fills the first list and ends the wait that OpenGradeInput put up.
    GradeInput_SetGradeType(0);
}

// Type button 4 serves both modes but has a different Chinese caption in each, so the texts are
// set again whenever a type is chosen. SetLanguageText then puts the one for the current language
// on the button.
void LearnRecTeacherSystem::setReportsCaption(bool search) {
    if (SetLanguage* l = SetLanguage::of(AllGradeType[4])) {
        if (search)
            l->setTexts(QStringLiteral("Reports"), QStringLiteral("總成績"),
                        QStringLiteral("总成绩"));
        else
            l->setTexts(QStringLiteral("Reports"), QStringLiteral("評量表"),
                        QStringLiteral("评量表"));
        l->SetLanguageText();
    }
}

// Switches between the two steps of the page: false shows the list of books to choose from, true
// the student rows. The unit bar is not touched here, so callers show or hide it themselves.
void LearnRecTeacherSystem::showGradeList(bool students) {
    GradeInput_SelectBook_Rect->setVisible(!students);
    GradeInput_Main_Rect->setVisible(students);
    GradeInputBook_View->setVisible(!students);
    GradeInputMainContent_View->setVisible(students);
    GradeInput_Main_BG->setVisible(students);
    // Input type 4 is the only one to show this panel; hiding it here clears it away as soon as
    // another type lists its books.
    GradeInputSemesterGrade_View->hide();
    // Saving and the input headings belong to mode 0, the search headings to mode 1. With the book
    // list on show, all three are hidden.
    GradeInput_SaveBG->setVisible(students && InputOrSearch == 0);
    GradeInput_SearchTitleBG->setVisible(students && InputOrSearch == 1);
    GradeInput_InputTitleBG->setVisible(students && InputOrSearch == 0);
}

// Starts a grade type in either mode. Edits are dropped without a question, so user clicks have to
// come through GuardEdits first. An index without a button is ignored before any state changes.
void LearnRecTeacherSystem::GradeInput_SetGradeType(int Index) {
    if (Index < 0 || Index >= AllGradeType.size()) return;
    ++m_gradeTicket; // scores still due belong to the type left
    m_unsavedScores = false;
    GradeInputNowLesson_View->hide();
    // In search mode the type handling is left to ClassGrade_SetGradeType, which starts its own
    // wait.
    if (InputOrSearch == 1) {
        ClassGrade_SetGradeType(Index);
        setReportsCaption(true);
        return;
    }
    setReportsCaption(false);
    showWait();
    markType(AllGradeType, AllGradeTypeImage, Index);
    GradeTypeIndex = Index;
    // Types 1 to 3 have no unit step: their books come straight from the course, so the unit bar
    // goes and the list is built at once.
    if (Index >= 1 && Index <= 3) {
        GradeInput_UnitView->hide();
        GradeInput_UnitSelectView->hide();
        GradeInput_UpdateBook();
    } else if (Index == 4) {
        // Nothing is entered here: the panel says where semester reports are kept.
        GradeInput_SelectBook_Rect->hide();
        GradeInput_Main_Rect->show();
        GradeInputBook_View->hide();
        GradeInput_UnitView->hide();
        GradeInput_UnitSelectView->hide();
        GradeInput_Shdow->hide();
        GradeInputMainContent_View->hide();
        GradeInput_Main_BG->hide();
        GradeInput_SaveBG->hide();
        GradeInputSemesterGrade_View->show();
        // This type sends no request, so no reply handler would end the wait begun above.
        hideWait();
    } else {
        GradeInput_UnitView->show();
        // GradeInput_SetUnit uses a row's `Index` as its position in `GradeInputUnit`. The loop
        // below numbers from 0, so old rows must be gone before it starts.
        Clear(42);
        const JsonNode datas = CourseJson["datas"];
        int n = 0;
        for (int i = 0; i < datas.count(); ++i) {
            if (!(datas[i]["type"] == "0")) continue;
            const JsonNode units = datas[i]["units"];
            for (int j = 0; j < units.count(); ++j) {
                // Review units are left out: the unit choice offers only those with `review` 0.
                if (!(units[j]["review"] == 0)) continue;
                QWidget* row = newGradeInputUnitPreb(GradeInput_UnitContent);
                row->setObjectName(QStringLiteral("Unit ") + QString::number(n + 1));
                auto* p = new LearnRecTeachPreb(row);
                // `n` runs on across the course parts, unlike `j`. Two parts of type 0 with 3 and
                // 2 units give the indexes 0 to 4, which match the places in `GradeInputUnit`.
                p->Index = n++;
                p->UnitId = intOf(units[j]["Id"]);
                // Kept on the row because GradeInput_UpdateBook makes one lesson row for each
                // number up to it.
                p->lessonCount = intOf(units[j]["lessonCount"]);
                p->NameText->setText(units[j]["title"].text());
                addListRow(GradeInput_UnitContent, row);
                GradeInputUnit << row;
            }
        }
        // A course without lesson units has nothing to select. The old unit name and book rows are
        // cleared and the empty list is shown, and the wait must end here because
        // GradeInput_SetUnit is not called.
        if (GradeInputUnit.isEmpty()) {
            NowUnitName->clear();
            Clear(5);
            showGradeList(false);
            hideWait();
        } else {
            // Selecting the first unit also fills its lesson list and ends the wait.
            GradeInput_SetUnit(0);
        }
        GradeInput_UnitSelectView->hide();
    }
}

// Makes a unit current and lists its lessons. The raised ticket drops scores still due for the
// unit left behind, and unsaved edits go without a question.
void LearnRecTeacherSystem::GradeInput_SetUnit(int Index) {
    if (Index < 0 || Index >= GradeInputUnit.size()) return;
    ++m_gradeTicket;
    m_unsavedScores = false;
    showWait();
    GradeInputNowLesson_View->hide();
    markChoice(GradeInputUnit, Index);
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(GradeInputUnit[Index]);
    // GradeInput_UpdateBook reads `GD_UnitIndex` and `NowCourseId`, so both are set before it is
    // called.
    GD_UnitIndex = Index;
    // For lessons the unit's id plays the part of the course id in the score requests.
    NowCourseId = p->UnitId;
    NowUnitName->setText(p->NameText->text());
    GradeInput_UnitSelectView->hide();
    GradeInput_UpdateBook();
}

// Lessons, books and reports all become rows of this one list and differ only in their ids. A
// lesson carries its number in `lessonId`, the others 0.
void LearnRecTeacherSystem::addBookRow(int courseId, int lessonId, const QString& name) {
    QWidget* row = newGradeInputBookPreb(GradeInput_BookContent);
    row->setObjectName(QStringLiteral("Book ") + QString::number(GradeInputBook.size() + 1));
    auto* p = new LearnRecTeachPreb(row);
    // The size before appending is the row's own position, which GradeInput_SelectBook later uses
    // to find it. The object name counts from 1 instead: the first row is "Book 1" with `Index` 0.
    p->Index = int(GradeInputBook.size());
    p->CourseId = courseId;
    p->LessonId = lessonId;
    p->NameText->setText(name);
    addListRow(GradeInput_BookContent, row);
    GradeInputBook << row;
}

// Lists the units of the current grade type as books. The type is compared as text, so
// `GradeTypeIndex` must be set first. Grade input passes true and gets reviews as well; the search
// passes false and gets only units with `review` 0.
void LearnRecTeacherSystem::addCourseBooks(bool withReviews) {
    const JsonNode datas = CourseJson["datas"];
    const QString type = QString::number(GradeTypeIndex);
    for (int i = 0; i < datas.count(); ++i) {
        if (!(datas[i]["type"] == type)) continue;
        const JsonNode units = datas[i]["units"];
        for (int j = 0; j < units.count(); ++j)
            if (withReviews || units[j]["review"] == 0)
                addBookRow(intOf(units[j]["Id"]), 0, units[j]["title"].text());
    }
}

// Copies the row's ids into the current choice. Callers check the index beforehand and call this
// before building an address, as classScoresUrl and SaveScore read these members. For lesson 3 of
// a unit with id 57 the result is course id 57 and lesson id 3.
void LearnRecTeacherSystem::chooseBook(int Index) {
    BookIndex = Index;
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(GradeInputBook[Index]);
    NowCourseId = p->CourseId;
    NowLessonId = p->LessonId;
    GradeInputNowLesson_Text->setText(p->NameText->text());
}

// Fills what the score rows have in common. The labels are used without a null check, so the row's
// template must have number, name and second name.
LearnRecTeachPreb* LearnRecTeacherSystem::studentRow(QWidget* row, const QString& name, int i,
                                                     const JsonNode& e) {
    row->setObjectName(name + QLatin1Char(' ') + QString::number(i + 1));
    auto* p = new LearnRecTeachPreb(row);
    p->Index = i;
    markRowColour(row, i);
    p->IndexText->setText(rowNumber(i));
    p->NameText->setText(e["userName"].text());
    p->Name2Text->setText(e["EnglishName"].text());
    return p;
}

// Adds the score and puts the row in the list. `i` has to be the number of rows already in
// `GradeInputItem`, since the score editor finds a row again by that position.
LearnRecTeachPreb* LearnRecTeacherSystem::addScoreRow(QWidget* row, int i, const JsonNode& e) {
    LearnRecTeachPreb* p = studentRow(row, QStringLiteral("Score"), i, e);
    p->Score->setText(e["score"].text());
    addListRow(GradeInput_Content, row);
    GradeInputItem << row;
    return p;
}

// Rebuilds the book list for the current type, returns to the choosing step and ends the wait.
void LearnRecTeacherSystem::GradeInput_UpdateBook() {
    Clear(5);
    if (GradeTypeIndex == 0) {
        // After a course without units `GD_UnitIndex` may point past the list. The unit is then
        // null and no lesson row is made.
        const LearnRecTeachPreb* unit = GD_UnitIndex < GradeInputUnit.size()
                                            ? LearnRecTeachPreb::of(GradeInputUnit[GD_UnitIndex])
                                            : nullptr;
        // Lessons count from 1 and share the unit's id: a `lessonCount` of 3 gives "Lesson1" to
        // "Lesson3" with lesson ids 1 to 3.
        for (int i = 1; unit && i <= unit->lessonCount; ++i)
            addBookRow(NowCourseId, i, QStringLiteral("Lesson") + QString::number(i));
    } else {
        addCourseBooks(true);
    }
    // Lessons sit under the unit bar; books, quizzes and tests have the whole height.
    GradeInput_Shdow->setVisible(GradeTypeIndex == 0);
    GradeInput_Shdow2->setVisible(GradeTypeIndex != 0);
    showGradeList(false);
    hideWait();
}

// Built from the ids chooseBook has just set, so it must be called after that. Grade input asks
// with the lesson id, the search without it.
QString LearnRecTeacherSystem::classScoresUrl(bool withLesson) const {
    const ControllerSystem& s = session();
    QString url = apiBase() + QStringLiteral("/api/appScore/getScoresByClass/") + s.NowSchoolCode +
                  QLatin1Char('/') + s.NowClassCode + QLatin1Char('/') +
                  QString::number(NowCourseId);
    // With course id 57 the address ends in /57/3 for lesson 3 and in /57/0 for a book, which has
    // no lesson.
    if (withLesson) url += QLatin1Char('/') + QString::number(NowLessonId);
    return url;
}

// Opens a row of the book list. The range check here covers the two search methods as well, which
// use the index unchecked.
void LearnRecTeacherSystem::GradeInput_SelectBook(int Index) {
    if (Index < 0 || Index >= GradeInputBook.size()) return;
    if (InputOrSearch == 1) {
        if (GradeTypeIndex == 4)
            ClassGrade_SelectSemesterGrade(Index);
        else
            ClassGrade_SelectBook(Index);
        return;
    }
    // Reached in input mode only; the search methods raise the ticket themselves.
    ++m_gradeTicket;
    m_unsavedScores = false;
    showWait();
    chooseBook(Index);
    // The first three characters of the title tell the online listening tests apart later: "OLT 2"
    // gives "OLT", "Lesson2" gives "Les". GradeInput_SetStudent refuses to edit when they are
    // "OLT".
    TempString = GradeInputNowLesson_Text->text().left(3);
    BookPath = classScoresUrl(true);
    getForTicket(BookPath, &m_gradeTicket, QStringLiteral("class scores"),
                 &LearnRecTeacherSystem::DownloadClassScore);
}

// Turns the reply into editable rows in the order received and switches the page to them. The
// toggles and labels of these rows are the working copy that SaveScore reads back.
void LearnRecTeacherSystem::DownloadClassScore(const Reply& result) {
    NowBookJson = readReply(result, QStringLiteral("class scores"));
    Clear(6);
    showGradeList(true);
    GradeInputNowLesson_View->show();
    for (int i = 0; i < NowBookJson.count(); ++i) {
        const JsonNode e = NowBookJson[i];
        LearnRecTeachPreb* p = addScoreRow(newGradeInputItemPreb(GradeInput_Content), i, e);
        // Needed by the photo request of the score editor and by the upload, where it names the
        // student the score belongs to.
        p->StudentID = e["userId"].text();
        // The toggle runs opposite to the stored number: `enableCount` 0 means checked. SaveScore
        // writes it back the same way round.
        p->IsSelectToggle->setChecked(e["enableCount"] == 0);
        // Connected only after the first setChecked, so filling the list does not count as an edit
        // while every later change does, including those made by SelectAllMembers.
        connect(p->IsSelectToggle, &QAbstractButton::toggled, this,
                [this] { m_unsavedScores = true; });
    }
    m_unsavedScores = false;
    hideWait();
}

void LearnRecTeacherSystem::GradeInput_SetStudent(int Index) {
    // Online-listening-test scores come from the test portal and are not changed here.
    if (TempString == QLatin1String("OLT")) {
        logInfo(QStringLiteral("不允許變更成績"));
        return;
    }
    if (Index < 0 || Index >= GradeInputItem.size()) return;
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(GradeInputItem[Index]);
    GradeInputScore_View->show();
    GradeInputScore_View->raise();
    // Remembers which row the editor belongs to; SetSocre writes to this row.
    StudentIndex = Index;
    DownloadPhoto(apiBase() + QStringLiteral("/api/appLogin/getPhoto/") + p->StudentID +
                      QStringLiteral("/9"),
                  GradeInputScore_Photo);
    GradeInputScore_Name->setText(p->NameText->text());
    // The field starts empty and the old score is not copied in. Confirming without typing
    // therefore blanks the row's score.
    GradeInputScore_Input->clear();
    GradeInputScore_Input->setFocus();
    // The editor is usable at once: the photo fills in when it comes, without a wait on top.
    hideWait();
}

// Takes the typed score into the row only; nothing is sent before SaveScore. If the row is no
// longer in the list, the editor just closes.
void LearnRecTeacherSystem::SetSocre() {
    if (StudentIndex >= 0 && StudentIndex < GradeInputItem.size()) {
        LearnRecTeachPreb* p = LearnRecTeachPreb::of(GradeInputItem[StudentIndex]);
        // The texts are compared, so entering the same score again does not raise the discard
        // question. "085" in place of "85" does count as a change.
        if (p->Score->text() != GradeInputScore_Input->text()) m_unsavedScores = true;
        p->Score->setText(GradeInputScore_Input->text());
        // Removes the mark that a refused save may have left on this row.
        setStyleProperty(p->row(), "marked", false);
    }
    GradeInputScore_View->hide();
}

void LearnRecTeacherSystem::SelectAllMembers() {
    // The state to set comes from a flag of its own, not from the toggles. Rows ticked by hand do
    // not affect it, and each press puts all rows into one common state.
    SelectAll = !SelectAll;
    for (QWidget* row : GradeInputItem)
        LearnRecTeachPreb::of(row)->IsSelectToggle->setChecked(SelectAll);
}

// Sends every row, changed or not, in a single request. One row without a whole number stops the
// whole upload, so a class is not sent in part.
void LearnRecTeacherSystem::SaveScore() {
    const ControllerSystem& s = session();
    scoreDTO dto;
    int bad = 0;
    for (QWidget* row : GradeInputItem) {
        const LearnRecTeachPreb* p = LearnRecTeachPreb::of(row);
        score sc;
        sc.courseDataId = NowCourseId;
        sc.userId = p->StudentID;
        // Lesson id 0 goes along for books, which are not divided into lessons.
        sc.lesson = NowLessonId;
        sc.enableCount = p->IsSelectToggle->isChecked() ? 0 : 1;
        sc.ClassCode = s.NowClassCode;
        const bool ok = wholeScore(p->Score->text(), &sc.scoreData);
        // The loop goes on after a bad row so that all of them are marked in one pass, and rows
        // that are right now lose an earlier mark.
        setStyleProperty(row, "marked", !ok);
        if (!ok) ++bad;
        dto.score << sc;
    }
    if (bad > 0) {
        logWarning(
            QStringLiteral("Scores not saved: %1 row(s) without a whole-number score").arg(bad));
        // Leaves before the wait starts. The rows stay as typed and still count as unsaved.
        return;
    }
    showWait();
    jsonPost(apiBase() + QStringLiteral("/api/appScore/setScoreByUserId"), toJson(dto), this,
             [this](const Reply& r) {
                 // After a failure the rows and the unsaved flag remain, so the user can save
                 // again and is still asked before leaving.
                 if (r.failed) {
                     logWarning(QStringLiteral("Saving scores failed: ") + r.error);
                     hideWait();
                     return;
                 }
                 m_unsavedScores = false;
                 // Loads the scores again from the server, so the rows then show what is stored
                 // there. The wait goes on until that reply has been read.
                 GradeInput_SelectBook(BookIndex);
             });
}

// ---- class grade search ---------------------------------------------------------------------

void LearnRecTeacherSystem::ClassGrade_SetGradeType(int Index) {
    // The search part of GradeInput_SetGradeType, which has already checked the index and raised
    // the ticket that the request below uses. The unit bar stays hidden for each type, because
    // here units are listed as books.
    showWait();
    markType(AllGradeType, AllGradeTypeImage, Index);
    GradeTypeIndex = Index;
    GradeInput_UnitView->hide();
    GradeInput_UnitSelectView->hide();
    GradeInput_Shdow->hide();
    GradeInput_Shdow2->show();
    // Reports are not part of the loaded course and need their own request; that wait ends in the
    // reply handler. The other types are built at once.
    if (Index == 4) {
        getForTicket(apiBase() + QStringLiteral("/api/appCourse/getCourseReportByCode/") +
                         session().OldSubject,
                     &m_gradeTicket, QStringLiteral("report list"),
                     &LearnRecTeacherSystem::ClassGrade_UpdateSemesterGrade);
    } else {
        ClassGrade_UpdateBook();
    }
}

// For type 0 this lists whole units and not their lessons, so the search shows one score per
// student for a unit.
void LearnRecTeacherSystem::ClassGrade_UpdateBook() {
    Clear(5);
    addCourseBooks(false);
    showGradeList(false);
    hideWait();
}

void LearnRecTeacherSystem::ClassGrade_UpdateSemesterGrade(const Reply& result) {
    // The first element of the reply holds the reports; its title and id are all the list needs.
    ReportJson = readReply(result, QStringLiteral("report list"))[0];
    Clear(5);
    const JsonNode reports = ReportJson["reports"];
    // The report id travels in the row's `CourseId`. From there chooseBook moves it to
    // `NowCourseId`, and ClassGrade_SelectSemesterGrade puts it into the address.
    for (int i = 0; i < reports.count(); ++i)
        addBookRow(intOf(reports[i]["id"]), 0, reports[i]["title"].text());
    showGradeList(false);
    hideWait();
}

// Called from GradeInput_SelectBook, which has checked the index. The lesson is left out of the
// address.
void LearnRecTeacherSystem::ClassGrade_SelectBook(int Index) {
    ++m_gradeTicket;
    showWait();
    chooseBook(Index);
    BookPath = classScoresUrl(false);
    getForTicket(BookPath, &m_gradeTicket, QStringLiteral("class scores"),
                 &LearnRecTeacherSystem::DownloadClassAverageGrade);
}

// As for a book, but `NowCourseId` holds a report id after chooseBook, so the address must be the
// one for reports.
void LearnRecTeacherSystem::ClassGrade_SelectSemesterGrade(int Index) {
    ++m_gradeTicket;
    showWait();
    chooseBook(Index);
    const ControllerSystem& s = session();
    BookPath = apiBase() + QStringLiteral("/api/appScore/getReportScoresByClass/") +
               s.NowSchoolCode + QLatin1Char('/') + s.NowClassCode + QLatin1Char('/') +
               QString::number(NowCourseId);
    getForTicket(BookPath, &m_gradeTicket, QStringLiteral("class report"),
                 &LearnRecTeacherSystem::DownloadClassSemesterGrade);
}

// Both kinds of search reply list students with one score each, so they share the same row filler.
void LearnRecTeacherSystem::DownloadClassAverageGrade(const Reply& result) {
    fillSearchRows(result);
}

void LearnRecTeacherSystem::DownloadClassSemesterGrade(const Reply& result) {
    fillSearchRows(result);
}

// Builds rows for reading only: no student id is kept and no toggle is connected, so nothing here
// can become an unsaved edit.
void LearnRecTeacherSystem::fillSearchRows(const Reply& result) {
    const JsonNode all = readReply(result, QStringLiteral("class scores"));
    Clear(6);
    showGradeList(true);
    GradeInputNowLesson_View->show();
    for (int i = 0; i < all.count(); ++i) {
        QWidget* row = newClassGradeItemPreb(GradeInput_Content);
        LearnRecTeachPreb* p = addScoreRow(row, i, all[i]);
        // The bar is drawn from the same text as the label, so the two cannot differ.
        showScoreBar(row->findChild<QWidget*>(QStringLiteral("ScoreBarSlot")), p->Score->text());
        row->setAccessibleName(p->NameText->text() + QStringLiteral(", ") + p->Score->text());
    }
    hideWait();
}

// ---- personal grade report ------------------------------------------------------------------

void LearnRecTeacherSystem::DownloadSelectStudent2() {
    // First step of the personal report: load the class roster to choose a student from. Without
    // the right, the present page stays.
    if (!allowed(session().UserRights.score_person, "score_person")) return;
    startPage();
    showWait();
    getForPage(rosterUrl(), QStringLiteral("roster"),
               &LearnRecTeacherSystem::OpenPersonalGrade_Select);
}

void LearnRecTeacherSystem::OpenPersonalGrade_Select(const Reply& result) {
    showPage(PersonalGrade_View);
    // The page opens on the student choice, even if a report was on show when it was last left.
    PersonalGrade_Select_View->show();
    PersonalGrade_Main_View->hide();
    Clear(7);
    const QList<RosterStudent> students = readClassRoster(
        readReply(result, QStringLiteral("class roster")), LoneStudentWithoutId::Keep);
    for (int i = 0; i < students.size(); ++i) {
        QWidget* row = newPersonalGradeSelectPreb(PersonalGrade_Select_Content);
        LearnRecTeachPreb* p = bindRosterRow(row, QStringLiteral("Student"), i, students[i]);
        p->NameText->setText(students[i].realName);
        p->Name2Text->setText(students[i].englishName);
        addListRow(PersonalGrade_Select_Content, row);
        PersonalGrade_SelectItem << row;
        // The row is passed along so that the arrived picture is kept in its `photo`, where
        // OpenPersonalGrade takes it from without a second download.
        DownloadPhoto(apiBase() + QStringLiteral("/api/appLogin/getPhoto/") + p->StudentID +
                          QStringLiteral("/9"),
                      p->StudentPhoto, p);
    }
    hideWait();
}

// Shows the report of one student. The parameter hides the member of the same name, which belongs
// to the score editor and is not changed here. The course reply then leads on to the first type,
// its first entry and that entry's scores.
void LearnRecTeacherSystem::OpenPersonalGrade(int StudentIndex) {
    if (StudentIndex < 0 || StudentIndex >= PersonalGrade_SelectItem.size()) return;
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(PersonalGrade_SelectItem[StudentIndex]);
    showWait();
    PersonalGrade_Select_View->hide();
    PersonalGrade_Main_View->show();
    // The picture may not have arrived yet; the default image stands in for it then.
    PersonalGrade_Photo->setPixmap(roundPhoto(p->photo.isNull() ? session().DefalutImage : p->photo,
                                              PersonalGrade_Photo->width()));
    PersonalGrade_Name->setText(p->ChineseName + QLatin1Char(' ') + p->EnglishName);
    // PersonalGrade_SetCourse puts this id into its score requests, so it must be set before the
    // chain of replies starts.
    StudentId = p->StudentID;
    // Takes the previous student's choices and lines away at once, so they are not seen under the
    // new name while loading.
    Clear(8);
    Clear(9);
    // Outdates replies still due for the student shown before; the request below then takes the
    // new number.
    ++m_reportTicket;
    getForTicket(
        apiBase() + QStringLiteral("/api/appCourse/getCourseByCode/") + session().OldSubject,
        &m_reportTicket, QStringLiteral("course"), &LearnRecTeacherSystem::PersonalGradeGetCourse);
}

void LearnRecTeacherSystem::PersonalGradeGetCourse(const Reply& result) {
    // Shares `CourseJson` and `GradeTypeIndex` with the grade pages. That works because each side
    // loads the course anew when it opens.
    CourseJson = readReply(result, QStringLiteral("course"))[0];
    GradeTypeIndex = 0;
    BookIndex = 0;
    PersonalGrade_SetGradeType(0);
}

// Fills the drop-down of one type and opens its first entry.
void LearnRecTeacherSystem::PersonalGrade_SetGradeType(int Index) {
    if (Index < 0 || Index >= PersonalGrade_AllGradeType.size()) return;
    ++m_reportTicket;
    showWait();
    markType(PersonalGrade_AllGradeType, PersonalGrade_AllGradeTypeImage, Index);
    GradeTypeIndex = Index;
    // The report list comes from the server, so the rest of the work, including the clearing of
    // the old choices, waits for the reply.
    if (Index == 4) {
        getForTicket(apiBase() + QStringLiteral("/api/appCourse/getCourseReportByCode/") +
                         session().OldSubject,
                     &m_reportTicket, QStringLiteral("report list"),
                     &LearnRecTeacherSystem::PersonalGrade_UpdateSemesterBarList);
        return;
    }
    Clear(8);
    const JsonNode datas = CourseJson["datas"];
    const QString type = QString::number(Index);
    for (int i = 0; i < datas.count(); ++i) {
        if (datas[i]["type"].text() != type) continue;
        const JsonNode units = datas[i]["units"];
        for (int j = 0; j < units.count(); ++j) {
            if (!(units[j]["review"] == 0)) continue;
            LearnRecTeachPreb* p = addReportChoice(units[j]["title"].text());
            p->UnitId = intOf(units[j]["Id"]);
            p->lessonCount = intOf(units[j]["lessonCount"]);
        }
    }
    // With an empty list, index 0 is out of range. PersonalGrade_SetCourse relies on that case to
    // clear the old lines and end the wait.
    PersonalGrade_SetCourse(0);
    // Hidden here as well, because PersonalGrade_SetCourse leaves the drop-down alone when there
    // is no entry.
    PersonalGrade_SelectReportView->hide();
}

// Follows the same steps as the other types, but the rows carry a `reportId` in place of a unit
// id.
void LearnRecTeacherSystem::PersonalGrade_UpdateSemesterBarList(const Reply& result) {
    Clear(8);
    SemesterJson = readReply(result, QStringLiteral("report list"))[0];
    const JsonNode reports = SemesterJson["reports"];
    for (int i = 0; i < reports.count(); ++i)
        addReportChoice(reports[i]["title"].text())->reportId = intOf(reports[i]["id"]);
    PersonalGrade_SetCourse(0);
    PersonalGrade_SelectReportView->hide();
}

// Returns the new row so that the caller can add the id its type needs. The position is taken
// before appending, so the first entry has `Index` 0 and the object name "Choice 1".
LearnRecTeachPreb* LearnRecTeacherSystem::addReportChoice(const QString& name) {
    QWidget* row = newPersonalGradeReportPreb(PersonalGrade_ReportContent);
    row->setObjectName(QStringLiteral("Choice ") + QString::number(PersonalGradeReport.size() + 1));
    auto* p = new LearnRecTeachPreb(row);
    p->Index = int(PersonalGradeReport.size());
    p->NameText->setText(name);
    addListRow(PersonalGrade_ReportContent, row);
    PersonalGradeReport << row;
    return p;
}

// Opens one entry of the drop-down and requests its scores. An index outside the list is not an
// error but the way an empty type is shown.
void LearnRecTeacherSystem::PersonalGrade_SetCourse(int Index) {
    if (Index < 0 || Index >= PersonalGradeReport.size()) {
        // Nothing of this kind in the course: no lines to show.
        PersonalGrade_NowReportName->clear();
        Clear(9);
        hideWait();
        return;
    }
    ++m_reportTicket;
    showWait();
    markChoice(PersonalGradeReport, Index);
    // Kept for PersonalGrade_UpdateMainContent, which needs the entry's lesson count and title
    // once the scores arrive.
    ReportIndex = Index;
    const LearnRecTeachPreb* p = LearnRecTeachPreb::of(PersonalGradeReport[Index]);
    PersonalGrade_NowReportName->setText(p->NameText->text());
    PersonalGrade_SelectReportView->hide();
    const ControllerSystem& s = session();
    // The type decides which id of the row is filled: `reportId` for reports, `UnitId` for the
    // rest. The two replies also differ in shape and go to different handlers.
    if (GradeTypeIndex == 4)
        getForTicket(apiBase() + QStringLiteral("/api/appScore/getReportScoreByUserId/") +
                         StudentId + QLatin1Char('/') + s.NowSchoolCode + QLatin1Char('/') +
                         s.NowClassCode + QLatin1Char('/') + QString::number(p->reportId),
                     &m_reportTicket, QStringLiteral("personal report"),
                     &LearnRecTeacherSystem::PersonalGrade_UpdateSemesterContent);
    else
        getForTicket(apiBase() + QStringLiteral("/api/appScore/getScoresByUser/") + StudentId +
                         QLatin1Char('/') + QString::number(p->UnitId) + QLatin1Char('/') +
                         s.NowClassCode,
                     &m_reportTicket, QStringLiteral("personal scores"),
                     &LearnRecTeacherSystem::PersonalGrade_UpdateMainContent);
}

// Writes one line per lesson, with or without a score. For `lessonCount` 4 and scores for lessons
// 1 and 3 there are four lines, and lessons 2 and 4 show 0.
void LearnRecTeacherSystem::PersonalGrade_UpdateMainContent(const Reply& result) {
    const JsonNode all = readReply(result, QStringLiteral("personal scores"));
    Clear(9);
    PersonalGradeMainContent_View->show();
    PersonalGradeMainTitle->show();
    PersonalGradeSemesterGrade_View->hide();
    const LearnRecTeachPreb* chosen = ReportIndex < PersonalGradeReport.size()
                                          ? LearnRecTeachPreb::of(PersonalGradeReport[ReportIndex])
                                          : nullptr;
    int n = chosen ? chosen->lessonCount : 0;
    // An entry without lessons gets a single line if the reply has any score, and none if it is
    // empty.
    if (n == 0) n = all.count() > 0 ? 1 : 0;
    for (int i = 1; i <= n; ++i) {
        QWidget* row = newPersonalGradeItemPreb(PersonalGrade_Content);
        row->setObjectName(QStringLiteral("Line ") + QString::number(i));
        auto* p = new LearnRecTeachPreb(row);
        p->Index = i - 1;
        markRowColour(row, i - 1);
        // Type 0 names its lines by lesson number; the other types repeat the title of the chosen
        // entry.
        p->GradeText->setText(GradeTypeIndex == 0
                                  ? QStringLiteral("Lesson ") + QString::number(i)
                                  : (chosen ? chosen->NameText->text() : QString()));
        QString shown = QStringLiteral("0");
        // A single line takes the first score whatever its lesson number. With several lines the
        // number must match, and if a lesson occurs twice the later score wins.
        if (n == 1) {
            if (all[0]["scoreData"].exists()) shown = all[0]["scoreData"].text();
        } else {
            for (int k = 0; k < all.count(); ++k)
                if (all[k]["lesson"] == i && all[k]["scoreData"].exists())
                    shown = all[k]["scoreData"].text();
        }
        p->GradeScore->setText(shown);
        showScoreBar(row->findChild<QWidget*>(QStringLiteral("ScoreBarSlot")), shown);
        row->setAccessibleName(p->GradeText->text() + QStringLiteral(", ") + shown);
        addListRow(PersonalGrade_Content, row);
        PersonalGradeItem << row;
    }
    const QString title = reportTitle(GradeTypeIndex, sessionLanguage());
    // A type without a title of its own leaves the heading as it was.
    if (!title.isNull()) {
        if (SetLanguage* l = SetLanguage::of(PersonalGradeMainTitleText)) {
            l->setTexts(reportTitle(GradeTypeIndex, 0), reportTitle(GradeTypeIndex, 1),
                        reportTitle(GradeTypeIndex, 2));
            l->SetLanguageText();
        } else {
            PersonalGradeMainTitleText->setText(title);
        }
    }
    hideWait();
}

// Fills the fixed table of four categories and their weighted total instead of building lines.
void LearnRecTeacherSystem::PersonalGrade_UpdateSemesterContent(const Reply& result) {
    const JsonNode all = readReply(result, QStringLiteral("personal report"))[0]["allUnit"];
    PersonalGradeMainContent_View->hide();
    PersonalGradeMainTitle->hide();
    PersonalGradeSemesterGrade_View->show();
    // The position in this array is the category number of the reply, so the order must not
    // change. The prefix begins the names of the category's labels, and the rate is its weight in
    // the total.
    const struct {
        const char* prefix;
        float rate;
    } cats[4] = {
        {"Homework", HomeWorkRate}, {"Hearting", OLTRate}, {"Quiz", QuizRate}, {"Exam", TestRate}};
    // Joins the two parts to an object name: "Quiz" and "_PropScore" find `Quiz_PropScore`.
    auto labelOf = [this](const char* prefix, const char* part) {
        return need<QLabel>(PersonalGradeSemesterGrade_View,
                            QString::fromLatin1(prefix) + QString::fromLatin1(part));
    };
    // A category this report leaves out has no scores in it: it shows 0, never the numbers
    // of the report (or the student) shown before; nor does the total, which a report that
    // stops at a faulty average never reaches.
    for (const auto& c : cats)
        for (const char* part : {"_TotalScore", "_AverageScore", "_PropScore"})
            labelOf(c.prefix, part)->setText(QStringLiteral("0"));
    TotalScore->setText(QStringLiteral("0"));
    for (int i = 0; i < all.count(); ++i) {
        // The category is its text exactly: "0" to "3"; anything else ("03", " 1") is skipped.
        const QString typeText = all[i]["type"].text();
        // Subtracting '0' turns "2" into 2. Any other single character falls outside 0 to 3, as
        // 'a' does with 49, and a longer or empty text gives -1.
        const int type = typeText.size() == 1 ? typeText[0].unicode() - '0' : -1;
        if (type < 0 || type > 3) continue;
        QLabel* total = labelOf(cats[type].prefix, "_TotalScore");
        QLabel* average = labelOf(cats[type].prefix, "_AverageScore");
        QLabel* prop = labelOf(cats[type].prefix, "_PropScore");
        const JsonNode units = all[i]["units"];
        // A category without units keeps the zeros set above.
        if (units.count() == 0) continue;
        total->setText(units[0]["totalScore"].text());
        bool ok = false;
        const double avg = units[0]["avgScore"].text().trimmed().toDouble(&ok);
        if (!ok) {
            // The report stops here; the wait stays up until its time-out notice.
            logWarning(QStringLiteral("Semester report: \"avgScore\" is not a decimal number"));
            return;
        }
        average->setText(oneDecimal(avg));
        // Works from the rounded average on the label, not from `avg`, so the weighted figure
        // agrees with what is shown. At a rate of 0.3, an average of 86.04 is shown as 86.0 and
        // gives 25.8.
        prop->setText(oneDecimal(average->text().toDouble() * double(cats[type].rate)));
        // Makes a computed zero look like the "0" of a category left out.
        for (QLabel* l : {average, prop})
            if (l->text() == QLatin1String("0.0")) l->setText(QStringLiteral("0"));
    }
    double sum = 0;
    // Adds the figures as displayed, so the total matches a sum done by hand: 25.8, 17.5, 0 and
    // 30.2 give 73.5. Categories without scores add 0.
    for (const auto& c : cats)
        sum += labelOf(c.prefix, "_PropScore")->text().toDouble();
    TotalScore->setText(oneDecimal(sum));
    hideWait();
}

} // namespace zuvo
