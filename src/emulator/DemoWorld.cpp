#include "emulator/DemoWorld.h"

#include "language/Language.h"

#include <QFileInfo>
#include <QtGlobal>

namespace kolvex {

namespace {

// A version as the module reports it: three characters, digit dot digit.
bool isVersion(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 3 && digit(text[0]) && text[1] == '.' && digit(text[2]);
}

} // namespace

std::optional<DemoVersions> parseDemoVersions(const std::string& text) {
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
    if (faults.unplugAfterMs >= 0)
        converter_->unplugAt(clock.now() + std::chrono::milliseconds(faults.unplugAfterMs));
    initialText_ = module_->dumpText();
    if (stateFile_.empty()) return;
    // An uploaded image lands beside the state, so a later run or a test can compare it.
    module_->setFirmwareFile(firmwareFileFor(stateFile_));
    const QString path = QString::fromStdString(stateFile_);
    const QFileInfo info(path);
    const auto refuse = [&](const char* source, const std::string& value) {
        stateOk_ = false;
        stateError_ = translateUtf8("DemoWorld", source);
        if (const auto at = stateError_.find("%2"); at != std::string::npos)
            stateError_.replace(at, 2, std::to_string(VirtualModule::dumpSize));
        // The value last and by bytes: a file name need not be UTF-8, and may hold "%2" itself.
        if (const auto at = stateError_.find("%1"); at != std::string::npos)
            stateError_.replace(at, 2, value);
    };
    if (!info.exists() && !info.isSymLink()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            refuse(QT_TRANSLATE_NOOP("DemoWorld",
                                     "soubor stavu modulu %1 nelze vytvořit: jeho složka neexistuje"),
                   stateFile_);
        return;
    }
    // Anything but a whole dump is refused before it is read: a folder, a FIFO, /dev/zero, a big file.
    QByteArray content;
    if (const FileResult read = readBoundedFile(path, VirtualModule::dumpSize, content); !read) {
        refuse(
            QT_TRANSLATE_NOOP("DemoWorld", "soubor stavu modulu: %1 (má být souborem EEPROM o %2 bajtech)"),
            read.error);
        return;
    }
    const std::string text(content.constData(), static_cast<std::size_t>(content.size()));
    if (!module_->loadDumpText(text)) {
        refuse(QT_TRANSLATE_NOOP("DemoWorld", "soubor stavu modulu %1 není soubor EEPROM o %2 bajtech (256 "
                                              "záznamů po 3 bajtech)"),
               stateFile_);
        return;
    }
    initialText_ = text;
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
    if (stateFile_.empty() || !stateOk_) return {};
    const std::string text = module_->dumpText();
    if (text == initialText_) return {};
    return replaceFile(QString::fromStdString(stateFile_),
                       QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace kolvex
