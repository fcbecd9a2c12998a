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
    Speaker, // a question's sound
};

// What the buttons sit on: the light player panel, or the dark bars laid over a video or a
// page picture (where a pressed switch shows on the accent colour).
enum class PlayerSurface { Light, Dark };

QIcon playerSprite(PlayerSprite sprite, PlayerSurface surface = PlayerSurface::Light);

} // namespace zuvo
