// The desktop picker's filter lets every readable picture through (the page refuses the types
// it cannot send, with its notice), in either letter case; videos stay apart.
#include "platform/qt/QtGallery.h"
#include <QRegularExpression>
#include <QTest>

using namespace zuvo;

namespace {
// Whether the dialog filter `filter` ("Name (*.a *.b)") lists `file`, matched case-sensitively.
bool lists(const QString& filter, const QString& file) {
    // Cuts out the text between the first "(" and the last ")", so "Name (*.a *.b)" yields the
    // patterns "*.a" and "*.b".
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    // A filter without a bracketed list names no file at all, which makes the rows expecting true
    // fail instead of passing by accident.
    if (open < 0 || close < open) return false;
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A wildcard pattern is anchored, so it has to match the whole file name. Because case counts
    // here, "IMG_0001.JPG" is listed only if the filter spells out an upper-case pattern as well;
    // "*.jpg" alone does not match it.
    for (const QString& p : patterns)
        if (QRegularExpression::fromWildcard(p, Qt::CaseSensitive).match(file).hasMatch())
            return true;
    return false;
}
} // namespace

class TestGallery : public QObject {
    Q_OBJECT
  private slots:
    void filters_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("listed");
        // The kinds travel through the data table as plain ints, and filters() casts them back.
        const int image = int(GalleryKind::Image), video = int(GalleryKind::Video);
        QTest::newRow("jpg") << image << "photo.jpg" << true;
        QTest::newRow("camera JPG") << image << "IMG_0001.JPG" << true;
        QTest::newRow("jpeg") << image << "photo.jpeg" << true;
        QTest::newRow("png") << image << "photo.png" << true;
        QTest::newRow("gif") << image << "cat.gif" << true;
        QTest::newRow("GIF") << image << "CAT.GIF" << true;
        QTest::newRow("bmp") << image << "scan.bmp" << true;
        QTest::newRow("a video is no picture") << image << "clip.mp4" << false;
        QTest::newRow("a document is no picture") << image << "notes.pdf" << false;
        QTest::newRow("mp4") << video << "clip.mp4" << true;
        QTest::newRow("MOV") << video << "CLIP.MOV" << true;
        QTest::newRow("a picture is no video") << video << "cat.gif" << false;
    }
    void filters() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(bool, listed);
        const QString filter = QtGallery::nameFilter(GalleryKind(kind));
        // On failure this prints the whole filter, since the row name already tells which file was
        // tried.
        QVERIFY2(lists(filter, file) == listed, qPrintable(filter));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
