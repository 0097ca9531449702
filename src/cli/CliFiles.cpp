/*
 * Matches file names against extensions regardless of ASCII case. From those matches it picks a
 * preset or EEPROM generation, or adds a missing extension to a name. namesFolder marks names that
 * end in a slash or name an existing folder.
 */
#include "cli/CliFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace kolvex {

namespace {

// Lowers only the letters A to Z, so every other byte, including UTF-8 letters, must match
// exactly.
bool sameIgnoringCase(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

} // namespace

bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      sameIgnoringCase);
}

bool holdsIgnoringCase(std::string_view name, std::string_view part) {
    return std::search(name.begin(), name.end(), part.begin(), part.end(), sameIgnoringCase) != name.end();
}

std::optional<Generation> generationOfName(std::string_view name,
                                           const std::function<std::string(Generation)>& extension) {
    // The first generation in allGenerations order whose extension matches the end of the name is
    // returned.
    for (Generation g : allGenerations)
        if (endsWithIgnoringCase(name, extension(g))) return g;
    return std::nullopt;
}

std::string completedName(std::string_view name, std::string_view extension) {
    std::string completed(name);
    // For example, "preset" with ".r40" becomes "preset.r40". "A.R40.txt" stays unchanged, because
    // the extension is found anywhere in the name and case is ignored.
    if (!holdsIgnoringCase(name, extension)) completed += extension;
    return completed;
}

bool namesFolder(const std::string& name) {
    return !name.empty() && (name.back() == '/' || QFileInfo(QString::fromStdString(name)).isDir());
}

} // namespace kolvex
