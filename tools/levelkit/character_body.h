// The character's figure: fifteen boxes joined by a mesh tree, posed by one
// rotation per part, and the meshes and key frames written from it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "level/level_data.h"
#include "tools/levelkit/character.h"

namespace figure {

constexpr int32_t HangDrop = 735;  // feet below the ledge while hanging
constexpr int32_t HangReach = 96;  // hands ahead of the hanging position

// Where a pose puts its root.
enum class Anchor {
    Feet,   // lowest point on y = 0, then moved by offset
    Hands,  // top of the hands on the ledge, 735 above, reaching 96 ahead; then offset
    Free,   // the root is offset
};

// One rotation per part, in radians: x swings a limb forward, y turns it,
// z tilts it sideways (applied y, then x, then z, as the renderer does).
using Angles = std::array<vec3, CharacterMeshCount>;

struct Pose {
    Angles a{};
    Anchor anchor = Anchor::Feet;
    vec3 offset{};
};

// The root offset the pose's anchor gives.
vec3 rootOf(const Pose& pose);

// Angles and roots blended; the result has a free root.
Pose blend(const Pose& from, const Pose& to, float t);

// Appends one key frame: the box around every part, the root offset, a
// padding word and the packed 10-bit angles of each part.
void appendKeyFrame(std::vector<uint16_t>& frameData, const Pose& pose);

// Appends the box meshes, their mesh tree and (unless turned off) their
// palette colours or texture, and fills the model's mesh fields.
void appendBody(LevelData& level, const CharacterOptions& options, Model& model);

}  // namespace figure
