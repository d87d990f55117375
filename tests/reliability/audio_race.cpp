// The game loop and the audio device side by side, for the thread
// sanitizer: SDL's audio thread (the dummy driver) mixes the music and many
// positioned sounds while the main thread runs the loop with moving
// controls, starts sounds around the listener and finally shuts down in the
// program's order. Runs for the seconds given and says how busy the
// channel table was; exit 0 unless something failed to start.
//   kestrune-audio-race SECONDS LEVEL MUSIC
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/game.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/world.h"
#include "player/player_actor.h"
#include "platform/platform.h"
#include "sound/audio_lock.h"
#include "sound/mixer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kestrune-audio-race SECONDS LEVEL MUSIC\n");
        return 2;
    }
    const uint32_t seconds = static_cast<uint32_t>(std::atoi(argv[1]));
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_TIMER) != 0) return 1;
    windowWidth = 1280;
    windowHeight = 720;

    // SDL's clock and audio device; no pictures and no joystick.
    GameServices services = platformServices();
    services.glLookup = nullptr;
    services.joystick = nullptr;
    GameOptions options;
    options.levelPath = argv[2];
    options.musicPath = argv[3];
    std::string message;
    if (!startGame(services, options, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    if (!deviceOpen || !gameWorld()->player) {
        std::fprintf(stderr, "kestrune-audio-race: %s\n",
                     deviceOpen ? "no player" : "the audio device did not open");
        stopGame();
        return 1;
    }

    const KeyCode walk[] = {KeyW, KeyA, KeyD, KeyS, KeySpace, MouseRight};
    uint32_t start = SDL_GetTicks(), turns = 0;
    int32_t most = 0;
    for (uint32_t now = start; now - start < seconds * 1000; now = SDL_GetTicks(), ++turns) {
        for (size_t k = 0; k < sizeof walk / sizeof walk[0]; ++k)
            InputState.down[walk[k]] = ((now / 700) >> k) & 1;
        InputState.mousePos = {static_cast<float>(now % 1280), 360.0f};
        {
            // Actors start their sounds inside the update steps, under the lock.
            std::lock_guard<std::mutex> hold(audioLock);
            const vec3 at = gameWorld()->player->position;
            for (int i = 0; i < 4; ++i) {
                vec3 offset{static_cast<float>((turns * 37 + i * 911) % 4096) - 2048.0f, -256.0f,
                            static_cast<float>((turns * 53 + i * 577) % 4096) - 2048.0f};
                gameWorld()->player->playSound(at + offset, 0, static_cast<int32_t>((turns + i) % 2));
            }
            if (channelTable.count > most) most = channelTable.count;
        }
        runGameTurn();
        SDL_Delay(4);
    }

    stopGame();
    SDL_Quit();
    std::printf("kestrune-audio-race: %u turns in %u s, at most %d channels at once\n", turns, seconds, most);
    return 0;
}
