#pragma once
// Developer builds only: drives the live app from a plain-text script, one command a line, for
// demos, screenshots and acceptance runs. `zuvo --automation SCRIPT`.
//
//   wait NAME [SECONDS]     until NAME exists and is visible (time-out fails the run; 10 s)
//   click NAME              a button (or a widget, by a mouse click at its centre; a rich
//                           label opens its first link)
//   type NAME TEXT          replaces the input's text with TEXT, typed key by key
//   key NAME Return|Tab|Back
//   toggle NAME on|off      a checkable button
//   select NAME ROW         row ROW (from 0) of a list view, or of a container of row widgets
//   dump NAME               one line: class, visible, enabled, checked, text as stored (JSON)
//   geometry NAME           one line: NAME's rectangle in the window a person sees (logical
//                           pixels), its text height there, and the window's size
//   screenshot FILE         the app window as a PNG
//   screenshot-screen FILE  the window's part of the screen, as the display shows it (on an X
//                           server, read back from the server itself)
//   sleep SECONDS
//   mark TEXT               prints "mark TEXT" (a benchmark reads the process from outside then)
//   time NAME [SECONDS]     waits until NAME is visible with no wait view ("Loading") showing
//                           in it, paints the window, then prints "time NAME <ms>": the time
//                           from the last click, as the user meets it
//   quit
//
// NAME is a path of objectNames below the app window ("SelectSubject_Content/1/Name"); a
// number is a position among the direct widget children. Blank lines and lines starting with
// "#" are skipped. A failing command prints why on stderr and ends the app with exit code 1;
// the end of the script ends it with 0.
#ifdef ZUVO_DEVELOPER_BUILD
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zuvo {

// Prints "first-paint" on stdout right after the widget named `objectName` has been painted
// for the first time, then stops the process (SIGSTOP): the cold-start benchmark's end mark,
// taken with no settle time or polling in between, and its memory read at that moment.
void markFirstPaint(const QString& objectName);

class Automation : public QObject {
    // No Q_OBJECT: nothing here needs signals, and moc would not see the build switch.
  public:
    // Reads the script and starts it once the event loop runs; nullptr (and `error`) when the
    // script cannot be read.
    static Automation* start(const QString& scriptPath, QWidget* root, QString* error);

    // The widget at `path` below `root`, or nullptr.
    static QWidget* resolve(QWidget* root, const QString& path);
    // The line `dump` prints for a widget.
    static QString describe(const QWidget* w);

  private:
    Automation(QStringList lines, QWidget* root);
    void next(int delayMs = 0);
    void runLine();
    // One command: true when the next line may run now.
    bool run(const QString& command, const QStringList& args, const QString& rest);
    bool wantArgs(const QStringList& args, int n);
    double startWaiting(const QStringList& args);
    bool runWait(const QStringList& args);
    bool runTime(const QStringList& args);
    bool runMark(const QStringList& args);
    bool runClick(const QStringList& args);
    bool runType(const QStringList& args, const QString& rest);
    bool runKey(const QStringList& args);
    bool runToggle(const QStringList& args);
    bool runSelect(const QStringList& args);
    bool runTeacherRow(const QStringList& args, bool onReadCount);
    bool runDump(const QStringList& args);
    bool runGeometry(const QStringList& args);
    bool runScreenshot(const QStringList& args, bool ofScreen);
    bool runSleep(const QStringList& args);
    void fail(const QString& why);
    void finish(int code);
    QWidget* need(const QString& path, bool mustBeVisible = true);

    QStringList m_lines;
    QPointer<QWidget> m_root;
    int m_line = -1;
    bool m_waiting = false;
    QElapsedTimer m_waitClock;
    QElapsedTimer m_sinceClick;
};

} // namespace zuvo
#endif
