// The level kit's stock objects, each in a hall of its own as an author
// places it: it loads and checks clean, its switching runs through its
// states and back, it blocks the player's way or not as it should shut and
// open, and its sounds play.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "core/frame_state.h"
#include "entity/actor.h"
#include "level/floor.h"
#include "objects/object_actor.h"
#include "player/solid_objects.h"
#include "sound/mixer.h"
#include "tests/kit_fixture.h"
#include "tools/levelinfo/check.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/stock.h"

namespace {

constexpr int32_t S = SectorSize;
constexpr int32_t At = 4 * S;  // the object's x and z: the middle of the hall

using Place = std::function<std::vector<int32_t>(StockObjects&, int32_t room)>;

// One row of the table the main test runs. place adds the object to the given room and returns the
// indices of its items, one or several, and the checks go over the whole list. solidOpen and sound
// are read only when switchable is set.
struct StockCase {
    const char* name;
    Place place;
    bool switchable;
    bool solidShut, solidOpen;  // in the way of a walk through its box, before and after switching
    int32_t sound;              // the sound id switching plays; -1 for none
    int32_t sprites;            // frames of a pick-up's sprite; 0 for a model
};

// Only the doors let the player through once switched. The lever, key hole and launcher stay in
// the way in both states, and the pick-ups are never in the way.
std::vector<StockCase> stockCases() {
    auto one = [](int32_t index) { return std::vector<int32_t>{index}; };
    return {
        {"door", [&](StockObjects& s, int32_t r) { return one(s.door(r, At, 0, At)); }, true, true, false,
         SoundDoor, 0},
        {"swinging door",
         [](StockObjects& s, int32_t r) {
             DoorLeaves l = s.swingingDoor(r, At, 0, At);
             return std::vector<int32_t>{l.left, l.right};
         },
         true, true, false, SoundDoor, 0},
        {"lever", [&](StockObjects& s, int32_t r) { return one(s.lever(r, At, 0, At)); }, true, true, true,
         SoundSwitch, 0},
        {"key hole", [&](StockObjects& s, int32_t r) { return one(s.keyHole(r, At, 0, At)); }, true, true,
         true, SoundSwitch, 0},
        {"dart launcher", [&](StockObjects& s, int32_t r) { return one(s.dartLauncher(r, At, 0, At)); }, true,
         true, true, SoundLaunch, 0},
        {"crate", [&](StockObjects& s, int32_t r) { return one(s.crate(r, At, 0, At)); }, false, true, true,
         -1, 0},
        {"gem", [&](StockObjects& s, int32_t r) { return one(s.gem(r, At, 0, At)); }, false, false, false, -1,
         4},
        {"key", [&](StockObjects& s, int32_t r) { return one(s.key(r, At, 0, At)); }, false, false, false, -1,
         2},
        {"health", [&](StockObjects& s, int32_t r) { return one(s.health(r, At, 0, At)); }, false, false,
         false, -1, 1},
    };
}

// objects holds item indices, looked up in world->level.items at each use. The tests assert world
// before they touch it.
struct StockHall {
    std::unique_ptr<World> world;
    std::vector<int32_t> objects;
    std::vector<LevelWarning> warnings;
};

// A hall of 8 x 8 sectors with a player Item (item 0, which the solid check
// walks for) and the object in its middle, built through the file bytes.
StockHall stockHall(const Place& place) {
    // The order matters: the player goes in before place runs so that it gets index 0, and the
    // character is added to the built level before checkLevel sees it.
    LevelBuilder kit = stoneKit();
    int32_t room = kit.addRoom(boxGrid(0, 0, 8, 8, 0, -12));
    kit.addItem(TypePlayer, room, S + S / 2, 0, S + S / 2);
    StockObjects stock(kit);
    StockHall hall;
    hall.objects = place(stock, room);
    LevelData level = kit.build();
    EXPECT_TRUE(addCharacter(level));
    hall.warnings = checkLevel(level);
    hall.world = loadLogicWorld(level);
    return hall;
}

struct Walk {
    vec3 from, to;
};

// A walk at floor level straight through the middle of the actor's box as
// it stands now, the long way across it.
Walk walkThrough(Actor& a) {
    // The walk crosses the thinner side of the box and starts and ends 300 units outside it. A box
    // 1024 wide in x and 128 deep in z gives half = {0, 0, 364}, a walk of 728 along z. A square
    // box is crossed along z too.
    BoundingBox b = a.getBoundingBox();
    vec3 mid = (b.min + b.max) * 0.5f;
    mid.y = 0;
    vec3 size = b.max - b.min;
    vec3 half = size.x >= size.z ? vec3{0, 0, size.z / 2 + 300} : vec3{size.x / 2 + 300, 0, 0};
    return {mid - half, mid + half};
}

// The walks through each object's box as it stood at the start.
std::vector<Walk> walksThrough(StockHall& h) {
    // Taken once, before any switching, so that the open state is tried on the same path as the
    // shut one even if the box has moved. Pick-ups have no actor and add no walk, so blocks
    // answers false for them.
    std::vector<Walk> walks;
    for (int32_t i : h.objects)
        if (Actor* a = h.world->level.items[static_cast<size_t>(i)].actor) walks.push_back(walkThrough(*a));
    return walks;
}

bool blocks(StockHall& h, const std::vector<Walk>& walks) {
    bool any = false;
    for (const Walk& w : walks) {
        FloorSample s;
        sampleFloor(h.world->level, 0, static_cast<int32_t>(w.to.x), static_cast<int32_t>(w.to.z), s, false,
                    NoRoom);
        // The call stands before "|| any" so that it runs for each walk, even after an earlier one
        // was blocked.
        any = laySolidObjects(*h.world, 0, w.from, w.to, bodyHeight(FootingGround), s) || any;
    }
    return any;
}

// Steps until every object has reached `state` and the animation that holds
// it; false after 300 steps (10 s).
bool stepUntil(StockHall& h, int32_t state, int32_t relativeAnimation) {
    // Tests before it steps, so objects already there pass without an update. They must all have
    // the state and the animation in the same step. relativeAnimation counts from the model's
    // first, and modelIndex is one above the model's place in the table.
    for (int step = 0; step < 300; ++step) {
        bool there = true;
        for (int32_t i : h.objects) {
            const Item& it = h.world->level.items[static_cast<size_t>(i)];
            const Model& m = h.world->level.models[static_cast<size_t>(it.modelIndex - 1)];
            there = there && it.actor->state == state &&
                    it.actor->animIndex == m.animation + relativeAnimation;
        }
        if (there) return true;
        h.world->updateActors();
    }
    return false;
}

// The same records switch on and off: a second call turns the objects back. The caller owns them
// so that they outlive this call, as activate is given their addresses.
void switchAll(StockHall& h, std::vector<TriggerAction>& records) {
    records.clear();
    for (int32_t i : h.objects) records.push_back({ActionItem, i, 0.0f, nullptr});
    // A loop of its own, since a push_back may move the records and leave an address already
    // handed out dangling.
    for (size_t k = 0; k < records.size(); ++k)
        ASSERT_TRUE(h.world->level.items[static_cast<size_t>(h.objects[k])].actor->activate(&records[k]));
}

// frameStep and the sound channels are global, so each test sets them anew. frameStep is set after
// resetFrameState so that the reset cannot replace it.
class Stock : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrameState();
        frameStep = 1.0f / 30.0f;
        freeChannels();
    }
    void TearDown() override { freeChannels(); }
};

