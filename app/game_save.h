// Saves of the running game (app/game.h runs it): everything the World needs
// to go on exactly, so that loading a save and going on gives, bit for bit,
// the trace of the run that never stopped. app/save_file.h has the format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LevelIdentity;
struct LoopState;

// The quick save's file, in the player's data folder (app/user_folders.h).
constexpr char QuickSaveName[] = "quicksave.ksave";

// Writes the running game to path, made after loop turn `turn`. The file is
// written whole or not at all: a failed write keeps the save it would have
// replaced. line says where the save went, or why there is none.
bool saveGame(const std::string& path, int64_t turn, std::string& line);

// Where the loop's next turn after a load measures its time from: the
// clock's reading now, for a game whose clock goes on by itself, or the
// reading the save was made at, for a caller that sets the clock (the
// runner, which sets it to that reading and goes on the way the saved run did).
enum class LoadedClock { GoesOn, AsSaved };

// Replaces the running game with the one saved in path and goes on from
// there. A file that is missing, damaged, cut short, of another version or
// of another level is refused and the game goes on as it was; line says
// which, in one line. loop, when given, gets the turn the save was made
// after and the clock reading then.
bool loadGame(const std::string& path, std::string& line, LoadedClock clock = LoadedClock::GoesOn,
              LoopState* loop = nullptr);

// The same for a state held in memory (a replay's): false with why.
bool loadGameState(const std::vector<uint8_t>& state, LoadedClock clock, LoopState* loop, std::string& why);

// The running game's whole state, as a save holds it; empty when no game runs.
std::vector<uint8_t> gameState();

// The level that plays, as saves and replays name it.
const LevelIdentity& gameLevel();

// Called by startGame, and again when the level file is reloaded: keeps the level file's bytes (a load builds
// its World from them, as start-up did) and its identity, which saves carry.
void rememberGameLevel(const std::string& levelPath);
