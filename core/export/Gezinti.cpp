/*
 * Walks a dataset for an export: the constructor finds the columns it needs, switches the bound
 * controls off and notes the current row, and the destructor undoes this even when the export
 * leaves by an exception. In between, deger sends the value column through maskele, and ilerle
 * counts rows and calls goster.
 */
#include "core/export/Gezinti.h"

#include "core/data/Field.h"
#include "core/dialogs/FBekle.h"
#include "core/security/GizliAyarlar.h"

TGezinti::TGezinti(TDDSet* ds, const QString& text, int step)
    : ds_(ds), text_(text), step_(step), total_(ds->RecordCount()), progress_(total_ > step) {
  for (int k = 0; k < ds_->FieldCount(); ++k) {
    const QString name = ds_->Fields(k)->FieldName();
    if (GizliDegerSutunu(name)) valueField_ = k;
    if (name.compare(QLatin1String("SECTIONSTR"), Qt::CaseInsensitive) == 0) sectionField_ = k;
    if (name.compare(QLatin1String("KEYNAME"), Qt::CaseInsensitive) == 0) keyField_ = k;
  }
  ds_->DisableControls();
  // A list read in windows comes back to its position: a bookmark handed out would make
  // every row the walk reads look for its key once the bookmark's window went.
  if (ds_->Windowed()) recNo_ = ds_->RecNo();
  else bm_ = ds_->GetBookmark();
  if (progress_) BekleGoster(text_);
}

TGezinti::~TGezinti() {
  // The row is restored before the controls come back on, so they show the user's row, not the
  // walk's last.
  if (recNo_ > 0) ds_->SetRecNo(recNo_);
  else if (bm_ && ds_->BookmarkValid(bm_)) ds_->GotoBookmark(bm_);
  ds_->EnableControls();
  if (progress_) BekleKapat();
}

void TGezinti::goster() { BekleMesajiDegistir(QStringLiteral("%1: %2 / %3").arg(text_).arg(done_).arg(total_)); }

QVariant TGezinti::maskele(bool* masked) const {
  const QVariant v = ds_->value(valueField_);
  bool m = false;
  QString text;
  if (sectionField_ < 0 || keyField_ < 0) {
    text = GizliDegerMaskesi(TField::ToText(v), nullptr, nullptr, &m);
  } else {
    const QString section = TField::ToText(ds_->value(sectionField_)), key = TField::ToText(ds_->value(keyField_));
    text = GizliDegerMaskesi(TField::ToText(v), &section, &key, &m);
  }
  if (masked) *masked = m;
  // An unmasked value keeps its own type; a mask is text.
  return m ? QVariant(text) : v;
}
