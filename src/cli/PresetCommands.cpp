/*
 * Runs the presets subcommands. show decodes a preset file on disk without opening a session. read
 * fetches the module's presets, prints them, and may save them as the module generation's file.
 * write combines a preset file, a named effect, ChB cells and --set values with what the module
 * holds, then sends the result. All three print through one grid printer, which emits text and the
 * same fields as JSON data. The --set text is checked before the session opens, while ranges are
 * checked against the module's generation only after the module has identified itself inside the
 * write steps.
 */
#include "cli/PresetCommands.h"

#include "cli/Cli.h"
#include "cli/CliFiles.h"
#include "cli/CliReport.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/ConfigCommands.h"
#include "cli/WriteCommand.h"
#include "language/Language.h"
#include "link/MessageText.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"
#include "presets/PresetFile.h"
#include "presets/PresetOperations.h"
#include "settings/FileAccess.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace kolvex {

namespace {

// The code the write's prepare step returns whenever it has put a refusal text in place, whether
// the request itself or a page check refused.
constexpr std::uint8_t requestRefused = requestRefusedCode;

// Effect names match with every run of blanks taken as one.
std::string collapsedBlanks(std::string_view name) {
    // A blank is kept only when the text is empty or does not already end in a blank, so each run
    // of blanks becomes one: "A   B" becomes "A B", and a leading or trailing run also shrinks to
    // a single blank rather than vanishing.
    std::string text;
    for (char c : name)
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    return text;
}

// An effect is named as the run's language shows it, or by its Czech name in any run, so that a
// script works in both.
bool sameEffect(std::string_view listed, std::string_view given) {
    // Only the listed name is ever translated with presetText; the given name is compared as typed
    // after its blanks are collapsed, so "A  B" matches a listed "A B".
    return collapsedBlanks(listed) == collapsedBlanks(given) ||
           collapsedBlanks(presetText(listed)) == collapsedBlanks(given);
}

// The effects of one generation, a line each, for the refusal of an unknown one.
std::string effectList(Generation g) {
    // Separators are skipped, and each name is translated and starts on its own indented line, so
    // the list can follow straight after the message's colon.
    std::string text;
    for (const PresetEffect& effect : presetLayout(g).effects)
        if (effect.kind != EffectKind::Separator) text += "\n  " + presetText(effect.name);
    return text;
}

// The key as the Presets section spells it, matched without regard to case; empty when none.
std::string presetsKey(std::string_view key) {
    // Only ASCII letters are lowered, so the match ignores case without depending on the locale.
    const auto lower = [](std::string_view text) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return result;
    };
    // "pwm_min" becomes "PWM_Min", and "chb7" becomes "ChB7" with everything after the prefix kept
    // as written. "ChB" alone is too short and comes back as unknown; the number after the prefix
    // is parsed later, by prepareWrite.
    for (std::string_view known : {"TimeAxe", "OnOff", "PWM", "PWM_Min", "PWM_Max"})
        if (lower(known) == lower(key)) return std::string(known);
    if (key.size() > 3 && lower(key.substr(0, 3)) == "chb") return "ChB" + std::string(key.substr(3));
    return {};
}

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A whole number; outOfRange tells a number too large for any field from text that is none.
bool parseInt(std::string_view text, int& value, bool* outOfRange = nullptr) {
    // from_chars accepts a leading minus but no plus sign or blanks, and the whole text must be
    // consumed, so "12x", "+3" and "" all fail. outOfRange is set only when every character was
    // part of the number but it does not fit in an int: "99999999999" is out of range, while
    // "99999999999x" counts as no number.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (outOfRange) *outOfRange = !text.empty() && ec == std::errc::result_out_of_range && ptr == end;
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string versionText(Generation g) {
    // Prefixes the generation's hardware version with "v" for every message that names a
    // generation.
    return "v" + std::string(hardwareVersion(g));
}

// The generation a preset file's header names; none for any other header.
std::optional<Generation> fileGeneration(std::string_view bytes) {
    // The header must be at least one record long and start with the byte value 4. The four bytes
    // after it are compared with each generation's fileVersion, and the first generation in
    // allGenerations that matches is returned.
    if (bytes.size() < static_cast<std::size_t>(presetRecordSize) || bytes[0] != 4) return std::nullopt;
    for (Generation g : allGenerations)
        if (bytes.substr(1, 4) == presetLayout(g).fileVersion) return g;
    return std::nullopt;
}

// A preset file held in memory: the path as given for messages, its raw bytes, and the generation
// its header named, which readPresetFileForCli sets before returning the data.
struct PresetFileData {
    std::string path;
    std::string bytes;
    Generation generation = Generation::V40;
};

// The file's bytes, or the open's refusal text.
std::optional<PresetFileData> readPresetFileForCli(const std::string& path, std::string& error) {
    // The checks run in order: missing, folder, larger on disk than the limit, a bounded read that
    // fails, content shorter than one record, and an unrecognised header. Each sets its own
    // message in error and returns none.
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    if (!info.exists()) {
        error = fileNotFoundText(qpath);
        return std::nullopt;
    }
    if (info.isDir()) {
        error =
            cliText(QT_TRANSLATE_NOOP("Cli", "%1 je složka; zadejte soubor předvoleb (.r30, .r40 nebo .r50)"),
                    {path});
        return std::nullopt;
    }
    if (info.isFile() && info.size() > presetFileSizeLimit) {
        error = fileTooLargeText(qpath);
        return std::nullopt;
    }
    QByteArray content;
    if (const FileResult read = readBoundedFile(qpath, presetFileSizeLimit, content); !read) {
        error = fileUnreadableText(qpath, read);
        return std::nullopt;
    }
    if (content.size() < presetRecordSize) {
        error = fileHoldsNoDataText(qpath);
        return std::nullopt;
    }
    PresetFileData data{path, std::string(content.constData(), static_cast<std::size_t>(content.size()))};
    const auto generation = fileGeneration(data.bytes);
    if (!generation) {
        error = fileWrongVersionText(qpath);
        return std::nullopt;
    }
    data.generation = *generation;
    return data;
}

// ---- printing ----

QJsonObject gridJson(const PresetGrid& grid, bool withLimits) {
    // Each output becomes a row of 0 or 1 per column, with outputs from 1 and columns from 1 to
    // presetColumns. columnBytes is the grid's own byte form, one entry per column, and the value
    // keys are spelled as the Presets section spells them.
    QJsonArray outputs;
    for (int r = 1; r <= grid.outputs(); ++r) {
        QJsonArray row;
        for (int c = 1; c <= presetColumns; ++c)
            row.append(grid.cellAt(r, c) ? 1 : 0);
        outputs.append(row);
    }
    QJsonArray columns;
    for (std::uint8_t byte : grid.columnBytes())
        columns.append(byte);
    QJsonObject object{{"hardware", q(hardwareVersion(grid.generation()))},
                       {"outputs", outputs},
                       {"columnBytes", columns},
                       {"TimeAxe", grid.timeAxe()},
                       {"OnOff", grid.onOff()}};
    // PWM appears only for a layout with brightness, and its limits only with withLimits: show
    // passes false, while read and the write's reported data pass true.
    if (grid.layout().hasBrightness) {
        object["PWM"] = grid.pwm();
        if (withLimits) {
            object["PWM_Min"] = grid.pwmMin();
            object["PWM_Max"] = grid.pwmMax();
        }
    }
    return object;
}

std::string listItem(std::span<const std::string_view> items, int index) {
    // An index outside the list prints a "no choice" placeholder instead of reading past the end,
    // so a value that no item names is still shown with its number.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return cliText(QT_TRANSLATE_NOOP("Cli", "(bez volby)"));
    return presetText(items[static_cast<std::size_t>(index)]);
}

// One row per output, column 1 on the left; X is on.
void printGrid(std::ostream& out, const PresetGrid& grid, bool withLimits) {
    out << cliText(QT_TRANSLATE_NOOP("Cli", "RC Kolvex %1, program 0\n"), {versionText(grid.generation())});
    // The heading's numbers stand over their columns: the row label is as wide in both languages.
    out << "           1   5    10   15   20\n";
    for (int r = 1; r <= grid.outputs(); ++r) {
        std::string cells;
        for (int c = 1; c <= presetColumns; ++c)
            cells += grid.cellAt(r, c) ? 'X' : '.';
        out << cliText(QT_TRANSLATE_NOOP("Cli", "výstup %1:  %2\n"), {r, cells});
    }
    out << cliText(QT_TRANSLATE_NOOP("Cli", "TimeAxe=%1 ms na sloupec\n"), {grid.timeAxe()});
    // Each value is printed as its number followed by the translated name of that list item, so
    // OnOff=1 shows the second entry of the layout's onOffItems.
    out << "OnOff=" << grid.onOff() << " " << listItem(grid.layout().onOffItems, grid.onOff()) << "\n";
    if (grid.layout().hasBrightness) {
        out << "PWM=" << grid.pwm() << " " << listItem(pwmItems(), grid.pwm()) << "\n";
        if (withLimits) out << "PWM_Min=" << grid.pwmMin() << "\nPWM_Max=" << grid.pwmMax() << "\n";
    }
}

void reportGrid(CliReport& report, const PresetGrid& grid, bool withLimits) {
    // Text goes to the report's text stream and the same object's keys go as data one by one, so
    // the text and the JSON carry the same fields.
    printGrid(report.text(), grid, withLimits);
    const QJsonObject object = gridJson(grid, withLimits);
    for (auto it = object.begin(); it != object.end(); ++it)
        report.data(it.key(), it.value());
}

// ---- presets show ----

int runShow(const CliOptions& options, CliReport& report) {
    std::string error;
    // show opens no session and touches no module: the file and its header alone decide what is
    // printed.
    const auto file = readPresetFileForCli(options.presetFile, error);
    if (!file) {
        report.error(terminalText(error));
        return exitUsage;
    }
    const auto extension = [](Generation g) { return std::string(presetLayout(g).fileExtension); };
    // The extension is only compared, never relied on; the header decides the generation, and a
    // mismatch is a note, not an error.
    if (const auto named = generationOfName(options.presetFile, extension);
        named && *named != file->generation)
        report.note(
            cliText(QT_TRANSLATE_NOOP("Cli", "%1 má příponu předvoleb pro %2, ale jeho obsah je předvolby "
                                             "pro %3; vypsán je jako %3"),
                    {options.presetFile, versionText(*named), versionText(file->generation)}));
    PresetGrid grid(file->generation);
    const PresetFileLoad load = applyPresetFile(file->bytes, grid);
    // A file with fewer cells than the grid still prints: applyPresetFile tells how many cells it
    // filled, and the rest are shown as off.
    if (load.cellsRead < grid.cellCount())
        report.note(cliText(QT_TRANSLATE_NOOP("Cli", "soubor obsahuje %1 z %2 políček; ostatní jsou vypsána "
                                                     "jako vypnutá"),
                            {load.cellsRead, grid.cellCount()}));
    reportGrid(report, grid, false);
    return 0;
}

// ---- presets read ----

int runRead(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return exitUsage;
    }
    // A folder cannot take the file; said before the module is touched.
    const QString out = QString::fromStdString(options.out);
    if (namesFolder(options.out)) {
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "--out %1 je složka; zadejte název souboru předvoleb"),
                             {options.out}));
        return session.finish(false, exitUsage);
    }
    const auto extension = [](Generation g) { return std::string(presetLayout(g).fileExtension); };
    bool replaceAsked = false;
    // A value returned by settleOutBeforeRead is the exit code to stop with; replaceAsked, when it
    // comes back true, stops the overwrite question from being asked again after the read.
    if (const auto refused =
            session.settleOutBeforeRead(options.out, extension, overwriteQuestion, replaceAsked))
        return *refused;
    if (!session.findConverter()) return session.finish(false, exitUnavailable);
    std::optional<PresetGrid> grid;
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runModuleOperation(
        context, 24, std::nullopt, [&](FrameExchange& link, const IdentifyOutcome& identity) -> std::uint8_t {
            // A hardware version that names no known generation ends the operation with code 30
            // before anything is read.
            const auto generation = generationFromHardware(identity.hwVersion);
            if (!generation) return 30;
            PresetGrid read(*generation);
            const std::uint8_t code = readPresets(link, identity, *generation, read);
            // grid is set only after a successful read, so a failed read neither prints nor saves.
            if (code == presetsReadCode) grid = read;
            return code;
        });
    // The grid is printed before the session is finished, and it is saved afterwards only when the
    // status is 0 and --out was given.
    if (grid) reportGrid(report, *grid, true);
    const int status = finishOperation(session, outcome, {}, presetsReadCode);
    if (!grid || out.isEmpty() || status != 0) return status;

    // A name that ends in another generation's extension is refused, not extended.
    if (const auto named = generationOfName(options.out, extension); named && *named != grid->generation()) {
        report.error(
            cliText(QT_TRANSLATE_NOOP("Cli", "%1 je název souboru předvoleb pro %2, modul je %3; nic "
                                             "nebylo uloženo"),
                    {options.out, versionText(*named), versionText(grid->generation())}));
        return exitUsage;
    }
    // The file of the module's generation: its extension is added unless the name holds it. Only
    // now is the name known that the overwrite question must be about.
    const QString path = QString::fromStdString(completedName(options.out, extension(grid->generation())));
    // A file that cannot be replaced is refused before it is asked about.
    if (const FileResult replaceable = checkReplaceable(path); !replaceable) {
        // The refusal is the general save-failure message followed by the reason checkReplaceable
        // gave.
        report.error(terminalText(messageText(presetSaveFailedText)) + " " + replaceable.error);
        return exitOutputFailed;
    }
    // Order after the read: the replaceable check, then the overwrite question, then the TimeAxe
    // question, then the save. A No answer ends with exitUsage, and a question that got no answer
    // ends with exitQuestionUnanswered.
    if (!replaceAsked && QFileInfo::exists(path) &&
        !session.prompter().askYesNo(BoxKind::Warning, overwriteQuestion(path))) {
        if (session.prompter().questionUnanswered()) return exitQuestionUnanswered;
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "%1 zůstal, jak byl; nic nebylo uloženo"), {path}));
        return exitUsage;
    }
    // A TimeAxe above presetFileTimeAxeLimit needs a Yes before the file is written.
    if (grid->timeAxe() > presetFileTimeAxeLimit &&
        !session.prompter().askYesNo(BoxKind::Warning, timeAxeTooLongQuestion(grid->timeAxe()))) {
        if (session.prompter().questionUnanswered()) return exitQuestionUnanswered;
        report.error(cliText(QT_TRANSLATE_NOOP("Cli", "nic nebylo uloženo")));
        return exitUsage;
    }
    if (const FileResult saved = savePresetFile(path, *grid); !saved) {
        report.error(terminalText(messageText(presetSaveFailedText)) + " " + saved.error);
        return exitOutputFailed;
    }
    // The saved path goes into the data, and the operation's status is returned unchanged.
    report.data("savedFile", path);
    report.note(cliText(QT_TRANSLATE_NOOP("Cli", "uloženo do %1"), {path}));
    return status;
}

