// The player's own folders, where everything the game writes goes (never
// beside the level, which an installed game cannot write):
//
//   settings               saves, replays          screenshots
//   Linux   $XDG_CONFIG_HOME/kestrune  $XDG_DATA_HOME/kestrune  XDG_PICTURES_DIR/Kestrune
//           (~/.config/kestrune)       (~/.local/share/kestrune) (~/Pictures/Kestrune)
//   Windows %APPDATA%\Kestrune         %APPDATA%\Kestrune       %USERPROFILE%\Pictures\Kestrune
//
// In the browser HOME is Emscripten's /home/web_user, so the same Linux paths
// hold; the page keeps them in its own storage. None of the folders is made
// until something is written there (ensureFolder).
#pragma once
#include <functional>
#include <string>

// Each folder in full, or empty when the environment names no home for it.
std::string userConfigFolder();
std::string userDataFolder();
std::string userPicturesFolder();

// Makes folder and the folders above it that are missing. False with why
// (the system's words, or why the folder is not known) when it cannot be
// made or is not a folder.
bool ensureFolder(const std::string& folder, std::string& why);

// The three folders as they follow from an environment: lookup returns the
// value of a variable, empty when it is not set; readFile the text of a
// file, empty when it cannot be read (for the user-dirs file of Linux
// desktops). windows picks the Windows rules.
struct UserFolders {
    std::string config, data, pictures;
};
using EnvironmentLookup = std::function<std::string(const char* variable)>;
using TextFileReader = std::function<std::string(const std::string& path)>;
UserFolders userFoldersFrom(const EnvironmentLookup& lookup, const TextFileReader& readFile, bool windows);
