#include "cli/ConfigCommands.h"

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "cli/WriteVerify.h"
#include "image/ConfigurationOperations.h"
#include "image/ConfigurationSettings.h"
#include "link/ResultMessages.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <set>

namespace kolvex {

namespace {

// Kept by the operation body when the values do not fit the identified module.
constexpr std::uint8_t valuesRefused = 255;

bool parseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string knownKeys() {
    std::set<std::string> keys;
    for (Generation g : allGenerations)
        for (const auto& field : configLayout(g).fields)
            keys.insert(std::string(field.key));
    std::string text;
    for (const auto& key : keys)
        text += (text.empty() ? "" : ", ") + key;
    return text;
}

// Every --set pair must name a key of this generation and a value its control can take.
bool checkSets(const ConfigWriteRequest& request, Generation generation, std::string& error) {
    for (const auto& [key, value] : request.sets) {
        const ConfigField* field = findField(generation, key);
        if (!field) {
            error = "the key " + key + " does not exist on RC Kolvex v" +
                    std::string(hardwareVersion(generation)) + " modules";
            return false;
        }
        if (value < field->minimum || value > field->maximum) {
            error = "the value " + std::to_string(value) + " of " + key + " is outside its range " +
                    std::to_string(field->minimum) + ".." + std::to_string(field->maximum);
            return false;
        }
    }
    return true;
}

// Before the module is known: a value that no generation's control with this key can take is refused
// at once, so that nothing goes to the converter for it. Names every range the key has.
bool checkSetsOnAnyGeneration(const ConfigWriteRequest& request, std::string& error) {
    for (const auto& [key, value] : request.sets) {
        std::string ranges;
        bool fits = false;
        for (Generation g : allGenerations) {
            const ConfigField* field = findField(g, key);
            if (!field) continue;
            fits = fits || (value >= field->minimum && value <= field->maximum);
            ranges += std::string(ranges.empty() ? "" : ", ") + std::to_string(field->minimum) + ".." +
                      std::to_string(field->maximum) + " on v" + std::string(hardwareVersion(g));
        }
        if (!fits) {
            error = "the value " + std::to_string(value) + " of " + key + " is outside its range " + ranges;
            return false;
        }
    }
    return true;
}

void printConfiguration(CliSession& session, const ConfigValues& values) {
    const ConfigLayout& layout = configLayout(values.generation);
    if (session.options().json) {
        QJsonObject section;
        for (const auto& field : layout.fields)
            section[QString::fromUtf8(field.key.data(), static_cast<int>(field.key.size()))] =
                values.value(field.key);
        QJsonObject object{
            {"hardware", QString::fromUtf8(hardwareVersion(values.generation).data(), 3)},
            {QString::fromUtf8(configurationSection.data(), static_cast<int>(configurationSection.size())),
             section}};
        session.out() << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
        return;
    }
    session.out() << "[" << configurationSection << "]\n";
    for (const auto& field : layout.fields)
        session.out() << field.key << "=" << values.value(field.key) << "\n";
}

// The image bytes the configuration frame carries, by address (older v3.0 firmware: the short frame's).
SentBytes sentConfiguration(const ConfigValues& values, const std::string& fwVersion) {
    const ConfigLayout& layout = configLayout(values.generation);
    const std::vector<std::uint8_t> bytes = configurationBytes(values);
    SentBytes sent;
    if (!layout.shortFrameAddresses.empty() &&
        compareVersions(fwVersion, std::string(layout.shortFrameBelowFirmware)) < 0) {
        for (std::uint8_t address : layout.shortFrameAddresses)
            sent.emplace_back(address, bytes.at(address - layout.firstAddress));
        return sent;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        sent.emplace_back(layout.firstAddress + static_cast<int>(i), bytes[i]);
    return sent;
}

int finishOperation(CliSession& session, const ModuleOperationOutcome& outcome, const std::string& refusal) {
    const bool identified = outcome.identity && outcome.identity->inCommMode;
    if (outcome.resultCode == valuesRefused || outcome.resultCode == verifyMismatchCode) {
        session.err() << "kolvex: " << refusal << "\n";
        session.finish(identified);
        return outcome.resultCode == verifyMismatchCode ? exitVerifyMismatch : exitUsage;
    }
    const auto generation =
        outcome.identity ? generationFromHardware(outcome.identity->hwVersion) : std::nullopt;
    const ResultMessage message = resultMessage(outcome.resultCode, generation);
    if (session.options().json && outcome.resultCode != 1)
        session.out() << QJsonDocument(QJsonObject{{"resultCode", outcome.resultCode},
                                                   {"message", QString::fromStdString(message.text)}})
                             .toJson(QJsonDocument::Indented)
                             .toStdString();
    else if (outcome.resultCode != 1)
        session.out() << terminalText(message.text) << "\n";
    else
        session.err() << terminalText(message.text) << "\n"; // the section alone goes to standard output
    session.finish(identified);
    return cliExitStatus(outcome.resultCode);
}

} // namespace

bool prepareConfigWrite(const CliOptions& options, ConfigWriteRequest& request, std::string& error) {
    request.settingsFile = options.settingsFile;
    if (!request.settingsFile.empty()) {
        IniText ini;
        const auto path = QString::fromStdString(request.settingsFile);
        if (!QFileInfo::exists(path)) {
            error = "the settings file " + request.settingsFile + " does not exist";
            return false;
        }
        if (const FileResult read = readIniFile(path, ini); !read) {
            error = "the settings file " + request.settingsFile + " cannot be read: " + read.error;
            return false;
        }
        request.settings = std::move(ini);
    }
    for (const auto& pair : options.sets) {
        const auto eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        int value = 0;
        bool known = false;
        for (Generation g : allGenerations)
            known = known || findField(g, key) != nullptr;
        if (eq == std::string::npos || key.empty()) {
            error = "--set expects Key=Value, not \"" + pair + "\"";
            return false;
        }
        if (!known) {
            error = "unknown settings key " + key + "; known keys: " + knownKeys();
            return false;
        }
        if (!parseInt(std::string_view(pair).substr(eq + 1), value)) {
            error = "the value of " + key + " must be a whole number, not \"" + pair.substr(eq + 1) + "\"";
            return false;
        }
        request.sets.emplace_back(key, value);
    }
    // With the virtual module the generation is known before anything is sent.
    if (options.demo) {
        if (const auto generation = generationFromHardware(options.demo->hw))
            return checkSets(request, *generation, error);
    }
    return checkSetsOnAnyGeneration(request, error);
}

int runConfigRead(CliSession& session) {
    if (!session.findConverter()) {
        session.finish(false);
        return exitUnavailable;
    }
    std::optional<ConfigValues> values;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runModuleOperation(
        context, 24, std::nullopt, [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            const auto generation = generationFromHardware(identity.hwVersion);
            if (!generation) return 30;
            ConfigValues read;
            const std::uint8_t code = readConfiguration(link, identity, *generation, read);
            if (code == 1) values = read;
            return code;
        });
    if (values) printConfiguration(session, *values);
    return finishOperation(session, outcome, {});
}

int runConfigWrite(CliSession& session, const ConfigWriteRequest& request) {
    if (!session.findConverter()) {
        session.finish(false);
        return exitUnavailable;
    }
    std::string refusal;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runModuleOperation(
        context, 24, std::nullopt, [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            const auto generation = generationFromHardware(identity.hwVersion);
            if (!generation) return 30;
            if (!checkSets(request, *generation, refusal)) return valuesRefused;

            ConfigValues values;
            if (request.settings) {
                values = normalisedConfiguration(readConfigurationSettings(*request.settings, *generation));
            } else {
                // Only the named keys change: the rest is what the module holds now, or, where the
                // module cannot be read, what the program last wrote.
                const std::uint8_t code = readConfiguration(link, identity, *generation, values);
                if (code == 31)
                    values = normalisedConfiguration(loadConfiguration(defaultSettingsFolder(), *generation));
                else if (code != 1)
                    return code;
            }
            for (const auto& [key, value] : request.sets)
                values.set(key, value);
            if (missingSelection(values)) {
                refusal = std::string(missingSelectionText);
                return valuesRefused;
            }
            const std::uint8_t code = writeConfiguration(link, identity, values);
            if (code != 2 || !session.options().verify) return code;
            refusal = verifyWrite(link, identity, *generation, sentConfiguration(values, identity.fwVersion));
            return refusal.empty() ? code : verifyMismatchCode;
        });
    return finishOperation(session, outcome, refusal);
}

} // namespace kolvex
