// The real kestrune.exe: in a folder with a level it opens its window and
// keeps running until the window is closed, then exits 0; in a folder
// without one it prints one line naming the level file's full path and
// exits 1. A machine without a sound device adds one line saying so, and a
// folder without the music another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "level/loader.h"
#include "platform/win32/win32.h"
#include "tests/platform_win32/game_window.h"
#include "tests/reliability/levels.h"
#include "tests/small_level.h"

namespace {

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// kestrune.exe sits in the build folder root, two levels above this test.
std::string programPath() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return folderOf(folderOf(folderOf(self))) + "\\kestrune.exe";
}

// A folder inside the test program's scratch folder, which goes when it ends.
std::string freshFolder(const char* name) {
    std::string folder = (std::filesystem::current_path() / name).string();
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "\\LEVEL2_DEMO.PHD").c_str());
    return folder;
}

struct Started {
    PROCESS_INFORMATION process = {};
    HANDLE errorRead = nullptr;
    bool ok = false;
};

Started start(const std::string& folder, const std::string& program = programPath(), const char* args = "") {
    Started s;
    // The player's folders of a home of the test's own: no settings of
    // another run are read, and what the game keeps goes with the scratch folder.
    std::string home = (std::filesystem::current_path() / "home").string();
    SetEnvironmentVariableA("APPDATA", (home + "\\AppData").c_str());
    SetEnvironmentVariableA("USERPROFILE", home.c_str());
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE errorWrite = nullptr;
    if (!CreatePipe(&s.errorRead, &errorWrite, &inherit, 0)) return s;
    SetHandleInformation(s.errorRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA info = {};
    info.cb = sizeof(info);
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    info.hStdOutput = errorWrite;
    info.hStdError = errorWrite;
    std::string command = "\"" + program + "\"" + args;
    s.ok = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                          &info, &s.process) != 0;
    CloseHandle(errorWrite);
    return s;
}

