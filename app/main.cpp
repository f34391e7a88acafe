// The desktop program: parses the command line and runs the game.
#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: game [--headless] [--frames N]\n");
            return 0;
        }
    }
    engine::Log::Info("game: nothing to show yet");
    return 0;
}
