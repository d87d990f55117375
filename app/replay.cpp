/*
 * Runs up to two replay recordings at once: one of the whole game, if keepLastGame is set, and one
 * switched by a key. Both begin from the current level and state, and eachRecording then feeds
 * them the same turns and replaced states. Calls have to follow the game: started, then turns and
 * state changes in the order they happen, then stopped, which finishes both. Failures are shown to
 * the player as a line and do not stop the game.
 */
#include "app/replay.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/bindings.h"
#include "app/game_internals.h"
#include "app/game_save.h"
#include "app/replay_file.h"
#include "app/user_folders.h"
#include "app/world_state.h"
#include "core/input_state.h"

// Read only when a game starts, so a change midway leaves the current recording as it is.
bool keepLastGame = false;

namespace {

ReplayRecorder lastGame;
ReplayRecorder keyed;  // F8's

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// An empty result means the folder could not be had, and why then holds the reason.
std::string inDataFolder(const std::string& name, std::string& why) {
    std::string folder = userDataFolder();
    if (!ensureFolder(folder, why)) return "";
    return (std::filesystem::path(folder) / name).string();
}

// The first replay-NNNN.kreplay taken neither by a replay nor by one being written.
std::string nextReplayName(std::string& why) {
    // With replay-0000.kreplay and replay-0001.kreplay.part present, the result is number 0002.
    for (int32_t number = 0; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "replay-%04d.kreplay", number);
        std::string path = inDataFolder(name, why);
        if (path.empty()) return "";
        if (!exists(path) && !exists(path + ".part")) return path;
    }
    why = "replay-0000.kreplay to replay-9999.kreplay all exist";
    return "";
}

bool begin(ReplayRecorder& recorder, const std::string& path, std::string& why) {
    // An empty path comes from a failed lookup that has already filled why, so the reason is
    // passed on unchanged.
    if (path.empty()) return false;
    if (recorder.start(path, gameLevel(), gameState(), why)) return true;
    why = "cannot write " + path + ".part: " + why;
    return false;
}

// A last game's recording that was never closed (that game was killed) is
// the one a bug report wants: it is kept instead of written over.
void keepUnfinishedLastGame(const std::string& path) {
    if (!exists(path + ".part")) return;
    std::string why;
    std::string kept = inDataFolder(UnfinishedReplayName, why);
    std::error_code error;
    std::filesystem::rename(path + ".part", kept, error);
    if (!error)
        showGameLine("Kestrune: the game before this one stopped without closing its replay; it is kept as " +
                     kept);
}

// Adds a record to every recording that runs; one that cannot be written
// stops, saying so.
template <typename Add>
void eachRecording(Add add) {
    for (ReplayRecorder* recorder : {&lastGame, &keyed}) {
        std::string why;
        if (recorder->recording() && !add(*recorder, why))
            showGameLine("Kestrune: the replay " + recorder->path() + " stops here: cannot write it: " + why);
    }
}

}  // namespace

void replayGameStarted() {
    if (!keepLastGame) return;
    std::string why;
    std::string path = inDataFolder(LastGameReplayName, why);
    // Has to come before begin, which writes to the same .part name.
    if (!path.empty()) keepUnfinishedLastGame(path);
    if (!begin(lastGame, path, why)) showGameLine("Kestrune: the last game is not kept: " + why);
}

void replayTurnPlayed(uint32_t milliseconds) {
    // Leaves early so that the world's check is not worked out when nothing records; otherwise it
    // is worked out once and shared by both.
    if (!lastGame.recording() && !keyed.recording()) return;
    uint64_t check = worldCheck(*gameWorld());
    eachRecording(
        [&](ReplayRecorder& r, std::string& why) { return r.addTurn(milliseconds, InputState, check, why); });
}

void replayStateReplaced() {
    if (!lastGame.recording() && !keyed.recording()) return;
    std::vector<uint8_t> state = gameState();
    eachRecording([&](ReplayRecorder& r, std::string& why) { return r.addState(state, why); });
}

void replayGameStopped() {
    std::string why;
    if (lastGame.recording()) {
        if (lastGame.finish(why))
            showGameLine("Kestrune: the last game is kept as " + lastGame.path());
        else
            showGameLine("Kestrune: the last game is not kept: " + why);
    }
    // The check matters because the call is a toggle: without a running recording it would start a
    // new one.
    if (keyed.recording()) toggleReplayRecording();
}

void toggleReplayRecording() {
    std::string why;
    if (keyed.recording()) {
        if (keyed.finish(why))
            showGameLine("Kestrune: replay " + keyed.path());
        else
            showGameLine("Kestrune: cannot write the replay " + keyed.path() + ": " + why);
        return;
    }
    if (!gameWorld()) return;
    // The callee takes why by reference, so a reason set while finding the name is still there for
    // the message below.
    if (begin(keyed, nextReplayName(why), why))
        showGameLine("Kestrune: recording a replay into " + keyed.path() + " (" +
                     firstKeyLabel("replay", "the replay key") + " again to stop)");
    else
        showGameLine("Kestrune: cannot record a replay: " + why);
}
