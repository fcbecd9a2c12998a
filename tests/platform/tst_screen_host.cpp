// The app window: one screen at a time, the one before it out of the window's tree at once (a
// lookup by name must never find the screen being left), and a window size that fits the
// screen it opens on (scaled down whole on a smaller one).
#include "platform/Platform.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/ScreenHost.h"
#include "testsupport/Finger.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace zuvo;

namespace {
// A screen that paints the whole canvas red, with a blue square in each corner.
QWidget* markedCanvas() {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::red);
    w->setPalette(pal);
    for (int i = 0; i < 4; ++i) {
        auto* mark = new QWidget(w);
        mark->setObjectName(QStringLiteral("Mark%1").arg(i));
        mark->setAutoFillBackground(true);
        QPalette mp = mark->palette();
        mp.setColor(QPalette::Window, Qt::blue);
        mark->setPalette(mp);
        mark->resize(40, 40);
    }
    // The marks follow the canvas as it turns.
    struct Corners : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Resize) {
                auto* c = static_cast<QWidget*>(o);
                const QPoint at[4] = {{0, 0},
                                      {c->width() - 40, 0},
                                      {0, c->height() - 40},
                                      {c->width() - 40, c->height() - 40}};
                for (int i = 0; i < 4; ++i)
                    c->findChild<QWidget*>(QStringLiteral("Mark%1").arg(i))->move(at[i]);
            }
            return false;
        }
    };
    w->installEventFilter(new Corners(w));
    return w;
}

bool isBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool isRed(QRgb c) {
    return qRed(c) > 200 && qBlue(c) < 60 && qGreen(c) < 60;
}

