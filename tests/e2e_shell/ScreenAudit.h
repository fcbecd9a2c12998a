#pragma once
// What a person meets on one screen, read from the live widgets: controls without a name,
// controls a screen reader still reaches behind a pop-up, touch areas under 44 pt and text
// drawn with too little contrast. Each check returns one line per fault (empty: none).
#include "app/ui/ZLabel.h"
#include "shell/ScreenHeader.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace zuvo::audit {

// 44 pt on a 375 pt wide phone, in the 750-unit canvas.
constexpr int MinTouch = 88;

inline QString pathOf(const QWidget* w, const QWidget* root) {
    QStringList parts;
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
    return parts.join(u'/');
}

inline bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// A widget that is shown on screen (itself and every parent).
inline bool shown(const QWidget* w) {
    return w->isVisible() && !w->visibleRegion().isEmpty();
}

// True when a tap anywhere on `w` (its middle and its four corners, where they are in view)
// lands on something else drawn over it (a pop-up, a sheet): neither `w`, nor inside it, nor
// one of its parents (a parent is hit where `w` is scrolled out of view).
// `w`'s rectangle in its window, cut to what its parents leave in view.
inline QRect inView(const QWidget* w) {
    const QWidget* top = w->window();
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r;
}

inline bool coveredByOther(const QWidget* w) {
    QWidget* top = w->window();
    const QRect r = inView(w);
    if (r.width() < 3 || r.height() < 3) return false;
    for (const QPoint& at : {r.center(), r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1),
                             r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1)}) {
        QWidget* hit = top->childAt(at);
        if (!hit || hit == w || w->isAncestorOf(hit) || hit->isAncestorOf(w)) return false;
    }
    return true;
}

// The button `w` is or lies in, if any.
inline QAbstractButton* buttonOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b;
    return nullptr;
}

// A control a screen reader reports unavailable: its text is exempt, as the guidelines exempt
// inactive controls (a tab row's current tab is reported selected, so it is not).
inline bool inactive(QWidget* w) {
    if (w->isEnabled()) return false;
    QWidget* control = buttonOf(w);
    if (!control) return true;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    return !a || a->state().disabled;
}

inline QList<QWidget*> shownControls(QWidget* root) {
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (isControl(w) && w->isVisible()) out << w;
    return out;
}

// Shown controls without an accessible name (in the language on screen).
inline QStringList unnamed(QWidget* root, int* counted = nullptr) {
    QStringList out;
    for (QWidget* w : shownControls(root)) {
        if (counted) ++*counted;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) out << pathOf(w, root);
    }
    return out;
}

// Controls a screen reader can still reach (in the accessibility tree, not reported
// invisible) while a pop-up is drawn over them.
inline QStringList reachableBehind(QWidget* root) {
    QStringList out;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* c = a->child(i);
            if (!c || c->state().invisible) continue;
            if (auto* w = qobject_cast<QWidget*>(c->object())) {
                if (!w->isVisible()) continue;
                if (isControl(w) && w->isEnabled() && coveredByOther(w)) out << pathOf(w, root);
            }
            walk(c);
        }
    };
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(root)) walk(a);
    return out;
}

// `w`, or a parent it lies in, under a pop-up (a control scrolled out of view is behind
// whatever covers the list it is in).
inline bool behindOther(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->isVisible() && coveredByOther(w)) return true;
    return false;
}

