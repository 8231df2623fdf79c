// TFStdAdo: printing the record, the list and the detail, the list and detail-record
// layout templates and the commands that open the layouts. A layout name taken from the
// definition file is a plain file name, never a path.
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/dm/LaterServices.h"
#include "core/textreport/ListeKolonlari.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/export/ExcelAktarim.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/textreport/TextReport.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/RaporTasarimAc.h"
#include "forms/std/StdDev.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Paths.h"
#include "platform/os/TextFile.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// Tests the trimmed copy, so a caller must use the name trimmed as well, as YazdirilacakRapor
// does. "Fatura.1" passes; an empty name, "a/b", "C:x" and "a..b" do not.
bool duzDosyaAdi(const QString& name) {
  const QString n = name.trimmed();
  return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
         !n.contains(QLatin1Char(':')) && !n.contains(QStringLiteral("..")) && QFileInfo(n).fileName() == n;
}

// Sets the numeric flag of a layout column in ListeSablonu. Booleans and auto-increment fields
// count as numbers too.
bool sayisalTur(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftBoolean || t == ftFloat || t == ftCurrency ||
         t == ftAutoInc || t == ftLargeint || IsBcdFieldType(t);
}

// Writes a layout that does not exist yet; an existing one is never replaced, even when it
// cannot be read.
void sablonYaz(const QString& path, const QStringList& lines) {
  TextFile::Content c;
  QString reason;
  const TextFile::Read r = TextFile::read(path, c, &reason);
  if (r == TextFile::Read::Ok) return;
  // Keeping the unreadable file rests on HataGoster not returning; otherwise the write below would
  // run on it. A result that is neither Ok nor Failed goes on to create the folder and the layout.
  if (r == TextFile::Read::Failed)
    HataGoster(path + QString::fromUtf8(" okunamıyor, şablon yazılmadı : ") + reason);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Starts from a fresh content, so nothing the read attempt left in c reaches the new file.
  c = TextFile::Content();
  c.text = TextFile::join(lines, QStringLiteral("\r\n"));
  if (!TextFile::write(path, c, &reason)) HataGoster(path + QStringLiteral(" : ") + reason);
}

// Gives exactly w characters: a longer text is cut, a shorter one gets spaces on its right, so
// sag("abc", 5) is "abc" and two spaces.
QString sag(const QString& s, int w) { return s.left(w).leftJustified(w, QLatin1Char(' ')); }

// Disables the controls of the given datasets for the life of the object, so an early return or an
// exception enables them again. Null entries are skipped, which lets callers pass the dataset of a
// grid that has none.
struct KontrollerKapali {
  explicit KontrollerKapali(std::initializer_list<TDDSet*> list) {
    for (TDDSet* d : list)
      if (d) {
        d->DisableControls();
        ds << d;
      }
  }
  ~KontrollerKapali() {
    for (TDDSet* d : ds) d->EnableControls();
  }
  QList<TDDSet*> ds;
};

}  // namespace

// Appends the name as it stands. A name read from the definition file has to go through
// duzDosyaAdi before it gets here.
QString TFStdAdo::TsrYolu(const QString& layout) { return Paths::local(TSRKlasoru() + layout); }

// ---------------------------------------------------------------- templates

QStringList TFStdAdo::ListeSablonu(DataGrid* grid, TDDSet* ds) const {
  const bool tr = DilTurkceMi();
  QStringList out;
  out << QString();
  // A header line is 1 + 85 + 1 + 18 = 105 characters, so the right-hand block starts at the same
  // column on each of the three lines.
  auto baslik = [](const QString& left, const QString& right) {
    return QLatin1Char(' ') + sag(left, 85) + QLatin1Char(' ') + sag(right, 18);
  };
  out << baslik(QStringLiteral("Norvane"), tr ? QStringLiteral("Tarih : [BUGUN   ]") : QStringLiteral("Date  : [BUGUN   ]"));
  // The title fields close inside their 85 characters: a cut "]" leaves a layout the engine refuses.
  out << baslik(QStringLiteral("[UNVAN1") + QString(77, QLatin1Char(' ')) + QLatin1Char(']'),
                tr ? QStringLiteral("Saat  : [>BUSAAT ]") : QStringLiteral("Time  : [>BUSAAT ]"));
  // "[UNVAN2" has 7 characters, the padding 77 and the bracket 1: exactly the 85 that baslik
  // keeps. A longer field name needs as many spaces fewer.
  out << baslik(QStringLiteral("[UNVAN2") + QString(77, QLatin1Char(' ')) + QLatin1Char(']'),
                tr ? QStringLiteral("Yetki.: [PYETKILI]") : QStringLiteral("User  : [PYETKILI]"));
  out << QLatin1Char(' ') + CTSG;
  out << QString();
  QList<TSRKolon> kolonlar;
  for (const GridColumn& c : grid->columns()) {
    if (!c.visible) continue;
    // A column without a field in ds, or a null ds, still gets its place in the layout but is
    // treated as text.
    TField* f = ds ? ds->FindField(c.fieldName) : nullptr;
    kolonlar << TSRKolon{c.fieldName, c.displayCaption(), c.width, f && sayisalTur(f->FieldType())};
  }
  out << ListeKolonSatirlari(kolonlar, tr);
  return out;
}