// ---- presets write ----

// The page's checks speak in boxes: a box that stops the write, or a question answered No, becomes
// the refusal's message; questions are asked as every other one.
class RefusalPrompter final : public Prompter {
public:
    // Every question is still asked through the session's StreamPrompter. Each box shown, and each
    // question answered No, overwrites said_, so refusal() returns the last one, or a plain
    // "nothing was written" when neither happened.
    explicit RefusalPrompter(StreamPrompter& questions)
        : questions_(questions) {}
    void showMessage(BoxKind, const std::string& text) override {
        said_ = cliText(QT_TRANSLATE_NOOP("Cli", "%1 Nic nebylo zapsáno."), {withPlainLineBreaks(text)});
    }
    bool askYesNo(BoxKind kind, const std::string& text) override {
        // Only the question's first line, the text before the first CR or LF, goes into the
        // refusal.
        const bool yes = questions_.askYesNo(kind, text);
        // What the question was about is its first line; the question itself was shown above.
        if (!yes)
            said_ = cliText(QT_TRANSLATE_NOOP("Cli", "na otázku padla odpověď Ne, nic nebylo zapsáno: %1 "
                                                     "(--yes na ni odpoví Ano)"),
                            {text.substr(0, text.find_first_of("\r\n"))});
        return yes;
    }
    std::string refusal() const {
        return said_.empty() ? cliText(QT_TRANSLATE_NOOP("Cli", "nic nebylo zapsáno")) : said_;
    }

private:
    StreamPrompter& questions_;
    std::string said_;
};

