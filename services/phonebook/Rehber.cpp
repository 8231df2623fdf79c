/*
 * Builds the phone book form in its constructor: the table is checked, the list query and its
 * fields are set, then the record page and the commands are added. A single FieldBinder ties the
 * page's controls to fields of tDBG by name, and a field may have several controls. The group
 * combo follows a text file, which is read again when the form is shown, when its window is
 * activated and when the file watcher reports a change. Button clicks, menu commands and these
 * reloads all run through Guarded. The row helpers at the end read the grid's selection and values
 * by row number.
 */
#include "services/phonebook/Rehber.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/DMServices.h"
#include "core/schema/SchemaRoutines.h"
#include "core/util/Utils.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "services/phonebook/RehberTablosu.h"
#include "services/sms/SendSMS.h"

namespace {

// Column types other than Integer and DateTime become wide strings, so a new numeric or date type
// needs its own case here.
TFieldType alanTuru(ColumnType t) {
  switch (t) {
    case ColumnType::Integer:
      return ftInteger;
    case ColumnType::DateTime:
      return ftDateTime;
    default:
      return ftWideString;
  }
}

// The match ignores case, and an unknown field is labelled with its own name, so a row is never
// left without a caption.
QString etiket(const QString& field) {
  for (const RehberAlani& a : RehberAlanlari())
    if (field.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(a.label);
  return field;
}

const char* const kGruplar[] = {"VIP",     "TOP VIP", "BASIN",   "PROTOKOL", "YURTDISI", "YONETICI",   "BLACK",
                                "SAHIBI",  "ÖĞRENCİ", "ÖĞRETMEN", "İŞADAMI", "MÜHENDİS", "AKADEMISYEN"};

}  // namespace

TFRehber::TFRehber(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FRehber"));
  setWindowTitle(QStringLiteral("Rehber"));
  // The table is made when missing and checked before the list first opens.
  TabloKontrol(RehberTablosu());
  tDBG->eTableName = QStringLiteral("REHBER");
  tDBG->eColumns = RehberListeKolonlari();
  tDBG->eOrder = QStringLiteral("ADISOYADI");
  for (const RehberAlani& a : RehberAlanlari()) {
    const QString name = QString::fromLatin1(a.name);
    if (!RehberListeAlani(name)) continue;
    // COUNTER takes ftAutoInc whatever type its column declares; the other fields go through
    // alanTuru.
    TField* f = tDBG->AddField(name, name == QLatin1String("COUNTER") ? ftAutoInc : alanTuru(a.type), a.size);
    f->DisplayLabel = etiket(name);
  }
  kayitSayfasiniKur();
  komutlariKur();
}

// Makes a line edit that is already bound to its field. The summary page is built first, so its
// phone edit is "DBISTEL" and the one on the address page becomes "DBISTEL_"; changing the build
// order would swap these object names.
QLineEdit* TFRehber::alan(QWidget* parent, const QString& field) {
  auto* e = new QLineEdit(parent);
  // A field shown twice (summary and addresses) keeps one name per control.
  QString name = QStringLiteral("DB") + field;
  while (findChild<QWidget*>(name)) name += QLatin1Char('_');
  e->setObjectName(name);
  binder_->bind(e, field);
  return e;
}

void TFRehber::kayitSayfasiniKur() {
  // The binder has to exist before the first call of alan, which uses it at once.
  binder_ = new FieldBinder(tDBG, this);
  auto* lay = new QVBoxLayout(Panel3);
  lay->setContentsMargins(0, 0, 0, 0);
  PCRehber = new QTabWidget(Panel3);
  PCRehber->setObjectName(QStringLiteral("PCRehber"));
  lay->addWidget(PCRehber);

  // Without w the row gets a fresh bound edit. A widget passed in is only placed and labelled, so
  // the caller binds it first. The group box is the parent because each form layout was
  // constructed on one.
  auto satir = [this](QFormLayout* f, const QString& field, QWidget* w = nullptr) {
    f->addRow(etiket(field), w ? w : alan(f->parentWidget(), field));
  };

  // Summary.
  auto* ozet = new QWidget(PCRehber);
  ozet->setObjectName(QStringLiteral("TSOzet"));
  auto* ozetLay = new QVBoxLayout(ozet);
  GBOzet = new QGroupBox(QString::fromUtf8("Özet Bilgi"), ozet);
  GBOzet->setObjectName(QStringLiteral("GBOzet"));
  ozetLay->addWidget(GBOzet);
  auto* fo = new QFormLayout(GBOzet);
  satir(fo, QStringLiteral("ADISOYADI"));
  satir(fo, QStringLiteral("DYERI"));
  // The birth date is typed as every date is ("15.03.1985"); a text that is no date is refused.
  QLineEdit* dt = alan(GBOzet, QStringLiteral("DTARIHI"));
  dt->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
  satir(fo, QStringLiteral("DTARIHI"), dt);
  satir(fo, QStringLiteral("BABAADI"));
  DBCins = new QComboBox(GBOzet);
  DBCins->setObjectName(QStringLiteral("DBCins"));
  // Editable, so a value outside the two offered can still be typed; the group and correspondence
  // combos work the same way.
  DBCins->setEditable(true);
  DBCins->addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
  binder_->bind(DBCins, QStringLiteral("CINSIYETI"));
  satir(fo, QStringLiteral("CINSIYETI"), DBCins);
  satir(fo, QStringLiteral("ISTEL"));
  satir(fo, QStringLiteral("GOREVI"));
  satir(fo, QStringLiteral("CEPTEL"));
  // A form row takes one field widget, so the combo and its button share a container. The binding
  // goes to the combo, not to the container.
  auto* grup = new QWidget(GBOzet);
  auto* grupLay = new QHBoxLayout(grup);
  grupLay->setContentsMargins(0, 0, 0, 0);
  DBGrup = new QComboBox(grup);
  DBGrup->setObjectName(QStringLiteral("DBGrup"));
  DBGrup->setEditable(true);
  // The names hold Turkish letters in UTF-8; fromLatin1 would garble entries such as "ÖĞRENCİ".
  for (const char* g : kGruplar) DBGrup->addItem(QString::fromUtf8(g));
  binder_->bind(DBGrup, QStringLiteral("GRUBU"));
  btnGrup = new QPushButton(QStringLiteral("..."), grup);
  btnGrup->setObjectName(QStringLiteral("btnGrup"));
  btnGrup->setToolTip(QString::fromUtf8("Grup listesini düzenle"));
  grupLay->addWidget(DBGrup, 1);
  grupLay->addWidget(btnGrup);
  satir(fo, QStringLiteral("GRUBU"), grup);
  DBYazisma = new QComboBox(GBOzet);
  DBYazisma->setObjectName(QStringLiteral("DBYazisma"));
  DBYazisma->setEditable(true);
  DBYazisma->addItems({QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")});
  binder_->bind(DBYazisma, QStringLiteral("YAZISMA"));
  satir(fo, QStringLiteral("YAZISMA"), DBYazisma);
  // The same field is bound again to the DBNotlar memo on the notes page, so this edit and the
  // memo show one value.
  satir(fo, QStringLiteral("NOT"));
  satir(fo, QStringLiteral("EMAIL"));
  // These two captions are given directly and do not pass through etiket.
  fo->addRow(QStringLiteral("Özel Kod 1"), alan(GBOzet, QStringLiteral("OzelKod1")));
  fo->addRow(QStringLiteral("Özel Kod 2"), alan(GBOzet, QStringLiteral("OzelKod2")));
  PCRehber->addTab(ozet, QString::fromUtf8("Özet Bilgi"));

  // Addresses.
  auto* adres = new QWidget(PCRehber);
  adres->setObjectName(QStringLiteral("TSAdresler"));
  auto* adresLay = new QHBoxLayout(adres);
  GBIsAdresi = new QGroupBox(QString::fromUtf8("İş Adresi"), adres);
  GBIsAdresi->setObjectName(QStringLiteral("GBIsAdresi"));
  auto* fi = new QFormLayout(GBIsAdresi);
  // The order of the names is the order of the rows. GOREVI, ISTEL and CEPTEL are on the summary
  // page too, so here they get a second control on the same field.
  for (const char* f : {"GOREVI", "ISTEL", "ISTEL2", "ISTEL3", "ISFAXNO", "CEPTEL", "FIRMA", "ISADRES", "ISADRES2",
                        "ISADRES3", "ISPKODU", "VD", "VDNO"})
    satir(fi, QString::fromLatin1(f));
  auto* webSatir = new QWidget(GBIsAdresi);
  auto* webLay = new QHBoxLayout(webSatir);
  webLay->setContentsMargins(0, 0, 0, 0);
  webLay->addWidget(alan(webSatir, QStringLiteral("WEB")), 1);
  btnWeb = new QPushButton(QStringLiteral("Web"), webSatir);
  btnWeb->setObjectName(QStringLiteral("btnWeb"));
  webLay->addWidget(btnWeb);
  satir(fi, QStringLiteral("WEB"), webSatir);
  auto* mailSatir = new QWidget(GBIsAdresi);
  auto* mailLay = new QHBoxLayout(mailSatir);
  mailLay->setContentsMargins(0, 0, 0, 0);
  mailLay->addWidget(alan(mailSatir, QStringLiteral("EMAIL")), 1);
  btnEmail = new QPushButton(QStringLiteral("e-mail"), mailSatir);
  btnEmail->setObjectName(QStringLiteral("btnEmail"));
  mailLay->addWidget(btnEmail);
  satir(fi, QStringLiteral("EMAIL"), mailSatir);
  GBEvAdresi = new QGroupBox(QStringLiteral("Ev Adresi"), adres);
  GBEvAdresi->setObjectName(QStringLiteral("GBEvAdresi"));
  auto* fe = new QFormLayout(GBEvAdresi);
  for (const char* f : {"EVTEL", "EVFAX", "EVADRES", "EVADRES2", "EVADRES3", "EVPKODU", "ARACTEL"})
    satir(fe, QString::fromLatin1(f));
  adresLay->addWidget(GBIsAdresi, 1);
  adresLay->addWidget(GBEvAdresi, 1);
  PCRehber->addTab(adres, QStringLiteral("Adresler"));

  // Notes.
  auto* notlar = new QWidget(PCRehber);
  notlar->setObjectName(QStringLiteral("TSNotlar"));
  auto* notLay = new QVBoxLayout(notlar);
  auto* gbNot = new QGroupBox(QStringLiteral("Notlar"), notlar);
  auto* gbGor = new QGroupBox(QString::fromUtf8("Görüşmeler"), notlar);
  DBNotlar = new QPlainTextEdit(gbNot);
  DBNotlar->setObjectName(QStringLiteral("DBNotlar"));
  DBGorusmeler = new QPlainTextEdit(gbGor);
  DBGorusmeler->setObjectName(QStringLiteral("DBGorusmeler"));
  // A tab inside a memo moves on, so the page is left by the keyboard.
  DBNotlar->setTabChangesFocus(true);
  DBGorusmeler->setTabChangesFocus(true);
  (new QVBoxLayout(gbNot))->addWidget(DBNotlar);
  (new QVBoxLayout(gbGor))->addWidget(DBGorusmeler);
  // The names cross here: DBNotlar holds the field NOT, while the field NOTLAR belongs to
  // DBGorusmeler.
  binder_->bind(DBNotlar, QStringLiteral("NOT"));
  binder_->bind(DBGorusmeler, QStringLiteral("NOTLAR"));
  notLay->addWidget(gbNot, 1);
  notLay->addWidget(gbGor, 1);
  PCRehber->addTab(notlar, QStringLiteral("Notlar"));

  // Turns a member function into a slot that runs through Guarded. The returned lambda copies this
  // and fn because it outlives this method; the inner one may capture by reference since it is
  // used only during the click.
  auto guarded = [this](void (TFRehber::*fn)()) { return [this, fn] { Guarded([&] { (this->*fn)(); }); }; };
  connect(btnWeb, &QPushButton::clicked, this, guarded(&TFRehber::btnWebClick));
  connect(btnEmail, &QPushButton::clicked, this, guarded(&TFRehber::btnEmailClick));
  connect(btnGrup, &QPushButton::clicked, this, guarded(&TFRehber::btnGrupClick));

  // No path is watched yet; GrupListesiniYenile adds the group file once it exists.
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Guarded([&] { GrupListesiniYenile(); }); });
}

void TFRehber::komutlariKur() {
  // The action is added to the form itself as well as to a menu, so its shortcut works anywhere in
  // the window while the menu is closed. An empty key sequence means no shortcut.
  auto komut = [this](const char* name, const QString& caption, void (TFRehber::*fn)(), const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
    return a;
  };
  AdresYazdir1 = StdMenu->addMenu(QString::fromUtf8("&1 Adres Yazdır"));
  AdresYazdir1->setObjectName(QStringLiteral("AdresYazdir1"));
  EtiketBas1 = komut("EtiketBas1", QStringLiteral("Etiket Bas"), &TFRehber::EtiketBas1Click, {});
  KucukZarfBas1 = komut("KucukZarfBas1", QString::fromUtf8("Küçük Zarf Bas"), &TFRehber::KucukZarfBas1Click, {});
  BuyukZarfBas1 = komut("BuyukZarfBas1", QString::fromUtf8("Büyük Zarf Bas"), &TFRehber::BuyukZarfBas1Click, {});
  AdresYazdir1->addActions({EtiketBas1, KucukZarfBas1, BuyukZarfBas1});
  // The key in the caption is plain text; the QKeySequence does the work, so both have to change
  // together.
  ASMSGonder = komut("ASMSGonder", QString::fromUtf8("F2 SMS Gönder"), &TFRehber::ASMSGonderExecute,
                     QKeySequence(Qt::Key_F2));
  ACariEkle = komut("ACariEkle", QString::fromUtf8("F3 Cari Kartları Ekle"), &TFRehber::ACariEkleExecute,
                    QKeySequence(Qt::Key_F3));
  AEMailAt = komut("AEMailAt", QStringLiteral("F4 EMail At"), &TFRehber::AEMailAtExecute, QKeySequence(Qt::Key_F4));
  StdMenu->addAction(ASMSGonder);
  StdMenu->addAction(ACariEkle);
  StdMenu->addAction(AEMailAt);
}

void TFRehber::FormShow() {
  // Hiding the action also disables it, so F3 does nothing in module 1.
  ACariEkle->setVisible(AktifModulKodu != 1);
  ComboListesiYukle(DBCins, QStringLiteral("Cins.txt"));
  // The true forces a read on each show, even when the file's time has not changed.
  GrupListesiniYenile(true);
  TFStdDev::FormShow();
}

bool TFRehber::event(QEvent* e) {
  // Back from the editor: the list as the file now holds it.
  if (e->type() == QEvent::WindowActivate && grupOkundu_.isValid()) Guarded([&] { GrupListesiniYenile(); });
  return TFStdDev::event(e);
}

// The stamp and the watcher use this full path while ComboListesiYukle gets the bare file name, so
// a rename has to be made in both places.
QString TFRehber::grupDosyasi() const { return Paths::local(OPTKlasoru() + QStringLiteral("TelGrup.txt")); }

void TFRehber::GrupListesiniYenile(bool always) {
  const QString path = grupDosyasi();
  const QFileInfo fi(path);
  const QDateTime changed = fi.exists() ? fi.lastModified() : QDateTime();
  // Skips the reload only if the file exists, its time equals the stored one and a file is still
  // watched. With 10:00 stored, a file of 10:00 returns here and one of 10:05 is read. A lost
  // watch forces a pass so that the path is added again below.
  if (!always && changed.isValid() && changed == grupOkundu_ && !watcher_->files().isEmpty()) return;
  ComboListesiYukle(DBGrup, QStringLiteral("TelGrup.txt"));
  // The time is taken again after loading. For a missing file the current time is stored, which
  // keeps the stamp valid, so later activations still look for the file.
  grupOkundu_ = QFileInfo(path).exists() ? QFileInfo(path).lastModified() : QDateTime::currentDateTime();
  // An editor that saves by replacing the file leaves the watcher without it.
  if (QFileInfo::exists(path) && !watcher_->files().contains(path)) watcher_->addPath(path);
}

// Walks the ranges and the rows within them backwards: (1,3) and (6,7) give 7, 6, 3, 2, 1. As long
// as the grid lists its ranges in ascending order, removing a row leaves the numbers still to come
// valid.
QList<int> TFRehber::SeciliSatirlar() const {
  QList<int> rows;
  const QList<QPair<int, int>> ranges = cxStdGrid->selectedRanges();
  for (auto r = ranges.crbegin(); r != ranges.crend(); ++r)
    for (int row = r->second; row >= r->first; --row) rows << row;
  return rows;
}

// Reads from tGrid when it is set, otherwise from tDBG. An unknown field and a null value both
// come back as an empty string, so a caller cannot tell them apart.
QString TFRehber::SatirDegeri(int row, const QString& field) const {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  TField* f = ds->FindField(field);
  if (!f) return {};
  const QVariant v = ds->RowValue(row, f->Index());
  return v.isNull() ? QString() : v.toString().trimmed();
}

void TFRehber::SatiraGit(int row) { cxStdGrid->setCurrentRow(row); }

void RehberKaydet() {
  FormKaydet<TFRehber>();
  FormKaydet<TFSendSMS>();
}
