/*
 * Carries a table between a dataset and ADO's XML rowset format. VeriSetinden copies the columns
 * and rows of a dataset, Yaz writes them as a schema followed by the rows, and Oku reads such a
 * file back. Cells and columns are matched by position, so entry i of a row belongs to
 * kolonlar[i]. Oku leaves the cells as text, and Deger turns such a text into a typed value by the
 * column's tur. Failures in reading, writing or converting are thrown as EError.
 */
#include "forms/lang/AdoXml.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/ui/Errors.h"

namespace {

// Oku compares these namespace names, not the prefixes, so a file that uses other prefixes for
// them is read as well.
const QString kAdoS = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kAdoDt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kAdoRs = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kAdoZ = QStringLiteral("#RowsetSchema");

// The type names chosen here are among those Deger understands, so a written column can be
// converted back after reading.
TAdoXml::Kolon adoKolonu(const TField* f) {
  TAdoXml::Kolon k;
  k.ad = f->FieldName();
  switch (f->FieldType()) {
    case ftAutoInc:
      k.tur = QStringLiteral("int");
      k.otomatik = true;
      break;
    case ftSmallint:
    case ftShortint:
      k.tur = QStringLiteral("i2");
      break;
    case ftInteger:
    case ftWord:
      k.tur = QStringLiteral("int");
      break;
    case ftLargeint:
      k.tur = QStringLiteral("i8");
      break;
    case ftBoolean:
      k.tur = QStringLiteral("boolean");
      break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      k.tur = QStringLiteral("float");
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      k.tur = QStringLiteral("dateTime");
      break;
    default:
      k.tur = QStringLiteral("string");
      // A Size of 40 gives a length of 40; a field without a positive Size gets the large
      // fallback.
      k.uzunluk = f->Size > 0 ? f->Size : 536870910;
  }
  return k;
}

// Dates are written to the second, without a zone. A double gets a decimal point whatever the
// locale, and True or False is accepted by Deger, which ignores case.
QString adoMetin(const QVariant& v, const QString& tur) {
  if (tur == QLatin1String("dateTime")) return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (tur == QLatin1String("boolean")) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// Marked as not returning, so the checks in Oku need no else branch after a call.
[[noreturn]] void adoHata(const QString& dosya, const QString& neden) {
  throw EError(QString::fromUtf8("%1 dosyası okunamadı: %2").arg(dosya, neden));
}

}  // namespace

int TAdoXml::kolon(const QString& ad) const {
  for (int i = 0; i < kolonlar.size(); ++i)
    if (kolonlar[i].ad.compare(ad, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TAdoXml TAdoXml::VeriSetinden(TDDSet& ds) {
  TAdoXml x;
  QVector<TField*> alanlar;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    TField* f = ds.Fields(i);
    // Calculated and other non-data fields get no column. alanlar is filled in step with kolonlar,
    // which keeps the cells of each row in column order.
    if (f->FieldKind != fkData) continue;
    alanlar << f;
    x.kolonlar << adoKolonu(f);
  }
  // A closed dataset is no error: it gives the columns without rows.
  if (!ds.Active()) return x;
  // The loop moves the dataset's own cursor. Bound views are held still meanwhile, and the
  // bookmark brings the cursor back afterwards.
  ds.DisableControls();
  const TDDSet::TBookmark bm = ds.GetBookmark();
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QVector<QVariant> satir;
      satir.reserve(alanlar.size());
      for (TField* f : alanlar) satir << (f->IsNull() ? QVariant() : f->AsVariant());
      x.satirlar << satir;
    }
  } catch (...) {
    // Without this an error in the middle of the walk would leave the bound views switched off.
    ds.EnableControls();
    throw;
  }
  if (bm && ds.BookmarkValid(bm)) ds.GotoBookmark(bm);
  ds.EnableControls();
  return x;
}

void TAdoXml::Yaz(const QString& dosya) const {
  // The target is replaced only by commit, so an error thrown before it leaves an existing file as
  // it was.
  QSaveFile f(dosya);
  if (!f.open(QIODevice::WriteOnly))
    throw EError(QString::fromUtf8("%1 dosyası yazılamadı: %2").arg(dosya, f.errorString()));
  QXmlStreamWriter w(&f);
  w.setAutoFormatting(true);
  w.writeStartElement(QStringLiteral("xml"));
  w.writeNamespace(kAdoS, QStringLiteral("s"));
  w.writeNamespace(kAdoDt, QStringLiteral("dt"));
  w.writeNamespace(kAdoRs, QStringLiteral("rs"));
  w.writeNamespace(kAdoZ, QStringLiteral("z"));
  w.writeStartElement(kAdoS, QStringLiteral("Schema"));
  w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
  w.writeStartElement(kAdoS, QStringLiteral("ElementType"));
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
  w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
  w.writeAttribute(kAdoRs, QStringLiteral("updatable"), QStringLiteral("true"));
  for (int i = 0; i < kolonlar.size(); ++i) {
    const Kolon& k = kolonlar[i];
    w.writeStartElement(kAdoS, QStringLiteral("AttributeType"));
    w.writeAttribute(QStringLiteral("name"), k.ad);
    // Column numbers start at 1, so the column at index 0 is written as number 1.
    w.writeAttribute(kAdoRs, QStringLiteral("number"), QString::number(i + 1));
    if (!k.otomatik) w.writeAttribute(kAdoRs, QStringLiteral("nullable"), QStringLiteral("true"));
    w.writeAttribute(kAdoRs, QStringLiteral("writeunknown"), QStringLiteral("true"));
    if (k.otomatik) w.writeAttribute(kAdoRs, QStringLiteral("autoincrement"), QStringLiteral("true"));
    // Attributes written after writeEmptyElement still belong to that element, so the type, the
    // length and maybenull all describe the datatype.
    w.writeEmptyElement(kAdoS, QStringLiteral("datatype"));
    w.writeAttribute(kAdoDt, QStringLiteral("type"), k.tur);
    if (k.uzunluk > 0) w.writeAttribute(kAdoDt, QStringLiteral("maxLength"), QString::number(k.uzunluk));
    if (k.otomatik) w.writeAttribute(kAdoRs, QStringLiteral("maybenull"), QStringLiteral("false"));
    w.writeEndElement();
  }
  w.writeEmptyElement(kAdoS, QStringLiteral("extends"));
  // This prefix is plain text inside a value, which the writer does not translate; it holds
  // because rs is declared on the root under that name.
  w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
  w.writeEndElement();  // ElementType
  w.writeEndElement();  // Schema
  w.writeStartElement(kAdoRs, QStringLiteral("data"));
  for (const QVector<QVariant>& s : satirlar) {
    w.writeEmptyElement(kAdoZ, QStringLiteral("row"));
    // A null is written by leaving its attribute out, and Oku then leaves the cell invalid. The
    // second bound allows a row shorter than the column list.
    for (int i = 0; i < kolonlar.size() && i < s.size(); ++i)
      if (s[i].isValid() && !s[i].isNull()) w.writeAttribute(kolonlar[i].ad, adoMetin(s[i], kolonlar[i].tur));
  }
  w.writeEndElement();  // data
  w.writeEndElement();  // xml
  w.writeEndDocument();
  // The writer remembers an earlier failure, so one check at the end is enough, and commit is not
  // tried after an error.
  if (w.hasError() || !f.commit())
    throw EError(QString::fromUtf8("%1 dosyası yazılamadı: %2").arg(dosya, f.errorString()));
}

QVariant TAdoXml::Deger(const QString& metin, const QString& tur) {
  const QString t = tur.toLower();
  // Declared to return a QVariant, although it only throws, so that it can stand in the
  // conditional expressions below.
  auto yanlis = [&]() -> QVariant {
    throw EError(QString::fromUtf8("\"%1\" bir %2 değeri değil.").arg(metin, tur));
  };
  bool ok = false;
  if (t == QLatin1String("int") || t == QLatin1String("i1") || t == QLatin1String("i2") || t == QLatin1String("i4") ||
      t == QLatin1String("i8") || t == QLatin1String("ui1") || t == QLatin1String("ui2") || t == QLatin1String("ui4") ||
      t == QLatin1String("ui8")) {
    // The whole text must be a number: "12abc" and an empty text are refused, not cut to 12 or
    // taken as 0.
    const qlonglong v = metin.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : yanlis();
  }
  if (t == QLatin1String("float") || t == QLatin1String("r4") || t == QLatin1String("r8") || t == QLatin1String("number") ||
      t == QLatin1String("fixed.14.4")) {
    // The file's decimal point is always '.', never the desk's locale.
    const double v = metin.trimmed().toDouble(&ok);
    return ok ? QVariant(v) : yanlis();
  }
  if (t == QLatin1String("boolean")) {
    const QString b = metin.trimmed().toLower();
    if (b == QLatin1String("true") || b == QLatin1String("1") || b == QLatin1String("-1")) return true;
    if (b == QLatin1String("false") || b == QLatin1String("0")) return false;
    return yanlis();
  }
  if (t == QLatin1String("bin.hex")) {
    const QByteArray hex = metin.trimmed().toLatin1();
    const QByteArray v = QByteArray::fromHex(hex);
    // fromHex reports no error itself, so the sizes are compared: "0A1" gives 2 bytes, and 4 is
    // not 3, so it is refused.
    return v.size() * 2 == hex.size() ? QVariant(v) : yanlis();
  }
  if (t == QLatin1String("time")) {
    const QTime v = QTime::fromString(metin.trimmed(), Qt::ISODate);
    return v.isValid() ? QVariant(v) : yanlis();
  }
  // Takes date and dateTime alike. A text without a time means midnight: "2024-03-05" becomes that
  // day at 00:00.
  if (t.startsWith(QLatin1String("date"))) {
    QDateTime v = QDateTime::fromString(metin.trimmed(), Qt::ISODate);
    if (!v.isValid()) v = QDateTime(QDate::fromString(metin.trimmed(), Qt::ISODate), QTime(0, 0));
    return v.isValid() ? QVariant(v) : yanlis();
  }
  // Other types come back as the text itself, untrimmed, since its spaces may be data.
  return metin;
}

TAdoXml TAdoXml::Oku(const QString& dosya) {
  QFile f(dosya);
  if (!f.open(QIODevice::ReadOnly)) adoHata(dosya, f.errorString());
  TAdoXml x;
  QXmlStreamReader r(&f);
  // End tags are skipped and nesting is not tracked, so these three flags enforce the order: root,
  // schema, data section, rows.
  bool kok = false, sema = false, veri = false;
  // Attribute names of the rows (ADO writes a safe name and keeps the column's in rs:name).
  QVector<QString> nitelikler;
  while (!r.atEnd()) {
    if (r.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView ns = r.namespaceUri(), ad = r.name();
    if (!kok) {
      if (ad != QLatin1String("xml") || !ns.isEmpty()) adoHata(dosya, QString::fromUtf8("ADO kayıt kümesi biçiminde değil."));
      kok = true;
      continue;
    }
    if (ns == kAdoS && ad == QLatin1String("Schema")) {
      sema = true;
    } else if (ns == kAdoS && ad == QLatin1String("AttributeType")) {
      // Each row is sized by the columns known at that moment, so a later column would leave the
      // earlier rows too short.
      if (veri) adoHata(dosya, QString::fromUtf8("şema satırlardan sonra geliyor."));
      const QXmlStreamAttributes a = r.attributes();
      Kolon k;
      const QString nitelik = a.value(QStringLiteral("name")).toString();
      // A column with name "c1" and rs:name "Sira No" is kept as "Sira No", while its cells are
      // still looked up under "c1".
      k.ad = a.hasAttribute(kAdoRs, QStringLiteral("name")) ? a.value(kAdoRs, QStringLiteral("name")).toString() : nitelik;
      k.otomatik = a.value(kAdoRs, QStringLiteral("autoincrement")) == QLatin1String("true");
      if (k.ad.isEmpty()) adoHata(dosya, QString::fromUtf8("adı olmayan bir kolon var."));
      x.kolonlar << k;
      nitelikler << nitelik;
    } else if (ns == kAdoS && ad == QLatin1String("datatype")) {
      // A datatype belongs to the column opened last; one that comes before any column is ignored.
      if (x.kolonlar.isEmpty()) continue;
      const QXmlStreamAttributes a = r.attributes();
      x.kolonlar.last().tur = a.value(kAdoDt, QStringLiteral("type")).toString();
      x.kolonlar.last().uzunluk = a.value(kAdoDt, QStringLiteral("maxLength")).toInt();
    } else if (ns == kAdoRs && ad == QLatin1String("data")) {
      if (!sema) adoHata(dosya, QString::fromUtf8("şeması yok."));
      veri = true;
    } else if (ns == kAdoZ && ad == QLatin1String("row")) {
      if (!veri) adoHata(dosya, QString::fromUtf8("satır veri bölümünün dışında."));
      // Cells start out invalid, so an attribute missing from the row stays null.
      QVector<QVariant> s(x.kolonlar.size());
      for (const QXmlStreamAttribute& a : r.attributes()) {
        const int i = nitelikler.indexOf(a.name().toString());
        // The row is not stored yet, so its number is the count plus one: after 4 good rows the
        // message names row 5.
        if (i < 0)
          adoHata(dosya, QString::fromUtf8("%1. satırda şemada olmayan kolon: %2").arg(x.satirlar.size() + 1).arg(a.name()));
        s[i] = a.value().toString();
      }
      x.satirlar << s;
    }
  }
  // An XML error also ends the loop, so without this check a file cut off in the middle would pass
  // as a shorter table.
  if (r.hasError())
    adoHata(dosya, QString::fromUtf8("XML hatası, %1. kayıttan sonra (satır %2): %3")
                       .arg(x.satirlar.size())
                       .arg(r.lineNumber())
                       .arg(r.errorString()));
  // A schema is required but rows are not: a file with columns and no data section gives an empty
  // table.
  if (!sema) adoHata(dosya, QString::fromUtf8("ADO kayıt kümesi biçiminde değil."));
  return x;
}
