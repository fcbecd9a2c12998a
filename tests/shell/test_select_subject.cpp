// The selection screen: rows from the login reply, the three selection requests and the
// move to "Progress" by whichever completes third.
#include "ShellTestUtil.h"
#include "app/ui/Widgets.h"
#include "shell/PSIPreb.h"
#include "shell/SelectSubject.h"
#include <QtTest>

using namespace zuvo;
using namespace zuvo::testutil;

namespace {
// With a single course the fields are plain strings and not arrays, so the screen has to read both
// shapes. The empty UserType stands for an ordinary student, status 9.
const QByteArray kOneCourse =
    R"({"LoginResult":"驗證成功","RealName":"王小美","BranchName":"Taipei Main","BranchCode":"TP01",)"
    R"("ClassName":"Sunflower","ClassCode":"C101","CourseName":"Phonics A","CourseCode":"PA01","UserType":""})";
// With several courses the fields are parallel arrays and the index is the row: index 1 gives
// Taichung, TC02, Rose, C202, Reading B, RB02 and UserType "5". RealName stays a single string.
const QByteArray kTwoCourses =
    R"({"LoginResult":"驗證成功","RealName":"王小美","BranchName":["Taipei Main","Taichung"],)"
    R"("BranchCode":["TP01","TC02"],"ClassName":["Sunflower","Rose"],"ClassCode":["C101","C202"],)"
    R"("CourseName":["Phonics A","Reading B"],"CourseCode":["PA01","RB02"],"UserType":["","5"]})";
// A teacher's reply has EmpStatus where a student's has UserType, again one entry per row.
const QByteArray kTeacherRows =
    R"({"LoginResult":"驗證成功","RealName":"林老師","BranchName":["Taipei Main","Taichung"],)"
    R"("BranchCode":["TP01","TC02"],"ClassName":["Sunflower","Rose"],"ClassCode":["C101","C202"],)"
    R"("CourseName":["Phonics A","Reading B"],"CourseCode":["PA01","RB02"],"EmpStatus":["2","8"]})";
// Names only a few rights on purpose; thirdCompletionOpensProgress() also checks one that is
// absent here, gameType1.
const QByteArray kRights = R"({"Id":3,"book":1,"HOT":1,"action_view":1,"messageClass_view":1})";

// Fixture that signs a user in, hands the screen a login reply and loads it, so the rows exist
// when the constructor returns. Replies to the requests come in one of two ways: route() set
// before tap() answers them as settle() runs, while replyTo() after tap() answers one at a time in
// an order the test chooses.
struct Select {
    TestPlatform tp;
    explicit Select(const QByteArray& dataResponse, bool teacher = false) {
        registerShell(tp);
        tp.session->Status = teacher ? "Teacher" : "Student";
        tp.session->Account = teacher ? "t001" : "s001";
        tp.session->IsLogin = true;
        tp.session->Name = teacher ? "林老師" : "王小美";
        // The reply is pasted in as text under "DataResponse", so it has to be valid JSON by
        // itself.
        tp.session->UserJSON = JsonNode::parse("{\"DataResponse\":" + dataResponse + "}");
        tp.screens->load("SelectSubject");
        tp.settle();
    }
    // Can be null once "Progress" has replaced the selection screen. rows() and tap() use it
    // without a check, so they are for the time while that screen is still current.
    SelectSubject* ctl() const { return SelectSubject::instance(); }
    QList<PSIPreb*> rows() const { return ctl()->rows(); }
    void tap(int row) {
        // value() gives a null pointer for a row that does not exist, where indexing would go out
        // of bounds. The QVERIFY below then leaves only tap(): the test is marked as failed, but
        // its caller carries on.
        PSIPreb* r = rows().value(row);
        QVERIFY(r);
        // Uses the subject button if the row has one and the school button otherwise, so the same
        // call serves student and teacher rows.
        QTest::mouseClick(r->SelectSubjectBtn ? r->SelectSubjectBtn : r->SelectSchoolBtn,
                          Qt::LeftButton);
    }
    QString current() const { return tp.screens->currentName(); }
    bool waitShown() const { return tp.find("SelectSubject/LoadingImage")->isVisible(); }
};
} // namespace

