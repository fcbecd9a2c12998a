/*
 * Fetches the schedule over HTTP and turns its JSON replies into the rows the user sees. Control
 * runs as a chain: Open asks for the unit list, OnUnitList picks a unit, LoadUnit makes its lesson
 * buttons and calls LoadLesson, and OnLessonDetail fills the three pages from the reply. The
 * current unit and lesson indexes are shared by all these steps. Leaving for a player or game goes
 * through handOver, which stores the place in ControllerSystem; the next run of the chain reads it
 * and OnLessonDetail clears the mark at the end.
 */
#include "ProgressSystem.h"
#include "ProgressPreb.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "ui/ProgressRows.h"
#include <QBoxLayout>
#include <QUrl>

namespace zuvo {

// Set by Open, not by the constructor, so instance() does not find a screen that was built but
// never opened.
QPointer<ProgressSystem> ProgressSystem::s_instance;

namespace {
// Compared with the whole "priority" text of a type. A type that matches becomes a notice and gets
// no heading or rows.
const QString kReminder = QStringLiteral("Reminder 請記得");
// More lesson buttons than this cannot be a real course; a reply asking for more is cut short.
constexpr int kMaxLessons = 100;

// A link part that names nothing: the text "null" or a JSON null. A part that is missing reads
// as empty text, which names something (an entry without links still gets its sound button).
bool isNone(const JsonNode& n) {
    return n.isNull() || n.text() == QLatin1String("null");
}

// Content without a box layout is passed over silently: the row is then in no layout.
void addTo(QWidget* content, QWidget* row) {
    if (auto* box = qobject_cast<QBoxLayout*>(content->layout())) box->addWidget(row);
}
} // namespace

// Being a child of the screen, this object is deleted with it. Construction only finds widgets and
// connects buttons; nothing is requested until Open.
ProgressSystem::ProgressSystem(QWidget* screen, QWidget* layout, QWidget* wait)
    : QObject(screen), LoadingImage(wait), m_screen(screen) {
    setObjectName(QStringLiteral("ProgressSystem"));
    UnitText = need<QLabel>(layout, QStringLiteral("UnitText"));
    LessonContent = need<QWidget>(layout, QStringLiteral("LessonContent"));
    Course_Content = need<QWidget>(layout, QStringLiteral("Course_Content"));
    ListeningContent = need<QWidget>(layout, QStringLiteral("ListeningContent"));
    WritingContent = need<QWidget>(layout, QStringLiteral("WritingContent"));
    GameContent = need<QWidget>(layout, QStringLiteral("GameContent"));
    SelectAudio_Content = need<QWidget>(layout, QStringLiteral("SelectAudio_Content"));
    Course_Page = need<QWidget>(layout, QStringLiteral("Course_Page"));
    HomeWork_Page = need<QWidget>(layout, QStringLiteral("HomeWork_Page"));
    Game_Page = need<QWidget>(layout, QStringLiteral("Game_Page"));
    // Kept so that ChangePage can force this layout to run when the homework page appears.
    HomeWorkLayout = need<QWidget>(layout, QStringLiteral("HomeWorkPageBody"))->layout();
    CourseReminderText = need<QLabel>(layout, QStringLiteral("CourseReminderText"));
    Reminder = need<QWidget>(layout, QStringLiteral("Reminder"));
    ReminderText = need<QLabel>(layout, QStringLiteral("ReminderText"));
    SelectAudioTool = need<QWidget>(layout, QStringLiteral("SelectAudioTool"));
    m_chooserBook = need<QLabel>(layout, QStringLiteral("SelectAudioBook"));
    m_lastUnit = need<QPushButton>(layout, QStringLiteral("LastUnitBtn"));
    m_nextUnit = need<QPushButton>(layout, QStringLiteral("NextUnitBtn"));
    for (int i = 0; i < 3; ++i) {
        ShowBg[size_t(i)] = need<QWidget>(layout, QStringLiteral("ShowBg%1").arg(i));
        PageBtn[size_t(i)] = need<QPushButton>(layout, QStringLiteral("PageBtn%1").arg(i));
        PageBtnText1[size_t(i)] = need<QWidget>(layout, QStringLiteral("PageBtnText1_%1").arg(i));
        PageBtnText2[size_t(i)] = need<QWidget>(layout, QStringLiteral("PageBtnText2_%1").arg(i));
        // The captions are separate widgets, two per button, so the button itself takes its
        // accessible name from the first of them.
        PageBtn[size_t(i)]->setAccessibleName(textOf(PageBtnText1[size_t(i)]));
        // The page number is captured by value, because the loop variable no longer exists when
        // the click comes.
        connect(PageBtn[size_t(i)], &QPushButton::clicked, this, [this, i] { ChangePage(i); });
    }
    connect(m_lastUnit, &QPushButton::clicked, this, &ProgressSystem::LastUnitBtn);
    connect(m_nextUnit, &QPushButton::clicked, this, &ProgressSystem::NextUnitBtn);
    // Closing only hides the chooser. Its rows stay until the next OpenSelectAudio clears them.
    connect(need<QPushButton>(layout, QStringLiteral("CloseSelectAudio")), &QPushButton::clicked,
            SelectAudioTool, &QWidget::hide);
    setAccessible(m_lastUnit, tr3(QStringLiteral("Previous unit"), QStringLiteral("上一單元"),
                                  QStringLiteral("上一单元")));
    setAccessible(m_nextUnit, tr3(QStringLiteral("Next unit"), QStringLiteral("下一單元"),
                                  QStringLiteral("下一单元")));
    SelectAudioTool->hide();
    CourseReminderText->hide();
    Reminder->hide();
    for (QWidget* bg : ShowBg)
        bg->hide();
}

ProgressSystem::~ProgressSystem() {
    // The comparison matters when another schedule screen has been opened meanwhile: its
    // registration must survive the deletion of this one.
    if (s_instance == this) s_instance = nullptr;
}

void ProgressSystem::ShowWait(bool shown) {
    if (!LoadingImage) return;
    LoadingImage->setVisible(shown);
    // Raised each time it is shown, so that sibling widgets stacked later do not cover it.
    if (shown) LoadingImage->raise();
}

// Registers this screen and starts the chain. The wait view put up here stays through the unit and
// lesson requests, until OnLessonDetail has built the pages or the unit list turns out empty.
void ProgressSystem::Open() {
    s_instance = this;
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    ClearRows(AllLessonItem);
    ShowWait(true);
    filepath = s->GetApiPath() + QStringLiteral("/api/appSchedule/getList/") + s->NowSubject;
    httpGet(filepath, this, [this](const Reply& r) { OnUnitList(r); });
}

void ProgressSystem::OnUnitList(const Reply& reply) {
    if (reply.failed) {
        logWarning(QStringLiteral("Schedule units could not be loaded: ") + reply.error);
        return;
    }
    ProgressUnitJson = readReply(reply, QStringLiteral("schedule units"));
    if (!ProgressUnitJson.isArray()) {
        logWarning(QStringLiteral("Schedule units reply is not a list; no unit shown"));
        // Replaced by an empty node so that the count below is 0 and a reply of the wrong shape
        // ends like an empty list.
        ProgressUnitJson = JsonNode();
    }
    NowUnitCount = ProgressUnitJson.count();
    if (NowUnitCount == 0) {
        ShowWait(false);
        return;
    }
    const ControllerSystem* s = ControllerSystem::instance();
    // Coming back from a player reopens the stored unit. The list is fetched anew and may have
    // changed, so the index is checked again: a stored 7 in a list of 5 units becomes 0.
    int index = s && s->Progress_IsReturn ? s->Progress_UnitIndex : 0;
    if (index < 0 || index >= NowUnitCount) index = 0;
    LoadUnit(index);
}

// Shows one unit and always goes on to load a lesson of it, so callers need no second call. An
// index outside the list changes nothing.
void ProgressSystem::LoadUnit(int Index) {
    if (Index < 0 || Index >= NowUnitCount) return;
    const JsonNode unit = ProgressUnitJson[Index];
    Unit_Id = int(unit["Id"].toInt());
    // Must come before LoadLesson at the end, which reads this label to tell a review unit from an
    // ordinary one.
    UnitText->setText(unit["title"].text());
    NowUnitIndex = Index;
    ControllerSystem* s = ControllerSystem::instance();
    if (s) s->NowUnit = unit["Id"].text();
    NowLessonCount = int(unit["lessonCount"].toInt());
    if (NowLessonCount > kMaxLessons) {
        logWarning(QStringLiteral("Schedule unit %1 names %2 lessons; showing %3")
                       .arg(Unit_Id)
                       .arg(NowLessonCount)
                       .arg(kMaxLessons));
        NowLessonCount = kMaxLessons;
    }
    // With 5 units, index 0 disables the previous button and index 4 the next one; a single unit
    // disables both.
    m_lastUnit->setEnabled(NowUnitIndex > 0);
    m_nextUnit->setEnabled(NowUnitIndex < NowUnitCount - 1);

    ClearRows(AllLessonItem);
    auto* row = qobject_cast<QBoxLayout*>(LessonContent->layout());
    for (int i = 1; i <= NowLessonCount; ++i) {
        ProgressPreb* b = buildLessonButton(LessonContent);
        b->row()->setObjectName(QStringLiteral("Lesson %1").arg(i));
        // Indexes count from 0 while names and captions count from 1: "Lesson 3" has LessonIndex
        // 2.
        b->LessonIndex = i - 1;
        b->LessonText->setText(QStringLiteral("Lesson %1").arg(i));
        // No button is marked yet; OnLessonDetail marks the chosen one when its reply arrives.
        b->SelectImage->hide();
        setAccessible(b->row(), b->LessonText->text());
        // Inserting before the last layout item keeps that item at the end, with the buttons ahead
        // of it in lesson order.
        row->insertWidget(row->count() - 1, b->row());
        AllLessonItem << b->row();
    }
    // The return mark is only read here. It has to stay set until OnLessonDetail, which still
    // needs it to choose the page.
    LoadLesson(s && s->Progress_IsReturn ? s->Progress_LessonIndex : 0);
}

void ProgressSystem::LastUnitBtn() {
    // Tested again although the button is disabled at the first unit, since the method is public
    // and can be called without the button.
    if (NowUnitIndex > 0) LoadUnit(NowUnitIndex - 1);
}

void ProgressSystem::NextUnitBtn() {
    if (NowUnitIndex < NowUnitCount - 1) LoadUnit(NowUnitIndex + 1);
}

// Stores the lesson index and asks for its detail. OnLessonDetail uses the stored index to find
// the button to mark, so it is set before the request.
void ProgressSystem::LoadLesson(int Index) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    NowLessonIndex = Index;
    ShowWait(true);
    // Review units number their lessons 99991, 99992, ... in the same path segment.
    const bool review = UnitText->text().left(4) == QLatin1String("Revi");
    // For unit 12 and lesson index 1 the path ends in "12/2", or in "12/99992" for a review unit.
    // The lesson number is joined on as text, not added, so index 9 gives "999910".
    filepath = s->GetApiPath() + QStringLiteral("/api/appSchedule/getDetail/") +
               QString::number(Unit_Id) + (review ? QStringLiteral("/9999") : QStringLiteral("/")) +
               QString::number(NowLessonIndex + 1);
    httpGet(filepath, this, [this](const Reply& r) { OnLessonDetail(r); });
}

