#pragma once
// The first bytes of a file that SQLite may hold open in this process, read through
// SQLite's own file layer. A descriptor opened and closed beside SQLite's (QFile, fopen)
// drops every POSIX lock the process holds on the file; another program closing the file
// last would then take it for unused, checkpoint and delete its -wal and -shm under the
// running connections. SQLite's layer keeps such a close pending while its locks last.
#include <QByteArray>
#include <QString>

namespace SqliteFileHead {

// Up to `bytes` bytes from the start of `file`; `size` gets the file's size. False when
// the file cannot be opened for reading.
bool read(const QString& file, int bytes, QByteArray* head, qint64* size = nullptr);

}  // namespace SqliteFileHead
