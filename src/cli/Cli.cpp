#include "cli/Cli.h"

#include "cli/CliOptions.h"
#include "cli/CliReport.h"
#include "cli/CliSession.h"
#include "cli/ConfigCommands.h"
#include "cli/PresetCommands.h"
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
    if (resultCode >= 1 && resultCode <= 10) return 0;
    if (resultCode == 0) return 1;
    return resultCode;
}

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

int runFind(CliSession& session) {
    CliReport& report = session.report();
    const bool found = session.findConverter();
    const ConverterSearchOutcome& c = session.converter();
    report.data("found", found);
    report.data("converterIndex", c.converterIndex);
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
        report.text() << "name: " << escapeBytes(c.shownName) << "\n"
                      << "serial: " << escapeBytes(c.serial) << "\n"
                      << "firmware: " << escapeBytes(c.fwVersion) << (c.fwSupported ? "" : " (unsupported)")
                      << "\n"
                      << "chip: " << c.chipType << "\n"
                      << "driver: " << c.driverVersion << "\n"
                      << "library: " << c.libraryVersion << "\n";
    }
    return session.finish(false, found ? 0 : exitUnavailable);
}

int runIdentify(CliSession& session) {
    CliReport& report = session.report();
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    OperationContext context = session.context();
    ModuleOperationOutcome outcome = autodetect(context);
    // The search found the converter but the identification could not open it: the failed open's
    // code, not "unknown error".
    if (!outcome.opened && outcome.resultCode == 0) outcome.resultCode = converterOpenFailed;
    const IdentifyOutcome identity = outcome.identity.value_or(IdentifyOutcome{});
    // The versions are the module's own bytes: shown escaped, as the trace shows them.
    const std::string hw = escapeBytes(identity.hwVersion);
    const std::string fw = escapeBytes(identity.fwVersion);
    report.data("hardware", q(hw));
    report.data("firmware", q(fw));
    report.data("calibrationRestricted", identity.calibrationRestricted);
    if (identity.inCommMode) report.text() << "hardware: " << hw << "\nfirmware: " << fw << "\n";
    report.resultCode(outcome.resultCode);
    report.message(cliResultMessage(outcome));
    session.operationFinished(outcome);
    return session.finish(identity.inCommMode, cliExitStatus(outcome.resultCode));
}

// The command line keeps no log between runs: the report holds this run's search, one
// identification and the closing END. It is saved also when they failed (that is when it is needed),
// and the status is theirs.
int runReport(CliSession& session) {
    CliReport& report = session.report();
    const std::string& given = session.options().presetOut;
    const QString path = given.empty() ? QString::fromStdString(supportReportFileName(wallClockMs()))
                                       : QString::fromStdString(given);
    // Where it cannot go is said before the module is touched.
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir()) {
        report.error("--out " + given + " is a folder; give the report's file name");
        return session.finish(false, exitUsage);
    }
    if (const FileResult replaceable = checkReplaceable(path); !replaceable) {
        report.error(replaceable.error + "; no report was saved");
        return session.finish(false, exitOutputFailed);
    }
    if (QFileInfo::exists(path) && !session.prompter().askYesNo(BoxKind::Warning, replaceQuestion(path))) {
        if (session.prompter().questionUnanswered()) return session.finish(false, exitQuestionUnanswered);
        report.error(path.toStdString() + " was left as it is; no report was saved");
        return session.finish(false, exitUsage);
    }

    int status = exitUnavailable;
    bool identified = false;
    if (session.findConverter()) {
        OperationContext context = session.context();
        const ModuleOperationOutcome outcome = autodetect(context);
        session.operationFinished(outcome);
        const IdentifyOutcome identity = outcome.identity.value_or(IdentifyOutcome{});
        identified = identity.inCommMode;
        if (identified) {
            report.data("hardware", q(escapeBytes(identity.hwVersion)));
            report.data("firmware", q(escapeBytes(identity.fwVersion)));
        }
        report.resultCode(outcome.resultCode);
        report.message(cliResultMessage(outcome));
        status = cliExitStatus(outcome.resultCode);
    }
    status = session.finish(identified, status);

    const std::string text = session.supportReport();
    if (const FileResult saved = replaceFile(path, QByteArray::fromStdString(text)); !saved) {
        report.error(saved.error + "; no report was saved");
        return status == 0 ? exitOutputFailed : status;
    }
    report.data("report", path);
    report.text() << "report: " << path.toStdString() << "\n";
    return status;
}

} // namespace

int runKolvex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Clock* clock,
              std::istream* terminal) {
    const CliParse parse = parseCliOptions(args);
    // --json holds for a usage error too, as far as it can be told.
    const bool json = parse.error.empty() ? parse.options.json
                                          : std::find(args.begin(), args.end(), "--json") != args.end();
    CliReport report(out, err, json);
    if (!parse.error.empty()) {
        report.error(parse.error);
        report.terminal() << "kolvex --help shows the usage.\n";
        return report.finish(exitUsage);
    }
    const CliOptions& options = parse.options;
    if (options.help) {
        out << cliUsage();
        out.flush();
        return out.fail() ? exitOutputFailed : 0;
    }
    if (options.version) {
        out << cliVersion();
        out.flush();
        return out.fail() ? exitOutputFailed : 0;
    }
    if (options.command == std::vector<std::string>{"config", "keys"})
        return report.finish(runConfigKeys(options, report));
    if (options.command[0] == "presets")
        return report.finish(runPresetsCommand(options, report, clock, terminal));

    // Values for config write are checked before anything is opened.
    ConfigWriteRequest request;
    if (options.command == std::vector<std::string>{"config", "write"} &&
        !prepareConfigWrite(options, request, report))
        return report.finish(exitUsage);

    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return report.finish(exitUsage);
    }
    int status = 0;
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
