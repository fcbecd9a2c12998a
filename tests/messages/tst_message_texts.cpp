// Title, date, attachment-kind and stored-name rules of the message lists and details.
#include "MessageFixture.h"
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>

using namespace zuvo;

// Feeds fixed inputs to the text rules of DetailsManager, to UnreadCounts and to the survey body
// writer, and compares the results exactly. Most tests are table-driven: a slot ending in _data
// adds rows, and Qt Test then runs the slot of the same name once per row. QFETCH finds a column
// by its name and type, so both slots of a pair must change together. Tests whose rule depends on
// the session, a widget font or the device folders build a TestPlatform first; the others call the
// static functions directly.
class TstMessageTexts : public QObject {
    Q_OBJECT
  private slots:
    void topicDeleteSpace_data();
    void topicDeleteSpace();
    void topicShorten();
    void splitDate_data();
    void splitDate();
    void kindOf_data();
    void kindOf();
    void storedDocumentName_data();
    void storedDocumentName();
    void unreadCounts();
    void surveyBody();
};

// The rule works in two steps: leading spaces go, then a survey gets a prefix in the session's
// language. "  Trip" as a survey in language 0 becomes "Trip" and then "【Survey】Trip".
void TstMessageTexts::topicDeleteSpace_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("survey");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("survey, two spaces, English") << "  Trip" << true << 0 << "【Survey】Trip";
    QTest::newRow("survey, Traditional Chinese") << "  Trip" << true << 1 << "【問卷】Trip";
    QTest::newRow("survey, Simplified Chinese") << " Trip" << true << 2 << "【问卷】Trip";
    // The value 7 gets the same prefix as 2, so an unexpected language value still yields a marked
    // survey title and not a bare one.
    QTest::newRow("survey, other language value") << "Trip" << true << 7 << "【问卷】Trip";
    // Three leading spaces go, while the two between the letters and the one at the end stay. With
    // survey false no prefix is added.
    QTest::newRow("message keeps inner spaces") << "   a  b " << false << 0 << "a  b ";
    // The tab comes first, so removal stops at once and the space behind it survives too. A
    // general whitespace trim would fail here.
    QTest::newRow("only spaces are removed") << "\t x" << false << 0 << "\t x";
    QTest::newRow("full-width space stays") << "　x" << false << 0 << "　x";
}

void TstMessageTexts::topicDeleteSpace() {
    QFETCH(QString, title);
    QFETCH(bool, survey);
    QFETCH(int, language);
    QFETCH(QString, expected);
    TestPlatform tp;
    // TopicDeleteSpace takes no language argument, so the session must hold the value before the
    // call.
    tp.session->Language = language;
    QCOMPARE(DetailsManager::TopicDeleteSpace(title, survey), expected);
}

