// The app on a Linux phone's screen: the real binary under a headless Wayland compositor
// (weston), at phone and tablet sizes. The window must fill the screen, show the sign-in page
// whole (nothing cut off, no magnified corner) with readable text, and the compositor's own
// picture must show it.
#include "OwnProgram.h"
#include "ProcessOutput.h"
#include "StandInServer.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// The compositor's background where no window is: a colour the app never draws.
constexpr QRgb kBackground = 0xffff00ff;

// The compositor stands for the phone's display, not for code under test: when CI moves the
// clock for the tests (faketime, through LD_PRELOAD), weston keeps the real one, because its
// frame timing under a shifted clock never lets the screenshot finish.
QProcessEnvironment withRealClock(QProcessEnvironment env) {
    env.remove("LD_PRELOAD");
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("FAKETIME"))) env.remove(key);
    return env;
}

// A headless weston on a private socket, with no panel (a phone shell has its own bar).
class HeadlessWeston {
  public:
    bool start(const QString& runtimeDir, QSize logical, int scale, QString* why) {
        m_runtime = runtimeDir;
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(runtimeDir + QStringLiteral("/weston.ini"));
        if (!ini.open(QIODevice::WriteOnly)) return false;
        ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"
                  "background-color=0xffff00ff\n");
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        m_process.setProcessEnvironment(withRealClock(env));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("weston"),
                        {"--backend=headless-backend.so", "--use-pixman", "--debug",
                         QStringLiteral("--width=%1").arg(logical.width()),
                         QStringLiteral("--height=%1").arg(logical.height()),
                         QStringLiteral("--scale=%1").arg(scale), "--socket=zuvo-phone",
                         "--config=" + ini.fileName()});
        if (!m_process.waitForStarted()) {
            *why = QStringLiteral("weston did not start (./dev setup installs it)");
            return false;
        }
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(socket()) && !deadline.hasExpired() &&
               m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(50);
        if (!QFile::exists(socket())) {
            *why = QStringLiteral("weston made no socket: ") + m_process.readAll();
            return false;
        }
        return true;
    }
    QString socket() const { return m_runtime + QStringLiteral("/zuvo-phone"); }
    QProcessEnvironment clientEnv() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime);
        env.insert("WAYLAND_DISPLAY", "zuvo-phone");
        env.insert("QT_QPA_PLATFORM", "wayland");
        env.remove("DISPLAY");
        env.remove("QT_SCALE_FACTOR");
        // The headless compositor has no seat, and Qt 6.4's Wayland text input then crashes on
        // the first key typed; a phone always has a seat. No input method here.
        env.insert("QT_IM_MODULE", "none");
        return env;
    }
    // The compositor's picture of its whole output.
    QImage screenshot(QString* why) const {
        QTemporaryDir out;
        QProcess shooter;
        shooter.setProcessEnvironment(withRealClock(clientEnv()));
        shooter.setWorkingDirectory(out.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0) {
            *why = QStringLiteral("weston-screenshooter failed: ") + shooter.readAll();
            return {};
        }
        const QStringList shots = QDir(out.path()).entryList({"*.png"}, QDir::Files);
        if (shots.isEmpty()) {
            *why = QStringLiteral("weston-screenshooter wrote no picture");
            return {};
        }
        return QImage(out.filePath(shots.first()));
    }
    ~HeadlessWeston() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(5000);
    }

  private:
    QString m_runtime;
    QProcess m_process;
};

struct Placed {
    QRectF rect;
    double text = 0;
    QSize window;
};

// The "geometry" lines the app's automation printed, by widget name.
QHash<QString, Placed> placedWidgets(const QByteArray& out) {
    QHash<QString, Placed> placed;
    static const QRegularExpression line(
        QStringLiteral(R"(^geometry (\S+) (\S+) (\S+) (\S+) (\S+) text (\S+) window (\d+) (\d+)$)"),
        QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
        const auto m = it.next();
        placed.insert(m.captured(1), {QRectF(m.captured(2).toDouble(), m.captured(3).toDouble(),
                                             m.captured(4).toDouble(), m.captured(5).toDouble()),
                                      m.captured(6).toDouble(),
                                      QSize(m.captured(7).toInt(), m.captured(8).toInt())});
    }
    return placed;
}

} // namespace

