/*
 * Runs the `eeprom read|write` and `firmware info|upload` subcommands. Each one refuses bad
 * arguments or files first, before the converter is searched, then runs one module operation
 * through a CliSession, then fills the report with data, the result message, notes and the exit
 * status. An EEPROM read prints the table and saves it to a dump file only after the session has
 * finished with status 0. An EEPROM write hands a checked frame to runWriteCommand's shared
 * skeleton. A firmware upload validates the image, asks the warning, sends blocks under a progress
 * display and a signal guard, then reports bytes, blocks and retries.
 */
#include "cli/ServiceCommands.h"

#include "cli/Cli.h"
#include "cli/CliFiles.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/UploadProgress.h"
#include "cli/WriteCommand.h"
#include "language/Language.h"
#include "link/Interruption.h"
#include "link/MessageText.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"
#include "service/EepromDumpFile.h"
#include "service/FirmwareUpload.h"
#include "service/ServiceOperations.h"
#include "settings/FileAccess.h"

#include <QFileInfo>
#include <QJsonArray>

namespace kolvex {

namespace {

// Copied into uint8_t constants so they compare directly with an operation's resultCode and fit
// WriteSteps.writtenCode.
constexpr std::uint8_t eepromWritten = ResultCode::EepromWritten;
constexpr std::uint8_t tableRepaired = ResultCode::TableRepaired;

// Uses the view's explicit length, so a view that is not null-terminated converts correctly.
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string versionText(Generation g) {
    return "v" + std::string(hardwareVersion(g));
}

// ---- eeprom read ----

// The table as the page shows it: column headings 00..0F, row headings 00..F0.
void printTable(std::ostream& out, const EepromTable& table) {
    // The two spaces stand over the row-heading column, so each hex column heading sits above its
    // cells.
    out << "  ";
    for (int c = 0; c < EepromTable::columns; ++c)
        out << " " << hexPair(static_cast<unsigned>(c));
    out << "\n";
    for (int row = 0; row < EepromTable::columns; ++row) {
        // The row heading is the address of the row's first cell: with 16 columns, row 2 is headed
        // "20".
        std::string line = hexPair(static_cast<unsigned>(row * EepromTable::columns));
        for (int c = 0; c < EepromTable::columns; ++c) {
            std::string cell = escapeBytes(table.cell(row * EepromTable::columns + c));
            // Padding to two characters keeps short cells under their two-digit headings; longer
            // escaped cells are left whole and push the rest of the line right.
            cell.resize(std::max<std::size_t>(cell.size(), 2), ' ');
            line += " " + cell;
        }
        // Cells the module did not send stay blank, as on the page.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
}

int runEepromRead(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return exitUsage;
    }
    // A folder cannot take the file; said before the module is touched.
    if (namesFolder(options.out)) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "--out %1 je složka; zadejte název souboru EEPROM"),
                             {options.out}));
        return session.finish(false, exitUsage);
    }
    // Set by settleOutBeforeRead when it already asked about replacing the file, so the same
    // question is not asked again after the read.
    bool replaceAsked = false;
    // A returned value means the --out file was refused before the read; that value is the exit
    // status.
    if (const auto refused =
            session.settleOutBeforeRead(options.out, dumpExtension, replaceQuestion, replaceAsked))
        return *refused;
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    OperationContext context = session.context();
    const ServiceReadResult read = runServiceRead(context, std::nullopt, EepromTable{});
    if (session.reportTakenConverter(read.operation)) return session.finish(false, exitUnavailable);
    const std::uint8_t code = read.operation.resultCode;
    // Passed to finish; true only when an identity came back and the module was in communication
    // mode.
    const bool identified = read.operation.identity && read.operation.identity->inCommMode;
    // The repair question stopped the command: nothing is shown as read.
    if (session.prompter().questionUnanswered()) return session.finish(identified, exitQuestionUnanswered);

    // Only tested when the module did not repair the table, so a repaired table is reported as
    // "repaired" whatever its marker check would give.
    const bool markerDamaged =
        read.table && code != tableRepaired && !read.table->markerIntact(read.markerReference);
    // The table and its data need both a table and a generation; the result code and message below
    // are reported either way.
    if (read.table && read.generation) {
        printTable(report.text(), *read.table);
        QJsonArray cells;
        // JSON gets all EepromTable::size cells, escaped the same way as in the printed table.
        for (int a = 0; a < EepromTable::size; ++a)
            cells.append(q(escapeBytes(read.table->cell(a))));
        report.data("hardware", q(hardwareVersion(*read.generation)));
        report.data("cells", cells);
        report.data("marker", code == tableRepaired ? "repaired" : markerDamaged ? "damaged" : "intact");
        if (markerDamaged)
            report.note(cliText(QT_TRANSLATE_NOOP(
                "Cli", "značka datové oblasti (adresy 2E a 2F) je poškozená a nebyla opravena")));
    }
    report.resultCode(code);
    report.message(cliResultMessage(read.operation));
    // The message asks for the repaired data to be written; the command line keeps no table to do it from.
    if (code == tableRepaired && options.out.empty())
        report.note(
            cliText(QT_TRANSLATE_NOOP("Cli", "opravená tabulka nebyla nikam uložena; uložte ji volbou "
                                             "--out SOUBOR a zapište ji do modulu příkazem eeprom write "
                                             "SOUBOR")));
    // The session is finished before anything is saved, so saving happens only when the read
    // itself ended with 0 and --out was given; a failure while saving replaces that 0 with its own
    // status.
    const int status = session.finish(identified, cliExitStatus(code));
    if (!read.table || !read.generation || options.out.empty() || status != 0) return status;

    const Generation generation = *read.generation;
    // The table was printed, but a dump whose marker is damaged and unrepaired is never saved.
    if (markerDamaged) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "značka datové oblasti je poškozená a nebyla opravena; nic "
                                             "nebylo uloženo (--yes ji opraví)")));
        return exitUsage;
    }
    // An --out name that already carries the dump extension of a different generation from the
    // module's is refused, and nothing is saved.
    if (const auto named = generationOfName(options.out, dumpExtension); named && *named != generation) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 je název souboru EEPROM pro %2, modul je %3; nic "
                                                      "nebylo uloženo"),
                             {options.out, versionText(*named), versionText(generation)}));
        return exitUsage;
    }
    // The saved path is built from --out and the dump extension of the module's own generation.
    const std::string path = completedName(options.out, dumpExtension(generation));
    const QString qpath = QString::fromStdString(path);
    // A file that cannot be replaced is refused before it is asked about.
    if (const FileResult replaceable = checkReplaceable(qpath); !replaceable) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1; nic nebylo uloženo"), {replaceable.error}));
        return exitOutputFailed;
    }
    // Asked only if the question was not already asked before the read and the file exists;
    // answering No leaves the existing file untouched.
    if (!replaceAsked && QFileInfo::exists(qpath) &&
        !session.prompter().askYesNo(BoxKind::Warning, replaceQuestion(qpath))) {
        if (session.prompter().questionUnanswered()) return exitQuestionUnanswered;
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 zůstal, jak byl; nic nebylo uloženo"), {path}));
        return exitUsage;
    }
    // An empty string means the dump was saved; any other value is the message to report.
    if (const std::string error = saveEepromDump(path, *read.table); !error.empty()) {
        report.error(error); // names the file already
        return exitOutputFailed;
    }
    report.data("savedFile", q(path));
    report.note(cliText(QT_TRANSLATE_NOOP("Cli", "uloženo do %1"), {path}));
    return status;
}

