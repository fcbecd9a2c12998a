/*
 * Shows one student's learning record: eight tabs of results per unit, a unit picker and the star
 * history. Init (the student's own view) or ShowRecordOf sets m_who and asks for the course; the
 * course reply sets up the unit buttons and loads unit 1. LoadUnit empties the page and sends one
 * request per kind of result, each with a handler that fills its own part. Replies come in any
 * order, so each lesson request keeps the m_ticket it was sent under and is dropped once that has
 * moved on. All loads share one wait view.
 */
#include "LearnRecStudentSystem.h"
#include "LearnRecordPreb.h"
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/StarSprites.h"
#include "app/ui/Widgets.h"
#include "ui/RecordRows.h"
#include <QLayout>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <algorithm>

namespace zuvo {

namespace {
// The position is the tab number used by ChangeItem: 5 is Game, 6 and 7 are the two tests. Each
// text is also the object name of the tab button and the stem of its "_Image" and "_Panel"
// widgets, so it must match the form letter for letter.
const char* const kTabNames[8] = {"AudiCast",  "Phonics", "Conversation", "Rhythm",
                                  "VideEBook", "Game",    "HearingTest",  "Assessment"};

// The widgets are numbered from 1: ("EBook_Star", 5) looks up EBook_Star1 to EBook_Star5, and
// EBook_Star1 lands at index 0.
QList<QLabel*> starRow(QWidget* view, const QString& name, int n) {
    QList<QLabel*> out;
    for (int i = 1; i <= n; ++i)
        out << need<QLabel>(view, name + QString::number(i));
    return out;
}

} // namespace

LearnRecStudentSystem::LearnRecStudentSystem(QWidget* view, QWidget* loading)
    : QObject(view), LoadingImage(loading), m_view(view) {
    setObjectName(QStringLiteral("LearnRecStudentSystem"));
    // One pass fills three lists, so the same index means the same tab in all of them.
    for (int i = 0; i < 8; ++i) {
        const QString name = QString::fromLatin1(kTabNames[i]);
        auto* tab = need<QPushButton>(view, name);
        AllLearningItem << tab;
        AllLearningImage << need<QWidget>(view, name + QStringLiteral("_Image"));
        AllLearningContent << need<QWidget>(view, name + QStringLiteral("_Panel"));
        connect(tab, &QPushButton::clicked, this, [this, i] { ChangeItem(i); });
    }
    m_tabScroll = need<QScrollArea>(view, QStringLiteral("TabScroll"));
    ShowUnit_View = need<QWidget>(view, QStringLiteral("ShowUnit_View"));
    SelectUnit_View = need<QWidget>(view, QStringLiteral("SelectUnit_View"));
    // Unit numbers start at 1 and list indexes at 0: unit k sits at AllUnitBtn[k - 1], while
    // LoadUnit takes k itself.
    for (int k = 1; k <= 15; ++k) {
        auto* b = need<QPushButton>(view, QStringLiteral("UnitBtn%1").arg(k));
        AllUnitBtn << b;
        UnitBtnText1 << need<QLabel>(b, QStringLiteral("UnitBtnText1_%1").arg(k));
        UnitBtnText2 << need<QLabel>(b, QStringLiteral("UnitBtnText2_%1").arg(k));
        connect(b, &QPushButton::clicked, this, [this, k] { LoadUnit(k); });
    }
    UnitText = need<QLabel>(view, QStringLiteral("UnitText"));
    connect(need<QPushButton>(view, QStringLiteral("ChooseUnitBtn")), &QPushButton::clicked, this,
            [this] {
                ShowUnit_View->hide();
                SelectUnit_View->show();
            });
    Phonics_Star = need<QLabel>(view, QStringLiteral("Phonics_Star"));
    Conversation_Star = need<QLabel>(view, QStringLiteral("Conversation_Star"));
    Rhythm_Star = need<QLabel>(view, QStringLiteral("Rhythm_Star"));
    EBook_Star = starRow(view, QStringLiteral("EBook_Star"), 5);
    GamePron_Star = starRow(view, QStringLiteral("GamePron_Star"), 5);
    GameWord_Star = starRow(view, QStringLiteral("GameWord_Star"), 5);
    GameSentence_Star = starRow(view, QStringLiteral("GameSentence_Star"), 5);
    Book_Content = need<QWidget>(view, QStringLiteral("Book_Content"));
    EBookImage = need<QLabel>(view, QStringLiteral("EBookImage"));
    Assessment_Content = need<QWidget>(view, QStringLiteral("Assessment_Content"));
    HearingTest_Content = need<QWidget>(view, QStringLiteral("HearingTest_Content"));
    StarInfoText = need<QLabel>(view, QStringLiteral("StarInfoText"));
    RewardRecord_Sence = need<QWidget>(view, QStringLiteral("RewardRecord_Sence"));
    StarAmountText = need<QLabel>(view, QStringLiteral("StarAmountText"));
    RewardRecord_Content = need<QWidget>(view, QStringLiteral("RewardRecord_Content"));
    TeacherSence = need<QWidget>(view, QStringLiteral("TeacherSence"));
    StudentView = need<QWidget>(view, QStringLiteral("StudentView"));
    auto* rewardBtn = need<QPushButton>(view, QStringLiteral("OpenRewardBtn"));
    m_rewardBtn = rewardBtn;
    connect(rewardBtn, &QPushButton::clicked, this, [this] { OpenRewardRecord(); });
    m_starTitle = need<QLabel>(view, QStringLiteral("StarCard_Title"));
    connect(need<QPushButton>(view, QStringLiteral("RewardRecord_Close")), &QPushButton::clicked,
            RewardRecord_Sence, &QWidget::hide);

    for (QLabel* l : {need<QLabel>(view, QStringLiteral("StarIcon")),
                      need<QLabel>(view, QStringLiteral("StarAmountIcon"))})
        showSprite(l, Sprite::StarImage);
    RewardRecord_Sence->hide();
    SelectUnit_View->hide();
    // A list says it is empty only once its answer came: while it loads, and when the server
    // never answers, there is no "nothing here" under the wait view.
    for (QWidget* list :
         {Book_Content, Assessment_Content, HearingTest_Content, RewardRecord_Content})
        showEmptyState(list, false);
    // Until the course arrives, and when it never does (the server gone), the screen is tidy
    // and empty: the first tab chosen with its empty panel, and no unit bar without units.
    ChangeItem(0);
    // This has to follow ChangeItem(0), which shows the unit bar for every tab but the two tests.
    ShowUnit_View->hide();
}

void LearnRecStudentSystem::Open() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) {
        logError(QStringLiteral("Learning record opened without a session"));
        return;
    }
    // Only a student's record is loaded from here. For any other kind the teacher view is shown
    // and the signal sent; no record is requested until ShowRecordOf names a student.
    if (s->Status == QLatin1String("Student")) {
        TeacherSence->hide();
        StudentView->show();
        Init();
    } else {
        TeacherSence->show();
        StudentView->hide();
        if (s->Status != QLatin1String("Teacher"))
            logWarning(QStringLiteral("Learning record: unknown user kind ") + s->Status);
        emit teacherViewShown();
    }
    const Rights& r = s->UserRights;
    // Tabs the user has no right to are hidden, and this table never shows one again. The three
    // animation tabs also depend on AnimType: with AnimType 1 and animCoversation 0 Conversation
    // goes, while Phonics and Rhythm are left alone. Game goes only when all three game types are
    // 0.
    const struct {
        const char* name;
        bool hide;
    } rules[] = {
        {"AudiCast", r.onLineSound == 0},
        {"Phonics", s->AnimType == 0 && r.animSpeech == 0},
        {"Conversation", s->AnimType == 1 && r.animCoversation == 0},
        {"Rhythm", s->AnimType == 2 && r.animDancing == 0},
        {"VideEBook", r.book == 0},
        {"Game", r.gameType1 == 0 && r.gameType2 == 0 && r.gameType3 == 0},
        {"HearingTest", r.OLT == 0},
        {"Assessment", r.HOT == 0},
    };
    for (const auto& rule : rules) {
        if (!rule.hide) continue;
        // The search goes by the tab button's object name, the same one the constructor used, so
        // the buttons need no second list here.
        if (QWidget* w = m_view->findChild<QWidget*>(QString::fromLatin1(rule.name))) w->hide();
    }
}