// Where the canvas lies in a picture of the window: the box of its red and blue pixels, empty
// unless each of the box's corners shows a blue mark (a canvas cut at any side loses one).
QRect paintedCanvas(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (isRed(c) || isBlue(c)) box |= QRect(x, y, 1, 1);
        }
    if (box.isEmpty()) return {};
    const QPoint in(3, 3);
    const QPoint corners[4] = {box.topLeft() + in, box.topRight() + QPoint(-3, 3),
                               box.bottomLeft() + QPoint(3, -3), box.bottomRight() - in};
    for (const QPoint& c : corners)
        if (!isBlue(img.pixel(c))) return {};
    return box;
}
} // namespace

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
    // the scaled picture reaches the widget drawn there, the window turns when a screen asks,
    // and the host outlives the window.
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
            host.turnWindow(Orientation::Landscape);
            QTRY_COMPARE(window.size(), QSize(CanvasHeight / 2, CanvasWidth / 2));
            QCOMPARE(host.size(), QSize(CanvasHeight, CanvasWidth));
            QCOMPARE(host.current()->size(), host.size());
            host.turnWindow(Orientation::Portrait);
            QTRY_COMPARE(host.size(), QSize(CanvasWidth, CanvasHeight));
        }
        QVERIFY(host.findChild<QPushButton*>("Corner"));
        QCOMPARE(host.graphicsProxyWidget(), nullptr);
    }

    // Any window, of any aspect, is filled: the canvas's short side spans the window's short
    // side and the host grows along the long one, so nothing is cut off or left empty.
    void scaledWindowFillsAnyAspect_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("host");
        QTest::newRow("360x720 phone") << QSize(360, 720) << QSize(750, 1500);
        QTest::newRow("360x800 phone") << QSize(360, 800) << QSize(750, 1666);
        QTest::newRow("412x915 phone") << QSize(412, 915) << QSize(750, 1665);
        QTest::newRow("800x1280 tablet") << QSize(800, 1280) << QSize(833, 1334);
        QTest::newRow("the canvas itself") << QSize(750, 1334) << QSize(750, 1334);
        QTest::newRow("a landscape phone") << QSize(720, 360) << QSize(1500, 750);
        QTest::newRow("a landscape tablet") << QSize(1280, 800) << QSize(1334, 833);
    }
    void scaledWindowFillsAnyAspect() {
        QFETCH(QSize, window);
        QFETCH(QSize, host);
        double scale = 0;
        const QSize got = ScaledWindow::hostSizeFor(window, &scale);
        QCOMPARE(got, host);
        // The host drawn at that scale covers the window to the pixel and stays inside it.
        QVERIFY(qAbs(got.width() * scale - window.width()) < 1);
        QVERIFY(qAbs(got.height() * scale - window.height()) < 1);

        ScreenHost screens;
        screens.registerScreen("Menu", [](QWidget*) { return new QWidget; });
        screens.load("Menu");
        ScaledWindow w(&screens, 0.5);
        w.resize(window);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(screens.size(), host);
        QCOMPARE(screens.current()->size(), host);
        QCOMPARE(w.canvasScale(), scale);
    }

    // What the window draws, read from its picture (the canvas painted red with a blue mark in
    // each corner): the whole canvas, nothing cut at any side, filling the window, portrait or
    // landscape, at phone, tall and desktop sizes, and again after the window is resized.
    void canvasFillsTheWindowWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("resized");
        QTest::newRow("phone") << QSize(375, 667) << QSize(667, 375);
        QTest::newRow("tall screen, 1:1") << QSize(750, 1334) << QSize(1334, 750);
        QTest::newRow("desktop, landscape") << QSize(1000, 562) << QSize(600, 1000);
        QTest::newRow("odd aspect") << QSize(700, 700) << QSize(1200, 500);
    }
    void canvasFillsTheWindowWhole() {
        QFETCH(QSize, window);
        QFETCH(QSize, resized);
        ScreenHost host;
        host.registerScreen("Player", [](QWidget*) { return markedCanvas(); });
        host.load("Player");
        ScaledWindow w(&host, 0.5);
        w.resize(window);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const QSize size : {window, resized}) {
            w.resize(size);
            QTRY_COMPARE(w.size(), size);
            QCoreApplication::processEvents();
            const QRect drawn = paintedCanvas(w.grab().toImage());
            const QString where = QStringLiteral("%1 in a %2 x %3 window")
                                      .arg(QDebug::toString(drawn))
                                      .arg(size.width())
                                      .arg(size.height());
            QVERIFY2(!drawn.isEmpty(), qPrintable(where)); // all four corners drawn
            QVERIFY2(w.rect().contains(drawn), qPrintable(where));
            // Filled: no more than a blended edge pixel left at any side.
            QVERIFY2(drawn.left() <= 1 && drawn.top() <= 1 && w.width() - 1 - drawn.right() <= 1 &&
                         w.height() - 1 - drawn.bottom() <= 1,
                     qPrintable(where));
        }
    }

    // A window that turns stays on its screen, centred across it.
    void turnedWindowStaysOnItsScreen() {
        ScreenHost host;
        host.registerScreen("Video", [](QWidget*) { return new QWidget; });
        host.load("Video");
        ScaledWindow window(&host, 0.25); // narrower than the test screen, turned or not
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(0, 0);
        host.turnWindow(Orientation::Landscape);
        QVERIFY(window.width() > window.height());
        const QRect room = window.screen()->availableGeometry();
        QVERIFY2(qAbs(window.x() - (room.x() + (room.width() - window.width()) / 2)) <= 3,
                 qPrintable(QDebug::toString(window.geometry()) + QDebug::toString(room)));
    }

    // A window the shell keeps at the screen's size cannot turn: a screen that asks for
    // landscape lays out in the portrait window it has.
    void maximizedWindowKeepsItsShape() {
        ScreenHost host;
        host.registerScreen("Video", [](QWidget*) { return new QWidget; });
        host.load("Video");
        ScaledWindow window(&host, 0.5);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
        const QSize before = window.size();
        QVERIFY(before.height() > before.width());
        host.turnWindow(Orientation::Landscape);
        QCOMPARE(window.size(), before);
        QVERIFY(host.height() > host.width());
        QCOMPARE(host.current()->size(), host.size());
    }

    // On a phone the screens are drawn in the scaled window's scene; fingers still reach them:
    // a drag on the picture of a list scrolls it (and flicks on), a tap taps the button under
    // it, a drag that starts on a button does not press it.
    void fingersReachTheScaledScreens() {
        ScreenHost host;
        int taps = 0;
        QScrollArea* list = nullptr;
        host.registerScreen("List", [&taps, &list](QWidget*) {
            auto* w = new QWidget;
            auto* lay = new QVBoxLayout(w);
            list = new QScrollArea;
            list->setWidgetResizable(true);
            auto* content = new QWidget;
            auto* rows = new QVBoxLayout(content);
            for (int i = 0; i < 40; ++i) {
                auto* b = new QPushButton(QString::number(i));
                b->setMinimumHeight(120);
                QObject::connect(b, &QPushButton::clicked, [&taps] { ++taps; });
                rows->addWidget(b);
            }
            list->setWidget(content);
            lay->addWidget(list);
            return w;
        });
        host.load("List");
        ScaledWindow window(&host, 0.5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        QWidget* vp = window.viewport();
        const QPoint middle(vp->width() / 2, vp->height() / 2);

        Finger::tap(vp, middle);
        QCOMPARE(taps, 1);
        Finger::drag(vp, middle + QPoint(0, 100), QPoint(0, -200));
        const int atRelease = list->verticalScrollBar()->value();
        QVERIFY(atRelease > 0);
        QTRY_VERIFY(list->verticalScrollBar()->value() > atRelease);
        QTRY_COMPARE(QScroller::scroller(list->viewport())->state(), QScroller::Inactive);
        QCOMPARE(taps, 1);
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

// A phone-shaped screen (portrait, smaller than the canvas), as the window meets on a phone.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    QFile config(dir.filePath("screen.json"));
    if (!config.open(QIODevice::WriteOnly)) return 2;
    config.write(R"({ "screens": [ { "name": "phone", "x": 0, "y": 0, "width": 400,
        "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TstScreenHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screen_host.moc"
