#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kolvex::bench {

// A count from the command line (a size, repeats, seconds, blocks): a whole number from 1 to most, or
// fallback where it is not given. Anything else ends the program with the argument named, as a usage
// error: a mistyped size must not run a bench of nothing.
inline long countArgument(int argc, char** argv, int index, const char* what, long fallback, long most) {
    if (argc <= index) return fallback;
    const char* text = argv[index];
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > most) {
        std::fprintf(stderr, "%s: %s must be a whole number from 1 to %ld, not \"%s\"\n", argv[0], what, most,
                     text);
        std::exit(64);
    }
    return value;
}

} // namespace kolvex::bench
