// Writes the player's test corridor as a level file, for the runner's
// end-to-end test: a room along +z with a player standing at its start.
#include <cstdio>

#include "tests/player/player_fixture.h"
#include "tools/levelkit/writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_player_level FILE\n");
        return 2;
    }
    PlayerLevel p;
    p.kit.addRoom(makeRoom(0, 0, 3, 8, 0, -8));
    p.addItem(TypePlayer, 0, 1536, 0, 1024);
    if (!saveLevel(p.build(), argv[1])) {
        std::fprintf(stderr, "write_player_level: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
