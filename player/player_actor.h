// The player's actor: the only one driven by the controls. It turns input
// into control bits, decides what supports it (its footing), picks states the
// level's animation data cannot express on its own (ledges, climbing, water,
// pick-ups, switches and keys) and moves with collision against the sector
// floors, ceilings and walls.
#pragma once
#include <cstdint>

#include "entity/actor.h"
#include "entity/damage.h"
#include "level/floor.h"
#include "player/inventory.h"

struct InputStateData;

// A trigger whose actions do not fit is cut here. The floor query already
// limits a trigger to MaxTriggerWords words, and every action takes at least
// one word, so a valid level never reaches the cut.
constexpr int32_t PlayerTriggerRecords = 63;

// A press of action that the animation playing cannot take yet (a bump, a
// landing) still counts for switches, key holes and pick-ups this long after
// it began, until one of them takes it.
constexpr float ActionPressWindow = 0.5f;

// Control bits from one input state, in the mapping's order (later rows that
// replace throw away the bits collected before them).
int32_t controlBits(const InputStateData& in, int32_t health);

// What one step of PlayerActor::move finds at its new point (movement.cpp).
struct MoveProbe;

// The direction d laid into the plane of the floor sample s, keeping its
// heading: the player follows the slope of the floor it walks on.
vec3 floorDirection(const FloorSample& s, vec3 direction);

// Turn rate in radians per second for a state; 0 for states that do not turn.
float turnRate(int32_t state);
// Movement heading relative to the facing for a state (0, +-pi/2 or pi).
float moveAngleOffset(int32_t state);

class PlayerActor : public Actor {
public:
    PlayerActor(World* world, int32_t itemIndex);

    void onAnimFrame(int32_t frame, int32_t previousFrame) override;
    void computeVelocity() override;
    void trackRoom() override;
    void move() override;
    int32_t detectFooting() override;
    int32_t queryHeight() override;
    int32_t stateForAir() override;
    int32_t stateForGround() override;
    int32_t stateForSlide() override;
    int32_t stateForHang() override;
    int32_t stateForUnderwater() override;
    int32_t stateForSurface() override;
    int32_t stateForDeath() override;
    int32_t stateFallback() override;
    int32_t readControls() override;
    void preAnimate() override;
    void persistFields(Fields& fields) override;

    // Vertical offset from `position` to the point the camera looks at, in out.y.
    void getViewPivot(vec3& out);
    // Turns the player along the slope under it and starts a slide down it
    // (backwards when it faces uphill); nothing while already sliding.
    void startSlide();
    // Reads the trigger under the player and, when its conditions hold,
    // builds the player's trigger list from it and hands it on.
    void collectTriggers();
    // Takes the first collectable Item within reach in the player's room and
    // moves onto it; false when there is none.
    bool pickUp();
    // Climbs onto a ledge just above the water ahead; false when there is
    // none. outState is the state to ask for.
    bool climbOutOfWater(int32_t& outState);

    // Action is held, or was pressed within ActionPressWindow and nothing
    // has taken the press yet.
    bool actionRequested() const;
    // The same with no other control held: what picks an Item up.
    bool actionAlone() const;
    // The key type a key hole takes: -1 when it opens with action alone,
    // because its type pairs with no key (level/ids.h) or because the level
    // holds no Item of the key's type.
    int16_t keyNeededFor(const Item& keyHole) const;

    TriggerAction triggerHead;
    TriggerAction triggerRecords[PlayerTriggerRecords];
    int32_t interactionItem = -1;  // none until the first pick-up

    Inventory carried;
    float air = AirSeconds;        // seconds of breath left under water
    float drowningTime = 0.0f;     // out of air: time since the last hurt
    float timeDead = 0.0f;         // seconds since health ran out
    float actionPressAge = -1.0f;  // since action was pressed; -1: no press waiting
    float keyRefusedAt = -1.0f;    // world time a key hole last wanted a key the player lacks
    float goalReachedAt = -1.0f;   // world time the level's goal was collected; -1: not yet

private:
    // Hands ahead of the root, where a ledge is looked for.
    static constexpr float HandReach = 128.0f;
    // Feet below the ledge the hands hold.
    static constexpr float HangDepth = 735.0f;

    // Facing direction from pitch and heading.
    vec3 forward() const;
    // Floor sample at a point, always without a room to avoid.
    FloorSample sampleAt(int32_t room, float x, float z, bool follow) const;
    // Key-frame words of the current animation, or null when the frame would
    // lie outside the frame data.
    const uint16_t* currentKeyFrame(int32_t key) const;

    // The trigger under the player is a switch, or a key hole it has the
    // key for, that action would use from where it stands and faces.
    bool switchWithinUse();
    // The bookkeeping of one step: breath under water, the time since death,
    // a waiting press of action that has been used.
    void keepVitals();
    void breathe();
    // A landing from the air at the current falling speed.
    void land();
    // What a pick-up does once it has vanished: a health pick-up heals, any
    // other goes into `carried`; the level's goal ends the level.
    void collect(int32_t index);

    // The parts of `move`, in the order it runs them.
    float integrateVelocity();
    MoveProbe probeMove(vec3 old, float dy);
    BoundingBox currentPoseBox() const;
    bool moveAllowed(const MoveProbe& p);
    bool ledgeStillInHands(const MoveProbe& p);
    void reactToBlockedMove(const MoveProbe& p);
    void stopAtWall(float below);
    void reactToBlockedJump(const MoveProbe& p);
    void bounceOffWall(float oldY, float dy);
    void followGround(float floorY);
    void stopAtFloor(float floorY);
    float floorUnderFeet();
    void setAnimationForHalf(int32_t firstHalf, int32_t secondHalf);
};