// A form named "FSatisFatura" writes "FSatisFa.Lst". ReportClick prints from the same name, so the
// two have to change together; forms that share their first eight characters share the layout.
void TFStdAdo::RaporOlustur(DataGrid* grid) {
  sablonYaz(TsrYolu(objectName().left(8) + QStringLiteral(".Lst")), ListeSablonu(grid, gridVeriSeti(grid)));
}

void TFStdAdo::KayitYazSablonuYarat(TDDSet* ds, const QString& name) {
  if (!ds) return;
  QStringList lines;
  // Every field gets a line, whether it is visible or not: "KOD" becomes "KOD", 17 spaces and " :
  // [KOD]". A name longer than 20 characters is not cut, it only pushes its colon to the right.
  for (int i = 0; i < ds->FieldCount(); ++i) {
    const QString f = ds->Fields(i)->FieldName();
    lines << f.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" : [") + f + QLatin1Char(']');
  }
  // Written and printed under one name.
  sablonYaz(TsrYolu(name), lines);
}

// ---------------------------------------------------------------- record print

QString TFStdAdo::YazdirilacakRapor(bool* frf) {
  // Picks the report in three ways: the form's own name by default, the value of a single
  // "Raporlar" key when it is not blank, or the user's choice among several. *frf is set only when
  // a name is returned.
  const QString path = TanimDosyasi(true);
  if (!QFileInfo::exists(path)) HataGoster(QString::fromUtf8("Tanım dosyası yok : ") + path);
  IniFile ini(path);
  if (!ini.load()) HataGoster(path + QStringLiteral(" : ") + ini.errorString());
  const QString sec = QStringLiteral("Raporlar");
  // An empty section gets one entry that points to the form's own name, so the keys are read again
  // below.
  if (ini.keys(sec).isEmpty()) ini.writeString(sec, objectName() + QStringLiteral(" Formu"), objectName());
  const QStringList keys = ini.keys(sec);
  QString rapor = objectName();
  if (keys.size() >= 2) {
    if (!FormKayitli(QStringLiteral("TFRPFSec"))) {
      KuruluDegil(QString::fromUtf8("Yazdırma formu seçimi"));
      return {};
    }
    // The pointer owns the chooser, so each return from this block destroys it. The form must be a
    // QDialog with a list named "LB"; anything else is reported like a form that is not
    // registered.
    std::unique_ptr<QWidget> w(FormYarat(QStringLiteral("TFRPFSec")));
    auto* dlg = qobject_cast<QDialog*>(w.get());
    auto* lb = w ? w->findChild<QListWidget*>(QStringLiteral("LB")) : nullptr;
    if (!dlg || !lb) {
      KuruluDegil(QString::fromUtf8("Yazdırma formu seçimi"));
      return {};
    }
    lb->addItems(keys);
    lb->setCurrentRow(0);
    const int r = DialogHost::instance().exec(dlg);
    // Result 10, a rejected dialog and a list with no current row all count as giving up, and the
    // caller gets an empty name.
    if (r == 10 || r == QDialog::Rejected || lb->currentRow() < 0) return {};
    // The list was filled from keys in the same order, so its row number is also the index of the
    // key.
    rapor = ini.readString(sec, keys.value(lb->currentRow()));
  } else if (!keys.isEmpty() && !ini.readString(sec, keys.first()).trimmed().isEmpty()) {
    rapor = ini.readString(sec, keys.first());
  }
  rapor = rapor.trimmed();
  // Checked after the trim and for all three sources, because the name becomes part of a layout
  // path. A chosen entry with a blank value stops here as well.
  if (!duzDosyaAdi(rapor)) HataGoster(QString::fromUtf8("Rapor adı bir dosya adı olmalı : ") + rapor);
  const QString key = QString::fromUtf8("FRF Dizaynı Kullan");
  // A missing key is written as "1", so the FR3 design is the default; any other stored value
  // selects the text layout.
  if (!ini.valueExists(QString::fromUtf8("Yazdır"), key)) ini.writeString(QString::fromUtf8("Yazdır"), key, QStringLiteral("1"));
  *frf = ini.readString(QString::fromUtf8("Yazdır"), key).trimmed() == QLatin1String("1");
  if (!ini.save()) HataMesaji(path + QStringLiteral(" : ") + ini.errorString());
  return rapor;
}

