#pragma once
// A list as the grid sees it where the list is over the settings table: a secret setting's
// value (VALUESTR of a row whose SECTIONSTR and KEYNAME name a secret, or of a row whose
// section and key the list does not carry) shows the mask, on screen, in the clipboard and
// in every export and printout, and is not edited in the grid. Lists of other tables pass
// through unchanged.
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"

class TGizliDegerModeli : public DDSetModel {
  Q_OBJECT
 public:
  using DDSetModel::DDSetModel;

  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The one rule every output passes: a value of the column named field, in a row whose
  // section and key are given (null pointers: the list does not carry them).
  static bool DegerSutunu(const QString& field);
  static QVariant Maskele(const QVariant& value, const QString* section, const QString* key);

 private:
  bool gizliHucre(const QModelIndex& index) const;
};
