// TFStdDev: going back, record navigation, the form's keys and the view options.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"

namespace {
bool hafizadaKalsin() {
  return ConfigOku(QStringLiteral("Sistem"), QString::fromUtf8("Formlar Kapata Bastıgında Hafizada Kalsın"),
                   QStringLiteral("1")) == QLatin1String("1");
}

bool icinde(const QWidget* w, const QWidget* container) {
  return w && container && (w == container || container->isAncestorOf(w));
}
}  // namespace

void TFStdDev::sayfaAksiyonlariKur() {
  auto make = [this](const char* name, const QString& caption, void (TFStdDev::*fn)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
    return a;
  };
  ADgeri = make("ADgeri", QStringLiteral("Geri"), &TFStdDev::ADgeriExecute);
  ADYenile = make("ADYenile", QStringLiteral("Yenile"), &TFStdDev::ADYenileExecute);
  AIlkKayit = make("AIlkKayit", QStringLiteral("Ilk Kayit"), &TFStdDev::AIlkKayitExecute);
  AOnceki = make("AOnceki", QString::fromUtf8("Önceki"), &TFStdDev::AOncekiExecute);
  ASonraki = make("ASonraki", QStringLiteral("Sonraki"), &TFStdDev::ASonrakiExecute);
  ASonKayit = make("ASonKayit", QStringLiteral("Son Kayit"), &TFStdDev::ASonKayitExecute);
  AGruplama = make("AGruplama", QStringLiteral("Gruplama"), &TFStdDev::AGruplamaExecute);
  AAltBilgi = make("AAltBilgi", QStringLiteral("Liste Alt Bilgi"), &TFStdDev::AAltBilgiExecute);
  AGrupAltBilgi = make("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"), &TFStdDev::AGrupAltBilgiExecute);
  AGFilitre = make("AGFilitre", QStringLiteral("Ek Filitre"), &TFStdDev::AGFilitreExecute);
  AOtoKolonGenis = make("AOtoKolonGenis", QString::fromUtf8("Otomatik Kolon Genişliği Ver"), &TFStdDev::AOtoKolonGenisExecute);
  AEkranaSig = make("AEkranaSig", QString::fromUtf8("Tüm Kolonları Ekrana Sığdır"), &TFStdDev::AEkranaSigExecute);
  ATumunuSec = make("ATumunuSec", QString::fromUtf8("Listedeki Tüm Kayıtları Seç"), &TFStdDev::ATumunuSecExecute);
  ATumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  ATumBirak = make("ATumBirak", QString::fromUtf8("Tüm Seçimleri Kaldır"), &TFStdDev::ATumBirakExecute);

  for (QAction* a : {AIlkKayit, AOnceki, ASonraki, ASonKayit}) BMBarDBNav->addAction(a);
  BMBarDBNav->addSeparator();
  // The bottom-bar toggles: down while their option is on.
  struct Dugme {
    QAction* a;
    const char* name;
  } const dugmeler[] = {{AGruplama, "BBGruplama"}, {AAltBilgi, "BBAltBilgi"}, {AGrupAltBilgi, "BBGrupAltBilgi"}, {AGFilitre, "BBGFilitre"}};
  for (const Dugme& d : dugmeler) {
    d.a->setCheckable(true);
    BMBarDBNav->addAction(d.a);
    if (QWidget* w = BMBarDBNav->widgetForAction(d.a)) w->setObjectName(QString::fromLatin1(d.name));
  }
  AGrupAltBilgi->setChecked(cxStdGrid->groupFootersVisible());
  for (QAction* a : {AOtoKolonGenis, AEkranaSig, ATumunuSec, ATumBirak}) BMBarDBNav->addAction(a);
  BMBarDBNav->addAction(ADgeri);
  BMBarDBNav->addAction(ADYenile);
  ADgeri->setVisible(false);
  ADYenile->setVisible(false);
}

