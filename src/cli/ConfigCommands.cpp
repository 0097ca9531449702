/*
 * Turns configuration values given on the command line into checked key/value pairs, and runs the
 * config read, write and keys commands. prepareConfigWrite takes values from the settings file's
 * [Configuration] section and then from each --set, matching keys without regard to case and
 * refusing unknown, repeated, non-numeric or out-of-range entries before anything is sent.
 * runConfigWrite hands runWriteCommand steps that share one ConfigValues: refuseModule checks the
 * values against the identified generation, prepare fills them, and write and sent use them.
 * runConfigRead prints what readConfiguration returns and notes unmatched bytes; runConfigKeys
 * lists each generation's keys and ranges.
 */
#include "cli/ConfigCommands.h"

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/WriteCommand.h"
#include "image/ConfigurationOperations.h"
#include "language/Language.h"
#include "link/Protocol.h"
#include "link/ResultCode.h"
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
// The result code the write steps report as their success.
constexpr std::uint8_t configurationWritten = ResultCode::ConfigurationWritten;

// Builds the QString from the view's exact length, so the bytes need not end in a null byte.
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A whole number; outOfRange tells a number too large for any key from text that is none.
std::optional<int> parseInt(std::string_view text, bool& outOfRange) {
    outOfRange = false;
    // One leading plus sign is accepted, because from_chars takes only a minus: "+5" gives 5,
    // while "++5" fails.
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Set only when the whole text is digits that overflow int, such as "99999999999";
    // "99999999999x" stops before the end and counts as no number at all.
    outOfRange = !text.empty() && ec == std::errc::result_out_of_range && ptr == end;
    // Empty text, trailing characters ("5 ", "5x") or leading spaces all give nullopt.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string tooLargeText(const std::string& key, const std::string& value, const std::string& source) {
    return cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 klíče %2 (%3) je mimo jeho rozsah; rozsahy vypíše "
                                            "kolvex config keys"),
                   {value, key, source});
}

// Joins with ", " and no connective word; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string knownKeys() {
    // The set drops keys shared by several generations and sorts them, so the error lists each key
    // once in byte order.
    std::set<std::string> keys;
    for (Generation g : allGenerations)
        for (const auto& field : configLayout(g).fields)
            keys.insert(std::string(field.key));
    return joined({keys.begin(), keys.end()});
}

// The key as the tables spell it; settings keys match without regard to case, as in the window.
std::optional<std::string> canonicalKey(std::string_view key) {
    // Folds only the ASCII letters A-Z; every other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The first generation holding the key decides its spelling, and only fields of equal length
    // are compared.
    for (Generation g : allGenerations)
        for (const auto& field : configLayout(g).fields)
            if (field.key.size() == key.size() &&
                std::equal(key.begin(), key.end(), field.key.begin(),
                           [&](char a, char b) { return lower(a) == lower(b); }))
                return std::string(field.key);
    return std::nullopt;
}

std::string where(const GivenValue& given) {
    // Values from --set carry that literal source; any other source is taken as a settings file's
    // name.
    return given.source == "--set" ? std::string("--set")
                                   : cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1"), {given.source});
}

std::string range(const ConfigField& field) {
    // An inclusive range: a field with minimum 0 and maximum 10 prints as 0..10.
    return std::to_string(field.minimum) + ".." + std::to_string(field.maximum);
}

bool isStickLimit(const ConfigField& field) {
    return field.encoding == ByteEncoding::LowerLimit || field.encoding == ByteEncoding::UpperLimit;
}

std::string outsideRange(const GivenValue& given, const std::string& ranges) {
    return cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 klíče %2 (%3) je mimo jeho rozsah %4"),
                   {given.value, given.key, where(given), ranges});
}

