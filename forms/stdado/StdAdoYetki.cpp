// TFStdAdo: the rights of the form and its records, the selection, the record history and
// the rights editor. Every operation checks its right where it runs.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/LaterServices.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/KayitKopyalama.h"
#include "forms/std/KayitSilme.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"


// ---------------------------------------------------------------- rights

void TFStdAdo::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu) {
  // With rights control switched off the reading below is skipped, so all eight stay granted.
  YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = true;
  std::optional<QStringList> menu;
  bool menuOkundu = false;
  if (YetkiKontrolAktif) {
    DurumYaz(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC + QStringLiteral("  ve  ") + FC +
                 QStringLiteral(" Menu "),
             0);
    const int level = KullaniciSeviyesi;
    try {
      const std::optional<QStringList> row = FormYetkiSatiri(UG, FC);
      // A stored row decides alone, whatever the user's level: a row listing just SEC refuses EKLE
      // even at level 9. Without a row the level must be above the limit, so level 2 may add (2 >
      // 1) but not change (2 > 2), level 3 may also change, and deleting starts at level 4.
      auto hak = [&](const char* col, int minLevel) { return row ? row->contains(QLatin1String(col)) : level > minLevel; };
      YetkiEkle = hak("EKLE", 1);
      YetkiYenile = hak("YENILE", 2);
      YetkiSil = hak("SIL", 3);
      YetkiSec = hak("SEC", 1);
      YetkiCogalt = hak("COGALT", 1);
      YetkiYazdir = hak("YAZDIR", 1);
      YetkiRapor = hak("RAPOR", 1);
      YetkiDetay = hak("DETAY", 1);
      menu = FormYetkiSatiri(UG, FC + QStringLiteral(" MENU"));
      // Set once both rows have been read. It tells a form with no menu row, where the level
      // decides, from a read that failed, where the menu stays off.
      menuOkundu = true;
    } catch (const EAbort&) {
      // A broken-off read takes away the rights already given above, so no half-read set remains.
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
    } catch (const std::exception& e) {
      // A right that could not be read is no right.
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
      YetkiOkunamadi(UG, FC, HataMetni(e));
    }
  }
  // The buttons only show the rights. Keys can reach the same operations without them, which is
  // why yetkiGerek asks again where the work is done.
  NewRec->setEnabled(YetkiEkle);
  EditRec->setEnabled(YetkiYenile);
  DeleteRec->setEnabled(YetkiSil);
  SelectRec->setEnabled(YetkiSec);
  CloneRec->setEnabled(YetkiCogalt);
  PrintRec->setEnabled(YetkiYazdir);
  Report->setEnabled(YetkiRapor);
  // The detail page may have been removed, and then the right alone does not enable its button.
  BtnDetay->setEnabled(YetkiDetay && TSD);
  // The list is edited in place with the change right, also beside a record page; in
  // selection mode Enter chooses.
  cxDBG->setEditable(YetkiYenile && !ListedenGirisYok && !SecModu);
  if (SMenu && YetkiKontrolAktif) {
    static const char* const cols[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};
    const QList<QAction*> items = SMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
      bool on = false;
      // Menu items get their right by position, so their order has to match cols: item 3 goes by
      // SIL. From the tenth item on, RAPOR decides. If there is no menu row, level 2 and above get
      // the items.
      if (menuOkundu && menu) on = menu->contains(QLatin1String(i < 9 ? cols[i] : "RAPOR"));
      else if (menuOkundu) on = KullaniciSeviyesi >= 2;
      items[i]->setEnabled(on);
    }
  }
}

// Callers carry on with the operation right after this line, so a missing right has to leave by
// the exception from HataGoster.
void TFStdAdo::yetkiGerek(bool right) const {
  if (!right) HataGoster(DilCevir(QStringLiteral("Yetkiniz Yok")));
}

// ---------------------------------------------------------------- selection, history, rights editor

void TFStdAdo::HepsiniSe1Click() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty()) return;
  // The selection runs from the current row to the end, not from the top: on row 5 of 20 it takes
  // rows 5 to 19. With no current row, -1 becomes 0 and the whole list is taken.
  const int from = qMax(0, ds->CurrentRow());
  cxDBG->clearSelection();
  auto* sel = cxDBG->view()->selectionModel();
  auto* m = cxDBG->view()->model();
  if (!sel || !m) return;
  sel->select(QItemSelection(m->index(from, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TFStdAdo::LogImageClick() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty() || ds->FieldCount() == 0) return;
  if (!FormKayitli(QStringLiteral("TFLog"))) return KuruluDegil(QString::fromUtf8("Kayıt Tarihçesi (Log)"));
  QPointer<QWidget> ref;
  // The history is filtered by the value of the first field and the table name, so field 0 has to
  // be the record's key. Both values are quoted by SQLTirnak before they go into the condition.
  FormAc(QStringLiteral("TFLog"), ref, 0,
         QStringLiteral("KAYITNO=") + SQLTirnak(ds->Fields(0)->AsString()) + QStringLiteral(" AND [TABLOADI]=") +
             SQLTirnak(ds->TableNameFind()));
}

void TFStdAdo::YetkiTanmlar1Click() {
  if (!SistemSifresiSor()) return;
  const QString caption = windowTitle();
  // The title is put in the shared YetkiFormBasligi before the editor opens.
  YetkiFormBasligi = caption;
  if (!Later().YetkiEditoruAc) return KuruluDegil(QString::fromUtf8("Yetki Tanımları"));
  Later().YetkiEditoruAc(caption, YetkiEditoruFiltresi(caption));
  // The editor changed the rights: they are read anew.
  YetkiHafizaTemizle();
  // Yetkilendirme starts from fresh values and sets the buttons and the menu again, so a right
  // given or taken in the editor takes effect without reopening the form. The remembered rights
  // must be emptied before it, or the old ones could come back.
  Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle(), StdMenu);
}