DataGrid* TFStdDev::AktifGrid() const {
  switch (Sayfa()) {
    case 1: return cxStdRGrid && cxStdRGrid->isVisible() ? cxStdRGrid : nullptr;
    case 2: return cxStdDGrid;
    default: return cxStdGrid;
  }
}

// ---------------------------------------------------------------- going back

void TFStdDev::ADgeriExecute() {
  if (AP != 2) {
    SayfaGoster(0);
    PCChange();
    cxStdGrid->setFocus();
    return;
  }
  if (Modal || !isWindow() || !hafizadaKalsin()) {
    formuKapat(1);
    return;
  }
  hide();
}

void TFStdDev::ADYenileExecute() {
  if (!tDetay) return;
  tDetay->Close();
  tDetay->Open();
}

// ---------------------------------------------------------------- navigation

void TFStdDev::kaydaGit(const std::function<void(TDDSet&)>& move) {
  if (!tGrid || !tGrid->Active()) return;
  if (tGrid->state() != TDDSet::dsBrowse) {
    tGrid->UpdateRecord();  // what the record page's editors hold
    if (tGrid->Modified()) {
      if (Onayla(QString::fromUtf8("Kaydedilmemiş değişiklikler var. Kaydedilsin mi?"))) {
        Browser = true;
        struct Son {
          bool& b;
          ~Son() { b = false; }
        } son{Browser};
        AKaydetExecute();
      } else {
        tGrid->Cancel();
      }
    } else {
      tGrid->Cancel();
    }
  }
  move(*tGrid);
  const int row = tGrid->CurrentRow();
  cxStdGrid->clearSelection();
  if (row >= 0) cxStdGrid->setCurrentRow(row);
  tDBGAfterScroll();
  if (Sayfa() == 1) kayitSayfasinaOdaklan();
}

void TFStdDev::AOncekiExecute() { kaydaGit([](TDDSet& d) { d.Prior(); }); }
void TFStdDev::AIlkKayitExecute() { kaydaGit([](TDDSet& d) { d.First(); }); }
void TFStdDev::ASonKayitExecute() { kaydaGit([](TDDSet& d) { d.Last(); }); }

void TFStdDev::ASonrakiExecute() {
  kaydaGit([](TDDSet& d) { d.Next(); });
  if (Sayfa() != 0) mnuFormCaption->setText(CTSD_Olustur());
}

void TFStdDev::gezinmeleriGuncelle() {
  const bool acik = tGrid && tGrid->Active() && !tGrid->IsEmpty();
  const int row = acik ? tGrid->CurrentRow() : -1;
  const int n = acik ? tGrid->RecordCount() : 0;
  AIlkKayit->setEnabled(acik && row > 0);
  AOnceki->setEnabled(acik && row > 0);
  ASonraki->setEnabled(acik && row >= 0 && row < n - 1);
  ASonKayit->setEnabled(acik && row >= 0 && row < n - 1);
}

void TFStdDev::tDBGAfterScroll() {
  RecordNoShow();
  gezinmeleriGuncelle();
  if (!tGrid || !tGrid->Active() || tGrid->state() != TDDSet::dsBrowse) return;
  // The page in front follows the list record.
  const int p = Sayfa();
  if (p == 1 && FtRec) {
    FtRec->Close();
    FtRec->Open();
  } else if (p == 2 && tDetay && tDetay->Active()) {
    tDetay->Close();
    tDetay->Open();
  }
}

// ---------------------------------------------------------------- keys

