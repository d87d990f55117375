/*
 * Moves the running game to and from a block of state bytes, and wraps those bytes in a save file.
 * The level's bytes and identity are kept here from start-up: the bytes build a new World for each
 * load, the identity goes into each save and is checked when one is read. Hence rememberGameLevel
 * has to run before a save or a load. A load fills a separate World first, so a refusal leaves the
 * running one untouched.
 */
#include "app/game_save.h"

#include "app/game_internals.h"
#include "app/replay.h"
#include "app/save_file.h"
#include "app/world_builder.h"
#include "app/world_state.h"
#include "core/reader.h"
#include "entity/world.h"

namespace {

// A save of the largest levels holds a few hundred kilobytes; anything
// beyond this is not one.
constexpr size_t LargestSave = size_t{64} << 20;

// Loads build from this copy in memory, not from the file on disk.
std::vector<uint8_t> levelBytes;
LevelIdentity playingLevel;

// A World as start-up built it, without GPU objects: the running World
// hands its own over when this one takes its place.
std::unique_ptr<World> freshWorld(std::string& why) {
    Reader reader = memoryReader(levelBytes.data(), static_cast<int32_t>(levelBytes.size()));
    LevelError error;
    std::unique_ptr<World> world = buildWorld(reader, WorldOptions{false}, error);
    if (!world) why = "the level file changed while the game ran";
    return world;
}

}  // namespace

void rememberGameLevel(const std::string& levelPath) {
    std::string why;
    // A failed read leaves no bytes, and the identity below is then taken from the empty list.
    if (!readWholeFile(levelPath, static_cast<size_t>(MaxReaderFileBytes), levelBytes, why))
        levelBytes.clear();
    playingLevel = levelIdentity(levelPath, levelBytes);
}

const LevelIdentity& gameLevel() { return playingLevel; }

std::vector<uint8_t> gameState() {
    World* world = gameWorld();
    if (!world) return {};
    return writeGameState(*world, LoopState{gameTurnCount(), gameClockPrevious()}, StateOfAll);
}

// The turn stored is the caller's, where gameState takes the loop's own count.
bool saveGame(const std::string& path, int64_t turn, std::string& line) {
    World* world = gameWorld();
    if (!world) {
        line = "Kestrune: no game is running, so there is nothing to save";
        return false;
    }
    std::vector<uint8_t> state = writeGameState(*world, LoopState{turn, gameClockPrevious()}, StateOfAll);
    if (state.empty()) {
        line = "Kestrune: cannot save: the level holds an actor a save cannot keep";
        return false;
    }
    std::string why;
    if (!writeWholeFile(path, saveFileBytes(playingLevel, state), why)) {
        line = "Kestrune: cannot write the save " + path + ": " + why + " (an earlier save there is kept)";
        return false;
    }
    line = "Kestrune: saved " + path;
    return true;
}

bool loadGameState(const std::vector<uint8_t>& state, LoadedClock clock, LoopState* loop, std::string& why) {
    std::unique_ptr<World> fresh = freshWorld(why);
    if (!fresh) return false;
    ReadState read;
    // Last step that can refuse; until here only the fresh World has been written to, and
    // returning drops it.
    if (!readGameState(state.data(), state.size(), *fresh, runningGameOptions().musicPath, read)) {
        why = "it does not fit this level (made by another build of the game?)";
        return false;
    }
    // The old World goes only once the channels that read its samples have.
    std::unique_ptr<World> old = swapGameWorld(std::move(fresh));
    // What was read belongs to the fresh World; moving its unique_ptr into the game did not change
    // that World's address.
    applyGameState(read);
    old.reset();
    // Example: a save made at clock 5000 and loaded at 90000 would, with AsSaved on a free-running
    // clock, make the next turn see 85000 ms pass; GoesOn measures from 90000 instead.
    setGameClockPrevious(clock == LoadedClock::GoesOn ? gameClockNow() : read.loop.clock);
    setGameTurnCount(read.loop.turn);
    if (loop) *loop = read.loop;
    replayStateReplaced();
    return true;
}

bool loadGame(const std::string& path, std::string& line, LoadedClock clock, LoopState* loop) {
    if (!gameWorld()) {
        line = "Kestrune: no game is running to load " + path + " into";
        return false;
    }
    std::vector<uint8_t> file, state;
    std::string why;
    // Stops at the first step that fails, so why holds that step's reason.
    bool ok = readWholeFile(path, LargestSave, file, why) &&
              stateInSaveFile(file, playingLevel, state, why) && loadGameState(state, clock, loop, why);
    line = ok ? "Kestrune: loaded " + path
              : "Kestrune: cannot load " + path + ": " + why + "; the game goes on";
    return ok;
}