// Expected cuts are worked out from the metrics of the label's own font and not written down as
// text, because glyph widths differ with the fonts installed.
void TstMessageTexts::topicShorten() {
    TestPlatform tp;
    QLabel label;
    label.setFont(QFont(QStringLiteral("Noto Sans"), 20));
    label.setGeometry(0, 0, 200, 40);
    const QFontMetrics fm(label.font());
    const QString fits = QStringLiteral("Short");
    // Proves the premise first: if this word were wider than the label, the next comparison would
    // say nothing about titles that fit.
    QVERIFY(fm.horizontalAdvance(fits) < 200);
    QCOMPARE(DetailsManager::TopicShorten(&label, fits), fits);

    const QString longTitle =
        QStringLiteral("Parents evening and the end-of-term concert schedule");
    const QString shortened = DetailsManager::TopicShorten(&label, longTitle);
    QVERIFY(shortened.endsWith(QStringLiteral("...")));
    // The dots come off before measuring because the width rule counts the title's own characters.
    // No room is held back for the dots, so the text with them may be wider than 200.
    const QString shown = shortened.chopped(3);
    QVERIFY(!shown.isEmpty());
    QVERIFY(longTitle.startsWith(shown));
    // Exactly the characters that fit: one more would overflow the label.
    QVERIFY(fm.horizontalAdvance(shown) <= 200);
    QVERIFY(fm.horizontalAdvance(longTitle.left(shown.size() + 1)) > 200);

    // Far longer titles, of narrow letters too, are cut where the label ends all the same.
    for (const QString& veryLong : {longTitle.repeated(12), QStringLiteral("il1.").repeated(80)}) {
        // "il1." repeated 80 times gives 320 narrow characters. A cut estimated from an average
        // character width would miss the label's end here, so the prefix is measured again for
        // each title.
        const QString cut = DetailsManager::TopicShorten(&label, veryLong).chopped(3);
        QVERIFY(veryLong.startsWith(cut));
        QVERIFY(fm.horizontalAdvance(cut) <= 200);
        QVERIFY(fm.horizontalAdvance(veryLong.left(cut.size() + 1)) > 200);
    }

    // The label's own margins narrow its text rectangle.
    label.setContentsMargins(0, 0, 100, 0);
    // The right margin of 100 leaves 100 of the 200 pixels. Measuring against the label's full
    // width would return the same text as before and fail the size check.
    const QString narrower = DetailsManager::TopicShorten(&label, longTitle);
    QVERIFY(narrower.size() < shortened.size());

    // A wrapping label shows the lines that fit its height.
    label.setContentsMargins(0, 0, 0, 0);
    label.setWordWrap(true);
    // Two line spacings plus 2 pixels hold two lines but not a third, so the cut must fall later
    // than on one line and still be needed.
    label.setGeometry(0, 0, 200, fm.lineSpacing() * 2 + 2);
    const QString twoLines = DetailsManager::TopicShorten(&label, longTitle);
    QVERIFY(twoLines.size() > shortened.size());
    QVERIFY(twoLines.endsWith(QStringLiteral("...")));

    // Nothing visible (a label with no room) leaves the text as it is.
    label.setGeometry(0, 0, 200, 2);
    // A height of 2 is less than one line, so no character counts as visible. The full title comes
    // back, without dots, in place of a bare "...".
    QCOMPARE(DetailsManager::TopicShorten(&label, longTitle), longTitle);
}

// The result is the text before the first T, or the whole text when there is no T. Nothing checks
// that it is a real date.
void TstMessageTexts::splitDate_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date-time") << "2026-12-01T08:30:00.123"
                               << "2026-12-01";
    QTest::newRow("date only") << "2026-12-01"
                               << "2026-12-01";
    QTest::newRow("empty") << ""
                           << "";
    // The first T is at index 4, which gives "2026". Cutting at the last one would give "2026T1".
    QTest::newRow("first T only") << "2026T1T2"
                                  << "2026";
}

void TstMessageTexts::splitDate() {
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(DetailsManager::SplitDate(raw), expected);
}

// The kind follows from the file name's extension, whatever its case. The enum travels as int, so
// the column needs no metatype for LineKind.
void TstMessageTexts::kindOf_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    using K = DetailsManager::LineKind;
    QTest::newRow("PDF in capitals") << "/files/Report.PDF" << int(K::Document);
    QTest::newRow("gif adds no line") << "/files/anim.gif" << int(K::None);
    // The extension is compared whole: jpg is a picture, while the longer spelling jpeg yields
    // None.
    QTest::newRow("jpeg is not listed") << "/files/a.jpeg" << int(K::None);
    QTest::newRow("JPG") << "/files/a.JPG" << int(K::Picture);
    QTest::newRow("png") << "/files/a.png" << int(K::Picture);
    QTest::newRow("mp3") << "/files/a.mp3" << int(K::Sound);
    QTest::newRow("MOV") << "/files/a.MOV" << int(K::Video);
    QTest::newRow("mp4") << "/files/a.mp4" << int(K::Video);
    // The search for the extension must stay within the last path part. Looking for ".pdf"
    // anywhere in the path would call this file a document.
    QTest::newRow("dot in folder only") << "/files.pdf/readme" << int(K::None);
    QTest::newRow("no extension") << "/files/readme" << int(K::None);
}

void TstMessageTexts::kindOf() {
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(int(DetailsManager::kindOf(path)), kind);
}