// Where a pop-up is open (some shown control lies under something else): the widgets the
// keyboard focus reaches behind it, pressing Tab and then Shift+Tab round the whole focus
// chain from where the focus is, as a person at a keyboard would. The focus is put back after.
inline QStringList reachableByTab(QWidget* root) {
    QStringList out;
    const QList<QWidget*> controls = shownControls(root);
    if (std::none_of(controls.cbegin(), controls.cend(),
                     [](const QWidget* w) { return coveredByOther(w); }))
        return out;
    QWidget* top = root->window();
    const QPointer<QWidget> start = top->focusWidget();
    int stops = 1;
    for (const QWidget* w : top->findChildren<QWidget*>())
        stops += (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
        for (int i = 0; i < stops; ++i) {
            QWidget* at = top->focusWidget();
            QTest::keyClick(at ? at : top, key);
            QWidget* now = top->focusWidget();
            if (now && behindOther(now)) {
                const QString where = pathOf(now, root);
                if (!out.contains(where)) out << where;
            }
        }
    if (start)
        start->setFocus(Qt::OtherFocusReason);
    else if (QWidget* f = top->focusWidget())
        f->clearFocus();
    return out;
}

// Shown, enabled controls a person can tap whose touch area is under 44 x 44 pt. Sizes are
// read in the canvas's units, so the window's own scale does not matter.
inline QStringList smallTouchAreas(QWidget* root, int* counted = nullptr) {
    QStringList out;
    for (QWidget* w : shownControls(root)) {
        if (!w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        if (coveredByOther(w)) continue;
        if (counted) ++*counted;
        if (w->width() < MinTouch || w->height() < MinTouch)
            out << QStringLiteral("%1 %2x%3 [%4]")
                       .arg(pathOf(w, root))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(w->property("role").toString());
    }
    return out;
}

// Header titles drawn wider than the room they are shown in (cut at the sides): the title's
// text at its font, against the part of the label its parents leave in view.
inline QStringList clippedTitles(QWidget* root) {
    QStringList out;
    for (ScreenHeader* h : root->findChildren<ScreenHeader*>()) {
        if (!shown(h)) continue;
        QLabel* t = h->currentTitle();
        if (!t || !shown(t) || t->text().isEmpty()) continue;
        const int needs = t->fontMetrics().horizontalAdvance(t->text());
        const int has = std::min(inView(t).width(), t->contentsRect().width());
        if (needs > has)
            out << QStringLiteral("\"%1\" needs %2 of %3").arg(t->text()).arg(needs).arg(has);
    }
    return out;
}

// ---- contrast, as the Web Content Accessibility Guidelines compute it ----
inline double luminance(QColor c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
inline double contrast(QColor a, QColor b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
// A translucent colour as it shows over `under`.
inline QColor over(QColor c, QColor under) {
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + under.redF() * (1 - a)),
                            float(c.greenF() * a + under.greenF() * (1 - a)),
                            float(c.blueF() * a + under.blueF() * (1 - a)));
}
// Large text: 18 pt, or 14 pt bold; a canvas unit is half a point.
inline bool largeText(const QFont& f) {
    const int px = f.pixelSize() > 0 ? f.pixelSize() : int(f.pointSizeF() * 96 / 72);
    return px >= 48 || (f.bold() && px >= 38);
}

// The colour most pixels of `r` have in `shot`: the background the text is drawn on.
inline QColor backgroundIn(const QImage& shot, QRect r) {
    r = r.intersected(shot.rect());
    QHash<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            ++count[shot.pixel(x, y) | 0xFF000000u];
    QRgb best = 0xFFFFFFFFu;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// The colour text is drawn in inside `r`: of the colours well apart from the background that
// many pixels have (a stroke's core; its anti-aliased edges scatter over many shades), the one
// that stands out most (a control's margin may show what lies around it, in fewer pixels).
// Invalid when nothing there stands out.
inline QColor inkIn(const QImage& shot, QRect r, QColor bg) {
    r = r.intersected(shot.rect());
    QHash<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(shot.pixel(x, y));
            if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                    std::abs(c.blue() - bg.blue()) >
                60)
                ++count[c.rgb()];
        }
    int most = 0;
    for (int n : count)
        most = std::max(most, n);
    QColor best;
    double bestRatio = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() < std::max(3, most / 10)) continue;
        const double r = contrast(QColor::fromRgb(it.key()), bg);
        if (r > bestRatio) {
            bestRatio = r;
            best = QColor::fromRgb(it.key());
        }
    }
    return best;
}

