#include "core/export/CSVKaydet.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/export/Gezinti.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/os/FileOpener.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace {

constexpr qsizetype kTampon = 1 << 20;
constexpr int kIlerlemeAdimi = 50000;

void alan(QByteArray& out, const QString& text) {
  out += '"';
  if (text.contains(QLatin1Char('"'))) {
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    out += t.toUtf8();
  } else {
    out += text.toUtf8();
  }
  out += "\";";
}

}  // namespace

QString CSVDosyaAdi(const QString& fileName) {
  const QFileInfo fi(fileName);
  QString name = fi.fileName().toUpper();
  name.remove(QLatin1String(".XLS"));
  name.remove(QLatin1String(".RPR"));
  name += QLatin1String(".csv");
  const QString folder = fileName.left(fileName.size() - fi.fileName().size());
  return folder + name;
}

QString CSVBenzersizAd(const QString& fileName) {
  const QString path = CSVDosyaAdi(fileName);
  const QFileInfo fi(path);
  const QString reserved = BenzersizDosya::Ayir(fi.absolutePath(), fi.completeBaseName(), QStringLiteral("csv"));
  return reserved.left(reserved.size() - 4);  // CSVKaydet appends ".csv" again
}

QString CSVKaydet(const QString& fileName, TDDSet* ds) {
  if (!ds || !ds->Active()) throw EError(QString::fromUtf8("Kaydedilecek liste açık değil."));
  const QString path = CSVDosyaAdi(fileName);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    throw EError(SafeFile::message(QDir::toNativeSeparators(path), f.errorString()));
  QByteArray out("\xEF\xBB\xBF");
  out.reserve(kTampon + 4096);
  const int n = ds->FieldCount();
  for (int k = 0; k < n; ++k) alan(out, ds->Fields(k)->FieldName());
  out += '\n';
  TGezinti gezinti(ds, QString::fromUtf8("CSV dosyası yazılıyor"), kIlerlemeAdimi);
  std::vector<TField*> fields;
  for (int k = 0; k < n; ++k) fields.push_back(ds->Fields(k));
  bool masked = false;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    for (int k = 0; k < n; ++k) {
      const QVariant v = gezinti.deger(k, &masked);
      alan(out, masked ? v.toString() : fields[size_t(k)]->DisplayText());
    }
    out += '\n';
    if (out.size() >= kTampon) {
      if (f.write(out) != out.size()) throw EError(SafeFile::message(QDir::toNativeSeparators(path), f.errorString()));
      out.clear();
    }
    gezinti.ilerle();
  }
  if (f.write(out) != out.size() || !f.commit())
    throw EError(SafeFile::message(QDir::toNativeSeparators(path), f.errorString()));
  if (PCConfigOku(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"), QStringLiteral("0")) ==
      QLatin1String("1"))
    FileOpener::instance().open(path);
  return path;
}
