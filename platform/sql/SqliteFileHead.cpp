#include "platform/sql/SqliteFileHead.h"

#include <sqlite3.h>

#include <memory>

namespace SqliteFileHead {

bool read(const QString& file, int bytes, QByteArray* head, qint64* size) {
  head->clear();
  if (size) *size = 0;
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (!vfs) return false;
  // xOpen keeps the name pointer: it must outlive the handle.
  const QByteArray name = file.toUtf8();
  std::unique_ptr<char[]> mem(new char[size_t(vfs->szOsFile)]());
  auto* f = reinterpret_cast<sqlite3_file*>(mem.get());
  int outFlags = 0;
  if (vfs->xOpen(vfs, name.constData(), f, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags) != SQLITE_OK) {
    // A failed xOpen may still have set its methods, which then must close it.
    if (f->pMethods) f->pMethods->xClose(f);
    return false;
  }
  sqlite3_int64 n = 0;
  bool ok = f->pMethods->xFileSize(f, &n) == SQLITE_OK;
  if (ok) {
    const int want = int(qMin<sqlite3_int64>(n, bytes));
    head->resize(want);
    // A short read fills the rest with zeros and says so; only what the file has is kept.
    ok = want == 0 || f->pMethods->xRead(f, head->data(), want, 0) == SQLITE_OK;
    if (size) *size = n;
  }
  f->pMethods->xClose(f);
  if (!ok) head->clear();
  return ok;
}

}  // namespace SqliteFileHead
