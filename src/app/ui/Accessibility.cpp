#include "Accessibility.h"
#include "Widgets.h"
#include "ZLabel.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QFocusFrame>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextEdit>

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

// A widget Tab may stop at, by the rules Qt's own focus chain uses.
bool tabStop(const QWidget* w, const QWidget* top) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
           w->window() == top && w->isVisibleTo(top) && w->isEnabled();
}

// The next Tab stop after `from` in its window's focus chain (a ring), in either direction;
// with `skipBehind`, stops behind a pop-up are passed over.
QWidget* nextStop(QWidget* from, bool forward, bool skipBehind) {
    const QWidget* top = from->window();
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (tabStop(w, top) && !(skipBehind && behindPopUp(w))) return w;
    }
}

// An input that types a tab character instead of passing the focus on.
bool takesTab(const QWidget* w) {
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->tabChangesFocus() && !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    return false;
}

void focusOn(QWidget* w, Qt::FocusReason why) {
    w->setFocus(why);
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w);
}

// Keeps keyboard focus inside an open pop-up. Qt's Tab order does not know what is drawn over
// what, so the keys are looked at before the focused widget gets them.
class FocusKeeper : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        QWidget* top = w->window();
        QWidget* focus = top->focusWidget();
        // A key goes to the focused widget (or the window) first, then to its parents: act once.
        if (w != (focus ? focus : top)) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool tab = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                         (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab);
        const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        const Qt::FocusReason why = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        if (focus && behindPopUp(focus)) {
            // A pop-up opened over the focused control: no key reaches it; the focus moves in.
            if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Back) return false;
            if (QWidget* in = nextStop(focus, forward, true))
                focusOn(in, why);
            else
                focus->clearFocus();
            return true;
        }
        if (!tab || (focus && takesTab(focus))) return false;
        QWidget* from = focus ? focus : top;
        QWidget* natural = nextStop(from, forward, false);
        if (!natural || !behindPopUp(natural)) return false; // Qt's own choice is in view
        if (QWidget* in = nextStop(from, forward, true)) focusOn(in, why);
        return true;
    }
};

} // namespace

bool behindPopUp(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (hiddenUnderOther(p)) return true;
    return false;
}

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
    qApp->installEventFilter(new FocusKeeper(qApp));
}

} // namespace zuvo
