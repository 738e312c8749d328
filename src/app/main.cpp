#include <cstdio>

#include "engine/Engine.h"

int main(int argc, char** argv) {
    (void)argc; (void)argv;
    engine::Engine::Get().RunFrames(1);
    return 0;
}
