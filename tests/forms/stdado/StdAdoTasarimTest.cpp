// The older standard form's design commands, the record page it builds from the list
// fields, its button bars and its row colours.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/forms/FormML.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlRoutines.h"
#include "forms/help/Manual.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// Products with a detail of movements and a record-page grid of prices.
class TFUrunT : public TFStdAdo {
  Q_OBJECT
 public:
  // Takes the first alanSayisi fields of the table below, at most seven. The number matters to the
  // record page tests: four, five and seven fields lead to different pages, while the default of
  // six leaves out the lookup column GRUPADI.
  explicit TFUrunT(int alanSayisi = 6) {
    setObjectName(QStringLiteral("FUrunT"));
    setWindowTitle(QStringLiteral("Urun"));
    tDBG->eTableName = QStringLiteral("URUN");
    tDBG->eOrder = QStringLiteral("URUNID");
    // The order is significant: the record page places its controls in this order, and the last
    // entry is the one made a lookup field. The labels are also the captions written to the design
    // file for columns that had none.
    const struct {
      const char* ad;
      TFieldType tur;
      int boy;
      const char* etiket;
    } alanlar[] = {{"URUNID", ftInteger, 0, "No"},  {"KODU", ftWideString, 20, "Kod"}, {"ADI", ftWideString, 50, "Adı"},
                   {"ADET", ftInteger, 0, "Adet"},  {"AKTIF", ftBoolean, 0, "Aktif"}, {"GRUPID", ftInteger, 0, "Grup No"},
                   {"GRUPADI", ftWideString, 30, "Grup"}};
    // The second bound keeps a larger count from reading past the end of the seven-entry table.
    for (int i = 0; i < alanSayisi && i < 7; ++i) {
      TField* f = tDBG->AddField(QString::fromLatin1(alanlar[i].ad), alanlar[i].tur, alanlar[i].boy,
                                 i == 6 ? fkLookup : fkData);
      f->DisplayLabel = QString::fromUtf8(alanlar[i].etiket);
    }
  }
};

class StdAdoTasarim : public StdDevFixture {
 protected:
  // The base fixture comes first, because the statements and files below need its database and
  // home directory.
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), "CREATE TABLE URUN (URUNID INTEGER PRIMARY KEY, KODU TEXT, ADI TEXT, ADET INTEGER, AKTIF BIT, GRUPID INTEGER)");
    SqlExec(db(), "INSERT INTO URUN VALUES (1,'K1','Ayran',3,1,1),(2,'K2','Börek',5,0,2),(3,'K3','Çay',7,1,1)");
    SqlExec(db(), "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, URUNID INTEGER, MIKTAR INTEGER, ACIKLAMA TEXT)");
    SqlExec(db(), "INSERT INTO HAREKET VALUES (1,1,2,'giriş'),(2,1,3,'çıkış')");
    // Stores the system password that the tests later type into the password box; a different text
    // must be refused.
    SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
    editor = home.file("editor.sh");
    cikti = home.file("editor.out");
    QFile f(editor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes one argument per line to a temporary file and then renames it. The output
    // file therefore appears only when it is complete, and a test waiting for it cannot read half
    // a list.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.tmp\"; done\nmv \"$0.tmp\" " +
            QFile::encodeName(cikti) + "\n");
    // Closing writes out the buffered text; the script must be whole on disk and executable before
    // a command starts it.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The text editor and the calculator both point to the same script, so starting either one
    // leaves the same trace.
    PCConfigYaz("Sistem", "Metin Editoru Komutu", editor);
    PCConfigYaz("Sistem", "Hesap Makinesi Komutu", editor);
  }
  void TearDown() override {
    // The forms are collected first and held by QPointer, because deleting one form may take
    // another with it and would also change the list of top-level widgets during the loop.
    QList<QPointer<TFStdAdo>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFStdAdo*>(w)) forms << f;
    for (const auto& f : forms)
      if (f) {
        // A form with a changed record could ask a question on closing, and nobody is there to
        // answer it during the clean-up.
        f->ML->OnCloseQuery = nullptr;
        delete f.data();
      }
    FormKaydet(QStringLiteral("TFKolonD"), {});
    flushDeletes();
    StdDevFixture::TearDown();
  }
  // Shows a form and waits until its window is active, which the key and focus checks need. A test
  // that must prepare the form before its first show passes its own; otherwise one is made with
  // the default fields. EXPECT is used because ASSERT cannot return from a function that has a
  // result.
  template <class T = TFUrunT>
  T* goster(T* f = nullptr) {
    if (!f) f = new T;
    f->resize(900, 600);
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  // What the editor was started with; empty when it was not.
  QStringList editorArgumanlari() {
    // Waits at most 60 times 50 ms, three seconds. A test that expects no start pays this full
    // wait.
    for (int i = 0; i < 60 && !QFile::exists(cikti); ++i) QTest::qWait(50);
    QFile f(cikti);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList out = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    // Removing the output makes the next call report only a start that came after this one.
    QFile::remove(cikti);
    return out;
  }
  // A missing file gives "<yok>" and an empty one gives no bytes, so a comparison before and after
  // also notices a file being created or deleted.
  QByteArray dosya(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
  }
  // The search goes by object name, which for these commands equals the Turkish menu text. A wrong
  // name gives a null pointer.
  static QAction* komut(TFStdAdo* f, const char* text) { return f->PupM->findChild<QAction*>(QString::fromUtf8(text)); }
  static void genislik(DataGrid* g, const QString& field, int w) {
    // The minimum is lowered first so that the header accepts widths as small as the 10 and 11
    // used below.
    g->header()->setMinimumSectionSize(1);
    g->header()->resizeSection(g->columnIndex(field), w);
  }

  QString editor, cikti;
};