// A tap sends the rights request first, then the count if the status has one, then the photo path.
// Tests that read sent() by index depend on this order: 0 is rights, 1 the count and 2 the photo
// path when all three go out.
class TestSelectSubject : public QObject {
    Q_OBJECT
  private slots:
    void studentRows_data();
    void studentRows();
    void rightsStatusFromUserType_data();
    void rightsStatusFromUserType();
    void teacherRowFillsSessionAndAsks();
    void countRequestByStatus_data();
    void countRequestByStatus();
    void thirdCompletionOpensProgress_data();
    void thirdCompletionOpensProgress();
    void photoReplies_data();
    void photoReplies();
    void failedRightsLetsTheUserTryAgain();
    void failedPhotoPathStillMovesOn();
    void lateCountOfAnAbandonedPickIsIgnored();
    void headerOnlyWhenSchoolAndClassChosen();
    void emptyCourseListShowsEmptyState();
};

void TestSelectSubject::studentRows_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("one course: name alone") << kOneCourse << QStringList{"Phonics A"};
    // The code is added only when there are several courses to tell apart.
    QTest::newRow("two courses: name - code")
        << kTwoCourses << QStringList{"Phonics A - PA01", "Reading B - RB02"};
}

void TestSelectSubject::studentRows() {
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, captions);
    Select s(reply);
    QStringList shown;
    // Looks up only as many rows as are expected; the size check further down catches surplus
    // ones.
    for (int i = 0; i < captions.size(); ++i)
        shown << textOf(s.tp.find(QStringLiteral("SelectSubject_Content/%1/Name").arg(i)));
    QCOMPARE(shown, captions);
    QCOMPARE(s.rows().size(), captions.size());
    QVERIFY(!s.tp.find("SelectSchool_Page")->isVisible());
    QVERIFY(!s.waitShown());
    // Holds for the second data set too, whose last row has UserType "5": the user type does not
    // change the row's own Status.
    QCOMPARE(s.rows().last()->Status, 9);
    QCOMPARE(textOf(s.tp.find("GreetingText")), QStringLiteral("王小美，你好！"));
}

void TestSelectSubject::rightsStatusFromUserType_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rightsUrl");
    QTest::newRow("UserType empty: status 9") << 0 << "https://api.test/api/appLogin/getRights/9";
    QTest::newRow("UserType 5: status 5") << 1 << "https://api.test/api/appLogin/getRights/5";
}

void TestSelectSubject::rightsStatusFromUserType() {
    QFETCH(int, row);
    QFETCH(QString, rightsUrl);
    Select s(kTwoCourses);
    s.tap(row);
    const auto& sent = s.tp.http.sent();
    // All three requests leave with the tap, before any reply is in, so none of them may depend on
    // the result of another.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].url, rightsUrl);
    const ControllerSystem* ses = s.tp.session;
    // Stays 9 for both rows. UserType "5" changes only the rights address, while the session and
    // the photo request keep the student status.
    QCOMPARE(ses->Status_ID, 9);
    QCOMPARE(ses->NowSchoolIndex, row);
    QCOMPARE(ses->NowSchoolName, row ? QStringLiteral("Taichung") : QStringLiteral("Taipei Main"));
    QCOMPARE(ses->NowClassCode, row ? QStringLiteral("C202") : QStringLiteral("C101"));
    QCOMPARE(ses->NowSubject, row ? QStringLiteral("RB02") : QStringLiteral("PA01"));
    // The path is branch code, class code, account, so row 1 asks for unreadCount/TC02/C202/s001.
    QCOMPARE(sent[1].url, QStringLiteral("https://api.test/api/appMessage/unreadCount/%1/s001")
                              .arg(row ? "TC02/C202" : "TP01/C101"));
    QCOMPARE(sent[2].url, QStringLiteral("https://api.test/api/appLogin/getPhoto/s001/9"));
    QVERIFY(s.waitShown());
}