// Searches to the end without stopping, so the last of several groups with the same index wins.
// With no match the result is an empty node, which the page builders accept.
JsonNode ProgressSystem::LastGroup(int groupIndex) const {
    JsonNode found;
    for (int i = 0; i < ProgressLessonJson.count(); ++i)
        if (ProgressLessonJson[i]["groupIndex"] == groupIndex) found = ProgressLessonJson[i];
    return found;
}

// Rebuilds everything that depends on the lesson. The order counts: old rows go before new ones
// are built, the page is chosen after the building, and the wait view goes last.
void ProgressSystem::OnLessonDetail(const Reply& reply) {
    if (reply.failed) {
        logWarning(QStringLiteral("Schedule lesson could not be loaded: ") + reply.error);
        return;
    }
    ProgressLessonJson = readReply(reply, QStringLiteral("schedule lesson"));
    if (!ProgressLessonJson.isArray()) {
        logWarning(QStringLiteral("Schedule lesson reply is not a list; the pages stay empty"));
        ProgressLessonJson = JsonNode();
    }
    // The chosen lesson's button.
    if (NowLessonBtn) {
        // NowLessonBtn is a QPointer, so it reads null once the button of an earlier unit has been
        // deleted, and this step is skipped.
        NowLessonBtn->setEnabled(true);
        if (ProgressPreb* old = ProgressPreb::of(NowLessonBtn)) old->SelectImage->hide();
    }
    // value() gives null for an index outside the list, for example a stored lesson 8 in a unit of
    // 6; then no button is marked.
    NowLessonBtn = AllLessonItem.value(NowLessonIndex);
    if (NowLessonBtn) {
        NowLessonBtn->setEnabled(false);
        ProgressPreb::of(NowLessonBtn)->SelectImage->show();
    }
    NowLessonName = QStringLiteral("Lesson %1").arg(NowLessonIndex + 1);
    // Empty pages.
    ClearRows(AllCourseItem);
    // These lists hold headings; the page rows sit inside the headings and go with them.
    // AllGameItem holds the game rows themselves.
    ClearRows(AllListeningItem);
    ClearRows(AllWritingItem);
    ClearRows(AllGameItem);
    CourseReminderText->hide();
    Reminder->hide();
    for (QWidget* bg : ShowBg)
        bg->hide();
    ListeningContent->show();
    // BuildHomeworkPage hides this area when a lesson has no writing, so it must be shown again
    // before each build.
    WritingContent->show();
    // 3 to 5.
    BuildCoursePage(LastGroup(2));
    BuildHomeworkPage(LastGroup(3));
    BuildGamesPage(LastGroup(4));
    // Back from a player: the page it was opened from.
    ControllerSystem* s = ControllerSystem::instance();
    if (s && s->Progress_IsReturn) {
        ChangePage(s->Progress_PageIndex);
        // The mark serves one return only. OnUnitList and LoadUnit have read it by now, and
        // without this reset the next lesson chosen would open on the stored page instead of the
        // first.
        s->Progress_IsReturn = false;
    } else {
        ChangePage(0);
    }
    ShowWait(false);
}

