/*
 * Masks secret setting values between the dataset and the grid. Both data and flags ask gizliHucre
 * about the cell, so what is masked is also what cannot be edited. For a secret cell the text,
 * edit, tooltip and value roles go through Maskele; other roles and cells come from DDSetModel.
 */
#include "forms/std/GizliDegerModeli.h"

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/security/GizliAyarlar.h"

namespace {
const QString kSection = QStringLiteral("SECTIONSTR");
const QString kKey = QStringLiteral("KEYNAME");
}  // namespace

bool TGizliDegerModeli::DegerSutunu(const QString& field) { return GizliDegerSutunu(field); }

QVariant TGizliDegerModeli::Maskele(const QVariant& value, const QString* section, const QString* key) {
  bool masked = false;
  const QString text = GizliDegerMaskesi(TField::VariantIsNull(value) ? QString() : value.toString(), section, key, &masked);
  // An unmasked value goes back as it came, so numbers and dates keep their type.
  return masked ? QVariant(text) : value;
}

bool TGizliDegerModeli::gizliHucre(const QModelIndex& index) const {
  TDDSet* ds = dataSet();
  if (!ds || !index.isValid() || index.row() >= ds->RecordCount()) return false;
  const int fi = fieldIndex(index.column());
  if (fi < 0 || !DegerSutunu(ds->Fields(fi)->FieldName())) return false;
  TField* s = ds->FindField(kSection);
  TField* k = ds->FindField(kKey);
  // Without both columns the row cannot be judged, so the cell counts as secret.
  if (!s || !k) return true;
  return GizliAyarMi(ds->RowValue(index.row(), s->Index()).toString(), ds->RowValue(index.row(), k->Index()).toString());
}

QVariant TGizliDegerModeli::data(const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case ValueRole:
      if (gizliHucre(index)) return Maskele(DDSetModel::data(index, ValueRole), nullptr, nullptr);
      break;
    default:
      break;
  }
  return DDSetModel::data(index, role);
}

Qt::ItemFlags TGizliDegerModeli::flags(const QModelIndex& index) const {
  const Qt::ItemFlags f = DDSetModel::flags(index);
  return gizliHucre(index) ? f & ~Qt::ItemIsEditable : f;
}
