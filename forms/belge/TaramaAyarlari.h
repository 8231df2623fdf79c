#pragma once
// The settings dialog of a scan source, made from its option descriptors: lists as
// combos, ranges as spin boxes, switches as check boxes, texts as edits; options the
// device does not let software set are shown disabled. Enter confirms, Escape cancels.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include "platform/scan/Tarayici.h"

class TTaramaAyarlari : public QDialog {
  Q_OBJECT
 public:
  // values: the choices made earlier, shown in place of the defaults.
  TTaramaAyarlari(const QList<TaramaSecenegi>& options, const QVariantMap& values, QWidget* parent = nullptr);
  // The values that differ from the device's defaults.
  QVariantMap Degerler() const;

 private:
  QList<TaramaSecenegi> options_;
  QHash<QString, QWidget*> editors_;
};
