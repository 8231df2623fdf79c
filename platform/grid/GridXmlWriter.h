#pragma once
// XML for other programs: the columns with their kinds, then one element per row with
// one child per field, values in invariant form (decimal point, ISO dates, true/false);
// a null value has no element.
//   <Liste Baslik="..."><Kolonlar><Kolon Alan="ADI" Baslik="Adı" Tur="text"/>...</Kolonlar>
//   <Satirlar><Satir><ADI>Çağrı</ADI><TUTAR>12.5</TUTAR></Satir>...</Satirlar></Liste>
#include <QXmlStreamWriter>
#include <memory>

#include "platform/grid/detail/GridFileWriter.h"

class GridXmlWriter : public GridFileWriter {
 public:
  explicit GridXmlWriter(const QString& path) : GridFileWriter(path) {}
  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;

  // A field name as an element name (letters, digits, "_", "-", "."; never a leading digit).
  static QString elementName(const QString& field);
  // A value in the invariant form the file uses; empty for null.
  static QString invariantText(const QVariant& v, GridColumnKind kind);

 private:
  std::unique_ptr<QXmlStreamWriter> xml_;
  QStringList names_;
};
