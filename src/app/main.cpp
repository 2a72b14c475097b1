#include <cstdio>

int main() {
    std::printf("skyhook %s\n", SKYHOOK_VERSION);
    return 0;
}
