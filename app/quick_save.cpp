#include "app/quick_save.h"

#include <filesystem>
#include <system_error>

#include "app/bindings.h"
#include "app/game_internals.h"
#include "app/game_save.h"
#include "app/user_folders.h"
#include "entity/world.h"
#include "player/player_actor.h"

namespace {

// The folder is made for a save; a load only looks. ensureFolder also says
// why when no folder is known.
std::string quickSavePath(bool make, std::string& why) {
    std::string folder = userDataFolder();
    if ((make || folder.empty()) && !ensureFolder(folder, why)) return "";
    return (std::filesystem::path(folder) / QuickSaveName).string();
}

bool ofThisGame = false;

// A save of a dead player would be a death to go back to for ever.
bool playerHasDied() {
    const World* world = gameWorld();
    return world && world->player && world->player->health <= 0;
}

}  // namespace

bool quickSaveOfThisGame() { return ofThisGame; }
void forgetQuickSave() { ofThisGame = false; }

bool quickSave(std::string& line) {
    if (playerHasDied()) {
        line = "Kestrune: cannot save: the player has died";
        return false;
    }
    std::string why;
    std::string path = quickSavePath(true, why);
    if (path.empty()) {
        line = "Kestrune: cannot save: " + why;
        return false;
    }
    if (!saveGame(path, gameTurnCount(), line)) return false;
    ofThisGame = true;
    return true;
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
    if (!loadGame(path, line)) return false;
    ofThisGame = true;
    return true;
}
