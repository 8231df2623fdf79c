/*
 * Edits the rights rows of one form and fills them in bulk with SQL. Single rows go through the
 * dataset, where posting or deleting empties the rights cache by its event. The bulk commands go
 * past the dataset, so topluCalistir empties the cache and reopens the list itself. Each command
 * handles two entries, the form's and its menu's, in one transaction. The methods work on tGrid
 * when it is set and on tDBG otherwise.
 */
#include "forms/rights/YetkiTDev.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/ActionGuard.h"

namespace {

// The order matters: the constructor pairs these names with its captions by index. hakVer goes
// through the same list, so a right left out here would be missed by the commands that give or
// take them all.
const char* const kHaklar[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "DETAY", "RAPOR"};

// The text stops inside the SELECT. A caller must append the form key and then nine values in the
// order of the columns named here, followed by the FROM part.
const QString kInsert = QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT KODU,");

}  // namespace

TFYetkiTDev::TFYetkiTDev(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FYetkiTDev"));
  setWindowTitle(QString::fromUtf8("Yetki Tanımlama"));
  tDBG->eTableName = QStringLiteral("USERD");
  tDBG->eOrder = QStringLiteral("KODU");
  tDBG->eColumns = QStringLiteral("USERDID,USERID,FGRUBU,KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR");

  tUSER = new TDDSet(this);
  tUSER->setObjectName(QStringLiteral("tUSER"));
  // Users and groups sit in this one table; a YGRUBU of 0 or null marks a user and another value
  // marks a group.
  tUSER->CommandText = QStringLiteral("SELECT  * FROM [USER] ORDER BY ADI ");

  auto alan = [this](const char* name, TFieldType type, int size, const char* label, bool visible = true,
                     TFieldKind kind = fkData) {
    TField* f = tDBG->AddField(QString::fromLatin1(name), type, size, kind);
    f->DisplayLabel = QString::fromUtf8(label);
    f->Visible = visible;
    return f;
  };
  alan("USERDID", ftAutoInc, 0, "USERDID", false);
  alan("USERID", ftInteger, 0, "USERID", false);
  alan("FGRUBU", ftWideString, 15, "FGRUBU", false);
  alan("KODU", ftWideString, 15, "Grup Kodu");
  // The group name is no column of USERD and so is absent from eColumns; OnCalcFields fills it
  // from tUSER.
  alan("ADI", ftWideString, 50, "Grup Adı", true, fkLookup);
  // The table's width: a caption longer than fifty letters stays whole.
  alan("FORM", ftWideString, 100, "Form Adı");
  const char* const etiketler[] = {"Liste", "Ekle", "Yenile", "Sil", "Seç", "Çoğalt", "Yazdır", "Detay", "Listele"};
  // Both arrays must keep nine entries in step. The last pair shows the RAPOR column under the
  // caption "Listele".
  for (int i = 0; i < 9; ++i) alan(kHaklar[i], ftBoolean, 0, etiketler[i]);
  tDBG->OnCalcFields = [this](TDDSet& d) {
    TField* kodu = d.FieldByName(QStringLiteral("KODU"));
    QVariant adi;
    // With tUSER closed or no code entered, adi stays null and clears the name, so no earlier
    // row's name is left standing.
    if (tUSER->Active() && !kodu->IsNull()) adi = tUSER->Lookup(QStringLiteral("KODU"), kodu->AsString(), QStringLiteral("ADI"));
    d.FieldByName(QStringLiteral("ADI"))->SetValue(adi);
  };
  tDBG->BeforeOpen = [this](TDDSet&) {
    // The names have to be at hand before the first rows are calculated, hence the opening ahead
    // of the main dataset.
    if (!tUSER->Active()) tUSER->Open();
  };
  tDBG->AfterDelete = [](TDDSet&) { YetkiHafizaTemizle(); };

  auto komut = [this](const char* name, const QString& caption, const QKeySequence& key, void (TFYetkiTDev::*fn)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the form as well as to the menu, so its shortcut works while the menu
    // is closed.
    addAction(a);
    StdMenu->addAction(a);
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
    return a;
  };
  KullanclarEkle1 = komut("KullanclarEkle1", QString::fromUtf8("Kullanıcıları Ekle"), {}, &TFYetkiTDev::KullanclarEkle1Click);
  GruplarEkle1 = komut("GruplarEkle1", QString::fromUtf8("Grupları Ekle"), QKeySequence(Qt::CTRL | Qt::Key_G),
                       &TFYetkiTDev::GruplarEkle1Click);
  HepsiniVer1 = komut("HepsiniVer1", QString::fromUtf8("Kullanıcıya Tüm Yetkileri Ver"), QKeySequence(Qt::CTRL | Qt::Key_T),
                      &TFYetkiTDev::HepsiniVer1Click);
  mYetkileriAl1 = komut("mYetkileriAl1", QString::fromUtf8("Kullanıcıdan Tüm Yetkileri Al"),
                        QKeySequence(Qt::CTRL | Qt::Key_R), &TFYetkiTDev::mYetkileriAl1Click);
  KullancTanmlarFormu1 = komut("KullancTanmlarFormu1", QString::fromUtf8("Kullanıcı Tanımları Formu"), {},
                               &TFYetkiTDev::KullancTanmlarFormu1Click);
  // Hidden actions stay out of the menu, and these two have no shortcut either, so the user cannot
  // start them from here.
  KullanclarEkle1->setVisible(false);
  KullancTanmlarFormu1->setVisible(false);
}

