#include "core/dm/VeritabaniHatasi.h"

#include <QDir>
#include <QFileInfo>

#include "platform/sql/SqliteFileHead.h"

namespace VeritabaniHatasi {

namespace {

quint32 be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

}  // namespace

QString Metin(SqlErrorClass cls, const QString& engineText, const QString& file) {
  const QString f = QDir::toNativeSeparators(file);
  switch (cls) {
    case SqlErrorClass::Locked:
      return QStringLiteral("Veritabanı başka bir program tarafından kilitli tutuluyor; beklenen süre içinde "
                            "erişilemedi: %1 (%2)")
          .arg(f, engineText);
    case SqlErrorClass::Damaged:
      return QStringLiteral("Veritabanı dosyası bozuk, kullanılamıyor: %1 (%2)").arg(f, engineText);
    case SqlErrorClass::DiskFull:
      return QStringLiteral("Disk dolu, veritabanına yazılamadı: %1 (%2)").arg(f, engineText);
    default:
      return engineText;
  }
}

bool Kalici(SqlErrorClass cls) {
  return cls == SqlErrorClass::Locked || cls == SqlErrorClass::Damaged || cls == SqlErrorClass::DiskFull;
}

QString SqliteBaslikDenetle(const QString& file) {
  const QFileInfo fi(file);
  if (!fi.isFile() || fi.size() == 0) return {};
  // Through SQLite's file layer: this process may hold the file open already.
  QByteArray h;
  qint64 size = 0;
  if (!SqliteFileHead::read(file, 100, &h, &size)) return {};  // the engine says why it cannot open it
  const QString notADb = QStringLiteral("file is not a database");
  const QString malformed = QStringLiteral("database disk image is malformed");
  if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return notADb;
  const auto* p = reinterpret_cast<const uchar*>(h.constData());
  const quint32 rawPage = (quint32(p[16]) << 8) | p[17];
  const quint32 pageSize = rawPage == 1 ? 65536u : rawPage;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return notADb;
  if (p[18] < 1 || p[18] > 2 || p[19] < 1 || p[19] > 2) return notADb;
  if (p[21] != 64 || p[22] != 32 || p[23] != 32) return notADb;
  // The page count in the header holds when the change counter and its check agree; a
  // file shorter than that lost pages. While another connection may be writing (a log
  // with frames, a rollback journal) the file can be caught between the header and its
  // pages, and the engine is left to judge.
  const auto busy = [&](const char* side) { return QFileInfo(file + QLatin1String(side)).size() > 0; };
  if (busy("-wal") || busy("-journal")) return {};
  const quint32 pages = be32(p + 28);
  if (pages > 0 && be32(p + 24) == be32(p + 92) && qint64(pages) * pageSize > size) return malformed;
  return {};
}

}  // namespace VeritabaniHatasi
