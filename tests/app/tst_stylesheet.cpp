// The style sheet applied by scope: each rule still styles exactly what it selects.
#include "app/ui/StyleSheet.h"
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zuvo;

class TestStyleSheet : public QObject {
    Q_OBJECT
  private slots:
    void splitByLeadingName() {
        const ScopedStyleSheet s = splitStyleSheet(QStringLiteral(
            "/* look */ #Message QLabel[role=\"t\"], QLabel { color: red; }\n"
            "#Progress > QWidget { margin: 1px; } #Messages QLabel { color: blue; }\n"
            "#Message:disabled { color: grey; }"));
        QCOMPARE(s.global, QStringLiteral("QLabel { color: red; }\n"));
        QCOMPARE(s.scoped.value("Message"),
                 QStringLiteral("#Message QLabel[role=\"t\"] { color: red; }\n"
                                "#Message:disabled { color: grey; }\n"));
        QCOMPARE(s.scoped.value("Progress"),
                 QStringLiteral("#Progress > QWidget { margin: 1px; }\n"));
        QCOMPARE(s.scoped.value("Messages"), QStringLiteral("#Messages QLabel { color: blue; }\n"));
    }

    void scopedRulesStyleTheirScreenOnly() {
        installStyleSheet(QStringLiteral("QLabel { font-size: 11px; }\n"
                                         "#Message QLabel[role=\"t\"] { font-size: 33px; }\n"
                                         "#Message #Inner QLabel { font-size: 44px; }"));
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
            styleScreen(root);
            root->show();
            return std::make_tuple(root, titled, deep);
        };
        auto [message, mTitled, mDeep] = build(QStringLiteral("Message"));
        auto [other, oTitled, oDeep] = build(QStringLiteral("Progress"));
        QCOMPARE(mTitled->font().pixelSize(), 33);
        QCOMPARE(mDeep->font().pixelSize(), 44);
        QCOMPARE(oTitled->font().pixelSize(), 11);
        QCOMPARE(oDeep->font().pixelSize(), 11);
        delete message;
        delete other;
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
