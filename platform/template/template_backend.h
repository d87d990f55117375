// The template backend: the platform contract stubbed out, built as a
// program of its own (never installed), so that a contract function no
// backend defines fails the build here first. A new platform starts as a
// copy of this folder: backend.cpp holds the contract, main.cpp the process
// entry and the loop.
#pragma once
#include "platform/platform.h"

// What the shared message handler asks of the window system: full screen,
// mouse capture, a new joystick probe, the end of the loop.
class TemplateWindow final : public WindowPlatform {
public:
    void toggleFullScreen() override {}
    void setMouseCapture() override {}
    void releaseMouseCapture() override {}
    void probeJoystick() override {}
    void postQuit() override { quit = true; }

    bool quit = false;
};
