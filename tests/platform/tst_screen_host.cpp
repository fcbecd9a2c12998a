// The app window: one screen at a time, the one before it out of the window's tree at once (a
// lookup by name must never find the screen being left), and the canvas fitted whole to the
// window and centred in it, in either orientation, 1:1 where it fits.
#include "platform/Platform.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/ScreenHost.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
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

    // On a window smaller than the canvas the window draws the host whole, scaled: a tap on
    // the scaled picture reaches the widget drawn there, and the host outlives the window.
    void smallWindowShowsTheCanvasScaled() {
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
            ScaledWindow window(&host);
            window.resize(CanvasWidth / 2, CanvasHeight / 2);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.canvasScale(), 0.5);
            QCOMPARE(host.size(), QSize(CanvasWidth, CanvasHeight));
            QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, QPoint(325, 625));
            QCOMPARE(taps, 1);
            QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
            QCOMPARE(taps, 1);
        }
        QVERIFY(host.findChild<QPushButton*>("Corner"));
        QCOMPARE(host.graphicsProxyWidget(), nullptr);
    }

    // The window a screen's free area gets (the frame already taken off), for either canvas.
    void fitsTheScreen_data() {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("window");
        const QSize portrait(CanvasWidth, CanvasHeight), landscape(CanvasHeight, CanvasWidth);
        QTest::newRow("room for the whole canvas") << portrait << QSize(1920, 1400) << portrait;
        QTest::newRow("a 1024 line screen") << portrait << QSize(1280, 976) << QSize(548, 976);
        QTest::newRow("a narrow screen") << portrait << QSize(600, 1000) << QSize(562, 1000);
        QTest::newRow("landscape on a phone-tall screen")
            << landscape << QSize(788, 1352) << QSize(788, 443);
        QTest::newRow("landscape on a full HD screen")
            << landscape << QSize(1908, 1032) << landscape;
        QTest::newRow("landscape on a 1280 x 800 screen")
            << landscape << QSize(1268, 752) << QSize(1268, 712);
    }
    void fitsTheScreen() {
        QFETCH(QSize, canvas);
        QFETCH(QSize, room);
        QFETCH(QSize, window);
        QCOMPARE(ScaledWindow::windowSizeFor(canvas, room), window);
    }

    // What the window draws: the whole canvas, centred, in either orientation, on the screens
    // people use, and again after the window is resized. Read from the window's picture: the
    // canvas is painted red with a blue mark in each corner.
    void canvasFitsAndIsCentred_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("resized"); // a size the window is given afterwards
        for (const QSize screen : {QSize(800, 1400), QSize(1920, 1080), QSize(1280, 800)})
            for (const bool landscape : {false, true}) {
                const QString name = QStringLiteral("%1x%2 %3")
                                         .arg(screen.width())
                                         .arg(screen.height())
                                         .arg(landscape ? "landscape" : "portrait");
                QTest::newRow(qPrintable(name)) << screen << landscape << QSize(1000, 600);
            }
    }
    void canvasFitsAndIsCentred() {
        QFETCH(QSize, screen);
        QFETCH(bool, landscape);
        QFETCH(QSize, resized);
        ScreenHost host;
        QtDevice device(PlatformKind::Development, QString(), QString());
        Platform p = platform();
        p.screens = &host;
        p.device = &device;
        installPlatform(p);
        const auto restore = qScopeGuard([] { installPlatform(Platform{}); });
        host.registerScreen("Player", [landscape, &device](QWidget*) {
            device.setOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
            return markedCanvas();
        });
        ScaledWindow window(&host);
        window.fitTo(QRect(QPoint(0, 0), screen));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        host.load("Player");
        const QSize canvas =
            landscape ? QSize(CanvasHeight, CanvasWidth) : QSize(CanvasWidth, CanvasHeight);
        QCOMPARE(host.size(), canvas);
        for (const bool afterResize : {false, true}) {
            if (afterResize)
                window.resize(resized);
            else
                window.fitTo(QRect(QPoint(0, 0), screen)); // as the app does on a turn
            QCoreApplication::processEvents();
            const QRect inside = window.rect();
            if (!afterResize)
                QVERIFY2(QRect(QPoint(0, 0), screen).contains(window.geometry()),
                         qPrintable(QDebug::toString(window.geometry())));
            const QRect drawn = paintedCanvas(window.grab().toImage());
            const QString where = QStringLiteral("%1 in a %2 x %3 window")
                                      .arg(QDebug::toString(drawn))
                                      .arg(inside.width())
                                      .arg(inside.height());
            QVERIFY2(!drawn.isEmpty(), qPrintable(where));
            // Whole: all four corner marks are there, and the canvas keeps its proportions.
            QVERIFY2(inside.contains(drawn), qPrintable(where));
            QVERIFY2(std::abs(drawn.width() * canvas.height() - drawn.height() * canvas.width()) <=
                         2 * std::max(canvas.width(), canvas.height()),
                     qPrintable(where));
            // Fitted: it touches two opposite sides of the window, or is drawn 1:1.
            const bool oneToOne = drawn.size() == canvas;
            QVERIFY2(oneToOne || std::abs(drawn.width() - inside.width()) <= 1 ||
                         std::abs(drawn.height() - inside.height()) <= 1,
                     qPrintable(where));
            // Centred, to a pixel or two (the edge pixels of a scaled canvas are blended).
            QVERIFY2(std::abs((drawn.left() - inside.left()) - (inside.right() - drawn.right())) <=
                         2,
                     qPrintable(where));
            QVERIFY2(std::abs((drawn.top() - inside.top()) - (inside.bottom() - drawn.bottom())) <=
                         2,
                     qPrintable(where));
        }
    }
};

QTEST_MAIN(TstScreenHost)
#include "tst_screen_host.moc"