void TestSelectSubject::teacherRowFillsSessionAndAsks() {
    Select s(kTeacherRows, true);
    QVERIFY(s.tp.find("SelectSchool_Page")->isVisible());
    QCOMPARE(textOf(s.tp.find("SelectSchool_Content/1/Name")), QStringLiteral("Taichung"));
    QCOMPARE(textOf(s.tp.find("SelectSchool_Content/1/Name2")), QStringLiteral("Rose"));
    QCOMPARE(textOf(s.tp.find("SelectSchool_Content/1/Name3")), QStringLiteral("RB02"));
    s.tap(0);
    const ControllerSystem* ses = s.tp.session;
    // For a teacher the row's EmpStatus becomes the session status and also ends the rights
    // address: "2" gives 2 and getRights/2.
    QCOMPARE(ses->Status_ID, 2);
    QCOMPARE(ses->NowSchoolName, QStringLiteral("Taipei Main"));
    QCOMPARE(ses->NowClassName, QStringLiteral("Sunflower"));
    // NowSubject takes the course code and OldSubject the course name, so the two are not
    // interchangeable.
    QCOMPARE(ses->NowSubject, QStringLiteral("PA01"));
    QCOMPARE(ses->OldSubject, QStringLiteral("Phonics A"));
    QCOMPARE(s.tp.http.sent()[0].url, QStringLiteral("https://api.test/api/appLogin/getRights/2"));
    // The last part is 3 although this teacher's status is 2: it does not follow EmpStatus. A
    // student's request ends in 9.
    QCOMPARE(s.tp.http.sent()[2].url,
             QStringLiteral("https://api.test/api/appLogin/getPhoto/t001/3"));
}

void TestSelectSubject::countRequestByStatus_data() {
    QTest::addColumn<QString>("empStatus");
    QTest::addColumn<QString>("countUrl"); // "" = no count request
    // Only this address carries the status as a last part, after the account; the unread count
    // ends with the account.
    QTest::newRow("reviewer 1: awaiting review")
        << "1"
        << "https://api.test/api/appMessage/uninspectMessage/TP01/C101/t001/1";
    QTest::newRow("teacher 3: unread")
        << "3"
        << "https://api.test/api/appMessage/unreadCount/TP01/C101/t001";
    QTest::newRow("status 8: none") << "8"
                                    << "";
    // A status that cannot be read as a number must neither ask for a count nor keep the user on
    // this screen.
    QTest::newRow("not a number: none") << "x"
                                        << "";
}

void TestSelectSubject::countRequestByStatus() {
    QFETCH(QString, empStatus);
    QFETCH(QString, countUrl);
    QByteArray reply = kOneCourse;
    // Turns the student reply into a teacher's with the status of the row. The search text must
    // match kOneCourse exactly: replace() changes nothing, and says nothing, when it finds no
    // match.
    reply.replace("\"UserType\":\"\"", "\"EmpStatus\":\"" + empStatus.toUtf8() + "\"");
    Select s(reply, true);
    s.tp.session->MsgCount = "7"; // left by the user signed in before
    // The routes are set before the tap because the requests go out during it.
    s.tp.http.route("getRights", FakeReply::json(kRights));
    s.tp.http.route("getPhoto", FakeReply::json("\"no photo\""));
    // One pattern answers both kinds of count request. The last of the five entries is the one
    // that ends up in MsgCount, here "10"; the others differ from it so that a wrong index would
    // show.
    s.tp.http.route("unreadCount|uninspectMessage", FakeReply::json("[1,2,3,4,10]"));
    s.tap(0);
    s.tp.settle();
    const bool counted = s.tp.http.wasSent("unreadCount") || s.tp.http.wasSent("uninspectMessage");
    QCOMPARE(counted, !countUrl.isEmpty());
    if (counted) QCOMPARE(s.tp.http.sent()[1].url, countUrl);
    // Without a count request the old "7" must be gone too, or the badge would show the previous
    // user's count.
    QCOMPARE(s.tp.session->MsgCount, countUrl.isEmpty() ? QString() : QStringLiteral("10"));
    // Opens for the rows without a count request as well, so a count that is not asked for must
    // not hold up the move.
    QCOMPARE(s.current(), QStringLiteral("Progress"));
}

void TestSelectSubject::thirdCompletionOpensProgress_data() {
    QTest::addColumn<QStringList>("order");
    const QStringList parts{"getRights", "unreadCount", "getPhoto"};
    // next_permutation() reaches every order only from the sorted start. With do-while the start
    // itself is used too, which gives 3 * 2 * 1 = 6 rows.
    QList<int> idx{0, 1, 2};
    do {
        QStringList order;
        for (int i : idx)
            order << parts[i];
        QTest::newRow(qPrintable(order.join(", "))) << order;
    } while (std::next_permutation(idx.begin(), idx.end()));
}

