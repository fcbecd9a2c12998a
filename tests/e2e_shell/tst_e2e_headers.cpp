// Every section screen shows the same header at its top: the title says where the user is (the
// section, or the page of it on show), a back button shows exactly where there is a way back,
// and the title sits in the middle of the bar. A student walks every section and its sub-pages
// against the stand-in server, in English and in Traditional Chinese.
#include "Walk.h"
#include "shell/ScreenHeader.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

namespace {
struct Stop {
    const char* where;
    const char* english;
    const char* chinese;
    bool back;
};

// What the header must show on the screen now on show; empty when it does.
QString headerFault(QWidget* screen, const QString& title, bool back) {
    QList<ScreenHeader*> shown;
    for (ScreenHeader* h : screen->findChildren<ScreenHeader*>())
        if (h->isVisible()) shown << h;
    if (shown.size() != 1) return QStringLiteral("%1 headers on show").arg(shown.size());
    ScreenHeader* h = shown.first();
    if (h->mapTo(screen, QPoint(0, 0)) != QPoint(0, 0) || h->width() != screen->width())
        return QStringLiteral("the header is not across the top");
    QLabel* t = h->currentTitle();
    if (!t || !t->isVisible()) return QStringLiteral("no title");
    if (t->text() != title) return QStringLiteral("title \"%1\"").arg(t->text());
    for (QLabel* other : h->findChildren<QLabel*>())
        if (other != t && other->isVisible() && !other->text().isEmpty())
            return QStringLiteral("a second text \"%1\"").arg(other->text());
    const int middle = t->mapTo(h, t->rect().center()).x();
    if (qAbs(middle - h->width() / 2) > 2)
        return QStringLiteral("title centred at %1 of %2").arg(middle).arg(h->width());
    QPushButton* b = h->currentBack();
    if (back != (b && b->isVisible()))
        return back ? QStringLiteral("no back button") : QStringLiteral("a back button");
    return {};
}
} // namespace

class E2eHeaders : public QObject {
    Q_OBJECT
  private slots:
    void everySectionNamesWhereTheUserIs_data();
    void everySectionNamesWhereTheUserIs();
};

void E2eHeaders::everySectionNamesWhereTheUserIs_data() {
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << "Toggle_English" << true;
    QTest::newRow("Traditional Chinese") << "Toggle_TWChinese" << false;
}

void E2eHeaders::everySectionNamesWhereTheUserIs() {
    QFETCH(QString, toggle);
    QFETCH(bool, english);
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Walk w(server);
    auto expect = [&](const Stop& s) {
        const QString fault = headerFault(
            w.tp.screens->current(), QString::fromUtf8(english ? s.english : s.chinese), s.back);
        QVERIFY2(fault.isEmpty(), qPrintable(QString::fromLatin1(s.where) + ": " + fault));
    };
    w.signIn("s1001", "pass1001", false, toggle);
    w.click("SelectSubject_Content/0/SelectSubjectBtn");
    QVERIFY(w.waitFor([&] { return w.tp.screens->currentName() == "Progress"; }));
    w.run(1500);
    expect({"schedule", "Schedule", "進度表", false});
    w.openTab("Tab_EnglishLearning", "Learning");
    expect({"unit hub", "English Learning", "英語學習", false});
    w.click("Learning/UnitBtn1");
    w.run(1000);
    expect({"a unit", "Unit 1", "Unit 1", true});
    w.click("UnitBackBtn");
    w.run(300);
    expect({"back at the hub", "English Learning", "英語學習", false});
    w.openTab("Tab_Messages", "Message");
    expect({"messages", "Messages", "訊息", false});
    w.click("classBtn");
    w.run(2500);
    expect({"class messages", "Class messages", "班級訊息", true});
    w.openTab("Tab_LearningRecord", "LearningRecord");
    expect({"learning record", "Learning record", "學習紀錄", false});
    w.click("OpenRewardBtn");
    w.run(1000);
    expect({"star history", "Star history", "星星紀錄", true});
    w.click("RewardRecord_Close");
    w.run(300);
    expect({"back at the record", "Learning record", "學習紀錄", false});
    w.openTab("Tab_CampusActivities", "CampusActivity");
    expect({"campus activities", "Campus activities", "校園活動", false});
    w.openTab("HeadShot", "PersonalInfo");
    expect({"personal info", "Personal info", "個人資料", false});
}

QTEST_MAIN(E2eHeaders)
#include "tst_e2e_headers.moc"