// A value no generation's control with this key takes is refused before the module is known; names
// every range the key has.
bool fitsAnyGeneration(const GivenValue& given, std::string& error) {
    std::string ranges;
    bool fits = false;
    // Generations without the key are skipped. The value passes when it lies inside any one
    // generation's range, so with 0..10 on one and 0..20 on another, 15 passes here and is checked
    // again against the identified generation.
    for (Generation g : allGenerations) {
        const ConfigField* field = findField(g, given.key);
        if (!field) continue;
        fits = fits || (given.value >= field->minimum && given.value <= field->maximum);
        ranges += std::string(ranges.empty() ? "" : ", ") +
                  cliText(QT_TRANSLATE_NOOP("Cli", "%1 na v%2"), {range(*field), hardwareVersion(g)});
    }
    if (!fits) error = outsideRange(given, ranges);
    return fits;
}

// Every given key must exist on this generation and its value fit the control.
bool fitsGeneration(const std::vector<GivenValue>& values, Generation generation, std::string& error) {
    std::vector<std::string> foreign;
    // A value outside its range is reported at once, even when keys absent from this generation
    // came before it; absent keys are reported together only when every present value fits.
    for (const auto& given : values) {
        const ConfigField* field = findField(generation, given.key);
        if (!field) {
            foreign.push_back(given.key + " (" + where(given) + ")");
            continue;
        }
        if (given.value < field->minimum || given.value > field->maximum) {
            error = outsideRange(given, range(*field));
            return false;
        }
    }
    if (!foreign.empty()) {
        // Singular and plural wording are separate sources, so each language can inflect them.
        error = foreign.size() == 1
                    ? cliText(QT_TRANSLATE_NOOP("Cli", "klíč %1 na modulech RC Kolvex v%2 neexistuje"),
                              {joined(foreign), hardwareVersion(generation)})
                    : cliText(QT_TRANSLATE_NOOP("Cli", "klíče %1 na modulech RC Kolvex v%2 neexistují"),
                              {joined(foreign), hardwareVersion(generation)});
        return false;
    }
    return true;
}

// The settings file's [Configuration] section as given values; false with the refusal in error.
bool readSettingsFile(const std::string& name, std::vector<GivenValue>& values, std::string& error) {
    // Refusals come in order: a missing file, a read that readBoundedFile refuses, a missing
    // section, an empty section, then each key in turn.
    const QString path = QString::fromStdString(name);
    if (!QFileInfo::exists(path)) {
        error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 neexistuje"), {name});
        return false;
    }
    QByteArray content;
    if (const FileResult read = readBoundedFile(path, maxSettingsFileBytes, content); !read) {
        error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení nelze použít: %1"), {read.error});
        return false;
    }
    const IniText ini(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    const std::string section = "[" + std::string(configurationSection) + "]";
    // Without the section, the message names the sections the file does have, or says the file is
    // empty when it holds only whitespace.
    if (!ini.hasSection(configurationSection)) {
        std::vector<std::string> found;
        for (const auto& other : ini.sections())
            found.push_back("[" + other + "]");
        if (!found.empty())
            error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 nemá oddíl %2 (má %3)"),
                            {name, section, joined(found)});
        else if (content.trimmed().isEmpty())
            error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 nemá oddíl %2 (je prázdný)"),
                            {name, section});
        else
            error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 nemá oddíl %2"), {name, section});
        return false;
    }
    const std::vector<std::string> keys = ini.keys(configurationSection);
    if (keys.empty()) {
        error = cliText(QT_TRANSLATE_NOOP("Cli", "oddíl %1 souboru nastavení %2 neobsahuje žádný klíč"),
                        {section, name});
        return false;
    }
    // seen holds the canonical spellings, so "Key" and "KEY" in one file count as the same key
    // given twice.
    std::set<std::string> seen;
    for (const auto& written : keys) {
        const auto known = canonicalKey(written);
        if (!known) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 má v oddílu %2 neznámý klíč %3; "
                                                     "známé klíče: %4"),
                            {name, section, written, knownKeys()});
            return false;
        }
        const std::string& key = *known;
        if (!seen.insert(key).second) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1 uvádí v oddílu %2 klíč %3 dvakrát"),
                            {name, section, key});
            return false;
        }
        // A missing value reads as empty text, which parseInt rejects with the must-be-an-integer
        // refusal.
        const std::string text = ini.value(configurationSection, key).value_or("");
        bool outOfRange = false;
        const auto value = parseInt(text, outOfRange);
        // Overflow is tested before the plain parse failure, so a too-large number gets the range
        // message instead of the not-an-integer one.
        if (outOfRange) {
            error = tooLargeText(key, text, name);
            return false;
        }
        if (!value) {
            error =
                cliText(QT_TRANSLATE_NOOP("Cli", "soubor nastavení %1: hodnota %2 musí být celé číslo, ne "
                                                 "\"%3\""),
                        {name, key, text});
            return false;
        }
        // The file's name is kept as the value's source, so later range and key messages point at
        // the file.
        values.push_back({key, *value, name});
    }
    return true;
}