void TFStdAdo::PrintRecClick() {
  yetkiGerek(YetkiYazdir);
  bool frf = true;
  const QString rapor = YazdirilacakRapor(&frf);
  if (rapor.isEmpty()) return;
  TDDSet* ds = ListeVeriSeti();
  TDDSet* rd = gridVeriSeti(cxRDBD);
  TDDSet* dd = gridVeriSeti(cxDBD);
  // Declared before kapat and so destroyed after it: the datasets opened for the print are closed
  // while their controls are still disabled.
  KontrollerKapali kapali{ds, rd, dd};
  QList<TDDSet*> acilan;
  struct Kapat {
    QList<TDDSet*>& l;
    ~Kapat() {
      for (TDDSet* d : l) d->Close();
    }
  } kapat{acilan};
  // Only a dataset that was closed is opened and noted for closing. It is noted after Open, so one
  // that fails to open is not in the list.
  for (TDDSet* d : {rd, dd})
    if (d && !d->Active()) {
      d->Open();
      acilan << d;
    }
  if (frf) {
    // The FR3 report is a service that may not be set; the empty function is tested before the
    // call.
    if (!Later().FR3RaporAlDetay) return KuruluDegil(QStringLiteral("FR3 Rapor"));
    Later().FR3RaporAlDetay(rapor + QStringLiteral(".FR3"), {ds, rd, dd}, false, false);
  } else {
    // The second dataset is the detail page's, else the record page's detail, else the list
    // itself.
    ListeCiktisiAl(rapor + QStringLiteral(".Rpf"), ds, dd ? dd : rd ? rd : ds);
  }
}

void TFStdAdo::IslemleriIleYazdir() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty()) return;
  // Written before the question, so the layout exists even when the user answers no.
  RPFSablonuYaz(ds);
  if (!Onayla(DilCevir(QString::fromUtf8("Kayıt Yazdırılacaktır. Emin misiniz ? ")))) return;
  TDDSet* dd = gridVeriSeti(cxDBD);
  const bool ac = dd && !dd->Active();
  if (ac) dd->Open();
  // Closes the detail only when it was opened here; for one that was already open, d is null and
  // nothing happens.
  struct Son {
    TDDSet* d;
    ~Son() {
      if (d) d->Close();
    }
  } son{ac ? dd : nullptr};
  ListeCiktisiAl(objectName().left(8) + QStringLiteral(".Rpf"), ds, dd ? dd : ds);
}

void TFStdAdo::RPFSablonuYaz(TDDSet* ds) { KayitYazSablonuYarat(ds, objectName().left(8) + QStringLiteral(".Rpf")); }

// ---------------------------------------------------------------- list output

void TFStdAdo::ReportClick() {
  // yetkiGerek returns nothing to test, so a missing right has to leave this method by an
  // exception.
  yetkiGerek(YetkiRapor);
  if (!FormKayitli(QStringLiteral("TFLCTuru"))) return KuruluDegil(QString::fromUtf8("Çıktı türü seçimi"));
  QPointer<QWidget> ref;
  const int r = FormModalAc(QStringLiteral("TFLCTuru"), ref, 0);
  // Results 2 and 0 of the output type form end the command before any layout is written.
  if (r == 2 || r == 0) return;
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty()) HataGoster(DilCevir(QString::fromUtf8("Yazdırılacak Kayıt Yok ! ")));
  RaporOlustur(cxDBG);
  const QString caption = Panel1->title();
  if (!EvetHayirSor(caption + QLatin1Char(' ') + DilCevir(QString::fromUtf8("Yazdırılacaktır. Emin misiniz ? ")))) return;
  KontrollerKapali kapali{ds};
  RaporBasligi = caption;
  // Only the list's columns print; every field gets its own visibility back afterwards.
  std::vector<bool> gorunur(size_t(ds->FieldCount()));
  // All fields are hidden first and their old state kept by index; the loop over DBGKolonlar then
  // shows the list's own again.
  for (int i = 0; i < ds->FieldCount(); ++i) {
    gorunur[size_t(i)] = ds->Fields(i)->Visible;
    ds->Fields(i)->Visible = false;
  }
  // Runs on exceptions too, and before kapali enables the controls. The double bound keeps the
  // index valid should the field count have changed during the print.
  struct Geri {
    TDDSet* ds;
    std::vector<bool>& v;
    ~Geri() {
      for (int i = 0; i < ds->FieldCount() && i < int(v.size()); ++i) ds->Fields(i)->Visible = v[size_t(i)];
    }
  } geri{ds, gorunur};
  for (const AdoKolon& k : DBGKolonlar)
    if (TField* f = ds->FindField(k.alan)) f->Visible = true;
  ListeCiktisiAl(objectName().left(8) + QStringLiteral(".Lst"), ds, ds);
}

