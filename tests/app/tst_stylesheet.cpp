// The style sheet applied by scope: each rule still styles exactly what it selects.
#include "app/ui/StyleSheet.h"
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace zuvo;

// The tests split a style sheet into app-wide rules and rules kept under the "#Name" they start
// with, then check the pieces as text and the result on real widgets. splitStyleSheet does the
// sorting, baseFont reads a font from the app-wide part, and installStyleSheet has to run before
// styleScreen gives a screen its own rules. The last test leaves scoping aside: it reads the app's
// real sheet from the source tree and measures the contrast of its colour pairs.
class TestStyleSheet : public QObject {
    Q_OBJECT
  private slots:
    void splitByLeadingName() {
        // The first rule has two selectors with different homes, so it must be split at the comma
        // and its body repeated for each. "#Messages" checks that a name is compared whole and not
        // by its beginning.
        const ScopedStyleSheet s = splitStyleSheet(QStringLiteral(
            "/* look */ #Message QLabel[role=\"t\"], QLabel { color: red; }\n"
            "#Progress > QWidget { margin: 1px; } #Messages QLabel { color: blue; }\n"
            "#Message:disabled { color: grey; }"));
        QCOMPARE(s.global, QStringLiteral("QLabel { color: red; }\n"));
        // Rules for one name are joined in the order of the sheet, which matters because a later
        // rule wins over an equal earlier one.
        QCOMPARE(s.scoped.value("Message"),
                 QStringLiteral("#Message QLabel[role=\"t\"] { color: red; }\n"
                                "#Message:disabled { color: grey; }\n"));
        QCOMPARE(s.scoped.value("Progress"),
                 QStringLiteral("#Progress > QWidget { margin: 1px; }\n"));
        QCOMPARE(s.scoped.value("Messages"), QStringLiteral("#Messages QLabel { color: blue; }\n"));
    }

    // Where one selector goes: the leading "#Name" must end at the selector's end, a space,
    // ">" or a pseudo-state; anything else keeps the rule app-wide.
    void scopeOfSelector_data() {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("scope");
        QTest::newRow("alone") << "#Login"
                               << "Login";
        QTest::newRow("descendant") << "#Login QLabel"
                                    << "Login";
        QTest::newRow("child, no space") << "#Login>QLabel"
                                         << "Login";
        QTest::newRow("pseudo-state") << "#Login:hover"
                                      << "Login";
        QTest::newRow("digits and underscore") << "#Page_2 QLabel"
                                               << "Page_2";
        // The name is followed directly by a class, which is not one of the accepted endings, so
        // the rule stays app-wide, where it still applies.
        QTest::newRow("class after the name") << "#Login.QLabel"
                                              << "";
        QTest::newRow("attribute after the name") << "#Login[role=\"x\"]"
                                                  << "";
        QTest::newRow("name starts with a digit") << "#2Page QLabel"
                                                  << "";
        QTest::newRow("bare hash") << "# Login"
                                   << "";
        QTest::newRow("name later in the selector") << "QWidget #Login"
                                                    << "";
    }
    void scopeOfSelector() {
        QFETCH(QString, selector);
        QFETCH(QString, scope);
        const ScopedStyleSheet s = splitStyleSheet(selector + QStringLiteral(" { color: red; }"));
        const QString rule = selector + QStringLiteral(" { color: red; }\n");
        // An empty scope in the data means app-wide. The other side is checked as well, so that a
        // rule is neither lost nor applied twice.
        if (scope.isEmpty()) {
            QCOMPARE(s.global, rule);
            QVERIFY(s.scoped.isEmpty());
        } else {
            QVERIFY(s.global.isEmpty());
            QCOMPARE(s.scoped.value(scope), rule);
        }
    }

    void commentsAreDropped() {
        const ScopedStyleSheet s = splitStyleSheet(
            QStringLiteral("/* a { b } */QLabel /* inside */ { color: red; /* x */ }\n"
                           "/* never closed QPushButton { color: blue; }"));
        // The braces in the first comment must not be read as a rule. Cutting out the one in the
        // body leaves the spaces on both sides of it, hence two before the brace, and the unclosed
        // comment swallows everything to the end.
        QCOMPARE(s.global, QStringLiteral("QLabel { color: red;  }\n"));
    }

    void baseFontFollowsTheWidgetRule() {
        const QFont app = QApplication::font();
        const QFont f = baseFont(
            splitStyleSheet(
                QStringLiteral(
                    "QWidget[role=\"x\"] { font-size: 9px; }\n"
                    "QWidget { font-family: \"Noto Sans CJK TC\", sans-serif; font-size: 30px; }"))
                .global);
        // The whole list is kept in order, without quotes, so the fallback family still serves
        // where the first is not installed.
        QCOMPARE(f.families(), QStringList({"Noto Sans CJK TC", "sans-serif"}));
        QCOMPARE(f.pixelSize(), 30);
        // No plain "QWidget" rule, or sizes that are not pixels: the application's font stays.
        QCOMPARE(baseFont(QStringLiteral("QWidget[role=\"x\"] { font-size: 9px; }\n")), app);
        QCOMPARE(baseFont(QStringLiteral("QLabel { font-size: 9px; }\n")), app);
        QCOMPARE(baseFont(QStringLiteral("QWidget { font-size: 2em; }\n")).pixelSize(),
                 app.pixelSize());
    }