// Prints every field of the generation's layout as key=value under the section header, and puts
// the same values into the report's data together with the hardware version.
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
        // Fields whose address lies past the end of the read image are skipped.
        if (field.address >= image.size()) continue;
        const std::uint8_t byte = image[field.address];
        const int shown = values.value(field.key);
        // A byte stays quiet only when the shown value re-encodes to exactly that byte; otherwise
        // the value was moved to the nearest control value, or is noSelection.
        if (shown != noSelection && encodeField(field, shown) == byte) continue;
        char hex[8];
        // Formats the byte as two upper-case hex digits, so 10 prints as 0x0A.
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        report.note(
            shown == noSelection
                ? cliText(QT_TRANSLATE_NOOP("Cli", "modul má na adrese %2 pro %3 bajt %1, kterému "
                                                   "neodpovídá žádná jeho hodnota; vypsáno jako %4, "
                                                   "což config write odmítne, dokud se hodnota nezadá"),
                          {hex, field.address, field.key, shown})
                : cliText(QT_TRANSLATE_NOOP("Cli", "modul má na adrese %2 pro %3 bajt %1, kterému "
                                                   "neodpovídá žádná jeho hodnota; vypsáno jako %4, "
                                                   "nejbližší hodnota ovládacího prvku"),
                          {hex, field.address, field.key, shown}));
    }
}

// A v3.0 module with firmware below 5.0 cannot be read and takes the short frame: every key that frame
// carries must be given, and keys it does not carry are refused, so that nothing is filled in.
bool shortFrameValues(const ConfigWriteRequest& request, const IdentifyOutcome& identity,
                      Generation generation, ConfigValues& values, std::string& error) {
    const ConfigLayout& layout = configLayout(generation);
    // carried tests whether the field's address is in the short frame's list; given tests whether
    // any request value names the key.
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
    const std::string hw(hardwareVersion(generation));
    const std::string fw = escapeBytes(identity.fwVersion);
    // Keys the short frame cannot store are refused before missing keys are reported.
    if (!notStored.empty()) {
        error = cliText(QT_TRANSLATE_NOOP("Cli", "RC Kolvex v%1 s firmware %2 neukládá %3 (firmware %4 nebo "
                                                 "novější ano); vynechte je"),
                        {hw, fw, joined(notStored), layout.shortFrameBelowFirmware});
        return false;
    }
    if (!missing.empty()) {
        error = cliText(QT_TRANSLATE_NOOP("Cli",
                                          "RC Kolvex v%1 s firmware %2 nelze vyčíst, takže z něj nelze nic "
                                          "převzít: zadejte každý klíč, který jeho zápis nese; chybí: %3"),
                        {hw, fw, joined(missing)});
        return false;
    }
    // Starts from an empty set for this generation and takes only the request's values, because
    // nothing can be read from the module to fill the rest.
    values = ConfigValues{generation, {}};
    for (const auto& v : request.values)
        values.set(v.key, v.value);
    return true;
}

bool usesShortFrame(Generation generation, const IdentifyOutcome& identity) {
    const ConfigLayout& layout = configLayout(generation);
    // The short frame applies only to a layout that lists short-frame addresses, and only when the
    // module's firmware compares below shortFrameBelowFirmware.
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
    // The full frame lists every byte at consecutive addresses from firstAddress.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        sent.emplace_back(layout.firstAddress + static_cast<int>(i), bytes[i]);
    return sent;
}

} // namespace

