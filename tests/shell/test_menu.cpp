// The menu bar, the loading screen, the label localiser and the scroll-list input aids.
#include "ShellTestUtil.h"
#include "app/ui/AdvanceInput.h"
#include "app/ui/MyScrollView.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/LodingSence.h"
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::testutil;

namespace {
// Gives a test its own platform with the shell's screens and three extra bare sections, so nothing
// set on the session carries over between tests. Set the session fields before open(): the
// section's builder calls openMenu(), so the bar is made while its screen is built.
struct Menu {
    TestPlatform tp;
    Menu() {
        registerShell(tp);
        registerBareSection(*tp.screens, "Learning", Btn::EnglishLearning);
        registerBareSection(*tp.screens, "LearningRecord", Btn::LearningRecord);
        // 7 lies outside the tab values 1 to 4, which gives ownTabIsCurrent() a section whose own
        // tab is not on the bar.
        registerBareSection(*tp.screens, "Odd", Btn(7));
    }
    // The load ends only in settle(), so the bar is fetched after it. Each loaded section gets a
    // bar of its own; after another load, ask instane() again instead of keeping the old pointer.
    GoSenceTool* open(const QString& screen = "Progress") {
        tp.screens->load(screen);
        tp.settle();
        return GoSenceTool::instane();
    }
};
} // namespace

// A slot with a _data twin runs once per row and builds its platform anew each time. Rows may
// therefore change the status, language or counts freely; only application-wide state, such as the
// style sheet, has to be put back.
class TestMenu : public QObject {
    Q_OBJECT
  private slots:
    void studentTabLabels_data();
    void studentTabLabels();
    void badge_data();
    void badge();
    void badgeGoesWithTheBar();
    void ownTabIsCurrent_data();
    void ownTabIsCurrent();
    void textsFitTheBar_data();
    void textsFitTheBar();
    void barHeightByDevice_data();
    void barHeightByDevice();
    void tabsLoadTheirScreensInTheBackground();
    void canReturnKeepsTheReturnMark();
    void studentMenuReportsStayTime();
    void noRightNotice();
    void setLanguage_data();
    void setLanguage();
    void loadingScreenShowsProgressAndLoads();
    void dragOnInputScrollsListAndTapActivates();
};

// In English, tab 0 reads "Schedule" for both roles, so tab 3 tells them apart: "Progress" for
// status 9, "Records" for status 2.
void TestMenu::studentTabLabels_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tab0");
    QTest::addColumn<QString>("tab3");
    QTest::newRow("student, English") << 9 << 0 << "Schedule"
                                      << "Progress";
    QTest::newRow("student, Traditional") << 9 << 1 << "進度表"
                                          << "學習紀錄";
    QTest::newRow("student, Simplified") << 9 << 2 << "进度表"
                                         << "学习纪录";
    QTest::newRow("teacher keeps the screen's labels") << 2 << 0 << "Schedule"
                                                       << "Records";
}

void TestMenu::studentTabLabels() {
    QFETCH(int, status);
    QFETCH(int, language);
    QFETCH(QString, tab0);
    QFETCH(QString, tab3);
    Menu m;
    m.tp.session->Status_ID = status;
    m.tp.session->Language = language;
    GoSenceTool* g = m.open();
    // Ends the row here if no bar was made, as the lines below go through the pointer.
    QVERIFY(g);
    // Both label sets carry the new texts.
    QCOMPARE(textOf(g->BtnText[0]), tab0);
    QCOMPARE(textOf(g->BtnText2[0]), tab0);
    QCOMPARE(textOf(g->BtnText[3]), tab3);
    QCOMPARE(textOf(g->BtnText2[3]), tab3);
    // The spoken name has to change with the visible label, or a screen reader would announce the
    // old text.
    QCOMPARE(g->AllBtn[3]->accessibleName(), tab3);
}

// Two conditions must both hold: the status is one that gets a badge, and the count is neither "0"
// nor absent. Status 5 with "3" fails the first; status 8 with a null string fails the second.
void TestMenu::badge_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("shown");
    QTest::newRow("student, 0 unread") << 9 << "0" << false;
    QTest::newRow("student, 3 unread") << 9 << "3" << true;
    QTest::newRow("reviewer, 12 waiting") << 1 << "12" << true;
    QTest::newRow("teacher 2, 0") << 2 << "0" << false;
    QTest::newRow("status 5 never") << 5 << "3" << false;
    QTest::newRow("status 8 without a count") << 8 << QString() << false;
}

