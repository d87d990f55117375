// The numbers the engine, the tools and the tests share: the player's state
// ids and the animation numbers the player code starts or tests, the Item
// types that choose an actor class or a rule, and the sound ids played by
// number. The level's animation data gives states and animations their
// meaning; these names say what the code does with them.
#pragma once
#include <cstddef>
#include <cstdint>

// State ids of the player's animations (the state field of an Animation).
enum PlayerState : int32_t {
    StateWalk = 0,
    StateRun = 1,
    StateStand = 2,
    StateForwardJump = 3,
    StateMoveBack = 5,
    StateTurnRight = 6,
    StateTurnLeft = 7,
    StateDeath = 8,
    StateFall = 9,
    StateHang = 10,
    StateReach = 11,
    StateTreadWater = 13,
    StateJumpPrep = 15,
    StateWalkBack = 16,
    StateSwim = 17,
    StateGlide = 18,
    StateClimbUp = 19,
    StateFastTurn = 20,
    StateStepRight = 21,
    StateStepLeft = 22,
    // A ground state that a wall does not stop, like the turn-around; no
    // animation of the playable character has it.
    StateNoWallStop = 23,
    StateSlide = 24,
    StateJumpBack = 25,
    StateJumpRight = 26,
    StateJumpLeft = 27,
    StateJumpUp = 28,
    StateShimmyLeft = 30,
    StateShimmyRight = 31,
    StateSlideBack = 32,
    StateSurfaceTread = 33,
    StateSurfaceSwim = 34,
    StateDive = 35,
    StatePickUp = 39,
    StateSwitch = 40,
    StateSwitchBack = 41,  // the switch's other position
    StateUseKey = 42,
    StateTurnAround = 45,  // forward and back together; a wall does not stop it
    StateSurfaceBack = 47,
    StateSurfaceLeft = 48,
    StateSurfaceRight = 49,
    StateDiveJump = 52,
    StateClimbUpWalk = 54,      // climbing up from a ledge with walk held
    StateClimbOutOfWater = 55,  // kept at the surface while it plays
};

// Animations the player code starts or tests by number. A pair started "in
// the first half" or "in the second half" continues the cycle that was
// playing from the foot it had reached.
enum PlayerAnim : int32_t {
    AnimBlocked = 11,      // standing after a blocked move; one of the two stands a climb starts from
    AnimJumpToLedge = 26,  // climb from standing: a ledge 897 to 1920 above
    AnimLetGo = 28,        // letting go of a ledge
    AnimBounce = 32,       // a jump bouncing off a wall
    AnimFall = 34,         // starting to fall
    AnimClimbHigh = 42,    // climb from standing: a ledge 641 to 896 above
    AnimClimbLow = 50,     // climb from standing: a ledge 384 to 640 above
    AnimRunIntoWallFirstHalf = 53,
    AnimRunIntoWallSecondHalf = 54,
    AnimRunStepUpFirstHalf = 55,
    AnimRunStepUpSecondHalf = 56,
    AnimWalkStepUpFirstHalf = 57,
    AnimWalkStepUpSecondHalf = 58,
    AnimWalkStepDownSecondHalf = 59,
    AnimWalkStepDownFirstHalf = 60,
    AnimBackStepDownFirstHalf = 61,
    AnimBackStepDownSecondHalf = 62,
    AnimSlide = 70,
    AnimHang = 96,  // also the grab from a jump up, from its relative frame 15
    AnimStand = 103,
    AnimSlideBack = 105,
    AnimEnterWater = 112,     // from the air
    AnimReachSurface = 114,   // arriving at the surface in a state that is not a surface state
    AnimSurfaceDive = 119,    // diving from the surface
    AnimTurnAround = 146,     // forward and back together, first half
    AnimTurnAroundEnd = 147,  // its second half, which moves with its speed negated
};

// Item types the code names.
enum ItemType : int16_t {
    TypePlayer = 0,
    TypeFrozen = 9,
    TypeThreeStateObject = 36,  // switches on into state 2, not its initial state XOR 1
    TypeGatedObject = 38,
    TypeProjectile = 39,  // placed by a launcher
    TypeLauncher = 40,
    TypePlayerAlt = 77,  // a second player type, driven the same way
    TypeSplash = 153,    // the effect where the player enters water
    TypeLaunchFlash = 160,
    TypeImpact = 164,  // the effect where a projectile ends
};

// Item types of the level kit's stock objects (tools/levelkit/stock.h):
// each is of the actor class its part needs, so a stock object placed with
// its type plays as the kit describes it.
enum StockType : int16_t {
    TypeCrate = 35,          // solid scenery: an object that nothing switches
    TypeLever = 55,          // holds the rest of its trigger list until it has moved
    TypeDoor = 57,           // a slab that slides up out of the doorway
    TypeDoorLeafLeft = 58,   // the two leaves of a swinging door, hinged at
    TypeDoorLeafRight = 59,  // the doorway's left and right edges
    TypeGem = 84,
    TypeHealth = 93,
    TypeKey = 129,
    TypeKeyHole = 137,  // holds the rest of its list until it has turned
};

