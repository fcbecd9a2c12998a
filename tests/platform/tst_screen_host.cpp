// The app window: one screen at a time, the one before it out of the window's tree at once (a
// lookup by name must never find the screen being left), and a window size that fits the
// screen it opens on (scaled down whole on a smaller one).
#include "platform/Platform.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/ScreenHost.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

class TstScreenHost : public QObject {
    Q_OBJECT
  private slots:
    void oldScreenLeavesTheTree() {
        ScreenHost host;
        for (const char* name : {"First", "Second"})
            host.registerScreen(name, [name](QWidget*) {
                auto* w = new QWidget;
                w->setObjectName(name);
                auto* l = new QLabel(w);
                l->setObjectName("Title"); // the same child name on both screens
                l->setText(name);
                return w;
            });
        host.load("First");
        QPointer<QWidget> first = host.current();
        QVERIFY(first);
        host.load("Second");
        // Still alive (it may be the caller), but no longer below the host.
        QVERIFY(first);
        QVERIFY(first->isHidden());
        QCOMPARE(host.findChild<QWidget*>("First"), nullptr);
        const auto titles = host.findChildren<QLabel*>("Title");
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles[0]->text(), QStringLiteral("Second"));
        QCOMPARE(host.currentName(), QStringLiteral("Second"));
        QTRY_VERIFY(first.isNull()); // deleted once the event loop runs
    }

    // A screen that turns the device while it is being built turns the window; the next
    // screen turns it back.
    void windowTurnsWithItsScreen() {
        ScreenHost host;
        QtDevice device(PlatformKind::Development, QString(), QString());
        Platform p = platform();
        p.screens = &host;
        p.device = &device;
        installPlatform(p);
        for (const auto& entry : {std::pair{"Video", Orientation::Landscape},
                                  std::pair{"Menu", Orientation::Portrait}}) {
            // Copied out of the pair: clang 14 cannot capture structured bindings.
            const char* name = entry.first;
            const Orientation o = entry.second;
            host.registerScreen(name, [name, o, &device](QWidget*) {
                auto* w = new QWidget;
                w->setObjectName(name);
                device.setOrientation(o);
                return w;
            });
        }
        host.show();
        host.load("Menu");
        QCOMPARE(host.size(), QSize(CanvasWidth, CanvasHeight));
        host.load("Video");
        QCOMPARE(host.size(), QSize(CanvasHeight, CanvasWidth));
        QCOMPARE(host.current()->size(), host.size());
        host.load("Menu");
        QCOMPARE(host.size(), QSize(CanvasWidth, CanvasHeight));
        QCOMPARE(host.current()->size(), host.size());
        installPlatform(Platform{});
    }

    // On a screen smaller than the canvas the window draws the host whole, scaled: a tap on
    // the scaled picture reaches the widget drawn there, the window turns with the host, and
    // the host outlives the window.
    void smallScreenShowsTheCanvasScaled() {
        ScreenHost host;
        int taps = 0;
        host.registerScreen("Menu", [&taps](QWidget*) {
            auto* w = new QWidget;
            auto* b = new QPushButton("Tap", w);
            b->setObjectName("Corner");
            b->setGeometry(600, 1200, 100, 100); // near the bottom right corner of the canvas
            QObject::connect(b, &QPushButton::clicked, [&taps] { ++taps; });
            return w;
        });
        host.load("Menu");
        {
            ScaledWindow window(&host, 0.5);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.size(), QSize(CanvasWidth / 2, CanvasHeight / 2));
            QCOMPARE(host.size(), QSize(CanvasWidth, CanvasHeight));
            QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, QPoint(325, 625));
            QCOMPARE(taps, 1);
            QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
            QCOMPARE(taps, 1);
            host.resize(CanvasHeight, CanvasWidth);
            QCOMPARE(window.size(), QSize(CanvasHeight / 2, CanvasWidth / 2));
            host.resize(CanvasWidth, CanvasHeight);
        }
        QVERIFY(host.findChild<QPushButton*>("Corner"));
        QCOMPARE(host.graphicsProxyWidget(), nullptr);
    }

    void fitsTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("window");
        QTest::newRow("room for the whole canvas") << QSize(1920, 1400) << QSize(750, 1334);
        QTest::newRow("a 1024 line screen") << QSize(1280, 976) << QSize(750, 976);
        QTest::newRow("a narrow screen") << QSize(600, 1000) << QSize(600, 1000);
    }
    void fitsTheScreen() {
        QFETCH(QSize, available);
        QFETCH(QSize, window);
        QCOMPARE(ScreenHost::fittedSize(available), window);
    }
};

QTEST_MAIN(TstScreenHost)
#include "tst_screen_host.moc"
