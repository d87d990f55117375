// A home of the test's own: the player's folders (app/user_folders.h) of the
// game under test point into a scratch folder instead of the real user's.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

inline void setEnvironment(const char* variable, const std::string& value) {
#ifdef _WIN32
    _putenv_s(variable, value.c_str());
#else
    if (value.empty())
        unsetenv(variable);
    else
        setenv(variable, value.c_str(), 1);
#endif
}

// Makes folder the home (HOME on Linux, APPDATA and USERPROFILE under it on
// Windows) with no XDG variable set, and returns it in full.
inline std::string useScratchHome(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::string home = std::filesystem::absolute(folder).string();
    setEnvironment("HOME", home);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR"})
        setEnvironment(variable, "");
    setEnvironment("USERPROFILE", home);
    setEnvironment("APPDATA", (std::filesystem::absolute(folder) / "AppData" / "Roaming").string());
    return home;
}