// What a program that has ended wrote: what the pipe holds, without waiting
// for its end. Under Wine the write end of a program that made a window
// stays held after the program has ended, as long as any other program uses
// the desktop: with the tests side by side, a wait for the end never ended.
std::string readWritten(HANDLE pipe) {
    std::string text;
    char buffer[256];
    DWORD waiting = 0, got = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
           ReadFile(pipe, buffer, std::min<DWORD>(waiting, sizeof(buffer)), &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

// What the program wrote, once it has stopped: one still running is stopped
// first rather than waited for.
std::string stopAndRead(Started& s) {
    if (WaitForSingleObject(s.process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(s.process.hProcess, 99);
    WaitForSingleObject(s.process.hProcess, 10000);
    return readWritten(s.errorRead);
}

// The output less the one line that says the machine has no sound device
// (Wine without a sound card), which the game prints before anything else.
std::string withoutNoSound(std::string text) {
    const std::string noSound = "Kestrune: no sound: cannot open the wave-out device\n";
    if (text.rfind(noSound, 0) == 0) text.erase(0, noSound.size());
    return text;
}

// A folder without 05.ogg: the game says so in one line and plays on silent.
void expectOnlyTheMusicLine(const std::string& said) {
    EXPECT_EQ(said.rfind("Kestrune: no music: cannot open ", 0), 0u) << said;
    EXPECT_NE(said.find("05.ogg"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Closes the game's window; it ends with exit code 0.
void closeAndExpectExitZero(Started& s, HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 99;
    GetExitCodeProcess(s.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

void finish(Started& s) {
    if (WaitForSingleObject(s.process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(s.process.hProcess, 99);
    CloseHandle(s.process.hProcess);
    CloseHandle(s.process.hThread);
    CloseHandle(s.errorRead);
}

TEST(Program, RunsUntilItsWindowIsClosed) {
    std::string folder = freshFolder("kestrune-run-");
    ASSERT_TRUE(writeSmallLevel(folder + "\\LEVEL2_DEMO.PHD"));
    Started s = start(folder);
    ASSERT_TRUE(s.ok);
    HWND window = waitForGameWindow(s.process);
    ASSERT_NE(window, nullptr) << stopAndRead(s);

    // It keeps running on its own, drawing frames.
    EXPECT_EQ(WaitForSingleObject(s.process.hProcess, 2000), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 99;
    GetExitCodeProcess(s.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    expectOnlyTheMusicLine(withoutNoSound(readWritten(s.errorRead)));
    finish(s);
    DeleteFileA((folder + "\\LEVEL2_DEMO.PHD").c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(Program, AMissingOrDamagedLevelGivesOneLineAndExitCodeOne) {
    struct Case {
        const char* name;
        const char* content;  // null: no level file at all
    } cases[] = {
        {"missing", nullptr},
        {"damaged", "not a level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = freshFolder(c.name);
        std::string level = folder + "\\LEVEL2_DEMO.PHD";
        if (c.content) {
            HANDLE f = CreateFileA(level.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            DWORD written = 0;
            WriteFile(f, c.content, static_cast<DWORD>(std::strlen(c.content)), &written, nullptr);
            CloseHandle(f);
        }
        Started s = start(folder);
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
        DWORD code = 99;
        GetExitCodeProcess(s.process.hProcess, &code);
        EXPECT_EQ(code, 1u);
        std::string text = withoutNoSound(readWritten(s.errorRead));
        EXPECT_NE(text.find("LEVEL2_DEMO.PHD"), std::string::npos) << text;
        if (!c.content) {
            // The full path it tried, in the form the system writes it.
            char full[MAX_PATH] = {};
            GetFullPathNameA(level.c_str(), MAX_PATH, full, nullptr);
            EXPECT_NE(text.find("cannot open the level file: tried " + std::string(full)), std::string::npos)
                << text;
        }
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;  // exactly one line
        finish(s);
        DeleteFileA(level.c_str());
        RemoveDirectoryA(folder.c_str());
    }
}

// A shortcut starts the game in another folder: it finds the level beside
// kestrune.exe.
TEST(Program, FindsTheLevelBesideItsExeWhenStartedElsewhere) {
    std::string beside = freshFolder("kestrune-beside-"), elsewhere = freshFolder("kestrune-elsewhere-");
    std::string program = beside + "\\kestrune.exe";
    ASSERT_TRUE(CopyFileA(programPath().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(writeSmallLevel(beside + "\\LEVEL2_DEMO.PHD"));
    Started s = start(elsewhere, program);
    ASSERT_TRUE(s.ok);
    HWND window = waitForGameWindow(s.process);
    ASSERT_NE(window, nullptr) << stopAndRead(s);
    closeAndExpectExitZero(s, window);
    expectOnlyTheMusicLine(withoutNoSound(readWritten(s.errorRead)));
    finish(s);
}

// Bad arguments are one line and exit code 2.
TEST(Program, AnUnknownOptionIsOneLineAndExitCodeTwo) {
    Started s = start(freshFolder("kestrune-args-"), programPath(), " --levle x");
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 99;
    GetExitCodeProcess(s.process.hProcess, &code);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(readWritten(s.errorRead),
              "kestrune: unknown argument '--levle'; kestrune --help lists the options\n");
    finish(s);
}

// A level with the character and objects plays too, until the window closes.
TEST(Program, PlaysALevelWithTheCharacterUntilItsWindowIsClosed) {
    std::string folder = freshFolder("kestrune-play-");
    ASSERT_TRUE(saveLevel(objectsLevel(), folder + "\\LEVEL2_DEMO.PHD"));
    Started s = start(folder);
    ASSERT_TRUE(s.ok);
    HWND window = waitForGameWindow(s.process);
    ASSERT_NE(window, nullptr) << stopAndRead(s);
    EXPECT_EQ(WaitForSingleObject(s.process.hProcess, 2000), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 99;
    GetExitCodeProcess(s.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    expectOnlyTheMusicLine(withoutNoSound(readWritten(s.errorRead)));
    finish(s);
    DeleteFileA((folder + "\\LEVEL2_DEMO.PHD").c_str());
    RemoveDirectoryA(folder.c_str());
}

// A damaged level: the message names the block at fault and the program ends with 1.
TEST(Program, WithADamagedLevelNamesTheBlockAndExitsOne) {
    std::vector<uint8_t> whole = writeLevel(objectsLevel());
    LevelData roomPastTheEnd = objectsLevel();
    roomPastTheEnd.items[2].room = static_cast<int16_t>(roomPastTheEnd.rooms.size());
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* block;
    } cases[] = {
        {"cut inside the rooms", std::vector<uint8_t>(whole.begin(), whole.begin() + 4 + 4 + 65536 + 4 + 200),
         "rooms"},
        {"cut three bytes short", std::vector<uint8_t>(whole.begin(), whole.end() - 3), "sampleOffsets"},
        {"an item in a room past the end", writeLevel(roomPastTheEnd), "items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string folder = freshFolder("kestrune-damaged-");
        HANDLE file = CreateFileA((folder + "\\LEVEL2_DEMO.PHD").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &wrote, nullptr);
        CloseHandle(file);
        Started s = start(folder);
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(WaitForSingleObject(s.process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
        DWORD code = 99;
        GetExitCodeProcess(s.process.hProcess, &code);
        EXPECT_EQ(code, 1u);
        std::string text = withoutNoSound(readWritten(s.errorRead));
        EXPECT_NE(text.find(std::string("LEVEL2_DEMO.PHD: ") + c.block + ": "), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        finish(s);
        DeleteFileA((folder + "\\LEVEL2_DEMO.PHD").c_str());
        RemoveDirectoryA(folder.c_str());
    }
}

}  // namespace