void TFYetkiTDev::FormShow() {
  // The base form goes first so that the caption set below is the one that remains.
  TFStdDev::FormShow();
  mnuFormCaption->setText(YetkiFormBasligi + QLatin1Char(' ') + DilCevir(QStringLiteral("Yetkileri")));
}

void TFYetkiTDev::tDBGNewRecord() {
  TFStdDev::tDBGNewRecord();
  TDDSet& d = tGrid ? *tGrid : *tDBG;
  // A row typed by hand gets the same key as the bulk statements write, so those find it and add
  // no second one.
  d.FieldByName(QStringLiteral("FORM"))->SetValue(YetkiFormAnahtari(YetkiFormBasligi));
}

void TFYetkiTDev::tDBGAfterPost() {
  TFStdDev::tDBGAfterPost();
  YetkiHafizaTemizle();
}

// Every user without a row gets all nine rights. The menu entry differs only in its text: "Stok"
// becomes "Stok Menu".
QString TFYetkiTDev::KullanicilariEkleSQL(const QString& caption, bool menu) {
  // Compared under every spelling of the caption, so a second run finds the rows of the
  // first and a user with a row from an older program gets no second one.
  const QString text = menu ? caption + QStringLiteral(" Menu") : caption;
  const QString kosul = menu ? QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0  OR YGRUBU IS NULL) AND  KODU NOT IN "
                                              "(SELECT KODU FROM USERD WHERE ")
                             : QStringLiteral(",1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL ) AND  KODU NOT IN "
                                              "(SELECT KODU FROM USERD WHERE ");
  return kInsert + SQLTirnak(YetkiFormAnahtari(text)) + kosul + YetkiFormKosulu(text) + QLatin1Char(')');
}

// A group's YETKISI sets its rights by thresholds: 1 gives LISTE, 2 EKLE, 3 YENILE and COGALT, 4
// SIL; the other four are always given. A group with YETKISI 2 thus gets 1,1,0,0,1,0,1,1,1. A null
// fails each comparison and counts as 0.
QString TFYetkiTDev::GruplariEkleSQL(const QString& text) {
  return kInsert + SQLTirnak(YetkiFormAnahtari(text)) + QStringLiteral(",CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END,") +
         QStringLiteral(" CASE WHEN YETKISI>=2 THEN 1 ELSE 0 END,") + QStringLiteral(" CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,") +
         QStringLiteral(" CASE WHEN YETKISI>=4 THEN 1 ELSE 0 END,1,") + QStringLiteral("CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,1,1,1 ") +
         QStringLiteral("FROM [USER] WHERE ISNULL(YGRUBU,0)<>0 AND  KODU NOT IN (SELECT KODU FROM USERD WHERE") +
         YetkiFormKosulu(text) + QLatin1Char(')');
}

void TFYetkiTDev::topluCalistir(const QStringList& statements) {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  // This comes before the statements so that no edit is pending when the list is closed and
  // reopened at the end.
  if (ds->Active()) ds->CheckBrowseMode();
  TNorvaneDB* db = ds->Connection() ? ds->Connection() : FSDM->DB;
  // Both entries or neither: a failure of the second takes the first back.
  const bool began = db->StartTrans();
  try {
    for (const QString& sql : statements) SQLCalistir(sql, db);
    // When no transaction was begun here, the commit, like the rollback below, is left to whoever
    // holds the outer one.
    if (began) db->CommitTrans();
  } catch (...) {
    // The error may have ended the transaction already, so it is rolled back only while still
    // open.
    if (began && db->InTransaction()) db->RollbackTrans();
    YetkiHafizaTemizle();
    throw;
  }
  YetkiHafizaTemizle();
  // Done after the commit, so the reopened list shows the added rows.
  listeyiYenile();
}

void TFYetkiTDev::listeyiYenile() {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  ds->Close();
  ds->Open();
}

void TFYetkiTDev::KullanclarEkle1Click() {
  if (!Onayla(QString::fromUtf8("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?"))) return;
  topluCalistir({KullanicilariEkleSQL(YetkiFormBasligi, false), KullanicilariEkleSQL(YetkiFormBasligi, true)});
}

void TFYetkiTDev::GruplarEkle1Click() {
  if (!Onayla(QString::fromUtf8("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"))) return;
  topluCalistir({GruplariEkleSQL(YetkiFormBasligi), GruplariEkleSQL(YetkiFormBasligi + QStringLiteral(" Menu"))});
}

void TFYetkiTDev::hakVer(bool on, const QString& emptyText) {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  // The lines below need a current row, so HataGoster has to leave the method by throwing.
  if (!ds->Active() || ds->IsEmpty()) HataGoster(DilCevir(emptyText));
  // A row already being edited or inserted keeps its other changes; they are posted together with
  // the rights.
  if (ds->state() == TDDSet::dsBrowse) ds->Edit();
  for (const char* h : kHaklar) ds->FieldByName(QString::fromLatin1(h))->SetValue(on);
  ds->Post();
  // Moving on lets a repeated shortcut handle one row after another.
  ds->Next();
}

void TFYetkiTDev::HepsiniVer1Click() { hakVer(true, QString::fromUtf8("Önce Grup ve Kullanıcıları Ekleyiniz...")); }

void TFYetkiTDev::mYetkileriAl1Click() { hakVer(false, QString::fromUtf8("Önce Grup ve Kullaıcıları Ekleyiniz...")); }
