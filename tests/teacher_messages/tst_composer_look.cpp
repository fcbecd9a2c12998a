// How the composers look with the app's own style sheet, on the messages screen styled as the
// app styles it: what their date picker draws. Set ZUVO_SCREENSHOT_DIR to keep the pictures.
#include "TeacherFixture.h"
#include "activities/CalendarPicker.h"
#include "activities/ui/DayCell.h"
#include "app/ui/StyleSheet.h"
#include "shell/ScreenHeader.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

using namespace zuvo;

namespace {
// Pixels dark enough to be the picker's black day numbers (#333333), which nothing else in a
// day cell is drawn in.
int inkIn(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() < 110 && c.green() < 110 && c.blue() < 110) ++n;
        }
    return n;
}

void keep(const QImage& picture, const QString& name) {
    const QString dir = qEnvironmentVariable("ZUVO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
} // namespace

class TstComposerLook : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Q_INIT_RESOURCE(resources);
        QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        installStyleSheet(QString::fromUtf8(qss.readAll()));
    }
    void cleanup() { installStyleSheet(QString()); }

    void datePickerDrawsDayNumbers_data();
    void datePickerDrawsDayNumbers();
    void oneHeaderWhateverPageShows_data();
    void oneHeaderWhateverPageShows();
    void headerTitlesFitInEveryLanguage_data();
    void headerTitlesFitInEveryLanguage();
};

void TstComposerLook::datePickerDrawsDayNumbers_data() {
    QTest::addColumn<bool>("survey");
    QTest::addColumn<QString>("dateButton");
    QTest::newRow("message composer") << false << QStringLiteral("StartDateBtn");
    QTest::newRow("survey composer") << true << QStringLiteral("VoteEndBtn");
}

// The composers make their picker when they are first opened, long after the screen was
// styled; its day cells must still show their numbers, not filled buttons over them.
void TstComposerLook::datePickerDrawsDayNumbers() {
    QFETCH(bool, survey);
    QFETCH(QString, dateButton);
    TeacherFixture f;
    f.tp.clock.setNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    f.tp.screens->setScreenBuilt(styleScreen);
    f.tp.screens->resize(750, 1334);
    f.tp.screens->show();
    f.open();
    f.tp.http.replyTo(QStringLiteral("getStudentsByClass/B01/C01"),
                      FakeReply::json(R"({"DataResponse":{"Student":[]}})"));
    f.openList("[]", survey);
    QTest::mouseClick(f.w(QStringLiteral("PostButton")), Qt::LeftButton);
    QWidget* panel = f.w(survey ? QStringLiteral("AddSuvPanel") : QStringLiteral("AddMsgPanel"));
    QVERIFY(panel && panel->isVisible());
    auto* open = panel->findChild<QPushButton*>(dateButton);
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);
    CalendarPicker* picker = CalendarPicker::instance();
    QVERIFY(picker && picker->view()->isVisible());
    f.tp.settle();

    const QImage screen = f.tp.screens->grab().toImage();
    keep(screen,
         survey ? QStringLiteral("survey-date-picker") : QStringLiteral("message-date-picker"));
    int checked = 0;
    QStringList blank;
    for (QWidget* cellWidget : picker->DatObjectList) {
        const DayCell cell = dayCellParts(cellWidget);
        if (cell.label->text().isEmpty() || cell.label->property("tone") != QStringLiteral("black"))
            continue;
        const QRect area(cellWidget->mapTo(f.tp.screens.get(), QPoint(0, 0)), cellWidget->size());
        // A one- or two-digit number at 30 px leaves well over 40 dark pixels.
        if (inkIn(screen.copy(area)) < 40) blank << cell.label->text();
        ++checked;
    }
    QVERIFY(checked >= 20); // December from the 10th on, in black
    QVERIFY2(blank.isEmpty(), qPrintable("days drawn without their number: " + blank.join(u' ')));
}

namespace {
// The screen's header as the user reads it: its title, the back button shown and the actions
// shown; and how many bars are on show, the header and any page's own.
QString headerOf(TeacherFixture& f) {
    QWidget* screen = f.tp.screens->current();
    QStringList bars;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        const QString role = w->property("role").toString();
        if ((role == u"composerHeader" || role == u"screenHeader" || role == u"topbar") &&
            w->isVisible())
            bars << role;
    }
    for (QWidget* w : screen->findChildren<QWidget*>())
        if ((w->objectName() == u"FilePickerHeader" || w->objectName() == u"MemberHeader") &&
            w->isVisible())
            bars << w->objectName();
    auto* h = screen->findChild<ScreenHeader*>();
    if (!h) return QStringLiteral("no header");
    QStringList shown;
    for (QPushButton* b : h->findChildren<QPushButton*>())
        if (b->isVisible()) shown << b->objectName();
    shown.sort();
    QLabel* title = h->currentTitle();
    return QStringLiteral("%1 | %2 | %3")
        .arg(title && title->isVisible() ? title->text() : QStringLiteral("(no title)"),
             shown.join(u' '), bars.join(u' '));
}
} // namespace