// Builds one entry row, shared by the course and homework pages, and leaves it in `content`. The
// caller still decides on the sound button and may change the background set here.
ProgressPreb* ProgressSystem::AddPageRow(QWidget* content, const JsonNode& entry,
                                         const QString& heading, const QString& name) {
    ProgressPreb* p = buildPageRow(content);
    p->row()->setObjectName(name);
    p->NormalBG->show();
    p->LastBG->hide();
    p->BookName = heading;
    p->PageText->setText(entry["title"].text());
    const JsonNode links = entry["links"];
    for (int i = 0; i < links.count(); ++i) {
        const JsonNode link = links[i];
        // Only the first song of a link is used.
        const JsonNode song = link["song"][0];
        // The five lists grow together, one item per link, so the same position in each belongs to
        // the same sound. Skipping an append in one would shift every later pairing.
        p->dataLinkName << link["dataLinkName"].text();
        p->dataLink << link["dataLink"].text();
        p->courseDataId << int(song["courseDataId"].toInt());
        p->soundId << int(song["soundId"].toInt());
        p->soundDataId << int(song["soundDataId"].toInt());
    }
    // The entry's title is included so that the sound buttons of different rows can be told apart
    // by their accessible names.
    setAccessible(p->SelectAudioBtn, tr3(QStringLiteral("Sounds: "), QStringLiteral("音檔："),
                                         QStringLiteral("音档：")) +
                                         p->PageText->text());
    addTo(content, p->row());
    return p;
}

