/*
 * Keeps a settings file as lines, each with its own line end, plus an index of headers, key lines
 * and each key's first line, so a read looks up one line and a write changes or inserts one. The
 * constructor splits the text and builds the index. setValue keeps the index in step: it shifts it
 * after an insertion, or rebuilds it when the new line would not read back as a key. text joins
 * the lines again. The rest picks the settings folder (environment variable, program folder, or
 * user configuration folder, with an optional demo subfolder) and reads and writes whole files
 * through FileAccess.
 */
#include "settings/SettingsFile.h"

#include "language/Language.h"
#include "settings/SettingsLog.h"
#ifdef _WIN32
#include "settings/windows/WindowsFolders.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <charconv>

namespace kolvex {

namespace {

// Kept apart on reading and put back first by text(), so it is neither part of the first line nor
// lost on saving.
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

// Strips spaces, tabs, CR and LF from both ends; an all-blank line becomes empty, which callers
// take as a blank line.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Section and key names match without regard to ASCII case.
char foldedChar(char c) {
    // Only A to Z fold; other bytes, those of UTF-8 names among them, compare as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A header starts with "[" after any leading blanks and ends at the first "]"; anything after that
// bracket is ignored, so "[Main] ; note" names "Main". A line without a closing bracket is no
// header.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (!line.starts_with('[')) return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Comments and header lines are not key lines. Otherwise the line needs an "=", and the key and
// value are the trimmed text before and after the first one, so "a = b=c" gives key "a" and value
// "b=c". An empty key, as in "=x", still counts.
std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == ';' || content.front() == '#' || content.front() == '[')
        return std::nullopt;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1))};
}

// One leading "+" is dropped, and all of the rest must parse as an int: " 42 " gives 42, while
// "4x", an empty value and a number outside int's range give nothing.
std::optional<int> parseInt(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Hashes the folded bytes, so "Main" and "MAIN" fall in the same bucket, as FoldedEqual requires;
// the constants are the 64-bit FNV-1a offset basis and prime.
std::size_t IniText::FoldedHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(foldedChar(c))) * 1099511628211ull;
    return hash;
}

bool IniText::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldedChar(a[i]) != foldedChar(b[i])) return false;
    return true;
}

// Each line ends at the next CR or LF, and a CR followed directly by LF is one line end. So
// "a\r\nb\rc" gives lines a, b and c, with ends CR LF, CR and none. A trailing line end adds no
// empty last line.
IniText::IniText(std::string_view text) {
    if (text.starts_with(utf8Bom)) {
        bom_ = utf8Bom;
        text.remove_prefix(utf8Bom.size());
    }
    // Lines end in LF, CR LF or CR alone (old Mac files); each keeps its own.
    while (!text.empty()) {
        const auto newline = text.find_first_of("\r\n");
        Line line;
        if (newline == std::string_view::npos) {
            line.content = text;
            text = {};
        } else {
            line.content = text.substr(0, newline);
            const bool crlf = text[newline] == '\r' && newline + 1 < text.size() && text[newline + 1] == '\n';
            line.end = crlf ? "\r\n" : std::string(1, text[newline]);
            text.remove_prefix(newline + line.end.size());
        }
        lines_.push_back(std::move(line));
    }
    rebuildIndex();
}

// Clears the index and the state that indexLines carries between calls, then reads every line
// again.
void IniText::rebuildIndex() {
    headers_.clear();
    index_.clear();
    lastSection_.reset();
    lastInFirstBlock_ = false;
    indexLines(0);
}

// Carries on where the last call stopped: lastSection_ and lastInFirstBlock_ say which section the
// lines from first belong to, so appended lines are indexed without reading the rest. Lines before
// the first header belong to no section and are not indexed.
void IniText::indexLines(std::size_t first) {
    SectionIndex* current = lastSection_ ? &index_.at(*lastSection_) : nullptr;
    for (std::size_t i = first; i < lines_.size(); ++i) {
        const std::string_view content = lines_[i].content;
        if (const auto name = sectionName(content)) {
            headers_.push_back(i);
            // For a name seen before, try_emplace keeps the existing entry, so a later block with
            // that name adds its keys to the first block's entry.
            auto [entry, added] = index_.try_emplace(std::string(*name));
            current = &entry->second;
            lastSection_ = entry->first;
            // Only a section's first block takes new keys; later blocks of the same name are read too.
            lastInFirstBlock_ = added;
            if (added) current->insertAfter = i;
        } else if (current) {
            // Comment lines count as content too, so a new key goes after a block's trailing
            // comment but before its trailing blank lines.
            if (lastInFirstBlock_ && !trimmed(content).empty()) current->insertAfter = i;
            if (const auto entry = keyLine(content)) {
                current->keyLines.push_back(i);
                // For a key repeated in the section, the earlier line stays, so every look-up
                // reads the first occurrence.
                current->firstKey.try_emplace(std::string(entry->key), i);
            }
        }
    }
}

