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
    sampleFloor(level(), room, static_cast<int32_t>(x), static_cast<int32_t>(z), s, follow, NoRoom);
    return s;
}

int32_t PlayerActor::meshCount() const {
    const Item& it = item();
    if (it.modelIndex <= 0 || static_cast<size_t>(it.modelIndex) > level().models.size()) return 0;
    return level().models[it.modelIndex - 1].meshCount;
}

const uint16_t* PlayerActor::currentKeyFrame(int32_t key) const {
    return keyFrame(level(), level().animations[animIndex], key, meshCount());
}

int32_t PlayerActor::queryHeight() {
    return footing == FootingAir || footing == FootingGround ? 768 : 0;
}

void PlayerActor::onAnimFrame(int32_t frame, int32_t) {
    if (state != StatePickUp) return;
    auto& items = level().items;
    if (interactionItem < 0 || static_cast<size_t>(interactionItem) >= items.size()) return;
    Item& it = items[interactionItem];
    int32_t vanishFrame = footing == FootingGround ? 40 : 16;
    if (!(it.flags & ItemFlagHidden) && frame >= vanishFrame) it.flags |= ItemFlagHidden;
}

namespace {

vec3 rootOffset(const uint16_t* frame) {
    if (!frame) return {};
    return {static_cast<float>(static_cast<int16_t>(frame[6])),
            static_cast<float>(static_cast<int16_t>(frame[7])),
            static_cast<float>(static_cast<int16_t>(frame[8]))};
}

}  // namespace

// The camera aims at the root of the current pose, blended towards the next
// key frame (the first key of the next animation when this one is about to
// wrap), raised to about chest height.
void PlayerActor::getViewPivot(vec3& out) {
    const LevelData& l = level();
    const Animation& a = l.animations[animIndex];
    int32_t rate = a.frameRate;  // at least 1: checked at load
    int32_t keys = keyFrameCount(a);
    float t = animTime * 30.0f / static_cast<float>(rate);
    int32_t k = static_cast<int32_t>(t);
    float fraction = t - static_cast<float>(k);
    int32_t kw = k % keys;
    if (kw < 0) kw += keys;
    vec3 current = rootOffset(currentKeyFrame(kw));

    vec3 next;
    int32_t nextKey = (kw + 1) % keys;
    if (nextKey != 0) {
        next = rootOffset(currentKeyFrame(nextKey));
    } else {
        const Animation& b = l.animations[a.nextAnimation];
        int32_t bRate = b.frameRate;
        int32_t bKey = (static_cast<int32_t>(a.nextFrame) - b.firstFrame) / bRate;
        next = rootOffset(keyFrame(l, b, bKey, meshCount()));
        vec3 end;
        animEndOffset(end);
        next += end;
    }
    float y = lerp(current, next, fraction).y;
    if (footing >= FootingAir && footing <= FootingHang) y -= 256.0f;
    else if (footing == FootingUnderwater || footing == FootingSurface) y -= 128.0f;
    out = {0.0f, y, 0.0f};
}