void TestSelectSubject::thirdCompletionOpensProgress() {
    QFETCH(QStringList, order);
    Select s(kOneCourse);
    s.tap(0);
    // Keyed by the same address parts as the order, so each part finds both its pending request
    // and its reply.
    const QHash<QString, FakeReply> replies{{"getRights", FakeReply::json(kRights)},
                                            {"unreadCount", FakeReply::json("[0,1,0,2,3]")},
                                            {"getPhoto", FakeReply::json("\"no photo\"")}};
    for (int i = 0; i < 3; ++i) {
        // Checked before each reply, so a move after the first or the second completion would fail
        // here.
        QCOMPARE(s.current(), QStringLiteral("SelectSubject"));
        QVERIFY(s.tp.http.replyTo(order[i], replies[order[i]]));
        // The third completion may take the controller away with its screen, so a null pointer is
        // read as the full count of 3.
        QCOMPARE(s.ctl() ? s.ctl()->DownloadOK : 3, i + 1);
        // The photo's end takes the wait view down, whatever is still under way.
        if (i < 2) QCOMPARE(s.waitShown(), !order.mid(0, i + 1).contains("getPhoto"));
    }
    // Checked before settle(): the move happens within the handling of the third reply.
    QCOMPARE(s.current(), QStringLiteral("Progress"));
    s.tp.settle();
    // "[0,1,0,2,3]" gives "3", its last entry, neither the sum nor the first value other than
    // zero.
    QCOMPARE(s.tp.session->MsgCount, QStringLiteral("3"));
    QCOMPARE(s.tp.session->UserRights.book, 1);
    // A right that the reply does not name reads as 0.
    QCOMPARE(s.tp.session->UserRights.gameType1, 0);
    // The menu of "Progress" shows the badge from the count.
    QCOMPARE(textOf(s.tp.find("Progress/PremptMessageText")), QStringLiteral("3"));
}

void TestSelectSubject::photoReplies_data() {
    QTest::addColumn<QByteArray>("pathReply");
    QTest::addColumn<int>("pictureStatus"); // 0: no picture request expected; -1: no connection
    QTest::addColumn<QByteArray>("pictureReply");
    QTest::addColumn<QString>("expect"); // "default", "picture" or "kept"
    QTest::newRow("no photo") << QByteArray("\"no photo\"") << 0 << QByteArray() << "default";
    QTest::newRow("a path") << QByteArray("\"/upload/photo/s001.png\"") << 200 << pngBytes(Qt::red)
                            << "picture";
    QTest::newRow("picture reply null")
        << QByteArray("\"/upload/photo/s001.png\"") << 200 << QByteArray("null") << "default";
    // Only a lost connection keeps the photo; an error status is a reply without a picture.
    QTest::newRow("no connection for the picture")
        << QByteArray("\"/upload/photo/s001.png\"") << -1 << QByteArray() << "kept";
    QTest::newRow("404 with body null")
        << QByteArray("\"/upload/photo/s001.png\"") << 404 << QByteArray("null") << "default";
    QTest::newRow("500 with an error page")
        << QByteArray("\"/upload/photo/s001.png\"") << 500 << QByteArray("<html>oops</html>")
        << "default";
    // The body would decode as a picture, so this row shows that the status alone is enough to
    // refuse it.
    QTest::newRow("500 whose body is a picture")
        << QByteArray("\"/upload/photo/s001.png\"") << 500 << pngBytes(Qt::red) << "default";
    QTest::newRow("200 that is no picture")
        << QByteArray("\"/upload/photo/s001.png\"") << 200 << QByteArray("GIF89a....")
        << "default";
    // The address must keep the API host's port and carry no user part.
    QTest::newRow("path leading off the API host")
        << QByteArray("\"@evil.example/x.png\"") << 0 << QByteArray() << "default";
    QTest::newRow("another port on the host")
        << QByteArray("\":8444/upload/photo/s001.png\"") << 0 << QByteArray() << "default";
    QTest::newRow("another server on loopback")
        << QByteArray("\"@127.0.0.1:9/upload/photo/s001.png\"") << 0 << QByteArray() << "default";
    // Host and port are right here; the user part alone has to be reason enough to refuse the
    // address.
    QTest::newRow("user part before the same host")
        << QByteArray("\"@api.test/upload/photo/s001.png\"") << 0 << QByteArray() << "default";
}