void LearnRecStudentSystem::Init() {
    const ControllerSystem* session = ControllerSystem::instance();
    // Set before any request, because the record and star addresses are built from m_who and not
    // from the session.
    m_who = RecordStudent{session->Account, session->Password, false};
    DownloadUnit();
    ControllerSystem* s = ControllerSystem::instance();
    // The flag works once: it is cleared after use, so the next ordinary opening does not bring up
    // the reward record again.
    if (s && s->RecordOpenReward_Bool) {
        OpenRewardRecord();
        s->RecordOpenReward_Bool = false;
    }
}

void LearnRecStudentSystem::showWait() {
    if (!LoadingImage) return;
    LoadingImage->show();
    LoadingImage->raise();
}

void LearnRecStudentSystem::hideWait() {
    if (LoadingImage) LoadingImage->hide();
}

// Puts another student's record on show. m_who changes first, then DownloadUnit raises both
// tickets, so replies still due for the previous student are not written into this one's page.
void LearnRecStudentSystem::ShowRecordOf(const RecordStudent& who) {
    m_who = who;
    StudentView->show();
    // The star history is the student's own page; a teacher corrects stars elsewhere.
    m_rewardBtn->setVisible(!who.forTeacher);
    if (SetLanguage* l = SetLanguage::of(m_starTitle)) {
        if (who.forTeacher)
            l->setTexts(QStringLiteral("Stars"), QStringLiteral("星星"), QStringLiteral("星星"));
        else
            l->setTexts(QStringLiteral("My stars"), QStringLiteral("我的星星"),
                        QStringLiteral("我的星星"));
    }
    DownloadUnit();
}

