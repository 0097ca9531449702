#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every target defines this; libFuzzer calls it, and so does the corpus replay.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kolvex::fuzz {

// A violated property ends the run like a crash, so that the fuzzer keeps the input that broke it.
[[noreturn]] void fail(const char* property, const char* file, int line);

// A file of this process's own in a scratch folder, for loaders that only take a path.
std::string scratchPath(std::string_view name);
void writeScratch(const std::string& path, std::string_view bytes);

// The input cut at every NUL (command lines, lists of replies); at most limit pieces, the last one
// keeping the rest.
std::vector<std::string> splitAtNul(std::string_view input, std::size_t limit = SIZE_MAX);

} // namespace kolvex::fuzz

#define FUZZ_REQUIRE(condition)                                                                              \
    ((condition) ? static_cast<void>(0) : ::kolvex::fuzz::fail(#condition, __FILE__, __LINE__))
