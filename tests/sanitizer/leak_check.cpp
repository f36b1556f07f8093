// A test-only program for the sanitizer build: with --leak it drops a block
// it allocated, as a fault in the game's own code would, so the suite can
// show that the leak suppressions and preloads hide no leak of ours. Without
// it, it frees what it allocates and exits 0.
#include <cstdio>
#include <cstring>

namespace {

// Not inlined, so the report names it.
[[gnu::noinline]] char* leakOnPurpose(bool keep) {
    char* block = new char[4096];
    std::memset(block, 1, 4096);
    if (!keep) {
        delete[] block;
        return nullptr;
    }
    return block;
}

}  // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "--leak") == 0;
    char* block = leakOnPurpose(leak);
    std::printf("%s\n", block ? "leaked 4096 bytes" : "no leak");
    block = nullptr;  // the only pointer goes, so the block is unreachable at exit
    return 0;
}
