#include "ScreenFuzz.h"
#include "app/ControllerSystem.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/fake/TestPlatform.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace zuvo::fuzz {

namespace {

// Visitor for UserRights.fields: it sets each integral field, bool included, to 1 and leaves
// fields of other types as they are.
struct AllRights {
    template <class V> void operator()(const char*, V& v) {
        if constexpr (std::is_integral_v<V>) v = 1;
    }
};

// The buttons a person could press now: enabled, shown, not the menu bar's tabs (they lead to
// the other screens, which have targets of their own).
QList<QAbstractButton*> reachableButtons(QWidget* screen) {
    QList<QAbstractButton*> out;
    if (!screen) return out;
    QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("MenuBar"));
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        // isVisibleTo asks whether the button would show if the screen did, so hidden parents
        // inside the screen count but the screen's own state does not.
        if (!b->isEnabled() || !b->isVisibleTo(screen)) continue;
        if (bar && bar->isAncestorOf(b)) continue;
        out << b;
    }
    return out;
}

// Lets `seconds` pass in frames of a quarter second: waits fall due as they would, with far
// fewer frames to run than at 60 a second.
void passTime(TestPlatform& tp, double seconds) {
    for (double left = seconds; left > 1e-9; left -= 0.25) {
        tp.http.flush();
        tp.clock.runFrame(std::min(0.25, left));
    }
    tp.http.flush();
}

FakeReply replyFor(const QByteArray& step) {
    if (step == "!drop") return FakeReply::noConnection();
    if (step.startsWith("!status ")) {
        const qsizetype nl = step.indexOf('\n');
        // "!status " is 8 bytes, so "!status 404\nbody" has its newline at 11 and takes 3 bytes,
        // "404". With no newline the length is -1, which means the rest of the step. Text that is
        // no number gives code 0.
        const int code = step.mid(8, nl < 0 ? -1 : nl - 8).trimmed().toInt();
        return FakeReply::make(code, nl < 0 ? QByteArray() : step.mid(nl + 1));
    }
    return FakeReply::json(step);
}

} // namespace

