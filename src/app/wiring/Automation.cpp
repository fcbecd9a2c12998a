/*
 * Drives the app from a script in developer builds, one command a line, and prints results to
 * standard output. start() reads the lines; next() moves to the following one and queues runLine()
 * on the event loop, which splits it and hands it to run(). A command that returns true lets
 * runLine() queue the next line; false means it failed, ended the script or arranged its own
 * continuation, as polling commands do by queuing the same line again. fail() prints the reason,
 * and finish() ends the event loop with the exit code. m_line and two clocks carry state between
 * commands.
 */
#include "Automation.h"
#ifdef ZUVO_DEVELOPER_BUILD
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "teacher_messages/ui/TeacherRows.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace zuvo {

namespace {
const int kPollMs = 50;
const double kWaitSeconds = 10;
// Time for layouts and paints to settle between commands.
const int kSettleMs = 30;

QString jsonString(const QString& s) {
    // QJsonDocument holds only an array or object at the top, hence the one-element array; quotes
    // and line breaks come out escaped, so the text stays on one output line.
    const QByteArray doc = QJsonDocument(QJsonArray{QJsonValue(s)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2)); // strip the array brackets
}

void sendKey(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // sendEvent() delivers at once and to w itself, whatever has the focus, so both events are
    // handled by the time this returns.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void clickAt(QWidget* w, QPointF pos) {
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Watches the application's events for the first paint of a widget named m_name, then reports it
// and stops the process. Being a child of qApp, it must be created after the application object.
class FirstPaintMark : public QObject {
  public:
    FirstPaintMark(QString name) : QObject(qApp), m_name(std::move(name)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == m_name) {
            // The filter runs before the widget gets the event, so this paint has not happened
            // yet; removing the filter now keeps later paints from being reported.
            qApp->removeEventFilter(this);
            // Posted: runs once this paint (and the flush of the window it is part of) is done.
            QTimer::singleShot(0, this, [this] {
                std::printf("first-paint\n");
                std::fflush(stdout);
                // Held still so the benchmark reads the memory of this moment.
                raise(SIGSTOP);
                deleteLater();
            });
        }
        return false;
    }

  private:
    QString m_name;
};

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// What follows "word blanks word blank" at the start of `line`; empty when there is less.
QString textAfterTwoWords(const QString& line) {
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skip = [&](bool blanks) {
        const qsizetype from = i;
        while (i < n && isBlank(line[i]) == blanks)
            ++i;
        return i > from;
    };
    // Traced on "type Name  hi" with two spaces before "hi": both words and the first gap are
    // skipped, i stops at the first of the two spaces, and mid(i + 1) keeps the second, giving "
    // hi".
    if (!skip(false) || !skip(true) || !skip(false) || i >= n) return {};
    return line.mid(i + 1);
}

// w itself counts whatever its state; among its descendants only a visible, enabled button does,
// so hidden template buttons are passed over.
QAbstractButton* firstButton(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b;
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}
} // namespace

void markFirstPaint(const QString& objectName) {
    new FirstPaintMark(objectName);
}

Automation* Automation::start(const QString& scriptPath, QWidget* root, QString* error) {
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read automation script %1: %2")
                         .arg(scriptPath, f.errorString());
        return nullptr;
    }
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // Child of root: it is destroyed with it, and its queued timers then no longer fire.
    auto* a = new Automation(lines, root);
    // Only queues the first line: nothing of the script runs until the event loop does.
    a->next();
    return a;
}

Automation::Automation(QStringList lines, QWidget* root)
    : QObject(root), m_lines(std::move(lines)), m_root(root) {
    setObjectName(QStringLiteral("Automation"));
}

QWidget* Automation::resolve(QWidget* root, const QString& path) {
    return widgetAtPath(root, path);
}

QString Automation::describe(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    // The text is filled in last, so a "%1" inside it is not taken for a place marker.
    return QStringLiteral("%1 visible=%2 enabled=%3 checked=%4 text=%5")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(w->isVisible() ? "true" : "false")
        .arg(w->isEnabled() ? "true" : "false")
        .arg(b && b->isChecked() ? "true" : "false")
        .arg(jsonString(textOf(w)));
}

void Automation::next(int delayMs) {
    ++m_line;
    // Cleared so that the next polling command starts its own clock.
    m_waiting = false;
    QTimer::singleShot(delayMs, this, &Automation::runLine);
}

void Automation::runLine() {
    if (m_line >= m_lines.size()) return finish(0);
    const QString line = m_lines[m_line].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) return next();
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words[0];
    const QStringList args = words.mid(1);
    // TEXT of "type" is everything after the name and the one space that follows it, spaces
    // kept.
    const QString rest = textAfterTwoWords(line);
    if (run(command, args, rest)) next(kSettleMs);
}

