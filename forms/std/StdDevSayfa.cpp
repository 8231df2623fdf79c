// TFStdDev: going back, record navigation, the form's keys and the view options.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMetaProperty>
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
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/util/Utils.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

// Settles unsaved work around record moves, page changes and closing, and routes the form's keys.
// Sayfa() gives the page in front: 0 is the list, 1 the record page and 2 the detail page. The
// four record moves share kaydaGit, which ends an open edit, moves tGrid and then runs
// tDBGAfterScroll, so the counter, the arrows and the page in front follow the list. sayfaKaydi_
// keeps the bookmark of the record seen last and decides whether a page is read again. FormKeyDown
// tests its keys in a fixed order and returns true for a key it has used up.
bool TFStdDev::HafizadaKalsin() {
  return ConfigOku(QStringLiteral("Sistem"), QString::fromUtf8("Formlar Kapata Bastıgında Hafizada Kalsın"),
                   QStringLiteral("1")) == QLatin1String("1");
}

namespace {
// A widget counts as inside itself, so the focus on a grid's view and the focus on an editor
// within that view both match. Null on either side gives false.
bool icinde(const QWidget* w, const QWidget* container) {
  return w && container && (w == container || container->isAncestorOf(w));
}

// Calls fn when the watched control loses the focus.
class CikisFiltresi : public QObject {
 public:
  // The watched widget becomes the parent, so the filter is destroyed together with it and needs
  // no owner of its own.
  CikisFiltresi(QWidget* w, std::function<void(QWidget*)> fn) : QObject(w), fn_(std::move(fn)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Qt does not support exceptions travelling through its event delivery, hence the Guarded call
    // around fn_.
    if (e->type() == QEvent::FocusOut && o->isWidgetType()) Guarded([&] { fn_(static_cast<QWidget*>(o)); });
    // False lets the control handle its own FocusOut as well; true would swallow the event.
    return false;
  }

 private:
  std::function<void(QWidget*)> fn_;
};
}  // namespace

