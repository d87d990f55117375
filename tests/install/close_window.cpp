// kestrune-close-window PROGRAM: starts PROGRAM (the game) in its own
// folder, as a double-click does, waits for its visible "Kestrune" window,
// lets it play for two seconds, closes the window and waits for the end.
// Its exit code is the game's; 99 when the game showed no window or did not
// end. What the game prints goes to this program's standard error.
#include <cstdio>
#include <string>

#include "tests/platform_win32/game_window.h"

namespace {

int fail(const char* what, PROCESS_INFORMATION& process) {
    std::fprintf(stderr, "kestrune-close-window: %s\n", what);
    TerminateProcess(process.hProcess, 99);
    return 99;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kestrune-close-window PROGRAM\n", stderr);
        return 99;
    }
    std::string program = argv[1];
    std::string folder = program.substr(0, program.find_last_of("\\/"));
    STARTUPINFOA info = {};
    info.cb = sizeof(info);
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    info.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
    info.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = "\"" + program + "\"";
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                        &info, &process)) {
        std::fprintf(stderr, "kestrune-close-window: cannot start %s\n", program.c_str());
        return 99;
    }
    HWND window = waitForGameWindow(process);
    DWORD code = 99;
    if (!window) {
        GetExitCodeProcess(process.hProcess, &code);
        std::fprintf(stderr, "kestrune-close-window: no window; the game ended with %lu\n", code);
        return 99;
    }
    if (WaitForSingleObject(process.hProcess, 2000) != WAIT_TIMEOUT)
        return fail("the game ended on its own before its window was closed", process);
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
        return fail("the game did not end after its window was closed", process);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}
