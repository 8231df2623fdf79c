/*
 * Streams a list as one XML document: the opening step writes the root and the column list and
 * leaves the rows element open, each row then adds one child element to it, and the finishing step
 * closes what is open and commits. Rows find their element names by column position, in the list
 * built at the start, so begin has to succeed before row or finish is called. Stream errors are
 * checked at the end of each step, not after each write.
 */
#include "platform/grid/GridXmlWriter.h"

#include "platform/grid/GridFormat.h"

// Works in two passes: characters outside the allowed set turn into underscores, then a first
// character that may not open a name gets one put before it. "2024 NET" gives "_2024_NET", and an
// empty field gives "_".
QString GridXmlWriter::elementName(const QString& field) {
  QString out;
  for (QChar c : field) out += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')) ? c : QLatin1Char('_');
  if (out.isEmpty() || !(out[0].isLetter() || out[0] == QLatin1Char('_'))) out.prepend(QLatin1Char('_'));
  return out;
}

namespace {
// Characters XML 1.0 cannot carry (control characters from a data field) become blanks.
QString xmlSafe(QString s) {
  for (QChar& c : s) {
    const ushort u = c.unicode();
    if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF) c = QLatin1Char(' ');
  }
  return s;
}
}  // namespace

QString GridXmlWriter::invariantText(const QVariant& v, GridColumnKind kind) {
  // Null is handled before the kinds, so no conversion sees it.
  if (!v.isValid() || v.isNull()) return {};
  switch (kind) {
    case GridColumnKind::Number:
    case GridColumnKind::Money: {
      // What does not convert to the column's kind falls back to its plain text, so the export
      // keeps the content instead of losing it; the dates, times and booleans below do the same.
      const QString dec = GridFormat::decimalText(v);
      return dec.isEmpty() ? v.toString() : dec;
    }
    case GridColumnKind::Date: {
      const QDateTime dt = GridFormat::toDateTime(v);
      return dt.isValid() ? dt.date().toString(Qt::ISODate) : v.toString();
    }
    case GridColumnKind::Time: {
      const QDateTime dt = GridFormat::toDateTime(v);
      return dt.isValid() ? dt.time().toString(QStringLiteral("HH:mm:ss")) : v.toString();
    }
    case GridColumnKind::DateTime: {
      const QDateTime dt = GridFormat::toDateTime(v);
      return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : v.toString();
    }
    case GridColumnKind::Bool: {
      bool ok = false;
      const bool b = GridFormat::toBool(v, &ok);
      return ok ? (b ? QStringLiteral("true") : QStringLiteral("false")) : v.toString();
    }
    default:
      return xmlSafe(v.toString());
  }
}

bool GridXmlWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  columns_ = columns;
  options_ = options;
  if (!open(QStringLiteral("UTF-8"), false, error)) return false;
  // Created after open has succeeded, because the stream writes straight to the device.
  xml_ = std::make_unique<QXmlStreamWriter>(device());
  xml_->setAutoFormatting(true);
  xml_->writeStartDocument();
  xml_->writeStartElement(QStringLiteral("Liste"));
  if (!options.title.isEmpty()) xml_->writeAttribute(QStringLiteral("Baslik"), xmlSafe(options.title));
  xml_->writeStartElement(QStringLiteral("Kolonlar"));
  names_.clear();
  for (const GridColumn& c : columns_) {
    // Different fields can end up with the same element name, also when only the case differs:
    // after "A B" has become "A_B", the field "a_b" becomes "a_b_".
    QString name = elementName(c.fieldName);
    while (names_.contains(name, Qt::CaseInsensitive)) name += QLatin1Char('_');
    names_ << name;
    xml_->writeEmptyElement(QStringLiteral("Kolon"));
    xml_->writeAttribute(QStringLiteral("Alan"), c.fieldName);
    // Written when the element name had to change, so that a reader can match the row elements to
    // the field.
    if (name != c.fieldName) xml_->writeAttribute(QStringLiteral("Eleman"), name);
    xml_->writeAttribute(QStringLiteral("Baslik"), xmlSafe(c.displayCaption()));
    xml_->writeAttribute(QStringLiteral("Tur"), gridColumnKindName(c.kind));
  }
  xml_->writeEndElement();
  xml_->writeStartElement(QStringLiteral("Satirlar"));
  if (xml_->hasError()) return ioError(error);
  return true;
}

bool GridXmlWriter::row(const QVariantList& values, QString* error) {
  xml_->writeStartElement(QStringLiteral("Satir"));
  for (int i = 0; i < columns_.size(); ++i) {
    // A list shorter than the columns yields an invalid value here, which is left out like a null.
    const QVariant& v = values.value(i);
    if (!v.isValid() || v.isNull()) continue;
    xml_->writeTextElement(names_[i], invariantText(v, columns_[i].kind));
  }
  xml_->writeEndElement();
  if (xml_->hasError()) return ioError(error);
  return true;
}

bool GridXmlWriter::finish(QString* error) {
  // Closes in reverse order of opening in begin.
  xml_->writeEndElement();  // Satirlar
  xml_->writeEndElement();  // Liste
  xml_->writeEndDocument();
  if (xml_->hasError()) return ioError(error);
  return commit(error);
}