// Which key opens which key hole: a key hole of a type listed here takes the
// key of its row. One row a pair; the stock key and key hole are the first.
struct KeyHolePair {
    int16_t key, keyHole;
};
inline constexpr KeyHolePair KeyHolePairs[] = {
    {TypeKey, TypeKeyHole},
};

// The key hole type a key opens, or -1 when it opens none.
constexpr int16_t keyHoleForKey(int16_t key) {
    for (const KeyHolePair& p : KeyHolePairs)
        if (p.key == key) return p.keyHole;
    return -1;
}

// The key type a key hole takes, or -1 when it is no paired key hole.
constexpr int16_t keyForKeyHole(int16_t keyHole) {
    for (const KeyHolePair& p : KeyHolePairs)
        if (p.keyHole == keyHole) return p.key;
    return -1;
}

// An inclusive range of Item types.
struct TypeRange {
    int16_t low, high;
};

template <size_t N>
constexpr bool isTypeIn(int16_t type, const TypeRange (&ranges)[N]) {
    for (const TypeRange& r : ranges)
        if (r.low <= type && type <= r.high) return true;
    return false;
}

constexpr bool isPlayerType(int16_t type) { return type == TypePlayer || type == TypePlayerAlt; }

// Items the player can collect.
inline constexpr TypeRange PickupTypes[] = {
    {84, 87}, {89, 91}, {93, 94}, {110, 113}, {126, 126}, {129, 132}, {143, 143},
};
constexpr bool isPickupType(int16_t type) { return isTypeIn(type, PickupTypes); }

// Models drawn with a blob shadow under them: the players and the creatures.
inline constexpr TypeRange ShadowTypes[] = {
    {TypePlayer, TypePlayer},
    {6, 27},
    {TypePlayerAlt, TypePlayerAlt},
};
constexpr bool castsShadow(int16_t type) { return isTypeIn(type, ShadowTypes); }

// The actor class the World gives an Item of each type. Two-state objects
// hand the rest of a trigger list on at once or only when their current
// animation ends.
enum ActorClass : int32_t {
    ActorClassNone,  // drawn from its Item alone, never updated
    ActorClassPlayer,
    ActorClassLooping,
    ActorClassFrozen,
    ActorClassObjectPassingOnAtOnce,
    ActorClassObjectPassingOnAtEnd,
    ActorClassGatedObject,
    ActorClassLauncher,
};

struct ActorClassRange {
    TypeRange types;
    ActorClass actorClass;
};

inline constexpr ActorClassRange ActorClassRanges[] = {
    {{TypePlayer, TypePlayer}, ActorClassPlayer},
    {{6, 8}, ActorClassLooping},
    {{TypeFrozen, TypeFrozen}, ActorClassFrozen},
    {{10, 20}, ActorClassLooping},
    {{23, 24}, ActorClassLooping},
    {{27, 27}, ActorClassLooping},
    {{35, 37}, ActorClassObjectPassingOnAtOnce},
    {{TypeGatedObject, TypeGatedObject}, ActorClassGatedObject},
    {{TypeLauncher, TypeLauncher}, ActorClassLauncher},
    {{55, 56}, ActorClassObjectPassingOnAtEnd},
    {{57, 66}, ActorClassObjectPassingOnAtOnce},
    {{TypePlayerAlt, TypePlayerAlt}, ActorClassPlayer},
    {{118, 118}, ActorClassObjectPassingOnAtEnd},
    {{137, 137}, ActorClassObjectPassingOnAtEnd},
};

constexpr ActorClass actorClassForType(int16_t type) {
    for (const ActorClassRange& r : ActorClassRanges)
        if (r.types.low <= type && type <= r.types.high) return r.actorClass;
    return ActorClassNone;
}

// Each stock type is of the class its part needs.
static_assert(actorClassForType(TypeCrate) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeLever) == ActorClassObjectPassingOnAtEnd);
static_assert(actorClassForType(TypeDoor) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeDoorLeafLeft) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeDoorLeafRight) == ActorClassObjectPassingOnAtOnce);
static_assert(actorClassForType(TypeKeyHole) == ActorClassObjectPassingOnAtEnd);
static_assert(isPickupType(TypeGem) && isPickupType(TypeHealth) && isPickupType(TypeKey));
static_assert(keyHoleForKey(TypeKey) == TypeKeyHole && keyForKeyHole(TypeKeyHole) == TypeKey);

// The classes whose actors the player collides with: the world objects.
// Their actors say so themselves (Actor::isSolid); this is the same answer
// for tools that read a level without building its actors.
constexpr bool isSolidActorClass(ActorClass c) {
    return c == ActorClassObjectPassingOnAtOnce || c == ActorClassObjectPassingOnAtEnd ||
           c == ActorClassGatedObject || c == ActorClassLauncher;
}

// Sound ids (indices of the level's SoundMap) the code plays by number.
enum SoundId : int32_t {
    SoundLanding = 4,        // a fall that ends on a slope too steep to stand on
    SoundRandomEffect = 37,  // the animation effect that sounds 3 times in 10
    SoundLaunch = 151,       // a launcher firing
    SoundTriggerFlag = 173,  // a trigger flag set for the first time
};
