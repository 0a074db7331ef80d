#pragma once

#include <QString>

#include <sys/types.h>

// Why a file the user named was not written: one line in English for the
// console and the log, the same in Russian for the window. Both name the path.
struct WriteFailure
{
    QString text; // "cannot write /x/y.ics: it is a device, not a file"; "" when nothing failed
    QString russianText; // "«/x/y.ics»: это устройство, а не файл"
    bool failed() const { return !text.isEmpty(); }
};

// The file a write to `path` replaces or creates, once links are followed, or
// why nothing may be written there at all.
//
// Only a regular file (or no file yet) is written: a device, a pipe, a socket
// or a folder stays what it is. A file without write permission for this user
// (0444, say) was protected on purpose and is refused, root or not. A link is
// followed as the kernel's protected-symlinks rule follows one: when this user
// owns it, when its folder is not both sticky and world-writable (as /tmp is),
// or when the folder's owner owns it too; otherwise it is refused.
struct WriteTarget
{
    QString path; // the file itself, links followed
    bool exists = false; // a regular file is there now
    mode_t mode = 0; // its permission bits, when it exists
    uid_t owner = 0;
    gid_t group = 0;
    // Why nothing may be written, in words (refusal) and as a kind.
    enum class Refused { No, NotAFile, Folder, WriteProtected, ForeignLink, Unreachable };
    Refused refused = Refused::No;
    WriteFailure refusal; // failed() unless refused == No
};

WriteTarget resolveWriteTarget(const QString &path);

// The failure for a write to `path` that the system refused with errno `code`.
WriteFailure systemWriteFailure(const QString &path, int code);
