/*
 * Shared helpers for the fuzz targets. FUZZ_REQUIRE calls fail, which prints the broken property
 * with its place and aborts. scratchPath names files inside one folder per process, made on first
 * use under TMPDIR (or /tmp) and removed at exit. writeScratch fills such a file, and splitAtNul
 * cuts an input into NUL-separated pieces.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kolvex::fuzz {

void fail(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, property);
    std::abort();
}

namespace {

// Plain storage, so that the clean-up at exit never meets a destroyed object.
char scratchFolderName[512];

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolderName, ignored);
}

QString scratchFolder() {
    // The empty name marks the first call, so the folder is made and its removal registered only
    // once. For example, with TMPDIR unset and pid 4321, the folder is "/tmp/kolvex-fuzz-4321".
    if (scratchFolderName[0] == '\0') {
        const char* base = std::getenv("TMPDIR");
        std::snprintf(scratchFolderName, sizeof scratchFolderName, "%s/kolvex-fuzz-%d",
                      base && *base ? base : "/tmp", static_cast<int>(getpid()));
        // This overload of create_directories throws on failure instead of returning an error.
        std::filesystem::create_directories(scratchFolderName);
        std::atexit(removeScratchFolder);
    }
    return QString::fromLocal8Bit(scratchFolderName);
}

} // namespace

std::string scratchPath(std::string_view name) {
    return (scratchFolder() + QLatin1Char('/') + QString::fromUtf8(name.data(), name.size())).toStdString();
}

void writeScratch(const std::string& path, std::string_view bytes) {
    QFile file(QString::fromStdString(path));
    // Truncate keeps a shorter input from leaving the tail of an earlier run's file behind.
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                 static_cast<qint64>(bytes.size()));
}

std::vector<std::string> splitAtNul(std::string_view input, std::size_t limit) {
    std::vector<std::string> pieces;
    // With limit 3, "a\0b\0c\0d" gives "a", "b" and "c\0d". An empty input or a limit of 0 or 1
    // gives one piece, the whole input.
    while (pieces.size() + 1 < limit) {
        const auto nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        pieces.emplace_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    pieces.emplace_back(input);
    return pieces;
}

} // namespace kolvex::fuzz
