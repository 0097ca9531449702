/*
 * Runs the kolvex command line. runKolvex parses the options and answers help and version itself.
 * It hands explain, config keys, presets, eeprom and firmware to their own runners with the
 * report, clock and terminal. Only find, identify, report and config read and write get a
 * CliSession. Each runner fills the report with data fields for JSON and text for the terminal,
 * then returns through session.finish; runKolvex passes that status on to report.finish, which
 * gives the process exit status.
 */
#include "cli/Cli.h"

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/ConfigCommands.h"
#include "cli/ExplainCommand.h"
#include "cli/PresetCommands.h"
#include "cli/ServiceCommands.h"
#include "image/ConfigurationLayout.h"
#include "link/MessageText.h"
#include "link/ResultMessages.h"
#include "settings/FileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace kolvex {

std::string terminalText(const std::string& text) {
    return withPlainLineBreaks(text);
}

int cliExitStatus(std::uint8_t resultCode) {
    return resultExitStatus(resultCode);
}

namespace {

// Shortens the many conversions of std::string values into the QString fields the report's data
// takes.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Searches for the converter and reports what was found. The descriptive fields appear only when a
// name was read, so a failed search yields just found, converterIndex and perhaps a reason. The
// status is 0 when found and exitUnavailable otherwise; finish is told no module was identified,
// because none was opened.
int runFind(CliSession& session) {
    CliReport& report = session.report();
    const bool found = session.findConverter();
    const ConverterSearchOutcome& c = session.converter();
    report.data("found", found);
    report.data("converterIndex", c.converterIndex);
    // Only the missing-library state gets a reason field; any other failed state shows only
    // through found and converterIndex.
    if (c.state == ConverterState::LibraryMissing) report.data("reason", "library missing");
    if (!c.shownName.empty()) {
        report.data("name", q(escapeBytes(c.shownName)));
        report.data("description", q(escapeBytes(c.description)));
        report.data("serial", q(escapeBytes(c.serial)));
        report.data("firmware", q(escapeBytes(c.fwVersion)));
        report.data("firmwareSupported", c.fwSupported);
        report.data("chip", q(c.chipType));
        report.data("driver", q(c.driverVersion));
        report.data("library", q(c.libraryVersion));
        // Unsupported firmware keeps its escaped version in the text line with a marker added. The
        // JSON field firmwareSupported carries the same fact separately, and the firmware field
        // stays the bare escaped version.
        const std::string firmware = c.fwSupported ? escapeBytes(c.fwVersion)
                                                   : cliText(QT_TRANSLATE_NOOP("Cli", "%1 (nepodporovaný)"),
                                                             {escapeBytes(c.fwVersion)});
        report.text() << cliText(QT_TRANSLATE_NOOP("Cli", "název: %1\n"
                                                          "sériové číslo: %2\n"
                                                          "firmware: %3\n"
                                                          "čip: %4\n"
                                                          "ovladač: %5\n"
                                                          "knihovna: %6\n"),
                                 {escapeBytes(c.shownName), escapeBytes(c.serial), firmware, c.chipType,
                                  c.driverVersion, c.libraryVersion});
    }
    return session.finish(false, found ? 0 : exitUnavailable);
}

// Accepts exactly one digit, a dot and one digit. For example "2.5" passes, while "2.10" (four
// characters), "v2.5" and "25" do not.
bool isVersionNumber(const std::string& text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 3 && digit(text[0]) && text[1] == '.' && digit(text[2]);
}

// For a module whose hardware no page supports, or whose versions are no version numbers: which
// operations will refuse it. Empty for any other module.
std::string refusingOperations(const IdentifyOutcome& identity) {
    const std::string hw = escapeBytes(identity.hwVersion);
    // No generation from the hardware bytes means no page supports the module. That case is
    // reported before the firmware text is looked at at all.
    const auto generation = generationFromHardware(identity.hwVersion);
    if (!generation)
        return cliText(QT_TRANSLATE_NOOP("Cli", "hardware RC Kolvex \"%1\" nepodporuje žádná stránka tohoto "
                                                "programu: config read a write, presets read a write, eeprom "
                                                "read a write i firmware upload modul odmítnou (ERROR#30)"),
                       {hw});
    // A well-formed firmware version needs no warning. Every message below is only for firmware
    // text that is not digit-dot-digit.
    if (isVersionNumber(identity.fwVersion)) return {};
    const std::string fw = escapeBytes(identity.fwVersion);
    // The messages differ by generation. For v4.0, firmware upload is left out of the refusals;
    // for the others it is named as refused with ERROR#30.
    const bool v40 = generation == Generation::V40;
    const std::string_view readable = generationProtocol(*generation).minimumReadFirmware;
    // When the identification's result is 2, the module is refused by almost every operation.
    // Which single operation still accepts it depends on the generation.
    if (identity.result == 2)
        return v40 ? cliText(QT_TRANSLATE_NOOP("Cli",
                                               "verze firmware \"%1\" není číslo verze; porovnávala se "
                                               "znak po znaku, takže modul odmítne každá operace kromě "
                                               "firmware upload (ERROR#34)"),
                             {fw})
                   : cliText(QT_TRANSLATE_NOOP("Cli",
                                               "verze firmware \"%1\" není číslo verze; porovnávala se "
                                               "znak po znaku, takže modul odmítne každá operace kromě "
                                               "identify (ERROR#34); firmware upload ho odmítne také "
                                               "(ERROR#30)"),
                             {fw});
    // Otherwise the text is compared against the generation's minimum readable firmware; a
    // generation with an empty minimum skips this branch. Below that minimum, the reads and
    // --verify are refused and config write is limited.
    if (!readable.empty() && compareVersions(identity.fwVersion, std::string(readable)) < 0)
        return cliText(QT_TRANSLATE_NOOP("Cli",
                                         "verze firmware \"%1\" není číslo verze; porovnávala se znak "
                                         "po znaku, takže platí za firmware nižší než %2: config read, "
                                         "presets read, eeprom read a --verify modul odmítnou (ERROR#31) "
                                         "a config write vezme jen klíče krátkého rámce"),
                       {fw, readable});
    // Compared at or above the minimum, the module counts as supported. No operation refuses it,
    // except firmware upload outside v4.0.
    return v40 ? cliText(QT_TRANSLATE_NOOP("Cli",
                                           "verze firmware \"%1\" není číslo verze; porovnávala se znak "
                                           "po znaku, takže platí za podporovaný firmware: žádná operace "
                                           "modul neodmítne"),
                         {fw})
               : cliText(QT_TRANSLATE_NOOP("Cli",
                                           "verze firmware \"%1\" není číslo verze; porovnávala se znak "
                                           "po znaku, takže platí za podporovaný firmware: žádná operace "
                                           "kromě firmware upload modul neodmítne (ERROR#30)"),
                         {fw});
}

// Finds the converter and then identifies the module through autodetect. A failed search ends at
// once with exitUnavailable, with no result code or message in the report.
int runIdentify(CliSession& session) {
    CliReport& report = session.report();
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    OperationContext context = session.context();
    ModuleOperationOutcome outcome = autodetect(context);
    // The search found the converter but the identification could not open it: the failed open's
    // code, not "unknown error".
    if (!outcome.opened && outcome.resultCode == ResultCode::UnknownError)
        outcome.resultCode = ResultCode::ConverterOpenFailed;
    // When reportTakenConverter returns true, it has written the report itself. The operation is
    // still recorded, and the run ends as unavailable without any version fields.
    if (session.reportTakenConverter(outcome)) {
        session.operationFinished(outcome);
        return session.finish(false, exitUnavailable);
    }
    // A missing identity becomes a default-constructed one, so the three data fields below are
    // written in every case.
    const IdentifyOutcome identity = outcome.identity.value_or(IdentifyOutcome{});
    // The versions are the module's own bytes: shown escaped, as the trace shows them.
    const std::string hw = escapeBytes(identity.hwVersion);
    const std::string fw = escapeBytes(identity.fwVersion);
    report.data("hardware", q(hw));
    report.data("firmware", q(fw));
    report.data("calibrationRestricted", identity.calibrationRestricted);
    // The text lines and the refusal note appear only for a module in communication mode, while
    // the JSON fields above are always written. The note is added only when refusingOperations
    // returns text.
    if (identity.inCommMode) report.text() << "hardware: " << hw << "\nfirmware: " << fw << "\n";
    if (identity.inCommMode)
        if (const std::string refusing = refusingOperations(identity); !refusing.empty())
            report.note(refusing);
    report.resultCode(outcome.resultCode);
    report.message(cliResultMessage(outcome));
    session.operationFinished(outcome);
    // The exit status follows the result code, so a module that answered with an error code still
    // ends with a non-zero status.
    return session.finish(identity.inCommMode, cliExitStatus(outcome.resultCode));
}

// The command line keeps no log between runs: the report holds this run's search, one
// identification and the closing END. It is saved also when they failed (that is when it is needed),
// and the status is theirs.
int runReport(CliSession& session) {
    CliReport& report = session.report();
    const std::string& given = session.options().out;
    // Without --out, the file name is built from the wall clock; with --out, the given path is
    // used as it stands.
    const QString path = given.empty() ? QString::fromStdString(supportReportFileName(wallClockMs()))
                                       : QString::fromStdString(given);
    // Where it cannot go is said before the module is touched.
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir()) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "--out %1 je složka; zadejte název souboru zprávy"), {given}));
        return session.finish(false, exitUsage);
    }
    // A path that checkReplaceable refuses is an output failure (exitOutputFailed), not a usage
    // error. As with the folder check, this happens before the converter is searched for.
    if (const FileResult replaceable = checkReplaceable(path); !replaceable) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1; zpráva nebyla uložena"), {replaceable.error}));
        return session.finish(false, exitOutputFailed);
    }
    // An existing file is replaced only after a yes. An unanswered question has its own status,
    // exitQuestionUnanswered, while a no is a usage error and leaves the file as it was.
    if (QFileInfo::exists(path) && !session.prompter().askYesNo(BoxKind::Warning, replaceQuestion(path))) {
        if (session.prompter().questionUnanswered()) return session.finish(false, exitQuestionUnanswered);
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 zůstal, jak byl; zpráva nebyla uložena"), {path}));
        return session.finish(false, exitUsage);
    }

    // The status starts as unavailable, so a failed converter search keeps that status. The report
    // file is still written afterwards.
    int status = exitUnavailable;
    bool identified = false;
    if (session.findConverter()) {
        OperationContext context = session.context();
        const ModuleOperationOutcome outcome = autodetect(context);
        // Unlike runIdentify, operationFinished runs before the taken-converter check, so the
        // outcome is recorded in both branches.
        session.operationFinished(outcome);
        const IdentifyOutcome identity = outcome.identity.value_or(IdentifyOutcome{});
        // Versions go into the data only for a module in communication mode. The same flag is
        // later passed to finish.
        identified = identity.inCommMode;
        if (identified) {
            report.data("hardware", q(escapeBytes(identity.hwVersion)));
            report.data("firmware", q(escapeBytes(identity.fwVersion)));
        }
        if (session.reportTakenConverter(outcome)) {
            status = exitUnavailable;
        } else {
            report.resultCode(outcome.resultCode);
            report.message(cliResultMessage(outcome));
            status = cliExitStatus(outcome.resultCode);
        }
    }
    // finish runs before supportReport is taken, so the saved text is read from a session that has
    // already been closed.
    status = session.finish(identified, status);

    const std::string text = session.supportReport();
    if (const FileResult saved = replaceFile(path, QByteArray::fromStdString(text)); !saved) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1; zpráva nebyla uložena"), {saved.error}));
        // A save failure replaces only a success status. An earlier failure such as
        // exitUnavailable stays as it is rather than becoming exitOutputFailed.
        return status == 0 ? exitOutputFailed : status;
    }
    // The path is announced only after the file has been written.
    report.data("report", path);
    report.text() << cliText(QT_TRANSLATE_NOOP("Cli", "zpráva: %1\n"), {path});
    return status;
}

} // namespace

