/*
 * Builds on Fusion and answers 1 to the transient scroll bar hint, passing other hints on to the
 * base style.
 */
#include "PhoneStyle.h"
#include <QStyleFactory>

namespace zuvo {

PhoneStyle::PhoneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int PhoneStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    if (hint == SH_ScrollBar_Transient) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zuvo
