// A small player level built with the level kit: rooms of whole sectors, one
// person model whose animation set carries the numbers and state ids the
// player code names, and a player Item. The World is written with the level
// writer and loaded back in logic-only mode, then driven step by step.
#pragma once
#include <initializer_list>
#include <memory>

#include "core/input_state.h"
#include "entity/world.h"
#include "level/level_data.h"
#include "player/player_actor.h"
#include "tools/levelkit/builder.h"

// Animation numbers the fixture gives the hub states (those the player moves
// between freely); the player code itself names the others.
enum FixtureAnim : int32_t {
    AnimRun = 0,
    AnimWalk = 1,
    AnimMoveBack = 2,
    AnimWalkBack = 3,
    AnimStepRight = 4,
    AnimStepLeft = 5,
    AnimTurnRight = 6,
    AnimTurnLeft = 7,
    AnimFastTurn = 8,
    AnimForwardJump = 9,
    AnimJumpPrep = 10,
    AnimStand = 11,
    AnimFall = 12,
    AnimHang = 13,
    AnimReach = 14,
    AnimTread = 15,
    AnimSwim = 16,
    AnimGlide = 17,
    AnimClimbUp = 18,
    AnimJumpUp = 19,
    AnimSurfaceTread = 20,
    AnimSurfaceSwim = 21,
    AnimDive = 22,
    AnimPickUp = 23,
    AnimSwitch = 24,
    AnimSwitchBack = 25,
    AnimKey = 27,
    AnimShimmyLeft = 29,
    AnimShimmyRight = 30,
    AnimDiveJump = 31,
};

constexpr int32_t FixtureAnimCount = 148;
constexpr int32_t RunSpeed = 40;  // units per frame of the run animation
constexpr int32_t WalkSpeed = 20;
constexpr int16_t ClimbUpRise = 735;   // the climb-up animation's end offset
constexpr int16_t ClimbUpReach = 224;

// One room of xSectors x zSectors open sectors, all with the same heights (in
// units of 256, y downward).
RoomGrid makeRoom(int32_t x, int32_t z, uint16_t xSectors, uint16_t zSectors, int8_t floor,
                  int8_t ceiling, uint16_t flags = 0);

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
    explicit PlayerScenario(const PlayerLevel& level, int32_t anim = AnimStand,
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

