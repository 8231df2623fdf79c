// TFStdDev: creation, show, rights, pages and closing.
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/security/OperationPasswords.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/options/SabitlerLookup.h"
#include "forms/std/DDSetGridOwner.h"
#include "forms/std/SekmeFiltresi.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Errors.h"

namespace {

// Takes the form from creation through show, rights and page changes to closing. FormCreate finds
// the datasets behind the three grids and reads the stored settings; FormShow creates the form if
// that has not happened yet, then opens the list, lays out the columns, drops unused pages and
// applies the rights, in an order the later steps rely on. tGrid, FtRec and tDetay are shared by
// the methods and may be null. After a page switch PCChange opens and closes the record and detail
// datasets. FormClose settles edits still open and closes the datasets.
void iz(const QString& mark) { SQLIzle(mark, false); }

// The bar colours that tell several instances of the program apart.
const unsigned kRenkler[15] = {0xE6E6FF, 0xD9FFFF, 0xFFE0E0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0x6A6AFF, 0xD5FFD5,
                               0x00FB00, 0,        0x75D96C, 0x62E8FF, 0x469EFF, 0xFF66FF, 0x4A46FF};

// The lowest byte is red and the third one blue, the reverse of the usual notation: 0x0000FF comes
// out as pure red.
QColor bgrRenk(unsigned bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Restores the arrow however the show ends.
struct BekleImleciKoru {
  // Qt keeps override cursors on a stack, so each one set needs its own restore. The object's
  // lifetime ties the two together.
  BekleImleciKoru() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BekleImleciKoru() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---------------------------------------------------------------- creation

void TFStdDev::FormCreate() {
  // FormShow tests this flag and does not create the form a second time.
  formCreated_ = true;
  ML->TRecDDSET = tDBG;
  PC->setCurrentIndex(0);
  iz(QStringLiteral("FormCreate_1 "));
  // A plain list of ListeGoster has a row and a layout of its own per table.
  if (objectName().toUpper() == QLatin1String("FSTDDEV") && !StdDevListeAdi().isEmpty())
    setObjectName(StdDevListeAdi());
  iz(QStringLiteral("FormCreate_2 "));
  iz(QStringLiteral("FormCreate_3 "));
  // From here on the object name is settled: ApplyTableDesign builds the layout file names from it
  // and ReadFormValues looks up its row by it.
  ApplyTableDesign();
  iz(QStringLiteral("FormCreate_4 "));
  // Needs the datasets found by ApplyTableDesign, and fills in the detail table for
  // ApplyDetailLink and the tab settings for BuildTabStrip.
  ReadFormValues();
  iz(QStringLiteral("FormCreate_5 "));
  ApplyDetailLink();
  iz(QStringLiteral("FormCreate_6 "));
  // The result is not used; a first read writes the setting's default row.
  ConfigOku(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1"));
  iz(QStringLiteral("FormCreate_7 "));
  BuildTabStrip();
  iz(QStringLiteral("FormCreate_8 "));
  // mnuSInsert, mnuSEdit, mnuSPrint, mnuSDelete, mnuSSelectRecord, mnuSClone, mnuSDetail,
  // btnKaydet, btnVazgec and mnuMenuItem3 (the list preview "&Gönder", the bar's one button
  // without a key of its own).
  for (QAction* a : {AEkle, AYenile, AYazdir, ASil, ASec, ACogalt, ADetay, AKaydet, btnVazgec, AListele}) KisayolAta(a);
  HookSabitlerLookups(this);
  if (ConfigOku(QStringLiteral("Genel"), QStringLiteral("Ayni Anda Acilan Programlarda Renk Ayrimi Kullaniliyor"),
                QStringLiteral("0")) == QLatin1String("1")) {
    const int i = RastgeleSayi;
    // A number outside 0 to 14 leaves the bars in their normal colours.
    if (i >= 0 && i < 15) {
      // Index 9 takes the palette's colour for disabled text; its entry in the table is not used.
      const QColor c = i == 9 ? palette().color(QPalette::Disabled, QPalette::WindowText) : bgrRenk(kRenkler[i]);
      for (QToolBar* bar : {BMBarSmlStd, BMBarCaption}) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, c);
        bar->setPalette(p);
        // Without this the bar may not paint its own background, and the palette colour would not
        // show.
        bar->setAutoFillBackground(true);
      }
    }
  }
}

void TFStdDev::ApplyTableDesign() {
  SetTarihAralik();
  // The pointers are cleared and found again from the grids' models, so a grid without a dataset
  // model leaves its pointer null.
  tGrid = nullptr;
  FtRec = nullptr;
  tDetay = nullptr;
  if (auto* m = qobject_cast<DDSetModel*>(cxStdGrid->model())) tGrid = m->dataSet();
  // A dataset other than tDBG that has no connection borrows the one of tDBG; one already set is
  // kept.
  if (tGrid && tGrid != tDBG && !tGrid->Connection()) tGrid->SetConnection(tDBG->Connection());
  if (auto* m = qobject_cast<DDSetModel*>(cxStdRGrid->model())) SettRec(m->dataSet());
  if (auto* m = qobject_cast<DDSetModel*>(cxStdDGrid->model())) tDetay = m->dataSet();
  if (tGrid) {
    gridOwner_->setDataSet(tGrid);
    kayitKurallariniKur(tGrid);
  }
  const bool kullaniciya =
      ConfigOku(QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"), QStringLiteral("1")) ==
      QLatin1String("1");
  // The layouts go into the user's own folder only if the setting is on and a user is known;
  // otherwise into the common one. A form named X gets X.tnm and X2.tnm there.
  const QString user = FSDM ? FSDM->User : QString();
  const QString dir = kullaniciya && !user.isEmpty() ? ProgramKlasoru(QStringLiteral("Tnm/") + user)
                                                     : ProgramKlasoru(QStringLiteral("Tnm"));
  TnmFile = dir + objectName() + QStringLiteral(".tnm");
  TnmFile2 = dir + objectName() + QStringLiteral("2.tnm");
  TarihFilitresi.clear();
  TabFilitresi.clear();
}

void TFStdDev::ApplyDetailLink() {
  // Without a stored detail table the detail grid keeps the model and dataset it was designed
  // with.
  if (DETAYTABLO.isEmpty()) return;
  // Closed before its table and filter change. It is not opened here: PCChange does that when the
  // detail page is entered.
  TDBD->Close();
  TDBD->eTableName = DETAYTABLO;
  TDBD->SetMasterSource(ListeVeriSeti());
  // With DETAYKEY FISNO and MASTERKEY ID this gives "FISNO = :ID".
  TDBD->eMasterDetayFilter = DETAYKEY + QStringLiteral(" = :") + MASTERKEY;
  cxStdDGrid->setModel(dsDBD);
  // Replaces what ApplyTableDesign found, so this method has to run after it.
  tDetay = TDBD;
}

void TFStdDev::BuildTabStrip() {
  Q_UNUSED(TabGenisligi)
  if (FilitrelemeAlani.isEmpty()) return;
  auto ekle = [this](const QStringList& captions) {
    // Removing and adding tabs changes the current index; the blocker keeps those changes from
    // being signalled while the strip is half built.
    QSignalBlocker b(TabG);
    while (TabG->count()) TabG->removeTab(0);
    AllTab = QStringLiteral("&0 HEPSI");
    TabG->addTab(AllTab);
    for (const QString& c : captions) TabG->addTab(c);
    TabG->setCurrentIndex(0);
    TabG->setFixedHeight(24);
    TabG->show();
  };
  // A stored query takes precedence over the fixed captions in Tabs. If it yields none, the strip
  // is left as it is.
  if (!TabSql.trimmed().isEmpty()) {
    // Stored tabs are read, never run as anything but a query.
    const QStringList captions = SekmeSorgusuOku(TabSql.trimmed());
    if (captions.isEmpty()) return;
    ekle(captions);
  } else if (!Tabs.trimmed().isEmpty()) {
    // Each non-blank line is one tab. Two lines give three tabs, as the one for all records stands
    // in front.
    ekle(Tabs.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts));
  }
}

// ---------------------------------------------------------------- show

void TFStdDev::FormShow() {
  // Creation is done for the first show; the steps below run on every show.
  if (!formCreated_) FormCreate();
  // Read before the list opens: reading a setting the first time writes its default row,
  // and a list of CONFIG would miss that row.
  buyut_ = ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Standart Ekran Boyutu %70 den kucukse buyut"),
                     QStringLiteral("1")) == QLatin1String("1");
  if (DilTurkceMi()) {
    YaziciAltBaslik = QStringLiteral("[Sayfa #] / [Toplam Sayfalar]");
    YaziciUstBaslik = QString::fromUtf8("[Tarih Yazdırma]\r[Saat Yazdırma]");
  } else {
    YaziciAltBaslik = QStringLiteral("[Page #] / [Total Pages]");
    YaziciUstBaslik = QStringLiteral("[Date Printed]\r[Time Printed]");
  }
  {
    // The size is read again on each show, so a form kept in memory takes up a row changed in the
    // meantime.
    std::unique_ptr<TDDSet> q = SQLSorguAc(QStringLiteral("SELECT WIDTH ,HEIGHT, WSTATE FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=") +
                                           SQLTirnak(objectName().toUpper()));
    if (q && !q->IsEmpty()) {
      if (q->FieldByName(QStringLiteral("WSTATE"))->AsInteger() == 2) {
        setWindowState(windowState() | Qt::WindowMaximized);
      } else {
        int w = q->FieldByName(QStringLiteral("WIDTH"))->AsInteger(), h = q->FieldByName(QStringLiteral("HEIGHT"))->AsInteger();
        // A missing or zero size keeps the present one.
        if (w > 0 && h > 0) {
          if (QScreen* s = screen()) {
            // Limited to the usable screen area: a stored width of 2500 on a screen 1920 wide
            // becomes 1920.
            w = qMin(w, s->availableGeometry().width());
            h = qMin(h, s->availableGeometry().height());
          }
          // A form embedded in another window gets its size from there.
          if (isWindow()) resize(w, h);
        }
      }
    }
  }
  RaporDizin = RPRTSRKlasoru() + objectName() + QLatin1Char('/');
  // Lives until FormShow returns, so the wait cursor covers the opening of the list and the steps
  // after it.
  BekleImleciKoru bekle;
  if (BESubeler->isVisible()) BESubeler->setText(KullaniciSubeleri);
  PC->tabBar()->hide();
  iz(QStringLiteral("FormShow_1  "));
  ListeyiAc();
  iz(QStringLiteral("FormShow_2  "));
  // After ListeyiAc, because columns are made from the dataset's fields, which may be known only
  // once it is open.
  AlanlariOku();
  iz(QStringLiteral("FormShow_3  "));
  IlkSayfayaOdaklan();
  iz(QStringLiteral("FormShow_4  "));
  FSecildi = false;
  iz(QStringLiteral("FormShow_5  "));
  // Before Yetkilendirme, which makes the list itself editable when the record page is gone.
  SayfalariDuzenle();
  iz(QStringLiteral("FormShow_6  "));
  SayfaBasliginiYaz();
  iz(QStringLiteral("FormShow_7  "));
  Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle(), StdMenu);
  iz(QStringLiteral("FormShow_8  "));
  ML->FormShow();
  semsiTarihleriBagla();
  iz(QStringLiteral("FormShow_9  "));
  FormAdiKaydet(windowTitle());
  iz(QStringLiteral("FormShow_10  "));
  AksiyonlariGuncelle();
  FormResize();
}

