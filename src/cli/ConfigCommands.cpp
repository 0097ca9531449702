#include "cli/ConfigCommands.h"

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/WriteVerify.h"
#include "image/ConfigurationOperations.h"
#include "link/Protocol.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

namespace kolvex {

namespace {

// Kept by the operation body when the values do not fit the identified module.
constexpr std::uint8_t valuesRefused = requestRefusedCode;
constexpr std::uint8_t configurationWritten = 2;

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<int> parseInt(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string knownKeys() {
    std::set<std::string> keys;
    for (Generation g : allGenerations)
        for (const auto& field : configLayout(g).fields)
            keys.insert(std::string(field.key));
    return joined({keys.begin(), keys.end()});
}

// The key as the tables spell it; settings keys match without regard to case, as in the window.
std::optional<std::string> canonicalKey(std::string_view key) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (Generation g : allGenerations)
        for (const auto& field : configLayout(g).fields)
            if (field.key.size() == key.size() &&
                std::equal(key.begin(), key.end(), field.key.begin(),
                           [&](char a, char b) { return lower(a) == lower(b); }))
                return std::string(field.key);
    return std::nullopt;
}

std::string where(const GivenValue& given) {
    return given.source == "--set" ? std::string("--set") : "the settings file " + given.source;
}

std::string range(const ConfigField& field) {
    return std::to_string(field.minimum) + ".." + std::to_string(field.maximum);
}

bool isStickLimit(const ConfigField& field) {
    return field.encoding == ByteEncoding::LowerLimit || field.encoding == ByteEncoding::UpperLimit;
}

// A value no generation's control with this key takes is refused before the module is known; names
// every range the key has.
bool fitsAnyGeneration(const GivenValue& given, std::string& error) {
    std::string ranges;
    bool fits = false;
    for (Generation g : allGenerations) {
        const ConfigField* field = findField(g, given.key);
        if (!field) continue;
        fits = fits || (given.value >= field->minimum && given.value <= field->maximum);
        ranges += std::string(ranges.empty() ? "" : ", ") + range(*field) + " on v" +
                  std::string(hardwareVersion(g));
    }
    if (!fits)
        error = "the value " + std::to_string(given.value) + " of " + given.key + " (" + where(given) +
                ") is outside its range " + ranges;
    return fits;
}

// Every given key must exist on this generation and its value fit the control.
bool fitsGeneration(const std::vector<GivenValue>& values, Generation generation, std::string& error) {
    std::vector<std::string> foreign;
    for (const auto& given : values) {
        const ConfigField* field = findField(generation, given.key);
        if (!field) {
            foreign.push_back(given.key + " (" + where(given) + ")");
            continue;
        }
        if (given.value < field->minimum || given.value > field->maximum) {
            error = "the value " + std::to_string(given.value) + " of " + given.key + " (" + where(given) +
                    ") is outside its range " + range(*field);
            return false;
        }
    }
    if (!foreign.empty()) {
        error = (foreign.size() == 1 ? "the key " : "the keys ") + joined(foreign) +
                (foreign.size() == 1 ? " does" : " do") + " not exist on RC Kolvex v" +
                std::string(hardwareVersion(generation)) + " modules";
        return false;
    }
    return true;
}

// The settings file's [Configuration] section as given values; false with the refusal in error.
bool readSettingsFile(const std::string& name, std::vector<GivenValue>& values, std::string& error) {
    const QString path = QString::fromStdString(name);
    if (!QFileInfo::exists(path)) {
        error = "the settings file " + name + " does not exist";
        return false;
    }
    QByteArray content;
    if (const FileResult read = readBoundedFile(path, maxSettingsFileBytes, content); !read) {
        error = "the settings file cannot be used: " + read.error;
        return false;
    }
    const IniText ini(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    const std::string section = "[" + std::string(configurationSection) + "]";
    if (!ini.hasSection(configurationSection)) {
        std::vector<std::string> found;
        for (const auto& other : ini.sections())
            found.push_back("[" + other + "]");
        error = "the settings file " + name + " has no " + section + " section" +
                (found.empty() ? std::string(content.trimmed().isEmpty() ? " (it is empty)" : "")
                               : " (it has " + joined(found) + ")");
        return false;
    }
    const std::vector<std::string> keys = ini.keys(configurationSection);
    if (keys.empty()) {
        error = "the " + section + " section of the settings file " + name + " names no key";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& written : keys) {
        const auto known = canonicalKey(written);
        if (!known) {
            error = "the settings file " + name + " has the unknown key " + written + " in " + section +
                    "; known keys: " + knownKeys();
            return false;
        }
        const std::string& key = *known;
        if (!seen.insert(key).second) {
            error = "the settings file " + name + " gives " + key + " twice in " + section;
            return false;
        }
        const std::string text = ini.value(configurationSection, key).value_or("");
        const auto value = parseInt(text);
        if (!value) {
            error = "the settings file " + name + ": the value of " + key +
                    " must be a whole number, not \"" + text + "\"";
            return false;
        }
        values.push_back({key, *value, name});
    }
    return true;
}

void printConfiguration(CliReport& report, const ConfigValues& values) {
    const ConfigLayout& layout = configLayout(values.generation);
    QJsonObject section;
    report.text() << "[" << configurationSection << "]\n";
    for (const auto& field : layout.fields) {
        section[q(field.key)] = values.value(field.key);
        report.text() << field.key << "=" << values.value(field.key) << "\n";
    }
    report.data("hardware", q(hardwareVersion(values.generation)));
    report.data(q(configurationSection), section);
}

// Bytes of the module that no value of their control stands for: the printed value is one that
// config write takes back (a limit at the end of its range) or refuses by its key (-1, no item).
void noteUnmatchedBytes(CliReport& report, const ConfigValues& values,
                        const std::vector<std::uint8_t>& image) {
    for (const auto& field : configLayout(values.generation).fields) {
        if (field.address >= image.size()) continue;
        const std::uint8_t byte = image[field.address];
        const int shown = values.value(field.key);
        if (shown != noSelection && encodeField(field, shown) == byte) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        report.note("the module holds " + std::string(hex) + " at address " + std::to_string(field.address) +
                    " for " + std::string(field.key) + ", which no value of it stands for; shown as " +
                    std::to_string(shown) +
                    (shown == noSelection ? ", which config write refuses until a value is given"
                                          : ", the nearest the control holds"));
    }
}

// A v3.0 module with firmware below 5.0 cannot be read and takes the short frame: every key that frame
// carries must be given, and keys it does not carry are refused, so that nothing is filled in.
bool shortFrameValues(const ConfigWriteRequest& request, const IdentifyOutcome& identity,
                      Generation generation, ConfigValues& values, std::string& error) {
    const ConfigLayout& layout = configLayout(generation);
    const auto carried = [&](const ConfigField& field) {
        return std::find(layout.shortFrameAddresses.begin(), layout.shortFrameAddresses.end(),
                         field.address) != layout.shortFrameAddresses.end();
    };
    const auto given = [&](std::string_view key) {
        return std::any_of(request.values.begin(), request.values.end(),
                           [&](const GivenValue& v) { return v.key == key; });
    };
    std::vector<std::string> notStored, missing;
    for (const auto& field : layout.fields) {
        if (!carried(field) && given(field.key)) notStored.emplace_back(field.key);
        if (carried(field) && !given(field.key)) missing.emplace_back(field.key);
    }
    const std::string module = "RC Kolvex v" + std::string(hardwareVersion(generation)) + " with firmware " +
                               escapeBytes(identity.fwVersion);
    if (!notStored.empty()) {
        error = module + " does not store " + joined(notStored) + " (firmware " +
                std::string(layout.shortFrameBelowFirmware) + " or newer does); leave them out";
        return false;
    }
    if (!missing.empty()) {
        error = module +
                " cannot be read, so nothing can be taken from it: give every key its write carries; "
                "missing: " +
                joined(missing);
        return false;
    }
    values = ConfigValues{generation, {}};
    for (const auto& v : request.values)
        values.set(v.key, v.value);
    return true;
}

bool usesShortFrame(Generation generation, const IdentifyOutcome& identity) {
    const ConfigLayout& layout = configLayout(generation);
    return !layout.shortFrameAddresses.empty() &&
           compareVersions(identity.fwVersion, std::string(layout.shortFrameBelowFirmware)) < 0;
}

// The image bytes the configuration frame carries, by address (the short frame's on older v3.0 firmware).
SentBytes sentConfiguration(const ConfigValues& values, const IdentifyOutcome& identity) {
    const ConfigLayout& layout = configLayout(values.generation);
    const std::vector<std::uint8_t> bytes = configurationBytes(values);
    SentBytes sent;
    if (usesShortFrame(values.generation, identity)) {
        for (std::uint8_t address : layout.shortFrameAddresses)
            sent.emplace_back(address, bytes.at(address - layout.firstAddress));
        return sent;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        sent.emplace_back(layout.firstAddress + static_cast<int>(i), bytes[i]);
    return sent;
}

} // namespace

bool prepareConfigWrite(const CliOptions& options, ConfigWriteRequest& request, CliReport& report) {
    std::string error;
    request.settingsFile = options.settingsFile;
    if (!request.settingsFile.empty() && !readSettingsFile(request.settingsFile, request.values, error)) {
        report.error(error);
        return false;
    }
    for (const auto& pair : options.sets) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            report.error("--set expects Key=Value, not \"" + pair + "\"");
            return false;
        }
        const auto known = canonicalKey(std::string_view(pair).substr(0, eq));
        if (!known) {
            report.error("unknown settings key " + pair.substr(0, eq) + "; known keys: " + knownKeys());
            return false;
        }
        const std::string& key = *known;
        const auto value = parseInt(std::string_view(pair).substr(eq + 1));
        if (!value) {
            report.error("the value of " + key + " must be a whole number, not \"" + pair.substr(eq + 1) +
                         "\"");
            return false;
        }
        request.values.push_back({key, *value, "--set"});
    }
    // With the virtual module the generation is known before anything is sent.
    const auto generation = options.demo ? generationFromHardware(options.demo->hw) : std::nullopt;
    if (generation) {
        if (!fitsGeneration(request.values, *generation, error)) {
            report.error(error);
            return false;
        }
    } else {
        for (const auto& given : request.values) {
            if (!fitsAnyGeneration(given, error)) {
                report.error(error);
                return false;
            }
        }
    }
    // The module keeps stick limits in steps of 32 µs, counted from the centre outwards.
    for (const auto& given : request.values) {
        for (Generation g : allGenerations) {
            const ConfigField* field = findField(g, given.key);
            if (!field || !isStickLimit(*field)) continue;
            const int stored = decodeField(*field, encodeField(*field, given.value));
            if (stored != given.value)
                report.note(given.key + "=" + std::to_string(given.value) + " is stored as " +
                            std::to_string(stored) + ": the module keeps stick limits in steps of 32 µs");
            break;
        }
    }
    return true;
}

int runConfigRead(CliSession& session) {
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    std::optional<ConfigValues> values;
    std::vector<std::uint8_t> image;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runModuleOperation(
        context, 24, std::nullopt, [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            const auto generation = generationFromHardware(identity.hwVersion);
            if (!generation) return 30;
            ConfigValues read;
            const std::uint8_t code = readConfiguration(link, identity, *generation, read, &image);
            if (code == 1) values = read;
            return code;
        });
    if (values) {
        printConfiguration(session.report(), *values);
        noteUnmatchedBytes(session.report(), *values, image);
    }
    return finishOperation(session, outcome, {}, 1);
}

int runConfigWrite(CliSession& session, const ConfigWriteRequest& request) {
    // A virtual module whose state cannot take the write is refused before anything is sent.
    if (!session.stateCanBeSaved()) return session.finish(false, exitUsage);
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    std::string refusal;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runModuleOperation(
        context, 24, std::nullopt, [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            const auto generation = generationFromHardware(identity.hwVersion);
            if (!generation) return 30;
            if (!fitsGeneration(request.values, *generation, refusal)) return valuesRefused;
            if (session.options().verify) {
                refusal = readBackRefusal(identity, *generation);
                if (!refusal.empty()) return valuesRefused;
            }

            ConfigValues values;
            if (usesShortFrame(*generation, identity)) {
                if (!shortFrameValues(request, identity, *generation, values, refusal)) return valuesRefused;
            } else {
                // Only the given keys change: the rest is what the module holds now.
                const std::uint8_t code = readConfiguration(link, identity, *generation, values);
                if (code != 1) return code;
                for (const auto& given : request.values)
                    values.set(given.key, given.value);
            }
            if (const ConfigField* missing = missingSelection(values)) {
                refusal = std::string(missingSelectionText) + " (" + std::string(missing->key) +
                          ": the module holds no item of it; give it with --set " +
                          std::string(missing->key) + "=...)";
                return valuesRefused;
            }
            const std::uint8_t code = writeConfiguration(link, identity, values);
            if (code != configurationWritten || !session.options().verify) return code;
            refusal = verifyWrite(link, identity, *generation, sentConfiguration(values, identity));
            return refusal.empty() ? code : verifyMismatchCode;
        });
    return finishOperation(session, outcome, refusal, configurationWritten);
}

int runConfigKeys(const CliOptions& options, CliReport& report) {
    std::vector<Generation> generations(allGenerations.begin(), allGenerations.end());
    if (options.demo) {
        const auto chosen = generationFromHardware(options.demo->hw);
        if (!chosen) {
            report.error("there are no RC Kolvex v" + options.demo->hw + " modules; use 3.0, 4.0 or 5.0");
            return exitUsage;
        }
        generations = {*chosen};
    }
    QJsonArray all;
    for (Generation g : generations) {
        const ConfigLayout& layout = configLayout(g);
        report.text() << "[v" << hardwareVersion(g) << "]\n";
        QJsonArray keys;
        for (const auto& field : layout.fields) {
            QJsonObject entry{{"key", q(field.key)}, {"minimum", field.minimum}, {"maximum", field.maximum}};
            std::string text = std::string(field.key) + "=" + range(field);
            if (field.kind == ControlKind::List) {
                QJsonArray items;
                std::string listed;
                for (std::size_t i = 0; i < field.items.size(); ++i) {
                    items.append(q(field.items[i]));
                    listed += (i ? " | " : "") + std::to_string(i) + " " + std::string(field.items[i]);
                }
                entry["items"] = items;
                text += "  " + listed;
            } else if (isStickLimit(field)) {
                entry["unit"] = "µs";
                entry["step"] = stickStep;
                text += "  µs, kept in steps of 32 from " +
                        std::to_string(field.encoding == ByteEncoding::LowerLimit ? lowerLimitBase
                                                                                  : upperLimitBase);
            } else {
                entry["unit"] = "0.1 V";
                text += "  tenths of a volt";
            }
            if (!layout.shortFrameAddresses.empty() &&
                std::find(layout.shortFrameAddresses.begin(), layout.shortFrameAddresses.end(),
                          field.address) == layout.shortFrameAddresses.end()) {
                entry["needsFirmware"] = q(layout.shortFrameBelowFirmware);
                text += "  (firmware " + std::string(layout.shortFrameBelowFirmware) + " or newer)";
            }
            report.text() << text << "\n";
            keys.append(entry);
        }
        all.append(QJsonObject{{"hardware", q(hardwareVersion(g))}, {"keys", keys}});
    }
    report.data("generations", all);
    return 0;
}

} // namespace kolvex
