// What follows the end of a life or of the level, looked at once a loop turn
// after its steps. A player whose health ran out RestartAfterDeath seconds
// ago (its death has played) goes back to the quick save this game made or
// loaded last, or else to the level's start; a player
// who has collected the level's goal has ended it: the World runs no more
// steps, the end picture shows (app/hud.h), and a fresh press of action
// plays the level again.
#pragma once

class World;

constexpr float RestartAfterDeath = 3.0f;

// The running World's level has ended: its goal is collected.
bool levelComplete(const World& world);

// After a turn's steps (or in place of them once the level has ended).
void followLevelOutcome();