// Makes one heading per type with its entries inside. The empty-page picture depends on there
// being no types, so a lesson with only a reminder shows just the reminder.
void ProgressSystem::BuildCoursePage(const JsonNode& group) {
    const JsonNode types = group["types"];
    if (types.count() == 0) ShowBg[0]->show();
    for (int t = 0; t < types.count(); ++t) {
        const JsonNode type = types[t];
        const JsonNode entries = type["dataList"];
        if (type["priority"] == kReminder) {
            CourseReminderText->setText(entries[0]["title"].text());
            CourseReminderText->show();
            continue;
        }
        ProgressPreb* heading = buildCourseHeading(Course_Content);
        // The number is the type's place in the reply, reminders included: a reminder followed by
        // one course type gives "TodayCourse 2".
        heading->row()->setObjectName(QStringLiteral("TodayCourse %1").arg(t + 1));
        heading->CourseText->setText(type["priority"].text());
        addTo(Course_Content, heading->row());
        AllCourseItem << heading->row();
        for (int e = 0; e < entries.count(); ++e) {
            ProgressPreb* p = AddPageRow(heading->page_Content, entries[e], type["priority"].text(),
                                         QStringLiteral("page%1").arg(e + 1));
            // The first link alone decides whether the entry gets a sound button.
            p->ShowSoundButton(!isNone(entries[e]["links"][0]["dataLinkName"]));
            heading->AllPageItem << p->row();
        }
    }
}