void TestSelectSubject::photoReplies() {
    QFETCH(QByteArray, pathReply);
    QFETCH(int, pictureStatus);
    QFETCH(QByteArray, pictureReply);
    QFETCH(QString, expect);
    Select s(kOneCourse);
    QImage old(4, 4, QImage::Format_ARGB32);
    // Blue marks the old photo, so "kept" can be told from the red picture a reply delivers.
    old.fill(Qt::blue);
    s.tp.session->HeadShot = old;
    s.tp.http.route("getRights", FakeReply::json(kRights));
    s.tp.http.route("unreadCount", FakeReply::json("[0,0,0,0,0]"));
    s.tp.http.route("getPhoto", FakeReply::json(pathReply));
    // A status of 0 sets no route, as those rows expect no picture request; the check on pic below
    // confirms that none was sent.
    if (pictureStatus)
        s.tp.http.route("upload/photo", pictureStatus < 0
                                            ? FakeReply::noConnection()
                                            : FakeReply::make(pictureStatus, pictureReply));
    s.tap(0);
    s.tp.settle();
    const int pic = s.tp.http.last("upload/photo");
    // last() gives a negative index when nothing matched, so this line tests for the presence of a
    // request and also guards the index used below.
    QCOMPARE(pic >= 0, pictureStatus != 0);
    if (pic >= 0)
        QCOMPARE(s.tp.http.sent()[pic].url,
                 QStringLiteral("https://api.test/upload/photo/s001.png"));
    QVERIFY(!s.tp.http.wasSent("evil"));
    QVERIFY(!s.tp.http.wasSent("127.0.0.1"));
    QVERIFY(!s.tp.http.wasSent("@api.test"));
    QVERIFY(!s.tp.http.wasSent(":8444"));
    const QImage shot = s.tp.session->HeadShot;
    if (expect == "default")
        QCOMPARE(shot, s.tp.session->DefalutImage);
    else if (expect == "kept")
        QCOMPARE(shot, old);
    else
        QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
    // Holds for every row: whatever becomes of the picture, the user still reaches "Progress".
    QCOMPARE(s.current(), QStringLiteral("Progress"));
}

void TestSelectSubject::failedRightsLetsTheUserTryAgain() {
    Select s(kOneCourse);
    s.tap(0);
    // The count completes first, so the failure below hits an attempt that already has one
    // completion.
    QVERIFY(s.tp.http.replyTo("unreadCount", FakeReply::json("[0,0,0,0,1]")));
    // Rights are the one request whose failure ends the attempt; a failed count or photo only
    // counts as completed.
    QVERIFY(s.tp.http.replyTo("getRights", FakeReply::noConnection()));
    QVERIFY(s.tp.find("SelectFailedPanel")->isVisible());
    QVERIFY(!s.waitShown());
    // The late photo reply of the abandoned attempt opens nothing.
    QVERIFY(s.tp.http.replyTo("getPhoto", FakeReply::json("\"no photo\"")));
    QCOMPARE(s.current(), QStringLiteral("SelectSubject"));

    QTest::mouseClick(s.tp.find("SelectFailedCloseBtn"), Qt::LeftButton);
    s.tap(0);
    QCOMPARE(s.tp.http.find("getRights").size(), 2);
    QVERIFY(s.tp.http.replyTo("getRights", FakeReply::json(kRights)));
    QVERIFY(s.tp.http.replyTo("unreadCount", FakeReply::json("[0,0,0,0,1]")));
    // The abandoned attempt had two completions, its count and its late photo. Had they carried
    // over, the new rights reply would have been the third and the screen would be gone by now.
    QCOMPARE(s.current(), QStringLiteral("SelectSubject"));
    QVERIFY(s.tp.http.replyTo("getPhoto", FakeReply::json("\"no photo\"")));
    QCOMPARE(s.current(), QStringLiteral("Progress"));
}