// A stored name is the cleaned base name, an underscore with the date down to the minute, and the
// extension. The rows cover that layout first, then the characters and lengths that must not reach
// the file system.
void TstMessageTexts::storedDocumentName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // "2020-03-05T14:30:15.123" loses its separators, seconds and fraction and becomes
    // 202003051430, which goes between "a" and ".pdf".
    QTest::newRow("the Android rule") << "a.pdf"
                                      << "2020-03-05T14:30:15.123"
                                      << "/f/x.pdf"
                                      << "a_202003051430.pdf";
    // The split is at the last dot. Splitting at the first would move "v2" behind the date.
    QTest::newRow("several dots keep the extension") << "report.v2.pdf"
                                                     << "2020-03-05T14:30:15.123"
                                                     << "/f/x.pdf"
                                                     << "report.v2_202003051430.pdf";
    // The extension is borrowed from the path with its case unchanged, so PDF stays in capitals.
    QTest::newRow("no dot: the server file's extension") << "minutes"
                                                         << "2020-03-05T14:30:15.123"
                                                         << "/f/x.PDF"
                                                         << "minutes_202003051430.PDF";
    // Four characters cannot give a stamp down to the minute. The underscore is left out along
    // with it, so the name does not end in a bare "a_".
    QTest::newRow("short date: no date part") << "a.pdf"
                                              << "2020"
                                              << "/f/x.pdf"
                                              << "a.pdf";
    QTest::newRow("folder parts dropped") << "../../etc/passwd.pdf"
                                          << "2020-03-05T14:30:15.123"
                                          << "/f/x.pdf"
                                          << "passwd_202003051430.pdf";
    // On Android and Linux a backslash is an ordinary file name character, so Qt's path functions
    // would not split here. The rule has to treat it as a separator itself.
    QTest::newRow("backslash folders dropped") << "..\\..\\win.pdf"
                                               << "2020-03-05T14:30:15.123"
                                               << "/f/x.pdf"
                                               << "win_202003051430.pdf";
    // Text from the date ends up in the file name as well, so its folder parts must go too. Of
    // this date just the x is left, and no slash reaches the result.
    QTest::newRow("a slash in the date") << "a.pdf"
                                         << "2020/../../../x12345"
                                         << "/f/x.pdf"
                                         << "a_x.pdf";
    // Nothing usable remains of "..", so the fixed name "document" steps in. The path has no
    // extension to lend and the empty date adds no stamp.
    QTest::newRow("dot-dot alone") << ".."
                                   << ""
                                   << "/f/x"
                                   << "document";
    // The refused characters are dropped and not replaced, so "a:b*?" shrinks to "ab".
    QTest::newRow("refused characters") << "a:b*?.pdf"
                                        << ""
                                        << "/f/x.pdf"
                                        << "ab.pdf";
    // A right-to-left override makes "invoice\u202Efdp.exe" display as "invoiceexe.pdf".
    QTest::newRow("bidirectional marks dropped") << QStringLiteral("invoice\u202Efdp.exe") << ""
                                                 << "/f/x.pdf"
                                                 << "invoicefdp.exe";
    // Marks are removed from the extension as well. Had U+200E stayed behind "pdf", the file would
    // carry an extension no program knows.
    QTest::newRow("isolates and marks dropped")
        << QStringLiteral("\u2066a\u2069\u200F.pdf\u200E") << ""
        << "/f/x.pdf"
        << "a.pdf";
    // The removed characters sit inside the base name and inside the extension, so cleaning just
    // the ends of the text would not pass.
    QTest::newRow("DEL, C1 controls and zero-width marks dropped")
        << QStringLiteral("no\u007F\u0085te\u200B\u2028s.p\u008Fdf") << ""
        << "/f/x.pdf"
        << "notes.pdf";
    // File systems take at most 255 bytes: the base name gives way, the date and extension stay.
    QTest::newRow("long name cut to 255 bytes")
        << QString(300, QChar(0x6587)) + QStringLiteral(".pdf") << "2020-03-05T14:30:15.123"
        << "/f/x.pdf" << QString(79, QChar(0x6587)) + QStringLiteral("_202003051430.pdf");
    // The extension with its dot may take 127 bytes, half of 255 rounded down: one dot and 126
    // letters. This keeps room for the base name even when the extension is the long part.
    QTest::newRow("long extension cut to half")
        << QStringLiteral("a.") + QString(400, QLatin1Char('x')) << ""
        << "/f/x.pdf" << QStringLiteral("a.") + QString(126, QLatin1Char('x'));
    // The tail has to go before the extension is looked up, since the last dot of the raw text is
    // followed by a mere space.
    QTest::newRow("trailing dots and spaces dropped") << "notes.pdf. . "
                                                      << ""
                                                      << "/f/x.pdf"
                                                      << "notes.pdf";
    // The last dot splits this into "plan." and "pdf". The dot left at the end of the base is
    // dropped before the stamp is joined on.
    QTest::newRow("dots before the date dropped") << "plan..pdf"
                                                  << "2020-03-05T14:30:15.123"
                                                  << "/f/x.pdf"
                                                  << "plan_202003051430.pdf";
    QTest::newRow("only dots and spaces") << " . ."
                                          << ""
                                          << "/f/x"
                                          << "document";
}