void LearnRecStudentSystem::DownloadUnit() {
    const ControllerSystem* s = ControllerSystem::instance();
    showWait();
    // A new student (or a new opening) makes every reply still due for the last one stale.
    ++m_ticket;
    // The course has its own counter because LoadUnit raises m_ticket too: a unit picked while the
    // course is still loading must not make the course reply stale. If opening A takes 1 and
    // opening B takes 2, A's late reply finds 1 against 2 and is dropped.
    const int course = ++m_courseTicket;
    filepath = apiBase() + QStringLiteral("/api/appCourse/getCourseByCode/") + s->NowSubject;
    apiCalling::instance()->Get(
        filepath,
        [this, course](const Reply& r) {
            if (course != m_courseTicket) {
                logInfo(QStringLiteral("Late course reply ignored: another record is on show"));
                return;
            }
            callEnd(r);
        },
        this);
}

// Counts the units to offer, sets up the buttons, then starts on the first tab and unit 1. Only
// entries of type "0" count, and in them only units whose review is 0: reviews 0, 0 and 1 make two
// units.
void LearnRecStudentSystem::callEnd(const Reply& result) {
    UnitJsonAll = readReply(result, QStringLiteral("course"))[0];
    const JsonNode datas = UnitJsonAll["datas"];
    // Started afresh, since the count of the course before would otherwise be added to.
    UnitAmount = 0;
    for (int i = 0; i < datas.count(); ++i) {
        if (!(datas[i]["type"] == "0")) continue;
        const JsonNode units = datas[i]["units"];
        for (int j = 0; j < units.count(); ++j)
            if (units[j]["review"] == 0) ++UnitAmount;
    }
    UpdateUnit();
    ChangeItem(0);
    LoadUnit(1);
}

void LearnRecStudentSystem::UpdateUnit() {
    if (UnitAmount > AllUnitBtn.size())
        logWarning(QStringLiteral("The course has %1 units; the record screen shows the first %2")
                       .arg(UnitAmount)
                       .arg(AllUnitBtn.size()));
    // With 3 units, buttons 1 to 3 show and the rest hide; with 17, all 15 show and the surplus is
    // only logged.
    for (int i = 0; i < AllUnitBtn.size(); ++i)
        AllUnitBtn[i]->setVisible(i < UnitAmount);
}

void LearnRecStudentSystem::ChangeItem(int TargetUnit) {
    if (TargetUnit < 0 || TargetUnit >= AllLearningItem.size()) {
        logWarning(QStringLiteral("No record tab %1").arg(TargetUnit));
        return;
    }
    // Every tab is reset first, so the method need not know which one was chosen before.
    for (int i = 0; i < AllLearningItem.size(); ++i) {
        AllLearningItem[i]->setEnabled(true);
        AllLearningImage[i]->hide();
        AllLearningContent[i]->hide();
    }
    // The chosen tab is the disabled one, which also keeps it from being clicked again.
    AllLearningItem[TargetUnit]->setEnabled(false);
    AllLearningImage[TargetUnit]->show();
    AllLearningContent[TargetUnit]->show();
    // The tab row scrolls sideways; the chosen tab is brought into view.
    if (m_tabScroll) m_tabScroll->ensureWidgetVisible(AllLearningItem[TargetUnit], 24, 0);
    // The three parts of the Game tab follow the signed-in user's rights, and only in the
    // student's own view. The constructor chooses tab 0 and so never gets here, which matters
    // because this branch needs a session.
    if (TargetUnit == 5 && !m_who.forTeacher) {
        const Rights& r = ControllerSystem::instance()->UserRights;
        need<QWidget>(m_view, QStringLiteral("Pron"))->setVisible(r.gameType1 != 0);
        need<QWidget>(m_view, QStringLiteral("Word"))->setVisible(r.gameType2 != 0);
        need<QWidget>(m_view, QStringLiteral("Sentence"))->setVisible(r.gameType3 != 0);
    }
    // The tests do not depend on the unit.
    ShowUnit_View->setVisible(TargetUnit != 6 && TargetUnit != 7);
    // Choosing a tab also closes an open unit picker.
    SelectUnit_View->hide();
}

