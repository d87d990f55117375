// The base of all Item behaviour: animation playback over the level's
// Animation records at 30 frames per second, state changes, animation
// commands, positioned sounds and trigger lists handed from actor to actor.
// Subclasses replace virtual operations; the declaration order of the 25
// operations below is the slot order of the design and is kept.
#pragma once
#include <cstdint>

#include "core/math.h"
#include "level/level_data.h"

class Fields;
class World;

enum Footing : int32_t {
    FootingAir = 0,
    FootingGround = 1,
    FootingSlide = 2,
    FootingHang = 3,
    FootingUnderwater = 4,
    FootingSurface = 5,
};

enum InputBits : int32_t {
    InputLeft = 0x2,
    InputRight = 0x4,
    InputForward = 0x8,
    InputBack = 0x10,
    InputJump = 0x20,
    InputWalk = 0x40,
    InputAction = 0x80,
    InputSecondary = 0x100,
    InputDeath = 0x200,  // stands alone: replaces every other bit
};

enum TriggerActionCode : uint16_t {
    ActionItem = 0,
    ActionCamera = 1,
    ActionCameraTarget = 6,
    ActionFlag = 10,
};

// One element of a trigger list. A list is addressed through a head record
// whose own fields carry nothing; its `next` is the first action.
struct TriggerAction {
    uint16_t action = 0;
    int32_t param = 0;
    float timer = 0.0f;
    TriggerAction* next = nullptr;
};
// Its fields for a save; `next` goes through the Fields' reference table.
void persistTriggerAction(Fields& fields, TriggerAction& action);

class Actor {
public:
    Actor(World* world, int32_t itemIndex);

    // Slots 0..24, in this order.
    virtual int32_t getRoom();
    virtual BoundingBox getBoundingBox();
    virtual bool activate(TriggerAction* record);
    virtual void onAnimFrame(int32_t frame, int32_t previousFrame);
    virtual void computeVelocity();
    virtual void trackRoom();
    virtual void move();
    virtual int32_t detectFooting();
    virtual int32_t queryHeight();
    virtual int32_t stateForAir();
    virtual int32_t stateForGround();
    virtual int32_t stateForSlide();
    virtual int32_t stateForHang();
    virtual int32_t stateForUnderwater();
    virtual int32_t stateForSurface();
    virtual int32_t stateForDeath();
    virtual int32_t stateFallback();
    virtual int32_t readControls();
    virtual int32_t selectState(int32_t footing);
    virtual void stepState();
    virtual void applyMovement();
    virtual void preAnimate();
    virtual void animEndOffset(vec3& out);
    virtual void animate();
    virtual void update();
    // After the 25 slots, so subclasses that add slots (the camera) keep them in order.
    virtual ~Actor() = default;
    // The sprite of its sequence that an actor drawn as a sprite shows; -1
    // lets the world clock choose.
    virtual int32_t shownSprite() const { return -1; }
    // Whether the player collides with this actor's bounding box (the
    // switchable world objects do); the player's own actor never is.
    virtual bool isSolid() const { return false; }
    // Names the actor's state for a save, both ways (core/save_fields.h):
    // all it needs to go on exactly as it would have. A subclass lists its
    // own fields after its base's, and fails a read whose values its
    // update could not run on (an index outside the level).
    virtual void persistFields(Fields& fields);

    // Non-virtual helpers shared by every actor class.
    // Writes position (truncated) and the heading, wrapped into 0..2pi, to the Item.
    void syncItem();
    // Inside the room's box, every boundary plane included.
    bool isInsideRoom(vec3 point, int32_t room) const;
    // frame > 0 is an absolute frame number; 0 or less is a negated relative
    // one. The commands of the starting frame run in the next animate. A
    // number the level has no animation for changes nothing.
    void setAnimation(int32_t anim, int32_t frame);
    // True when the current animation already has the state or lists it
    // (switching only if one of its ranges holds the current frame).
    bool changeState(int32_t wanted);
    // soundInfo is a SoundInfo index (the caller has mapped the sound id).
    void playSound(vec3 position, int32_t flags, int32_t soundInfo);
    void faceSectorEdge();
    // Performs leading flag actions and hands at most one action on.
    void processTriggers();
    // Lowers health by amount, never below 0 (where the player dies).
    void takeDamage(int32_t amount);

    Item& item() const;
    LevelData& level() const;
    // The current Animation record; null only in a level without animations.
    const Animation* currentAnimation() const;
    // Meshes of the Item's Model, which sizes its key frames; 0 without a model.
    int32_t meshCount() const;

    World* world;
    int32_t itemIndex;
    int32_t footing = FootingGround;
    int32_t state = 0;
    int32_t input = 0;
    float animTime = 0.0f;
    int32_t animIndex = 0;
    int32_t commandFrame = 0;
    vec3 position;
    vec3 velocity;
    vec3 rotation;
    float moveAngle = 0.0f;  // not left unset: an animation's jump may read it first
    int32_t health = 100;
    float turnTime = 0.0f;
    TriggerAction* pendingTriggers = nullptr;
};

// Plays each animation to its end and follows the next-animation link for ever.
class LoopingActor : public Actor {
public:
    using Actor::Actor;
    int32_t detectFooting() override;
};

// Asks for state 1 from frame 0 every step: never gets past its first moment.
class FrozenActor : public Actor {
public:
    using Actor::Actor;
    int32_t stateForAir() override;
};
