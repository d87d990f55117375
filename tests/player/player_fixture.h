// A small player level built with the level kit: rooms of whole sectors, one
// person model whose animation set carries the numbers and state ids the
// player code names, and a player Item. The World is written with the level
// writer and loaded back in logic-only mode, then driven step by step.
#pragma once
#include <initializer_list>
#include <memory>

#include "core/input_state.h"
#include "entity/world.h"
#include "level/ids.h"
#include "level/level_data.h"
#include "player/player_actor.h"
#include "tools/levelkit/builder.h"

// Animation numbers the fixture gives the hub states (those the player moves
// between freely); the player code itself names the others (level/ids.h).
enum FixtureAnim : int32_t {
    FixtureAnimRun = 0,
    FixtureAnimWalk = 1,
    FixtureAnimMoveBack = 2,
    FixtureAnimWalkBack = 3,
    FixtureAnimStepRight = 4,
    FixtureAnimStepLeft = 5,
    FixtureAnimTurnRight = 6,
    FixtureAnimTurnLeft = 7,
    FixtureAnimFastTurn = 8,
    FixtureAnimForwardJump = 9,
    FixtureAnimJumpPrep = 10,
    FixtureAnimStand = 11,
    FixtureAnimFall = 12,
    FixtureAnimHang = 13,
    FixtureAnimReach = 14,
    FixtureAnimTread = 15,
    FixtureAnimSwim = 16,
    FixtureAnimGlide = 17,
    FixtureAnimClimbUp = 18,
    FixtureAnimJumpUp = 19,
    FixtureAnimSurfaceTread = 20,
    FixtureAnimSurfaceSwim = 21,
    FixtureAnimDive = 22,
    FixtureAnimPickUp = 23,
    FixtureAnimSwitch = 24,
    FixtureAnimSwitchBack = 25,
    FixtureAnimKey = 27,
    FixtureAnimShimmyLeft = 29,
    FixtureAnimShimmyRight = 30,
    FixtureAnimDiveJump = 31,
};

// States of the fixture's own for the animations the player code starts, so
// that a test sees which one runs; none of them is a player state.
enum FixtureState : int32_t {
    FixtureStateClimbLow = 71,
    FixtureStateClimbMiddle = 72,
    FixtureStateClimbHigh = 73,
    FixtureStateRunIntoWall = 74,
    FixtureStateStepUp = 75,
    FixtureStateStepDown = 76,
    FixtureStateTurnAround = 77,
    FixtureStateTurnAroundEnd = 78,
    FixtureStateUnused = 99,  // the animations the fixture leaves out
};

constexpr int32_t FixtureAnimCount = 148;
constexpr int32_t RunSpeed = 40;  // units per frame of the run animation
constexpr int32_t WalkSpeed = 20;
constexpr int16_t ClimbUpRise = 735;  // the climb-up animation's end offset
constexpr int16_t ClimbUpReach = 224;

// One room of xSectors x zSectors open sectors, all with the same heights (in
// units of 256, y downward).
RoomGrid makeRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors, int8_t floor, int8_t ceiling,
                  uint16_t flags = 0);

struct PlayerLevel {
    // Rooms, Items and sounds go in through the kit; the model and its
    // animation set lie in kit.level.
    LevelBuilder kit;
    PlayerLevel();
    // The same level with the playable character's model and animation set
    // in place of the fixture's.
    static PlayerLevel withCharacter();
    // Places an Item; returns its index. The player is always Item 0.
    int32_t addItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0,
                    uint16_t flags = 0);
    LevelData build() const { return kit.build(); }
    // Animation number anim starts at this absolute frame.
    static int32_t firstFrame(int32_t anim) { return anim * 100; }
};

constexpr int32_t ModelAnimation = -1;  // keep the animation the model starts with

class PlayerScenario {
public:
    // Builds the World from the level's file bytes and puts the player in
    // animation anim with the given footing.
    explicit PlayerScenario(const PlayerLevel& level, int32_t anim = FixtureAnimStand,
                            int32_t footing = FootingGround);
    explicit PlayerScenario(const LevelData& level, int32_t anim = AnimStand,
                            int32_t footing = FootingGround);
    ~PlayerScenario();

    // One update at 1/30 s with exactly these controls held.
    void step(std::initializer_list<KeyCode> keys = {});
    void steps(int32_t n, std::initializer_list<KeyCode> keys = {});

    PlayerActor& player() { return *actor; }
    Item& item() { return world->level.items[actor->itemIndex]; }
    LevelData& level() { return world->level; }

    std::unique_ptr<World> world;

private:
    PlayerActor* actor = nullptr;
    std::unique_ptr<PlayerActor> owned;
};