// Loads unit `Indxe`, counted from 1. The order matters: the ticket is raised and the page emptied
// before the first request, and the unit id is looked up before the addresses that contain it are
// built.
void LearnRecStudentSystem::LoadUnit(int Indxe) {
    const ControllerSystem* s = ControllerSystem::instance();
    // A new unit: replies for the one before are dropped.
    showWait();
    // Counts the answers to the six getRecord requests below. Together with the new ticket this
    // starts clean: a late answer for the old unit never reaches its handler and so cannot raise
    // the count.
    LearningDownloadOK = 0;
    ++m_ticket;
    ClearLesson();
    // The stars, then the unit's lessons.
    getForUnit(apiBase() + QStringLiteral("/api/appStudents/getStars/") + m_who.account,
               &LearnRecStudentSystem::DownLoadStarsRecord);
    ChangeUnit(Indxe);
    // The unit is found by its title in the first part of the course.
    const QString title = QStringLiteral("Unit ") + QString::number(Indxe);
    // The match is on the exact title, so unit 3 is the entry called "Unit 3", wherever it stands
    // in the list. The first match ends the search.
    const JsonNode units = UnitJsonAll["datas"][0]["units"];
    bool found = false;
    for (int j = 0; j < units.count() && !found; ++j) {
        if (units[j]["title"] == title) {
            UnitIndex = units[j]["Id"].text();
            found = true;
        }
    }
    if (!found)
        logWarning(QStringLiteral("No unit titled \"%1\"; keeping unit %2")
                       .arg(title, UnitIndex.isNull() ? QStringLiteral("(none)") : UnitIndex));
    // Sent with the unit id as it stands, even when no unit was ever found.
    const Handler handlers[6] = {
        &LearnRecStudentSystem::DownLoadOnlineAudio,  &LearnRecStudentSystem::DownLoadPhonics,
        &LearnRecStudentSystem::DownLoadConversation, &LearnRecStudentSystem::DownLoadEBook,
        &LearnRecStudentSystem::DownLoadRhythm,       &LearnRecStudentSystem::DownLoadGame};
    // k is both the last part of the address and the index of the handler, so the handler list
    // follows the server's numbering: 3 is the e-book and 4 rhythm. The tabs have these two the
    // other way round.
    for (int k = 0; k < 6; ++k) {
        UnitPath = apiBase() + QStringLiteral("/api/appRecord/getRecord/") + m_who.account +
                   QLatin1Char('/') + UnitIndex + QLatin1Char('/') + QString::number(k);
        getForUnit(UnitPath, handlers[k]);
    }
    // The listening-test address carries the password: it is sent, never logged.
    {
        // getForUnit is not used here because it makes its log text out of the address. The ticket
        // check is therefore repeated by hand with a fixed name, and a failure logs the status
        // only.
        const int ticket = m_ticket;
        const QString unit = UnitIndex;
        httpGet(listeningTestUrl(), this, [this, ticket, unit](const Reply& r) {
            if (r.failed) {
                logWarning(QStringLiteral("Listening-test scores request failed (status %1)")
                               .arg(r.status));
                return;
            }
            if (isCurrent(ticket, unit, QStringLiteral("listening-test scores"))) DownLoadOLT(r);
        });
    }
    // These scores belong to the course and not to the unit, but ClearLesson has just emptied
    // their list, so they are fetched again with each unit.
    getForUnit(apiBase() + QStringLiteral("/api/appRecord/getOnlineRecord/") + m_who.account +
                   QLatin1Char('/') + s->NowSubject,
               &LearnRecStudentSystem::DownLoadHOT);
    DownloadPhoto(apiBase() + QStringLiteral("/api/appOnlineSound/getSound/") + UnitIndex);
}

QString LearnRecStudentSystem::listeningTestUrl() const {
    const ControllerSystem* s = ControllerSystem::instance();
    QString url =
        testPortalBase() + QStringLiteral("/test/Portal.aspx?Command=2&UserID=[SID]&UserPWD=[SPW]"
                                          "&Identity=S&ClassCode=[CLD]");
    // [SID] and [SPW] are the sign-in places, filled for the student on show; the class code comes
    // from the session.
    url = fillSignIn(url, m_who.account, m_who.password);
    url.replace(QStringLiteral("[CLD]"), queryValue(s->NowClassCode));
    return url;
}

// Only the ticket decides; `unit` and `what` just word the log line. Picking the same unit twice
// therefore also drops the first round of replies.
bool LearnRecStudentSystem::isCurrent(int ticket, const QString& unit, const QString& what) const {
    if (ticket == m_ticket) return true;
    logInfo(QStringLiteral("Late %1 reply of unit %2 ignored: another unit is on show")
                .arg(what, unit.isEmpty() ? QStringLiteral("(none)") : unit));
    return false;
}

// Sends a request and runs `handler` only if no other unit or student was chosen in the meantime.
// The ticket is taken at the call, so m_ticket must have been raised before.
void LearnRecStudentSystem::getForUnit(const QString& url, Handler handler) {
    apiCalling* api = apiCalling::instance();
    if (!api) {
        logError(QStringLiteral("No shared requester"));
        return;
    }
    const int ticket = m_ticket;
    const QString unit = UnitIndex;
    // The last three parts of the address name the request in the log:
    // ".../appStudents/getStars/S1" gives "appStudents/getStars/S1", and ".../getRecord/S1/U7/3"
    // gives "S1/U7/3". Empty parts, as with no unit id, are skipped.
    const QString what = url.section(QLatin1Char('/'), -3, -1, QString::SectionSkipEmpty);
    api->Get(
        url,
        [this, ticket, unit, what, handler](const Reply& r) {
            if (isCurrent(ticket, unit, what)) (this->*handler)(r);
        },
        this);
}

