// How the hub and the player look with the app's style sheet: nothing clipped or off the
// canvas, in English and Chinese. Set ZUVO_SCREENSHOT_DIR to keep the pictures.
#include "app/ui/Widgets.h"
#include "learning/AudioCastManager.h"
#include "learning/LearningScreens.h"
#include "testsupport/TestPlatform.h"
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QtTest>

using namespace zuvo;

namespace {

// Makes a book cover as PNG bytes in memory, so the shelf can be served pictures without any image
// files.
QByteArray cover(const QColor& c, const QString& title) {
    QImage img(300, 400, QImage::Format_RGB32);
    img.fill(c);
    QPainter p(&img);
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect().adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop, title);
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

// Texts that do not fit their widget, and visible widgets that stick out of the screen.
QStringList layoutFaults(QWidget* screen) {
    QStringList out;
    // The screen's own rectangle starts at 0,0, so every widget is mapped into the screen's
    // coordinates before the two are compared.
    const QRect canvas = screen->rect();
    auto scrolls = [screen](QWidget* w) {
        // Lists scroll and the player panel slides: their parts may lie off the screen.
        for (QWidget* p = w; p && p != screen; p = p->parentWidget())
            if (p->objectName() == QLatin1String("qt_scrollarea_viewport") ||
                p->objectName() == QLatin1String("AudioPlayer"))
                return true;
        return false;
    };
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // Hidden widgets and those of zero width show nothing, so neither their place nor their
        // text is checked.
        if (!w->isVisible() || w->width() == 0) continue;
        const QRect r(w->mapTo(screen, QPoint(0, 0)), w->size());
        if (!scrolls(w) && !canvas.contains(r))
            out << QStringLiteral("%1 outside the screen %2")
                       .arg(w->objectName())
                       .arg(QDebug::toString(r));
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        // A wrapping label can take more lines instead of more width, so its width hint says
        // nothing about clipping.
        const bool wraps = label && label->wordWrap();
        if ((label && !wraps && !label->text().isEmpty()) ||
            (button && !button->text().isEmpty())) {
            // One pixel of slack allows for rounding: a hint of 101 in a width of 100 passes, 102
            // is reported.
            if (w->sizeHint().width() > w->width() + 1)
                out << QStringLiteral("%1 clips \"%2\" (%3 > %4)")
                           .arg(w->objectName(), textOf(w))
                           .arg(w->sizeHint().width())
                           .arg(w->width());
        }
    }
    return out;
}

// A failed check returns from this helper only. The calling test goes on, so the picture of a
// faulty layout is still saved by the keep() that follows.
void checkLayout(QWidget* screen) {
    const QStringList faults = layoutFaults(screen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The player panel's own parts lie within the panel, whatever it shows.
void checkPanel(QWidget* panel) {
    // layoutFaults() leaves the panel's parts out of its check against the screen, so they are
    // measured here against the panel, wherever it has slid to.
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        QVERIFY2(panel->rect().contains(r),
                 qPrintable(w->objectName() + " sticks out of the player panel"));
    }
}

void keep(QWidget* screen, const QString& name) {
    // Without the variable nothing is written, so an ordinary run leaves no files behind.
    const QString dir = qEnvironmentVariable("ZUVO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    screen->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Eight units, of which 514 and 519 are review units and get no slot. The six others fill slots 1
// to 6, which puts 515 in slot 3, the one that hub() taps.
const QByteArray kCourse =
    "[{\"Id\":3,\"datas\":[{\"type\":\"0\",\"units\":["
    "{\"Id\":512,\"review\":0},{\"Id\":513,\"review\":0},{\"Id\":514,\"review\":1},"
    "{\"Id\":515,\"review\":0},{\"Id\":516,\"review\":0},{\"Id\":517,\"review\":0},"
    "{\"Id\":518,\"review\":0},{\"Id\":519,\"review\":1}]}]}]";

} // namespace

// Loads each screen with the real style sheet, brings it into the states a user sees, and checks
// the layout in each. The language and session are set before the screen loads, and events are
// settled before anything is measured.
class LearningLookTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void hub_data();
    void hub();
    void player_data();
    void player();
};

// Runs once before the other tests. The style sheet affects the sizes of widgets, so without it
// the layout checks would measure something the user never sees.
void LearningLookTest::initTestCase() {
    Q_INIT_RESOURCE(resources);
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

void LearningLookTest::hub_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Traditional Chinese") << 1;
    QTest::newRow("Simplified Chinese") << 2;
}

void LearningLookTest::hub() {
    QFETCH(int, language);
    TestPlatform tp;
    tp.session->Language = language;
    tp.session->NowSubject = QStringLiteral("KE1");
    tp.session->Status = QStringLiteral("Student");
    tp.session->Status_ID = 9;
    // Every button of the content menu should be there to be measured; one game right is enough
    // for the games button.
    Rights& r = tp.session->UserRights;
    r.onLineSound = r.animSpeech = r.animCoversation = r.animDancing = r.book = 1;
    r.gameType1 = r.OLT = r.HOT = 1;
    registerLearningScreens(*tp.screens);
    tp.screens->load(QStringLiteral("Learning"));
    tp.http.replyTo("getCourseByCode", FakeReply::json(kCourse));
    tp.settle();
    QWidget* screen = tp.screens->current();
    const QString lang = QString::number(language);
    // The hub's own part of the screen; the menu bar belongs to the shell.
    QWidget* content = tp.find(QStringLiteral("Learning/Learning_Content"));
    QVERIFY(content);
    checkLayout(content);
    keep(screen, "learning-units-" + lang);

    // Slot 3 holds unit 515, so the replies below must name that id. Both are given so that
    // Loading is gone before the menu is measured.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(tp.find("Learning/UnitBtn3")), Qt::LeftButton);
    tp.http.replyTo("webPath/515/OLT", FakeReply::json("[{\"urlPath\":\"https://olt.test/x\"}]"));
    tp.http.replyTo("webPath/515/HOT", FakeReply::json("[{\"urlPath\":\"https://hot.test/x\"}]"));
    tp.settle();
    checkLayout(content);
    keep(screen, "learning-unit-menu-" + lang);
}

void LearningLookTest::player_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Traditional Chinese") << 1;
}

