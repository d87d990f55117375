// The eye's move toward where it should be, taken around the point it looks
// at rather than straight: by heading, by elevation and by distance, each the
// same fraction of the way. A straight move cuts across the point looked at
// when the two places lie on either side of it (a turn on the spot, a fast
// orbit), and the eye then passes through the player's head.
#pragma once
#include "core/math.h"

// The point the fraction f (clamped to 0..1) of the way from `from` to `to`
// around `centre`: the heading turns the shorter way round, and the distance
// from the centre changes evenly, so the eye never comes nearer the centre
// than the nearer of the two ends. Along one line from the centre the move
// is the straight blend.
vec3 blendAround(vec3 centre, vec3 from, vec3 to, float f);
