/*
 * Works out the player's folders from environment variables and makes a folder on request. The
 * public getters compute all three folders anew on each call and return one, while userFoldersFrom
 * takes the lookup and the file reader as arguments, so the rules can run on a made-up
 * environment. A folder with no known home travels through as an empty string, which ensureFolder
 * turns into a message.
 */
#include "app/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

std::string join(const std::string& folder, const std::string& name, bool windows) {
    // Empty stays empty: otherwise an unknown home would give "/kestrune", a path at the root of
    // the disk.
    if (folder.empty()) return "";
    char separator = windows ? '\\' : '/';
    std::string joined = folder;
    while (joined.size() > 1 && (joined.back() == '/' || joined.back() == '\\')) joined.pop_back();
    return joined + separator + name;
}

// The XDG rules take a variable only when it holds an absolute path.
std::string absoluteOrEmpty(const std::string& path) { return !path.empty() && path[0] == '/' ? path : ""; }

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, as the desktop's
// xdg-user-dirs writes it: a quoted path, absolute or from $HOME.
std::string picturesFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        // The last quote on the line closes the value. When it is missing, rfind finds the opening
        // one, which ends the key, so the test below skips the line; it skips an empty value too.
        size_t end = line.rfind('"');
        if (end <= start + key.size()) continue;
        std::string value = line.substr(start + key.size(), end - start - key.size());
        // With home "/home/me", "$HOME/Pics" becomes "/home/me/Pics": substr(5) drops the five
        // characters of $HOME. The first line with a value decides, even if its path is then
        // refused as not absolute.
        if (value.rfind("$HOME", 0) == 0) value = home.empty() ? "" : home + value.substr(5);
        return absoluteOrEmpty(value);
    }
    return "";
}

UserFolders xdgFolders(const EnvironmentLookup& lookup, const TextFileReader& readFile) {
    std::string home = absoluteOrEmpty(lookup("HOME"));
    // A relative path in the variable counts as not set, and the folder under home is taken
    // instead.
    auto base = [&](const char* variable, const char* fromHome) {
        std::string given = absoluteOrEmpty(lookup(variable));
        return !given.empty() ? given : join(home, fromHome, false);
    };
    std::string config = base("XDG_CONFIG_HOME", ".config");
    // Three sources in turn: the variable, the user-dirs file in the configuration folder, then
    // Pictures under home.
    std::string pictures = absoluteOrEmpty(lookup("XDG_PICTURES_DIR"));
    if (pictures.empty() && !config.empty())
        pictures = picturesFromUserDirs(readFile(config + "/user-dirs.dirs"), home);
    if (pictures.empty()) pictures = join(home, "Pictures", false);
    return UserFolders{join(config, "kestrune", false),
                       join(base("XDG_DATA_HOME", ".local/share"), "kestrune", false),
                       join(pictures, "Kestrune", false)};
}

UserFolders windowsFolders(const EnvironmentLookup& lookup) {
    // Settings and data share one folder here. Pictures hang on USERPROFILE alone, so either can
    // be empty without the other.
    std::string appData = lookup("APPDATA");
    std::string ours = join(appData, "Kestrune", true);
    return UserFolders{ours, ours, join(join(lookup("USERPROFILE"), "Pictures", true), "Kestrune", true)};
}

std::string environment(const char* variable) {
    // getenv gives null for a variable that is not set, and a std::string must not be built from
    // null.
    const char* value = std::getenv(variable);
    return value ? value : "";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifdef _WIN32
constexpr bool OnWindows = true;
constexpr const char* UnknownHome = "the user's folders are not known (APPDATA or USERPROFILE is not set)";
#else
constexpr bool OnWindows = false;
constexpr const char* UnknownHome = "the user's folders are not known (HOME is not set)";
#endif

// Read from the environment each time: a test (or the installed game's)
// HOME set after start-up is the one used.
UserFolders currentFolders() { return userFoldersFrom(environment, readText, OnWindows); }

}  // namespace

UserFolders userFoldersFrom(const EnvironmentLookup& lookup, const TextFileReader& readFile, bool windows) {
    return windows ? windowsFolders(lookup) : xdgFolders(lookup, readFile);
}

std::string userConfigFolder() { return currentFolders().config; }
std::string userDataFolder() { return currentFolders().data; }
std::string userPicturesFolder() { return currentFolders().pictures; }

bool ensureFolder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = UnknownHome;
        return false;
    }
    // The result of create_directories is not used, since it is also false when the folder already
    // exists. The error code and is_directory decide instead; with no error set, the path exists
    // as something else.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error)) return true;
    why = error ? error.message() : "it is not a folder";
    return false;
}