void TestMenu::badge() {
    QFETCH(int, status);
    QFETCH(QString, count);
    QFETCH(bool, shown);
    Menu m;
    m.tp.session->Status_ID = status;
    m.tp.session->MsgCount = count;
    GoSenceTool* g = m.open();
    QCOMPARE(g->PromptMessage->isVisible(), shown);
    // The text is compared only when the badge shows; what a hidden badge holds is left open.
    if (shown) QCOMPARE(textOf(g->PremptMessageText), count);
}

// A page that hides the bar (a message detail) takes the badge with it, and the badge
// keeps what its rules decided meanwhile: a recount to "0" while hidden stays hidden.
void TestMenu::badgeGoesWithTheBar() {
    Menu m;
    m.tp.session->Status_ID = 9;
    m.tp.session->MsgCount = QStringLiteral("3");
    GoSenceTool* g = m.open();
    QVERIFY(g->PromptMessage->isVisible());
    g->BG->hide();
    QVERIFY(!g->PromptMessage->isVisible());
    // show() must be remembered without taking effect: the badge stays out of sight here and
    // appears only once the bar is shown again.
    g->PromptMessage->show(); // a recount while the detail is open
    QVERIFY(!g->PromptMessage->isVisible());
    g->BG->show();
    QVERIFY(g->PromptMessage->isVisible());
    g->BG->hide();
    g->PromptMessage->hide(); // the recount found nothing unread
    g->BG->show();
    QVERIFY(!g->PromptMessage->isVisible());
}

void TestMenu::ownTabIsCurrent_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("current");
    QTest::newRow("Progress: tab 0") << "Progress" << 0;
    QTest::newRow("LearningRecord: tab 3") << "LearningRecord" << 3;
    QTest::newRow("a tab outside 1-4 counts as 0") << "Odd" << 0;
}

// Checks all five tabs, not just the current one. The current tab is disabled and shows its
// BtnText label; the other four are enabled and show BtnText2. For "LearningRecord" that means
// index 3 is disabled while 0, 1, 2 and 4 can be clicked.
void TestMenu::ownTabIsCurrent() {
    QFETCH(QString, screen);
    QFETCH(int, current);
    Menu m;
    GoSenceTool* g = m.open(screen);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(g->AllBtn[size_t(i)]->isEnabled(), i != current);
        QCOMPARE(g->BtnText[size_t(i)]->isVisible(), i == current);
        QCOMPARE(g->BtnText2[size_t(i)]->isVisible(), i != current);
    }
}

// The rows vary language, current tab and count width. The markup row expects all eight characters
// of "<b>5</b>" on the badge, so the count must be treated as plain text and not as rich text.
void TestMenu::textsFitTheBar_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("count");
    QTest::newRow("English student, on Messages") << 0 << 9 << "Message"
                                                  << "4";
    QTest::newRow("English teacher, on Activities") << 0 << 2 << "CampusActivity"
                                                    << "1024";
    QTest::newRow("Traditional, on Records") << 1 << 9 << "LearningRecord"
                                             << "12";
    QTest::newRow("Simplified, markup in the count") << 2 << 1 << "Progress"
                                                     << "<b>5</b>";
}

// With the app's own style sheet: every tab label is drawn whole, and the badge shows the
// count as the server sent it, all of it.
void TestMenu::textsFitTheBar() {
    QFETCH(int, language);
    QFETCH(int, status);
    QFETCH(QString, screen);
    QFETCH(QString, count);
    // Registers the compiled-in resources explicitly. Resources linked from a static library are
    // not registered by themselves, and the open() below would then fail.
    Q_INIT_RESOURCE(resources);
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
    // The style sheet belongs to the whole application. The guard clears it even when a QVERIFY
    // returns early, so later tests measure unstyled widgets; being declared before the Menu, it
    // runs after the screens are gone.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    Menu m;
    // The fixture has no section by these two names, and the first two rows load them.
    registerBareSection(*m.tp.screens, "Message", Btn::Messages);
    registerBareSection(*m.tp.screens, "CampusActivity", Btn::CampusActivities);
    m.tp.session->Language = language;
    m.tp.session->Status_ID = status;
    m.tp.session->MsgCount = count;
    GoSenceTool* g = m.open(screen);
    for (size_t i = 0; i < 5; ++i) {
        // A tab shows one of its two labels at a time, so the visible one is measured.
        QLabel* shown = g->BtnText[i]->isVisible() ? g->BtnText[i] : g->BtnText2[i];
        // A size hint wider than the label means that the text is cut off. The text is the failure
        // message, so the log names the tab.
        QVERIFY2(shown->sizeHint().width() <= shown->width(), qPrintable(shown->text()));
    }
    QLabel* badge = g->PremptMessageText;
    QVERIFY(g->PromptMessage->isVisible());
    QVERIFY2(
        badge->fontMetrics().horizontalAdvance(count) <= badge->contentsRect().width(),
        qPrintable(QStringLiteral("%1 in %2 px").arg(count).arg(badge->contentsRect().width())));
    // A wide count such as "1024" must not push the badge past the edge of the screen.
    QVERIFY(m.tp.screens->current()->rect().contains(g->PromptMessage->geometry()));
    QVERIFY(g->PromptMessage->height() >= badge->minimumSizeHint().height()); // not cut off
    // The messages screens set a new count later; the badge grows with it.
    badge->setText(QStringLiteral("100000"));
    // Layout updates after setText() arrive as posted events. Without delivering them, the badge
    // would be measured at its old width.
    QCoreApplication::sendPostedEvents();
    QVERIFY(badge->fontMetrics().horizontalAdvance(badge->text()) <= badge->contentsRect().width());
}

