#pragma once
// The star pictures of the learning-record and personal-info screens, drawn once in code so
// they stay sharp at any scale. A picture label remembers which sprite it shows (property
// "sprite"), which is what tests and automation read.
#include <QLabel>
#include <QPixmap>

namespace zuvo {

enum class Sprite {
    StarImage,     // an earned star
    NoStarImage,   // a star not yet earned
    StarShowImage, // the star of a clip row that earned it
    NoStarShow,    // a clip row without its star
    Blank,         // an empty picture (no e-book cover)
};

QPixmap spritePixmap(Sprite s, int size);
QString spriteName(Sprite s);
// Shows `s` on `label` at the label's size, with the accessible name of the current language.
void showSprite(QLabel* label, Sprite s);
// Shows `picture` on `label`, scaled to fit inside it.
void showPicture(QLabel* label, const QImage& picture);

} // namespace zuvo