void TestSelectSubject::failedPhotoPathStillMovesOn() {
    Select s(kOneCourse);
    QImage before(4, 4, QImage::Format_ARGB32); // the photo of the user signed in before
    before.fill(Qt::blue);
    // Puts another user's photo in the session, so the test can tell a reset to the default
    // picture from one that was simply left alone.
    s.tp.session->HeadShot = before;
    s.tap(0);
    s.tap(0); // a second tap while the first is under way starts nothing
    // Two taps but three requests, not six. Without that block, replies to two attempts would be
    // counted together.
    QCOMPARE(s.tp.http.count(), 3);
    QVERIFY(s.tp.http.replyTo("getPhoto", FakeReply::error(500)));
    QVERIFY(s.tp.http.replyTo("getRights",
                              FakeReply::json("{}"))); // no entries: rights unchanged, counted
    QVERIFY(s.tp.http.replyTo("unreadCount", FakeReply::error(500)));
    QCOMPARE(s.current(), QStringLiteral("Progress"));
    // A failed path request resets the photo, unlike a lost connection for the picture itself,
    // which keeps the old one.
    QCOMPARE(s.tp.session->HeadShot, s.tp.session->DefalutImage);
    // isNull() is stricter than a comparison with an empty string: a failed count has to leave no
    // value at all.
    QVERIFY(s.tp.session->MsgCount.isNull());
}

void TestSelectSubject::lateCountOfAnAbandonedPickIsIgnored() {
    Select s(kTwoCourses);
    s.tap(0);
    // Ends the first pick while its count and photo requests are still waiting for replies.
    QVERIFY(s.tp.http.replyTo("getRights", FakeReply::noConnection()));
    QTest::mouseClick(s.tp.find("SelectFailedCloseBtn"), Qt::LeftButton);
    s.tap(1);
    // Both picks have an unread count pending, so the replies are addressed by branch and class
    // code. The current pick is answered first, so that a late 7 written over its 2 would show at
    // the end.
    QVERIFY(s.tp.http.replyTo("TC02/C202", FakeReply::json("[0,0,0,0,2]")));
    QVERIFY(s.tp.http.replyTo("TP01/C101", FakeReply::json("[0,0,0,0,7]"))); // the first pick's
    // The first pick's rights request has already been answered, so this reaches the second one.
    QVERIFY(s.tp.http.replyTo("getRights", FakeReply::json(kRights)));
    // Both picks ask for the photo at the same address, which cannot tell them apart, so both
    // pending requests are answered.
    for (int pick = 0; pick < 2; ++pick)
        QVERIFY(s.tp.http.replyTo("getPhoto", FakeReply::json("\"no photo\"")));
    QCOMPARE(s.current(), QStringLiteral("Progress"));
    QCOMPARE(s.tp.session->MsgCount, QStringLiteral("2"));
}

void TestSelectSubject::headerOnlyWhenSchoolAndClassChosen() {
    {
        // No school or class is in the session yet, so the header has nothing to show. The block
        // ends the fixture before the second case builds its own platform.
        Select s(kOneCourse);
        QVERIFY(!s.tp.find("ToolHeadImage")->isVisible());
        QVERIFY(!s.tp.find("ToolBtn")->isVisible());
        QVERIFY(!s.tp.find("ToolImage")->isVisible());
    }
    {
        // Built by hand because Select loads the screen in its constructor, which leaves no chance
        // to set the school and class names beforehand.
        TestPlatform tp;
        registerShell(tp);
        tp.session->Status = "Student";
        tp.session->NowSchoolName = "Taipei Main";
        tp.session->NowClassName = "Sunflower";
        tp.session->UserJSON = JsonNode::parse("{\"DataResponse\":" + kOneCourse + "}");
        tp.screens->load("SelectSubject");
        QVERIFY(tp.find("ToolHeadImage")->isVisible());
        QCOMPARE(textOf(tp.find("ToolHeadText")), QStringLiteral("Taipei Main · Sunflower"));
    }
}

void TestSelectSubject::emptyCourseListShowsEmptyState() {
    // The lists are present but empty, which must give no rows, where a plain string would give
    // one.
    Select s(R"({"LoginResult":"驗證成功","BranchName":[],"CourseName":[]})");
    QVERIFY(s.rows().isEmpty());
    QVERIFY(s.tp.find("EmptyText")->isVisible());
    // The empty state also leaves a message in the log, so an account without courses can be told
    // from a screen that failed to build.
    QVERIFY(s.tp.log.contains("lists no course"));
}

QTEST_MAIN(TestSelectSubject)
#include "test_select_subject.moc"