void TstComposerLook::oneHeaderWhateverPageShows_data() {
    QTest::addColumn<bool>("survey");
    QTest::addColumn<QStringList>("steps"); // buttons tapped, one state after each
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("message composer and its panels")
        << false << QStringList{"PostButton", "SelectMemberBtn", "SelectedCancelBtn",
                                "FileButton", "CancelSelectBtn", "CancelBtn"}
        << QStringList{"New message | CancelBtn | screenHeader",
                       "Students | SelectAllBtnText SelectedCancelBtn | screenHeader",
                       "New message | CancelBtn | screenHeader",
                       "選擇檔案 | CancelSelectBtn RefreshBtn | screenHeader",
                       "New message | CancelBtn | screenHeader",
                       "Class Message | ExitButton PostButton SelectButton | screenHeader"};
    QTest::newRow("survey composer") << true << QStringList{"PostButton", "CancelBtn"}
                                     << QStringList{"New survey | CancelBtn | screenHeader",
                                                    "Class Survey | ExitButton PostButton "
                                                    "SelectButton | screenHeader"};
}

// Teacher pages lying over the list (composers, member choice, file list, preview) and the list
// itself are named by the screen's one header, with their own way back and controls, not by a
// second bar under it.
void TstComposerLook::oneHeaderWhateverPageShows() {
    QFETCH(bool, survey);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, headers);
    TeacherFixture f;
    f.tp.screens->resize(750, 1334);
    f.tp.screens->show();
    f.open();
    f.tp.http.route(
        QStringLiteral("getStudentsByClass/B01/C01"),
        FakeReply::json(R"({"DataResponse":{"Student":[{"ID":"s1","EnglishName":"Tom"}]}})"));
    f.openList("[]", survey);
    QStringList seen;
    for (const QString& step : steps) {
        QWidget* screen = f.tp.screens->current();
        QPushButton* b = nullptr;
        for (QPushButton* c : screen->findChildren<QPushButton*>(step))
            if (c->isVisible()) b = c;
        QVERIFY2(b, qPrintable(step));
        QTest::mouseClick(b, Qt::LeftButton);
        f.tp.settle();
        seen << headerOf(f);
    }
    QCOMPARE(seen, headers);
}

void TstComposerLook::headerTitlesFitInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Traditional Chinese") << 1;
    QTest::newRow("Simplified Chinese") << 2;
}

// The header's title is drawn whole on the teacher's lists (choosing rows too) and composers:
// its text at the font it is drawn in fits the label, and the label lies inside the bar.
void TstComposerLook::headerTitlesFitInEveryLanguage() {
    QFETCH(int, language);
    TeacherFixture f;
    f.tp.session->Language = language;
    f.tp.screens->setScreenBuilt(styleScreen);
    f.tp.screens->resize(750, 1334);
    f.tp.screens->show();
    f.open();
    f.tp.http.route(QStringLiteral("getStudentsByClass/B01/C01"),
                    FakeReply::json(R"({"DataResponse":{"Student":[]}})"));
    QStringList cut;
    int looked = 0;
    auto look = [&](const char* where) {
        f.tp.settle();
        auto* h = f.tp.screens->current()->findChild<ScreenHeader*>();
        QLabel* t = h ? h->currentTitle() : nullptr;
        if (!t || !t->isVisible()) {
            cut << QLatin1String(where) + QStringLiteral(": no title");
            return;
        }
        ++looked;
        const int needs = t->fontMetrics().horizontalAdvance(t->text());
        const QRect in(t->mapTo(h, QPoint(0, 0)), t->size());
        if (needs > t->contentsRect().width() || !h->rect().contains(in))
            cut << QStringLiteral("%1: \"%2\" needs %3, drawn in %4")
                       .arg(QLatin1String(where), t->text())
                       .arg(needs)
                       .arg(t->contentsRect().width());
    };
    auto tap = [&](const QString& name) {
        QPushButton* b = nullptr;
        for (QPushButton* c : f.tp.screens->current()->findChildren<QPushButton*>(name))
            if (c->isVisible()) b = c;
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    };
    look("messages");
    for (const bool survey : {false, true}) {
        f.openList("[]", survey);
        look(survey ? "survey list" : "message list");
        tap(QStringLiteral("SelectButton"));
        look("choosing rows");
        tap(QStringLiteral("SelectButton"));
        tap(QStringLiteral("PostButton"));
        look(survey ? "survey composer" : "message composer");
        tap(QStringLiteral("CancelBtn"));
        look("back");
    }
    QCOMPARE(looked, 9);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

QTEST_MAIN(TstComposerLook)
#include "tst_composer_look.moc"
