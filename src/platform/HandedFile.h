#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// A file someone handed the app (`korvalo FILE`, a desktop's Open call, the
// open dialog, the settings file a person may have replaced): only a regular
// file, after its links are followed, of at most `maxBytes`, is read. A FIFO,
// a device, a socket or a folder is refused before anything is read from it,
// so nothing handed over can block the caller or fill its memory.
//
// Paths are the file system's own bytes: a name that is not UTF-8 (a CP1251
// name from an archive) opens as it is written on disk.
namespace HandedFile {

// Far above any real week or settings file.
inline constexpr qint64 maxBytes = 16 * 1024 * 1024;

enum class Problem {
    None,
    Missing, // nothing at the path (or a link to nothing)
    NotRegularFile, // a folder, FIFO, device or socket
    TooLarge, // more than the limit
    CannotRead, // no permission, an I/O error, …
};

struct ReadResult
{
    std::optional<QByteArray> bytes; // the whole file, when it could be read
    Problem problem = Problem::None;
    QString reason; // why not, one Russian line for the window
    QString logReason; // why not, one English line for the console
};

ReadResult read(const QByteArray &nativePath, qint64 limit = maxBytes);

// The bytes of a local file URL's path, percent-decoded without any text
// conversion; empty for a URL that is not a local file.
QByteArray nativePath(const QUrl &file);
// A file URL for a path given as bytes, made absolute against the current folder.
QUrl fileUrl(const QByteArray &nativePath);

} // namespace HandedFile
