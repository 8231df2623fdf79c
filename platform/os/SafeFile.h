#pragma once
// Writing files so that a full disk or a crash never destroys one. A rewritten file goes
// to a temporary file beside it, is flushed to the disk and only then renamed over the old
// one; an appended file is cut back to its old end when the append fails. Files made here
// are their owner's alone (0600, whatever the umask); a replaced file keeps its rights.
//
// Failures come back as a short reason in Turkish ("Disk dolu", "Erişim izni yok", ...);
// message() makes the sentence shown to the user ("Disk dolu: <file> yazılamadı").
#include <QByteArray>
#include <cerrno>
#include <QString>

namespace SafeFile {

enum class Read { Ok, Missing, Failed };

// Reads a whole file. Missing is no error; Failed sets the reason (no rights, a folder ...).
Read read(const QString& path, QByteArray& out, QString* reason = nullptr);

// Replaces the file's contents. False on failure, with the old file whole.
bool replace(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Whether a committed file is on the disk before its name is: Synced for files whose loss
// after a crash matters (settings, data), Unsynced for output a user can make again.
enum class Durability { Synced, Unsynced };

// Puts a finished temporary file beside `path` in its place in one rename(2): a reader sees
// the old file or the new one, never neither. A replaced file's rights stay; a link is
// followed. False on failure, with the temporary removed and the old file whole. Every
// writer that replaces a file through a temporary of its own commits it here.
bool commit(const QString& temporary, const QString& path, QString* reason = nullptr,
            Durability durability = Durability::Synced);

// Appends to the file (made when missing). False on failure, with the file as it was.
bool append(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Makes a folder and its missing parents, each its owner's alone (0700). An existing folder
// keeps its rights.
bool makeFolder(const QString& path, QString* reason = nullptr);

// "Disk dolu: <path> yazılamadı" for a full disk, "<path> yazılamadı: <reason>" otherwise.
QString message(const QString& path, const QString& reason);

// The reason text of an errno value.
QString reason(int err);

// For tests: every write made here fails with err once `bytes` more bytes have been
// written (0: the next write fails at once); a negative count switches this off.
void failWritesAfter(qint64 bytes, int err = ENOSPC);

}  // namespace SafeFile