void TFStdDev::FormResize() {
  // Once per show, never from a resize event: resizing there would call itself again.
  if (!isWindow() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  if (!buyut_) return;
  QScreen* s = screen();
  const QRect ekran = s ? s->availableGeometry() : QRect();
  QWidget* ana = AnaForm();
  // The size is measured against the main form if it is visible and not this form, otherwise
  // against the screen.
  const QRect ref = ana && ana != this && ana->isVisible() ? ana->geometry() : ekran;
  if (ref.isEmpty()) return;
  int h = height(), w = width();
  // At least 70 percent of the reference, and at most its height less 110. With a reference of
  // 1600 by 1000, a form of 800 by 600 grows to 1120 by 700.
  h = qMax(h, int(ref.height() * 0.7));
  w = qMax(w, int(ref.width() * 0.7));
  h = qMin(h, ref.height() - 110);
  QPoint pos(ref.left() + 10, ref.top() + 100);
  if (!ekran.isEmpty()) {
    // Kept on the screen, whatever the main form's size.
    w = qMin(w, ekran.width() - 10);
    h = qMin(h, ekran.bottom() - pos.y());
    // The width was cut to the screen's width less 10 just before, so the lower bound of qBound
    // cannot lie above the upper one.
    pos.setX(qBound(ekran.left(), pos.x(), ekran.right() - w));
    // A form taller than the room below that line (its layout's least height and the
    // window's frame) moves up, so its bottom buttons and navigator stay on the screen.
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    const int frame = frameGeometry().height() - height();
    h = qMax(h, least.height());
    // bottom() is the last row inside the screen, hence the + 1. On a screen with top 0 and bottom
    // 1039, a form at y 100 with height 920 and frame 40 would end at 1060; it moves up to y 80.
    if (pos.y() + h + frame > ekran.bottom() + 1) pos.setY(qMax(ekran.top(), ekran.bottom() + 1 - h - frame));
  }
  if (w > 0 && h > 0) {
    move(pos);
    resize(w, h);
  }
}

void TFStdDev::ListeyiAc() {
  // With neither a command text nor a table name there is nothing to open.
  if (!tGrid || (tGrid->CommandText.trimmed().isEmpty() && tGrid->eTableName.trimmed().isEmpty())) return;
  try {
    if (!tGrid->Active()) {
      // A list that is still closed starts without its filter and, unless eNotClrCT is set,
      // without its old command text. An open one keeps both.
      if (tGrid->Filtered()) tGrid->SetFiltered(false);
      if (!tGrid->eNotClrCT) tGrid->CommandText.clear();
    }
    try {
      Filitrele();
    } catch (const EDatabaseError& e) {
      // Only a lost connection is tried again. Other database errors go to the handlers below.
      if (e.errorClass() != SqlErrorClass::LostConnection) throw;
      // The connection came back: open once more.
      if (TNorvaneDB* db = tGrid->Connection() ? tGrid->Connection() : (FSDM ? FSDM->DB : nullptr)) db->Close();
      // An error in this second attempt also leaves for the outer handlers, so there is no endless
      // retry.
      tGrid->Open();
    }
  } catch (const EAbort&) {
    // The error was shown where it happened.
  } catch (const EDatabaseError& e) {
    HataMesaji(e.what() ? QString::fromUtf8(e.what()) : QString());
    // Only a missing column is something the table's repair can mend.
    if (e.errorClass() == SqlErrorClass::MissingColumn && KullaniciSeviyesi >= 5 &&
        EvetHayirSor(DilCevir(QString::fromUtf8("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                     QLatin1Char('\r') + DilCevir(QString::fromUtf8("Hata Mesajı")) + QStringLiteral(" : ") +
                     QString::fromUtf8(e.what()) + QLatin1Char(' ') + tGrid->objectName()))
      EksikAlanlariEkle();
  } catch (const std::exception& e) {
    HataMesaji(HataMetni(e));
  }
  if (tGrid->Active())
    for (int f = 0; f < tGrid->FieldCount(); ++f)
      tGrid->Fields(f)->Required = ZorunluAlan.contains(tGrid->Fields(f)->FieldName() + QLatin1Char(','), Qt::CaseInsensitive);
}

void TFStdDev::EksikAlanlariEkle() {
  if (!tGrid) return;
  // Called from inside a handler of ListeyiAc, so errors end here: EAbort without a message, the
  // others shown.
  try {
    tGrid->AlterTable();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    HataMesaji(HataMetni(e));
  }
}

void TFStdDev::HizliListeHazirla(const QString& caption) {
  // A quick list is captioned by its caller each time (a search names what it looks for),
  // not by the caption stored with the first one.
  setProperty("hizliListeBasligi", caption);
  // Set directly as well, for a form whose ReadFormValues has already run; the property serves a
  // later run.
  CTSG = caption;
  mnuFormCaption->setText(caption);
}

void TFStdDev::AlanlariOku() {
  GridTasarimiOku(cxStdGrid, QStringLiteral("DBG"));
  // SayfalariDuzenle nulls the page and its grid together, so testing the page also covers the
  // grid.
  if (TSR) GridTasarimiOku(cxStdRGrid, QStringLiteral("RDBD"));
  if (TSD) GridTasarimiOku(cxStdDGrid, QStringLiteral("DBD"));
}

void TFStdDev::GridTasarimiOku(DataGrid* grid, const QString& view) {
  auto* m = qobject_cast<DDSetModel*>(grid->model());
  if (!m || !m->dataSet()) return;
  TDDSet* ds = m->dataSet();
  bool opened = false;
  // Columns are made only for a grid that has none; columns set up in the design stay as they are.
  if (grid->columns().isEmpty()) {
    // The detail dataset is normally closed until its page is shown. It is opened here just to
    // learn its fields and closed again at the end, and a failure leaves the grid without columns
    // for now.
    if (!ds->Active() && view == QLatin1String("DBD")) {
      try {
        ds->Open();
        opened = true;
      } catch (const EAbort&) {
      } catch (const std::exception&) {
      }
    }
    if (ds->Active() || ds->FieldCount() > 0) kolonlariYarat(grid, ds);
  }
  // The stored layout is laid over existing columns, so it is read after they have been made.
  if (!TnmFile2.isEmpty() && QFileInfo::exists(TnmFile2)) {
    try {
      IniFile ini(TnmFile2);
      if (ini.load()) grid->restoreLayout(ini, view, false);
    } catch (...) {
      // A layout that cannot be read leaves the columns as designed.
    }
  }
  if (opened) ds->Close();
}

void TFStdDev::IlkSayfayaOdaklan() {
  // A focus or page that cannot be set must not keep the form from showing, so exceptions are
  // dropped here.
  try {
    SayfaGoster(AP);
    if (Sayfa() == 0) {
      cxStdGrid->setFocus();
      // The first row becomes current only where none is, so a record already chosen keeps its
      // place.
      if (cxStdGrid->model() && cxStdGrid->model()->rowCount() > 0 && cxStdGrid->currentRow() < 0) cxStdGrid->setCurrentRow(0);
    } else if (Sayfa() == 1) {
      kayitSayfasinaOdaklan();
    }
  } catch (...) {
  }
}

void TFStdDev::kayitSayfasinaOdaklan() {
  // The first control of the record page that takes the focus, in the order designed.
  if (!TSR) return;
  // isHidden() is asked instead of isVisible(), since a control on a page not yet on the screen is
  // not visible although it can be chosen. The inner widgets of a grid are passed over.
  for (QWidget* w : TSR->findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() && !qobject_cast<DataGrid*>(w->parentWidget())) {
      w->setFocus();
      return;
    }
}

void TFStdDev::SayfalariDuzenle() {
  // The detail page goes only if it has neither a stored table nor a model in its grid.
  if (TSD && DETAYTABLO.isEmpty() && !cxStdDGrid->model()) {
    PC->removeTab(PC->indexOf(TSD));
    TSD->deleteLater();
    // deleteLater() destroys the page later, from the event loop. The pointers are cleared at
    // once, so the null tests elsewhere hold from this moment.
    TSD = nullptr;
    cxStdDGrid = nullptr;
  }
  // One reason is enough to keep the record page: the stored setting, a control placed on Panel3,
  // LC not hidden, or a model in its grid.
  if (TSR && !KayitSayfasiAktif && Panel3->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 0 &&
      LC->isHidden() && !cxStdRGrid->model()) {
    PC->removeTab(PC->indexOf(TSR));
    TSR->deleteLater();
    TSR = nullptr;
    cxStdRGrid = nullptr;
  }
  // AktifGrid goes by this visibility when it picks the grid for the record page.
  if (TSR) cxStdRGrid->setVisible(cxStdRGrid->model() != nullptr);
}

void TFStdDev::SayfaBasliginiYaz() {
  SayfaGoster(AP);
  const int p = Sayfa();
  if (p == 0) {
    // An empty list caption keeps the text already there.
    if (!CTSG.isEmpty()) mnuFormCaption->setText(CTSG);
  } else {
    mnuFormCaption->setText(CTSD_Olustur());
  }
  // Goes through ADetayExecute, so opening directly on the detail page checks the right and opens
  // the detail rows.
  if (p == 2) ADetayExecute();
  if (p == 1) dsDBGAutoEdit = true;
}

// ---------------------------------------------------------------- rights

void TFStdDev::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu) {
  // All rights start as granted and stay so when the rights check is switched off.
  YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiListele = YetkiDetay = true;
  if (YetkiKontrolAktif) {
    struct Hane {
      bool* field;
      const char* digit;
    } const haneler[] = {{&YetkiEkle, "2"},  {&YetkiYenile, "3"}, {&YetkiSil, "4"},     {&YetkiSec, "5"},
                         {&YetkiCogalt, "6"}, {&YetkiYazdir, "7"}, {&YetkiListele, "8"}, {&YetkiDetay, "9"}};
    // Each right is looked up by its own digit for this group and form caption, from "2" for
    // adding to "9" for the detail page.
    for (const Hane& h : haneler) *h.field = YetkiVar(UG, FC, QString::fromLatin1(h.digit));
  }
  if (SMenu) {
    const QList<QAction*> items = SMenu->actions();
    // The first nine menu entries ask for the digits 1 to 9 by position; the tenth and later ones
    // share 9.
    for (int i = 0; i < items.size(); ++i)
      items[i]->setEnabled(YetkiVar(UG, FC + QStringLiteral(" MENU"), i < 9 ? QString::number(i + 1) : QStringLiteral("9")));
  }
  AksiyonlariGuncelle();
  if (!TSR) {
    // The list itself is edited: its editing follows the change right.
    // A list opened for choosing is not edited: Enter chooses.
    cxStdGrid->setEditable(!SecModu && (YetkiYenile || YetkiEkle));
    dsDBGAutoEdit = YetkiYenile;
  }
  TDDSet* g = tGrid ? tGrid : tDBG;
  // The new-row line gets its text only if the user may add, the form is not open for choosing and
  // the dataset accepts inserts. Otherwise it is given an empty text.
  const bool eklenir = !SecModu && YetkiEkle && g->LockType != ltReadOnly && g->eAllowedUpdateKinds.testFlag(ukInsert);
  cxStdGrid->setNewItemRowText(eklenir ? ListeYeniSatirMetni() : QString());
}

QString TFStdDev::ListeYeniSatirMetni() { return QString::fromUtf8("Yeni bir kayıt eklemek için buraya basınız"); }

void TFStdDev::AYetkilerExecute() {
  // Without the system password nothing below is set or opened.
  if (!SistemSifresiSor()) return;
  const QString caption = windowTitle();
  const QString filter = YetkiEditoruFiltresi(caption);
  YetkiFormBasligi = caption;
  // The editor runs modally and empties the rights cache after each of its changes.
  if (Later().YetkiEditoruAc) Later().YetkiEditoruAc(caption, filter);
}

// ---------------------------------------------------------------- pages

void TFStdDev::PCChange() {
  // Brings buttons, datasets and caption in line with the page in front. The caller switches the
  // page before calling this.
  const int p = Sayfa();
  // A detail page left with a changed row asks before the detail list closes.
  if (p != 2) DBDExit();
  for (QAction* a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre}) a->setVisible(p == 0);
  ADgeri->setVisible(p == 2);
  ADYenile->setVisible(p == 2);
  PStdT->setVisible((p == 0 || p == 2) && TarihFiltresiAktif);
  if (TSD && tDetay) {
    try {
      if (p == 2) {
        // Closed and opened on each entry, so the rows belong to the list's current record; then
        // the last one is made current.
        tDetay->Close();
        tDetay->Open();
        tDetay->Last();
      } else {
        tDetay->Close();
      }
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
      // A missing column is answered with AlterTable; other database errors go on to the caller.
      if (e.errorClass() == SqlErrorClass::MissingColumn) tDetay->AlterTable();
      else throw;
    }
  }
  if (FtRec) {
    // A record dataset that is already open is left alone, so what is being typed in it survives a
    // repeated call.
    if (p == 1 && !FtRec->Active()) FtRec->Open();
    else if (p != 1 && FtRec->Active()) {
      // Pending changes are dealt with while FtRec is still open; the next line closes it.
      kayitBekleyenleriniSor();
      FtRec->Close();
    }
  }
  mnuFormCaption->setText(p == 0 ? CTSG : CTSD_Olustur());
  AksiyonlariGuncelle();
  gezinmeleriGuncelle();
}

void TFStdDev::RecordShow() {
  // Without a record page the list itself is where a record is edited, so the focus goes there and
  // the grid is put on the dataset's row.
  if (TSR) {
    SayfaGoster(1);
    PCChange();
    kayitSayfasinaOdaklan();
    return;
  }
  cxStdGrid->setFocus();
  if (tGrid && tGrid->CurrentRow() >= 0) cxStdGrid->setCurrentRow(tGrid->CurrentRow());
}

void TFStdDev::RecordNoShow() {
  if (!tGrid || !tGrid->Active()) {
    mnuRecInfo->setText(QStringLiteral("0/0"));
    return;
  }
  // The third of five records shows "3 / 5". Adding a row to those five makes the count 6 and
  // shows "6 / 6".
  const int n = tGrid->RecordCount();
  // A new row is already one of the dataset's rows: it is the last of count + 1.
  if (tGrid->state() == TDDSet::dsInsert)
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(n).arg(n));
  else
    mnuRecInfo->setText(QStringLiteral("%1 / %2").arg(tGrid->RecNo()).arg(n));
}

