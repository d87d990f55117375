// The game's visible "Kestrune" window, found among the windows of its
// process, for the tests that start kestrune.exe and close it as a user does.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace game_window {

struct Search {
    DWORD processId;
    HWND found;
};

inline BOOL CALLBACK findWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof(title));
    if (owner == search->processId && IsWindowVisible(window) && std::string(title) == "Kestrune") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace game_window

// Waits up to a minute (generous, so a slow machine or a fresh Wine prefix
// passes); null when the process ended or showed no window by then.
inline HWND waitForGameWindow(const PROCESS_INFORMATION& process) {
    for (int i = 0; i < 600; ++i) {
        game_window::Search search{process.dwProcessId, nullptr};
        EnumWindows(game_window::findWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}