void TstMessageTexts::storedDocumentName() {
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    TestPlatform tp;
    const QString stored = DetailsManager::StoredDocumentName(name, date, path);
    QCOMPARE(stored, expected);
    const QString folder = DetailsManager::DocumentFolder();
    // The device path is mapped below the test platform's root. Checking both ends shows that the
    // folder keeps its Android form and that the test stays out of the real storage.
    QVERIFY(folder.endsWith(QStringLiteral("/storage/emulated/0/ZuvoApp/")));
    QVERIFY(folder.startsWith(tp.files->deviceRoot()));
    // A slash left in the stored name would move absolutePath() to another folder. cleanPath()
    // drops the closing slash of the folder, so one is added on both sides.
    QCOMPARE(QFileInfo(folder + stored).absolutePath() + QLatin1Char('/'),
             QDir::cleanPath(folder) + QLatin1Char('/'));
}

// Fills in the body alone and leaves the other fields of Reply at their defaults, so the cases
// below differ in their text and in nothing else.
static Reply replyOf(const char* body) {
    Reply r;
    r.bytes = body;
    return r;
}

void TstMessageTexts::unreadCounts() {
    const UnreadCounts a = UnreadCounts::fromReply(replyOf("[0,2,0,1,3]"));
    QVERIFY(a.valid);
    // Both bounds of sum() are included: in [0,2,0,1,3] places 0 and 1 give 0 + 2, and places 2
    // and 3 give 0 + 1. The fifth number is the total and is read separately.
    QCOMPARE(a.sum(0, 1), 2);
    QCOMPARE(a.sum(2, 3), 1);
    QCOMPARE(a.totalText(), QStringLiteral("3"));
    QVERIFY(!a.nonZero(0));
    QVERIFY(a.nonZero(1));
    // The counts may also come as an object. Its values take the same five places, so cm and cs
    // give the sum 1 + 0.
    const UnreadCounts o =
        UnreadCounts::fromReply(replyOf(R"({"cm":1,"cs":0,"sm":0,"ss":0,"total":1})"));
    QVERIFY(o.valid);
    QCOMPARE(o.sum(0, 1), 1);
    QCOMPARE(o.totalText(), QStringLiteral("1"));
    // A list of the wrong length and a body that is not JSON both give valid == false, which lets
    // a caller tell a bad reply from five real zeros.
    QVERIFY(!UnreadCounts::fromReply(replyOf("[1,2]")).valid);
    QVERIFY(!UnreadCounts::fromReply(replyOf("<html>")).valid);
}

// Compares whole byte strings, so key names, key order and the unescaped UTF-8 of the name are all
// fixed. Two options chosen by one user become two full objects.
void TstMessageTexts::surveyBody() {
    surveyDTO d;
    d.surveyOptions.append(messageSurvey{0, 12, QStringLiteral("s1001"), QStringLiteral("Amy 王")});
    d.surveyOptions.append(messageSurvey{0, 14, QStringLiteral("s1001"), QStringLiteral("Amy 王")});
    QCOMPARE(toJson(d),
             QByteArray(
                 R"({"surveyOptions":[{"Id":0,"optionId":12,"userId":"s1001","userName":"Amy 王"},)"
                 R"({"Id":0,"optionId":14,"userId":"s1001","userName":"Amy 王"}]})"));
    // With no choice made the key stays and holds an empty array; it is not left out.
    QCOMPARE(toJson(surveyDTO{}), QByteArray(R"({"surveyOptions":[]})"));
}

// The labels need a QApplication, which this macro creates in a widgets build. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstMessageTexts)
#include "tst_message_texts.moc"
