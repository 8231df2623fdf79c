// TFStdDev: the focus leaving the detail grid and entering the record grid.
#include <QApplication>

#include "core/data/DDSet.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Errors.h"

namespace {
bool icinde(const QWidget* w, const QWidget* grid) {
  for (; w; w = w->parentWidget())
    if (w == grid) return true;
  return false;
}
}  // namespace

void TFStdDev::DBDExit() {
  if (detaySoruluyor_ || !tDetay || !tDetay->Active()) return;
  if (tDetay->state() != TDDSet::dsEdit && tDetay->state() != TDDSet::dsInsert) return;
  tDetay->UpdateRecord();
  if (!tDetay->Modified()) return;
  // Asked once per row: a No keeps what was typed without asking at every exit.
  if (detayHayir_ != 0 && tDetay->GetBookmark() == detayHayir_) return;
  detaySoruluyor_ = true;
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{detaySoruluyor_};
  if (Onayla(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?"))) {
    tDetay->Post();
    return;
  }
  detayHayir_ = tDetay->GetBookmark();
  if (!detayHayirBagi_)
    detayHayirBagi_ = connect(tDetay, &TDDSet::stateChanged, this, [this] {
      if (tDetay && tDetay->state() != TDDSet::dsEdit && tDetay->state() != TDDSet::dsInsert) detayHayir_ = 0;
    });
}

void TFStdDev::RDBDEnter() {
  if (!tGrid || tGrid->state() != TDDSet::dsInsert) return;
  auto geri = [this] {
    if (QWidget* w = QApplication::focusWidget(); w && icinde(w, cxStdRGrid)) focusPreviousChild();
  };
  try {
    ZorunluAlanKontrol();
    tGrid->Post();
  } catch (const EAbort&) {
    geri();
    throw;
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e));
    geri();
    return;
  }
  tGrid->Edit();
}

void TFStdDev::odakDegisti(QWidget* old, QWidget* now) {
  // Only moves inside this form: a question box taking the focus is no leaving.
  if (!now || now->window() != window()) return;
  if (cxStdDGrid && icinde(old, cxStdDGrid) && !icinde(now, cxStdDGrid)) DBDExit();
  if (cxStdRGrid && !icinde(old, cxStdRGrid) && icinde(now, cxStdRGrid)) RDBDEnter();
}