// A stand-in for the column dialog: its two lists as the real one names them.
QDialog* kolonDialogu() {
  // The dialog needs no buttons: the queued answer edits the lists and returns the dialog's result
  // itself.
  auto* d = new QDialog;
  auto* l = new QVBoxLayout(d);
  for (const char* n : {"LBAlanlar", "LBSecilenler"}) {
    auto* lw = new QListWidget(d);
    lw->setObjectName(QString::fromLatin1(n));
    l->addWidget(lw);
  }
  return d;
}

QStringList ogeler(QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// ---------------------------------------------------------------- design commands

TEST_F(StdAdoTasarim, AWrongSystemPasswordChangesNothing) {
  // With this setting on, saving the design asks for the password as well, so all six commands can
  // go through the same loop.
  ConfigYaz("Genel", QString::fromUtf8("Form Tasarımını Kaydet Şifreli"), "1");
  // Should the password check let the column command through, it would find a dialog to open, and
  // the count of texts below would show it.
  FormKaydet(QStringLiteral("TFKolonD"), [] { return static_cast<QWidget*>(kolonDialogu()); });
  TFUrunT* f = goster();
  const QString tnm = f->TanimDosyasi();
  const QByteArray once = dosya(tnm);
  for (const char* k : {"Form Tasarım Dosyasını Aç", "Form Tasarımını Kaydet", "Formda Gözükecek Alanları Seç",
                        "Aktif Parametreler", "Telefon Rehberi", "Hesap Makinesi"}) {
    ASSERT_TRUE(komut(f, k)) << k;
    host.clear();
    // The wrong password is queued before the command runs, since the box is answered while
    // trigger() is still executing.
    SifreYaz(host, QStringLiteral("yanlis"));
    komut(f, k)->trigger();
    // Exactly two texts are expected: the password question and then the refusal. A third would
    // mean that the command went on after being refused.
    EXPECT_EQ(host.texts().size(), 2) << k << " " << host.texts().join(" | ").toStdString();
    EXPECT_EQ(host.texts().value(1), QString::fromUtf8(SifreYetkiYokMesaji)) << k;
    EXPECT_EQ(dosya(tnm), once) << k;
  }
  // One check covers the whole loop, as any start of the editor or the calculator would have left
  // the output file behind.
  EXPECT_EQ(editorArgumanlari(), QStringList());
  // Without the setting the save asks no password.
  ConfigYaz("Genel", QString::fromUtf8("Form Tasarımını Kaydet Şifreli"), "0");
  host.clear();
  komut(f, "Form Tasarımını Kaydet")->trigger();
  EXPECT_EQ(host.texts(), QStringList());
}

TEST_F(StdAdoTasarim, SavingTheDesignWritesTheSectionOfThePageInFront) {
  TFUrunT* f = new TFUrunT;
  // Both detail grids read the same table, so the same two columns can be narrowed in each and
  // only the section name differs. The models are attached before the form is first shown.
  auto* hareket = new TDDSet(f);
  hareket->eTableName = QStringLiteral("HAREKET");
  hareket->eOrder = QStringLiteral("HAREKETID");
  f->cxDBD->setModel(new DDSetModel(hareket, f));
  auto* fiyat = new TDDSet(f);
  fiyat->eTableName = QStringLiteral("HAREKET");
  fiyat->eOrder = QStringLiteral("HAREKETID");
  f->cxRDBD->setModel(new DDSetModel(fiyat, f));
  // A designed record page keeps its grid.
  (new QVBoxLayout(f->Panel3))->addWidget(new QLineEdit(f->Panel3));
  goster(f);
  f->AlanlariOku();  // the detail sections are written once the file has columns
  const QString tnm = f->TanimDosyasi();

  // The widths sit on both sides of the list's limit: a column of 10 is dropped from the design,
  // one of 11 is kept with its width.
  genislik(f->cxDBG, "KODU", 10);
  genislik(f->cxDBG, "ADI", 11);
  komut(f, "Form Tasarımını Kaydet")->trigger();
  {
    IniFile ini(tnm);
    ASSERT_TRUE(ini.load());
    EXPECT_FALSE(ini.valueExists("Alanlar", "KODU"));
    EXPECT_EQ(ini.readString("Alanlar", "ADI"), QString::fromUtf8("Adı,11"));
  }
  // The file is read again: the grid has lost the narrow column.
  EXPECT_EQ(f->cxDBG->columnIndex("KODU"), -1);
  EXPECT_GE(f->cxDBG->columnIndex("ADI"), 0);

  // The detail grids have a higher limit than the list: 20 is dropped and 21 is kept.
  struct Sayfa {
    int page;
    DataGrid* grid;
    const char* section;
  } const sayfalar[] = {{2, f->cxDBD, "Detay Alanlar"}, {1, f->cxRDBD, "Record Form Detay Alanlar"}};
  for (const Sayfa& s : sayfalar) {
    // The page in front decides which section the save writes, so it has to be switched before the
    // command is triggered.
    f->PC->setCurrentWidget(s.page == 2 ? f->TSD : f->TSR);
    ASSERT_EQ(f->Sayfa(), s.page);
    genislik(s.grid, "MIKTAR", 20);
    genislik(s.grid, "ACIKLAMA", 21);
    komut(f, "Form Tasarımını Kaydet")->trigger();
    IniFile ini(tnm);
    ASSERT_TRUE(ini.load());
    EXPECT_FALSE(ini.valueExists(s.section, "MIKTAR")) << s.section;
    // These fields have no display label, so the field name itself is stored as the caption.
    EXPECT_EQ(ini.readString(s.section, "ACIKLAMA"), "ACIKLAMA,21") << s.section;
    // Saving a detail section must leave the list's own section in the file.
    EXPECT_TRUE(ini.valueExists("Alanlar", "ADI")) << s.section;
  }
}

TEST_F(StdAdoTasarim, ColumnSharesNeverFallUnderTheDefaultWidth) {
  // The shares add up to 594, which is 45 less than the given width, and the last column takes
  // what the others leave: 639 - 45 - 200 - 200 = 194.
  EXPECT_EQ(TFStdAdo::KolonPaylari(639, 3), (std::vector<int>{200, 200, 194}));
  EXPECT_EQ(TFStdAdo::KolonPaylari(639, 1), (std::vector<int>{594}));
  // Twenty equal shares of 594 would be 29.7 each, so here the lower limit of 30 has to win over
  // fitting the width.
  const std::vector<int> yirmi = TFStdAdo::KolonPaylari(639, 20);
  ASSERT_EQ(yirmi.size(), 20u);
  for (int w : yirmi) EXPECT_GE(w, 30);
}

TEST_F(StdAdoTasarim, ChosenColumnsAreRewrittenWithTheirSharesAndTheGridRebuilt) {
  FormKaydet(QStringLiteral("TFKolonD"), [] { return static_cast<QWidget*>(kolonDialogu()); });
  TFUrunT* f = goster();
  {
    IniFile ini(f->TanimDosyasi());
    ASSERT_TRUE(ini.load());
    ini.eraseSection("Alanlar");
    // This caption differs from the field's own label "Kod", which lets the test tell a kept
    // caption from a regenerated one.
    ini.writeString("Alanlar", "KODU", "Stok Kodu,60");
    ini.writeString("Alanlar", "ADI", "Ad,100");
    ASSERT_TRUE(ini.save());
  }
  f->AlanlariOku();
  // The shares are computed from the grid's width; 639 with three chosen columns gives 200, 200
  // and 194.
  f->cxDBG->setFixedWidth(639);
  QStringList kaynak, hedef;
  // The password is queued ahead of the dialog's answer because the command asks for it first.
  SifreYaz(host, QStringLiteral("Sys!9"));
  host.answer([&](QDialog* d) {
    auto* k = d->findChild<QListWidget*>("LBAlanlar");
    auto* h = d->findChild<QListWidget*>("LBSecilenler");
    kaynak = ogeler(k);
    hedef = ogeler(h);
    // ADI goes, ADET comes after KODU, URUNID first.
    delete h->takeItem(1);
    // With ADI gone, appending puts ADET after KODU; inserting URUNID at 0 then moves both down,
    // giving URUNID, KODU, ADET.
    h->addItem("ADET");
    h->insertItem(0, "URUNID");
    return int(QDialog::Accepted);
  });
  komut(f, "Formda Gözükecek Alanları Seç")->trigger();
  // The source list offers only the fields that are not columns yet, in the order of the data set.
  EXPECT_EQ(kaynak, QStringList({"URUNID", "ADET", "AKTIF", "GRUPID"}));
  EXPECT_EQ(hedef, QStringList({"KODU", "ADI"}));
  IniFile ini(f->TanimDosyasi());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.keys("Alanlar"), QStringList({"URUNID", "KODU", "ADET"}));
  // Newly chosen columns take the field's label, while KODU keeps the caption it had in the file.
  EXPECT_EQ(ini.readString("Alanlar", "URUNID"), "No,200");
  EXPECT_EQ(ini.readString("Alanlar", "KODU"), "Stok Kodu,200");
  EXPECT_EQ(ini.readString("Alanlar", "ADET"), "Adet,194");
  QStringList kolonlar;
  for (const GridColumn& c : f->cxDBG->columns()) kolonlar << c.fieldName;
  EXPECT_EQ(kolonlar, QStringList({"URUNID", "KODU", "ADET"}));
}

