#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace kolvex {

struct FileResult {
    bool ok = true;
    std::string error;  // what went wrong, naming the file, for the error box or the terminal
    std::string reason; // the same without the file's name
    explicit operator bool() const { return ok; }
};

// A failure of the file at path, with what went wrong.
FileResult fileFailure(const QString& path, const QString& what);

// Far above any valid settings file: a wrong file (a disk image, say) is refused before it is read.
inline constexpr qint64 maxSettingsFileBytes = 1 << 20;

// The whole of a regular file of at most maxBytes. A folder, a FIFO or a device, a file that is larger
// and one that cannot be read are refused with a message that names the file; nothing is read from
// them, so a FIFO never blocks and /dev/zero is never read whole.
FileResult readBoundedFile(const QString& path, qint64 maxBytes, QByteArray& content);

// Whether a file could be made at path: its folder exists and takes a new file.
FileResult checkFolderWritable(const QString& path);

// Whether a file could be replaced: its folder takes a new file, and the file, where it exists, is a regular
// file (behind any symbolic links) that is not read-only. Read-only means without the owner's write
// right, also for a user who could write it anyway.
FileResult checkReplaceable(const QString& path);

// Replaces the file with content: written to a temporary file beside it and renamed over it only when
// written in full, so a failure at any point leaves the old file whole and no temporary file behind.
// A symbolic link stays and its target is replaced; the target keeps its permissions.
FileResult replaceFile(const QString& path, const QByteArray& content);

// A failure's message for the user: message, then on a second line the file and the system's reason.
std::string withReason(std::string_view message, const FileResult& failure);

// The refusals of a file the user chose to open: it does not exist; it cannot be read, with why.
std::string fileNotFoundText(const QString& path);
std::string fileUnreadableText(const QString& path, const FileResult& failure);

// The question asked before a file the user saves to replaces one that is there.
std::string replaceQuestion(const QString& path);

} // namespace kolvex
