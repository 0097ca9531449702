#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kolvex::test {

// A file's bytes as they are on disk; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kolvex::test