// Puts every part that depends on the unit back to its unanswered state. The reply handlers count
// on it: those with a single star only ever light it, so a star from the unit before would stay
// lit.
void LearnRecStudentSystem::ClearLesson() {
    const QString zero = starZeroText(sessionLanguage());
    // A null text means there is nothing to write for this language, and the label stays as it is.
    if (!zero.isNull()) StarInfoText->setText(zero);
    clearListRows(Book_Content, AllBook);
    clearListRows(Assessment_Content, AllAssessment);
    clearListRows(HearingTest_Content, AllHearingTest);
    for (QWidget* list : {Book_Content, Assessment_Content, HearingTest_Content})
        showEmptyState(list, false); // until the unit's answers come
    for (QLabel* l : {Phonics_Star, Conversation_Star, Rhythm_Star})
        showSprite(l, Sprite::NoStarImage);
    for (const auto* row : {&EBook_Star, &GamePron_Star, &GameWord_Star, &GameSentence_Star})
        for (QLabel* l : *row)
            showSprite(l, Sprite::NoStarImage);
    // The cover belongs to the unit: without this the last unit's cover would stay on show
    // for a unit that has none.
    showSprite(EBookImage, Sprite::Blank);
}

void LearnRecStudentSystem::ChangeUnit(int n) {
    for (int i = 0; i < AllUnitBtn.size(); ++i) {
        // `n` counts from 1: for unit 3 the button at index 2 is disabled and shows its first
        // text, all others show their second.
        const bool current = i == n - 1;
        AllUnitBtn[i]->setEnabled(!current);
        UnitBtnText1[i]->setVisible(current);
        UnitBtnText2[i]->setVisible(!current);
    }
    UnitText->setText(QStringLiteral("Unit ") + QString::number(n));
    // The picker took the place of the unit bar, so a choice brings the bar back and closes the
    // picker.
    ShowUnit_View->show();
    SelectUnit_View->hide();
    m_shownUnit = n;
}

void LearnRecStudentSystem::DownLoadStarsRecord(const Reply& result) {
    StarSummary summary;
    // One bad number rejects the whole summary, and the label keeps the zero text from
    // ClearLesson. This reply does not count towards the six that recordArrived waits for.
    if (!readStarSummary(readReply(result, QStringLiteral("star summary")), &summary)) {
        logWarning(QStringLiteral("Star summary holds a number that is not an integer"));
        return;
    }
    const QString text = starSummaryText(summary, sessionLanguage());
    if (!text.isNull()) StarInfoText->setText(text);
}

void LearnRecStudentSystem::recordArrived() {
    // Six requests are counted, so the sixth answer is the first to make this true: 5 > 5 fails, 6
    // > 5 holds. The order in which they arrive does not matter.
    if (LearningDownloadOK > 5) hideWait();
}

// Reads one whole number and logs the field's name when it is none. On false the caller must not
// use `out`.
bool LearnRecStudentSystem::readCount(const JsonNode& record, const char* key, const QString& what,
                                      qint64* out) {
    if (readWholeNumber(record[key], out)) return true;
    logWarning(
        QStringLiteral("%1 record: \"%2\" is not an integer").arg(what, QString::fromLatin1(key)));
    return false;
}

void LearnRecStudentSystem::DowloadStar(const QList<QLabel*>& row, qint64 count) {
    // The count is held to the length of the row: with five stars, 7 lights all five, 3 lights the
    // first three and -1 lights none. The type is spelled out because std::clamp needs all its
    // arguments to be of one type.
    const qint64 lit = std::clamp<qint64>(count, 0, row.size());
    for (int i = 0; i < row.size(); ++i)
        showSprite(row[i], i < lit ? Sprite::StarImage : Sprite::NoStarImage);
}

void LearnRecStudentSystem::DownLoadOnlineAudio(const Reply& result) {
    const JsonNode books = readReply(result, QStringLiteral("sound record"));
    // Counted as soon as the reply is read, before its content is judged; the other five record
    // handlers do the same.
    ++LearningDownloadOK;
    showEmptyState(Book_Content, books.count() == 0);
    const int lang = sessionLanguage();
    for (int b = 0; b < books.count(); ++b) {
        const JsonNode book = books[b];
        const QString kind = book["title"].text();
        // One card per book with its clips inside. Only the card goes into AllBook: the clips are
        // its children and go when it goes.
        QWidget* bookRow = newBookPreb(Book_Content);
        bookRow->setObjectName(QStringLiteral("Book ") + kind);
        addListRow(Book_Content, bookRow);
        AllBook << bookRow;
        need<QLabel>(bookRow, QStringLiteral("BookTitle"))->setText(bookKindText(kind, lang));
        const JsonNode songs = book["songs"];
        for (int j = 0; j < songs.count(); ++j) {
            const JsonNode song = songs[j];
            QWidget* clip = newItemPreb(bookRow);
            clip->setObjectName(QStringLiteral("Clip ") + QString::number(j + 1));
            bookRow->layout()->addWidget(clip);
            need<QLabel>(clip, QStringLiteral("ClipText"))
                ->setText(song["name"].text() + QLatin1Char(' ') + song["title"].text());
            auto* star = need<QLabel>(clip, QStringLiteral("ClipStar"));
            // Only a value of 1 earns the star; any other value, or none, shows the empty one.
            showSprite(star, song["star"] == 1 ? Sprite::StarShowImage : Sprite::NoStarShow);
            if (j == songs.count() - 1) {
                // ItemLastImage: the last row closes the book's card.
                setStyleProperty(clip, "role", QStringLiteral("clipLast"));
            }
        }
    }
    recordArrived();
}