// Splits each type between the listening and writing areas. A type with entries of both sorts gets
// a heading in each, under the same text.
void ProgressSystem::BuildHomeworkPage(const JsonNode& group) {
    const JsonNode types = group["types"];
    for (int t = 0; t < types.count(); ++t) {
        const JsonNode type = types[t];
        const JsonNode entries = type["dataList"];
        const QString priority = type["priority"].text();
        if (type["priority"] == kReminder) {
            ReminderText->setText(entries[0]["title"].text());
            Reminder->show();
            continue;
        }
        // Listening entries have a link to follow; writing entries have none.
        QList<bool> listening;
        for (int e = 0; e < entries.count(); ++e)
            listening << !isNone(entries[e]["links"][0]["dataLink"]);
        ProgressPreb* listenHeading = nullptr;
        ProgressPreb* writeHeading = nullptr;
        // Captures by reference the current type's text and number, so it may only be called
        // within this pass of the loop.
        const auto makeHeading = [&](QWidget* area, QList<QWidget*>& rows, const char* prefix) {
            ProgressPreb* h = buildHomeworkHeading(area);
            h->row()->setObjectName(QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(t + 1));
            h->HomeWordkText->setText(priority);
            addTo(area, h->row());
            rows << h->row();
            return h;
        };
        if (listening.contains(true))
            listenHeading = makeHeading(ListeningContent, AllListeningItem, "Listen");
        if (listening.contains(false))
            writeHeading = makeHeading(WritingContent, AllWritingItem, "Write");
        for (int e = 0; e < entries.count(); ++e) {
            const JsonNode entry = entries[e];
            const JsonNode first = entry["links"][0];
            // Never null: a heading was made above for each sort that occurs among these entries.
            ProgressPreb* heading = listening[e] ? listenHeading : writeHeading;
            ProgressPreb* p = nullptr;
            // Only a listening entry can become a review button; a writing entry with the same
            // link name gets an ordinary row.
            if (listening[e] && first["dataLinkName"] == "Review") {
                p = buildReviewButton(heading->HomeWordk_page_Content);
                p->row()->setObjectName(QStringLiteral("Review%1").arg(e + 1));
                p->ButtonType = QStringLiteral("Review");
                p->PageText->setText(entry["title"].text());
                // The link names a unit by its 1-based place in the unit list.
                const int n = int(first["dataLink"].toInt());
                // A link of "3" takes the unit at position 2, and its Id becomes the row's Url.
                // Otherwise Url stays unset and the log names the number.
                const JsonNode unit = ProgressUnitJson[n - 1];
                if (n >= 1 && unit.exists())
                    p->Url = unit["Id"].text();
                else
                    logWarning(QStringLiteral(
                                   "Review entry names unit %1, which the unit list does not have")
                                   .arg(n));
                setAccessible(p->row(), p->PageText->text());
                addTo(heading->HomeWordk_page_Content, p->row());
            } else {
                p = AddPageRow(heading->HomeWordk_page_Content, entry, priority,
                               QStringLiteral("page%1").arg(e + 1));
                p->ButtonType = listening[e] ? QStringLiteral("sound") : QStringLiteral("NoSound");
                p->ShowSoundButton(listening[e]);
            }
            const bool last = e == entries.count() - 1;
            // Exactly one of the two backgrounds is visible; this overrides what AddPageRow set.
            p->NormalBG->setVisible(!last);
            p->LastBG->setVisible(last);
            heading->HomeWordk_AllPageItem << p->row();
        }
    }
    // Judged after all types, because any of them may have added writing rows. It relies on
    // OnLessonDetail having cleared both lists first.
    const bool noWriting = AllWritingItem.isEmpty();
    if (noWriting) WritingContent->hide();
    if (AllListeningItem.isEmpty() && noWriting) ShowBg[1]->show();
}

