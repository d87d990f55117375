#include "app/level_outcome.h"

#include <string>

#include "app/game.h"
#include "app/quick_save.h"
#include "core/input_state.h"
#include "entity/world.h"
#include "player/player_actor.h"

namespace {

// Action as the player holds it now; the end picture wants it let go and
// pressed again, since a press took the goal.
bool actionHeld() { return (controlBits(InputState, MaxHealth) & InputAction) != 0; }
bool actionWasHeld = true;

void restart(const char* why) {
    std::string message;
    if (restartGame(message)) showGameLine(why);
}

// Back to this game's quick save, or, without one (or should it no longer
// load), to the level's start.
void restartAfterDeath() {
    std::string line;
    if (quickSaveOfThisGame() && quickLoad(line)) {
        showGameLine("Kestrune: back to the last quick save");
        return;
    }
    if (!line.empty()) showGameLine(line);
    restart("Kestrune: back to the level's start");
}

}  // namespace

bool levelComplete(const World& world) { return world.player && world.player->goalReachedAt >= 0.0f; }

void followLevelOutcome() {
    World* world = gameWorld();
    if (!world || !world->player) return;
    const PlayerActor& player = *world->player;
    if (!levelComplete(*world)) {
        actionWasHeld = true;
        if (player.health <= 0 && player.timeDead >= RestartAfterDeath) restartAfterDeath();
        return;
    }
    bool held = actionHeld();
    bool pressed = held && !actionWasHeld;
    actionWasHeld = held;
    if (pressed) restart("Kestrune: the level again, from its start");
}