// Finds the widget or fails the script; on nullptr the failure is already reported, so callers
// just return false.
QWidget* Automation::need(const QString& path, bool mustBeVisible) {
    QWidget* w = resolve(m_root, path);
    if (!w) {
        fail(QStringLiteral("no widget \"%1\"").arg(path));
        return nullptr;
    }
    if (mustBeVisible && !w->isVisible()) {
        fail(QStringLiteral("\"%1\" is not visible").arg(path));
        return nullptr;
    }
    return w;
}

bool Automation::run(const QString& command, const QStringList& args, const QString& rest) {
    if (command == QLatin1String("wait")) return runWait(args);
    if (command == QLatin1String("time")) return runTime(args);
    if (command == QLatin1String("mark")) return runMark(args);
    if (command == QLatin1String("click")) return runClick(args);
    if (command == QLatin1String("type")) return runType(args, rest);
    if (command == QLatin1String("key")) return runKey(args);
    if (command == QLatin1String("toggle")) return runToggle(args);
    if (command == QLatin1String("select")) return runSelect(args);
    if (command == QLatin1String("row")) return runTeacherRow(args, false);
    if (command == QLatin1String("chip")) return runTeacherRow(args, true);
    if (command == QLatin1String("dump")) return runDump(args);
    if (command == QLatin1String("geometry")) return runGeometry(args);
    if (command == QLatin1String("screenshot")) return runScreenshot(args, false);
    if (command == QLatin1String("screenshot-screen")) return runScreenshot(args, true);
    if (command == QLatin1String("sleep")) return runSleep(args);
    if (command == QLatin1String("quit")) {
        finish(0);
        return false;
    }
    fail(QStringLiteral("unknown command"));
    return false;
}

// n is a minimum: "type" takes any number of words after the name, and the polling commands an
// optional time limit.
bool Automation::wantArgs(const QStringList& args, int n) {
    if (args.size() >= n) return true;
    fail(QStringLiteral("needs %1 argument(s)").arg(n));
    return false;
}

// A polling command's time limit in seconds (its second argument); its clock starts with its
// first poll.
double Automation::startWaiting(const QStringList& args) {
    // A poll runs the whole line again, so the flag keeps the clock from restarting at each one;
    // next() clears it.
    if (!m_waiting) {
        m_waiting = true;
        m_waitClock.start();
    }
    return args.size() > 1 ? args[1].toDouble() : kWaitSeconds;
}

bool Automation::runWait(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    const double limit = startWaiting(args);
    QWidget* w = resolve(m_root, args[0]);
    if (w && w->isVisible()) return true;
    // The limit is in seconds and elapsed() in milliseconds: with the default limit the script
    // fails once 10000 is passed.
    if (m_waitClock.elapsed() > limit * 1000) {
        fail(QStringLiteral("\"%1\" did not show within %2 s").arg(args[0]).arg(limit));
        return false;
    }
    QTimer::singleShot(kPollMs, this, &Automation::runLine);
    return false;
}

bool Automation::runTime(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    const double limit = startWaiting(args);
    // The clock becomes valid with the first click, row or chip command.
    if (!m_sinceClick.isValid()) {
        fail(QStringLiteral("time needs a click before it"));
        return false;
    }
    QWidget* w = resolve(m_root, args[0]);
    // Ready means shown with no visible descendant named "Loading"; the lambda runs only when w is
    // visible, so w is not null inside it.
    const bool ready = w && w->isVisible() && [w] {
        for (const QWidget* wait : w->findChildren<QWidget*>(QStringLiteral("Loading")))
            if (wait->isVisible()) return false;
        return true;
    }();
    if (ready) {
        // repaint() asks for the drawing at once, where update() would queue it, before the clock
        // is read.
        m_root->window()->repaint();
        std::printf("time %s %lld\n", qPrintable(args[0]),
                    static_cast<long long>(m_sinceClick.elapsed()));
        std::fflush(stdout);
        return true;
    }
    if (m_waitClock.elapsed() > limit * 1000) {
        fail(QStringLiteral("\"%1\" was not ready within %2 s").arg(args[0]).arg(limit));
        return false;
    }
    // Polled at a millisecond so the figure is not rounded to the poll of `wait`.
    QTimer::singleShot(1, Qt::PreciseTimer, this, &Automation::runLine);
    return false;
}

bool Automation::runMark(const QStringList& args) {
    std::printf("mark %s\n", qPrintable(args.join(QLatin1Char(' '))));
    // Output to a pipe is buffered in blocks, so without the flush a reader would see the mark
    // late.
    std::fflush(stdout);
    return true;
}

