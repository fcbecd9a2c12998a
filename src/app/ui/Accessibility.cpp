#include "Accessibility.h"
#include "Widgets.h"
#include "ZLabel.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFocusFrame>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>

namespace zuvo {

namespace {

// `w`'s rectangle in its window, cut to what its parents leave in view.
QRect clippedInWindow(const QWidget* w) {
    const QWidget* top = w->window();
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r & top->rect();
}

// A label's text as read out: a rich label's stored text without its tags.
QString plainTextOf(const QLabel* l) {
    if (!qobject_cast<const ZLabel*>(l)) return l->text();
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return textOf(l).remove(tags);
}

bool related(const QWidget* a, const QWidget* b) {
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// The widgets Qt lists as accessible children, less those hidden under a pop-up.
QList<QWidget*> reachableChildren(const QWidget* parent) {
    QList<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || qobject_cast<QFocusFrame*>(c) || qobject_cast<QMenu*>(c) ||
            c->objectName() == QLatin1String("qt_rubberband"))
            continue;
        if (hiddenUnderOther(c)) continue;
        out << c;
    }
    return out;
}

// What a button made of labels (a row, a cell, a tab) shows, in order: its name when it has
// none of its own.
QString shownTextsOf(const QWidget* button) {
    QStringList parts;
    for (const QLabel* l : button->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(button)) continue;
        const QString t = l->accessibleName().isEmpty() ? plainTextOf(l) : l->accessibleName();
        if (!t.trimmed().isEmpty()) parts << t.simplified();
    }
    return parts.join(QStringLiteral(", "));
}

// A plain container: its children less those a pop-up covers, at the drawn place.
class ContainerAccessible : public QAccessibleWidget {
  public:
    explicit ContainerAccessible(QWidget* w) : QAccessibleWidget(w) {}
    int childCount() const override { return int(reachableChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> kids = reachableChildren(widget());
        return index >= 0 && index < kids.size()
                   ? QAccessible::queryAccessibleInterface(kids[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        return int(reachableChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
    QRect rect() const override {
        return widget()->isVisible() ? shownScreenRect(widget()) : QRect();
    }
};

// Buttons, check boxes and radio buttons: Qt's own report, with a tab row's current tab
// reported selected and the drawn place in a scaled window.
class ButtonAccessible : public QAccessibleWidget {
  public:
    explicit ButtonAccessible(QAbstractButton* b) : QAccessibleWidget(b, roleOf(b)) {}
    // Asked each time: the style role that makes a button a tab may come after it is made.
    QAccessible::Role role() const override { return roleOf(button()); }

    static QAccessible::Role roleOf(const QAbstractButton* b) {
        if (isTabButton(b)) return QAccessible::PageTab;
        if (qobject_cast<const QCheckBox*>(b)) return QAccessible::CheckBox;
        if (qobject_cast<const QRadioButton*>(b)) return QAccessible::RadioButton;
        return QAccessible::PushButton;
    }
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        QString name = widget()->accessibleName();
        if (name.isEmpty()) {
            // A single "&" marks a shortcut letter; "&&" is a shown "&".
            name = button()->text();
            name.replace(QLatin1String("&&"), QStringLiteral("\x01"));
            name.remove(QLatin1Char('&'));
            name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        if (name.isEmpty()) name = widget()->toolTip();
        if (name.isEmpty()) name = shownTextsOf(widget());
        return name;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (b->isDown()) s.pressed = true;
        if (isTabButton(b)) {
            s.selectable = true;
            s.selected = !b->isEnabled() || b->isChecked();
            s.disabled = false;
        }
        return s;
    }
    QRect rect() const override {
        return widget()->isVisible() ? shownScreenRect(widget()) : QRect();
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            if (widget()->isEnabled()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* appFactory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("QPushButton") || className == QLatin1String("QCheckBox") ||
        className == QLatin1String("QRadioButton"))
        return new ButtonAccessible(static_cast<QAbstractButton*>(w));
    if (className == QLatin1String("QWidget") || className == QLatin1String("QFrame"))
        return new ContainerAccessible(w);
    return nullptr;
}

} // namespace

bool isTabButton(const QWidget* w) {
    const QByteArray role = w ? w->property("role").toByteArray() : QByteArray();
    return role == "tab" || role == "rectab" || role == "pageTab";
}

bool hiddenUnderOther(const QWidget* w) {
    if (!w->isVisible() || w->isWindow()) return false;
    const QRect r = clippedInWindow(w);
    if (r.width() < 3 || r.height() < 3) return false; // scrolled out of view: still reachable
    QWidget* top = w->window();
    const QPoint points[] = {r.center(), r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1),
                             r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1)};
    for (const QPoint& p : points) {
        const QWidget* hit = top->childAt(p);
        if (!hit || related(hit, w)) return false;
    }
    return true;
}

QRect shownScreenRect(const QWidget* w) {
    const QWidget* top = w->window();
    const QRect inTop(w->mapTo(top, QPoint(0, 0)), w->size());
    if (QGraphicsProxyWidget* proxy = top->graphicsProxyWidget())
        if (QGraphicsScene* scene = proxy->scene(); scene && !scene->views().isEmpty()) {
            QGraphicsView* view = scene->views().constFirst();
            const QRect inView =
                view->viewportTransform().mapRect(proxy->mapRectToScene(QRectF(inTop))).toRect();
            return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
        }
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(appFactory);
}

} // namespace zuvo
