#pragma once
// A walk of an export over every row of a dataset: the bound controls off and the row the
// user stood on kept, both given back in every case; long walks show their progress in the
// wait form. A list over the settings table gives a secret's value masked, as on screen.
#include <QString>

#include "core/data/DDSet.h"

class TGezinti {
 public:
  // text: the wait form's text ("<text>: 10000 / 90000"), shown from `step` rows on.
  TGezinti(TDDSet* ds, const QString& text, int step);
  ~TGezinti();
  TGezinti(const TGezinti&) = delete;
  TGezinti& operator=(const TGezinti&) = delete;
  // The value of field k in the current row as an export writes it; masked is set when it
  // is a secret's mask.
  QVariant deger(int k, bool* masked = nullptr) const {
    if (masked) *masked = false;
    if (k != valueField_) return ds_->value(k);
    return maskele(masked);
  }
  // The field whose value may be a secret's (deger masks it), or -1.
  int gizliAlan() const { return valueField_; }
  // After each row written.
  void ilerle() {
    if (progress_ && ++done_ % step_ == 0) goster();
  }

 private:
  void goster();
  QVariant maskele(bool* masked) const;
  int valueField_ = -1, sectionField_ = -1, keyField_ = -1;
  TDDSet* ds_;
  TDDSet::TBookmark bm_ = 0;
  int recNo_ = 0;
  QString text_;
  int step_;
  int total_;
  int done_ = 0;
  bool progress_;
};
