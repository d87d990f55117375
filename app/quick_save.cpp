#include "app/quick_save.h"

#include <filesystem>
#include <system_error>

#include "app/bindings.h"
#include "app/game_internals.h"
#include "app/game_save.h"
#include "app/user_folders.h"

namespace {

// The folder is made for a save; a load only looks. ensureFolder also says
// why when no folder is known.
std::string quickSavePath(bool make, std::string& why) {
    std::string folder = userDataFolder();
    if ((make || folder.empty()) && !ensureFolder(folder, why)) return "";
    return (std::filesystem::path(folder) / QuickSaveName).string();
}

}  // namespace

bool quickSave(std::string& line) {
    std::string why;
    std::string path = quickSavePath(true, why);
    if (path.empty()) {
        line = "Kestrune: cannot save: " + why;
        return false;
    }
    return saveGame(path, gameTurnCount(), line);
}

bool quickLoad(std::string& line) {
    std::string why;
    std::string path = quickSavePath(false, why);
    if (path.empty()) {
        line = "Kestrune: cannot load the quick save: " + why;
        return false;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        line = "Kestrune: there is no quick save yet (" + firstKeyLabel("quick_save", "Quick save") +
               " makes one, as " + path + ")";
        return false;
    }
    return loadGame(path, line);
}
