// The automation mode of development builds: commands act on the live widgets, NAME paths
// resolve, and a failing command ends the run with a non-zero code.
#include "app/wiring/Automation.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#ifdef ZUVO_DEVELOPER_BUILD
using namespace zuvo;

namespace {
// Runs `script` against `root` and returns the app's exit code.
int runScript(QWidget* root, const QByteArray& script) {
    // The file must exist until exec() returns, so it is a local here. The results -1 and -2 mean
    // that the script never started, which keeps them apart from the exit codes 0 and 1 of a run.
    QTemporaryFile f;
    if (!f.open()) return -1;
    f.write(script);
    // The script is opened again by name, so buffered bytes have to reach the file first.
    f.flush();
    QString error;
    if (!Automation::start(f.fileName(), root, &error)) return -2;
    return QCoreApplication::exec();
}

// A small window with one widget of each kind the commands handle. The children belong to root,
// and the click handlers capture this, so the object must stay in place while it is used.
struct Window {
    QWidget root;
    QLineEdit* input;
    QPushButton* button;
    QCheckBox* check;
    QWidget* rows;
    QLabel* late = nullptr;
    int clicks = 0;
    // -1 means no row button was clicked.
    int rowClicked = -1;
    Window() {
        root.setObjectName("Root");
        auto* col = new QVBoxLayout(&root);
        input = new QLineEdit(&root);
        input->setObjectName("Input");
        input->setText("old");
        button = new QPushButton("Go", &root);
        button->setObjectName("Button");
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        check = new QCheckBox(&root);
        check->setObjectName("Check");
        rows = new QWidget(&root);
        rows->setObjectName("Rows");
        auto* rowCol = new QVBoxLayout(rows);
        for (int i = 0; i < 3; ++i) {
            auto* row = new QWidget(rows);
            auto* b = new QPushButton(QString("Row %1").arg(i), row);
            // The three buttons share this name on purpose: only a path with the row's index, such
            // as Rows/1/RowBtn, tells them apart.
            b->setObjectName("RowBtn");
            QObject::connect(b, &QPushButton::clicked, [this, i] { rowClicked = i; });
            rowCol->addWidget(row);
        }
        // The casts give the braced list a single element type, without which the loop does not
        // compile.
        for (QWidget* w : {static_cast<QWidget*>(input), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(check), rows})
            col->addWidget(w);
        root.show();
    }
};
} // namespace
#endif

class TestAutomation : public QObject {
    Q_OBJECT
  private slots:
    void commandsActOnTheLiveWidgets();
    void failures_data();
    void failures();
    void dumpLine();
    void timeWaitsForTheWaitViewToGo();
};

void TestAutomation::commandsActOnTheLiveWidgets() {
#ifdef ZUVO_DEVELOPER_BUILD
    Window w;
    // A widget that shows up later: "wait" holds the script until it does.
    QTimer::singleShot(200, &w.root, [&] {
        w.late = new QLabel("here", &w.root);
        w.late->setObjectName("Late");
        // A child added to a window already on screen stays hidden until it is shown itself.
        w.late->show();
    });
    // Comment and blank lines are skipped, and the two spaces in the typed text must survive. The
    // click on row 1 comes after selecting row 2, so rowClicked ends as 1.
    const int rc =
        runScript(&w.root, "# a comment\n\nwait Late\ntype Input hello  world\nclick Button\n"
                           "toggle Check on\nselect Rows 2\nclick Root/Rows/1/RowBtn\nquit\n"
                           "click Button\n");
    QCOMPARE(rc, 0);
    QCOMPARE(w.input->text(), QStringLiteral("hello  world"));
    QCOMPARE(w.clicks, 1); // nothing runs after quit
    QVERIFY(w.check->isChecked());
    QCOMPARE(w.rowClicked, 1);
#else
    QSKIP("automation exists only in development builds");
#endif
}

void TestAutomation::failures_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("no such widget") << QByteArray("click Nothing\n");
    QTest::newRow("wait times out") << QByteArray("wait Nothing 0.2\n");
    QTest::newRow("not a text input") << QByteArray("type Button text\n");
    QTest::newRow("unknown key") << QByteArray("key Input Escape\n");
    QTest::newRow("not a toggle") << QByteArray("toggle Button on\n");
    // The window has only rows 0 to 2.
    QTest::newRow("no such row") << QByteArray("select Rows 7\n");
    QTest::newRow("unknown command") << QByteArray("jump Button\n");
    QTest::newRow("disabled button") << QByteArray("click Button\n");
    QTest::newRow("time with no click before it") << QByteArray("time Root\n");
}

void TestAutomation::failures() {
#ifdef ZUVO_DEVELOPER_BUILD
    QFETCH(QByteArray, script);
    Window w;
    // The same click works in the first test; here the disabled state alone makes it fail. The
    // text must match the row's name exactly, or the button stays enabled.
    w.button->setEnabled(QByteArray(QTest::currentDataTag()) != "disabled button");
    // Exactly 1: the script was started and a command failed, as opposed to -2 for a refused
    // start.
    QCOMPARE(runScript(&w.root, script), 1);
    QCOMPARE(w.clicks, 0);
#else
    QSKIP("automation exists only in development builds");
#endif
}

void TestAutomation::dumpLine() {
#ifdef ZUVO_DEVELOPER_BUILD
    Window w;
    w.check->setChecked(true);
    // Quotes and a line break check that describe() escapes them and keeps its output on one line.
    w.input->setText("a \"b\"\nc");
    QCOMPARE(Automation::describe(w.check),
             QStringLiteral("QCheckBox visible=true enabled=true checked=true text=\"\""));
    QCOMPARE(Automation::describe(w.input),
             QStringLiteral(
                 "QLineEdit visible=true enabled=true checked=false text=\"a \\\"b\\\"\\nc\""));
    // A number in a path picks the child by its index from 0, so 2 is the third row.
    QCOMPARE(Automation::resolve(&w.root, "Rows/2/RowBtn")->property("text").toString(),
             QStringLiteral("Row 2"));
#else
    QSKIP("automation exists only in development builds");
#endif
}

// "time" ends only once the named screen shows no wait view; a wait view that stays fails it.
void TestAutomation::timeWaitsForTheWaitViewToGo() {
#ifdef ZUVO_DEVELOPER_BUILD
    for (const bool goes : {true, false}) {
        Window w;
        auto* wait = new QLabel("Loading", &w.root);
        wait->setObjectName("Loading");
        wait->show();
        QObject::connect(w.button, &QPushButton::clicked, &w.root, [&, wait] {
            // Hides the label 150 ms after the click, so "time" has to wait for it. In the second
            // round it stays, the command fails and quit is not reached.
            if (goes) QTimer::singleShot(150, wait, &QWidget::hide);
        });
        const int rc = runScript(&w.root, "click Button\ntime Root 2\nquit\n");
        QCOMPARE(rc, goes ? 0 : 1);
        QCOMPARE(wait->isHidden(), goes);
    }
#else
    QSKIP("automation exists only in development builds");
#endif
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestAutomation)
#include "test_automation.moc"
