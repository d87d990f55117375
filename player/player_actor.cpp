#include "player/player_actor.h"

#include "entity/keyframe.h"
#include "entity/world.h"
#include "level/ids.h"

PlayerActor::PlayerActor(World* world, int32_t itemIndex) : Actor(world, itemIndex) {}

vec3 PlayerActor::forward() const {
    float p = rotation.x, h = rotation.y;
    float cp = cosFloat(p);
    return {cp * sinFloat(h), -sinFloat(p), cp * cosFloat(h)};
}

FloorSample PlayerActor::sampleAt(int32_t room, float x, float z, bool follow) const {
    FloorSample s;
    sampleFloor(level(), room, wholeUnits(x), wholeUnits(z), s, follow, NoRoom);
    return s;
}

const uint16_t* PlayerActor::currentKeyFrame(int32_t key) const {
    return keyFrame(level(), level().animations[animIndex], key, meshCount());
}

int32_t PlayerActor::queryHeight() { return footing == FootingAir || footing == FootingGround ? 768 : 0; }

void PlayerActor::onAnimFrame(int32_t frame, int32_t) {
    if (state != StatePickUp) return;
    auto& items = level().items;
    if (interactionItem < 0 || static_cast<size_t>(interactionItem) >= items.size()) return;
    Item& it = items[interactionItem];
    int32_t vanishFrame = footing == FootingGround ? 40 : 16;
    if (it.flags & ItemFlagHidden || frame < vanishFrame) return;
    it.flags |= ItemFlagHidden;
    collect(interactionItem);
}

// The camera aims at the root of the current pose, blended towards the next
// key frame (the first key of the next animation when this one is about to
// wrap), raised to about chest height.
void PlayerActor::getViewPivot(vec3& out) {
    KeyFramePose pose = sampleKeyFrames(level(), level().animations[animIndex], animTime, meshCount(),
                                        PoseWrapNextAnimation);
    // A key frame outside the frame data counts as a root at the feet.
    vec3 current = pose.from ? keyFrameOffset(pose.from) : vec3{};
    vec3 next = pose.to ? keyFrameOffset(pose.to) : vec3{};
    if (pose.wrapped) {
        vec3 end;
        animEndOffset(end);
        next += end;
    }
    float y = lerp(current, next, pose.fraction).y;
    if (footing >= FootingAir && footing <= FootingHang)
        y -= 256.0f;
    else if (footing == FootingUnderwater || footing == FootingSurface)
        y -= 128.0f;
    out = {0.0f, y, 0.0f};
}