void initScreenFuzzing() {
    // QApplication keeps referring to argc and argv for its whole life, hence the statics. The
    // environment must be set before it is constructed, as the platform plugin is chosen then.
    static int argc = 1;
    static char name[] = "zuvo-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Screens log what they refuse; the fake log keeps it, the console stays quiet.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

void signIn(ControllerSystem& s, const ScreenTarget& t) {
    const SampleUser& u = t.user;
    s.Status = u.status;
    s.Status_ID = u.statusId;
    s.Account = u.account;
    s.Password = u.password;
    s.EnglishName = u.englishName;
    s.NowSchoolCode = u.school;
    s.NowClassCode = u.classCode;
    s.NowSubject = u.subject;
    s.NowUnit = u.unit;
    s.AnimType = u.animType;
    s.Language = 0;
    AllRights on;
    s.UserRights.fields(on);
}

bool userStep(TestPlatform& tp, const QByteArray& step) {
    QWidget* screen = tp.screens->current();
    if (step.startsWith("!click ")) {
        const QString what = QString::fromUtf8(step.mid(7)).trimmed();
        bool isIndex = false;
        const int index = what.toInt(&isIndex);
        QAbstractButton* b = nullptr;
        if (isIndex) {
            const QList<QAbstractButton*> all = reachableButtons(screen);
            if (!all.isEmpty()) b = all[qsizetype(std::abs(qint64(index)) % all.size())];
        } else {
            b = qobject_cast<QAbstractButton*>(tp.find(what));
        }
        if (b && b->isEnabled() && screen && b->isVisibleTo(screen)) b->click();
        return true;
    }
    if (step.startsWith("!press ")) {
        const QString what = QString::fromUtf8(step.mid(7)).trimmed();
        for (QAbstractButton* b : reachableButtons(screen)) {
            if (b->accessibleName() == what || b->text() == what) {
                b->click();
                break;
            }
        }
        return true;
    }
    if (step.startsWith("!type ")) {
        const QByteArray rest = step.mid(6);
        const qsizetype sp = rest.indexOf(' ');
        auto* edit = qobject_cast<QLineEdit*>(tp.find(QString::fromUtf8(rest.left(sp))));
        if (edit && edit->isEnabled()) {
            edit->setText(sp < 0 ? QString() : QString::fromUtf8(rest.mid(sp + 1)));
            emit edit->editingFinished();
        }
        return true;
    }
    if (step.startsWith("!wait ")) {
        passTime(tp, qBound(0.0, step.mid(6).trimmed().toDouble(), 30.0));
        return true;
    }
    return false;
}

namespace {

// One opened screen on its own fake platform, and the steps played on it.
struct Stage {
    TestPlatform tp;
    const ScreenTarget& target;
    int runs = 0;

    explicit Stage(const ScreenTarget& t) : target(t) {
        registerAllScreens(*tp.screens);
        open();
    }
    void open() {
        if (target.signedIn) signIn(*tp.session, target);
        tp.screens->load(QString::fromLatin1(target.screen));
        tp.settle();
    }
    bool onTarget() const { return tp.screens->currentName() == QLatin1String(target.screen); }

    void play(const QByteArray& input) {
        ++runs;
        // Steps past this many add little but time.
        constexpr int kMaxSteps = 200;
        int steps = 0;
        qsizetype from = 0;
        while (from <= input.size() && steps++ < kMaxSteps) {
            qsizetype to = input.indexOf(kStepSeparator, from);
            if (to < 0) to = input.size();
            const QByteArray step = input.mid(from, to - from);
            from = to + kStepSeparator.size();
            if (step.startsWith('!') && step != "!drop" && !step.startsWith("!status ")) {
                // A person acts on a settled screen: the lists appear 1.5 s after their reply.
                passTime(tp, kSettleSeconds);
                userStep(tp, step);
            } else {
                const QList<int> pending = tp.http.pending();
                if (!pending.isEmpty()) tp.http.reply(pending.first(), replyFor(step));
            }
            tp.settle(1);
        }
        passTime(tp, 2);
        // ZUVO_FUZZ_TRACE=1: what the run asked for, to check that a seed reaches where it
        // should.
        if (qEnvironmentVariableIsSet("ZUVO_FUZZ_TRACE")) {
            for (const SentRequest& r : tp.http.sent())
                std::fprintf(stderr, "%s %s %s\n", r.answered ? "answered" : "open    ",
                             r.method.constData(), qPrintable(r.url));
            std::fprintf(stderr, "screen %s\n", qPrintable(tp.screens->currentName()));
        }
        tp.log.lines.clear();
    }
};

} // namespace

void runScreen(const ScreenTarget& target, const QByteArray& input) {
    // Building a screen is most of a run's time, so the fuzzer keeps one screen open and plays
    // each input on it where the last one left it (steps answer whatever still waits). A new
    // screen is opened when the user left the target screen and after every 64 inputs, so the
    // screen's opening is fuzzed too and no state builds up without end.
    // ZUVO_FUZZ_FRESH_SCREEN=1 opens a fresh screen for each input: replays (ctest) run so, and
    // it is the way to reproduce a failure on its own input.
    static const bool fresh = qEnvironmentVariableIsSet("ZUVO_FUZZ_FRESH_SCREEN");
    if (fresh) {
        Stage(target).play(input);
        return;
    }
    // Never torn down at exit: by then the application's own parts are gone.
    static Stage* kept = nullptr;
    if (!kept || &kept->target != &target || kept->runs >= 64) {
        delete kept;
        kept = nullptr;
        kept = new Stage(target);
    } else if (!kept->onTarget()) {
        kept->open(); // the user left it: the screen again, on the same platform
    }
    kept->play(input);
}

} // namespace zuvo::fuzz
