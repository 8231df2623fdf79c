// TFStdAdo: creation, show, pages and closing.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/TextRoutines.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {
// Holds the wait cursor for as long as it lives. Qt stacks override cursors, so the restore in the
// destructor pairs with the one set here, also when an exception leaves the block.
struct BekleImleciKoru {
  BekleImleciKoru() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BekleImleciKoru() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// ---------------------------------------------------------------- creation

void TFStdAdo::FormCreate() {
  formCreated_ = true;
  // The definition is looked up by file name without folder and last extension.
  const QString name = QFileInfo(TanimDosyasi(true)).completeBaseName();
  // A stored "2" opens the form maximized; any other value, and the default "1", leaves the window
  // state as it is.
  if (TnmOku(name, QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"), QStringLiteral("1")) ==
      QLatin1String("2"))
    setWindowState(windowState() | Qt::WindowMaximized);
  // The limit is this form's own; a missing key takes the program's list limit.
  MaxKayit = TnmOku(name, QStringLiteral("Max"), QString::fromUtf8("Açılırken Max Kayıt"),
                    ConfigOku(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000")));
}

// ---------------------------------------------------------------- show

void TFStdAdo::FormShow() {
  // FormCreate sets formCreated_, so a form shown several times reads its start settings once.
  if (!formCreated_) FormCreate();
  {
    BekleImleciKoru bekle;
    TabFilitresi.clear();
    BtnVazgec->setVisible(true);
    AlanlariOku();
    kayitKurallariniKur();
    listeyiAc();
    try {
      // The focus follows the opening page: the search box of the list, the detail search if it
      // can be seen, or the first control on the record page that Tab can reach. A failure here is
      // swallowed, as it must not keep the form from opening.
      if (AP == 0) EAra->setFocus();
      else if (AP == 2 && EAraD->isVisible()) EAraD->setFocus();
      else if (AP == 1)
        for (QWidget* w : Panel3->findChildren<QWidget*>())
          if (w->focusPolicy() & Qt::TabFocus) {
            w->setFocus();
            break;
          }
    } catch (...) {
    }
    FSecildi = false;
    // Unused pages are taken out before the opening page is shown. The page is then read back with
    // Sayfa() rather than taken from AP, so the title fits what is really on screen.
    sayfalariDuzenle();
    SayfaGoster(AP);
    const int p = Sayfa();
    Panel1->setTitle(p == 0 ? CTSG : p == 1 ? (CTSR.isEmpty() ? Panel1->title() : CTSR) : CTSD);
    TDDSet* ds = ListeVeriSeti();
    if (AP == 1 && ds->Active()) {
      // A form opened on a record keeps its values from before any change, at the same index as
      // the field. For a new record the slots stay empty.
      OldRecord.assign(size_t(ds->FieldCount()), QVariant());
      if (ds->state() == TDDSet::dsInsert) {
        IslemMode = QStringLiteral("EKLE");
      } else {
        IslemMode = QStringLiteral("YENILE");
        for (int i = 0; i < ds->FieldCount(); ++i) OldRecord[size_t(i)] = ds->Fields(i)->Value();
      }
    }
    // The rights are looked up by window title, so this has to come before the title is replaced
    // below. It also has to follow sayfalariDuzenle, because the detail button is enabled only if
    // TSD is still there.
    Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle(), StdMenu);
    // The first column is what the search starts on; with no columns there is no front() to read.
    if (!DBGKolonlar.empty()) {
      LBul->setText(DBGKolonlar.front().alan);
      BBul->setText((DilTurkceMi() ? QStringLiteral("&Bul  ") : QStringLiteral("&Find ")) + DBGKolonlar.front().baslik);
    }
    CaptionKaydet();
    // With the tab bar hidden, pages are turned by the form's own code, which also runs the work
    // tied to a page change.
    PC->tabBar()->hide();
  }
  if (!DilTurkceMi()) setWindowTitle(QStringLiteral("PELORA"));
  OrgEFilter = ListeVeriSeti()->eFilter;
  GuvenlikImage->setVisible(YetkiKontrolAktif);
  TNorvaneDB* db = ListeVeriSeti()->Connection();
  // The history button needs a connection that carries a user code.
  LogImage->setVisible(db && !db->eUserCode.isEmpty());
}

// Opens the list unless the caller had it open already. tAcik remembers which it was, and
// FormClose leaves a list alone that was open before.
void TFStdAdo::listeyiAc() {
  TDDSet* ds = ListeVeriSeti();
  if (ds->Active()) {
    tAcik = true;
  } else {
    tAcik = false;
    if (ds->Filtered()) ds->SetFiltered(false);
    // The old command text is dropped before Filitrele runs. It is kept when eNotClrCT is set or
    // when the filter is exactly " 1=1 ", blanks included.
    if (!ds->eNotClrCT && ds->eFilter != QLatin1String(" 1=1 ")) ds->CommandText.clear();
    try {
      // The inner try deals with a lost connection alone and tries once more. A second failure is
      // thrown from inside its handler, so it reaches the outer handlers and is reported there
      // instead of looping.
      try {
        Filitrele();
      } catch (const EDatabaseError& e) {
        if (e.errorClass() != SqlErrorClass::LostConnection) throw;
        // The connection opens anew on its next use; the list is tried once more.
        if (TNorvaneDB* db = ds->Connection()) db->Close();
        DurumYaz(QString::fromUtf8("Bağlantı Açılıp Kapatıldı"), 0);
        Panel1->setStyleSheet(QStringLiteral("QGroupBox { background: #800000; color: white; }"));
        SonSorgu.clear();
        Filitrele();
      }
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
      // A missing column leads to a question that already shows the error text, so a "no" ends
      // without a second message. Other database errors are reported directly.
      if (e.errorClass() == SqlErrorClass::MissingColumn &&
          EvetHayirSor(DilCevir(QString::fromUtf8("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                       QLatin1Char('\n') + DilCevir(QString::fromUtf8("Hata Mesajı")) + QStringLiteral(" : ") +
                       QString::fromUtf8(e.what())))
        EksikAlanlariEkle();
      else if (e.errorClass() != SqlErrorClass::MissingColumn)
        HataMesaji(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
      HataMesaji(HataMetni(e));
    }
  }
  if (TDDSet* rd = gridVeriSeti(cxRDBD)) {
    try {
      tAcikRD = rd->Active();
      // SayfaGoster(AP) runs after this, so the page on show may still be the old one; testing AP
      // as well opens the record grid for the page about to come.
      if (Sayfa() == 1 || AP == 1) {
        if (!rd->Active()) rd->Open();
      } else if (!tAcikRD) {
        rd->Close();
      }
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      MesajGoster(HataMetni(e) + QString::fromUtf8(" :  Table Açılamadı"));
    }
  }
  // The detail data is not opened here, PCChange does that. Its state is noted so that FormClose
  // closes it only if it was closed at the start.
  if (TDDSet* dd = gridVeriSeti(cxDBD)) tAcikD = dd->Active();
}

// This is called from inside a catch block of listeyiAc, whose neighbouring handlers do not catch
// what is thrown there. It therefore has to catch its own errors.
void TFStdAdo::EksikAlanlariEkle() {
  TDDSet* ds = ListeVeriSeti();
  try {
    // AlterTable adds the columns and opens the list again.
    ds->AlterTable();
    SonSorgu = ds->ComposeSelect();
    RecordNoShow();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    HataMesaji(HataMetni(e));
  }
}

void TFStdAdo::sayfalariDuzenle() {
  // The page is deleted later by the event loop, but the pointers become null at once. The rest of
  // the form tests TSD and cxDBD and so does not touch a page on its way out.
  if (TSD && cxDBD && !gridVeriSeti(cxDBD)) {
    PC->removeTab(PC->indexOf(TSD));
    TSD->deleteLater();
    TSD = nullptr;
    cxDBD = nullptr;
    BtnDetay->setEnabled(false);
  }
  if (TSR) {
    // The record page counts as designed when Panel3 directly holds something besides the record
    // grid, PAltToplam and an empty SCB. SCB itself counts once it has a widget inside.
    bool designed = false;
    for (QWidget* w : Panel3->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if ((w != static_cast<QWidget*>(SCB) || SCB->widget()) && w != static_cast<QWidget*>(cxRDBD) && w != PAltToplam)
        designed = true;  // a page RFOlustur built counts as designed
    if (!designed) {
      // A form without designed controls edits in the list grid.
      PC->removeTab(PC->indexOf(TSR));
      // The grid lives on until the event loop deletes it, so it is cut off from its data now.
      cxRDBD->setModel(nullptr);
      TSR->deleteLater();
      TSR = nullptr;
      cxRDBD = nullptr;
    } else {
      cxRDBD->setVisible(gridVeriSeti(cxRDBD) != nullptr);
    }
  }
}

// ---------------------------------------------------------------- pages

void TFStdAdo::PCChange() {
  const int p = Sayfa();
  if (TDDSet* dd = gridVeriSeti(cxDBD)) {
    detayKurallariniKur(dd);
    if (p == 2) {
      if (!dd->Active()) {
        try {
          dd->Open();
        } catch (const EDatabaseError& e) {
          // Missing columns are added and the data opened by AlterTable; other errors go up to the
          // caller, and the page change ends there.
          if (e.errorClass() != SqlErrorClass::MissingColumn) throw;
          dd->AlterTable();
        }
      }
      // The balance in exact money: debit and credit, or the debit alone.
      try {
        // With both fields the balance comes from the two, with BORC alone from that one. With
        // neither, the text in DBakiye is not touched.
        if (dd->FindField(QStringLiteral("BORC")) && dd->FindField(QStringLiteral("ALACAK")))
          DBakiye->setText(FSDM->BABHesapla(dd, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
        else if (dd->FindField(QStringLiteral("BORC")))
          DBakiye->setText(FSDM->BorcHesapla2(dd, QStringLiteral("BORC"), QString()));
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception&) {
        // A balance that cannot be worked out is said in its own place, and the rows stay usable.
        DBakiye->setText(QString::fromUtf8("Bakiye Hesaplanamadı "));
      }
    } else if (dd->Active()) {
      DBDExit();
      dd->Close();
    }
  }
  if (TDDSet* rd = gridVeriSeti(cxRDBD)) {
    detayKurallariniKur(rd);
    // The record grid's data opens with page 1 and closes on leaving it, with two exceptions: it
    // was open before the form was shown, or it holds changes under a transaction that closing
    // would lose.
    if (p == 1 && !rd->Active()) rd->Open();
    else if (p != 1 && !tAcikRD && rd->Active() && !(rd->eTransaction() && rd->HasChanges())) rd->Close();
  }
  Panel1->setTitle(p == 0 ? CTSG : p == 1 ? CTSR : CTSD_Olustur());
}

// ---------------------------------------------------------------- closing

void TFStdAdo::ZorunluAlanKontrol() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active()) return;
  // A value still being typed has to reach the record first, or the check would judge the old one.
  ds->UpdateRecord();
  for (const QString& name : ZorunluAlanlar) {
    TField* f = ds->FindField(name.trimmed());
    // Blanks alone count as empty. A name that is no field of this list is skipped, and the first
    // empty field ends the check by an exception, which keeps the callers from reaching Post.
    if (f && (f->IsNull() || f->AsString().trimmed().isEmpty()))
      HataGosterFmt(QString::fromUtf8("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                    {f->DisplayName()});
  }
}

// True lets the form close. A record that was opened for change but not touched, such as a new row
// left blank, is dropped without a question.
bool TFStdAdo::FormCloseQuery() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->state() == TDDSet::dsBrowse) return true;
  ds->UpdateRecord();
  if (!ds->Modified()) {
    ds->Cancel();
    return true;
  }
  // Saying no gives up the change and still closes the form; it does not go back to editing.
  if (!Onayla(QString::fromUtf8("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
    ds->Cancel();
    return true;
  }
  // Saved through the checks; a refused save keeps the form open with the change.
  try {
    ZorunluAlanKontrol();
    ds->Post();
  } catch (const EAbort&) {
    // An EAbort keeps the form open without a further message, while other errors are shown here.
    return false;
  } catch (const std::exception& e) {
    HataMesaji(HataMetni(e) + QString::fromUtf8(" : Kayıt Yapılamadı."));
    return false;
  }
  return true;
}

void TFStdAdo::FormClose() {
  TDDSet* ds = ListeVeriSeti();
  try {
    if (ds->Filtered()) ds->SetFiltered(false);
    // Data that was open before the form came up is left open for whoever opened it.
    if (!tAcik) ds->Close();
    DurumYaz(QString(), 0);
    if (TSD && cxDBD)
      if (TDDSet* dd = gridVeriSeti(cxDBD)) {
        // A detail row still being edited is cancelled before the close, so it is not saved on the
        // way out.
        if (dd->Active() && dd->state() != TDDSet::dsBrowse) dd->Cancel();
        if (!tAcikD) dd->Close();
      }
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e) + QString::fromUtf8(" : Table Kapatılamıyor"));
  }
  // The last query and the selection mode are cleared so that a form shown again does not start
  // with them.
  SonSorgu.clear();
  SecModu = false;
  // Only a window of its own, not modal and in the MDI system, deletes itself on closing. A modal
  // or embedded form outlives its close, so its caller can still read from it.
  if (MDISistemAktif && !Modal && isWindow()) setAttribute(Qt::WA_DeleteOnClose);
}

void TFStdAdo::FormDeactivate() {
  if (QWidget* main = AnaForm())
    if (auto* tabs = main->findChild<QTabBar*>(QStringLiteral("PCForms"))) tabs->setCurrentIndex(-1);
}

void TFStdAdo::BtnPostClick() {
  // The result is stored before close(), so it is in place by the time the closing is handled.
  if (Modal || !isWindow()) setProperty("ModalResult", 2);
  close();
}