TEST_F(StdAdoTasarim, TheDesignFileOpensUnderItsRealNameAndAMissingOneIsWrittenFirst) {
  // Directory and file are in lower case, unlike the form's name FManual. On a file system that
  // tells case apart, the command has to find the existing file and pass on its real name.
  QDir().mkpath(home.file("tnm"));
  {
    QFile f(home.file("tnm/fmanual.tnm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Alanlar]\r\nKONUNO=Index,60\r\nKONU=Konu,200\r\n");
  }
  TFManual* m = goster(new TFManual);
  SifreYaz(host, QStringLiteral("Sys!9"));
  komut(m, "Form Tasarım Dosyasını Aç")->trigger();
  EXPECT_EQ(editorArgumanlari(), QStringList({home.file("tnm/fmanual.tnm")})) << host.texts().join(" | ").toStdString();
  // A second file under the form's own spelling would split the design in two.
  EXPECT_FALSE(QFile::exists(home.file("tnm/FManual.tnm")));

  // No file yet: it is written, then opened.
  TFUrunT* f = new TFUrunT;
  // The design file is named after the object name, so a new name gives a form without a file.
  f->setObjectName("FYeniForm");
  SifreYaz(host, QStringLiteral("Sys!9"));
  komut(f, "Form Tasarım Dosyasını Aç")->trigger();
  const QString yeni = f->TanimDosyasi();
  EXPECT_EQ(editorArgumanlari(), QStringList({yeni}));
  IniFile ini(yeni);
  ASSERT_TRUE(ini.load());
  // An empty file would not do: the one written first must already list the columns.
  EXPECT_FALSE(ini.keys("Alanlar").isEmpty());

  // The language file needs no password.
  host.clear();
  komut(f, "Language Design")->trigger();
  EXPECT_EQ(editorArgumanlari(), QStringList({home.file("Lng") + "/FYeniForm.Lng"}));
  EXPECT_EQ(host.texts(), QStringList());
  delete f;
}

// ---------------------------------------------------------------- record page

TEST_F(StdAdoTasarim, TheRecordPageIsBuiltFromTheListFields) {
  auto* f = new TFUrunT(7);
  // One of the seven fields is left out, so six are counted for the layout.
  f->ListeVeriSeti()->FieldByName("ADET")->Tag = 99;  // never on the page
  f->RFOlustur();
  goster(f);
  ASSERT_TRUE(f->TSR);
  ASSERT_TRUE(f->SCB->isVisible() || !f->SCB->isHidden());
  QWidget* ic = f->SCB->widget();
  ASSERT_TRUE(ic);
  // Six fields count: top = round((400 - 6 x 12.5) / 2) = round(162.5) = 162 (halves to even).
  struct Yer {
    // The two columns stand at 125 and 495 and the rows are 25 apart: 162, 187, 212. AKTIF belongs
    // to the second row, and as a check box it sits at 187 + 3 = 190.
    const char* alan;
    int left, top;
  } const yerler[] = {{"URUNID", 125, 162}, {"KODU", 495, 162}, {"ADI", 125, 187},
                      {"AKTIF", 495, 190}, {"GRUPID", 125, 212}, {"GRUPADI", 495, 212}};
  for (const Yer& y : yerler) {
    QWidget* c = ic->findChild<QWidget*>(QStringLiteral("RF") + y.alan);
    ASSERT_TRUE(c) << y.alan;
    EXPECT_EQ(c->geometry().topLeft(), QPoint(y.left, y.top)) << y.alan;
    auto* l = ic->findChild<QLabel*>(QStringLiteral("L") + y.alan);
    ASSERT_TRUE(l) << y.alan;
    const int rowTop = QString(y.alan) == "AKTIF" ? y.top - 3 : y.top;  // the check box sits 3 lower
    // The label ends where its control begins and lies 3 below the row's top: for URUNID that is x
    // = 125 - 110 = 15 and y = 162 + 3 = 165.
    EXPECT_EQ(l->geometry(), QRect(y.left - 110, rowTop + 3, 110, 17)) << y.alan;
  }
  EXPECT_FALSE(ic->findChild<QWidget*>("RFADET"));
  EXPECT_TRUE(qobject_cast<QCheckBox*>(ic->findChild<QWidget*>("RFAKTIF")));
  EXPECT_TRUE(qobject_cast<TDBLookupComboBox*>(ic->findChild<QWidget*>("RFGRUPADI")));
  // The builder adds a space after the field's label.
  EXPECT_EQ(ic->findChild<QLabel*>("LADI")->text(), QString::fromUtf8("Adı "));
  // Bound to the list: the current row's value shows.
  EXPECT_EQ(qobject_cast<QLineEdit*>(ic->findChild<QWidget*>("RFKODU"))->text(), "K1");

  // Tab walks the made controls in order.
  f->PC->setCurrentWidget(f->TSR);
  f->PC->tabBar()->show();
  ic->findChild<QWidget*>("RFURUNID")->setFocus();
  for (const char* next : {"RFKODU", "RFADI", "RFAKTIF", "RFGRUPID"}) {
    // The key goes to whatever has the focus at that moment, so each step starts from the control
    // reached by the one before. ADET is absent from the chain because it was never made.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
  }

  // A click on a label renames it through the input box.
  host.answer([](QDialog* d) {
    auto* in = qobject_cast<QInputDialog*>(d);
    EXPECT_TRUE(in);
    if (!in) return int(QDialog::Rejected);
    EXPECT_EQ(in->labelText(), QString::fromUtf8("Adını Giriniz"));
    in->setTextValue(QString::fromUtf8("Ürün Adı"));
    return int(QDialog::Accepted);
  });
  QLabel* l = ic->findChild<QLabel*>("LADI");
  QTest::mouseClick(l, Qt::LeftButton);
  EXPECT_EQ(l->text(), QString::fromUtf8("Ürün Adı"));
}

TEST_F(StdAdoTasarim, FiveFieldsStartAt169AndGroupsAndFewFieldsFollowTheirRules) {
  {
    // (400 - 5 x 12.5) / 2 = 168.75, rounded to 169; the second row follows 25 lower at 194.
    auto* f = new TFUrunT(5);
    f->RFOlustur();
    goster(f);
    QWidget* ic = f->SCB->widget();
    ASSERT_TRUE(ic);
    EXPECT_EQ(ic->findChild<QWidget*>("RFURUNID")->pos(), QPoint(125, 169));
    EXPECT_EQ(ic->findChild<QWidget*>("RFKODU")->pos(), QPoint(495, 169));
    EXPECT_EQ(ic->findChild<QWidget*>("RFADI")->pos(), QPoint(125, 194));
    delete f;
  }
  {
    // A group break: the new row goes 10 further down (35 when the row was half full).
    TFUrunT* f = new TFUrunT(5);
    // Both tagged fields still count, so the page again starts at 169. ADI would be at 194 and
    // moves to 204; it leaves its row half full, so ADET goes to 204 + 35 = 239.
    f->ListeVeriSeti()->FieldByName("ADI")->Tag = 98;
    f->ListeVeriSeti()->FieldByName("ADET")->Tag = 98;
    f->RFOlustur();
    goster(f);
    QWidget* ic = f->SCB->widget();
    EXPECT_EQ(ic->findChild<QWidget*>("RFADI")->pos(), QPoint(125, 204));
    EXPECT_EQ(ic->findChild<QWidget*>("RFADET")->pos(), QPoint(125, 239));
    delete f;
  }
  {
    // Four fields are too few for a record page: the builder takes the page out of the tabs and
    // makes no controls. The check before the call proves that the page was there to be removed.
    auto* f = new TFUrunT(4);
    ASSERT_GE(f->PC->indexOf(f->TSR), 0);
    f->RFOlustur();
    EXPECT_LT(f->PC->indexOf(f->TSR), 0);
    EXPECT_FALSE(f->SCB->widget());
    delete f;
  }
  {
    // Designed controls: the builder leaves the page alone.
    auto* m = new TFManual;
    m->RFOlustur();
    EXPECT_FALSE(m->SCB->widget());
    goster(m);
    EXPECT_GE(m->PC->indexOf(m->TSR), 0);
  }
}

// ---------------------------------------------------------------- layout and rows

TEST_F(StdAdoTasarim, TheButtonBarsTakeEqualSlots) {
  // Before the first show: a form without a detail list loses that page then.
  std::unique_ptr<TFUrunT> form(new TFUrunT);
  TFUrunT* f = form.get();
  // The buttons are listed in their order from left to right, which the position check depends on.
  const QList<QPushButton*> liste = {f->NewRec, f->EditRec, f->DeleteRec, f->SelectRec, f->CloneRec,
                                     f->BtnDetay, f->PrintRec, f->Report, f->btnFilitrele, f->BtnPost};
  // 645 does not divide by ten: the slots are 64 wide by integer division, button k starts at k x
  // 64 plus the offset, and the last 5 pixels stay unused.
  for (int w : {1000, 645}) {
    f->Panel4->resize(w, f->Panel4->height());
    f->Panel4Resize();
    const int a = w / 10;
    // The offset that centres a button in its slot comes from the first button's width and is
    // applied to the whole bar.
    const int x = (a - f->NewRec->width()) / 2;
    for (int k = 0; k < liste.size(); ++k) EXPECT_EQ(liste[k]->x(), k * a + x) << w << " " << k;
  }
  // The order does not follow the names: BitBtn9 stands before BitBtn8, and BitBtn1 comes last.
  // Nine buttons on a width of 900 give slots of 100.
  const QList<QPushButton*> detay = {f->BtnAdd, f->BitBtn3, f->BitBtn4, f->BitBtn5, f->BitBtn6,
                                     f->BitBtn7, f->BitBtn9, f->BitBtn8, f->BitBtn1};
  f->Panel8->resize(900, f->Panel8->height());
  f->Panel8Resize();
  const int x = (100 - f->BtnAdd->width()) / 2;
  for (int k = 0; k < detay.size(); ++k) EXPECT_EQ(detay[k]->x(), k * 100 + x) << k;
}

TEST_F(StdAdoTasarim, RowsArePaintedInTheirColours) {
  auto* f = new TFUrunT;
  (new QVBoxLayout(f->Panel3))->addWidget(new QLineEdit(f->Panel3));
  goster(f);
  ASSERT_TRUE(f->cxRDBD);
  // A plain model of three rows is enough here, because the colour depends on the row's position
  // and not on its data.
  QStandardItemModel m(3, 1);
  f->cxRDBD->setColumns({GridColumn{}});
  f->cxRDBD->setModel(&m);
  GridDelegate* d = f->cxRDBD->delegate();
  // The indexes are taken from the model the view really shows, which need not be the one handed
  // to the grid.
  QAbstractItemModel* rows = f->cxRDBD->view()->model();
  EXPECT_EQ(d->styleOption(rows->index(0, 0)).backgroundBrush.color(), f->palette().color(QPalette::Base));
  // The record page's grid has its own colour for every second row, starting with the second; the
  // rows between keep the form's base colour.
  EXPECT_EQ(d->styleOption(rows->index(1, 0)).backgroundBrush.color(), QColor(0xFE, 0xEB, 0xF0));
  EXPECT_EQ(d->styleOption(rows->index(2, 0)).backgroundBrush.color(), f->palette().color(QPalette::Base));
  // The list takes the shared alternate grey.
  QAbstractItemModel* list = f->cxDBG->view()->model();
  ASSERT_GE(list->rowCount(), 2);
  EXPECT_EQ(f->cxDBG->delegate()->styleOption(list->index(1, 0)).backgroundBrush.color(), QColor(230, 230, 230));
  // The model lives on the stack and ends with this test, while the form is deleted later in
  // TearDown, so the grid must let go of it here.
  f->cxRDBD->setModel(nullptr);
}

}  // namespace

#include "StdAdoTasarimTest.moc"
