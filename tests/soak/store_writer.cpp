// The store-writing side of scripts/soak: commits frames as fast as it can and prints the number
// of each frame once its commit returned, until it is killed.
#include <cstdio>

#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qb_store_soak_writer STORE-FILE\n");
        return 2;
    }
    qb::KeyValueStore s(argv[1]);
    int i = s.GetInt("counter");
    for (;;) {
        ++i;
        s.SetInt("counter", i);
        s.SetString("label", "frame " + std::to_string(i));
        s.SetFloat("half", static_cast<float>(i) * 0.5f);
        if (i % 3 == 0) s.DeleteKey("third");
        else s.SetInt("third", i);
        s.CommitFrame();
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
