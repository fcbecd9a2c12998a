/*
 * Puts one of three texts on a widget, chosen by ControllerSystem's Language. The choice is made
 * at construction, on setTexts, when the widget is shown, and when applyLanguage walks a tree.
 * attachLocalisers creates the objects from widget properties.
 */
#include "SetLanguage.h"
#include "Widgets.h"
#include "app/ControllerSystem.h"
#include <QEvent>
#include <QVariant>

namespace zuvo {

SetLanguage::SetLanguage(QWidget* label, const QString& en, const QString& tw, const QString& cn)
    : QObject(label), English(en), TWChinese(tw), CNChinese(cn), m_Text(label) {
    setObjectName(QStringLiteral("SetLanguage"));
    label->installEventFilter(this);
    SetLanguageText();
}

SetLanguage* SetLanguage::of(QWidget* label) {
    return label ? label->findChild<SetLanguage*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SetLanguage::setTexts(const QString& en, const QString& tw, const QString& cn) {
    English = en;
    TWChinese = tw;
    CNChinese = cn;
    SetLanguageText();
}

void SetLanguage::SetLanguageText() {
    const ControllerSystem* s = ControllerSystem::instance();
    // Without a ControllerSystem the widget keeps its text; the next show tries again.
    if (!s || !m_Text) return;
    QString text;
    switch (s->Language) {
    case 0:
        text = English;
        break;
    case 1:
        text = TWChinese;
        break;
    case 2:
        text = CNChinese;
        break;
    default:
        return;
    }
    // Turns a typed backslash followed by n into a real line break.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    setTextOf(m_Text, text);
    m_Text->setAccessibleName(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    NowIndex = s->Language;
}

bool SetLanguage::eventFilter(QObject* watched, QEvent* event) {
    // Picks up a language change made while the widget was hidden.
    if (watched == m_Text && event->type() == QEvent::ShowToParent) SetLanguageText();
    return false;
}

QList<SetLanguage*> attachLocalisers(QWidget* root) {
    QList<SetLanguage*> out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself.
    all.prepend(root);
    for (QWidget* w : all) {
        const QVariant en = w->property("English");
        if (!en.isValid()) continue;
        // A widget that already has a localiser keeps it with its present texts, so a repeated
        // call adds no duplicates.
        if (SetLanguage* existing = SetLanguage::of(w)) {
            out << existing;
            continue;
        }
        out << new SetLanguage(w, en.toString(), w->property("TWChinese").toString(),
                               w->property("CNChinese").toString());
    }
    return out;
}

void applyLanguage(QWidget* root) {
    for (SetLanguage* l : root->findChildren<SetLanguage*>())
        l->SetLanguageText();
}

} // namespace zuvo
