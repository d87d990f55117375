// Playing a level as the runner does, in the test's own process: turns of
// 33 ms, input from a script of the runner's kind, and, when pictures are
// asked for, the frame drawn after every turn on an offscreen GL context.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entity/world.h"
#include "level/level_data.h"
#include "platform/headless/input_script.h"
#include "render/screenshot.h"

// The size of the pictures the plays draw: small, the shape of the window.
constexpr int32_t PlayWidth = 128;
constexpr int32_t PlayHeight = 72;

// The level as a World the way the game loads it; with pictures, its GPU
// objects on the offscreen context. Null (after a test failure) when it does
// not load or there is no GL.
std::unique_ptr<World> playWorld(const LevelData& level, bool pictures);

// The events of a script file in the runner's format; fails the test when it
// cannot be read.
std::vector<InputEvent> scriptEvents(const std::string& path);

// One scripted event: a key or button (Press, Release) or a value (Mouse, Stick).
InputEvent inputEvent(InputEvent::Kind kind, int32_t turn, KeyCode code = KeyNone, vec2 value = {});

// Plays `turns` turns of the events; after each, `after` gets the turn and the
// picture drawn (null without pictures).
void playTurns(World& world, std::vector<InputEvent> events, int32_t turns,
               const std::function<void(int32_t turn, const Picture* picture)>& after);
