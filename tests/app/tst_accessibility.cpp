// What a screen reader and the keyboard meet: a pop-up hides what it covers (Tab stays inside it),
// a tab row's current tab is selected (not unavailable), a button made of labels is named by them,
// and a window that shows the canvas scaled down reports controls where and as large as they are
// drawn.
#include "app/ui/Accessibility.h"
#include "platform/qt/ScreenHost.h"
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace zuvo;

namespace {
// The widgets a screen reader can reach from `root`, walking the accessibility tree.
QList<QObject*> reachable(QWidget* root) {
    QList<QObject*> out;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        for (int i = 0; i < a->childCount(); ++i)
            if (QAccessibleInterface* c = a->child(i)) {
                QCOMPARE(a->indexOfChild(c), i);
                if (!c->state().invisible) out << c->object();
                walk(c);
            }
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return out;
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { installAccessibility(); }

    // A pop-up over the screen leaves what it covers out of reach, and gives it back when it
    // goes; a sheet over part of a control leaves that control reachable.
    void popUpHidesWhatItCovers() {
        QWidget screen;
        screen.resize(750, 1334);
        auto* behind = new QPushButton(QStringLiteral("Sign in"), &screen);
        behind->setGeometry(40, 600, 670, 88);
        auto* tall = new QPushButton(QStringLiteral("Page"), &screen);
        tall->setGeometry(0, 0, 750, 500);
        auto* overlay = new QWidget(&screen);
        overlay->setGeometry(screen.rect());
        auto* close = new QPushButton(QStringLiteral("Close"), overlay);
        close->setGeometry(300, 900, 150, 88);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        QList<QObject*> seen = reachable(&screen);
        QVERIFY(seen.contains(close));
        QVERIFY(!seen.contains(behind));
        QVERIFY(!seen.contains(tall));

        overlay->setGeometry(0, 300, 750, 1034); // a sheet from below: the page's top shows
        seen = reachable(&screen);
        QVERIFY(seen.contains(tall));
        QVERIFY(!seen.contains(behind));

        overlay->hide();
        seen = reachable(&screen);
        QVERIFY(seen.contains(behind));
        QVERIFY(seen.contains(tall));
        QVERIFY(!seen.contains(close));
    }

    // Tab and Shift+Tab go round the pop-up's own controls only; a key pressed while the focus
    // is still on the input the pop-up opened over moves the focus in and types nothing behind.
    // In a scaled window the keys reach the host's widgets through the view.
    void tabStaysInsideAPopUp_data() {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("window") << false;
        QTest::newRow("scaled window") << true;
    }
    void tabStaysInsideAPopUp() {
        QFETCH(bool, scaled);
        ScreenHost screen;
        screen.resize(750, 1334);
        auto* account = new QLineEdit(&screen);
        account->setGeometry(40, 400, 670, 88);
        auto* signIn = new QPushButton(QStringLiteral("Sign in"), &screen);
        signIn->setGeometry(40, 600, 670, 88);
        auto* overlay = new QWidget(&screen);
        overlay->setGeometry(screen.rect());
        overlay->hide();
        auto* ok = new QPushButton(QStringLiteral("OK"), overlay);
        ok->setGeometry(100, 900, 200, 88);
        auto* close = new QPushButton(QStringLiteral("Close"), overlay);
        close->setGeometry(400, 900, 200, 88);
        for (QPushButton* b : {signIn, ok, close})
            b->setFocusPolicy(Qt::StrongFocus);
        std::unique_ptr<ScaledWindow> window;
        QWidget* shown = &screen;
        if (scaled) {
            window = std::make_unique<ScaledWindow>(&screen, 0.5);
            shown = window.get();
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        // Where a person's key goes: the focused widget, or the scaled window that holds it.
        auto press = [&](Qt::Key key) {
            QTest::keyClick(scaled ? shown : screen.focusWidget(), key);
        };
        account->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(screen.focusWidget(), signIn); // no pop-up: Qt's own order

        account->setFocus();
        overlay->show();
        overlay->raise();
        QTest::keyClicks(scaled ? shown : account, QStringLiteral("x"));
        QVERIFY(account->text().isEmpty());
        QWidget* first = screen.focusWidget();
        QVERIFY(first == ok || first == close);
        QList<QWidget*> met;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
            for (int i = 0; i < 4; ++i) {
                press(key);
                met << screen.focusWidget();
            }
        for (QWidget* w : met)
            QVERIFY2(w == ok || w == close, qPrintable(w ? w->metaObject()->className() : "none"));
        QVERIFY(met.contains(ok) && met.contains(close));

        overlay->hide();
        account->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(screen.focusWidget(), signIn);
    }

    // The app marks a tab row's current tab by disabling it: it is reported as the selected
    // tab; the others as tabs to choose; a disabled plain button stays unavailable.
    void currentTabIsSelected_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("menu bar") << "tab";
        QTest::newRow("record tabs") << "rectab";
        QTest::newRow("page tabs") << "pageTab";
    }
    void currentTabIsSelected() {
        QFETCH(QString, role);
        QWidget row;
        auto* current = new QPushButton(QStringLiteral("Messages"), &row);
        auto* other = new QPushButton(QStringLiteral("Schedule"), &row);
        for (QPushButton* b : {current, other})
            b->setProperty("role", role);
        current->setEnabled(false);
        QAccessibleInterface* on = QAccessible::queryAccessibleInterface(current);
        QAccessibleInterface* off = QAccessible::queryAccessibleInterface(other);
        QCOMPARE(on->role(), QAccessible::PageTab);
        QVERIFY(on->state().selected);
        QVERIFY(!on->state().disabled);
        QVERIFY(off->state().selectable);
        QVERIFY(!off->state().selected);

        QPushButton plain(QStringLiteral("Send"));
        plain.setEnabled(false);
        QAccessibleInterface* send = QAccessible::queryAccessibleInterface(&plain);
        QCOMPARE(send->role(), QAccessible::PushButton);
        QVERIFY(send->state().disabled);
        QVERIFY(!send->state().selected);
    }

    // A row drawn as labels on a button is named by what it shows; its own name comes first.
    void buttonOfLabelsIsNamedByThem() {
        QPushButton row;
        auto* lay = new QVBoxLayout(&row);
        lay->addWidget(new QLabel(QStringLiteral("Lesson 3")));
        lay->addWidget(new QLabel(QStringLiteral("  Animals ")));
        auto* hidden = new QLabel(QStringLiteral("draft"));
        lay->addWidget(hidden);
        hidden->hide();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&row);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Lesson 3, Animals"));
        row.setAccessibleName(QStringLiteral("Lesson three"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Lesson three"));
        QPushButton text(QStringLiteral("Save && &close"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&text)->text(QAccessible::Name),
                 QStringLiteral("Save & close"));
    }

    // A window half the canvas's size reports a button at half its place and size.
    void scaledWindowReportsDrawnPlaces() {
        ScreenHost host;
        auto* page = new QWidget(&host);
        page->setGeometry(host.rect());
        auto* button = new QPushButton(QStringLiteral("Sign in"), page);
        button->setGeometry(100, 200, 300, 88);
        ScaledWindow window(&host, 0.5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint origin = window.viewport()->mapToGlobal(QPoint(0, 0));
        const QRect drawn(origin + QPoint(50, 100), QSize(150, 44));
        const QRect reported = QAccessible::queryAccessibleInterface(button)->rect();
        QVERIFY2(qAbs(reported.x() - drawn.x()) <= 1 && qAbs(reported.y() - drawn.y()) <= 1 &&
                     qAbs(reported.width() - drawn.width()) <= 1 &&
                     qAbs(reported.height() - drawn.height()) <= 1,
                 qPrintable(QStringLiteral("reported %1,%2 %3x%4, drawn %5,%6 %7x%8")
                                .arg(reported.x())
                                .arg(reported.y())
                                .arg(reported.width())
                                .arg(reported.height())
                                .arg(drawn.x())
                                .arg(drawn.y())
                                .arg(drawn.width())
                                .arg(drawn.height())));
        const QRect pageRect = QAccessible::queryAccessibleInterface(page)->rect();
        QCOMPARE(pageRect.size(), QSize(375, 667));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
