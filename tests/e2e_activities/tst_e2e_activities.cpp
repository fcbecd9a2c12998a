// The campus calendar and the schedule against the stand-in server over TLS: a teacher with
// the posting right adds an activity and finds it on the calendar; a review unit's lessons load.
#include "LiveStack.h"
#include "StandInServer.h"
#include "activities/ActivityManager.h"
#include "activities/ActivityScreens.h"
#include "activities/CalendarPicker.h"
#include "activities/ui/DayCell.h"
#include "app/RequestLayer.h"
#include "learning/LearningScreens.h"
#include "platform/qt/QtHttp.h"
#include "schedule/ProgressPreb.h"
#include "schedule/ProgressSystem.h"
#include "schedule/ScheduleScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

namespace {
// The fake platform with the real HTTPS adapter; the server counts from the manual clock's day.
struct Live {
    // Declared first and so destroyed last: the adapter and the fake platform are gone before the
    // server they talk to is taken down.
    StandInServer server;
    TestPlatform tp;
    QtHttp http;
    bool start() {
        if (!server.start() || !connectToServer(http, server)) return false;
        return true;
    }
    // The rights the server gives this status, as the selection screen would fill them.
    bool fetchRights(int status) {
        // Starts the request and then spins the event loop until the callback sets done. The
        // result says that a reply came within 15 s, even a failed one. On failure UserRights
        // stays as it was, so a test that depends on a right checks it itself, as the first one
        // does with action_post.
        bool done = false;
        QObject ctx;
        httpGet(ControllerSystem::instance()->GetApiPath() + "/api/appLogin/getRights/" +
                    QString::number(status),
                &ctx, [&](const Reply& r) {
                    if (!r.failed) tp.session->UserRights.fillFrom(JsonNode::parse(r.text()));
                    done = true;
                });
        return QTest::qWaitFor([&] { return done; }, 15000);
    }
};

// Reads the title out of the third child widget of each row, so a row must have at least three
// children with a label inside the third. A change to the row layout has to be followed here.
QStringList rowTitles(QWidget* container) {
    QStringList out;
    for (QWidget* row : childWidgets(container))
        out << childWidgets(row).value(2)->findChild<QLabel*>()->text();
    return out;
}
} // namespace

class E2eActivities : public QObject {
    Q_OBJECT
  private slots:
    void teacherPostsAnActivityThatAppearsOnTheCalendar();
    void scheduleOpensAReviewUnitLesson();
    void soundFromTheScheduleAndBack();
};

void E2eActivities::teacherPostsAnActivityThatAppearsOnTheCalendar() {
    Live live;
    QVERIFY2(live.start(), qPrintable(live.server.errorString()));
    ControllerSystem* s = live.tp.session;
    s->Status = "Teacher";
    s->Account = "t2001";
    s->NowSchoolCode = "HC02";
    s->Language = 0;
    QVERIFY(live.fetchRights(3)); // head teacher at HC02: may post activities
    QCOMPARE(s->UserRights.action_post, 1);

    registerActivityScreens(*live.tp.screens);
    live.tp.screens->load(ScreenName::CampusActivities);
    ActivityManager* m = ActivityManager::instance();
    QTRY_VERIFY_WITH_TIMEOUT(!m->DayContainer->isHidden(), 15000);
    // The fixture's art exhibition runs over the end of this month: its last day is marked.
    const QDate today = live.tp.clock.today();
    // Index of the first day's cell in a grid whose weeks start on Sunday. Qt counts Monday as 1
    // and Sunday as 7, and the modulo turns Sunday into 0. In a month that starts on a Wednesday
    // lead is 3, so the 1st is cell 3 and the 30th is cell 3 + 30 - 1 = 32.
    const int lead = QDate(today.year(), today.month(), 1).dayOfWeek() % 7;
    const DayCell monthEnd = dayCellParts(m->DatObjectList[lead + today.daysInMonth() - 1]);
    QVERIFY(!monthEnd.first->isHidden());

    QVERIFY(!live.tp.find("CampusActivity/AddPanelBtn")->isHidden());
    m->AddActivity();
    QTest::keyClicks(m->TitleText, "Kite Day ");
    m->TitleText->insert(QStringLiteral("風箏日")); // typed through the input method
    QTest::keyClicks(m->ContentText, "Bring a kite");
    // Pressing a field tells the picker which label the next confirmation fills, so press and
    // confirm have to stay paired. Confirming without choosing a day takes today for both, which
    // makes a one-day activity.
    for (QLabel* field : {m->StartText, m->EndText}) {
        m->DateBtnPressed(field);
        m->calendarPicker->ConfirmCalendarBtn(); // today
    }
    QCOMPARE(m->StartText->text(), today.toString("yyyy/MM/dd"));
    m->Send();
    QWidget* notice = live.tp.find("CampusActivity/ConfirmPopOut");
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isHidden(), 15000);
    QCOMPARE(live.tp.find("CampusActivity/ConfirmText")->property("text").toString(),
             QStringLiteral("Activity has been sent"));
    // The panel closes at once, while the reload of the month is still under way. That is why the
    // next check is immediate and the one after it waits.
    m->CfmBtn();
    QVERIFY(live.tp.find("CampusActivity/AddPanel")->isHidden());

    // The month is loaded again; today is selected and lists the new activity.
    QTRY_VERIFY_WITH_TIMEOUT(rowTitles(m->ActivityContainer).contains("Kite Day 風箏日"), 15000);
    // The cell is taken from DatObjectList again, since the month has been loaded anew since
    // monthEnd was read.
    const DayCell todayCell = dayCellParts(m->DatObjectList[lead + today.day() - 1]);
    QVERIFY(!todayCell.first->isHidden());
    m->GetMonthDetails();
    QVERIFY(rowTitles(m->MonthContainer).contains("Kite Day 風箏日"));
}

