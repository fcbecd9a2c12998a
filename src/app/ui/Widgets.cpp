/*
 * Finds, reads, writes and restyles widgets for code that holds them only as QWidget pointers or
 * knows them by name. textOf() and setTextOf() try one widget class after another, widgetAtPath()
 * walks the object tree one path part at a time, and setStyleProperty() makes a changed property
 * show in the drawing. A null widget is accepted throughout and gives an empty result or no
 * action. No state is kept between calls.
 */
#include "Widgets.h"
#include "ZLabel.h"
#include "app/Texts.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

namespace zuvo {

void reportMissingWidget(const QObject* root, const QString& name) {
    const QString line = QStringLiteral("Missing widget \"%1\" in %2")
                             .arg(name, root ? root->objectName() : QStringLiteral("(none)"));
    // Logged before qFatal(), which ends the process, so the log names the widget in developer
    // builds too.
    logError(line);
#ifdef ZUVO_DEVELOPER_BUILD
    qFatal("%s", qPrintable(line));
#endif
}

QString textOf(const QWidget* w) {
    if (!w) return {};
    // ZLabel is a QLabel, so it has to be tested first: the QLabel branch would return the
    // generated HTML instead of the stored text.
    if (auto* z = qobject_cast<const ZLabel*>(w)) return z->storedText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    return {};
}

void setTextOf(QWidget* w, const QString& text) {
    if (!w) return;
    if (auto* z = qobject_cast<ZLabel*>(w))
        z->setStoredText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
        b->setAccessibleName(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
}

QWidget* widgetAtPath(QWidget* root, const QString& path) {
    QObject* node = root;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!node) return nullptr;
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        QObject* found = nullptr;
        // The position counts hidden widget children too, but not layouts or other plain objects;
        // a negative number or one past the end leaves found null.
        if (isIndex) {
            int i = 0;
            for (QObject* c : node->children())
                if (c->isWidgetType() && i++ == index) {
                    found = c;
                    break;
                }
        } else if (node->objectName() == part && node == root) {
            // A path may begin with the root's own name, which findChildren() would miss because
            // it looks only at descendants.
            found = node;
        } else {
            // Prefer a visible match: screens keep hidden templates and overlays by the same name.
            const auto all = node->findChildren<QWidget*>(part);
            for (QWidget* w : all)
                if (w->isVisible()) {
                    found = w;
                    break;
                }
            if (!found && !all.isEmpty()) found = all.first();
        }
        node = found;
    }
    return qobject_cast<QWidget*>(node);
}

QRect touchArea(const QRect& drawn) {
    const int dw = std::max(0, MinTouch - drawn.width());
    const int dh = std::max(0, MinTouch - drawn.height());
    // An odd shortfall puts the spare unit on the right or bottom: 61 wide lacks 27, so the left
    // edge moves 13 and the right 14, giving 88.
    return drawn.adjusted(-dw / 2, -dh / 2, dw - dw / 2, dh - dh / 2);
}

void setAccessible(QWidget* w, const QString& name) {
    if (w) w->setAccessibleName(name);
}

void setStyleProperty(QWidget* w, const char* name, const QVariant& value, bool children) {
    if (!w || w->property(name) == value) return;
    w->setProperty(name, value);
    if (!w->testAttribute(Qt::WA_WState_Polished)) return;
    QStyle* style = w->style();
    // Qt does not match property selectors again when a property changes; unpolishing and
    // polishing makes the style do so.
    style->unpolish(w);
    style->polish(w);
    if (children)
        for (QWidget* c : w->findChildren<QWidget*>()) {
            style->unpolish(c);
            style->polish(c);
        }
    w->update();
}

void showMissingFields(QLabel* notice, const QStringList& missing) {
    if (!notice) return;
    if (missing.isEmpty()) {
        notice->hide();
        return;
    }
    const QString cjkList = missing.join(QStringLiteral("、"));
    notice->setText(tr3(QStringLiteral("Please fill in: ") + missing.join(QStringLiteral(", ")) +
                            QStringLiteral("."),
                        QStringLiteral("請填寫：") + cjkList + QStringLiteral("。"),
                        QStringLiteral("请填写：") + cjkList + QStringLiteral("。")));
    notice->show();
}

} // namespace zuvo