// ---- eeprom write ----

int runEepromWrite(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    const std::string& path = options.file;
    // The target generation comes only from the file's extension. This check and the ones below
    // run before a session exists, so a bad name, folder, dump or frame never touches the
    // converter.
    const auto generation = generationOfName(path, dumpExtension);
    if (!generation) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "%1: název souboru EEPROM končí na .e30, .e40 nebo .e50, "
                                             "což určuje generaci modulu, do kterého se zapíše"),
                    {path}));
        return exitUsage;
    }
    if (QFileInfo(QString::fromStdString(path)).isDir()) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 je složka; zadejte soubor EEPROM"), {path}));
        return exitUsage;
    }
    // The file is loaded and checked as the page does it, before anything is opened.
    const DumpLoad load = loadEepromDump(path);
    if (!load.table) {
        report.error(load.error);
        return exitUsage;
    }
    // serviceWriteFrame builds the frame for the file's generation and may refuse the table; the
    // refusal is reported together with the path.
    const ServiceFrame frame = serviceWriteFrame(*load.table, *generation);
    if (!frame.ok()) {
        report.error(frame.refusal + "\n" + path);
        return exitUsage;
    }
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return exitUsage;
    }
    WriteSteps steps;
    steps.writtenCode = eepromWritten;
    steps.requiredGeneration = generation;
    // The lambdas capture frame, load and generation by reference. This is valid because
    // runWriteCommand calls them before this function returns.
    steps.write = [&](FrameExchange& link, const IdentifyOutcome&) {
        return serviceWriteExchange(link, frame.frame);
    };
    steps.sent = [&](const IdentifyOutcome&) {
        SentBytes sent;
        // Each written address's cell text is parsed as hex for --verify: a cell "0F" records 15
        // as sent at that address.
        for (int a = EepromTable::firstWrittenAddress;
             a < EepromTable::firstWrittenAddress + EepromTable::writtenCount; ++a)
            sent.emplace_back(a, static_cast<std::uint8_t>(std::stoi(load.table->cell(a), nullptr, 16)));
        return sent;
    };
    // The dump's generation, whatever the module turned out to be.
    steps.reportData = [&] { report.data("hardware", q(hardwareVersion(*generation))); };
    return runWriteCommand(session, steps);
}