void ProgressSystem::BuildGamesPage(const JsonNode& group) {
    if (!group.exists()) ShowBg[2]->show();
    const JsonNode types = group["types"];
    for (int t = 0; t < types.count(); ++t) {
        const JsonNode entries = types[t]["dataList"];
        for (int e = 0; e < entries.count(); ++e) {
            const JsonNode first = entries[e]["links"][0];
            ProgressPreb* g = buildGameRow(GameContent);
            g->row()->setObjectName(QStringLiteral("Game %1").arg(t + 1));
            g->GameText->setText(entries[e]["title"].text());
            g->Url = first["dataLink"].text();
            // Any other link name leaves ButtonType unset.
            if (first["dataLinkName"] == "Games")
                g->ButtonType = QStringLiteral("Games");
            else if (first["dataLinkName"] == "Address")
                g->ButtonType = QStringLiteral("Address");
            setAccessible(g->row(), g->GameText->text());
            addTo(GameContent, g->row());
            AllGameItem << g->row();
        }
    }
}

// Shows one page and marks its button. An index outside 0 to 2 counts as the first page, which
// also covers a stored page that makes no sense.
void ProgressSystem::ChangePage(int Index) {
    if (Index < 0 || Index > 2) Index = 0;
    SelectAudioTool->hide();
    const std::array<QWidget*, 3> pages{Course_Page, HomeWork_Page, Game_Page};
    // Every page is reset first, so the one shown before need not be known.
    for (size_t i = 0; i < 3; ++i) {
        pages[i]->hide();
        PageBtn[i]->setEnabled(true);
        PageBtnText2[i]->show();
        PageBtnText1[i]->hide();
    }
    const size_t i = size_t(Index);
    pages[i]->show();
    // Runs the layout at once instead of waiting for the event loop, as rows may have been added
    // while the page was hidden.
    if (Index == 1 && HomeWorkLayout) HomeWorkLayout->activate();
    PageBtn[i]->setEnabled(false);
    PageBtnText1[i]->show();
    PageBtnText2[i]->hide();
    // Saved on every change, which is why handOver stores the unit and lesson but not the page.
    if (ControllerSystem* s = ControllerSystem::instance()) s->Progress_PageIndex = Index;
}

