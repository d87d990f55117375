// Live reload for level authors (`kestrune --level FILE --watch`): the level
// file is looked at a few times a second; once it has changed and then held
// still for one look (its writer is done), the game builds the World from it
// again, keeping the player's place and the camera's view where the new
// rooms have room for them. docs/levelkit.md tells an author how to use it.
#pragma once
#include <cstdint>
#include <string>

struct LevelData;
class World;

// How often the file is looked at, in the game clock's milliseconds.
constexpr uint32_t LevelWatchMs = 250;

// A file as a look sees it: its size (-1 when it cannot be read) and the
// time it was last written.
struct FileStamp {
    int64_t size = -1;
    int64_t written = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& path);

class LevelFileWatch {
public:
    // Watches path from now on, as the file that was just loaded.
    void start(const std::string& path, uint32_t now);
    // True once for each change of the file, at the first look that sees it
    // the same as the look before (and not as it was when last loaded).
    bool changed(uint32_t now);
    // The file as it is now counts as handled, loaded or not.
    void settle();

private:
    std::string path;
    FileStamp handled, lastLook;
    uint32_t lookedAt = 0;
};

// Gives `to`'s player the place and heading of `from`'s, and its camera the
// eye of `from`'s, wherever the same room of the new level holds them:
// inside its grid, over a sector that is not solid. A player the floor now
// lies above stands on it. What does not fit starts where the level says.
void carryOverPlace(const World& from, World& to);

// Ends every sound channel that plays one of the level's samples, so none
// reads the level's memory once it is gone (the music plays on). Call with
// audioLock held.
void stopLevelSounds(const LevelData& level);
