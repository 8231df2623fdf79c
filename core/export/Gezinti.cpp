#include "core/export/Gezinti.h"

#include "core/dialogs/FBekle.h"

TGezinti::TGezinti(TDDSet* ds, const QString& text, int step)
    : ds_(ds), text_(text), step_(step), total_(ds->RecordCount()), progress_(total_ > step) {
  ds_->DisableControls();
  bm_ = ds_->GetBookmark();
  if (progress_) BekleGoster(text_);
}

TGezinti::~TGezinti() {
  if (bm_ && ds_->BookmarkValid(bm_)) ds_->GotoBookmark(bm_);
  ds_->EnableControls();
  if (progress_) BekleKapat();
}

void TGezinti::goster() { BekleMesajiDegistir(QStringLiteral("%1: %2 / %3").arg(text_).arg(done_).arg(total_)); }