void ProgressSystem::OpenSelectAudio(const QStringList& AudioName_List,
                                     const QList<int>& CourseId_List, const QList<int>& Sound_List,
                                     const QList<int>& SoundData_List, const QString& BookName_) {
    const ControllerSystem* s = ControllerSystem::instance();
    // A missing controller is treated like a missing right. This test comes before the one for an
    // empty list, so a user without the right gets the notice in either case.
    if (!s || s->UserRights.onLineSound == 0) {
        if (GoSenceTool* menu = GoSenceTool::instane()) menu->ShowNoRight();
        return;
    }
    if (AudioName_List.isEmpty()) {
        logInfo(QStringLiteral("Schedule entry has no sounds to choose from"));
        return;
    }
    SelectAudioTool->show();
    SelectAudioTool->raise();
    m_chooserBook->setText(BookName_);
    ClearRows(AllSelectAudioItem);
    for (int i = 0; i < AudioName_List.size(); ++i) {
        ProgressPreb* r = buildSelectAudioRow(SelectAudio_Content);
        r->row()->setObjectName(QStringLiteral("SelectAudio %1").arg(i + 1));
        r->AudioNameText->setText(AudioName_List[i]);
        // value() gives 0 when a list is shorter than the names: with 3 names and 2 course ids,
        // the third row gets course 0.
        r->Audio_Course_Id = CourseId_List.value(i);
        r->Audio_Sound_Id = Sound_List.value(i);
        r->Audio_Sound_DataId = SoundData_List.value(i);
        r->BookName = BookName_;
        setAccessible(r->row(), AudioName_List[i]);
        addTo(SelectAudio_Content, r->row());
        AllSelectAudioItem << r->row();
    }
}

void ProgressSystem::GotoAudioCastBtn(const QString& AudioId, int Course_Id, int SoundList_Id,
                                      int Sound_Id, const QString& bookName) {
    Q_UNUSED(bookName);
    handOver(ScreenName::AudioCast, [&](ControllerSystem& s) {
        // Tells the audio screen which of two requests this is: false for one chosen sound, true
        // from GotoAudioListBtn.
        s.Progress_AudioToBook = false;
        s.Progress_AudioName = AudioId;
        s.Progress_AudioCourse = Course_Id;
        s.Progress_AudioBook = SoundList_Id;
        s.Progress_AudioClip = Sound_Id;
    });
}

void ProgressSystem::GotoAudioListBtn(int UnitId) {
    handOver(ScreenName::AudioCast, [&](ControllerSystem& s) {
        s.Progress_AudioToBook = true;
        // The fields this request does not use are reset too, or the values of an earlier chosen
        // sound would remain in the controller.
        s.Progress_AudioName = QStringLiteral("");
        s.Progress_AudioCourse = UnitId;
        s.Progress_AudioBook = 0;
        s.Progress_AudioClip = 0;
    });
}

void ProgressSystem::GotoGameBtn(int GameType) {
    handOver(ScreenName::Game, [&](ControllerSystem& s) { s.Progress_GameType = GameType; });
}

void ProgressSystem::handOver(const char* screen,
                              const std::function<void(ControllerSystem&)>& fill) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    ShowWait(true);
    // Runs at once, before this method returns, so the callers' lambdas can safely capture their
    // arguments by reference.
    fill(*s);
    // The opened screen comes back here, to this unit and lesson.
    s->SenceName = QString::fromLatin1(screen);
    s->Progress_IsReturn = true;
    s->Progress_UnitIndex = NowUnitIndex;
    s->Progress_LessonIndex = NowLessonIndex;
    // Comes last, so the new screen finds every field filled in. GoSenceTool::GoToSence would not
    // do here, as it clears the return mark just set.
    platform().screens->loadInBackground(s->SenceName);
}

QString ProgressSystem::FillSignIn(QString url) {
    // Calls the shared function, whose name differs only in its small first letter; this is not a
    // recursion.
    return fillSignIn(url);
}

void ProgressSystem::GotoHttpBtn(const QString& Url) {
    // The address may carry the password: it is never written to the log.
    if (!ZLabel::isWebAddress(Url)) {
        logWarning(QStringLiteral("Schedule link is not a web address; not opened"));
        return;
    }
    // Spaces around the address are dropped only here; the check above sees the text as it came.
    platform().device->openUrl(Url.trimmed());
}

void ProgressSystem::GotoQuizBtn(const QString& Url) {
    // Quiz links pass the same address check as any other link.
    GotoHttpBtn(Url);
}

// Empties a row list and its part of the screen. Detaching takes each row out of its layout at
// once, while the deletion waits for the event loop, because a row may still be handling the event
// that led here.
void ProgressSystem::ClearRows(QList<QWidget*>& rows) {
    for (QWidget* r : rows) {
        r->hide();
        r->setParent(nullptr);
        r->deleteLater();
    }
    rows.clear();
}

} // namespace zuvo