// Help and version are answered before any command is checked. After that, dispatch goes by the
// command words.
int runKolvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Clock* clock,
              std::istream* terminal, bool errorIsTerminal) {
    const CliParse parse = parseCliOptions(args);
    // --json holds for a usage error too, as far as it can be told.
    const bool json = parse.error.empty() ? parse.options.json
                                          : std::find(args.begin(), args.end(), "--json") != args.end();
    CliReport report(out, err, json);
    report.setErrorIsTerminal(errorIsTerminal);
    if (!parse.error.empty()) {
        report.error(parse.error);
        // The hint goes to the terminal stream only, not into the JSON data.
        report.terminal() << cliText(QT_TRANSLATE_NOOP("Cli", "Použití vypíše kolvex --help.\n"));
        return report.finish(exitUsage);
    }
    const CliOptions& options = parse.options;
    if (options.help) {
        report.text() << cliUsage();
        report.data("usage", q(cliUsage()));
        return report.finish(0);
    }
    if (options.version) {
        report.text() << cliVersion();
        std::string version = cliVersion();
        version.pop_back(); // the line end
        report.data("version", q(version));
        return report.finish(0);
    }
    // The command is non-empty here. parseCliOptions refuses an empty command unless help or
    // version was given, and both have returned above.
    if (options.command[0] == "explain") return report.finish(runExplain(options, report));
    // These commands run without a CliSession. They take the clock and terminal directly and
    // return their own status.
    if (options.command == std::vector<std::string>{"config", "keys"})
        return report.finish(runConfigKeys(options, report));
    if (options.command[0] == "presets")
        return report.finish(runPresetsCommand(options, report, clock, terminal));
    if (options.command[0] == "eeprom")
        return report.finish(runEepromCommand(options, report, clock, terminal));
    if (options.command[0] == "firmware")
        return report.finish(runFirmwareCommand(options, report, clock, terminal));

    // Values for config write are checked before anything is opened.
    ConfigWriteRequest request;
    if (options.command == std::vector<std::string>{"config", "write"} &&
        !prepareConfigWrite(options, request, report))
        return report.finish(exitUsage);

    // The session is opened only for find, identify, report and config read and write.
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return report.finish(exitUsage);
    }
    int status = 0;
    // Only these five known commands are left at this point. config read and config write are told
    // apart by the second word, so the final branch is always config write with the request
    // prepared above.
    if (options.command[0] == "find")
        status = runFind(session);
    else if (options.command[0] == "identify")
        status = runIdentify(session);
    else if (options.command[0] == "report")
        status = runReport(session);
    else if (options.command[1] == "read")
        status = runConfigRead(session);
    else
        status = runConfigWrite(session, request);
    return report.finish(status);
}

} // namespace kolvex