void TestMenu::barHeightByDevice_data() {
    QTest::addColumn<bool>("tall");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bottomMargin");
    QTest::newRow("ordinary device") << false << 76 << 0;
    QTest::newRow("tall device") << true << 90 << 10;
}

// The drawn height is the widget's height less the "reach" strip, so on a tall device BG is 90
// plus that strip. Change the strip and these checks still hold, as long as each tab stays 88
// high.
void TestMenu::barHeightByDevice() {
    QFETCH(bool, tall);
    QFETCH(int, height);
    QFETCH(int, bottomMargin);
    Menu m;
    m.tp.session->IsIphoneXDevice = tall;
    GoSenceTool* g = m.open();
    // The bar is drawn `height` high; the tabs' touch areas reach above it to 88 units (44 pt),
    // over a strip the bar leaves transparent.
    const int reach = g->BG->property("reach").toInt();
    QCOMPARE(g->BG->height() - reach, height);
    QCOMPARE(g->BtnLayout->height() - reach, height);
    for (QPushButton* tab : g->AllBtn)
        QCOMPARE(tab->height(), 88);
    QVERIFY(g->HeadShot->width() >= 88 && g->HeadShot->height() >= 88);
    QCOMPARE(g->BtnLayout->layout()->contentsMargins().bottom(), bottomMargin);
    QCOMPARE(g->BG->width(), m.tp.screens->width());
    // QRect::bottom() is the last row inside the rectangle: on a screen 100 high, a bar that
    // touches the lower edge ends at 99.
    QCOMPARE(g->BG->geometry().bottom(), m.tp.screens->height() - 1);
}

// A tab click has effects at two moments. The target name is stored and the return mark cleared at
// once, while the screen itself changes only in settle().
void TestMenu::tabsLoadTheirScreensInTheBackground() {
    Menu m;
    m.tp.session->Progress_IsReturn = true;
    GoSenceTool* g = m.open();
    QTest::mouseClick(g->AllBtn[1], Qt::LeftButton);
    // The current screen stays, with its wait view, until the next one is built.
    QCOMPARE(m.tp.screens->currentName(), QStringLiteral("Progress"));
    QVERIFY(m.tp.find("Progress/Loading")->isVisible());
    QCOMPARE(m.tp.session->SenceName, QStringLiteral("Learning"));
    QCOMPARE(m.tp.session->Progress_IsReturn, false);
    m.tp.settle();
    QCOMPARE(m.tp.screens->currentName(), QStringLiteral("Learning"));
    // The bar is asked for again because g belongs to the Progress screen, which has been
    // replaced.
    QVERIFY(GoSenceTool::instane() != nullptr);
    QCOMPARE(GoSenceTool::instane()->SelectedTab, Btn::EnglishLearning);
}

// The counterpart of a tab click: GoToSence_CanReturn() changes the screen too, but leaves
// Progress_IsReturn set, so the new screen can still tell that there is a way back.
void TestMenu::canReturnKeepsTheReturnMark() {
    Menu m;
    m.tp.session->Progress_IsReturn = true;
    m.open("Learning")->GoToSence_CanReturn("Progress");
    m.tp.settle();
    QCOMPARE(m.tp.screens->currentName(), QStringLiteral("Progress"));
    QCOMPARE(m.tp.session->Progress_IsReturn, true);
}

// Opening a section as a signed-in student sends the stay time in whole seconds, cut off and not
// rounded: 42.7 goes out as 42. For a teacher, opening another section must leave the request
// count as it was.
void TestMenu::studentMenuReportsStayTime() {
    Menu m;
    m.tp.session->Status = "Student";
    m.tp.session->Account = "s001";
    m.tp.session->IsLogin = true;
    m.tp.session->StayTime = 42.7;
    m.open();
    QVERIFY(m.tp.http.wasSent("https://api.test/api/applogin/setLogTime/s001/42"));
    m.tp.session->Status = "Teacher";
    const int before = m.tp.http.count();
    m.open("Learning");
    QCOMPARE(m.tp.http.count(), before);
}

