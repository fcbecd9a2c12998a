// The date picker: the month grid, the texts, confirm and exit.
#include "activities/CalendarPicker.h"
#include "activities/ui/DayCell.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

namespace {
struct Picked {
    QStringList calls;
};

// A screen of its own with a picker on it, "today" fixed.
struct PickerFixture {
    TestPlatform tp;
    // Declared after the platform, so it is destroyed before it.
    QWidget screen;
    CalendarPicker* picker;
    explicit PickerFixture(QDate today, int language = 0) {
        // The date and language are set before the picker is created, so it never sees other
        // values.
        tp.clock.setNow(QDateTime(today, QTime(10, 30)));
        tp.session->Language = language;
        screen.resize(750, 1334);
        picker = CalendarPicker::create(&screen);
        screen.show();
    }
    DayCell cell(int i) const { return dayCellParts(picker->DatObjectList.value(i)); }
    // What a client does when its date field is tapped (the client contract).
    int openFor(QString* field, QStringList* calls, const QString& who) {
        picker->ShowCalendar();
        // The receiver has to remove itself, but its number is known only once addReceiver() has
        // returned. The shared integer is captured first and filled in afterwards; a plain copy
        // would still hold 0. The field and the call list are held by pointer and must outlive the
        // receiver.
        auto ticket = std::make_shared<int>(0);
        *ticket = picker->addReceiver([this, field, calls, who, ticket](
                                          const QString& y, const QString& m, const QString& d) {
            *field = y + "/" + m + "/" + d;
            *calls << who;
            picker->removeReceiver(*ticket);
            picker->Hide();
        });
        return *ticket;
    }
};
} // namespace

class TestCalendarPicker : public QObject {
    Q_OBJECT
  private slots:
    void grid_data();
    void grid();
    void texts_data();
    void texts();
    void confirmHandsOverTwoDigitDate();
    void browsingKeepsChosenDay();
    void exitThenLaterConfirmReachesOnlyNewReceiver();
};

// A grid has 42 cells, filled up with days of the neighbouring months. September 2024 has no lead:
// 30 days plus 12 of October. June 2024 has a lead of 6: 26 to 31 May, then 30 days, then 6 of
// July, so the 1st is cell 6 and the 30th is cell 35.
void TestCalendarPicker::grid_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("labels"); // all 42 cell labels
    QTest::addColumn<int>("firstEnabled");   // first enabled cell (today)
    QTest::addColumn<int>("lastEnabled");    // last day of the month
    QStringList sep;
    for (int d = 1; d <= 30; ++d)
        sep << QString::number(d);
    for (int d = 1; d <= 12; ++d)
        sep << QString::number(d);
    QTest::newRow("September 2024 starts on a Sunday") << QDate(2024, 9, 5) << sep << 4 << 29;
    QStringList jun;
    for (int d = 26; d <= 31; ++d)
        jun << QString::number(d);
    for (int d = 1; d <= 30; ++d)
        jun << QString::number(d);
    for (int d = 1; d <= 6; ++d)
        jun << QString::number(d);
    QTest::newRow("June 2024 starts on a Saturday") << QDate(2024, 6, 1) << jun << 6 << 35;
}

void TestCalendarPicker::grid() {
    QFETCH(QDate, today);
    QFETCH(QStringList, labels);
    QFETCH(int, firstEnabled);
    QFETCH(int, lastEnabled);
    PickerFixture f(today);
    f.picker->ShowCalendar();
    QCOMPARE(f.picker->DatObjectList.size(), 42);
    for (int i = 0; i < 42; ++i) {
        const DayCell c = f.cell(i);
        QCOMPARE(c.label->text(), labels[i]);
        // Stepping back from today's cell by the day number minus one gives the cell of the 1st: 4
        // - 4 = 0 for 5 September and 6 - 0 = 6 for 1 June.
        const bool inMonth = i >= firstEnabled - (today.day() - 1) && i <= lastEnabled;
        // The second part of a cell is shown for days of this month only. The cell number is the
        // message, so a failure names the cell.
        QVERIFY2(c.second->isHidden() == !inMonth, qPrintable(QString::number(i)));
        // Only today and the later days of this month can be chosen.
        QCOMPARE(c.button->isEnabled(), i >= firstEnabled && i <= lastEnabled);
        // Days of the month before today are grey; the mark is on today only.
        if (inMonth)
            QCOMPARE(c.label->property("tone").toString(), i < firstEnabled ? "grey" : "black");
        QCOMPARE(c.first->isHidden(), i != firstEnabled);
    }
    QCOMPARE(f.picker->NowClickedIndex, firstEnabled);
}

void TestCalendarPicker::texts_data() {
    QTest::addColumn<int>("language");
    // day, month, year, date, grid year, grid month, spoken name of the 5th's cell
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English")
        << 0
        << QStringList{
               "Thursday", "September", "2024", "5", "2024", "Sep", "Thursday 5 September 2024"};
    QTest::newRow("Traditional Chinese")
        << 1 << QStringList{"星期四", "9月", "2024", "5", "2024年", "9月", "2024年9月5日 星期四"};
    QTest::newRow("Simplified Chinese")
        << 2 << QStringList{"星期四", "9月", "2024", "5", "2024年", "9月", "2024年9月5日 星期四"};
}

