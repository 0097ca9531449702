#pragma once

#include "service/FirmwareImage.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

class QLabel;
class QProgressBar;

namespace kolvex {

class OperationHost;
struct UploadControl;

inline constexpr std::string_view closeDuringUploadQuestion = QT_TRANSLATE_NOOP(
    "Messages",
    "Probíhá přehrávání firmware do RC Kolvex v4.0. Přerušený přenos může RC Kolvex poškodit. Opravdu "
    "přenos přerušit a program ukončit?");

// The v4.0 "Firmware" page: loading and checking a .bin, then the upload with its gauge and byte
// count. While an upload runs, closing the window asks first; a Yes breaks the transfer off between
// two blocks and the window closes when the operation has ended. An upload that ends while the
// question is open withdraws it, and the window stays.
class FirmwarePage final : public QWidget {
    Q_OBJECT
public:
    // The open dialog, replaceable for tests: the filter and the folder to start in; empty when
    // cancelled.
    using FileChooser = std::function<QString(const QString& filter, const QString& folder)>;

    explicit FirmwarePage(OperationHost& host, QWidget* parent = nullptr);

    const FirmwareImage& image() const { return *image_; }
    bool uploading() const { return control_ != nullptr; }
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

public slots:
    void btnOpenFwClick();
    void btnWriteFwClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProgress(std::size_t transferred);
    void uploadEnded();

    OperationHost& host_;
    QLabel* version_;
    QLabel* size_;
    QLabel* transferred_;
    QProgressBar* gauge_;
    std::shared_ptr<const FirmwareImage> image_;
    std::shared_ptr<UploadControl> control_;
    QPointer<QWidget> watchedWindow_;
    bool closeQuestionOpen_ = false;
    FileChooser chooseFile_;
};

} // namespace kolvex