void LearnRecStudentSystem::DownLoadPhonics(const Reply& result) {
    const JsonNode n = readReply(result, QStringLiteral("phonics record"));
    ++LearningDownloadOK;
    // Nothing is drawn for other values, as ClearLesson has already put the unlit star there.
    // Conversation and rhythm work the same way.
    if (n["data1"] == 1) showSprite(Phonics_Star, Sprite::StarImage);
    recordArrived();
}

void LearnRecStudentSystem::DownLoadConversation(const Reply& result) {
    const JsonNode n = readReply(result, QStringLiteral("conversation record"));
    ++LearningDownloadOK;
    if (n["data1"] == 1) showSprite(Conversation_Star, Sprite::StarImage);
    recordArrived();
}

void LearnRecStudentSystem::DownLoadRhythm(const Reply& result) {
    const JsonNode n = readReply(result, QStringLiteral("rhythm record"));
    ++LearningDownloadOK;
    if (n["data1"] == 1) showSprite(Rhythm_Star, Sprite::StarImage);
    recordArrived();
}

void LearnRecStudentSystem::DownLoadEBook(const Reply& result) {
    const JsonNode n = readReply(result, QStringLiteral("e-book record"));
    // A reply with a bad field still counts as arrived. If it comes third, the sixth answer can
    // still lower the wait.
    ++LearningDownloadOK;
    qint64 c = 0;
    // A field that is no integer ends the handler here: the wait stays up.
    if (!readCount(n, "data1", QStringLiteral("E-book"), &c)) return;
    DowloadStar(EBook_Star, c);
    recordArrived();
}

void LearnRecStudentSystem::DownLoadGame(const Reply& result) {
    const JsonNode n = readReply(result, QStringLiteral("game record"));
    ++LearningDownloadOK;
    const struct {
        const char* key;
        const QList<QLabel*>* row;
    } rows[] = {
        {"data1", &GamePron_Star}, {"data2", &GameWord_Star}, {"data3", &GameSentence_Star}};
    // The rows are filled one by one, so a bad "data2" leaves the stars of "data1" set and the
    // third row unlit.
    for (const auto& r : rows) {
        qint64 c = 0;
        if (!readCount(n, r.key, QStringLiteral("Game"), &c)) return; // the wait stays up
        DowloadStar(*r.row, c);
    }
    recordArrived();
}

// Adds one result to either test list. `rows` must be the list that belongs to `list`, since
// ClearLesson clears the two as a pair.
void LearnRecStudentSystem::addScoreRow(QWidget* list, QList<QWidget*>& rows, const QString& name,
                                        const QString& test, const QString& date,
                                        const QString& score) {
    QWidget* row = newAssessmentItemPreb(list);
    row->setObjectName(name);
    auto* preb = new LearnRecordPreb(row);
    preb->NameText->setText(test);
    preb->DateText->setText(date);
    preb->ScroeText->setText(score);
    // Gives assistive tools the whole result as one text instead of three separate labels.
    row->setAccessibleName(test + QStringLiteral(", ") + date + QStringLiteral(", ") + score);
    addListRow(list, row);
    rows << row;
}

