#include "settings/SettingsFile.h"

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

constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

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

std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == ';' || content.front() == '#' || content.front() == '[')
        return std::nullopt;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1))};
}

std::optional<int> parseInt(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

IniText::IniText(std::string_view text) {
    if (text.starts_with(utf8Bom)) {
        bom_ = utf8Bom;
        text.remove_prefix(utf8Bom.size());
    }
    while (!text.empty()) {
        const auto newline = text.find('\n');
        Line line;
        if (newline == std::string_view::npos) {
            line.content = text;
            text = {};
        } else {
            line.content = text.substr(0, newline);
            line.end = "\n";
            text.remove_prefix(newline + 1);
        }
        if (!line.end.empty() && !line.content.empty() && line.content.back() == '\r') {
            line.content.pop_back();
            line.end = "\r\n";
        }
        lines_.push_back(std::move(line));
    }
}

std::optional<std::size_t> IniText::findKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i].content)) {
            inSection = sameName(*name, section);
        } else if (inSection) {
            if (const auto entry = keyLine(lines_[i].content); entry && sameName(entry->key, key)) return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    const auto index = findKey(section, key);
    if (!index) return std::nullopt;
    return std::string(keyLine(lines_[*index].content)->value);
}

bool IniText::hasSection(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        const auto name = sectionName(line.content);
        return name && sameName(*name, section);
    });
}

std::vector<std::string> IniText::sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (const auto name = sectionName(line.content)) names.emplace_back(*name);
    return names;
}

std::vector<std::string> IniText::keys(std::string_view section) const {
    std::vector<std::string> found;
    bool inSection = false;
    for (const Line& line : lines_) {
        if (const auto name = sectionName(line.content))
            inSection = sameName(*name, section);
        else if (inSection)
            if (const auto entry = keyLine(line.content)) found.emplace_back(entry->key);
    }
    return found;
}

int IniText::readInt(std::string_view section, std::string_view key, int fallback) const {
    const auto text = value(section, key);
    if (!text) return fallback;
    return parseInt(*text).value_or(fallback);
}

std::string IniText::lineEnd() const {
    // New lines follow the file's own line ends; a new file gets those of the settings files' origin.
    for (const Line& line : lines_)
        if (!line.end.empty()) return line.end;
    return "\r\n";
}

void IniText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto index = findKey(section, key)) {
        Line& line = lines_[*index];
        line.content = std::string(keyLine(line.content)->key) + "=" + std::string(value);
        return;
    }

    const std::string end = lineEnd();
    Line added{std::string(key) + "=" + std::string(value), end};

    // After the last non-blank line of the section's first block.
    std::optional<std::size_t> insertAfter;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i].content)) {
            if (inSection) break;
            inSection = sameName(*name, section);
            if (inSection) insertAfter = i;
        } else if (inSection && !trimmed(lines_[i].content).empty()) {
            insertAfter = i;
        }
    }
    if (insertAfter) {
        Line& previous = lines_[*insertAfter];
        if (previous.end.empty()) previous.end = end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1), std::move(added));
        return;
    }

    if (!lines_.empty()) {
        if (lines_.back().end.empty()) lines_.back().end = end;
        if (!trimmed(lines_.back().content).empty()) lines_.push_back({"", end});
    }
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back(std::move(added));
}

void IniText::writeInt(std::string_view section, std::string_view key, int value) {
    setValue(section, key, std::to_string(value));
}

std::string IniText::text() const {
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
constexpr const char* installBinFolder = "";
#endif

std::atomic<bool> demoSettings{false};

} // namespace

bool folderIsWritable(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // Permission bits do not tell the whole story (ACLs, read-only mounts): try it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kolvex-probe-XXXXXX")));
    return probe.open();
}

bool programFolderUsable(const QString& programFolder, const QString& installedFolder) {
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    // An installed program never writes into the system's program folder, not even when run as root.
    const bool installed = !program.isEmpty() && program == QFileInfo(installedFolder).canonicalFilePath();
    return !installed && folderIsWritable(programFolder);
}

QString runningProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString installedProgramFolder() {
    return QString::fromUtf8(installBinFolder);
}

QString settingsFolderFor(const QString& programFolder, const QString& installedFolder) {
    if (programFolderUsable(programFolder, installedFolder)) return programFolder;
    // Not the per-program location: the window and the command line must find the same files.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("rc-kolvex-konfigurator"));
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
    ini = IniText();
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return {};
    QByteArray content;
    if (FileResult read = readBoundedFile(path, maxSettingsFileBytes, content); !read) return read;
    ini = IniText(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    return {};
}

FileResult writeIniFile(const QString& path, const IniText& ini) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return FileResult{false, QDir::toNativeSeparators(path).toStdString() + ": cannot create the folder"};
    const std::string text = ini.text();
    return replaceFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace kolvex