// BMBarDBNav and cxStdGrid must exist before this runs: the actions go onto the bar and one option
// is read from the grid. The order of the addAction calls is the order of the buttons.
void TFStdDev::sayfaAksiyonlariKur() {
  ADgeri = aksiyon("ADgeri", QStringLiteral("Geri"), &TFStdDev::ADgeriExecute);
  ADYenile = aksiyon("ADYenile", QStringLiteral("Yenile"), &TFStdDev::ADYenileExecute);
  AIlkKayit = aksiyon("AIlkKayit", QStringLiteral("Ilk Kayit"), &TFStdDev::AIlkKayitExecute);
  AOnceki = aksiyon("AOnceki", QString::fromUtf8("Önceki"), &TFStdDev::AOncekiExecute);
  ASonraki = aksiyon("ASonraki", QStringLiteral("Sonraki"), &TFStdDev::ASonrakiExecute);
  ASonKayit = aksiyon("ASonKayit", QStringLiteral("Son Kayit"), &TFStdDev::ASonKayitExecute);
  AGruplama = aksiyon("AGruplama", QStringLiteral("Gruplama"), &TFStdDev::AGruplamaExecute);
  AAltBilgi = aksiyon("AAltBilgi", QStringLiteral("Liste Alt Bilgi"), &TFStdDev::AAltBilgiExecute);
  AGrupAltBilgi = aksiyon("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"), &TFStdDev::AGrupAltBilgiExecute);
  AGFilitre = aksiyon("AGFilitre", QStringLiteral("Ek Filitre"), &TFStdDev::AGFilitreExecute);
  AOtoKolonGenis = aksiyon("AOtoKolonGenis", QString::fromUtf8("Otomatik Kolon Genişliği Ver"), &TFStdDev::AOtoKolonGenisExecute);
  AEkranaSig = aksiyon("AEkranaSig", QString::fromUtf8("Tüm Kolonları Ekrana Sığdır"), &TFStdDev::AEkranaSigExecute);
  ATumunuSec = aksiyon("ATumunuSec", QString::fromUtf8("Listedeki Tüm Kayıtları Seç"), &TFStdDev::ATumunuSecExecute);
  ATumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  ATumBirak = aksiyon("ATumBirak", QString::fromUtf8("Tüm Seçimleri Kaldır"), &TFStdDev::ATumBirakExecute);

  for (QAction* a : {AIlkKayit, AOnceki, ASonraki, ASonKayit}) BMBarDBNav->addAction(a);
  BMBarDBNav->addSeparator();
  // The bottom-bar toggles: down while their option is on.
  struct Dugme {
    QAction* a;
    const char* name;
  } const dugmeler[] = {{AGruplama, "BBGruplama"}, {AAltBilgi, "BBAltBilgi"}, {AGrupAltBilgi, "BBGrupAltBilgi"}, {AGFilitre, "BBGFilitre"}};
  for (const Dugme& d : dugmeler) {
    // A checkable action flips its state before it reports the click, so the Execute methods can
    // read isChecked() as the new setting.
    d.a->setCheckable(true);
    BMBarDBNav->addAction(d.a);
    // The bar makes the button in addAction, so widgetForAction finds it only after the line
    // above.
    if (QWidget* w = BMBarDBNav->widgetForAction(d.a)) w->setObjectName(QString::fromLatin1(d.name));
  }
  // Taken from the grid, so that the first click turns the footers the other way from what the
  // list shows.
  AGrupAltBilgi->setChecked(cxStdGrid->groupFootersVisible());
  for (QAction* a : {AOtoKolonGenis, AEkranaSig, ATumunuSec, ATumBirak}) BMBarDBNav->addAction(a);
  BMBarDBNav->addAction(ADgeri);
  BMBarDBNav->addAction(ADYenile);
  // PCChange shows these two on the detail page and hides them again on the others.
  ADgeri->setVisible(false);
  ADYenile->setVisible(false);
}

// The grid the column and selection options act on. The record page gives null unless its own grid
// is visible, so callers test the result before using it.
DataGrid* TFStdDev::AktifGrid() const {
  switch (Sayfa()) {
    case 1: return cxStdRGrid && cxStdRGrid->isVisible() ? cxStdRGrid : nullptr;
    case 2: return cxStdDGrid;
    default: return cxStdGrid;
  }
}

// ---------------------------------------------------------------- going back

void TFStdDev::ADgeriExecute() {
  // With AP at 2 there is no step back to the list: the form itself is closed or hidden below.
  if (AP != 2) {
    SayfaGoster(0);
    // PCChange works from Sayfa(), so the page has to be switched first.
    PCChange();
    cxStdGrid->setFocus();
    return;
  }
  // Hiding is for a top-level window that is not modal, and then only with the setting on. In the
  // other cases the form closes with the result 1.
  if (Modal || !isWindow() || !HafizadaKalsin()) {
    formuKapat(1);
    return;
  }
  // hide() sends no close event, so the datasets stay open for the next show.
  hide();
}

void TFStdDev::ADYenileExecute() {
  // Without a detail dataset there is nothing to read again. Otherwise closing and opening fetches
  // the rows anew.
  if (!tDetay) return;
  tDetay->Close();
  tDetay->Open();
}

// ---------------------------------------------------------------- navigation

