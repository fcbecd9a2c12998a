// The real messages screen over TLS against the stand-in server: a student opens a message
// (it turns read on the server and the badge drops), answers a survey, and the next opening
// shows it answered.
#include "LiveStack.h"
#include "StandInServer.h"
#include "Wait.h"
#include "app/JsonNode.h"
#include "app/Record.h"
#include "app/RequestLayer.h"
#include "app/ui/Widgets.h"
#include "messages/MessageScreen.h"
#include "messages/StudentMsgManager.h"
#include "messages/ui/MessageTemplates.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace zuvo;

class TstE2eMessages : public QObject {
    Q_OBJECT
  private slots:
    void studentReadsAndAnswers();
};

namespace {
QAbstractButton* rowTitled(TestPlatform& tp, const QString& part) {
    QWidget* content = tp.find(QStringLiteral("classContent"));
    if (!content) return nullptr;
    for (auto* row : content->findChildren<QAbstractButton*>(QStringLiteral("messageContainer")))
        if (auto* r = qobject_cast<MessageRow*>(row); r && r->title().contains(part)) return row;
    return nullptr;
}
QList<QWidget*> lines(TestPlatform& tp, const QString& name) {
    return tp.find(QStringLiteral("DetailsContainer"))
        ->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly);
}
} // namespace

void TstE2eMessages::studentReadsAndAnswers() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestPlatform tp;
    QtHttp http;
    QVERIFY(connectToServer(http, server));

    ControllerSystem* s = tp.session;
    s->Status = QStringLiteral("Student");
    s->Status_ID = 9;
    s->Account = QStringLiteral("s1001");
    s->EnglishName = QStringLiteral("Tom Wang");
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    s->Language = 0;
    // The student's rights, as the selection screen gets them.
    bool gotRights = false;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appLogin/getRights/9"), tp.carrier,
            [&](const Reply& r) {
                QVERIFY2(!r.failed, qPrintable(r.error));
                s->UserRights = fromJson<Rights>(JsonNode::parse(r.text()));
                gotRights = true;
            });
    QVERIFY(waitUntil([&] { return gotRights; }, &tp));
    QCOMPARE(s->UserRights.messageClassVote_reply, 1);

    registerMessageScreens(*tp.screens);
    tp.screens->load(QStringLiteral("Message"));
    QLabel* classBadge = qobject_cast<QLabel*>(tp.find(QStringLiteral("ClassBadgeText")));
    QVERIFY(waitUntil([&] { return !tp.find(QStringLiteral("ClassBadge"))->isHidden(); }, &tp));
    const int unreadBefore = textOf(classBadge).toInt();
    QCOMPARE(unreadBefore, 5); // two messages and three surveys of the class

    // Open the class list and an unread message.
    QTest::mouseClick(tp.find(QStringLiteral("classBtn")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return StudentMsgManager::instance()->rowsShown(0); }, &tp));
    QAbstractButton* song = rowTitled(tp, QStringLiteral("Song of the week"));
    QVERIFY(song);
    QTest::mouseClick(song, Qt::LeftButton);
    // Text, the sound, then the further attachments: the video and the document in capitals.
    QVERIFY(waitUntil([&] { return lines(tp, QStringLiteral("DetailWord")).size() == 1; }, &tp));
    QCOMPARE(lines(tp, QStringLiteral("DetailAudio")).size(), 1);
    QCOMPARE(lines(tp, QStringLiteral("DetailVideo")).size(), 1);
    QVERIFY(waitUntil([&] { return textOf(classBadge).toInt() == unreadBefore - 1; }, &tp));

    // The server keeps it read: a fresh list shows the read mark.
    QTest::mouseClick(tp.find(QStringLiteral("ExitButton")), Qt::LeftButton);
    StudentMsgManager::instance()->OnRefreshCallback();
    QVERIFY(waitUntil([&] { return StudentMsgManager::instance()->rowsShown(0); }, &tp));
    const ShellInfo* read = nullptr;
    for (const ShellInfo& i : StudentMsgManager::instance()->ClassList)
        if (i.shell_id == QLatin1String("502")) read = &i;
    QVERIFY(read);
    QCOMPARE(read->shell_read, QStringLiteral("1"));

    // Answer the open one-choice survey.
    QAbstractButton* trip = rowTitled(tp, QStringLiteral("Field trip"));
    QVERIFY(trip);
    QTest::mouseClick(trip, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return lines(tp, QStringLiteral("DetailSendBtn")).size() == 1; }, &tp));
    const auto options = lines(tp, QStringLiteral("DetailCheckBox"));
    QCOMPARE(options.size(), 3);
    QTest::mouseClick(options[1]->findChild<QCheckBox*>(), Qt::LeftButton);
    QTest::mouseClick(lines(tp, QStringLiteral("DetailSendBtn")).at(0), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return tp.log.contains(QStringLiteral("done")); }, &tp));

    // Opened again: answered, locked, no send button.
    QTest::mouseClick(tp.find(QStringLiteral("ExitButton")), Qt::LeftButton);
    QTest::mouseClick(rowTitled(tp, QStringLiteral("Field trip")), Qt::LeftButton);
    QVERIFY(
        waitUntil([&] { return lines(tp, QStringLiteral("DetailCheckBox")).size() == 3; }, &tp));
    const auto again = lines(tp, QStringLiteral("DetailCheckBox"));
    QVERIFY(again[1]->findChild<QCheckBox*>()->isChecked());
    for (QWidget* o : again)
        QVERIFY(!o->findChild<QCheckBox*>()->isEnabled());
    QVERIFY(lines(tp, QStringLiteral("DetailSendBtn")).isEmpty());
    QVERIFY(!tp.log.contains(QStringLiteral("Survey answer failed")));
}

QTEST_MAIN(TstE2eMessages)
#include "tst_e2e_messages.moc"
