/*
 * Builds the demo setup: one virtual module behind one virtual converter on a virtual driver, with
 * optional faults and an optional state file that holds the module's EEPROM as a dump. The
 * constructor loads the dump when the file exists and records the module's starting dump text.
 * saveState later writes only when the dump differs from that text, and only if loading did not
 * fail. A problem with the file is kept in stateOk_ and stateError_ for stateLoaded to report.
 */
#include "emulator/DemoWorld.h"

#include "language/Language.h"
#include "service/EepromDumpFile.h"

#include <QFileInfo>

namespace kolvex {

namespace {

// A version as the module reports it: three characters, digit dot digit.
bool isVersion(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // "4.0" passes; "4.10" and "4-0" do not.
    return text.size() == 3 && digit(text[0]) && text[1] == '.' && digit(text[2]);
}

} // namespace

std::optional<DemoVersions> parseDemoVersions(const std::string& text) {
    // Splits at the first slash: "4.0/2.5" yields hw "4.0" and fw "2.5", while "4.0/2.5/1" fails
    // because fw is then "2.5/1".
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string_view hw = std::string_view(text).substr(0, slash);
    const std::string_view fw = std::string_view(text).substr(slash + 1);
    if (!isVersion(hw) || !isVersion(fw)) return std::nullopt;
    return DemoVersions{std::string(hw), std::string(fw)};
}

DemoWorld::DemoWorld(Clock& clock, DemoVersions versions, std::string stateFile, const ModuleFaults& faults)
    : module_(std::make_shared<VirtualModule>(versions.hw, versions.fw))
    , driver_(clock)
    , converter_(driver_.addConverter(module_))
    , stateFile_(std::move(stateFile)) {
    module_->faults() = faults;
    // A negative unplugAfterMs means no planned unplug; a planned one counts from the clock's
    // present time.
    if (faults.unplugAfterMs >= 0)
        converter_->unplugAt(clock.now() + std::chrono::milliseconds(faults.unplugAfterMs));
    // When the file does not exist this factory dump stays the reference, so saveState creates the
    // file only after a change.
    initialText_ = module_->dumpText();
    if (stateFile_.empty()) return;
    // An uploaded image lands beside the state, so a later run or a test can compare it.
    module_->setFirmwareFile(firmwareFileFor(stateFile_));
    const QString path = QString::fromStdString(stateFile_);
    const QFileInfo info(path);
    const auto refuse = [&](std::string error) {
        stateOk_ = false;
        stateError_ = messageText(QT_TRANSLATE_NOOP("Messages", "soubor stavu modulu: %1"),
                                  {QString::fromStdString(error)});
    };
    // A missing file is accepted only if its folder exists, so that a later save can create it. A
    // dangling symlink does not count as missing and goes on to the load, which refuses it.
    if (!info.exists() && !info.isSymLink()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            refuse(messageText(QT_TRANSLATE_NOOP("Messages", "%1 nelze vytvořit: jeho složka neexistuje"),
                               {path}));
        return;
    }
    // The dump is loaded as `eeprom write` and the service page load it: one reading of the format.
    const DumpLoad load = loadEepromDump(stateFile_);
    if (!load.table) {
        refuse(load.error);
        return;
    }
    const DumpBytes bytes = dumpBytes(*load.table);
    // A single bad record refuses the whole file and leaves the module at its factory contents.
    if (bytes.badRecord > 0) {
        refuse(stateFile_ + ": " + bytes.error);
        return;
    }
    module_->loadBytes(bytes.bytes);
    // Taken again after the load, so that saveState writes only changes made during the run.
    initialText_ = module_->dumpText();
}

std::string firmwareFileFor(const std::string& stateFile) {
    return stateFile + ".firmware.bin";
}

bool DemoWorld::stateLoaded(std::string* error) const {
    if (error) *error = stateError_;
    return stateOk_;
}

FileResult DemoWorld::stateReplaceable() const {
    if (stateFile_.empty()) return {};
    return checkReplaceable(QString::fromStdString(stateFile_));
}

FileResult DemoWorld::saveState() const {
    // After a refused load nothing is written, so the unusable file is left as it was.
    if (stateFile_.empty() || !stateOk_) return {};
    const std::string text = module_->dumpText();
    if (text == initialText_) return {};
    return replaceFile(QString::fromStdString(stateFile_),
                       QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace kolvex