// Where `w` draws its text, in its own coordinates: a button's contents (inside its margins,
// border and padding; a check box's beside its box), a one-line label's text, an input's
// inside its border.
inline QRect textArea(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(w);
        opt.text = b->text();
        const bool box = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        return w->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, w);
    }
    if (auto* l = qobject_cast<QLabel*>(w);
        l && !qobject_cast<ZLabel*>(w) && !l->wordWrap() && !Qt::mightBeRichText(l->text()))
        return w->style()->itemTextRect(l->fontMetrics(), l->contentsRect(), int(l->alignment()),
                                        l->isEnabled(), l->text());
    if (qobject_cast<QLineEdit*>(w)) return w->contentsRect().adjusted(6, 6, -6, -6);
    return w->contentsRect();
}

// The colours the text of `w` is drawn in, over `bg`: for a rich label its colour tags, link
// colour and text colour; for other text (whose colour may come from a state the style sheet
// gives, checked or disabled) the colour its strokes have in the window's picture.
inline QList<QColor> textColours(const QWidget* w, const QImage& shot, const QRect& r, QColor bg) {
    QList<QColor> out;
    QString text;
    if (auto* z = qobject_cast<const ZLabel*>(w)) {
        static const QRegularExpression tag(
            QStringLiteral("<color=(#[0-9A-Fa-f]{6,8})>(.*?)</color>"),
            QRegularExpression::DotMatchesEverythingOption);
        QString rest = z->storedText();
        bool rich = false;
        for (auto it = tag.globalMatch(rest); it.hasNext();) {
            const auto m = it.next();
            rich = true;
            if (m.captured(2).trimmed().isEmpty()) continue;
            const QString hex = m.captured(1);
            QColor c(hex.left(7));
            if (hex.size() == 9) c.setAlpha(hex.mid(7, 2).toInt(nullptr, 16));
            out << over(ZLabel::shownColour(c), bg);
        }
        if (!z->links().isEmpty()) {
            rich = true;
            out << w->palette().color(QPalette::Link);
        }
        if (rich) {
            static const QRegularExpression anyTag(QStringLiteral("<[^>]*>"));
            if (!rest.remove(tag).remove(anyTag).trimmed().isEmpty())
                out << over(w->palette().color(w->foregroundRole()), bg);
            return out;
        }
        text = z->storedText();
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        text = e->text().isEmpty() ? e->placeholderText() : e->text();
    }
    if (text.trimmed().isEmpty()) return out;
    const QColor ink = inkIn(shot, r, bg);
    if (ink.isValid()) out << ink;
    return out;
}

struct Contrast {
    int pairs = 0;
    double lowest = 100;
    QString lowestAt;
};

// Text on screen whose colour stands out from what it is drawn on by less than 4.5:1 (3:1
// for large text). `shot` is the window's picture, in the window's coordinates.
inline QStringList lowContrast(QWidget* root, const QImage& shot, Contrast* figures = nullptr) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w) || w->width() < 4 || w->height() < 4 || coveredByOther(w) || inactive(w))
            continue;
        if (QAbstractButton* b = buttonOf(w->parentWidget()); b && coveredByOther(b)) continue;
        // Only what is in view: a row scrolled half out shows other things in the rest.
        const QPoint at = w->mapTo(root, QPoint(0, 0));
        const QRect visible = inView(w);
        const QRect text = textArea(w).translated(at);
        if ((text & visible).height() < text.height()) continue;
        const QColor bg = backgroundIn(shot, visible);
        const QList<QColor> colours = textColours(w, shot, text & visible, bg);
        if (colours.isEmpty()) continue;
        const double need = largeText(w->font()) ? 3.0 : 4.5;
        for (const QColor& c : colours) {
            const double ratio = contrast(c, bg);
            if (figures) {
                ++figures->pairs;
                if (ratio < figures->lowest) {
                    figures->lowest = ratio;
                    figures->lowestAt = pathOf(w, root);
                }
            }
            if (ratio < need)
                out << QStringLiteral("%1 %2 on %3 %4:1")
                           .arg(pathOf(w, root), c.name(QColor::HexArgb), bg.name())
                           .arg(ratio, 0, 'f', 2);
        }
    }
    return out;
}

} // namespace zuvo::audit
