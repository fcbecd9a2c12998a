// The learning-record upload every activity sends: its URL for each kind, and who sends it.
#include "learning/LearningRecordUpload.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

// Checks learningRecordUrl, animationRecordKind and uploadLearningRecord against a fake platform.
// Qt Test runs a slot ending in _data first to fill a table, then runs its partner once per row,
// and QFETCH reads the columns by name. Tests that need a session build their own TestPlatform, so
// the account and status are set afresh for each row. Kinds are plain ints in the tables and are
// cast to RecordKind at the call.
class LearningRecordTest : public QObject {
    Q_OBJECT
  private slots:
    void url_data();
    void url();
    void animationKinds();
    void whoUploads_data();
    void whoUploads();
    void replyIsLoggedFailureOnly();
};

void LearningRecordTest::url_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("v1");
    QTest::addColumn<int>("v2");
    QTest::addColumn<int>("v3");
    QTest::addColumn<bool>("official");
    QTest::addColumn<QString>("expected");
    const QString off = QStringLiteral("https://api.test/api/appRecord/setRecord/S1001/512/");
    QTest::newRow("sound 88") << 0 << 88 << 0 << 0 << true << off + "0/88/0/0";
    QTest::newRow("phonics animation") << 1 << 1 << 0 << 0 << true << off + "1/1/0/0";
    QTest::newRow("conversation animation") << 2 << 1 << 0 << 0 << true << off + "2/1/0/0";
    QTest::newRow("e-book") << 3 << 1 << 0 << 0 << true << off + "3/1/0/0";
    QTest::newRow("rhythm animation") << 4 << 1 << 0 << 0 << true << off + "4/1/0/0";
    QTest::newRow("game 2 with 3 stars") << 5 << 0 << 3 << 0 << true << off + "5/0/3/0";
    QTest::newRow("all three games") << 5 << 5 << 1 << 4 << true << off + "5/5/1/4";
    // The expected address is written out in full because off holds the official host. The doubled
    // slash is part of what is pinned, so tidying it in the URL builder fails this row.
    QTest::newRow("test server base keeps its double slash")
        << 0 << 7 << 0 << 0 << false
        << QStringLiteral("https://testapi.test//api/appRecord/setRecord/S1001/512/0/7/0/0");
}

void LearningRecordTest::url() {
    QFETCH(int, kind);
    QFETCH(int, v1);
    QFETCH(int, v2);
    QFETCH(int, v3);
    QFETCH(bool, official);
    QFETCH(QString, expected);
    TestPlatform tp;
    // The URL function is handed only the kind and three values. S1001, 512 and the choice of host
    // come from this session, so set them before the call.
    tp.session->Account = QStringLiteral("S1001");
    tp.session->NowUnit = QStringLiteral("512");
    tp.session->IsOfficial = official;
    QCOMPARE(learningRecordUrl(RecordKind(kind), v1, v2, v3), expected);
}

void LearningRecordTest::animationKinds() {
    // Starts at 0, the value of Sound, so a lookup that returned true without writing k would fail
    // the compare with 1.
    RecordKind k{};
    QVERIFY(animationRecordKind(0, &k));
    QCOMPARE(int(k), 1);
    QVERIFY(animationRecordKind(1, &k));
    QCOMPARE(int(k), 2);
    QVERIFY(animationRecordKind(2, &k));
    // Index 2 gives 4, not 3, because 3 is the e-book's kind.
    QCOMPARE(int(k), 4);
    QVERIFY(!animationRecordKind(3, &k));
}

void LearningRecordTest::whoUploads_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("statusId");
    QTest::addColumn<bool>("sent");
    QTest::newRow("student hears a sound") << 0 << "Student" << 9 << true;
    QTest::newRow("teacher hears a sound") << 0 << "Teacher" << 2 << false;
    QTest::newRow("e-book needs status 9") << 3 << "Student" << 0 << false;
    QTest::newRow("game by a student") << 5 << "Student" << 9 << true;
    QTest::newRow("game by a teacher") << 5 << "Teacher" << 9 << false;
    // Read with the row above: a teacher with id 9 is refused and a student with id 3 is accepted,
    // so for games the status text decides and the id does not.
    QTest::newRow("game whatever the status id") << 5 << "Student" << 3 << true;
}

void LearningRecordTest::whoUploads() {
    QFETCH(int, kind);
    QFETCH(QString, status);
    QFETCH(int, statusId);
    QFETCH(bool, sent);
    TestPlatform tp;
    tp.session->Account = QStringLiteral("S1001");
    tp.session->NowUnit = QStringLiteral("512");
    tp.session->Status = status;
    tp.session->Status_ID = statusId;
    QCOMPARE(uploadLearningRecord(RecordKind(kind), 1), sent);
    // Counts the requests too, so a return value that disagrees with what went out is caught.
    QCOMPARE(tp.http.find(QStringLiteral("/api/appRecord/setRecord/")).size(), sent ? 1 : 0);
}

void LearningRecordTest::replyIsLoggedFailureOnly() {
    TestPlatform tp;
    tp.session->Account = QStringLiteral("S1001");
    tp.session->NowUnit = QStringLiteral("512");
    tp.session->Status = QStringLiteral("Student");
    tp.session->Status_ID = 9;
    uploadLearningRecord(RecordKind::Sound, 88);
    tp.http.replyTo("setRecord", FakeReply::json("{\"stars\":3}"));
    QVERIFY(tp.log.contains(QStringLiteral("{\"stars\":3}")));
    QCOMPARE(tp.log.count(QStringLiteral("Stars Uploaded!")), 1);

    uploadLearningRecord(RecordKind::Game, 0, 3, 0); // games log the reply, no "Stars Uploaded!"
    tp.http.replyTo("setRecord/S1001/512/5", FakeReply::json("ok-game"));
    QVERIFY(tp.log.contains(QStringLiteral("ok-game")));
    QCOMPARE(tp.log.count(QStringLiteral("Stars Uploaded!")), 1);

    uploadLearningRecord(RecordKind::Sound, 89);
    tp.http.replyTo("setRecord/S1001/512/0/89", FakeReply::error(500));
    // The count runs over the whole log, so staying at 1 means the failed upload added no success
    // line.
    QCOMPARE(tp.log.count(QStringLiteral("Stars Uploaded!")), 1);
    QVERIFY(tp.log.contains(QStringLiteral("Learning record upload failed")));
    QCOMPARE(tp.http.find(QStringLiteral("setRecord/S1001/512/0/89")).size(), 1); // no retry
}

QTEST_MAIN(LearningRecordTest)
#include "tst_learning_record.moc"