// ---- firmware ----

// The file checked as the tab checks it; the tab's message, and why, when it is no v4.0 image.
bool loadImage(const std::string& path, CliReport& report, FirmwareLoad& load) {
    // load is replaced as a whole, and only valid() decides whether the image is used.
    load = loadFirmwareFile(path);
    if (load.valid()) return true;
    report.error(messageText(invalidFirmwareText) + "\n" + path + " " + load.problem);
    return false;
}

// Used by both info and upload, so both report the image's version, size and block count under the
// same keys.
void reportImage(CliReport& report, const FirmwareLoad& load) {
    report.data("version", q(escapeBytes(load.version)));
    report.data("size", static_cast<qint64>(load.image.size()));
    report.data("blocks", static_cast<qint64>(load.image.blockCount()));
}

// Reads only the file: no session is created and no converter is opened, and the status is 0 once
// the image is valid.
int runFirmwareInfo(const CliOptions& options, CliReport& report) {
    FirmwareLoad load;
    if (!loadImage(options.file, report, load)) return exitUsage;
    report.text() << cliText(QT_TRANSLATE_NOOP("Cli", "verze: %1\nvelikost: %2 bajtů\nbloky: %3\n"),
                             {escapeBytes(load.version), load.image.size(), load.image.blockCount()});
    reportImage(report, load);
    return 0;
}

