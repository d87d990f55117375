/*
 * Finds the level by trying to open it in each candidate folder, then passes the paths or an
 * explanation to the caller. locateGameFiles runs the search and fills either the options or the
 * message, leaving the other untouched. The music path is derived from the level's path without
 * checking that the file exists.
 */
#include "app/level_location.h"

#include <filesystem>

#include "app/game.h"
#include "core/file.h"
#include "core/reader.h"

namespace {

constexpr const char* LevelName = "LEVEL2_DEMO.PHD";
constexpr const char* MusicName = "05.ogg";

// Joined with the system's own separator, so the path reads as the system
// writes it.
std::string inFolder(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

// Opens the file and closes it at once, so the answer holds only for that moment.
std::string whyFileDoesNotOpen(const std::string& path) {
    FileOpenError error = FileOpenFailed;
    FileHandle* file = fileOpen(path.c_str(), "rb", &error);
    if (!file) return fileOpenErrorText(error);
    fileClose(file);
    return "";
}

LevelLocation locateLevel(const std::string& currentFolder, const std::string& dataFolder) {
    struct Place {
        std::string opened;  // "" for the current folder
        std::string shown;
    };
    // The order is the priority: the search returns at the first place that opens.
    std::vector<Place> places = {{"", currentFolder}};
    if (!dataFolder.empty()) places.push_back({dataFolder, dataFolder});

    LevelLocation location;
    for (const Place& place : places) {
        // Each place adds to tried, but only a failure adds to why. As the search stops at the
        // first success, why[i] always belongs to tried[i].
        location.tried.push_back(inFolder(place.shown, LevelName));
        std::string why = whyFileDoesNotOpen(inFolder(place.opened, LevelName));
        if (!why.empty()) {
            location.why.push_back(why);
            continue;
        }
        location.found = true;
        location.levelPath = inFolder(place.opened, LevelName);
        location.musicPath = musicBesideLevel(location.levelPath);
        return location;
    }
    return location;
}

std::string musicBesideLevel(const std::string& levelPath) {
    // A bare level name has an empty parent path, so the music becomes a bare name too and is
    // looked for in the current folder.
    return inFolder(std::filesystem::path(levelPath).parent_path().string(), MusicName);
}

std::string missingLevelMessage(const LevelLocation& location) {
    std::string message = "Kestrune: cannot open the level file: tried ";
    for (size_t i = 0; i < location.tried.size(); ++i) {
        if (i > 0) message += ", then ";
        message += location.tried[i];
        if (i < location.why.size()) message += " (" + location.why[i] + ")";
    }
    return message;
}

bool locateGameFiles(const std::string& currentFolder, const std::string& dataFolder, GameOptions& options,
                     std::string& message) {
    LevelLocation location = locateLevel(currentFolder, dataFolder);
    if (!location.found) {
        message = missingLevelMessage(location);
        return false;
    }
    options.levelPath = location.levelPath;
    options.musicPath = location.musicPath;
    return true;
}

std::string installedDataFolder(const std::string& programFolder, const std::string& fromProgram) {
    if (programFolder.empty() || fromProgram.empty()) return "";
    std::filesystem::path joined = std::filesystem::path(programFolder) / fromProgram;
    // Works on the text alone and does not touch the disk: "/opt/game/bin" with "../share/data/"
    // becomes "/opt/game/share/data". The size test in the loop below keeps a lone "/" from being
    // stripped to nothing.
    std::string tidy = joined.lexically_normal().generic_string();
    while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return tidy;
}