bool prepareConfigWrite(const CliOptions& options, ConfigWriteRequest& request, CliReport& report) {
    std::string error;
    request.settingsFile = options.settingsFile;
    // The settings file is read first and each --set is appended after it. A key given in both
    // places therefore appears twice in request.values, with the --set entry last. The duplicate
    // check below covers --set only against itself.
    if (!request.settingsFile.empty() && !readSettingsFile(request.settingsFile, request.values, error)) {
        report.error(error);
        return false;
    }
    std::set<std::string> setKeys;
    for (const auto& pair : options.sets) {
        const auto eq = pair.find('=');
        // A pair with no '=' or with an empty key, such as "=5", is refused. An empty value, such
        // as "Key=", goes on and fails the integer parse.
        if (eq == std::string::npos || eq == 0) {
            report.error(cliText(QT_TRANSLATE_NOOP("Cli", "--set očekává Klíč=Hodnota, ne \"%1\""), {pair}));
            return false;
        }
        const auto known = canonicalKey(std::string_view(pair).substr(0, eq));
        if (!known) {
            report.error(cliText(QT_TRANSLATE_NOOP("Cli", "neznámý klíč nastavení %1; známé klíče: %2"),
                                 {pair.substr(0, eq), knownKeys()}));
            return false;
        }
        const std::string& key = *known;
        if (!setKeys.insert(key).second) {
            report.error(cliText(QT_TRANSLATE_NOOP("Cli", "--set uvádí klíč %1 dvakrát"), {key}));
            return false;
        }
        bool outOfRange = false;
        const auto value = parseInt(std::string_view(pair).substr(eq + 1), outOfRange);
        if (outOfRange) {
            report.error(tooLargeText(key, pair.substr(eq + 1), "--set"));
            return false;
        }
        if (!value) {
            report.error(cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 musí být celé číslo, ne \"%2\""),
                                 {key, pair.substr(eq + 1)}));
            return false;
        }
        request.values.push_back({key, *value, "--set"});
    }
    // With the virtual module the generation is known before anything is sent.
    const auto generation = options.demo ? generationFromHardware(options.demo->hw) : std::nullopt;
    // Without the virtual module the generation is unknown, so each value only has to fit some
    // generation here. runConfigWrite checks the values again once the module is identified.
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
            // Encoding then decoding gives the value the module will keep; a difference is noted,
            // not refused.
            const int stored = decodeField(*field, encodeField(*field, given.value));
            if (stored != given.value)
                report.note(cliText(QT_TRANSLATE_NOOP("Cli", "%1=%2 se uloží jako %3: modul uchovává meze "
                                                             "kniplu v krocích po 32 µs"),
                                    {given.key, given.value, stored}));
            // Only the first generation that has the key as a stick limit is checked, so each
            // value gets at most one note.
            break;
        }
    }
    return true;
}

int runConfigRead(CliSession& session) {
    // With no usable converter, finish is told that no module was identified, and the run exits
    // with exitUnavailable.
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    std::optional<ConfigValues> values;
    std::vector<std::uint8_t> image;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome =
        runModuleOperation(context, ResultCode::ConverterOpenFailed, std::nullopt,
                           [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
                               const auto generation = generationFromHardware(identity.hwVersion);
                               // By this point the module is identified; an unknown hardware
                               // version ends the operation with UnsupportedHardware.
                               if (!generation) return ResultCode::UnsupportedHardware;
                               ConfigValues read;
                               const std::uint8_t code =
                                   readConfiguration(link, identity, *generation, read, &image);
                               // values is filled only on a successful read, so nothing is printed
                               // for any other result code.
                               if (code == ResultCode::ConfigurationRead) values = read;
                               return code;
                           });
    // Printing happens after the operation has closed and before finishOperation adds the closing
    // message.
    if (values) {
        printConfiguration(session.report(), *values);
        noteUnmatchedBytes(session.report(), *values, image);
    }
    return finishOperation(session, outcome, {}, 1);
}

