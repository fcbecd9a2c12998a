// The rich label (colour and link tags only, everything else shown as text) and the localiser.
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "testsupport/TestPlatform.h"
#include <QTest>
#include <QTextDocument>
#include <cmath>

using namespace zuvo;

namespace {
// The label tests store text in a ZLabel, then read its HTML back through a QTextDocument, so what
// gets compared is what a reader would see and not the markup. Most come in pairs: a _data slot
// fills rows, and the slot of the same name runs once for each row. A TestPlatform built before
// each run holds the session language, which decides the localisers' text, and the list of opened
// addresses, which the link tests read. The last test compares pixmap cache keys to tell a kept
// round photo from a new one.
QString shown(const ZLabel& label) {
    QTextDocument doc;
    doc.setHtml(label.text());
    return doc.toPlainText();
}
} // namespace

class TestLabels : public QObject {
    Q_OBJECT
    std::unique_ptr<TestPlatform> tp;

  private slots:
    // QTest calls this before each data row as well as each plain test, so a language set or an
    // address opened in one row cannot leak into the next.
    void init() { tp = std::make_unique<TestPlatform>(); }
    void cleanup() { tp.reset(); }

    void rendersOnlyOurTags_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("visible");
        QTest::newRow("colour tag") << "<color=#F56511FF>Pending</color>"
                                    << "Pending";
        QTest::newRow("six-digit colour") << "a<color=#0086E5>b</color>c"
                                          << "abc";
        QTest::newRow("bold from the server") << "<b>bold</b>"
                                              << "<b>bold</b>";
        QTest::newRow("script from the server") << "<script>alert(1)</script>"
                                                << "<script>alert(1)</script>";
        QTest::newRow("image with handler") << "<img src=x onerror=alert(1)>"
                                            << "<img src=x onerror=alert(1)>";
        QTest::newRow("entity stays text") << "Tom &amp; Jerry &lt;"
                                           << "Tom &amp; Jerry &lt;";
        // The opening tag is not recognised and stays as text, yet the closing tag is still
        // dropped, so the visible text ends at "x".
        QTest::newRow("named colour is not ours") << "<color=red>x</color>"
                                                  << "<color=red>x";
        QTest::newRow("attribute inside colour tag") << "<color=#FF0000 onclick=x>y</color>"
                                                     << "<color=#FF0000 onclick=x>y";
        QTest::newRow("link tag") << "Go <link=https://a.example/x>here</link>."
                                  << "Go here.";
        QTest::newRow("markup inside a link") << "<link=https://a.example><i>x</i></link>"
                                              << "<i>x</i>";
        // The tag is taken up to its ">", quote included, and vanishes; the script after it must
        // come out as plain characters. A raw quote in the href would end the attribute early.
        QTest::newRow("quote breaking out of a link")
            << "<link=https://a.example/\"><script>x</script>"
            << "<script>x</script>";
        // HTML folds a plain newline into a space, so the label has to turn it into a real break
        // for toPlainText to give "\n" back.
        QTest::newRow("line break") << "one\ntwo"
                                    << "one\ntwo";
        QTest::newRow("Chinese") << "<color=#14B830FF>進行中</color>"
                                 << "進行中";
    }
    void rendersOnlyOurTags() {
        QFETCH(QString, stored);
        QFETCH(QString, visible);
        ZLabel label;
        label.setStoredText(stored);
        QCOMPARE(label.storedText(), stored);
        // Both ways of reading the label give back the stored string with its tags, not the HTML
        // made from it.
        QCOMPARE(textOf(&label), stored);
        QCOMPARE(shown(label), visible);
        const QString html = label.text();
        // The visible text alone does not tell how the HTML is built, so the HTML is searched as
        // well. An escaped tag begins with "&lt;" and cannot match these patterns.
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!html.contains("<b>") && !html.contains("<img") && !html.contains("<i>"));
        // An escaped bracket would read "onclick=x&gt;", so a match here would mean that the tag
        // got through raw.
        QVERIFY(!html.contains("onclick=x>") && !html.contains("\"><"));
    }

    // A tag's colour is drawn in the same hue, deep enough to read on white (the palette's
    // bright orange, green, blue and red are not: 3.1, 2.7, 3.8 and 4.0 to 1); a colour that
    // reads already is drawn as given.
    void colourTagIsReadableColour_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("kept");
        QTest::newRow("orange") << "#F56511FF" << false;
        QTest::newRow("green") << "#14B830FF" << false;
        QTest::newRow("blue") << "#0086E5FF" << false;
        QTest::newRow("red, six digits") << "#ff0000" << false;
        QTest::newRow("grey") << "#656565FF" << true;
        QTest::newRow("dark") << "#333333" << true;
    }
    void colourTagIsReadableColour() {
        QFETCH(QString, tag);
        QFETCH(bool, kept);
        // The tags carry their alpha last, but QColor reads nine characters as #AARRGGBB. Keeping
        // seven turns "#F56511FF" into "#F56511", the colour without its alpha.
        const QColor given(tag.left(7));
        const QColor shown = ZLabel::shownColour(given);
        // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted,
        // giving 0 for black and 1 for white.
        auto lum = [](const QColor& c) {
            auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        // White has luminance 1, hence 1.05 on top. The test passes up to a luminance of about
        // 0.183; pure red has 0.2126, which gives 1.05 / 0.2626 = 4.0, so it has to be darkened.
        QVERIFY2(1.05 / (lum(shown) + 0.05) >= 4.5, qPrintable(shown.name()));
        // A colour that reads already must come back unchanged. For the others, a few degrees of
        // hue are allowed, since whole channel values from 0 to 255 cannot hold a hue exactly once
        // it is darkened.
        if (kept)
            QCOMPARE(shown.rgb(), given.rgb());
        else
            QVERIFY2(qAbs(shown.hslHue() - given.hslHue()) <= 4, qPrintable(shown.name()));
        const QString html = ZLabel::toHtml("<color=" + tag + ">Pending</color>");
        // The HTML must carry the very colour that shownColour returns, at full alpha, whether the
        // tag gave eight digits or six.
        QVERIFY2(html.contains(QStringLiteral("rgba(%1,%2,%3,1.000)")
                                   .arg(shown.red())
                                   .arg(shown.green())
                                   .arg(shown.blue())),
                 qPrintable(html));
        QVERIFY(!html.contains("<color"));
    }

    // The address may be bare or in either kind of quotes. The "&" in the second must come back as
    // stored, not as "&amp;", because this is the string that gets opened.
    void listsLinks() {
        ZLabel label(QStringLiteral("See <link=https://a.example/x>one</link>, "
                                    "<link=\"https://b.example/?q=1&r=2\">two</link> and "
                                    "<link='http://c.example'>three</link>."));
        QCOMPARE(label.links(), QStringList({"https://a.example/x", "https://b.example/?q=1&r=2",
                                             "http://c.example"}));
        QCOMPARE(shown(label), QString("See one, two and three."));
        QCOMPARE(ZLabel(QStringLiteral("<b>no links</b>")).links(), QStringList());
    }

    void opensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://school.example/faq?a=1" << true;
        QTest::newRow("http") << "http://school.example" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://school.example" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("javascript with spaces and case") << "  JavaScript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:text/html,<script>x</script>" << false;
        // The scheme is right but the host between the slashes is empty, so checking the scheme
        // alone would let this through.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "/api/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void opensOnlyWebAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        ZLabel label;
        label.activateLink(url);
        QCOMPARE(tp->device.openedUrls.size(), opened ? 1 : 0);
        if (opened) QCOMPARE(tp->device.openedUrls[0], url.trimmed());
    }

    // Emitting the signal stands in for a tap and checks that the label has connected it to
    // activateLink's rules: of the two addresses, only the first is opened.
    void tappedLinkOpens() {
        ZLabel label(QStringLiteral("<link=https://a.example>a</link>"));
        emit label.linkActivated(label.links().first());
        emit label.linkActivated(QStringLiteral("javascript:alert(1)"));
        QCOMPARE(tp->device.openedUrls, QStringList({"https://a.example"}));
    }

    void localiserPicksLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 0 << "First line\nsecond";
        QTest::newRow("Traditional") << 1 << "第一行\n第二行";
        QTest::newRow("Simplified") << 2 << "第一行\n第二行简";
        QTest::newRow("other keeps the label's text") << 3 << "as built";
    }
    void localiserPicksLanguage() {
        QFETCH(int, language);
        QFETCH(QString, text);
        // The language is set before the localiser is built, because its constructor already puts
        // the text in the label; nothing is shown in this test.
        tp->session->Language = language;
        for (bool rich : {false, true}) {
            std::unique_ptr<QLabel> label(rich ? new ZLabel : new QLabel);
            setTextOf(label.get(), QStringLiteral("as built"));
            // The texts hold a backslash and an "n" as two characters, and the localiser must turn
            // them into one line break.
            auto* loc = new SetLanguage(label.get(), QStringLiteral("First line\\nsecond"),
                                        QStringLiteral("第一行\\n第二行"),
                                        QStringLiteral("第一行\\n第二行简"));
            QCOMPARE(textOf(label.get()), text);
            QCOMPARE(SetLanguage::of(label.get()), loc);
        }
    }

    void localiserFollowsLanguageWhenShown() {
        QWidget screen;
        auto* label = new QLabel(&screen);
        new SetLanguage(label, "Hello", "你好", "你好简");
        // No language has been set yet, so this relies on a new test session starting in
        // Traditional Chinese, language 1.
        QCOMPARE(label->text(), QString("你好"));
        tp->session->Language = 0;
        // The screen is never shown, so the label never becomes visible. Being shown relative to
        // its parent must be enough for the localiser to pick up the new language.
        label->hide();
        label->show();
        QCOMPARE(label->text(), QString("Hello"));
        QCOMPARE(label->accessibleName(), QString("Hello"));
        tp->session->Language = 2;
        // Here the label is not hidden and shown again; applyLanguage alone has to reach the
        // localisers under the screen.
        applyLanguage(&screen);
        QCOMPARE(label->text(), QString("你好简"));
    }

    void localisersFromLayoutProperties() {
        QWidget screen;
        auto* title = new QLabel(&screen);
        title->setProperty("English", "Title");
        title->setProperty("TWChinese", "標題");
        title->setProperty("CNChinese", "标题");
        new QLabel(&screen); // no texts: no localiser
        tp->session->Language = 0;
        const auto all = attachLocalisers(&screen);
        QCOMPARE(all.size(), 1);
        QCOMPARE(title->text(), QString("Title"));
        // The second call hands back the localiser that is there already, hence a size of 1 and
        // not 0.
        QCOMPARE(attachLocalisers(&screen).size(), 1); // attaching again adds none
        QCOMPARE(screen.findChildren<SetLanguage*>().size(), 1);
    }

    // Every screen that shows the user's photo asks for it again; the same photo at the same
    // size must come back as the same pixmap, or what Qt derives from each new one piles up
    // in its pixmap cache screen after screen.
    void roundPhotoIsKeptPerPhotoAndSize() {
        // The photo is wider than it is high, so the square result also shows that the shape of
        // the source does not matter.
        QImage photo(80, 60, QImage::Format_ARGB32);
        photo.fill(Qt::red);
        const QPixmap a = roundPhoto(photo, 64);
        QCOMPARE(a.size(), QSize(64, 64));
        QCOMPARE(a.toImage().pixelColor(32, 32), QColor(Qt::red));
        // This pixel lies about 44 from the centre at (32, 32), well beyond the radius of 32.
        QCOMPARE(a.toImage().pixelColor(1, 1).alpha(), 0); // outside the circle
        // Equal cache keys mean that both pixmaps share the same data; equal pixels alone would
        // not prove that.
        QCOMPARE(roundPhoto(photo, 64).cacheKey(), a.cacheKey());
        QVERIFY(roundPhoto(photo, 40).cacheKey() != a.cacheKey());
        QImage other = photo;
        other.fill(Qt::blue); // a new photo (the copy detaches)
        const QPixmap b = roundPhoto(other, 64);
        QVERIFY(b.cacheKey() != a.cacheKey());
        QCOMPARE(b.toImage().pixelColor(32, 32), QColor(Qt::blue));
    }
};

// QTEST_MAIN creates the application object that widgets and pixmaps need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
