// The real teacher messages screen over TLS against the stand-in server: a teacher deletes a
// declined post; a reviewer approves a pending one, putting its sender on the exempt list, and
// a student then finds it in the class list.
#include "LiveStack.h"
#include "StandInServer.h"
#include "Wait.h"
#include "app/JsonNode.h"
#include "app/Record.h"
#include "app/RequestLayer.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/MessageScreen.h"
#include "messages/StudentMsgManager.h"
#include "teacher_messages/TeacherMsgManager.h"
#include "teacher_messages/TeacherPanels.h"
#include "teacher_messages/ui/TeacherRows.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace zuvo;

class TstE2eTeacherMessages : public QObject {
    Q_OBJECT
  private slots:
    void deleteApproveAndSee();
};

namespace {
// Signs `account` in on the session as the selection screen would, with its rights.
bool become(TestPlatform& tp, const QString& account, const QString& name, int statusId) {
    ControllerSystem* s = tp.session;
    s->Status = statusId == 9 ? QStringLiteral("Student") : QStringLiteral("Teacher");
    s->Status_ID = statusId;
    s->Account = account;
    s->EnglishName = name;
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    s->Language = 0;
    bool got = false;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appLogin/getRights/") +
                QString::number(statusId),
            tp.carrier, [&](const Reply& r) {
                if (!r.failed) s->UserRights = fromJson<Rights>(JsonNode::parse(r.text()));
                got = !r.failed;
            });
    return waitUntil([&] { return got; }, &tp);
}
SelectedItem* rowOf(const QString& id) {
    for (SelectedItem* r : TeacherMsgManager::instance()->rows())
        if (r->mainID == id) return r;
    return nullptr;
}
bool openMessages(TestPlatform& tp) {
    tp.screens->load(QStringLiteral("Message"));
    if (!waitUntil([] { return TeacherMsgManager::instance() != nullptr; }, &tp)) return false;
    QTest::mouseClick(tp.find(QStringLiteral("MessageBtn")), Qt::LeftButton);
    return waitUntil([] { return TeacherMsgManager::instance()->rowsShown(); }, &tp);
}
} // namespace

void TstE2eTeacherMessages::deleteApproveAndSee() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestPlatform tp;
    QtHttp http;
    QVERIFY(connectToServer(http, server));
    registerMessageScreens(*tp.screens);
    installTeacherMessages();

    // The teacher: her declined post 507 is listed; select it and delete it.
    QVERIFY(become(tp, QStringLiteral("t2001"), QStringLiteral("Grace Lin"), 2));
    QVERIFY(openMessages(tp));
    QVERIFY(rowOf(QStringLiteral("507")));
    QVERIFY(rowOf(QStringLiteral("505"))); // her own post awaiting review
    QCOMPARE(rowOf(QStringLiteral("501"))->row->ReadUnreadText->storedText(),
             QStringLiteral("7 / <color=#ff0000ff>5</color>"));
    QTest::mouseClick(tp.find(QStringLiteral("SelectButton")), Qt::LeftButton);
    QCheckBox* toggle = rowOf(QStringLiteral("507"))->toggle;
    QVERIFY(toggle->isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(12, toggle->height() / 2));
    QVERIFY(toggle->isChecked());
    QTest::mouseClick(tp.find(QStringLiteral("DeleteButton")), Qt::LeftButton);
    QVERIFY(waitUntil([] { return rowOf(QStringLiteral("507")) == nullptr; }, &tp));
    TeacherMsgManager::instance()->SelectShells();
    TeacherMsgManager::instance()->OnRefreshCallback();
    QVERIFY(waitUntil([] { return TeacherMsgManager::instance()->rowsShown(); }, &tp));
    QVERIFY(!rowOf(QStringLiteral("507"))); // gone on the server too
    QVERIFY(rowOf(QStringLiteral("504")));

    // The reviewer: post 505 awaits review; approve it with its sender put on the exempt list.
    tp.screens->load(QStringLiteral("Progress"));
    QVERIFY(become(tp, QStringLiteral("t2002"), QStringLiteral("Kevin Chang"), 1));
    QVERIFY(openMessages(tp));
    SelectedItem* pending = rowOf(QStringLiteral("505"));
    QVERIFY(pending);
    QCOMPARE(pending->row->SenderText->text(), QStringLiteral("Grace Lin"));
    QTest::mouseClick(pending->mainButton, Qt::LeftButton);
    QWidget* panel = tp.find(QStringLiteral("AdminAuthPanel"));
    QVERIFY(waitUntil([&] { return panel->isVisible(); }, &tp));
    QCheckBox* exempt = TeacherMsgManager::instance()->AuthToggle;
    QTest::mouseClick(exempt, Qt::LeftButton, {}, QPoint(12, exempt->height() / 2));
    QTest::mouseClick(tp.find(QStringLiteral("AuthGrantedButton")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return tp.log.contains(QStringLiteral("Authentication Sent")); }, &tp));
    QVERIFY(waitUntil([] { return TeacherMsgManager::instance()->rowsShown(); }, &tp));
    QCOMPARE(
        TeacherMsgManager::instance()->CheckingItemStatus(rowOf(QStringLiteral("505"))->status),
        QStringLiteral("Approved"));
    // The exempt list now names her.
    QTest::mouseClick(tp.find(QStringLiteral("ExitButton")), Qt::LeftButton);
    QTest::mouseClick(tp.find(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    QWidget* names = tp.find(QStringLiteral("AdminAuthContainer"));
    QVERIFY(waitUntil([&] { return names->findChild<QWidget*>(QStringLiteral("t2001")); }, &tp));

    // A student now finds it in the class list.
    tp.screens->load(QStringLiteral("Progress"));
    setTeacherMsgFactory({});
    QVERIFY(become(tp, QStringLiteral("s1001"), QStringLiteral("Tom Wang"), 9));
    tp.screens->load(QStringLiteral("Message"));
    QVERIFY(waitUntil([] { return StudentMsgManager::instance() != nullptr; }, &tp));
    QTest::mouseClick(tp.find(QStringLiteral("classBtn")), Qt::LeftButton);
    QVERIFY(waitUntil([] { return StudentMsgManager::instance()->rowsShown(0); }, &tp));
    QStringList ids;
    for (const ShellInfo& i : StudentMsgManager::instance()->ClassList)
        ids << i.shell_id;
    QVERIFY(ids.contains(QStringLiteral("505")));
    QVERIFY(!ids.contains(QStringLiteral("504"))); // declined posts never reach students
}

QTEST_MAIN(TstE2eTeacherMessages)
#include "tst_e2e_teacher_messages.moc"