void TestMenu::noRightNotice() {
    Menu m;
    m.open();
    GoSenceTool::instane()->ShowNoRight();
    QWidget* notice = m.tp.find("Progress/NoRightPrompt");
    QVERIFY(notice->isVisible());
    // The notice covers the whole screen, the bar included.
    QCOMPARE(notice->geometry(), m.tp.screens->current()->rect());
    QTest::mouseClick(m.tp.find("Progress/NoRightClose"), Qt::LeftButton);
    QVERIFY(!notice->isVisible());
}

// The expected texts hold real line breaks, while the texts handed to SetLanguage hold a backslash
// followed by an n. Language 3 has no text among the three, so the label keeps "before".
void TestMenu::setLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English with a line break") << 0 << "Line one\nline two";
    QTest::newRow("Traditional") << 1 << "第一行\n第二行";
    QTest::newRow("language 3 keeps the text") << 3 << "before";
}

void TestMenu::setLanguage() {
    QFETCH(int, language);
    QFETCH(QString, shown);
    TestPlatform tp;
    QLabel label("before");
    tp.session->Language = 7; // nothing applies while the texts are attached
    auto* loc = new SetLanguage(&label, "Line one\\nline two", "第一行\\n第二行", "第一行");
    QCOMPARE(label.text(), QStringLiteral("before"));
    tp.session->Language = language;
    loc->SetLanguageText();
    QCOMPARE(label.text(), shown);
    // With language 3, NowIndex is expected to be 1, not 3; the other rows expect the language
    // itself.
    QCOMPARE(loc->NowIndex, language == 3 ? 1 : language);
}

// SenceName has to be set before the load, as it names the screen that follows. The loading screen
// is current right after load(), without settle(), which leaves room to check the progress display
// before it moves on.
void TestMenu::loadingScreenShowsProgressAndLoads() {
    Menu m;
    m.tp.session->SenceName = "Learning";
    m.tp.screens->load("LodingSence");
    QCOMPARE(m.tp.screens->currentName(), QStringLiteral("LodingSence"));
    auto* loading = m.tp.screens->current()->findChild<LodingSence*>();
    QVERIFY(loading);
    loading->showProgress(0.455);
    QCOMPARE(textOf(loading->loadText), QStringLiteral("45.5%"));
    QWidget* track = loading->loadImage->parentWidget();
    // Adding 0.5 before the cut to int rounds to the nearest pixel: a track 610 wide gives 277.55,
    // so 278.
    QCOMPARE(loading->loadImage->width(), int(track->width() * 0.455 + 0.5));
    QCOMPARE(loading->loadImage->height(), track->height());
    m.tp.settle();
    QCOMPARE(m.tp.screens->currentName(), QStringLiteral("Learning"));
}

// The same input gets a drag and then a tap. The drag must scroll the list and leave the input
// inactive; only the tap may activate it.
void TestMenu::dragOnInputScrollsListAndTapActivates() {
    TestPlatform tp;
    QWidget window;
    window.resize(400, 300);
    auto* list = new MyScrollView(&window);
    list->setGeometry(0, 0, 400, 300);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    QLineEdit* input = nullptr;
    // Twelve inputs at least 80 high need 960 or more in a view of 300, so there is something to
    // scroll. The second one is used because it is in view from the start.
    for (int i = 0; i < 12; ++i) {
        auto* e = new QLineEdit(content);
        e->setMinimumHeight(80);
        col->addWidget(e);
        if (i == 1) input = e;
    }
    list->setWidget(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* aid = AdvanceInput::attach(input, list);
    QVERIFY(!aid->isActive());

    const QPoint start = input->rect().center();
    QTest::mousePress(input, Qt::LeftButton, {}, start);
    // Moving 40 up is enough to count as a drag. The next move goes on to 120, and since the
    // finger moves up, the scroll bar's value rises above 0.
    QTest::mouseMove(input, start - QPoint(0, 40));
    QVERIFY(list->Dragging());
    QTest::mouseMove(input, start - QPoint(0, 120));
    QTest::mouseRelease(input, Qt::LeftButton, {}, start - QPoint(0, 120));
    QVERIFY(!list->Dragging());
    QVERIFY(list->verticalScrollBar()->value() > 0);
    QVERIFY(!aid->isActive());

    window.activateWindow();
    // Press and release fall on the same point, so this is a tap and not a drag.
    QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
    QVERIFY(aid->isActive());
    QTest::keyClicks(input, "ok");
    QCOMPARE(input->text(), QStringLiteral("ok"));
}

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it,
// or its meta-object would be missing at link time.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
