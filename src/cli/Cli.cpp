#include "cli/Cli.h"

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/ConfigCommands.h"
#include "cli/PresetCommands.h"
#include "link/MessageText.h"
#include "link/ResultMessages.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace kolvex {

std::string terminalText(const std::string& text) {
    return withPlainLineBreaks(text);
}

std::string escapeBytes(std::string_view bytes) {
    std::string result;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            result += "\\r";
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\\') {
            result += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            result += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            result += hex;
        }
    }
    return result;
}

namespace {

void printJson(std::ostream& out, const QJsonObject& object) {
    out << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

int runFind(CliSession& session) {
    const bool found = session.findConverter();
    const ConverterSearchOutcome& c = session.converter();
    if (session.options().json) {
        QJsonObject object{{"found", found}, {"converterIndex", c.converterIndex}};
        if (c.state == ConverterState::LibraryMissing) object["reason"] = "library missing";
        if (!c.shownName.empty()) {
            object["name"] = q(c.shownName);
            object["description"] = q(c.description);
            object["serial"] = q(c.serial);
            object["firmware"] = q(c.fwVersion);
            object["firmwareSupported"] = c.fwSupported;
            object["chip"] = q(c.chipType);
            object["driver"] = q(c.driverVersion);
            object["library"] = q(c.libraryVersion);
        }
        printJson(session.out(), object);
    } else if (!c.shownName.empty()) {
        auto& out = session.out();
        out << "name: " << c.shownName << "\n"
            << "serial: " << c.serial << "\n"
            << "firmware: " << c.fwVersion << (c.fwSupported ? "" : " (unsupported)") << "\n"
            << "chip: " << c.chipType << "\n"
            << "driver: " << c.driverVersion << "\n"
            << "library: " << c.libraryVersion << "\n";
    }
    session.finish(false);
    return found ? 0 : exitUnavailable;
}

int runIdentify(CliSession& session) {
    if (!session.findConverter()) {
        session.finish(false);
        return exitUnavailable;
    }
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = autodetect(context);
    const IdentifyOutcome identity = outcome.identity.value_or(IdentifyOutcome{});
    const auto generation = generationFromHardware(identity.hwVersion);
    const ResultMessage message = resultMessage(outcome.resultCode, generation);
    if (session.options().json) {
        printJson(session.out(), QJsonObject{{"hardware", q(identity.hwVersion)},
                                             {"firmware", q(identity.fwVersion)},
                                             {"calibrationRestricted", identity.calibrationRestricted},
                                             {"resultCode", outcome.resultCode},
                                             {"message", q(message.text)}});
    } else {
        if (identity.inCommMode)
            session.out() << "hardware: " << identity.hwVersion << "\nfirmware: " << identity.fwVersion
                          << "\n";
        session.out() << terminalText(message.text) << "\n";
    }
    session.finish(identity.inCommMode);
    return cliExitStatus(outcome.resultCode);
}

} // namespace

int cliExitStatus(std::uint8_t resultCode) {
    if (resultCode >= 1 && resultCode <= 10) return 0;
    if (resultCode == 0) return 1;
    return resultCode;
}

int runKolvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Clock* clock) {
    const CliParse parse = parseCliOptions(args);
    if (!parse.error.empty()) {
        err << "kolvex: " << parse.error << "\n" << cliUsage();
        return exitUsage;
    }
    if (parse.options.help) {
        out << cliUsage();
        return 0;
    }
    const CliOptions& options = parse.options;
    if (options.command[0] == "presets") return runPresetsCommand(options, out, err, clock);
    // Values for config write are checked before anything is opened.
    ConfigWriteRequest request;
    if (options.command[0] == "config" && options.command[1] == "write") {
        std::string error;
        if (!prepareConfigWrite(options, request, error)) {
            err << "kolvex: " << error << "\n";
            return exitUsage;
        }
    }
    CliSession session(options, out, err, clock);
    if (!session.ok()) {
        err << "kolvex: " << session.setupError() << "\n";
        return exitUsage;
    }
    if (options.command[0] == "find") return runFind(session);
    if (options.command[0] == "identify") return runIdentify(session);
    if (options.command[1] == "read") return runConfigRead(session);
    return runConfigWrite(session, request);
}

} // namespace kolvex