void E2eActivities::scheduleOpensAReviewUnitLesson() {
    Live live;
    QVERIFY2(live.start(), qPrintable(live.server.errorString()));
    live.tp.session->NowSubject = "KE1";
    live.tp.session->Language = 0;
    registerScheduleScreens(*live.tp.screens);
    live.tp.screens->load(ScreenName::Progress);
    ProgressSystem* p = ProgressSystem::instance();
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden(), 15000);
    QCOMPARE(p->UnitText->text(), QStringLiteral("Unit 1 Hello"));
    QVERIFY(!p->AllCourseItem.isEmpty());
    p->NextUnitBtn();
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden(), 15000);
    p->NextUnitBtn();
    // Both conditions are polled together: a hidden loading image alone would also be true of the
    // unit shown before, and the title alone could come before the load has ended.
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden() && p->UnitText->text() == "Review 1",
                             15000);
    QVERIFY(p->filepath.endsWith("/getDetail/514/99991"));
    // Its homework leads back to the units before it.
    QVERIFY(!p->AllListeningItem.isEmpty());
    ProgressPreb* review = ProgressPreb::of(p->AllListeningItem[0]->findChild<QWidget*>("Review1"));
    QVERIFY(review);
    QCOMPARE(review->Url, QStringLiteral("512"));
}

void E2eActivities::soundFromTheScheduleAndBack() {
    Live live;
    QVERIFY2(live.start(), qPrintable(live.server.errorString()));
    ControllerSystem* s = live.tp.session;
    s->NowSubject = "KE1";
    s->Account = "s1001";
    s->Status = "Student";
    s->Status_ID = 9;
    s->Language = 0;
    QVERIFY(live.fetchRights(9));
    registerScheduleScreens(*live.tp.screens);
    registerLearningScreens(*live.tp.screens);
    live.tp.screens->load(ScreenName::Progress);
    ProgressSystem* p = ProgressSystem::instance();
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden(), 15000);
    // The argument counts from 0, so 1 opens "Lesson 2".
    p->LoadLesson(1);
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden() && p->NowLessonName == "Lesson 2", 15000);
    auto* sound =
        qobject_cast<QAbstractButton*>(live.tp.find("Progress/TodayCourse 1/page1/SelectAudioBtn"));
    QVERIFY(sound);
    QTest::mouseClick(sound, Qt::LeftButton);
    QVERIFY(!p->AllSelectAudioItem.isEmpty());
    ProgressPreb* first = ProgressPreb::of(p->AllSelectAudioItem[0]);
    // Copied before the click, because the click leaves this screen and the row may not outlive
    // it. The number is compared with the session's Progress_AudioClip once the player runs.
    const int clip = first->Audio_Sound_DataId;
    QTest::mouseClick(qobject_cast<QAbstractButton*>(first->row()), Qt::LeftButton);
    // The screens run on the manual clock, so each poll first moves it by 0.1 and then looks at
    // the result; without that step the wait would only see time stand still. The outer
    // parentheses keep the comma from splitting the macro's arguments.
    QTRY_COMPARE_WITH_TIMEOUT((live.tp.advance(0.1), live.tp.screens->currentName()),
                              QString(ScreenName::AudioCast), 15000);
    // The player opens the chosen sound of the unit's book by itself.
    QTRY_VERIFY_WITH_TIMEOUT(
        (live.tp.advance(0.1), live.tp.media.lastSound() && live.tp.media.lastSound()->playing),
        15000);
    QCOMPARE(s->Progress_AudioClip, clip);

    auto* back = qobject_cast<QAbstractButton*>(live.tp.find("AudioCast/BackBtn"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT((live.tp.advance(0.1), live.tp.screens->currentName()),
                              QString(ScreenName::Progress), 15000);
    // The Progress screen has been loaded a second time, so the earlier pointer must not be used
    // any more. The checks below show that unit, lesson and course page came back, and that the
    // return flag was cleared on the way.
    p = ProgressSystem::instance();
    QTRY_VERIFY_WITH_TIMEOUT(p->LoadingImage->isHidden() && p->NowLessonName == "Lesson 2", 15000);
    QCOMPARE(p->UnitText->text(), QStringLiteral("Unit 1 Hello"));
    QVERIFY(!live.tp.find("Progress/Course_Page")->isHidden());
    QVERIFY(!s->Progress_IsReturn);
}

QTEST_MAIN(E2eActivities)
#include "tst_e2e_activities.moc"
