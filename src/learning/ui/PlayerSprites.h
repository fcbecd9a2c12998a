#pragma once
// The pictures of the player's buttons, drawn as vectors so they stay sharp at any scale.
#include <QIcon>

namespace zuvo {

enum class PlayerSprite {
    Play,
    Pause,
    Previous,
    Next,
    Repeat,        // repeat-all off
    RepeatPressed, // repeat-all on
    RepeatOne,     // repeat-one off
    RepeatOnePressed,
};

QIcon playerSprite(PlayerSprite sprite);

} // namespace zuvo