// Every index entry at or after position moves down by one, so each keeps pointing at the same
// line once a line is inserted there.
void IniText::shiftIndex(std::size_t position) {
    if (position + 1 == lines_.size()) return; // the new last line: nothing indexed comes after it
    const auto shift = [position](std::size_t& line) {
        if (line >= position) ++line;
    };
    for (std::size_t& header : headers_)
        shift(header);
    for (auto& [name, section] : index_) {
        shift(section.insertAfter);
        for (std::size_t& line : section.keyLines)
            shift(line);
        for (auto& [key, line] : section.firstKey)
            shift(line);
    }
}

const IniText::SectionIndex* IniText::sectionIndex(std::string_view section) const {
    const auto found = index_.find(section);
    return found == index_.end() ? nullptr : &found->second;
}

std::optional<std::size_t> IniText::findKey(std::string_view section, std::string_view key) const {
    const SectionIndex* index = sectionIndex(section);
    if (!index) return std::nullopt;
    const auto found = index->firstKey.find(key);
    if (found == index->firstKey.end()) return std::nullopt;
    return found->second;
}

// Gives the trimmed value of the key's first line in the section; a key with nothing after "="
// gives an empty string, not nullopt.
std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    const auto index = findKey(section, key);
    if (!index) return std::nullopt;
    return std::string(keyLine(lines_[*index].content)->value);
}

bool IniText::hasSection(std::string_view section) const {
    return sectionIndex(section) != nullptr;
}

// Every header in file order, with repeated names included and each name spelled as written, not
// folded.
std::vector<std::string> IniText::sections() const {
    std::vector<std::string> names;
    names.reserve(headers_.size());
    for (const std::size_t header : headers_)
        names.emplace_back(*sectionName(lines_[header].content));
    return names;
}

// The keys of every block of the section in file order; a key written twice appears twice.
std::vector<std::string> IniText::keys(std::string_view section) const {
    std::vector<std::string> found;
    if (const SectionIndex* index = sectionIndex(section)) {
        found.reserve(index->keyLines.size());
        for (const std::size_t line : index->keyLines)
            found.emplace_back(keyLine(lines_[line].content)->key);
    }
    return found;
}

// A value such as "12abc" gives fallback, just as a missing key does.
int IniText::readInt(std::string_view section, std::string_view key, int fallback) const {
    const auto text = value(section, key);
    if (!text) return fallback;
    return parseInt(*text).value_or(fallback);
}

std::string IniText::lineEnd() const {
    // New lines follow the file's own line ends; a new file gets those of the settings files' origin.
    // Only the last line can lack one, so the first line has the file's first line end if it has any.
    if (!lines_.empty() && !lines_.front().end.empty()) return lines_.front().end;
    return "\r\n";
}

// An existing key keeps its line number and its spelling. The line is rebuilt without indentation
// or spaces around "=", so "Speed = 3" written with 5 becomes "Speed=5", and the index needs no
// change.
void IniText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto index = findKey(section, key)) {
        Line& line = lines_[*index];
        line.content = std::string(keyLine(line.content)->key) + "=" + std::string(value);
        return;
    }

    const std::string end = lineEnd();
    Line added{std::string(key) + "=" + std::string(value), end};

    // After the last non-blank line of the section's first block.
    if (const auto found = index_.find(section); found != index_.end()) {
        const std::size_t position = found->second.insertAfter + 1;
        Line& previous = lines_[position - 1];
        // The previous line may be the file's last line, which can lack a line end; it gets one so
        // the new key does not join it.
        if (previous.end.empty()) previous.end = end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(added));
        const std::string_view content = lines_[position].content;
        // A key that reads as something else (a section line, say) is indexed the slow, sure way.
        const auto entry = keyLine(content);
        // For instance, a key that starts with "[" or ";" makes a line that indexLines would read
        // as a header or a comment, so the index is rebuilt from the lines as they now stand.
        if (sectionName(content) || !entry) {
            rebuildIndex();
            return;
        }
        shiftIndex(position);
        SectionIndex& index = found->second;
        index.insertAfter = position;
        // keyLines stays sorted: lower_bound places the new line before the lines of later blocks,
        // which shiftIndex has already moved.
        index.keyLines.insert(std::lower_bound(index.keyLines.begin(), index.keyLines.end(), position),
                              position);
        const auto [first, inserted] = index.firstKey.try_emplace(std::string(entry->key), position);
        // firstKey keeps the lowest line that holds the key.
        if (!inserted && first->second > position) first->second = position;
        return;
    }

    // A missing section goes at the end. A last line without a line end gets one, a blank line
    // separates non-blank text from the new header, and indexLines reads only the appended lines,
    // continuing from the last section's state.
    const std::size_t appendFrom = lines_.size();
    if (!lines_.empty()) {
        if (lines_.back().end.empty()) lines_.back().end = end;
        if (!trimmed(lines_.back().content).empty()) lines_.push_back({"", end});
    }
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back(std::move(added));
    indexLines(appendFrom);
}