// Each case gets its own world and goes through load, item checks, a try of the way, then
// switching on and off with another try after each. A failed ASSERT in this body ends the whole
// test, so the later cases do not run; a failed EXPECT lets the case go on.
TEST_F(Stock, EveryObjectLoadsSwitchesBlocksAndSoundsAsItShould) {
    for (const StockCase& c : stockCases()) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so without this a sound left by the case before
        // would spoil the channel counts below.
        freeChannels();
        StockHall h = stockHall(c.place);
        ASSERT_TRUE(h.world);
        for (const LevelWarning& w : h.warnings) ADD_FAILURE() << w.record << ": " << w.text;
        const LevelData& level = h.world->level;
        for (int32_t i : h.objects) {
            const Item& it = level.items[static_cast<size_t>(i)];
            // The sign of modelIndex tells the two kinds apart: above 0 it is a model's index plus
            // one, below 0 the complement of a sprite sequence's index, so -1 is sequence 0 and -3
            // is sequence 2.
            if (c.sprites > 0) {
                ASSERT_LT(it.modelIndex, 0) << "drawn as a sprite";
                EXPECT_EQ(level.spriteSequences[static_cast<size_t>(~it.modelIndex)].length, c.sprites);
                EXPECT_TRUE(isPickupType(it.type));
                EXPECT_EQ(it.actor, nullptr);
            } else {
                ASSERT_GT(it.modelIndex, 0) << "drawn as a model";
                ASSERT_NE(it.actor, nullptr);
            }
        }
        const std::vector<Walk> walks = walksThrough(h);
        EXPECT_EQ(blocks(h, walks), c.solidShut) << "shut";
        if (!c.switchable) {
            // Two seconds at 1/30 s a step, time for an object to change state or sound by itself
            // if it did so.
            for (int step = 0; step < 60; ++step) h.world->updateActors();
            for (int32_t i : h.objects) {
                if (Actor* a = level.items[static_cast<size_t>(i)].actor) {
                    EXPECT_EQ(a->state, 0) << "stays as it is";
                }
            }
            EXPECT_EQ(channelTable.count, 0) << "makes no sound";
            continue;
        }
        std::vector<TriggerAction> records;
        switchAll(h, records);
        // Waiting for the animation as well as the state means the way is tried once the switching
        // has ended, not in the middle of it.
        ASSERT_TRUE(stepUntil(h, 1, 2)) << "switched on: state 1, held on";
        EXPECT_GT(channelTable.count, 0) << "the switching sounds";
        // -1 marks an id the level has no sound for. Each switchable row names a sound, so the
        // index is not negative here.
        ASSERT_NE(level.soundMap[static_cast<size_t>(c.sound)], -1) << "the level has the sound it plays";
        EXPECT_EQ(blocks(h, walks), c.solidOpen) << "open";
        switchAll(h, records);
        ASSERT_TRUE(stepUntil(h, 0, 0)) << "switched off again: state 0, at rest";
        EXPECT_EQ(blocks(h, walks), c.solidShut) << "shut again";
    }
}

