/*
 * Runs a modal Qt file dialog that opens an existing file or names one to save. It takes its
 * folder and proposed name from start and returns the first selected path, or an empty string.
 */
#include "pagekit/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kolvex {

QString runFileDialog(QWidget* parent, bool save, const QString& filter, const QString& start) {
    QFileDialog dialog(parent);
    // The mode first: setting it later clears a proposed name.
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setNameFilter(filter);
    const QFileInfo startInfo(start);
    // An empty start or a folder only sets the directory. A file path such as "C:/x/a.r40" opens
    // C:/x with "a.r40" proposed.
    if (start.isEmpty() || startInfo.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(startInfo.absolutePath());
        dialog.selectFile(startInfo.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

} // namespace kolvex