void TFStdAdo::ListektsnOtomaikDizaynEt1Click() {
  if (!Onayla(DilCevir(QString::fromUtf8("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak")))) return;
  const QString path = TsrYolu(objectName().left(8) + QStringLiteral(".Lst"));
  // The old file must go first, because RaporOlustur leaves an existing layout as it is. Changes
  // made to it by hand are lost.
  if (QFileInfo::exists(path) && !QFile::remove(path)) HataGoster(path + QString::fromUtf8(" silinemedi"));
  RaporOlustur(cxDBG);
  MesajGoster(DilCevir(QString::fromUtf8("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı")));
}

// ---------------------------------------------------------------- detail outputs

void TFStdAdo::BitBtn7Click() {
  TDDSet* dd = gridVeriSeti(cxDBD);
  TDDSet* ds = ListeVeriSeti();
  if (!dd || !ds->Active() || ds->IsEmpty()) return;
  yetkiGerek(YetkiYazdir);
  // "D" and the first seven characters keep the name at eight: "FSatisFatura" gives
  // "DFSatisF.Rpf", apart from the record's "FSatisFa.Rpf".
  const QString name = QStringLiteral("D") + objectName().left(7) + QStringLiteral(".Rpf");
  KayitYazSablonuYarat(dd, name);
  if (!EvetHayirSor(DilCevir(QString::fromUtf8("Kayıt Yazdırılacaktır. Emin misiniz ? ")))) return;
  ListeCiktisiAl(name, dd, dd);
}

void TFStdAdo::BitBtn8Click() {
  TDDSet* dd = gridVeriSeti(cxDBD);
  if (!dd || !dd->Active() || dd->IsEmpty()) HataGoster(DilCevir(QString::fromUtf8("Gönderilecek Kayıt Yok ! ")));
  const QString caption = Panel1->title();
  // The default is "1" and only "0" turns it off. With Excel on, the method ends here and no
  // detail list layout is written.
  if (ConfigOku(QStringLiteral("StdForm"), QStringLiteral("Detay Listede Excel Aktif"), QStringLiteral("1")) != QLatin1String("0")) {
    ExceleAktar(dd, caption);
    return;
  }
  const QString name = QStringLiteral("D") + objectName().left(7) + QStringLiteral(".Lst");
  sablonYaz(TsrYolu(name), ListeSablonu(cxDBD, dd));
  if (!EvetHayirSor(caption + QLatin1Char(' ') + DilCevir(QString::fromUtf8("Yazdırılacaktır. Emin misiniz ? ")))) return;
  ListeCiktisiAl(name, dd, dd);
}

// ---------------------------------------------------------------- layouts in the editor

void TFStdAdo::DizaynAc(const QString& layout) {
  // The password comes before the file is opened, and the four layout commands below all pass
  // through here.
  if (!SistemSifresiSor()) return;
  NotePadAc(TsrYolu(layout));
}

// The detail commands open the files the detail outputs read ("D" + first 7).
void TFStdAdo::RaporFormat1Click() { DizaynAc(objectName().left(8) + QStringLiteral(".Lst")); }
// The layout IslemleriIleYazdir prints; PrintRecClick takes its file name from "Raporlar" instead.
void TFStdAdo::YazdrFormat1Click() { DizaynAc(objectName().left(8) + QStringLiteral(".Rpf")); }
void TFStdAdo::DetayRaporFormu1Click() { DizaynAc(QStringLiteral("D") + objectName().left(7) + QStringLiteral(".Lst")); }
void TFStdAdo::DetayYazdrFormu1Click() { DizaynAc(QStringLiteral("D") + objectName().left(7) + QStringLiteral(".Rpf")); }

void TFStdAdo::RaporTasarm1Click() {
  if (!SifreSor(QString::fromUtf8("Rapor Tasarıma Giriş Şifresi"))) return;
  // The designer starts from the list's present statement.
  RaporTasarimaAc(ListeVeriSeti()->CommandText);
}

void TFStdAdo::LOGOClick() {
  QString t = ListeVeriSeti()->CommandText;
  // The detail's statement is added with its open or closed state when the form has a detail
  // dataset.
  if (TDDSet* dd = gridVeriSeti(cxDBD))
    t += QLatin1Char('\n') + (dd->Active() ? QStringLiteral("Detay : (Acık) ") : QString::fromUtf8("Detay : (Kapalı) ")) +
         dd->CommandText;
  MesajGoster(t);
}