class WaylandWindow : public QObject {
    Q_OBJECT
  private slots:
    void fillsThePhoneScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        QTest::newRow("360x720 at scale 2") << QSize(360, 720) << 2;
        QTest::newRow("360x800 at scale 2") << QSize(360, 800) << 2;
        QTest::newRow("412x915 at scale 3") << QSize(412, 915) << 3;
        QTest::newRow("tablet 800x1280") << QSize(800, 1280) << 1;
    }
    void fillsThePhoneScreen() {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("run"));
        HeadlessWeston weston;
        QString why;
        QVERIFY2(weston.start(dir.filePath("run"), screen, scale, &why), qPrintable(why));

        // The sign-in page, with the bulletin closed; the widgets from top to bottom.
        QFile script(dir.filePath("script.txt"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("wait Login/BulletinPage 60\nclick BulletinCloseBtn\nwait Login/LoginBtn\n"
                     "sleep 0.5\ngeometry AccountInput\ngeometry PasswordInput\n"
                     "geometry LoginBtn\nmark shown\nsleep 120\nquit\n");
        script.close();
        QProcess app;
        app.setProcessEnvironment(weston.clientEnv());
        startOwnProgram(app, QStringLiteral(ZUVO_APP_BIN),
                        QStringList{"--automation", script.fileName(), "--prefs",
                                    dir.filePath("prefs.ini"), "--data-dir", dir.path()} +
                            server.appArguments());
        QVERIFY(app.waitForStarted());
        QByteArray out;
        QVERIFY2(readUntil(app, "mark shown", 90000, &out), app.readAllStandardError().constData());
        // A frame or two for the compositor to take the last commit.
        QThread::msleep(500);
        const QImage shot = weston.screenshot(&why);
        app.kill();
        app.waitForFinished();
        QVERIFY2(!shot.isNull(), qPrintable(why));

        // The compositor's picture is the output in device pixels.
        QCOMPARE(shot.size(), screen * scale);
        // The window covers the whole screen: no background shows anywhere.
        int background = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                background += shot.pixel(x, y) == kBackground ? 1 : 0;
        QCOMPARE(background, 0);

        const QHash<QString, Placed> placed = placedWidgets(out);
        QCOMPARE(placed.size(), 3);
        const QRectF screenRect(QPointF(0, 0), QSizeF(screen));
        for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
            const Placed& p = it.value();
            QCOMPARE(p.window, screen);
            // Whole on the screen, not cut off, not magnified past it.
            QVERIFY2(screenRect.contains(p.rect), qPrintable(it.key()));
            // Readable: at least 11 logical pixels (about 8 pt), however small the screen.
            QVERIFY2(p.text >= 11,
                     qPrintable(QStringLiteral("%1: %2 px").arg(it.key()).arg(p.text)));
            // A control a finger can hit: 44 pt is the phones' rule; the canvas's 88 units
            // give at least 40 px on the narrowest screen here.
            QVERIFY2(p.rect.height() >= 36, qPrintable(it.key()));
        }
        // The compositor's picture shows the page: the sign-in button's face is drawn where
        // the app says it is, in the deep orange of buttons that carry text (#B34700).
        const QRectF button = placed.value("LoginBtn").rect;
        const QColor face = shot.pixelColor((button.center() * scale).toPoint());
        QVERIFY2(qAbs(face.red() - 0xB3) < 24 && qAbs(face.green() - 0x47) < 24 && face.blue() < 40,
                 qPrintable(face.name()));
    }
};

QTEST_GUILESS_MAIN(WaylandWindow)
#include "tst_wayland_window.moc"
