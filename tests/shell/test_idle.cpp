// A signed-in screen at rest keeps the frame clock stopped: no subscriber, so no wake-ups.
#include "app/wiring/ScreenRegistry.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

class TestIdle : public QObject {
    Q_OBJECT
  private slots:
    void signedInScreenAtRest_data();
    void signedInScreenAtRest();
};

void TestIdle::signedInScreenAtRest_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("status");
    for (const char* s :
         {"Progress", "Learning", "Message", "LearningRecord", "CampusActivity", "PersonalInfo"}) {
        QTest::newRow(QByteArray(s) + ", student") << s << "Student";
        QTest::newRow(QByteArray(s) + ", teacher") << s << "Teacher";
    }
}

void TestIdle::signedInScreenAtRest() {
    QFETCH(QString, screen);
    QFETCH(QString, status);
    TestPlatform tp;
    registerAllScreens(*tp.screens);
    ControllerSystem* s = tp.session;
    s->Status = status;
    s->Status_ID = status == QLatin1String("Student") ? 9 : 2;
    s->Account = QStringLiteral("u1");
    s->NowSubject = QStringLiteral("C1");
    s->NowSchoolCode = QStringLiteral("S1");
    s->NowClassCode = QStringLiteral("K1");
    s->IsLogin = true;
    // Every request is answered at once, with an empty list.
    tp.http.route(QStringLiteral("."), FakeReply::json("[]"));
    tp.screens->load(screen);
    tp.settle();
    tp.advance(12); // past every wait on the screen, the wait indicator's 10 s included
    QCOMPARE(tp.screens->currentName(), screen);
    QCOMPARE(tp.clock.subscriberCount(), 0);
    // The stay time still counts.
    QVERIFY(s->StayTime.seconds() >= 12);
}

QTEST_MAIN(TestIdle)
#include "test_idle.moc"
