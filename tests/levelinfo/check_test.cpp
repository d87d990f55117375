// The warnings of `kestrune-levelinfo --check`: a small level that plays as
// meant gives none, and each author mistake, made on that level, gives its
// own line naming the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entity/actor.h"
#include "level/loader.h"
#include "tools/levelinfo/check.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/stock.h"
#include "tools/levelkit/writer.h"

namespace {

constexpr int16_t StandingType = 21;  // drawn from its Item alone, never updated

// One change to the level of makeLevel and the full list of warnings it must give, in order. The
// function before runs while rooms, items and triggers can still be added through the builder;
// after runs on the finished data, for damage made directly to its records. An empty function is
// skipped.
struct Mistake {
    const char* name;
    std::function<void(LevelBuilder&)> before;  // on the builder
    std::function<void(LevelData&)> after;      // on the built level
    std::vector<std::string> warnings;          // "record: text"
    // False leaves out the model that addCharacter supplies for the player, which is itself a
    // mistake the check reports.
    bool character = true;
};

// Two rooms side by side (room 0: x 0..6144, room 1 from x 4096), the
// character in room 0, a camera spot and a sound; then the mistake.
LevelData makeLevel(const Mistake& m) {
    LevelBuilder kit;
    kit.addTile(materialTile({Material::Stone}));
    kit.addObjectTexture(cellTexture(0, 0));
    // The grid is 6 by 4 sectors of 1024 units, with the floor at y 0 and the ceiling at -8 x 256
    // = -2048. Its outer sectors are solid, so things that should stand free need column 1 to 4
    // and row 1 or 2.
    int32_t a = kit.addRoom(boxGrid(0, 0, 6, 4, 0, -8));
    int32_t b = kit.addRoom(boxGrid(4096, 0, 4, 4, 0, -8));
    // Two portals are made, one in each room. The cases that damage rooms[1].portals[0] rely on
    // this.
    EXPECT_EQ(kit.connect(a, b), 2);
    // Added first, so the player is item 0 and the first item a case adds is item 1, as the
    // expected texts say. It stands in the middle of sector (1, 1).
    kit.addItem(0, a, 1536, 0, 1536);
    kit.addCamera(2048, -1024, 2048, a);
    kit.addSound(12, toneWave({22050, 16, 1}, 440, 0.05), 30000);
    if (m.before) m.before(kit);
    LevelData level = kit.build();
    if (m.character) {
        EXPECT_TRUE(addCharacter(level));
    }
    // Runs after the character is added and before writing, so a case can change any record of the
    // finished level, but the result must still be one the loader accepts.
    if (m.after) m.after(level);
    // Through the file and the loader, as the inspector sees it.
    std::vector<uint8_t> bytes = writeLevel(level);
    // The reader is given a pointer into bytes, so bytes has to stay alive and unchanged until
    // loadLevel returns. Loading also adds the 64 spare item slots, which is why a level with one
    // item has 65 slots in the warnings.
    Reader reader = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    LevelData loaded;
    LevelError error;
    EXPECT_TRUE(loadLevel(loaded, reader, error)) << m.name << ": " << error.detail;
    return loaded;
}

// Joins each warning's record and text and keeps their order, so that a test compares the whole
// list and an extra warning fails as surely as a missing one.
std::vector<std::string> lines(const LevelData& level) {
    std::vector<std::string> out;
    for (const LevelWarning& w : checkLevel(level)) out.push_back(w.record + ": " + w.text);
    return out;
}

// Puts a trigger of type 0, with no timer and not limited to once, on sector (3, 2) of room 0.
// That is open floor away from the player's sector (1, 1).
void trigger(LevelBuilder& kit, std::vector<TriggerActionSpec> actions) {
    kit.setTrigger(0, 3, 2, {0, 0, false, std::move(actions)});
}

TEST(LevelCheck, ALevelThatPlaysAsMeantGivesNoWarning) {
    Mistake none{"none",
                 [](LevelBuilder& kit) {
                     // Room 1 starts at x 4096, so 6656 is 2560 units into it, the middle of its
                     // column 2. The item names room 1 and really lies there.
                     kit.addItem(StandingType, 1, 6656, 0, 1536);
                     // Both actions are valid: flag 3 is within 0 to 15, and spot 0 is the camera
                     // that makeLevel adds.
                     trigger(kit, {{ActionFlag, 3}, {ActionCamera, 0, 3}});
                 },
                 {},
                 {}};
    EXPECT_EQ(lines(makeLevel(none)), std::vector<std::string>{});
}

TEST(LevelCheck, EachMistakeGivesItsWarning) {
    // The item cases differ in where the point falls: x 20000 is past both rooms, 7000 is past
    // room 0 (which ends at 6144) but inside room 1 (4096 to 8192), and 512 is in column 0, a
    // wall. As y grows downwards, 300 is below the floor at 0 and -3000 is above the ceiling at
    // -2048.
    const Mistake mistakes[] = {
        {"a player without a model",
         {},
         {},
         {"item 0 (type 0): is the player, but no model has id 0: the game has no body or animations for it"},
         false},
        {"an item outside every room",
         [](LevelBuilder& kit) { kit.addItem(StandingType, 0, 20000, 0, 1536); },
         {},
         {"item 1 (type 21): lies at (20000, 0, 1536) outside room 0, which it names, and outside every room"}},
        {"an item in the next room",
         [](LevelBuilder& kit) { kit.addItem(StandingType, 0, 7000, 0, 1536); },
         {},
         {"item 1 (type 21): lies at (7000, 0, 1536) outside room 0, which it names; that point is in room 1"}},
        {"an item in a wall",
         [](LevelBuilder& kit) { kit.addItem(StandingType, 0, 512, 0, 1536); },
         {},
         {"item 1 (type 21): stands inside a wall at (512, 0, 1536): room 0 sector (0, 1) is solid"}},
        {"the player under the floor",
         {},
         [](LevelData& l) { l.items[0].y = 300; },
         {"item 0 (type 0): is below the floor at (1536, 300, 1536): the floor of room 0 sector (1, 1) is at y 0 "
          "there"}},
        {"an item above the ceiling",
         [](LevelBuilder& kit) { kit.addItem(StandingType, 0, 2560, -3000, 1536); },
         {},
         {"item 1 (type 21): is above the ceiling at (2560, -3000, 1536): the ceiling of room 0 sector (2, 1) is at "
          "y -2048 there"}},
        {"a trigger on an empty slot",
         [](LevelBuilder& kit) {
             // With 65 slots, slot 9 exists but is a spare one without an item, which gives a
             // different warning from an index past the slots, such as 900 in the next case.
             trigger(kit, {{ActionItem, 9}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 0: switches item slot 9, which is empty: the trigger stops there"}},
        {"a trigger past the slots",
         [](LevelBuilder& kit) {
             trigger(kit, {{ActionItem, 900}});
         },
         {},
         {"room 0 sector (3, 2) trigger: has as its target (its first word) item 900, past the level's 65 item "
          "slots: it never fires"}},
        {"a trigger switching a still item",
         [](LevelBuilder& kit) {
             // The item stands on open floor in its own room, so its position gives no warning and
             // the one line left is about switching it.
             kit.addItem(StandingType, 0, 2560, 0, 2560);
             trigger(kit, {{ActionItem, 1}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 0: switches item 1 (type 21), which has no behaviour to switch: the "
          "trigger stops there"}},
        {"a missing camera spot",
         [](LevelBuilder& kit) {
             // A valid flag comes first because a trigger's first word also serves as its target.
             // The action under test is then action 1, and the warning is about that action alone.
             // The next cases do the same.
             trigger(kit, {{ActionFlag, 0}, {ActionCamera, 4, 3}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 1: sends the camera to spot 4, but the level has 1 camera spot: the "
          "camera ignores it"}},
        {"a camera target on an empty slot",
         [](LevelBuilder& kit) {
             trigger(kit, {{ActionFlag, 0}, {ActionCameraTarget, 30}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 1: points the camera at item slot 30, which is empty"}},
        {"a flag out of range",
         [](LevelBuilder& kit) {
             trigger(kit, {{ActionFlag, 0}, {ActionFlag, 20}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 1: sets flag 20, but flags run 0 to 15: nothing happens"}},
        {"an unknown action",
         [](LevelBuilder& kit) {
             trigger(kit, {{ActionFlag, 0}, {5, 1}});
         },
         {},
         {"room 0 sector (3, 2) trigger action 1: has action code 5, which the engine does not know: the trigger "
          "stops there"}},
        {"a portal without a way back",
         {},
         [](LevelData& l) { l.rooms[1].portals.clear(); },
         {"room 0 portal 0: leads to room 1, which has no portal back to room 0: the view is cut off on the way "
          "back"}},
        {"portals that do not match",
         {},
         [](LevelData& l) { l.rooms[1].portals[0].vertices[0].y -= 256; },
         {"room 0 portal 0: leads to room 1, but no portal of room 1 back to it has the same corners facing the "
          "other way",
          "room 1 portal 0: leads to room 0, but no portal of room 0 back to it has the same corners facing the "
          "other way"}},
        {"a portal facing the wrong way",
         {},
         [](LevelData& l) {
             // The corners stay as they were and just the direction is turned round, which shows
             // that the check compares facing too. Each portal looks for its partner in the other
             // room, so one wrong portal gives a warning for both.
             PortalVertex& n = l.rooms[1].portals[0].normal;
             // Negating an int16_t gives an int, and a braced list does not accept the narrowing
             // back without a cast.
             n = {static_cast<int16_t>(-n.x), static_cast<int16_t>(-n.y), static_cast<int16_t>(-n.z)};
         },
         {"room 0 portal 0: leads to room 1, but no portal of room 1 back to it has the same corners facing the "
          "other way",
          "room 1 portal 0: leads to room 0, but no portal of room 0 back to it has the same corners facing the "
          "other way"}},
        {"a sample of 12 bits",
         {},
         [](LevelData& l) { l.sampleData[l.sampleOffsets[0] + 34] = 12; },  // wBitsPerSample
         {"sample 0 (sound 12): will not play: PCM 12-bit samples are not supported"}},
        {"a sample with an empty data chunk",
         {},
         [](LevelData& l) {
             // The size is a 32-bit field at bytes 40 to 43 of the WAVE header, so all four bytes
             // are cleared to make it zero whatever the tone's length.
             for (int k = 0; k < 4; ++k) l.sampleData[l.sampleOffsets[0] + 40 + k] = 0;  // the data size
         },
         {"sample 0 (sound 12): will not play: it holds no sound (an empty data chunk)"}},
        {"a sample that is no WAVE file",
         {},
         [](LevelData& l) { l.sampleData[l.sampleOffsets[0]] = 'X'; },
         {"sample 0 (sound 12): will not play: not a RIFF WAVE or Ogg Vorbis file"}},
    };
    // Each case gets a level built afresh, so no mistake carries over into the next one.
    for (const Mistake& m : mistakes) EXPECT_EQ(lines(makeLevel(m)), m.warnings) << m.name;
}

// A model whose second animation nothing leads to: its walk is never seen.
TEST(LevelCheck, AnAnimationNoStateChangeReaches) {
    Mistake m{"an animation never reached",
              [](LevelBuilder& kit) {
                  ModelSpec creature;
                  creature.id = 10;
                  creature.meshes.push_back(boxMesh({-64, -128, -64}, {64, 0, 64}));
                  AnimationSpec stand, walk, hop;
                  stand.frames = {KeyFrame{}};
                  walk.state = 1;
                  walk.frames.resize(5);
                  // The walk leads to itself, since it is animation 1 of the model. That must not
                  // count as being reached, or an animation that loops could not be reported.
                  walk.nextAnimation = 1;
                  // Copied once the walk is filled in, so the hop has its five frames too. State
                  // and next animation are then replaced, and the hop loops on itself as animation
                  // 2.
                  hop = walk;
                  hop.state = 2;
                  hop.nextAnimation = 2;
                  // The stand changes to the hop, never to the walk.
                  stand.stateChanges = {{2, {{0, 0, 2, 0}}}};
                  creature.animations = {stand, walk, hop};
                  kit.addModel(creature);
                  kit.addItem(10, 0, 2560, 0, 2560);
              },
              {},
              {}};
    LevelData level = makeLevel(m);
    // addCharacter adds a model as well, so the creature is looked up by its id and not by a fixed
    // index.
    size_t model = 0;
    while (model < level.models.size() && level.models[model].id != 10) ++model;
    // The search stops at the size of the list when no model has the id, and the test must end
    // here before that index is used.
    ASSERT_LT(model, level.models.size());
    // The level keeps the animations of its models in one list, and a model holds the index of its
    // first. The walk is the creature's second, hence plus one.
    size_t walk = level.models[model].animation + 1u;
    EXPECT_EQ(lines(level), std::vector<std::string>{"model " + std::to_string(model) +
                                                     " (id 10) animation " + std::to_string(walk) +
                                                     " (state 1): is never played: no state change or next "
                                                     "animation leads to it"});
}

// Switches and key holes, facing +x along row 2 of room 0 with their Item
// at the middle of sector (2, 2): the player can use each from where its box
// stops a player walking at it, and a key hole has its key.
struct UseCase {
    // The player is stopped 399 units along x from the Item. For itemX 2560 that is 2959, in
    // column 2 (2048 to 3071), so a trigger is needed there and one in column 1 alone is not
    // enough. For 2760 it is 3159, in column 3, which the triggers on columns 1 and 2 do not
    // cover.
    const char* name;
    bool keyHole;
    int32_t itemX;
    std::vector<int32_t> triggerColumns;  // of row 2
    bool key;
    std::vector<std::string> warnings;
};

TEST(LevelCheck, ASwitchOrKeyHoleIsUsableWhereItsBoxStopsThePlayer) {
    const UseCase cases[] = {
        {"a lever on its own sector and the one before", false, 2560, {1, 2}, false, {}},
        {"a key hole the same way, with its key", true, 2560, {1, 2}, true, {}},
        {"a key hole without its key",
         true,
         2560,
         {1, 2},
         false,
         {"item 1 (type 137): is a key hole for a key of type 129, but no item of the level is one: it opens "
          "with action alone"}},
        {"a lever used only from the sector before",
         false,
         2560,
         {1},
         false,
         {"item 1 (type 55): is a switch whose box stops a player walking at it at (2959, 2560), room 0 sector "
          "(2, 2), where no trigger uses it: action does nothing there"}},
        {"a key hole whose plate lies in the next sector",
         true,
         2760,
         {1, 2},
         true,
         {"item 1 (type 137): is a key hole whose box stops a player walking at it at (3159, 2560), room 0 "
          "sector (3, 2), where no trigger uses it: action does nothing there"}},
    };
    for (const UseCase& c : cases) {
        Mistake m{c.name,
                  [&](LevelBuilder& kit) {
                      // The lambda takes c by reference, which holds because makeLevel calls it
                      // within the same turn of the loop.
                      StockObjects stock(kit);
                      // A turn of 16384 is a quarter of the 65536 in a full circle, which makes
                      // the object face +x. The index returned is what the triggers below need to
                      // name it.
                      int32_t object = c.keyHole ? stock.keyHole(0, c.itemX, 0, 2560, 16384)
                                                 : stock.lever(0, c.itemX, 0, 2560, 16384);
                      for (int32_t sx : c.triggerColumns)
                          kit.setTrigger(0, sx, 2,
                                         c.keyHole ? keyTrigger(object, {}) : leverTrigger(object, {}));
                      // Added after the key hole, so that the key hole is still item 1 in the
                      // expected text. The key lies on the open floor of sector (1, 1).
                      if (c.key) stock.key(0, 1536, 0, 1200);
                  },
                  {},
                  {}};
        EXPECT_EQ(lines(makeLevel(m)), c.warnings) << c.name;
    }
}

}  // namespace