void LearningLookTest::player() {
    QFETCH(int, language);
    TestPlatform tp;
    tp.session->Language = language;
    tp.session->NowUnit = QStringLiteral("512");
    tp.session->Status_ID = 9;
    registerLearningScreens(*tp.screens);
    // Routes are set before the screen loads, so its requests are answered as they come and the
    // test need not reply to each one.
    tp.http.route(
        "getSound/512$",
        FakeReply::json(
            "[{\"Id\":7,\"cover\":\"/c/7.png\",\"title\":\"Textbook\"},{\"Id\":8,\"cover\":\"/c/"
            "8.png\",\"title\":\"Storybook\"},"
            "{\"Id\":9,\"cover\":\"/c/9.png\",\"title\":\"Homework Book A\"}]"));
    tp.http.route("/c/7.png", FakeReply{200, cover(QColor(0xF5, 0x65, 0x11), "Textbook")});
    tp.http.route("/c/8.png", FakeReply{200, cover(QColor(0x00, 0x86, 0xE5), "Storybook")});
    tp.http.route("/c/9.png", FakeReply{200, cover(QColor(0x14, 0xB8, 0x30), "Homework A")});
    QByteArray sounds = "[";
    const char* titles[] = {"Hello Song",
                            "The ABC Chant",
                            "Colours of the Rainbow and All the Animals on the Farm",
                            "小星星 Twinkle Twinkle",
                            "Good Morning, Teacher!",
                            "Counting 1 to 10",
                            "Animal Sounds",
                            "Goodbye Song"};
    // Entry i = 3 becomes Id 83, name "4", file /s/3.mp3 and duration 01:13. The titles mix short,
    // very long and Chinese text to strain the row width.
    for (int i = 0; i < 8; ++i)
        sounds += QByteArray(i ? "," : "") + "{\"Id\":" + QByteArray::number(80 + i) +
                  ",\"name\":\"" + QByteArray::number(i + 1) + "\",\"title\":\"" + titles[i] +
                  "\",\"filepath\":\"/s/" + QByteArray::number(i) + ".mp3\",\"duration\":\"01:1" +
                  QByteArray::number(i) + "\"}";
    sounds += "]";
    tp.http.route("getSoundUnit/", FakeReply::json(sounds));
    // The address of sound 3 also fits the general pattern on the next line; it has to get this
    // reply for the failure case below.
    tp.http.route("/s/3\\.mp3$", FakeReply::error(404)); // the sound that cannot be fetched
    // The length 5 is given because the text contains a zero byte, at which a plain C string would
    // end.
    tp.http.route("\\.mp3$", FakeReply{200, QByteArray("ID3\x03\x00", 5) + QByteArray(64, '\0')});
    tp.screens->load(QStringLiteral("AudioCast"));
    tp.settle();
    QWidget* screen = tp.screens->current();
    const QString lang = QString::number(language);
    checkLayout(screen);
    keep(screen, "audio-shelf-" + lang);

    QTest::mouseClick(qobject_cast<QAbstractButton*>(tp.find("AudioCast/BookContent/0/CoverImage")),
                      Qt::LeftButton);
    tp.settle();
    auto* m = screen->findChild<AudioCastManager*>();
    // Rows count from 0, so this is the sound with the longest title, the hardest one for the
    // panel to fit.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(m->clipRows()[2]), Qt::LeftButton);
    tp.settle();
    // Length and position are set by hand on the fake sound: 27.5 of 71 puts playback at about 39
    // percent. Advancing by a sixtieth of a second then lets the panel take up the values.
    tp.media.lastSound()->fakeLength = 71;
    tp.media.lastSound()->pos = 27.5;
    tp.advance(1.0 / 60);
    checkLayout(screen);
    // checkLayout() skips the panel itself as well as its parts, so its place on the screen is
    // checked separately.
    QVERIFY(screen->rect().contains(m->AudioPlayer->geometry()));
    checkPanel(m->AudioPlayer);
    keep(screen, "audio-playing-" + lang);

    // This row's file is the one answered with 404. The notice must appear, and the panel has to
    // hold its parts in this state too.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(m->clipRows()[3]), Qt::LeftButton);
    tp.settle();
    QVERIFY(tp.find("AudioCast/ClipNotice")->isVisible());
    checkLayout(screen);
    checkPanel(m->AudioPlayer);
    keep(screen, "audio-failed-" + lang);
}

QTEST_MAIN(LearningLookTest)
#include "tst_learning_look.moc"
