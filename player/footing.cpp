/*
 * Decides each step what carries the player (floor, slope, ledge, water or nothing) and which room
 * it is in. Positions are sampled from the item, so a change to position is followed by syncItem.
 * Since y points down, a floor below the feet has the larger value.
 */
#include <cstdlib>

#include "entity/world.h"
#include "level/ids.h"
#include "player/player_actor.h"
#include "player/solid_objects.h"
#include "sound/mixer.h"

namespace {

bool isHangingState(int32_t s) { return s == StateHang || s == StateShimmyLeft || s == StateShimmyRight; }
bool isClimbingUpState(int32_t s) { return s == StateClimbUp || s == StateClimbUpWalk; }

}  // namespace

// The tests run by priority: hanging, surface, water, steep floor, then plain floor. The result is
// returned, not stored here.
int32_t PlayerActor::detectFooting() {
    if (isHangingState(state)) {
        if (input & InputAction) return FootingHang;
        setAnimation(AnimLetGo, 0);
        velocity = {};
        position.y += 128.0f;
        syncItem();
        return FootingAir;
    }
    if (isClimbingUpState(state)) return FootingHang;
    // Stay at the surface until diving or standing on a ledge.
    if (footing == FootingSurface && state != StateDive && state != StateStand) return FootingSurface;
    if (level().rooms[getRoom()].flags & RoomFlagWater) return FootingUnderwater;

    const Item& it = item();
    FloorSample s;
    sampleFloor(level(), it.room, it.x, it.z, s, true, NoRoom);
    const vec3 feet{static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
    // Start and end are the same point: this asks what lies under a standing player, not what a
    // path hits.
    laySolidObjects(*world, itemIndex, feet, feet, bodyHeight(footing), s);
    const int32_t floorY = s.floor;
    auto snap = [&] {
        position.y = static_cast<float>(floorY);
        syncItem();
    };

    bool falling = footing == FootingAir && velocity.y > 0.0f;
    if (footing == FootingSlide || footing == FootingGround || falling) {
        bool steep = std::abs(s.slopeX) > 2 || std::abs(s.slopeZ) > 2;
        // Contact begins 8 units above the floor: with the floor at 1024, a y of 1016 slides and
        // 1015 does not. The sum is 64-bit so that it cannot overflow.
        if (int64_t{it.y} + 8 >= floorY && steep) {
            // Kept because the tests after land() need the footing from before it.
            int32_t was = footing;
            if (was == FootingAir) {
                int16_t entry = level().soundMap[SoundLanding];
                if (entry != -1) playSound(position, SoundPositional, entry);
                land();
            }
            snap();
            if (was == FootingAir || was == FootingGround) startSlide();
            return FootingSlide;
        }
    }
    // A standing player keeps its footing over a drop of up to 256; a falling
    // one lands only once it reaches the floor.
    int32_t allowance = footing != FootingAir ? 256 : 0;
    // Standing at y 1000, a floor at 1256 still holds the player; one at 1257 lets it fall.
    if (int64_t{item().y} + allowance < floorY) return FootingAir;
    if (footing == FootingAir) land();
    // A player already on the ground is not snapped, since followGround sinks it gradually to a
    // lower floor.
    if (footing != FootingGround) snap();
    return FootingGround;
}

// Turns the player along the steeper axis, z on a tie. A positive slopeX gives quarter 3, a
// heading of 3 PI / 2, which faces -x.
void PlayerActor::startSlide() {
    if (state == StateSlide || state == StateSlideBack) return;
    const Item& it = item();
    FloorSample s;
    sampleFloor(level(), it.room, it.x, it.z, s, false, NoRoom);
    int32_t sx = s.slopeX, sz = s.slopeZ;
    int32_t quarter;
    if (std::abs(sx) > std::abs(sz))
        quarter = sx > 0 ? 3 : 1;
    else
        quarter = sz > 0 ? 2 : 0;
    float h = static_cast<float>(quarter) * PI / 2.0f;
    int32_t anim = AnimSlide;
    // Facing uphill: slide down backwards.
    if (std::abs(angleDelta(h, rotation.y)) > PI / 2.0f) {
        anim = AnimSlideBack;
        // The body faces uphill, and moveAngleOffset adds another PI for StateSlideBack, so the
        // motion still runs downhill.
        h += PI;
    }
    rotation.y = h;
    syncItem();
    setAnimation(anim, 0);
}

// One sample from the old room serves all three tests, and a later match overrides an earlier one.
void PlayerActor::trackRoom() {
    Item& it = item();
    FloorSample s;
    sampleFloor(level(), it.room, it.x, it.z, s, false, NoRoom);
    if (s.roomNext != NoRoom) it.room = static_cast<int16_t>(s.roomNext);
    if (s.roomBelow != NoRoom && it.y > s.floor) it.room = static_cast<int16_t>(s.roomBelow);
    if (s.roomAbove != NoRoom && it.y <= s.ceiling) {
        bool dryAbove = !(level().rooms[s.roomAbove].flags & RoomFlagWater);
        if (footing == FootingUnderwater && dryAbove) {
            // Reached the surface: float there and stay in the water room.
            velocity.y = 0.0f;
            footing = FootingSurface;
            position.y = static_cast<float>(s.ceiling);
            syncItem();
        } else if (footing != FootingSurface) {
            // A player floating at the surface sits exactly at the ceiling and passes the height
            // test each step, so it is held back here.
            it.room = static_cast<int16_t>(s.roomAbove);
        }
    }
}
