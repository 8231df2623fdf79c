/*
 * Turns an open dataset into quoted, semicolon-ended UTF-8 text. CSVKaydet fixes the path with
 * CSVDosyaAdi, then gathers rows in one byte buffer that deger, alan and ascii append to, and
 * empties it into a QSaveFile whenever it reaches kTampon. Rows come from WalkRows when no field
 * needs hiding and the dataset agrees to it, otherwise from First, Next and Eof. The target gets
 * its content only with the final commit, so an exception on the way leaves an earlier file of
 * that name as it was.
 */
#include "core/export/CSVKaydet.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <cstring>
#include <vector>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/export/Gezinti.h"
#include "platform/decimal/Para.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/os/FileOpener.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace {

constexpr qsizetype kTampon = 1 << 20;
constexpr int kIlerlemeAdimi = 50000;

// The value quoted, its quotes doubled, in UTF-8, straight into the buffer.
void alan(QByteArray& out, const QString& text) {
  // The buffer grows once to the worst case, the loop writes through a raw pointer, and the last
  // resize cuts it to what was used: a"b gets room for 21 bytes and takes 7. The loop tests no
  // bounds, so this estimate must cover every branch.
  const qsizetype start = out.size();
  out.resize(start + 3 + 6 * text.size());  // a quote doubled in UTF-8 takes two bytes; a unit at most three
  char* w = out.data() + start;
  *w++ = '"';
  const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = u + text.size();
  while (u < end) {
    const char32_t c = *u++;
    if (c < 0x80) {
      if (c == u'"') *w++ = '"';
      *w++ = char(c);
    } else if (c < 0x800) {
      *w++ = char(0xC0 | (c >> 6));
      *w++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
      const char32_t cp = QChar::surrogateToUcs4(char16_t(c), *u++);
      *w++ = char(0xF0 | (cp >> 18));
      *w++ = char(0x80 | ((cp >> 12) & 0x3F));
      *w++ = char(0x80 | ((cp >> 6) & 0x3F));
      *w++ = char(0x80 | (cp & 0x3F));
    } else if (QChar::isSurrogate(c)) {  // a lone half as toUtf8 writes it
      const QByteArray b = QString(QChar(c)).toUtf8();
      for (char x : b) *w++ = x;
    } else {
      *w++ = char(0xE0 | (c >> 12));
      *w++ = char(0x80 | ((c >> 6) & 0x3F));
      *w++ = char(0x80 | (c & 0x3F));
    }
  }
  *w++ = '"';
  *w++ = ';';
  out.resize(w - out.constData());
}

// ASCII text (digits, signs, commas) quoted: nothing in it to double.
void ascii(QByteArray& out, const char* s, int n) {
  const qsizetype start = out.size();
  out.resize(start + n + 3);
  char* w = out.data() + start;
  *w++ = '"';
  std::memcpy(w, s, size_t(n));
  w += n;
  *w++ = '"';
  *w = ';';
}

// The field's DisplayText of a value held in the row, written without a copy of the value
// or a text made for it where the kind is a plain one (text, integer, money).
void deger(QByteArray& out, const TField& f, const QVariant& v) {
  // Booleans and dates skip the switch whatever type their value is held in, because an integer or
  // text behind them would be written raw instead of as the field shows it.
  const TFieldType t = f.FieldType();
  if (t != ftBoolean && !IsDateTimeFieldType(t)) {
    switch (v.typeId()) {
      case QMetaType::QString: alan(out, *static_cast<const QString*>(v.constData())); return;
      case QMetaType::LongLong: case QMetaType::Int: {
        char buf[24];
        // 24 characters hold the longest 64-bit integer, 20 with its minus sign.
        const auto r = std::to_chars(buf, buf + sizeof buf, v.typeId() == QMetaType::Int
                                                                ? qlonglong(*static_cast<const int*>(v.constData()))
                                                                : *static_cast<const qlonglong*>(v.constData()));
        ascii(out, buf, int(r.ptr - buf));
        return;
      }
      case QMetaType::UnknownType: ascii(out, "", 0); return;
      default:
        if (Para::isPara(v)) {
          char buf[Para::kFormatMax];
          ascii(out, buf, static_cast<const Para*>(v.constData())->formatTo(buf, -1, false));
          return;
        }
    }
  }
  alan(out, f.DisplayTextOf(v));
}

}  // namespace

