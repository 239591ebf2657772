// The training run of the profile-guided build: parses each script given, the given number of rounds
// over, into a fresh store each time. Built instrumented in the training tree; its counts steer how the
// parse's libraries are compiled in the tree that holds it.
// Usage: tramvik_pgo_trainer <rounds> <script>...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/runcontext.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <rounds> <script>...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const CRunContext run;
    int complete = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 2; i < argc; ++i) {
            CResourceStore store(0x409, true);
            if (CStoreBuilder(run, store).ParseRCFile(argv[i])) ++complete;
        }
    }
    std::printf("%d parses of %d scripts complete\n", complete, argc - 2);
    return 0;
}
