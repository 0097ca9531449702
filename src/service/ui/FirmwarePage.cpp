/*
 * Builds the v4.0 firmware page and drives one upload at a time through the OperationHost. Opening
 * a .bin loads and checks it into a new shared image_, updates the version and size labels, and
 * enables Write only for a valid file. Write asks for confirmation, then starts a module operation
 * that holds its own copy of the image pointer and an UploadControl shared with the page. Progress
 * arrives from the link thread and is queued onto the UI thread. While control_ is set, an event
 * filter on the top-level window intercepts close requests, and uploadEnded removes the filter and
 * any open close question.
 */
#include "service/ui/FirmwarePage.h"

#include "language/Language.h"
#include "pagekit/ui/FileDialog.h"
#include "pagekit/ui/OperationHost.h"
#include "pagekit/ui/PageWidgets.h"
#include "service/FirmwareUpload.h"
#include "settings/DialogFolders.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvex {

namespace {

// Shown whenever no valid firmware file is loaded.
const QString noVersion = QStringLiteral("---");

// A byte count for the labels, e.g. 2048 gives "2048 b".
QString bytesText(std::size_t count) {
    return QString::number(static_cast<qulonglong>(count)) + QStringLiteral(" b");
}

} // namespace

// image_ starts as an empty image, never null, so image() and the size check in btnWriteFwClick
// always have something to dereference.
FirmwarePage::FirmwarePage(OperationHost& host, QWidget* parent)
    : QWidget(parent)
    , host_(host)
    , image_(std::make_shared<FirmwareImage>()) {
    setObjectName(QStringLiteral("tsFirmware"));
    // The default chooser opens an open dialog (false), parented to the page.
    chooseFile_ = [this](const QString& filter, const QString& folder) {
        return runFileDialog(this, false, filter, folder);
    };
    auto* group = new QGroupBox(tr("Upload firmware do RC Kolvex v4.0"), this);

    auto label = [group](const char* name, const QString& text) {
        auto* widget = new QLabel(text, group);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    version_ = label("lblFileFwVersion", noVersion);
    size_ = label("lblFileSize", bytesText(0));
    transferred_ = label("lblPrenesenoDat", bytesText(0));
    auto* facts = new QFormLayout;
    facts->addRow(tr("Verze firmware:"), version_);
    facts->addRow(tr("Velikost souboru:"), size_);
    facts->addRow(tr("Přeneseno dat:"), transferred_);

    gauge_ = new QProgressBar(group);
    gauge_->setObjectName(QStringLiteral("ggPrubeh"));
    // A range of 0 to 1 at value 0 shows an empty gauge until an upload sets the real byte range.
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    QPalette teal = gauge_->palette();
    teal.setColor(QPalette::Highlight, QColor(0, 128, 128));
    gauge_->setPalette(teal);

    auto* open = makeButton(group, QStringLiteral("btnOpenFw"), tr("Open FW"),
                            tr("Otevře soubor s firmware pro RC Kolvex v4.0."));
    auto* write = makeButton(group, QStringLiteral("btnWriteFw"), tr("Write FW"),
                             tr("Zapíše firmware do RC Kolvex v4.0."));
    // Both buttons start disabled; btnOpenFwClick enables Write only after a valid file.
    open->setEnabled(false);
    write->setEnabled(false);
    connect(open, &QPushButton::clicked, this, &FirmwarePage::btnOpenFwClick);
    connect(write, &QPushButton::clicked, this, &FirmwarePage::btnWriteFwClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(write);
    buttons->addStretch();

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(facts);
    groupLayout->addWidget(gauge_);
    groupLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

void FirmwarePage::btnOpenFwClick() {
    // Firmware is for v4.0 modules only: its folder is kept in the v4.0 settings file.
    const QString settings = defaultSettingsFolder();
    const QString chosen = chooseFile_(
        tr("FW file (*.bin)"), dialogStartFolder(settings, Generation::V40, DialogFileKind::Firmware));
    // A cancelled dialog leaves the image, labels and gauge untouched.
    if (chosen.isEmpty()) return;
    // Only an existing file's folder is remembered; a typed name that does not exist still goes to
    // the load, which reports it.
    if (QFileInfo::exists(chosen))
        rememberDialogFolder(settings, Generation::V40, DialogFileKind::Firmware, chosen);
    FirmwareLoad load = loadFirmwareFile(chosen.toStdString());
    if (load.valid()) {
        // A new shared image replaces the pointer instead of changing the old one, so an upload
        // holding the previous pointer keeps its bytes.
        image_ = std::make_shared<FirmwareImage>(std::move(load.image));
        version_->setText(
            QString::fromLatin1(load.version.data(), static_cast<qsizetype>(load.version.size())));
        size_->setText(bytesText(image_->size()));
    } else {
        // An invalid file drops the previously loaded image too, so Write has nothing to send.
        image_ = std::make_shared<FirmwareImage>();
        version_->setText(noVersion);
        size_->setText(bytesText(0));
        host_.boxes().showMessage(BoxKind::Error, messageText(invalidFirmwareText));
    }
    // The gauge and the transferred count are reset for both outcomes.
    gauge_->setValue(gauge_->minimum());
    transferred_->setText(bytesText(0));
    // Write is not a member, so it is found by its object name.
    if (auto* write = findChild<QAbstractButton*>(QStringLiteral("btnWriteFw")))
        write->setEnabled(load.valid());
}

void FirmwarePage::btnWriteFwClick() {
    if (image_->size() == 0) {
        host_.boxes().showMessage(BoxKind::Error, messageText(noFirmwareText));
        return;
    }
    // A second operation is refused without a message while one runs.
    if (host_.operationRunning()) return;
    if (!host_.boxes().askYesNoDefaultNo(BoxKind::Warning, messageText(firmwareWarningText))) return;

    auto control = std::make_shared<UploadControl>();
    // The progress lambda holds a QPointer, so a queued update that arrives after the page is gone
    // does nothing.
    QPointer<FirmwarePage> self(this);
    control->progress = [self](std::size_t transferred) {
        // From the link thread: the widgets are touched on the UI thread only.
        QMetaObject::invokeMethod(
            self.data(),
            [self, transferred] {
                if (self) self->showProgress(transferred);
            },
            Qt::QueuedConnection);
    };
    // The gauge counts bytes; e.g. a 65536-byte image gives a range of 0 to 65536, and each
    // progress value is shown as it comes.
    gauge_->setRange(0, static_cast<int>(image_->size()));
    gauge_->setValue(0);
    // The worker gets its own copy of the shared pointer, so opening another file meanwhile cannot
    // free the bytes being sent.
    const auto image = image_;
    const bool started = host_.startModuleOperation(
        [image, control](OperationContext& context) {
            return runFirmwareUploadUntilSignalled(context, *image, *control).operation;
        },
        [this](const ModuleOperationOutcome&) {
            host_.setModuleInCommMode(false);
            uploadEnded();
        });
    // If the host refused to start, no close guard is installed.
    if (!started) return;
    // Unless the operation has already ended (a host that runs it at once).
    if (!host_.operationRunning()) return;
    // From here until uploadEnded, uploading() is true and closes of the window are filtered.
    control_ = control;
    watchedWindow_ = window();
    // The filter goes on the top-level window, because that is what receives the Close event.
    watchedWindow_->installEventFilter(this);
}

void FirmwarePage::showProgress(std::size_t transferred) {
    gauge_->setValue(static_cast<int>(transferred));
    transferred_->setText(bytesText(transferred));
}

void FirmwarePage::uploadEnded() {
    // Clearing control_ first means a close question still open sees no upload when it returns,
    // and keeps the window.
    control_.reset();
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_.clear();
    // The transfer the close question asks about is over: the question goes before the result shows.
    if (closeQuestionOpen_) host_.boxes().withdrawQuestion(messageText(closeDuringUploadQuestion));
}

bool FirmwarePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Close && control_ && !control_->cancel) {
        // The flag tells uploadEnded, which may run while this modal question waits, that there is
        // a question to withdraw.
        closeQuestionOpen_ = true;
        const bool breakOff =
            host_.boxes().askYesNoDefaultNo(BoxKind::Warning, messageText(closeDuringUploadQuestion));
        closeQuestionOpen_ = false;
        // Withdrawn because the upload ended meanwhile: nothing is left to break off, the window stays.
        if (!breakOff || !control_) {
            // Ignoring the Close event keeps the window open.
            event->ignore();
            return true;
        }
        // The window waits for the operation to end and closes then.
        control_->cancel = true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kolvex