bool TFStdDev::listeEnter(QKeyEvent* e) {
  GridView* v = cxStdGrid->view();
  QWidget* fw = QApplication::focusWidget();
  if (v->isEditing() && fw != v) {
    // Enter in the editor of the last column hands the value over and opens a new row.
    const QModelIndex cur = v->currentIndex();
    int last = -1;
    for (int vis = v->horizontalHeader()->count() - 1; vis >= 0 && last < 0; --vis) {
      const int logical = v->horizontalHeader()->logicalIndex(vis);
      if (!v->isColumnHidden(logical)) last = logical;
    }
    if (!cur.isValid() || cur.column() != last || Sayfa() != 0) return false;
    v->setFocus();  // the editor posts its value as it loses the focus
    AEkleExecute();
    return true;
  }
  if (Sayfa() != 0 || e->modifiers() & Qt::ShiftModifier) return false;
  const int row = cxStdGrid->currentRow();
  if (FSDM && FSDM->GridEnterIleYenile && cxStdGrid->selectedCount() > 0 && row >= 0 && !SecModu) {
    AYenileExecute();
    return true;
  }
  if (SecModu) return false;  // Enter chooses
  const QModelIndex cur = v->currentIndex();
  if (cur.isValid() && (v->model()->flags(cur) & Qt::ItemIsEditable)) return false;  // edits in place
  RecordNoShow();
  return true;
}

bool TFStdDev::FormKeyDown(QKeyEvent* e) {
  QWidget* fw = QApplication::focusWidget();
  if (fw && !fw->objectName().isEmpty()) DurumYaz(fw->objectName(), 0);
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_F12) {
    HesapMakinesiAc();
    return true;
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_F11) {
    if (FormKayitli(QStringLiteral("TFRehber"))) {
      QPointer<QWidget> ref;
      FormModalAc(QStringLiteral("TFRehber"), ref);
    } else {
      MesajGoster(QString::fromUtf8("Telefon rehberi bu kurulumda yok."));
    }
    return true;
  }
  // The filter row keeps its own keys (Enter applies, Up and Down step a date).
  for (QWidget* p = fw; p && p != this; p = p->parentWidget())
    if (qobject_cast<GridHeader*>(p)) return false;
  auto* combo = qobject_cast<QComboBox*>(fw);
  if (!combo && fw && fw->parentWidget()) combo = qobject_cast<QComboBox*>(fw->parentWidget());  // its line edit
  if (combo && (key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier && combo->isEnabled()) {
    combo->showPopup();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (icinde(fw, cxStdGrid->view())) return listeEnter(e);
  if (cxStdDGrid && icinde(fw, cxStdDGrid->view())) {
    if (Sayfa() == 2 && !cxStdDGrid->view()->isEditing() && FSDM && FSDM->GridEnterIleYenile &&
        cxStdDGrid->selectedCount() > 0 && cxStdGrid->currentRow() >= 0) {
      AYenileExecute();
      return true;
    }
    return false;
  }
  // Grids and multi-line editors keep their Enter; elsewhere Enter moves on.
  for (QWidget* p = fw; p && p != this; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p)) return false;
  if (combo && combo->view() && combo->view()->isVisible()) return false;
  if (mods & Qt::ShiftModifier) return focusNextPrevChild(false);
  return ML->EnterIleIlerle(e);
}

// ---------------------------------------------------------------- view options

void TFStdDev::AGruplamaExecute() {
  const bool on = AGruplama->isChecked();
  cxStdGrid->setGroupByBoxVisible(on);
  if (!on) cxStdGrid->setGroupFields({});
}

void TFStdDev::AAltBilgiExecute() { cxStdGrid->setFooterVisible(AAltBilgi->isChecked()); }

void TFStdDev::AGrupAltBilgiExecute() { cxStdGrid->setGroupFootersVisible(AGrupAltBilgi->isChecked()); }

void TFStdDev::AGFilitreExecute() { cxStdGrid->setFilterBoxAlwaysVisible(AGFilitre->isChecked()); }

void TFStdDev::AOtoKolonGenisExecute() {
  if (DataGrid* g = AktifGrid()) g->bestFitColumns();
}

void TFStdDev::AEkranaSigExecute() {
  if (DataGrid* g = AktifGrid()) g->setAutoColumnWidth(!g->autoColumnWidth());
}

void TFStdDev::ATumunuSecExecute() {
  if (DataGrid* g = AktifGrid()) g->selectAll();
}

void TFStdDev::ATumBirakExecute() {
  if (DataGrid* g = AktifGrid()) g->clearSelection();
}