void TFStdDev::ADetayExecute() {
  if (!YetkiDetay) HataGoster(QStringLiteral("Yetkiniz Yok"));
  // The page is gone if SayfalariDuzenle found no detail table and no model for it.
  if (!TSD) return;
  SayfaGoster(2);
  PCChange();
}

// ---------------------------------------------------------------- closing

void TFStdDev::formuKapat(int modalResult) {
  // Set before close(), so the result is already there for whatever runs during the closing.
  setProperty("ModalResult", modalResult);
  close();
}

void TFStdDev::KapatExecute() {
  // Leaving goes by the page: the record page gives up its edit, the detail page steps back, and
  // only the list page closes or hides the form.
  switch (Sayfa()) {
    case 1:
      // A new record still being typed is dropped directly; any other case goes through
      // BtnVazgecClick.
      if (FtRec && FtRec->Active() && FtRec->state() == TDDSet::dsInsert) FtRec->Cancel();
      else BtnVazgecClick();
      return;
    case 2:
      ADgeriExecute();
      return;
    default:
      break;
  }
  if (Modal || !isWindow()) {
    // The result is 2 here and 1 in ADgeriExecute, so the opener can tell the two ways out apart.
    formuKapat(2);
    return;
  }
  if (HafizadaKalsin())
    hide();
  else
    close();
}