int runConfigWrite(CliSession& session, const ConfigWriteRequest& request) {
    ConfigValues values;
    WriteSteps steps;
    steps.writtenCode = configurationWritten;
    steps.refuseModule = [&](const IdentifyOutcome&, Generation generation) {
        std::string refusal;
        // fitsGeneration writes a reason only when it fails, so an empty refusal means every value
        // fits the identified generation.
        fitsGeneration(request.values, generation, refusal);
        return refusal;
    };
    steps.prepare = [&](FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                        std::string& refusal) -> std::optional<std::uint8_t> {
        // A module on the short frame cannot be read, so every value must come from the request;
        // any other module is read first.
        if (usesShortFrame(generation, identity)) {
            if (!shortFrameValues(request, identity, generation, values, refusal)) return valuesRefused;
        } else {
            // Only the given keys change: the rest is what the module holds now.
            const std::uint8_t code = readConfiguration(link, identity, generation, values);
            // A failed read ends the step with its own result code and no refusal text.
            if (code != ResultCode::ConfigurationRead) return code;
            for (const auto& given : request.values)
                values.set(given.key, given.value);
        }
        // A field that missingSelection reports is refused, and the message names its key so it
        // can be given with --set.
        if (const ConfigField* missing = missingSelection(values)) {
            refusal = cliText(QT_TRANSLATE_NOOP("Cli", "%1 (%2: modul nemá žádnou jeho položku; zadejte "
                                                       "hodnotu pomocí --set %2=...)"),
                              {messageText(missingSelectionText), missing->key});
            return valuesRefused;
        }
        return std::nullopt;
    };
    // write and sent share values with prepare through the reference capture.
    steps.write = [&](FrameExchange& link, const IdentifyOutcome& identity) {
        return writeConfiguration(link, identity, values);
    };
    steps.sent = [&](const IdentifyOutcome& identity) { return sentConfiguration(values, identity); };
    return runWriteCommand(session, steps);
}

int runConfigKeys(const CliOptions& options, CliReport& report) {
    std::vector<Generation> generations(allGenerations.begin(), allGenerations.end());
    // Lists every generation, or only the virtual module's generation when one is chosen; an
    // unknown virtual hardware version is a usage error.
    if (options.demo) {
        const auto chosen = generationFromHardware(options.demo->hw);
        if (!chosen) {
            report.error(
                cliText(QT_TRANSLATE_NOOP("Cli", "moduly RC Kolvex v%1 neexistují; použijte 3.0, 4.0 "
                                                 "nebo 5.0"),
                        {options.demo->hw}));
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
                    // Items are shown words, in the run's language; the values are their numbers.
                    const std::string item = itemText(field.items[i]);
                    items.append(q(item));
                    listed += (i ? " | " : "") + std::to_string(i) + " " + item;
                }
                entry["items"] = items;
                text += "  " + listed;
            } else if (isStickLimit(field)) {
                entry["unit"] = "µs";
                entry["step"] = stickStep;
                text +=
                    cliText(QT_TRANSLATE_NOOP("Cli", "  µs, uchovává se v krocích po 32 od %1"),
                            {field.encoding == ByteEncoding::LowerLimit ? lowerLimitBase : upperLimitBase});
            } else {
                entry["unit"] = "0.1 V";
                text += cliText(QT_TRANSLATE_NOOP("Cli", "  desetiny voltu"));
            }
            // On a generation that has a short frame, keys outside that frame are marked as
            // needing firmware shortFrameBelowFirmware or newer.
            if (!layout.shortFrameAddresses.empty() &&
                std::find(layout.shortFrameAddresses.begin(), layout.shortFrameAddresses.end(),
                          field.address) == layout.shortFrameAddresses.end()) {
                entry["needsFirmware"] = q(layout.shortFrameBelowFirmware);
                text += cliText(QT_TRANSLATE_NOOP("Cli", "  (firmware %1 nebo novější)"),
                                {layout.shortFrameBelowFirmware});
            }
            report.text() << text << "\n";
            keys.append(entry);
        }
        all.append(QJsonObject{{"hardware", q(hardwareVersion(g))}, {"keys", keys}});
    }
    // The text lines and the JSON data carry the same entries; past the usage check the command
    // returns 0.
    report.data("generations", all);
    return 0;
}

} // namespace kolvex