// The write request as parsed: each optional is set only when the user gave it, and cells maps a
// ChB number to on or off. Nothing here has yet been checked against a generation.
struct PresetWriteRequest {
    std::optional<PresetFileData> file;
    std::optional<std::string> effect;
    std::map<int, bool> cells; // ChB<k>
    std::optional<int> timeAxe, onOff, pwm, pwmMin, pwmMax;
};

bool prepareWrite(const CliOptions& options, PresetWriteRequest& request, std::string& error) {
    if (!options.presetFile.empty()) {
        // The file is read and its header checked now, so a bad file is refused before any session
        // opens.
        request.file = readPresetFileForCli(options.presetFile, error);
        if (!request.file) {
            error = terminalText(error);
            return false;
        }
    }
    // The effect is looked up once the module's generation is known.
    request.effect = options.effect;
    // Member pointers map each value key to its optional field, so a single branch stores every
    // non-cell key.
    const std::map<std::string, std::optional<int> PresetWriteRequest::*> fields{
        {"TimeAxe", &PresetWriteRequest::timeAxe},
        {"OnOff", &PresetWriteRequest::onOff},
        {"PWM", &PresetWriteRequest::pwm},
        {"PWM_Min", &PresetWriteRequest::pwmMin},
        {"PWM_Max", &PresetWriteRequest::pwmMax}};
    std::set<std::string> named;
    // On a key's second appearance, twice sets error and returns true. Cell keys are passed as
    // "ChB" plus the parsed number, so ChB07 and chb7 count as the same key.
    const auto twice = [&](const std::string& key) {
        if (named.insert(key).second) return false;
        error = cliText(QT_TRANSLATE_NOOP("Cli", "--set uvádí klíč %1 dvakrát"), {key});
        return true;
    };
    for (const std::string& pair : options.sets) {
        const auto eq = pair.find('=');
        // A pair without '=' or with an empty key is refused. The value is everything after the
        // first '=', so "PWM=1=2" has the value "1=2" and fails as a number.
        if (eq == std::string::npos || eq == 0) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "--set očekává Klíč=Hodnota, ne \"%1\""), {pair});
            return false;
        }
        const std::string given = pair.substr(0, eq);
        const std::string key = presetsKey(given);
        // The key first: a value's fault is told with the key it is for.
        int k = 0;
        // A cell key needs a number of at least 1 after ChB, so "ChB0" and "ChBx" fall through to
        // the unknown-key refusal. The upper bound depends on the generation and is checked in
        // applyRequest.
        const bool cell = key.starts_with("ChB") && parseInt(std::string_view(key).substr(3), k) && k >= 1;
        const auto field = fields.find(key);
        if (!cell && field == fields.end()) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "neznámý klíč Presets %1; známé klíče: ChB1.., TimeAxe, "
                                                     "OnOff, PWM, PWM_Min, PWM_Max"),
                            {given});
            return false;
        }
        int value = 0;
        const std::string_view text = std::string_view(pair).substr(eq + 1);
        bool outOfRange = false;
        if (!parseInt(text, value, &outOfRange)) {
            error = outOfRange
                        ? cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 klíče %2 je mimo jeho rozsah"),
                                  {std::string(text), key})
                        : cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 musí být celé číslo, ne \"%2\""),
                                  {key, std::string(text)});
            return false;
        }
        if (cell) {
            // A cell takes only 0 or 1; the other keys keep any whole number here and are
            // range-checked once the generation is known.
            if (value != 0 && value != 1) {
                error = cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 musí být 0 nebo 1"), {key});
                return false;
            }
            if (twice("ChB" + std::to_string(k))) return false;
            request.cells[k] = value == 1;
        } else {
            if (twice(key)) return false;
            request.*(field->second) = value;
        }
    }
    return true;
}