void TFStdDev::kaydaGit(const std::function<void(TDDSet&)>& move) {
  // Without an open list the move is not tried at all.
  if (!tGrid || !tGrid->Active()) return;
  if (tGrid->state() != TDDSet::dsBrowse) {
    tGrid->UpdateRecord();  // what the record page's editors hold
    // Asked after UpdateRecord, because a value still in an editor does not count as a change
    // until it is handed over. An edit without any change is cancelled with no question.
    if (tGrid->Modified()) {
      if (Onayla(QString::fromUtf8("Kaydedilmemiş değişiklikler var. Kaydedilsin mi?"))) {
        Browser = true;
        // The destructor puts Browser back to false even when AKaydetExecute throws. Such an
        // exception also leaves kaydaGit, so the list stays on the record that could not be saved.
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
  // The dataset has moved, the grid has not: its selection is cleared and set again to the row the
  // dataset reports. A negative row means there is none, and the grid is then left without a
  // selection.
  const int row = tGrid->CurrentRow();
  cxStdGrid->clearSelection();
  if (row >= 0) cxStdGrid->setCurrentRow(row);
  sayfaKaydi_ = 0;  // the pages are read again, also where the move went nowhere
  tDBGAfterScroll();
  // The pages may have been read again just now, so the focus is set last.
  if (Sayfa() == 1) kayitSayfasinaOdaklan();
}

void TFStdDev::AOncekiExecute() { kaydaGit([](TDDSet& d) { d.Prior(); }); }
void TFStdDev::AIlkKayitExecute() { kaydaGit([](TDDSet& d) { d.First(); }); }
void TFStdDev::ASonKayitExecute() { kaydaGit([](TDDSet& d) { d.Last(); }); }

void TFStdDev::ASonrakiExecute() {
  kaydaGit([](TDDSet& d) { d.Next(); });
  // Outside the list the caption can show a field of the record, so it is built again from the
  // record moved to.
  if (Sayfa() != 0) mnuFormCaption->setText(CTSD_Olustur());
}

void TFStdDev::gezinmeleriGuncelle() {
  // A closed or empty list gives row -1 and count 0, which turns all four moves off.
  const bool acik = tGrid && tGrid->Active() && !tGrid->IsEmpty();
  const int row = acik ? tGrid->CurrentRow() : -1;
  const int n = acik ? tGrid->RecordCount() : 0;
  AIlkKayit->setEnabled(acik && row > 0);
  AOnceki->setEnabled(acik && row > 0);
  // Rows count from 0, so the last one is n - 1. With 5 records and row 4, 4 < 4 is false: Next
  // and Last go off while First and Previous stay on. A single record turns all four off.
  ASonraki->setEnabled(acik && row >= 0 && row < n - 1);
  ASonKayit->setEnabled(acik && row >= 0 && row < n - 1);
}

// The counter and the arrows are refreshed on every call, the page in front only when the bookmark
// has changed.
void TFStdDev::tDBGAfterScroll() {
  RecordNoShow();
  gezinmeleriGuncelle();
  if (!tGrid || !tGrid->Active()) return;
  // The page in front follows another list record only: a row saved into its place, or the
  // list read again around it, keeps the record and what is typed on its pages.
  const qint64 kayit = tGrid->GetBookmark();
  const bool baskaKayit = kayit != sayfaKaydi_;
  // Stored before the tests below, so the next call compares with this record even if the page was
  // not read again for it.
  sayfaKaydi_ = kayit;
  if (!baskaKayit || tGrid->state() != TDDSet::dsBrowse || listeYukleniyor_) return;
  const int p = Sayfa();
  if (p == 1 && FtRec) {
    // This has to come before Close, while FtRec still holds its rows.
    kayitBekleyenleriniSor();
    FtRec->Close();
    FtRec->Open();
  } else if (p == 2 && tDetay && tDetay->Active()) {
    // A detail dataset that is not open stays closed here; PCChange opens it when its page is
    // entered.
    tDetay->Close();
    tDetay->Open();
  }
}

// ---------------------------------------------------------------- keys

bool TFStdDev::listeEnter(QKeyEvent* e) {
  // Called for Enter inside the list's view. False leaves the key to the grid.
  GridView* v = cxStdGrid->view();
  QWidget* fw = QApplication::focusWidget();
  // Editing with the focus somewhere other than the view means that a cell editor has it.
  if (v->isEditing() && fw != v) {
    // Enter in the editor of the last column hands the value over and opens a new row.
    const QModelIndex cur = v->currentIndex();
    int last = -1;
    // The order on the screen can differ from the logical one, so the search runs over visual
    // positions from the right and skips hidden columns. With the visual order 0, 2, 1 and logical
    // column 1 hidden, position 2 is passed over and position 1 gives last = 2.
    for (int vis = v->horizontalHeader()->count() - 1; vis >= 0 && last < 0; --vis) {
      const int logical = v->horizontalHeader()->logicalIndex(vis);
      if (!v->isColumnHidden(logical)) last = logical;
    }
    if (!cur.isValid() || cur.column() != last || Sayfa() != 0) return false;
    v->setFocus();  // the editor posts its value as it loses the focus
    // Comes after the focus change, so the value of the old row has been handed over before the
    // new row opens.
    AEkleExecute();
    return true;
  }
  if (Sayfa() != 0 || e->modifiers() & Qt::ShiftModifier) return false;
  const int row = cxStdGrid->currentRow();
  // With GridEnterIleYenile on, Enter opens the current record for change. It needs a selected
  // row, and a list opened for choosing keeps its Enter.
  if (FSDM && FSDM->GridEnterIleYenile && cxStdGrid->selectedCount() > 0 && row >= 0 && !SecModu) {
    AYenileExecute();
    return true;
  }
  if (SecModu) return false;  // Enter chooses
  const QModelIndex cur = v->currentIndex();
  if (cur.isValid() && (v->model()->flags(cur) & Qt::ItemIsEditable)) return false;  // edits in place
  // Nothing to edit, open or choose: the counter is refreshed and the key is used up.
  RecordNoShow();
  return true;
}

// The order of the tests matters. The filter row is let out before the combo, Delete and Enter
// branches, and the grids are dealt with before the general Enter that moves to the next field.
bool TFStdDev::FormKeyDown(QKeyEvent* e) {
  QWidget* fw = QApplication::focusWidget();
  if (fw && !fw->objectName().isEmpty()) DurumYaz(fw->objectName(), 0);
  // Keys of the number pad carry KeypadModifier. Without it they compare like their twins, so
  // Delete on the pad also matches NoModifier.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_F12) {
    HesapMakinesiAcYoksaSoyle();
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
  // By default a closed combo box changes its value on Up and Down. Opening the list instead
  // leaves the value alone until one is picked.
  if (combo && (key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier && combo->isEnabled()) {
    combo->showPopup();
    return true;
  }
  // A read-only list offers no add, change, copy or delete; their keys say why.
  if (mods == Qt::AltModifier && Sayfa() == 0 && tGrid && tGrid->Active() &&
      (tGrid->LockType == ltReadOnly || tGrid->eAllowedUpdateKinds == TUpdateKinds()) &&
      (key == Qt::Key_E || key == Qt::Key_S || (key == Qt::Key_Y && !SaltOkunurKayitGoster) || key == Qt::Key_O ||
       key == Qt::Key_K))
    HataGoster(QString::fromUtf8("Bu liste yalnızca okunur: kayıt eklenemez, değiştirilemez, kopyalanamaz ve "
                                 "silinemez."));
  // Only the plain key. A false result leaves Delete to the focused control, so text editors keep
  // it.
  if (key == Qt::Key_Delete && mods == Qt::NoModifier) return aramaAlaniniBosalt(e);
  // An editor takes Ctrl+Insert as copy before the shortcut sees it: save and new on the
  // record page whatever holds the focus.
  if (key == Qt::Key_Insert && mods == Qt::ControlModifier && Sayfa() == 1) {
    // trigger() does nothing on a disabled action. The key is used up either way, so the editor
    // does not get it as copy.
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuKaydetYeni"))) a->trigger();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Shift is let through here, because Shift+Enter goes back one control further down.
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
  // A grid's new-row line takes Enter as its click.
  if (fw && (fw == cxStdGrid->newItemRow() || (cxStdDGrid && fw == cxStdDGrid->newItemRow()))) return false;
  if (icinde(fw, cxStdGrid->view())) return listeEnter(e);
  if (cxStdDGrid && icinde(fw, cxStdDGrid->view())) {
    // On the detail page Enter needs a selected detail row and also a current row in the list.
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
  // While the list of the combo is open, Enter belongs to it and picks the entry.
  if (combo && combo->view() && combo->view()->isVisible()) return false;
  if (mods & Qt::ShiftModifier) return focusNextPrevChild(false);
  return ML->EnterIleIlerle(e);
}

// ---------------------------------------------------------------- view options

void TFStdDev::AGruplamaExecute() {
  const bool on = AGruplama->isChecked();
  cxStdGrid->setGroupByBoxVisible(on);
  // Hiding the box also ends the grouping; otherwise the list would stay grouped with no box to
  // undo it in.
  if (!on) cxStdGrid->setGroupFields({});
}

void TFStdDev::AAltBilgiExecute() { cxStdGrid->setFooterVisible(AAltBilgi->isChecked()); }

void TFStdDev::AGrupAltBilgiExecute() { cxStdGrid->setGroupFootersVisible(AGrupAltBilgi->isChecked()); }

void TFStdDev::AGFilitreExecute() { cxStdGrid->setFilterBoxAlwaysVisible(AGFilitre->isChecked()); }

void TFStdDev::AOtoKolonGenisExecute() {
  if (DataGrid* g = AktifGrid()) g->bestFitColumns();
}

void TFStdDev::AEkranaSigExecute() {
  // The present setting is read from the grid and turned round, so a second click restores the
  // first state.
  if (DataGrid* g = AktifGrid()) g->setAutoColumnWidth(!g->autoColumnWidth());
}

void TFStdDev::ATumunuSecExecute() {
  if (DataGrid* g = AktifGrid()) g->selectAll();
}

void TFStdDev::ATumBirakExecute() {
  if (DataGrid* g = AktifGrid()) g->clearSelection();
}

// Works on the list whatever page is in front, unlike ATumunuSecExecute, which asks AktifGrid.
void TFStdDev::HepsiniSe1Click() { cxStdGrid->selectAll(); }

void TFStdDev::cxBtnHazirlaClick() { ADYenileExecute(); }

// Column widths and the filter row of the record grid; the detail grid has the widths only.
void TFStdDev::RDBDNavigatorButtonsButtonClick(int button) {
  // SayfalariDuzenle sets this pointer to null when it removes the record page.
  if (!cxStdRGrid) return;
  if (button == 13) cxStdRGrid->setAutoColumnWidth(!cxStdRGrid->autoColumnWidth());
  else if (button == 15) cxStdRGrid->setFilterRowVisible(!cxStdRGrid->filterRowVisible());
}

void TFStdDev::DBDNavigatorButtonsButtonClick(int button) {
  if (cxStdDGrid && button == 13) cxStdDGrid->setAutoColumnWidth(!cxStdDGrid->autoColumnWidth());
}

// ---------------------------------------------------------------- closing

bool TFStdDev::FormCloseQuery() {
  // Changes kept on the client for their cached update count as pending too.
  auto bekleyen = [](TDDSet* ds) { return ds && ds->Active() && ds->LockType == ltBatchOptimistic && ds->HasChanges(); };
  // Three kinds of unsaved work are looked for: a list row in edit, a record row in edit, and
  // batch changes already posted but not yet written. With none of them the form closes without a
  // question.
  const bool liste = tGrid && tGrid->Active() && tGrid->state() != TDDSet::dsBrowse;
  const bool kayit = FtRec && FtRec->Active() && FtRec->state() != TDDSet::dsBrowse;
  const bool toplu = bekleyen(tGrid) || bekleyen(FtRec);
  if (!liste && !kayit && !toplu) return true;
  if (liste) tGrid->UpdateRecord();  // what the editors hold
  if (Onayla(QString::fromUtf8("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
    // Saved through the checks; a refused save keeps the form open with the change.
    try {
      // Runs before the first Post, so a mandatory field that stops the save by an exception
      // leaves nothing written.
      ZorunluAlanKontrol();
      if (liste) {
        // EAbort goes on unchanged to the outer handler, which keeps the form open without a
        // message. Other errors go through postHatasi first.
        try {
          tGrid->Post();
        } catch (const EAbort&) {
          throw;
        } catch (const std::exception& e) {
          postHatasi(e);
        }
      }
      // The state is tested again instead of using kayit, since posting the list may have changed
      // it.
      if (FtRec && FtRec->Active() && FtRec->state() != TDDSet::dsBrowse) FtRec->Post();
      // Comes after both posts: a posted row of a batch dataset is still held on the client and
      // has to be written with the others.
      for (TDDSet* ds : {tGrid, FtRec})
        if (bekleyen(ds)) bekleyenleriYaz(ds, false);
      UpdateBatch_DigerDetayTablolar();
    } catch (const EAbort&) {
      return false;
    } catch (const std::exception& e) {
      HataMesaji(HataMetni(e) + QString::fromUtf8(" : Kayıt Yapılamadı."));
      return false;
    }
    return true;
  }
  // On the record page a refused save is confirmed a second time. No keeps the form open with the
  // change still in it.
  if (Sayfa() == 1 && !Onayla(QString::fromUtf8("Kaydetmeden kapatıyorsunuz. Emin misiniz?"))) return false;
  for (TDDSet* ds : {FtRec, tGrid}) {
    if (!ds || !ds->Active()) continue;
    // CancelBatch drops all the changes held on the client, Cancel only the row being edited.
    if (ds->LockType == ltBatchOptimistic) ds->CancelBatch();
    else if (ds->state() != TDDSet::dsBrowse) ds->Cancel();
  }
  CancelBatch_DigerDetayTablolar();
  return true;
}

// ---------------------------------------------------------------- Delete on lookup controls

// Emptying a field is a change like any other: the change right (the add right on a new
// row), a writable field and no mandatory field.
bool TFStdDev::AlanDegistirilebilir(TDDSet* ds, TField* f) {
  const bool yeni = ds->state() == TDDSet::dsInsert;
  if (yeni ? !YetkiEkle : !YetkiYenile) {
    HataMesaji(QStringLiteral("Yetkiniz Yok"));
    return false;
  }
  // Three causes share this message: the dataset cannot be modified, the field is marked
  // read-only, or it is not an fkData field.
  if (!ds->CanModify() || f->ReadOnly || f->FieldKind != fkData) {
    HataMesaji(QStringLiteral("Sadece Okuma Modu"));
    return false;
  }
  return true;
}

bool TFStdDev::alanBosaltilabilir(TDDSet* ds, TField* f) {
  if (!AlanDegistirilebilir(ds, f)) return false;
  const QStringList zorunlu = ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts);
  // A field is mandatory by its own flag or by its name in ZorunluAlan. The names are trimmed and
  // compared without regard to case, so "KOD, Adi" also covers a field called ADI.
  bool mecburi = f->Required;
  for (const QString& z : zorunlu) mecburi = mecburi || z.trimmed().compare(f->FieldName(), Qt::CaseInsensitive) == 0;
  if (mecburi) {
    HataMesaji(MetinFormatla(
        QString::fromUtf8("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
        {f->DisplayName()}));
    return false;
  }
  return true;
}

// True means the key is used up, also where emptying was refused with a message. False leaves
// Delete to the control.
bool TFStdDev::aramaAlaniniBosalt(QKeyEvent* e) {
  Q_UNUSED(e)
  QWidget* fw = QApplication::focusWidget();
  if (!fw) return false;
  auto* combo = qobject_cast<QComboBox*>(fw);
  if (!combo && fw->parentWidget()) combo = qobject_cast<QComboBox*>(fw->parentWidget());
  auto bosalt = [this](TDDSet* ds, TField* f) {
    if (!alanBosaltilabilir(ds, f)) return;
    // A field can be cleared only in an open edit; a new or changed row already has one.
    if (ds->state() == TDDSet::dsBrowse) ds->Edit();
    f->Clear();
  };
  if (combo) {
    FieldBinder* b = FieldBinder::of(combo);
    if (!b) {
      // An editable combo can hold typed text while its index is -1, so both have to be empty
      // before the key is passed on.
      if (combo->currentIndex() < 0 && combo->currentText().isEmpty()) return false;
      combo->setCurrentIndex(-1);
      if (combo->isEditable()) combo->setEditText(QString());
      combo->showPopup();
      return true;
    }
    TDDSet* ds = b->dataSet();
    TField* f = ds && ds->Active() ? ds->FindField(b->fieldNameOf(combo)) : nullptr;
    // An empty field has nothing to clear, and other kinds than fkData are not stored from here.
    if (!f || f->IsNull() || f->FieldKind != fkData) return false;
    bosalt(ds, f);
    return true;
  }
  for (DataGrid* g : {cxStdGrid, cxStdRGrid, cxStdDGrid}) {
    if (!g || !icinde(fw, g->view())) continue;
    // Inside a cell editor Delete removes characters, not the value of the field.
    if (g->view()->isEditing() && fw != g->view()) return false;
    const QModelIndex cur = g->view()->currentIndex();
    const QList<GridColumn> cols = g->columns();
    if (!cur.isValid() || cur.column() < 0 || cur.column() >= cols.size()) return false;
    const GridColumn& col = cols[cur.column()];
    auto* m = qobject_cast<DDSetModel*>(g->model());
    const int row = g->currentRow();
    if (col.kind != GridColumnKind::Lookup || !m || !m->dataSet() || row < 0) return false;
    TDDSet* ds = m->dataSet();
    // Clearing works on the dataset's current record. If that is not the grid's row, it is moved
    // first, or another record would be emptied.
    if (ds->CurrentRow() != row) m->setCurrentRow(row);
    TField* f = ds->FindField(col.fieldName);
    if (!f || f->IsNull() || f->FieldKind != fkData) return false;
    bosalt(ds, f);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- solar dates

void TFStdDev::semsiTarihleriBagla() {
  for (QWidget* picker : ML->SemsiTakvim) {
    // FormShow calls this on every show. The property marks pickers that already have their
    // filter, so a date is not stored twice on one exit.
    if (!picker || picker->property("_stdDevExit").toBool()) continue;
    picker->setProperty("_stdDevExit", true);
    picker->installEventFilter(new CikisFiltresi(picker, [this](QWidget* w) { PersianDateExit(w); }));
  }
}

void TFStdDev::PersianDateExit(QWidget* picker) {
  // The picker turns its solar text into the civil date it holds; nothing to store without one.
  if (!picker || !tGrid || !tGrid->Active()) return;
  // The date is read through the widget's user property, so the picker's class need not be known.
  // A widget without one gives an invalid date and nothing is stored.
  const QMetaProperty up = picker->metaObject()->userProperty();
  const QDate d = up.isValid() ? up.read(picker).toDate() : QDate();
  if (!d.isValid()) return;
  // The picker's tooltip carries the name of the field it belongs to; a name the list does not
  // have ends the method here.
  TField* f = tGrid->FindField(picker->toolTip());
  if (!f) return;
  if (tGrid->state() == TDDSet::dsBrowse) tGrid->Edit();
  f->SetValue(QDateTime(d, QTime(0, 0)));
}
