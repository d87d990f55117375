// A WindowPlatform that records what the message handler asked of it.
#pragma once
#include <string>
#include <vector>

#include "app/window_messages.h"

class RecordingPlatform final : public WindowPlatform {
public:
    // Calls are kept in the order they were made and nothing here empties the list, so a test that
    // compares it after a second round must clear it first.
    std::vector<std::string> calls;
    void toggleFullScreen() override { calls.push_back("fullscreen"); }
    void setMouseCapture() override { calls.push_back("capture"); }
    void releaseMouseCapture() override { calls.push_back("release"); }
    void probeJoystick() override { calls.push_back("probe"); }
    void postQuit() override { calls.push_back("quit"); }
    // The argument becomes part of the recorded text.
    void setVsync(bool on) override { calls.push_back(on ? "vsync on" : "vsync off"); }
};
