#pragma once
// The app's widget style: Qt's Fusion with the phone's habits. Scroll bars are thin and lie
// over the content (shown while scrolling), instead of taking a desktop bar's room.
#include <QProxyStyle>

namespace zuvo {

class PhoneStyle : public QProxyStyle {
  public:
    PhoneStyle();
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

} // namespace zuvo