TEST_F(Stock, ALauncherFiresADartWithItsFlashEachTimeItIsSwitchedOn) {
    StockHall h = stockHall([](StockObjects& s, int32_t r) {
        return std::vector<int32_t>{s.dartLauncher(r, S + 128, 0, At, 16384)};
    });
    ASSERT_TRUE(h.world);
    std::vector<TriggerAction> records;
    // No step is run after this, so the dart, its flash and the sound must come from activate
    // itself.
    switchAll(h, records);
    std::multiset<int16_t> spawned;
    for (const Item& it : h.world->level.items) spawned.insert(it.type);
    EXPECT_EQ(spawned.count(TypeProjectile), 1u);
    EXPECT_EQ(spawned.count(TypeLaunchFlash), 1u);
    EXPECT_EQ(channelTable.count, 1) << "the dart's sound";
}

TEST_F(Stock, EachModelSpriteAndSoundIsAddedOnceAndALevelsOwnAreKept) {
    LevelBuilder kit = stoneKit();
    int32_t room = kit.addRoom(boxGrid(0, 0, 8, 8, 0, -12));
    // Added before the stock door is placed, so that the stock finds it there. The volume of 1000
    // is how it is recognised below.
    kit.addSound(SoundDoor, toneWave({11025, 8, 1}, 300.0, 0.1), 1000);  // the level's own door sound
    StockObjects stock(kit);
    stock.door(room, At, 0, At);
    stock.door(room, At, 0, At + S);
    stock.gem(room, S + 512, 0, S + 512);
    stock.key(room, S + 512, 0, 2 * S + 512);
    stock.health(room, S + 512, 0, 3 * S + 512);
    stock.lever(room, 2 * S + 512, 0, S + 512);
    const LevelData& l = kit.level;
    EXPECT_EQ(l.models.size(), 2u) << "one door model, one lever model";
    EXPECT_EQ(l.spriteSequences.size(), 3u);
    EXPECT_EQ(l.tileCount, 2u) << "the kit's stone tile and one sprite tile";
    EXPECT_EQ(l.soundInfos.size(), 2u) << "the level's door sound and the stock switch sound";
    EXPECT_EQ(l.soundInfos[static_cast<size_t>(l.soundMap[SoundDoor])].volume, 1000);
    // A sequence the level has already is the one drawn.
    LevelBuilder own = stoneKit();
    // With the gem's sequence already in the level, placing a gem adds neither a sequence nor a
    // sprite tile, so both counts stay at 1.
    own.addSpriteSequence(TypeGem, {spriteTexture(0, 0, 0, 64, 64, -64, -128, 64, 0)});
    StockObjects ownStock(own);
    ownStock.gem(own.addRoom(boxGrid(0, 0, 4, 4, 0, -8)), 1536, 0, 1536);
    EXPECT_EQ(own.level.spriteSequences.size(), 1u);
    EXPECT_EQ(own.level.tileCount, 1u);
}

