// A test-only program for the sanitizer build: with --leak it drops a block
// it allocated, as a fault in the game's own code would, so the suite can
// show that the leak suppressions and preloads hide no leak of ours. Without
// it, it frees what it allocates and exits 0.
#include <cstdio>
#include <cstring>

namespace {

// Volatile, so the allocation cannot be optimised away; cleared before exit,
// so nothing the leak check scans still points at the block.
char* volatile sink = nullptr;

// Not inlined, so the report names it.
[[gnu::noinline]] bool leakOnPurpose(bool keep) {
    sink = new char[4096];
    std::memset(sink, 1, 4096);
    if (!keep)
        delete[] sink;
    sink = nullptr;
    return keep;
}

// Overwrites the stack below main, where a stale copy of the pointer could
// otherwise make the block look reachable.
[[gnu::noinline]] void wipeStack() {
    volatile char scratch[16384];
    for (volatile char& c : scratch)
        c = 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "--leak") == 0;
    const bool leaked = leakOnPurpose(leak);
    wipeStack();
    std::printf("%s\n", leaked ? "leaked 4096 bytes" : "no leak");
    return 0;
}