    void scopedRulesStyleTheirScreenOnly() {
        // The three sizes tell which rule won: 11 is app-wide, 33 needs the Message screen, and 44
        // also needs the Inner widget within it.
        installStyleSheet(QStringLiteral("QLabel { font-size: 11px; }\n"
                                         "#Message QLabel[role=\"t\"] { font-size: 33px; }\n"
                                         "#Message #Inner QLabel { font-size: 44px; }"));
        // Builds the same tree under either name, so the name of the root is the one thing that
        // can make the fonts differ.
        auto build = [](const QString& name) {
            auto* root = new QWidget;
            root->setObjectName(name);
            auto* lay = new QVBoxLayout(root);
            auto* titled = new QLabel(QStringLiteral("a"), root);
            titled->setProperty("role", "t");
            auto* inner = new QWidget(root);
            inner->setObjectName(QStringLiteral("Inner"));
            auto* deep = new QLabel(QStringLiteral("b"), inner);
            lay->addWidget(titled);
            lay->addWidget(inner);
            // The root must have its name by now, since the scoped rules are looked up by it.
            // Showing the tree afterwards makes Qt polish the widgets, so their fonts are settled
            // when they are read.
            styleScreen(root);
            root->show();
            return std::make_tuple(root, titled, deep);
        };
        auto [message, mTitled, mDeep] = build(QStringLiteral("Message"));
        auto [other, oTitled, oDeep] = build(QStringLiteral("Progress"));
        QCOMPARE(mTitled->font().pixelSize(), 33);
        QCOMPARE(mDeep->font().pixelSize(), 44);
        // This label has the same role as its twin in Message and still gets the app-wide size.
        QCOMPARE(oTitled->font().pixelSize(), 11);
        QCOMPARE(oDeep->font().pixelSize(), 11);
        delete message;
        delete other;
        // The application's sheet outlives this test, so it is cleared to keep it off the widgets
        // of later ones.
        qApp->setStyleSheet(QString());
    }

    // Every rule of the app's sheet that gives a text colour and an opaque background (or a
    // gradient) stands out by 4.5:1 (3:1 for large text: 48 units, or 38 bold); the colour of
    // the app's base text on its screens too. Text over a translucent fill is measured where it
    // is drawn, by the accessibility walk.
    void textColourPairsOfTheSheetStandOut() {
        QFile f(qEnvironmentVariable("ZUVO_SOURCE_DIR") +
                QStringLiteral("/src/app/resources/zuvo.qss"));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QString qss = QString::fromUtf8(f.readAll());
        qss.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                      QRegularExpression::DotMatchesEverythingOption));
        auto lum = [](const QColor& c) {
            auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        // The lighter colour goes on top, so the order of the arguments does not matter: black and
        // white give 1.05 / 0.05 = 21, equal colours give 1.
        auto ratio = [&](const QColor& a, const QColor& b) {
            const double la = lum(a), lb = lum(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // Takes the text before a brace as the selector and everything up to the next closing
        // brace as the body, which works as long as blocks are not nested.
        const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
        const QRegularExpression hex(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
        QStringList faults;
        int pairs = 0;
        // Starts above 21, the highest ratio there is, so the first pair measured replaces it.
        double lowest = 100;
        for (auto it = rule.globalMatch(qss); it.hasNext();) {
            const auto m = it.next();
            QHash<QString, QString> decl;
            for (const QString& d : m.captured(2).split(u';')) {
                const qsizetype colon = d.indexOf(u':');
                // Splits at the first colon, so a value with a colon of its own stays whole. The
                // blank piece after the last semicolon has no colon and is skipped.
                if (colon > 0) decl[d.left(colon).trimmed()] = d.mid(colon + 1).trimmed();
            }
            const QString colour = decl.value(QStringLiteral("color"));
            const QString fill = decl.value(QStringLiteral("background"));
            if (!QColor::isValidColorName(colour) || fill.isEmpty() || fill.startsWith(u"rgba") ||
                fill == u"transparent" || fill == u"none")
                continue;
            // A gradient yields one colour for each stop written in six digits, and the text has
            // to stand out from each of them.
            QList<QColor> under;
            for (auto h = hex.globalMatch(fill); h.hasNext();)
                under << QColor(h.next().captured(0));
            // Cuts off the "px" to get the number; a rule without a size counts as 30.
            const int px =
                decl.value(QStringLiteral("font-size"), QStringLiteral("30px")).chopped(2).toInt();
            const bool bold = decl.value(QStringLiteral("font-weight")) == u"bold";
            // At 38 units, bold text needs 3.0 but normal text still needs 4.5; from 48 on, the
            // weight no longer matters.
            const double need = (px >= 48 || (bold && px >= 38)) ? 3.0 : 4.5;
            for (const QColor& bg : under) {
                const double r = ratio(QColor(colour), bg);
                ++pairs;
                lowest = std::min(lowest, r);
                if (r < need)
                    faults << QStringLiteral("%1: %2 on %3 %4:1")
                                  .arg(m.captured(1).simplified().left(90), colour, bg.name())
                                  .arg(r, 0, 'f', 2);
            }
        }
        // Without this the test would pass on an empty harvest, for instance if the patterns
        // stopped matching the sheet.
        QVERIFY(pairs > 20);
        qInfo("%d text colour pairs in the sheet, lowest %.2f:1", pairs, lowest);
        // Faults are gathered and reported together, so one run names each failing rule with its
        // colours and ratio.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
