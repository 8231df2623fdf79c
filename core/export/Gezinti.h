#pragma once
// A walk of an export over every row of a dataset: the bound controls off and the row the
// user stood on kept, both given back in every case; long walks show their progress in the
// wait form.
#include <QString>

#include "core/data/DDSet.h"

class TGezinti {
 public:
  // text: the wait form's text ("<text>: 10000 / 90000"), shown from `step` rows on.
  TGezinti(TDDSet* ds, const QString& text, int step);
  ~TGezinti();
  TGezinti(const TGezinti&) = delete;
  TGezinti& operator=(const TGezinti&) = delete;
  // After each row written.
  void ilerle() {
    if (progress_ && ++done_ % step_ == 0) goster();
  }

 private:
  void goster();
  TDDSet* ds_;
  TDDSet::TBookmark bm_;
  QString text_;
  int step_;
  int total_;
  int done_ = 0;
  bool progress_;
};