std::string range(int low, int high, int step) {
    // range(0, 5, 1) gives "0..5"; a step above 1 adds the step, so range(10, 90, 10) reads as
    // 10..90 in steps of 10.
    if (step <= 1) return std::to_string(low) + ".." + std::to_string(high);
    return cliText(QT_TRANSLATE_NOOP("Cli", "%1..%2 v krocích po %3"), {low, high, step});
}

// The request against the module's generation; what it does not give is what grid holds (the module's).
bool applyRequest(const PresetWriteRequest& request, PresetGrid& grid, std::string& error) {
    // Sources apply in order, each overriding the one before: file, then effect, then single
    // cells, then values. A file together with ChB3=0 leaves cell 3 off, whatever the file holds.
    const Generation g = grid.generation();
    const PresetLayout& layout = grid.layout();
    if (request.file) {
        if (request.file->generation != g) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "%1 (soubor obsahuje předvolby pro %2, modul je %3)"),
                            {terminalText(fileWrongVersionText(QString::fromStdString(request.file->path))),
                             versionText(request.file->generation), versionText(g)});
            return false;
        }
        applyPresetFile(request.file->bytes, grid);
    }
    if (request.effect) {
        int index = -1;
        // Separators never match, and when several effects match the given name the last one found
        // is used.
        for (std::size_t i = 0; i < layout.effects.size(); ++i)
            if (sameEffect(layout.effects[i].name, *request.effect) &&
                layout.effects[i].kind != EffectKind::Separator)
                index = static_cast<int>(i);
        if (index < 0) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "neznámý efekt \"%1\"; efekty pro %2 jsou:%3"),
                            {*request.effect, versionText(g), effectList(g)});
            return false;
        }
        // The effect's random generator is seeded from the steady clock, so two runs of the same
        // effect may give different cells.
        std::mt19937 rng(static_cast<std::mt19937::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        grid.applyEffect(index, rng);
    }
    for (const auto& [k, set] : request.cells) {
        // prepareWrite already guarantees k is at least 1, so only the generation's upper bound is
        // checked here.
        if (k > grid.cellCount()) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "ChB%1 na %2 neexistuje (ChB1..ChB%3)"),
                            {k, versionText(g), grid.cellCount()});
            return false;
        }
        grid.setCell(k, set);
    }
    // Values the user gives are taken as given or refused, never moved to fit.
    const auto outside = [&](const char* key, int value, int low, int high, int step, const char* unit) {
        // With low 10, high 90 and step 10, the value 40 passes, 55 is refused as off the step,
        // and 95 is refused as outside the range.
        if (value >= low && value <= high && (value - low) % step == 0) return false;
        if (value >= low && value <= high)
            error = cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 klíče %2 neleží na kroku %3%4 (%5)"),
                            {value, key, step, unit, range(low, high, step)});
        else
            error = cliText(QT_TRANSLATE_NOOP("Cli", "hodnota %1 klíče %2 je mimo jeho rozsah %3 na %4"),
                            {value, key, range(low, high, step), versionText(g)});
        return true;
    };
    if (request.timeAxe) {
        if (outside("TimeAxe", *request.timeAxe, layout.timeAxeMinimum, layout.timeAxeMaximum,
                    layout.timeAxeStep, " ms"))
            return false;
        grid.setTimeAxe(*request.timeAxe);
    }
    if (request.onOff) {
        if (outside("OnOff", *request.onOff, 0, static_cast<int>(layout.onOffItems.size()) - 1, 1, ""))
            return false;
        grid.setOnOff(*request.onOff);
    }
    // A layout without brightness refuses any PWM key and skips the limit checks.
    if (!layout.hasBrightness) {
        if (request.pwm || request.pwmMin || request.pwmMax) {
            error = cliText(QT_TRANSLATE_NOOP("Cli", "PWM, PWM_Min a PWM_Max existují jen na v4.0"));
            return false;
        }
        return true;
    }
    if (request.pwm) {
        if (outside("PWM", *request.pwm, 0, static_cast<int>(pwmItems().size()) - 1, 1, "")) return false;
        grid.setPwm(*request.pwm);
    }
    // The limits are checked as a pair: a missing one is the grid's current value, so PWM_Max
    // given alone is still checked against the module's PWM_Min.
    const int minimum = request.pwmMin.value_or(grid.pwmMin());
    const int maximum = request.pwmMax.value_or(grid.pwmMax());
    if (outside("PWM_Min", minimum, pwmMinimumLimit, pwmMinimumTop, pwmStep, " %") ||
        outside("PWM_Max", maximum, pwmMaximumBottom, pwmMaximumLimit, pwmStep, " %"))
        return false;
    // PWM_Min must stay at least one pwmStep below PWM_Max.
    if (minimum + pwmStep > maximum) {
        error = cliText(QT_TRANSLATE_NOOP("Cli", "PWM_Min %1 musí zůstat aspoň o 10 pod PWM_Max %2"),
                        {minimum, maximum});
        return false;
    }
    grid.setPwmLimits(minimum, maximum);
    return true;
}