void IniText::reserve(std::string_view section, std::size_t keys) {
    // This only makes room; a section not yet present has no index to reserve in.
    lines_.reserve(lines_.size() + keys + 2); // a new section takes a blank line and its header too
    if (const auto found = index_.find(section); found != index_.end()) {
        found->second.keyLines.reserve(found->second.keyLines.size() + keys);
        found->second.firstKey.reserve(found->second.firstKey.size() + keys);
    }
}

void IniText::writeInt(std::string_view section, std::string_view key, int value) {
    setValue(section, key, std::to_string(value));
}

std::string IniText::text() const {
    // Each line followed by its own end, after the byte order mark, so unchanged text comes out
    // byte for byte as it was read.
    std::string result = bom_;
    for (const Line& line : lines_)
        result += line.content + line.end;
    return result;
}

std::string_view settingsFileName(Generation generation) {
    switch (generation) {
    case Generation::V30:
        return "rc_kolvex_konfigurator_hw_v30.ini";
    case Generation::V40:
        return "rc_kolvex_konfigurator_hw_v40.ini";
    case Generation::V50:
        return "rc_kolvex_konfigurator_hw_v50.ini";
    }
    // A Generation value outside the three cases gives an empty name.
    return {};
}

QString settingsFilePath(const QString& folder, Generation generation) {
    const std::string_view name = settingsFileName(generation);
    return QDir(folder).filePath(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

namespace {

// The folder `cmake --install` puts the programs in; a program running from there is an installed one.
#ifdef KOLVEX_INSTALL_BINDIR
constexpr const char* installBinFolder = KOLVEX_INSTALL_BINDIR;
#else
// Empty here, and an empty folder never matches a program folder in programFolderUsable.
constexpr const char* installBinFolder = "";
#endif

// defaultSettingsFolder reads this on every call, so a change applies to folders asked for
// afterwards.
std::atomic<bool> demoSettings{false};

} // namespace

bool folderIsWritable(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // Permission bits do not tell the whole story (ACLs, read-only mounts): try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kolvex-probe-XXXXXX")));
    // The probe file is removed when probe goes out of scope, so the test leaves nothing in the
    // folder.
    return probe.open();
}

bool programFolderUsable(const QString& programFolder, const QString& installedFolder) {
    // Both paths are resolved through symbolic links, so a link to the installed folder counts as
    // installed; a path that does not exist resolves to empty and never counts.
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    // An installed program never writes into the system's program folder, not even when run as root.
    const bool installed = !program.isEmpty() && program == QFileInfo(installedFolder).canonicalFilePath();
    return !installed && folderIsWritable(programFolder);
}

QString runningProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString installedProgramFolder() {
#ifdef _WIN32
    return windowsInstalledProgramFolder(runningProgramFolder());
#else
    return QString::fromUtf8(installBinFolder);
#endif
}

namespace {

// The user's folder for programs' settings: ~/.config, or %APPDATA% on Windows.
QString userSettingsBase() {
#ifdef _WIN32
    return windowsUserSettingsBase();
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
}

} // namespace

QString settingsFolderFor(const QString& programFolder, const QString& installedFolder) {
    if (programFolderUsable(programFolder, installedFolder)) return programFolder;
    qCDebug(settingsLog, "the program's folder %s is installed or not writable: settings in the user's",
            qPrintable(programFolder));
    // Not the per-program location: the window and the command line must find the same files.
    return QDir(userSettingsBase()).filePath(QStringLiteral("rc-kolvex-konfigurator"));
}

namespace {

QString usualSettingsFolder() {
    const QString chosen = qEnvironmentVariable(settingsFolderVariable);
    if (!chosen.isEmpty()) return chosen;
    return settingsFolderFor(runningProgramFolder(), installedProgramFolder());
}

} // namespace

QString defaultSettingsFolder() {
    const QString folder = usualSettingsFolder();
    return demoSettings ? QDir(folder).filePath(QLatin1String(demoSettingsSubfolder)) : folder;
}

void useDemoSettingsFolder(bool demo) {
    demoSettings = demo;
}

FileResult readIniFile(const QString& path, IniText& ini) {
    // Emptied first, so after any failure the caller holds empty text rather than what it held
    // before.
    ini = IniText();
    // Only a path that neither exists nor is a link counts as missing; a link whose target is gone
    // goes on to readBoundedFile instead of reading as empty.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return {};
    QByteArray content;
    if (FileResult read = readBoundedFile(path, maxSettingsFileBytes, content); !read) {
        qCDebug(settingsLog, "not read: %s", read.error.c_str());
        return read;
    }
    ini = IniText(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    return {};
}

FileResult writeIniFile(const QString& path, const IniText& ini) {
    const QString folder = QFileInfo(path).absolutePath();
    FileResult written;
    // mkpath also succeeds for a folder that is already there, so this fails only when the folder
    // cannot be made.
    if (!QDir().mkpath(folder)) {
        written = fileFailure(path, translate("Messages", "složku nelze vytvořit"));
    } else {
        const std::string text = ini.text();
        written = replaceFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    if (!written) qCDebug(settingsLog, "not written: %s", written.error.c_str());
    return written;
}

} // namespace kolvex
