// The colours of what the game draws over the picture: the pause menu, the
// notes, the player's state and the end of a level, so all of it looks of
// one piece.
#pragma once
#include "core/math.h"

inline constexpr vec4 OverlayDim = {0.0f, 0.0f, 0.0f, 0.55f};  // over the scene behind a panel
inline constexpr vec4 OverlayPanel = {0.07f, 0.07f, 0.09f, 0.92f};
inline constexpr vec4 OverlayTitle = {0.95f, 0.8f, 0.45f, 1.0f};
inline constexpr vec4 OverlayText = {0.92f, 0.92f, 0.92f, 1.0f};