// Whether the request gives every value of the generation's presets, so the module need not be read.
bool requestIsWhole(const PresetWriteRequest& request, Generation g) {
    const PresetLayout& layout = presetLayout(g);
    // Cells count as given when an effect fills them, when at least as many ChB keys are given as
    // the layout has cells, or when a file of this generation fills every cell.
    bool cells = request.effect.has_value() || static_cast<int>(request.cells.size()) >= layout.cells;
    if (request.file && request.file->generation == g) {
        PresetGrid probe(g);
        cells = cells || applyPresetFile(request.file->bytes, probe).cellsRead == layout.cells;
    }
    const bool any = request.file || request.effect;
    // TimeAxe and OnOff count as given when a file or an effect is present, or when both are set.
    // A layout with brightness also needs PWM or a file, plus both limits.
    bool whole = cells && (any || (request.timeAxe && request.onOff));
    if (layout.hasBrightness)
        whole = whole && (request.file || request.pwm) && request.pwmMin && request.pwmMax;
    return whole;
}

int runWrite(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    PresetWriteRequest request;
    std::string error;
    // The request is parsed before the session is created, so malformed --set text is refused
    // without touching the module.
    if (!prepareWrite(options, request, error)) {
        report.error(error);
        return exitUsage;
    }
    CliSession session(options, report, clock, terminal);
    if (!session.ok()) {
        report.error(session.setupError());
        return exitUsage;
    }
    std::optional<PresetGrid> grid;
    std::optional<PresetGrid> written;
    WriteSteps steps;
    steps.writtenCode = presetsWrittenCode;
    steps.prepare = [&](FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                        std::string& refusal) -> std::optional<std::uint8_t> {
        // The grid is built for the generation the module identified, and the module is read first
        // unless requestIsWhole finds that the request covers everything.
        grid.emplace(generation);
        // What the request does not give is the module's own.
        if (!requestIsWhole(request, generation)) {
            const std::uint8_t code = readPresets(link, identity, generation, *grid);
            if (code != presetsReadCode) return code;
        }
        if (!applyRequest(request, *grid, refusal)) return requestRefused;
        // A short file leaves cells to the module, as presets show leaves them off.
        if (request.file && !request.effect) {
            PresetGrid probe(generation);
            const int inFile = applyPresetFile(request.file->bytes, probe).cellsRead;
            int fromModule = 0;
            for (int k = inFile + 1; k <= grid->cellCount(); ++k)
                fromModule += request.cells.contains(k) ? 0 : 1;
            if (fromModule > 0)
                report.note(
                    cliText(QT_TRANSLATE_NOOP("Cli", "soubor %1 obsahuje %2 z %3 políček; ostatní (%4) "
                                                     "zůstala, jak je má modul"),
                            {request.file->path, inFile, grid->cellCount(), fromModule}));
        }
        // The page's checks: the box that refuses is the refusal's message.
        RefusalPrompter checks(session.prompter());
        // checkPresetWrite runs the page's checks through the RefusalPrompter. A false result
        // returns requestRefused with the kept text, and nullopt lets the write go ahead.
        if (!checkPresetWrite(*grid, checks)) {
            refusal = checks.refusal();
            return requestRefused;
        }
        return std::nullopt;
    };
    steps.write = [&](FrameExchange& link, const IdentifyOutcome&) {
        const std::uint8_t code = writePresets(link, *grid);
        // written is set only when the write succeeds, so reportData reports nothing otherwise.
        if (code == presetsWrittenCode) written = grid;
        return code;
    };
    steps.sent = [&](const IdentifyOutcome&) {
        SentBytes sent;
        // Each byte is paired with its address, counting up from presetFirstAddress in byte order.
        const std::vector<std::uint8_t> bytes = presetBytes(*grid);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            sent.emplace_back(presetFirstAddress + static_cast<int>(i), bytes[i]);
        return sent;
    };
    steps.reportData = [&] {
        if (!written) return;
        const QJsonObject object = gridJson(*written, true);
        for (auto it = object.begin(); it != object.end(); ++it)
            report.data(it.key(), it.value());
    };
    return runWriteCommand(session, steps);
}

} // namespace

int runPresetsCommand(const CliOptions& options, CliReport& report, Clock* clock, std::istream* terminal) {
    // command[1] picks the subcommand; anything other than show or read goes to write.
    if (options.command[1] == "show") return runShow(options, report);
    if (options.command[1] == "read") return runRead(options, report, clock, terminal);
    return runWrite(options, report, clock, terminal);
}

} // namespace kolvex