// Turns the portal's XML into score rows. Each check returns early on a reply that is no answer;
// only after a valid TotalNumber may the list call itself empty.
void LearnRecStudentSystem::DownLoadOLT(const Reply& result) {
    // The portal answers some failures with a web page instead of XML.
    if (result.text().contains(QLatin1String("</audio>"))) {
        logWarning(QStringLiteral("OLT回傳錯誤"));
        return;
    }
    if (!xmlDocTest.load(result.text())) {
        logWarning(QStringLiteral("Listening-test reply is not XML: ") + xmlDocTest.parseError);
        return;
    }
    // Only the student's own view logs the portal's error text and "no scores"; a teacher's
    // look at a student's record just adds no rows.
    if (!xmlDocTest.rootTexts.contains(QStringLiteral("TotalNumber"))) {
        if (!m_who.forTeacher)
            logWarning(xmlDocTest.rootTexts.value(QStringLiteral("ErrorMessage")));
        return;
    }
    bool ok = false;
    const int total =
        xmlDocTest.rootTexts.value(QStringLiteral("TotalNumber")).trimmed().toInt(&ok);
    if (!ok) {
        logWarning(QStringLiteral("Listening-test TotalNumber is not a number"));
        return;
    }
    // The portal answered: the list says it is empty unless a row comes below.
    const auto answered =
        qScopeGuard([this] { showEmptyState(HearingTest_Content, AllHearingTest.isEmpty()); });
    // The guard above runs on every return from here on, so a total of 0 still brings up the empty
    // state, while the returns before it leave it off.
    if (total == 0) {
        if (!m_who.forTeacher) logInfo(QStringLiteral("查無成績"));
        return;
    }
    if (total < 0) return;
    // Tests 1 .. TotalNumber in number order, walking only the tests that were sent: a
    // count larger than the tests sent adds nothing, and a number missing in between skips
    // that test, not the ones after it.
    QList<std::pair<int, QString>> numbered;
    for (auto it = xmlDocTest.items.cbegin(); it != xmlDocTest.items.cend(); ++it) {
        bool isNumber = false;
        // "TestItem3" gives 3. "TestItem03" also reads as 3, but the name rebuilt from the number
        // differs, so it is passed over and no number can occur twice.
        const int n = it.key().mid(int(qstrlen("TestItem"))).toInt(&isNumber);
        if (isNumber && n >= 1 && n <= total &&
            it.key() == QStringLiteral("TestItem") + QString::number(n))
            numbered.append({n, it.key()});
    }
    // Sorted as numbers, so test 10 follows test 9 and does not land beside test 1.
    std::sort(numbered.begin(), numbered.end());
    // Gaps are measured up to the highest test sent, not up to the total: tests 1, 2 and 4 give 4
    // against 3 and log one as lacking, while 1 to 4 out of a total of 10 log nothing.
    const int expected = numbered.isEmpty() ? 0 : numbered.last().first;
    if (numbered.size() < expected)
        logWarning(QStringLiteral("Listening-test reply lacks %1 of tests 1 to %2")
                       .arg(expected - numbered.size())
                       .arg(expected));
    for (const auto& [n, key] : numbered) {
        const auto& item = xmlDocTest.items[key];
        const QString round = item.value(QStringLiteral("RoundCode"));
        // The round code serves twice, in the row's object name and as the test's title. Only the
        // object name's prefix depends on who is looking.
        addScoreRow(HearingTest_Content, AllHearingTest,
                    (m_who.forTeacher ? QStringLiteral("Assessment ") : QStringLiteral("OLT ")) +
                        round,
                    round, listeningTestDate(item.value(QStringLiteral("TestDate"))),
                    item.value(QStringLiteral("TotalScore")));
    }
}

void LearnRecStudentSystem::DownLoadHOT(const Reply& result) {
    const JsonNode data =
        readReply(result, QStringLiteral("assessment scores"))["GetScoreData_App4Quorvel"];
    // The server answered: the list says it is empty unless a row comes below.
    const auto answered =
        qScopeGuard([this] { showEmptyState(Assessment_Content, AllAssessment.isEmpty()); });
    // "Error": the portal has no scores for this student.
    if (data["Result"] == "Error") {
        // The guard is already set here, so this return also leaves the list saying that it is
        // empty.
        logInfo(QStringLiteral("查無成績"));
        return;
    }
    const JsonNode detail = data["DataDetail"];
    // Three lists side by side: entry i of each belongs to the same assessment, and the number of
    // names decides how many rows are made.
    const JsonNode names = detail["PaperName"], dates = detail["TestDate"],
                   scores = detail["TestScores"];
    // One row per assessment, in the reply's order.
    const int c = names.count();
    for (int i = 0; i < c; ++i)
        addScoreRow(Assessment_Content, AllAssessment,
                    QStringLiteral("HOT ") + QString::number(i + 1), names[i].text(),
                    assessmentDate(dates[i].text()), scores[i].text());
    // Single values; a reply without any test (or an empty list) makes no row.
    if (c == 0) {
        // A single test may come as plain values instead of lists. A bare string or number has no
        // elements, so the loop above made no row and this one adds "HOT 1".
        if (names.isString() || names.isNumber())
            addScoreRow(Assessment_Content, AllAssessment, QStringLiteral("HOT 1"), names.text(),
                        assessmentDate(dates.text()), scores.text());
        else
            logInfo(QStringLiteral("Assessment reply holds no test"));
    }
}

