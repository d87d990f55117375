// What the rest of app/ reaches of the running game beyond app/game.h: the
// saves and the replays read its loop and put a World in place of its own.
// game.cpp owns all of it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/game.h"

class World;

const GameOptions& runningGameOptions();

// Puts world in place of the running one, which hands over its GPU objects
// (they depend on the level alone), and returns the one it replaced for the
// caller to let go once nothing points into it (the sound channels may).
std::unique_ptr<World> swapGameWorld(std::unique_ptr<World> world);

// The game's clock now, and the reading the loop's next turn measures from.
uint32_t gameClockNow();
uint32_t gameClockPrevious();
void setGameClockPrevious(uint32_t clock);

// The loop turns that ran update steps since the game started.
int64_t gameTurnCount();
void setGameTurnCount(int64_t turn);
