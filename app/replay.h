// The game's recordings (the format and its reader: app/replay_file.h): the
// last game, kept when the settings ask for it, and the one F8 starts and
// stops. Each records every loop turn that runs update steps, from the
// state the game stood in when it began, so that kestrune-run --replay
// plays it again exactly.
#pragma once
#include <cstdint>

// The setting that keeps the last game: when on, every game is recorded from
// its start into LastGameReplayName in the player's data folder, which the
// next game's recording replaces once that game ends. Off by default; the
// settings' keep_last_replay sets it (applySettings), for the games started
// from then on.
extern bool keepLastGame;

constexpr char LastGameReplayName[] = "last-game.kreplay";
// What a recording that was never closed (the game was killed) is kept as
// when the next game starts.
constexpr char UnfinishedReplayName[] = "unfinished-game.kreplay";

// F8 (the replay row of app/controls.cpp): starts recording the game from
// where it is, or stops the recording and keeps it as replay-NNNN.kreplay in
// the player's data folder (the first number not taken). Either way the
// game says so in one line.
void toggleReplayRecording();

// The game's side (app/game.cpp).
void replayGameStarted();                      // starts the last game's recording when it is kept
void replayTurnPlayed(uint32_t milliseconds);  // after the steps of a turn
void replayStateReplaced();                    // after a load: what follows starts there
void replayGameStopped();                      // closes every recording