void TFStdDev::FormClose() {
  // A changed detail row is asked about before anything closes.
  if (TSD && tDetay) {
    try {
      DBDExit();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      MesajGoster(HataMetni(e) + QString::fromUtf8(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
    }
  }
  // Concerns an edit that is still open at this point. The closing cannot be stopped any more: a
  // save that fails is reported and the row is cancelled.
  if (tGrid && tGrid->Active() && tGrid->state() != TDDSet::dsBrowse) {
    try {
      if (Onayla(QString::fromUtf8("Yaptığınız değişiklik kaydedilecektir emin misiniz?"))) {
        ZorunluAlanKontrol();
        tGrid->Post();
      } else {
        tGrid->Cancel();
      }
    } catch (const EAbort&) {
      // After an aborted save the row is still in edit; it is cancelled so that the dataset can be
      // closed below.
      if (tGrid->state() != TDDSet::dsBrowse) tGrid->Cancel();
    } catch (const std::exception& e) {
      MesajGoster(HataMetni(e) + QString::fromUtf8(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
      if (tGrid->state() != TDDSet::dsBrowse) tGrid->Cancel();
    }
  }
  try {
    if (tGrid) tGrid->Close();
    DurumYaz(QString(), 0);
    if (TSD && tDetay) {
      // A detail row still in edit after DBDExit is given up here before the dataset closes.
      if (tDetay->Active() && tDetay->state() != TDDSet::dsBrowse) tDetay->Cancel();
      tDetay->Close();
    }
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e) + QString::fromUtf8(" : Table Kapatılamıyor"));
  }
  // Reset so that a later show of the same form is not taken for one opened for choosing.
  SecModu = false;
  // Qt then deletes the form once it has closed. A modal or embedded form is left to its owner,
  // which may still need it after the closing.
  if (MDISistemAktif && !Modal && isWindow()) setAttribute(Qt::WA_DeleteOnClose);
}