QString DisaAktarimKoku(const QString& name) {
  QString out = name;
  out.remove(QLatin1String(".XLS"), Qt::CaseInsensitive);
  out.remove(QLatin1String(".RPR"), Qt::CaseInsensitive);
  return out;
}

QString CSVDosyaAdi(const QString& fileName) {
  const QFileInfo fi(fileName);
  QString name = DisaAktarimKoku(fi.fileName().toUpper()) + QLatin1String(".csv");
  // Cutting the name's length off the end keeps the folder with its separator: C:/Rapor/liste.xls
  // gives C:/Rapor/LISTE.csv.
  const QString folder = fileName.left(fileName.size() - fi.fileName().size());
  return folder + name;
}

QString CSVBenzersizAd(const QString& fileName) {
  const QString path = CSVDosyaAdi(fileName);
  const QFileInfo fi(path);
  // completeBaseName drops only the last extension, so A.B.csv is reserved under A.B and keeps its
  // inner dot.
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
  // The spare 4096 bytes are for the row that crosses the limit, as the buffer is written out only
  // between rows.
  out.reserve(kTampon + 4096);
  const int n = ds->FieldCount();
  for (int k = 0; k < n; ++k) alan(out, ds->Fields(k)->FieldName());
  out += '\n';
  TGezinti gezinti(ds, QString::fromUtf8("CSV dosyası yazılıyor"), kIlerlemeAdimi);
  std::vector<TField*> fields;
  for (int k = 0; k < n; ++k) fields.push_back(ds->Fields(k));
  const int gizli = gezinti.gizliAlan();
  auto yaz = [&] {
    if (f.write(out) != out.size()) throw EError(SafeFile::message(QDir::toNativeSeparators(path), f.errorString()));
    out.resize(0);  // the buffer's room kept
  };
  // A list read in windows goes in one statement, in its order, without its windows or
  // cursor; a list that may hold a secret goes row by row, masked.
  const bool walked = gizli < 0 && ds->WalkRows([&](const QVector<QVariant>& vals) {
    for (int k = 0; k < n; ++k) deger(out, *fields[size_t(k)], vals.at(k));
    out += '\n';
    if (out.size() >= kTampon) yaz();
    gezinti.ilerle();
  });
  bool masked = false;
  if (!walked) ds->First();
  for (; !walked && !ds->Eof(); ds->Next()) {
    const QVector<QVariant>* vals = ds->CurrentValues();
    // A row with fewer values than fields is not indexed; each field's DisplayText is used
    // instead.
    if (vals && vals->size() < n) vals = nullptr;
    for (int k = 0; k < n; ++k) {
      if (k == gizli) {
        // Only this field asks gezinti for its value; when masked is false for a row, the plain
        // value is written below as for the other fields.
        const QVariant v = gezinti.deger(k, &masked);
        if (masked) {
          alan(out, v.toString());
          continue;
        }
      }
      if (vals) deger(out, *fields[size_t(k)], vals->at(k));
      else alan(out, fields[size_t(k)]->DisplayText());
    }
    out += '\n';
    if (out.size() >= kTampon) yaz();
    gezinti.ilerle();
  }
  // Writes what is left below kTampon, or for an empty dataset the byte-order mark and the heading
  // line alone, before the commit gives the file its name.
  if (f.write(out) != out.size() || !f.commit())
    throw EError(SafeFile::message(QDir::toNativeSeparators(path), f.errorString()));
  // Opening waits for the commit, since before it path holds no finished file.
  if (PCConfigOku(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"), QStringLiteral("0")) ==
      QLatin1String("1"))
    FileOpener::instance().open(path);
  return path;
}
