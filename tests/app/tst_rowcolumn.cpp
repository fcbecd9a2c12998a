// The hand-placed column of list rows: where rows go, which pages show when, how tall it is.
#include "app/ui/RowColumn.h"
#include <QTest>

using namespace zuvo;

class TstRowColumn : public QObject {
    Q_OBJECT
    static constexpr int kRowHeight = 100;
    static constexpr int kSpacing = 10;
    static constexpr int kPage = RowColumn::RowsPerPage;
    // The height of `rows` rows one under another.
    static int heightOf(int rows) { return rows * kRowHeight + (rows - 1) * kSpacing; }
    static QList<QWidget*> fill(RowColumn& c, int n) {
        QList<QWidget*> rows;
        for (int i = 0; i < n; ++i) {
            auto* row = new QWidget(c.nextPage());
            row->resize(300, kRowHeight);
            c.add(row);
            rows << row;
        }
        return rows;
    }

  private slots:
    // A list that shows once complete: no page until asked, then one page at a time from the
    // top, the list as tall as the pages shown.
    void pagesShowWhenAsked() {
        QWidget top;
        RowColumn c(&top, kSpacing, RowColumn::PagesShow::WhenAsked);
        c.resize(300, 0);
        top.show();
        const QList<QWidget*> rows = fill(c, 2 * kPage + 3);
        QCOMPARE(c.sizeHint().height(), 0);
        for (QWidget* r : rows)
            QVERIFY(!r->isVisible());
        QVERIFY(c.showNextPage());
        QVERIFY(rows[kPage - 1]->isVisible());
        QVERIFY(!rows[kPage]->isVisible());
        QCOMPARE(c.sizeHint().height(), heightOf(kPage));
        QVERIFY(c.showNextPage());
        QVERIFY(!c.showNextPage()); // the last page shows: nothing left
        QVERIFY(c.allPagesShown());
        QCOMPARE(c.sizeHint().height(), heightOf(2 * kPage + 3));
        // Every row at its place in the list, as wide as the list.
        for (int i = 0; i < rows.size(); ++i) {
            const QRect r(rows[i]->mapTo(&c, QPoint(0, 0)), rows[i]->size());
            QCOMPARE(r, QRect(0, i * (kRowHeight + kSpacing), 300, kRowHeight));
        }
        QVERIFY(!c.showNextPage());
    }

    // A list that shows as it grows: the first page at once, the others when full or when the
    // list is done; a row removed closes its gap on the next turn of the loop.
    void pagesShowWhenFullAndRowsCloseUp() {
        QWidget top;
        RowColumn c(&top, kSpacing);
        c.resize(300, 0);
        top.show();
        QList<QWidget*> rows = fill(c, kPage + 2);
        QVERIFY(rows[0]->isVisible());
        QVERIFY(!rows[kPage]->isVisible()); // its page is not full yet
        QCOMPARE(c.sizeHint().height(), heightOf(kPage));
        c.finish();
        QVERIFY(rows[kPage + 1]->isVisible());
        QCOMPARE(c.sizeHint().height(), heightOf(kPage + 2));
        delete rows.takeAt(3);
        QTRY_COMPARE(c.sizeHint().height(), heightOf(kPage + 1));
        QCOMPARE(rows[3]->mapTo(&c, QPoint(0, 0)).y(), 3 * (kRowHeight + kSpacing));
        QCOMPARE(rows.last()->mapTo(&c, QPoint(0, 0)).y(), kPage * (kRowHeight + kSpacing));
    }
};

QTEST_MAIN(TstRowColumn)
#include "tst_rowcolumn.moc"