// Compares the header, the grid title and the spoken name of a cell in one list. Cell 4 is the
// 5th, which is today.
void TestCalendarPicker::texts() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    PickerFixture f(QDate(2024, 9, 5), language);
    f.picker->ShowCalendar();
    const QStringList shown{f.picker->DisplayDay->text(),      f.picker->DisplayMonth->text(),
                            f.picker->DisplayYear->text(),     f.picker->DisplayDate->text(),
                            f.picker->_yearNumText->text(),    f.picker->_monthNumText->text(),
                            f.cell(4).button->accessibleName()};
    QCOMPARE(shown, expected);
    // A chosen day rewrites the header the same way.
    f.picker->ChooseCell(9); // Tuesday the 10th
    QCOMPARE(f.picker->DisplayDay->text(),
             language == 0 ? QStringLiteral("Tuesday") : QStringLiteral("星期二"));
    QCOMPARE(f.picker->DisplayDate->text(), QStringLiteral("10"));
    // An invalid date has no weekday, so a fixed word is returned instead.
    QCOMPARE(CalendarPicker::GetDayofWeek(QDate()), QStringLiteral("Default"));
}

// The date is passed as text with month and day padded to two digits, while the header shows a
// bare 5. No cell is tapped first, so today is what gets confirmed.
void TestCalendarPicker::confirmHandsOverTwoDigitDate() {
    PickerFixture f(QDate(2024, 9, 5));
    QString field = "old";
    QStringList calls;
    f.openFor(&field, &calls, "composer");
    QTest::mouseClick(f.picker->view()->findChild<QPushButton*>("ConfirmCalendarBtn"),
                      Qt::LeftButton);
    QCOMPARE(field, QStringLiteral("2024/09/05"));
    QCOMPARE(f.picker->receiverCount(), 0);
    QVERIFY(!f.picker->isShown());
    // A grey day cannot be chosen by a tap.
    f.openFor(&field, &calls, "composer");
    // Cell 2 is 3 September, before today and so disabled. The tap must leave the choice on the
    // 5th.
    QTest::mouseClick(f.cell(2).button, Qt::LeftButton);
    f.picker->ConfirmCalendarBtn();
    QCOMPARE(field, QStringLiteral("2024/09/05"));
}

// Changing the month only changes what is displayed. The chosen 20th loses its mark while other
// months are on show, gets it back in September and is still what confirm hands over while October
// is displayed.
void TestCalendarPicker::browsingKeepsChosenDay() {
    PickerFixture f(QDate(2024, 9, 5));
    QString field;
    QStringList calls;
    f.openFor(&field, &calls, "form");
    QTest::mouseClick(f.cell(19).button, Qt::LeftButton); // the 20th
    QVERIFY(!f.cell(19).first->isHidden());
    QVERIFY(f.cell(4).first->isHidden());
    QTest::mouseClick(f.picker->view()->findChild<QPushButton*>("MonthNextBtn"), Qt::LeftButton);
    QCOMPARE(f.picker->_monthNumText->text(), QStringLiteral("Oct"));
    for (int i = 0; i < 42; ++i)
        QVERIFY(f.cell(i).first->isHidden());
    f.picker->MonthPrev();
    // The second step back from October leads to August, before the current month.
    f.picker->MonthPrev();
    // Months before the current one are browsable but every cell is disabled.
    for (int i = 0; i < 42; ++i)
        QVERIFY(!f.cell(i).button->isEnabled());
    f.picker->MonthNext();
    QVERIFY(!f.cell(19).first->isHidden());
    f.picker->MonthNext();
    f.picker->ConfirmCalendarBtn();
    QCOMPARE(field, QStringLiteral("2024/09/20"));
}

// Exit must drop the receiver without writing to its field. The field starts with the 6th, which
// is neither today nor the 13th chosen below, so an unwanted write of either would be noticed.
void TestCalendarPicker::exitThenLaterConfirmReachesOnlyNewReceiver() {
    PickerFixture f(QDate(2024, 9, 5));
    QString first = "2024/09/06", second;
    QStringList calls;
    f.openFor(&first, &calls, "first");
    f.picker->ChooseCell(12);
    QTest::mouseClick(f.picker->view()->findChild<QPushButton*>("ExitCalendarBtn"), Qt::LeftButton);
    QVERIFY(!f.picker->isShown());
    QCOMPARE(f.picker->receiverCount(), 0);
    QCOMPARE(first, QStringLiteral("2024/09/06"));
    // Confirm with nobody listening does nothing.
    f.picker->ConfirmCalendarBtn();
    QVERIFY(calls.isEmpty());

    f.openFor(&second, &calls, "second");
    // The 13th chosen before the exit is forgotten.
    QCOMPARE(f.picker->ChosenDate.date(), QDate(2024, 9, 5)); // each showing starts on today
    f.picker->ConfirmCalendarBtn();
    QCOMPARE(calls, QStringList{"second"});
    QCOMPARE(second, QStringLiteral("2024/09/05"));
    QCOMPARE(first, QStringLiteral("2024/09/06"));
}

QTEST_MAIN(TestCalendarPicker)
#include "tst_calendarpicker.moc"