TEST_F(Stock, APoolIsAWaterRoomUnderItsOpeningJoinedBothWays) {
    LevelBuilder kit = stoneKit();
    int32_t room = kit.addRoom(boxGrid(0, 0, 6, 8, 0, -12));
    PoolSpec shape;
    // Sectors 1 to 3 in x and 3 to 5 in z, both ends included. The water room has one more sector
    // on each side, hence 5 x 5 starting at z sector 2. Its bottom lies at 4 + 6 = 10 steps of
    // 256.
    shape.opening = {1, 3, 3, 5};
    shape.surface = 4;
    shape.depth = 6;
    StockObjects stock(kit);
    int32_t water = stock.pool(room, shape);
    std::unique_ptr<World> w = loadLogicWorld(kit.build());
    ASSERT_TRUE(w);
    const Room& pool = w->level.rooms[static_cast<size_t>(water)];
    EXPECT_TRUE(pool.flags & RoomFlagWater);
    EXPECT_EQ(pool.xSectors, 5);
    EXPECT_EQ(pool.zSectors, 5);
    EXPECT_EQ(pool.info.z, 2 * S);
    FloorSample above, below;
    sampleFloor(w->level, room, 2 * S + 512, 4 * S + 512, above, false, NoRoom);
    EXPECT_EQ(above.floor, 4 * 256) << "the room's floor over the opening is the surface";
    EXPECT_EQ(above.roomBelow, water);
    sampleFloor(w->level, room, 2 * S + 512, 4 * S + 512, below, true, NoRoom);
    EXPECT_EQ(below.floor, 10 * 256) << "following it down, the pool's bottom";
    sampleFloor(w->level, room, 4 * S + 512, 4 * S + 512, above, false, NoRoom);
    EXPECT_EQ(above.floor, 0) << "beside the opening the floor stays";
    int32_t down = 0, up = 0;
    for (const Portal& p : w->level.rooms[static_cast<size_t>(room)].portals)
        down += p.adjoiningRoom == water;
    for (const Portal& p : pool.portals) up += p.adjoiningRoom == room;
    EXPECT_EQ(down, 1);
    EXPECT_EQ(up, 1);
    EXPECT_TRUE(std::any_of(w->level.spriteSequences.begin(), w->level.spriteSequences.end(),
                            [](const SpriteSequence& s) { return s.id == TypeSplash; }))
        << "the splash of entering it";
}

TEST_F(Stock, LedgesAndClimbingStepsRiseByHeightsTheCharacterCanUse) {
    RoomGrid g = boxGrid(0, 0, 8, 8, 0, -24);
    // Heights count in steps of 256, up being negative. The rectangle includes both ends, here x 1
    // to 2 at z 1, so (3, 1) stays at 0. Climb raises by 2, and Step then adds 1.
    raiseLedge(g, {1, 1, 2, 1}, Ledge::Climb, 3);
    EXPECT_EQ(g.at(1, 1).floor, -2);
    EXPECT_EQ(g.at(2, 1).floorTexture, 3);
    EXPECT_EQ(g.at(3, 1).floor, 0);
    raiseLedge(g, {1, 1, 1, 1}, Ledge::Step);
    EXPECT_EQ(g.at(1, 1).floor, -3) << "raised from where it stood";
    // Each listed sector stands 2 above the one before it, and the result is the height of the
    // last.
    EXPECT_EQ(climbingSteps(g, {{4, 4}, {5, 4}, {5, 5}}), -6);
    EXPECT_EQ(g.at(4, 4).floor, -2);
    EXPECT_EQ(g.at(5, 4).floor, -4);
    EXPECT_EQ(g.at(5, 5).floor, -6);
    EXPECT_EQ(static_cast<int>(Ledge::Grab) * 256, 1024);
}

}  // namespace