bool Automation::runClick(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    if (!w->isEnabled()) {
        fail(QStringLiteral("\"%1\" is not enabled").arg(args[0]));
        return false;
    }
    // Started before the click because its handlers run inside the call and their work belongs to
    // the measured time.
    m_sinceClick.start();
    // Buttons and links are activated directly, so no position has to hit them; other widgets get
    // a mouse click in their middle. For a label with several links the first one is used.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else if (auto* z = qobject_cast<ZLabel*>(w); z && !z->links().isEmpty())
        z->activateLink(z->links().first());
    else
        clickAt(w, QRectF(w->rect()).center());
    return true;
}

bool Automation::runType(const QStringList& args, const QString& rest) {
    if (!wantArgs(args, 2)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    // With the old text selected, the first key replaces it, so typing does not append.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->selectAll();
    else {
        fail(QStringLiteral("\"%1\" is not a text input").arg(args[0]));
        return false;
    }
    w->setFocus(Qt::OtherFocusReason);
    // Sent as keys rather than set as text, so the input's own limits and edit signals apply as
    // when a person types. Key code 0 names no key: the input takes the character from the event's
    // text.
    for (const QChar c : rest)
        sendKey(w, 0, QString(c));
    return true;
}

bool Automation::runKey(const QStringList& args) {
    if (!wantArgs(args, 2)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    static const QHash<QString, int> keys{{QStringLiteral("Return"), Qt::Key_Return},
                                          {QStringLiteral("Tab"), Qt::Key_Tab},
                                          {QStringLiteral("Back"), Qt::Key_Back}};
    if (!keys.contains(args[1])) {
        fail(QStringLiteral("unknown key \"%1\" (Return, Tab or Back)").arg(args[1]));
        return false;
    }
    w->setFocus(Qt::OtherFocusReason);
    sendKey(w, keys[args[1]],
            args[1] == QLatin1String("Return") ? QStringLiteral("\r") : QString());
    return true;
}

bool Automation::runToggle(const QStringList& args) {
    if (!wantArgs(args, 2)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || !b->isCheckable()) {
        fail(QStringLiteral("\"%1\" is not a toggle").arg(args[0]));
        return false;
    }
    const bool on = args[1] == QLatin1String("on");
    if (!on && args[1] != QLatin1String("off")) {
        fail(QStringLiteral("toggle needs on or off"));
        return false;
    }
    // click() rather than setChecked(), so that the button's clicked handlers run.
    if (b->isChecked() != on) b->click();
    // A click can leave the state as it was: the checked button of an exclusive group does not
    // switch off, and a disabled button ignores the click.
    if (b->isChecked() != on) {
        fail(QStringLiteral("\"%1\" stayed %2").arg(args[0], on ? "off" : "on"));
        return false;
    }
    return true;
}

// The teacher list's rows paint their own parts, so a script names a row by its place on screen
// (from 0, top down) and taps it, or its read count.
bool Automation::runTeacherRow(const QStringList& args, bool onReadCount) {
    if (!wantArgs(args, 1)) return false;
    bool ok = false;
    const int n = args[0].toInt(&ok);
    QList<TeacherRow*> rows;
    for (TeacherRow* r : m_root->findChildren<TeacherRow*>())
        if (r->isVisible()) rows << r;
    // findChildren() gives tree order, which need not be the order on screen, so the rows are
    // sorted by their global top edge.
    std::sort(rows.begin(), rows.end(), [](TeacherRow* a, TeacherRow* b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    if (!ok || n < 0 || n >= rows.size()) {
        fail(
            QStringLiteral("no teacher row %1 on screen (%2 shown)").arg(args[0]).arg(rows.size()));
        return false;
    }
    TeacherRow* r = rows[n];
    if (onReadCount && r->ReadUnreadButton->isHidden()) {
        fail(QStringLiteral("teacher row %1 shows no read count").arg(n));
        return false;
    }
    m_sinceClick.start();
    // A row tap lands a third of the way across and halfway down: (100, 45) in a row of 300 by 90.
    clickAt(r, onReadCount ? QRectF(r->chipRect()).center()
                           : QPointF(r->width() / 3.0, r->height() / 2.0));
    return true;
}

bool Automation::runSelect(const QStringList& args) {
    if (!wantArgs(args, 2)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    bool ok = false;
    const int row = args[1].toInt(&ok);
    if (!ok || row < 0) {
        fail(QStringLiteral("row must be a number from 0"));
        return false;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QModelIndex idx =
            view->model() ? view->model()->index(row, 0, view->rootIndex()) : QModelIndex();
        if (!idx.isValid()) {
            fail(QStringLiteral("\"%1\" has no row %2").arg(args[0]).arg(row));
            return false;
        }
        view->setCurrentIndex(idx);
        // setCurrentIndex() does not emit clicked, so the signal is invoked by name for the
        // handlers connected to it.
        QMetaObject::invokeMethod(view, "clicked", Q_ARG(QModelIndex, idx));
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (row >= combo->count()) {
            fail(QStringLiteral("\"%1\" has no row %2").arg(args[0]).arg(row));
            return false;
        }
        combo->setCurrentIndex(row);
        return true;
    }
    // For other containers the row is the position among the direct widget children, hidden ones
    // included, and the button firstButton() finds in it is clicked.
    QWidget* item = resolve(w, QString::number(row));
    QAbstractButton* b = item ? firstButton(item) : nullptr;
    if (!b) {
        fail(QStringLiteral("\"%1\" has no row %2 with a button").arg(args[0]).arg(row));
        return false;
    }
    b->click();
    return true;
}

bool Automation::runDump(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    // Hidden widgets may be dumped, since the output itself tells whether one is visible.
    QWidget* w = need(args[0], false);
    if (!w) return false;
    std::printf("%s %s\n", qPrintable(args[0]), describe(w).toUtf8().constData());
    std::fflush(stdout);
    return true;
}

// Where the widget is in the window a person sees, in the window's logical pixels, and how
// tall its text is there: a window scaled to its screen shows the host in a scene.
bool Automation::runGeometry(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    QWidget* w = need(args[0]);
    if (!w) return false;
    QWidget* host = m_root->window();
    QWidget* window = host;
    QRectF r(w->mapTo(host, QPoint(0, 0)), QSizeF(w->size()));
    double scale = 1;
    // A host shown in a scene needs its rectangle carried over step by step: from host to scene,
    // to the view's viewport, then to the view's window.
    if (QGraphicsProxyWidget* proxy = host->graphicsProxyWidget())
        if (proxy->scene() && !proxy->scene()->views().isEmpty()) {
            QGraphicsView* view = proxy->scene()->views().first();
            r = view->mapFromScene(proxy->mapToScene(r)).boundingRect();
            r.translate(view->viewport()->mapTo(view->window(), QPoint(0, 0)));
            // m22 is the vertical scale: at 0.5 a 32-pixel font is reported as 16.0.
            scale = view->transform().m22();
            window = view->window();
        }
    std::printf("geometry %s %.1f %.1f %.1f %.1f text %.1f window %d %d\n", qPrintable(args[0]),
                r.x(), r.y(), r.width(), r.height(), QFontInfo(w->font()).pixelSize() * scale,
                window->width(), window->height());
    std::fflush(stdout);
    return true;
}

bool Automation::runScreenshot(const QStringList& args, bool ofScreen) {
    if (!wantArgs(args, 1)) return false;
    const QFileInfo out(args[0]);
    QDir().mkpath(out.absolutePath());
    QWidget* window = m_root->window();
    QPixmap shot;
    if (!ofScreen) {
        // Renders the widgets afresh at the host's own size, so other windows lying over it do not
        // show.
        shot = window->grab();
    } else {
        // A window scaled to a small screen shows the host inside its scene.
        if (QGraphicsProxyWidget* proxy = window->graphicsProxyWidget())
            if (proxy->scene() && !proxy->scene()->views().isEmpty())
                window = proxy->scene()->views().first()->window();
        // The root window's pixels where the window is: what a person sees, scaling,
        // clipping and all, not what the widgets would paint.
        const QRect r = window->geometry();
        if (QScreen* screen = window->screen())
            shot = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    }
    // Without a screen the pixmap stays null and is reported here, as is a failed save.
    if (shot.isNull() || !shot.save(out.absoluteFilePath(), "PNG")) {
        fail(QStringLiteral("could not write %1").arg(out.absoluteFilePath()));
        return false;
    }
    return true;
}

bool Automation::runSleep(const QStringList& args) {
    if (!wantArgs(args, 1)) return false;
    bool ok = false;
    const double s = args[0].toDouble(&ok);
    if (!ok || s < 0) {
        fail(QStringLiteral("sleep needs seconds"));
        return false;
    }
    // Queues the next line itself, for "sleep 1.5" after 1500 ms; returning true as well would
    // advance twice and skip a line.
    next(int(s * 1000));
    return false;
}

// Ends the script; callers must still return false, because finish() returns and true would queue
// another line.
void Automation::fail(const QString& why) {
    std::fprintf(stderr, "automation: line %d: %s: %s\n", m_line + 1,
                 qPrintable(m_lines.value(m_line).trimmed()), qPrintable(why));
    std::fflush(stderr);
    // Comes last because finish() moves m_line past the script, and the message above needs it to
    // name the failed line, counted from 1.
    finish(1);
}

void Automation::finish(int code) {
    m_line = int(m_lines.size()); // nothing more runs
    QCoreApplication::exit(code);
}

} // namespace zuvo
#endif
