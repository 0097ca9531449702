#pragma once

#include "language/Generation.h"
#include "settings/FileAccess.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kolvex {

// Settings-file text kept line by line: writing a key changes only that key's line (or adds one), so
// other keys and sections, comments, their order and the line ends stay as they were. Section and
// key names match without regard to case. An index of the sections and keys answers each look-up
// without reading the whole text.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Every section's name, and the keys of one section, in the file's order.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // A decimal integer; fallback when the key is missing or its value is not a number.
    int readInt(std::string_view section, std::string_view key, int fallback) const;

    // A new key goes after the last line of its section; a new section at the end.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int value);
    // Room for this many more keys in section, before writing many: the lines and the index then
    // grow once instead of at every few keys.
    void reserve(std::string_view section, std::size_t keys);

    std::string text() const;

private:
    struct Line {
        std::string content; // without its line end
        std::string end;     // "\r\n", "\n", or "" for a last line without one
    };
    // Names looked up without regard to ASCII case, and without a folded copy of the name looked up.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    template <typename Value>
    using FoldedMap = std::unordered_map<std::string, Value, FoldedHash, FoldedEqual>;

    // Where one section's lines are, by line number.
    struct SectionIndex {
        std::size_t insertAfter = 0;       // last non-blank line of its first block
        std::vector<std::size_t> keyLines; // every key line of every block, in order
        FoldedMap<std::size_t> firstKey;   // key name -> its first line
    };
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    const SectionIndex* sectionIndex(std::string_view section) const;
    std::string lineEnd() const;
    // Takes the lines from first on into the index, after those before them.
    void indexLines(std::size_t first);
    void rebuildIndex();
    // A line was inserted at position: every later line moves down by one.
    void shiftIndex(std::size_t position);

    std::string bom_;
    std::vector<Line> lines_;
    std::vector<std::size_t> headers_;       // every section line, in order
    FoldedMap<SectionIndex> index_;          // by section name
    std::optional<std::string> lastSection_; // name of the section the last line is in
    bool lastInFirstBlock_ = false;          // ... and whether in that section's first block
};

// "rc_kolvex_konfigurator_hw_v30.ini" and its siblings.
std::string_view settingsFileName(Generation generation);
QString settingsFilePath(const QString& folder, Generation generation);

// The folder named by the environment variable KOLVEX_SETTINGS_DIR when it is set and not empty
// (tests and portable set-ups keep their files apart with it); otherwise the program's folder when it
// is writable and not the folder the programs are installed in, else the user's configuration folder.
// The window and the command line share it.
inline constexpr const char* settingsFolderVariable = "KOLVEX_SETTINGS_DIR";
QString defaultSettingsFolder();

// Demo runs keep settings files of their own, in a "demo" folder below the one above, so that trying
// the demo never changes what the program loads for a real module. Chosen once at start, before any
// settings file is read.
inline constexpr const char* demoSettingsSubfolder = "demo";
void useDemoSettingsFolder(bool demo);

// The choice behind defaultSettingsFolder: programFolder when it is writable and not installedFolder,
// else the user's configuration folder.
QString settingsFolderFor(const QString& programFolder, const QString& installedFolder);
// The rule for programFolder above: writable, and not the folder the programs were installed in.
bool programFolderUsable(const QString& programFolder, const QString& installedFolder);
// Whether a file can be made in folder (tried, as permission bits do not tell it all).
bool folderIsWritable(const QString& folder);
// The running program's folder (empty without an application object) and the folder `cmake
// --install` puts the programs in (empty when built without one).
QString runningProgramFolder();
QString installedProgramFolder();

// The whole file into ini; a missing file gives empty text. Fails for a file that is there but cannot
// be read, is not a regular file or is larger than maxSettingsFileBytes, so that a save never replaces
// what it could not read.
FileResult readIniFile(const QString& path, IniText& ini);
// Written to a temporary file beside it and renamed over it (see replaceFile): a failure at any point
// leaves the old file whole, and is returned. The folder is created when missing.
FileResult writeIniFile(const QString& path, const IniText& ini);

} // namespace kolvex