// Fetches the e-book cover in two steps: the unit's sound list names it, then the picture is
// loaded. Both replies are checked against the ticket taken here, because the unit can change
// between them.
void LearnRecStudentSystem::DownloadPhoto(const QString& Path) {
    showWait();
    const int ticket = m_ticket;
    const QString unit = UnitIndex;
    apiCalling::instance()->Get(
        Path,
        [this, ticket, unit](const Reply& r) {
            // A stale reply leaves the wait view alone: by now it belongs to the load of the newer
            // unit.
            if (!isCurrent(ticket, unit, QStringLiteral("sound list"))) return;
            // The storybook entry of the unit's sound list names the cover.
            const JsonNode list = readReply(r, QStringLiteral("sound list"));
            QString cover;
            for (int i = 0; i < list.count(); ++i) {
                if (!(list[i]["title"] == "Storybook")) continue;
                // An entry without a cover ends the search with a blank picture. Otherwise the
                // loop runs on, and a later Storybook entry replaces the cover found before.
                const QString c = list[i]["cover"].text();
                if (c.isEmpty()) {
                    hideWait();
                    showSprite(EBookImage, Sprite::Blank);
                    logInfo(QStringLiteral("無圖片"));
                    return;
                }
                cover = serverUrl(c, QStringLiteral("storybook cover"));
                if (cover.isNull()) {
                    // A path that would lead off the API host: no cover, as for a failed one.
                    hideWait();
                    return;
                }
            }
            if (cover.isEmpty()) {
                logInfo(QStringLiteral("找不到Storybook"));
                hideWait(); // nothing more is coming for the cover
                return;
            }
            // Raised again, because the six record answers may have lowered it while the sound
            // list was on its way.
            showWait();
            downloadTexture(cover, this, [this, ticket, unit](const Reply& t) {
                if (!isCurrent(ticket, unit, QStringLiteral("e-book cover"))) return;
                if (t.failed) {
                    // The blank picture from ClearLesson stays in place after a failed download.
                    logWarning(QStringLiteral("E-book cover download failed: ") + t.error);
                } else if (t.text() == QLatin1String("null") || t.picture.isNull()) {
                    // The text "null" is the server's way of having no cover and is not worth a
                    // warning; other content that does not decode is.
                    if (t.text() != QLatin1String("null"))
                        logWarning(QStringLiteral("E-book cover is not a picture"));
                    showSprite(EBookImage, Sprite::Blank);
                } else {
                    showPicture(EBookImage, t.picture);
                }
                hideWait();
            });
        },
        this);
}

// Opens the star history over the page and loads its total and its rows separately. The two
// replies share the wait view, so the first to finish lowers it.
void LearnRecStudentSystem::OpenRewardRecord() {
    RewardRecord_Sence->show();
    RewardRecord_Sence->raise();
    DownLoadStars();
    UpdateRewardRecord();
}

void LearnRecStudentSystem::DownLoadStars() {
    showWait();
    httpGet(apiBase() + QStringLiteral("/api/appStudents/getStars/") + m_who.account, this,
            [this](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Star total request failed: ") + r.error);
                } else {
                    // As sent; only a reply with no element at all reads as no stars.
                    const JsonNode all = readReply(r, QStringLiteral("star total"));
                    // Only the current total is used here. After a failed request the label keeps
                    // the number it had.
                    StarAmountText->setText(all.count() == 0 ? QStringLiteral("0")
                                                             : all[0]["nowStars"].text());
                }
                hideWait();
            });
}

void LearnRecStudentSystem::UpdateRewardRecord() {
    showWait();
    httpGet(apiBase() + QStringLiteral("/api/appStudents/getStarHistoryById/") + m_who.account,
            this, [this](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Star history request failed: ") + r.error);
                    hideWait();
                    return;
                }
                // The old rows go only once a usable reply is in, so a failed reload leaves the
                // earlier history readable.
                clearListRows(RewardRecord_Content, AllRewardRecordItem);
                const JsonNode list = readReply(r, QStringLiteral("star history"));
                for (int i = 0; i < list.count(); ++i) {
                    qint64 value = 0;
                    // A bad value ends the list at that point: the rows already added stay, and
                    // the entries after it are not shown.
                    if (!readWholeNumber(list[i]["value"], &value)) {
                        logWarning(QStringLiteral("Star history: \"value\" is not an integer"));
                        break;
                    }
                    QWidget* row = newRewardRecordItemPreb(RewardRecord_Content);
                    row->setObjectName(QStringLiteral("Reward ") + QString::number(i + 1));
                    showSprite(need<QLabel>(row, QStringLiteral("RewardIcon")), Sprite::StarImage);
                    const QString date = datePart(list[i]["date"].text());
                    // The sign is turned for display: a stored 5 reads "-5" and a stored -10 reads
                    // "10", the same turn the personal-info page gives to used stars.
                    const QString change = QString::number(-value);
                    need<QLabel>(row, QStringLiteral("RewardDate"))->setText(date);
                    need<QLabel>(row, QStringLiteral("RewardValue"))->setText(change);
                    row->setAccessibleName(date + QStringLiteral(", ") + change);
                    addListRow(RewardRecord_Content, row);
                    AllRewardRecordItem << row;
                }
                hideWait();
            });
}

} // namespace zuvo