int runFirmwareUpload(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    FirmwareLoad load;
    if (!loadImage(options.file, report, load)) return exitUsage;
    const FirmwareImage& image = load.image;
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return exitUsage;
    }
    // The tab's warning comes before the converter is opened.
    if (!session.prompter().askYesNo(BoxKind::Warning, messageText(firmwareWarningText))) {
        // An unanswered question gets its own status, distinct from an explicit No.
        if (session.prompter().questionUnanswered()) return session.finish(false, exitQuestionUnanswered);
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "na varování padla odpověď Ne; nic nebylo odesláno")));
        return session.finish(false, exitUsage);
    }
    if (!session.findConverter()) return session.finish(false, exitUnavailable);

    UploadProgress progress(report.terminal(), report.errorIsTerminal(), session.clock(), image.size(),
                            image.blockCount());
    UploadControl control;
    // With JSON output no callback is set, so nothing is drawn; progress.finish then writes
    // nothing because no line was ever drawn.
    if (!report.json())
        control.progress = [&progress](std::size_t transferred) { progress.update(transferred); };
    FirmwareUploadOutcome outcome;
    int interruptedBy = 0;
    {
        // Ctrl-C, SIGTERM or a closed terminal break the upload off between blocks (CAN CAN), as
        // closing the window does; the module is never left waiting in its receiver.
        UploadInterruption interrupt(control.cancel);
        // The guard exists only around the upload call, and its signal is read before the guard is
        // destroyed.
        OperationContext context = session.context();
        outcome = runFirmwareUpload(context, image, control);
        interruptedBy = interrupt.signal();
    }
    // Called before any report output, so the redrawn bar line is ended first.
    progress.finish();
    if (session.reportTakenConverter(outcome.operation)) return session.finish(false, exitUnavailable);
    reportImage(report, load);
    report.data("bytesSent", static_cast<qint64>(outcome.transferred));
    report.data("blocksSent", outcome.blocksAcknowledged);
    // Retries are the block rounds beyond one per acknowledged block: 130 rounds for 128
    // acknowledged blocks reports 2.
    report.data("retries", outcome.blockRounds - outcome.blocksAcknowledged);
    // As the window does after an upload: the module is not sent "END".
    if (outcome.cancelled) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "nahrávání firmware bylo přerušeno (%3) po %1 z %2 "
                                             "bajtů; modul nemá úplný firmware, dokud se znovu nenahraje"),
                    {outcome.transferred, image.size(), UploadInterruption::signalName(interruptedBy)}));
        // The exit status is derived from the signal that stopped the upload.
        return session.finish(false, interruptedStatus(interruptedBy));
    }
    // Checked only after cancellation. A result not meant to be shown here means the converter's
    // read timeout could not be set, and no block was sent.
    if (!outcome.operation.showResult) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "časový limit čtení převodníku se nepodařilo nastavit; nic "
                                             "nebylo odesláno")));
        return session.finish(false, exitUnavailable);
    }
    report.resultCode(outcome.operation.resultCode);
    // The message is read for a v4.0 module, the only kind of image loadImage accepts.
    report.message(cliResultMessage(outcome.operation, Generation::V40));
    // Only the answer to the end of the transfer is missing: the image may well be in the module.
    if (outcome.operation.resultCode == ResultCode::NoDataFromConverter && image.blockCount() > 0 &&
        outcome.blocksAcknowledged == static_cast<int>(image.blockCount()))
        report.note(
            cliText(QT_TRANSLATE_NOOP("Cli", "modul potvrdil všech %1 bloků, chybí jen odpověď na konec "
                                             "přenosu (EOT); nový firmware v něm už může být: jeho "
                                             "verzi ukáže kolvex identify"),
                    {image.blockCount()}));
    // Every firmware finish passes false for identified.
    return session.finish(false, cliExitStatus(outcome.operation.resultCode));
}

} // namespace

int runEepromCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    // Any second word other than "read" runs the write.
    if (options.command[1] == "read") return runEepromRead(options, report, clock, terminal);
    return runEepromWrite(options, report, clock, terminal);
}

int runFirmwareCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    // Any second word other than "info" runs the upload.
    if (options.command[1] == "info") return runFirmwareInfo(options, report);
    return runFirmwareUpload(options, report, clock, terminal);
}

} // namespace kolvex
