/*
 * Runs a report from a design file in the FR3 folder: binds the caller's datasets to a container,
 * loads the design and shows, prints, mails or exports the result. The routines share one
 * sequence: container, datasets, design, well-known objects, then preparation, which must come
 * before any output. A Kapsayici holds the container found through FFastReport3 and frees it when
 * the routine ends. Where the design is missing, FRExport throws and the others turn to the
 * designer. The globals AktifRaporDosyasi and RaporKosullari carry the report's name and its
 * conditions text.
 */
#include "reports/container/FileReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/Exports.h"
#include "platform/report/Picture.h"
#include "platform/report/Report.h"
#include "platform/ui/Errors.h"
#include "reports/container/BranchTable.h"
#include "platform/ui/DialogHost.h"
#include "reports/container/FastReport3.h"
#include "reports/runner/Filitre.h"
#include "reports/dialogs/RSor.h"

namespace {

const QString kTasarimSifresi = QStringLiteral("FR Rapor Tasarım");
const QString kTasarimYetkisiYok = QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");

// The routine's container: made (or reused) at the start and freed when it ends.
class Kapsayici {
 public:
  // With reuse an existing container is taken over with whatever is bound to it; otherwise the old
  // one is freed first. The new object's address is not kept here: the code counts on the
  // constructor to put it into FFastReport3.
  explicit Kapsayici(bool reuse) {
    if (!(reuse && FFastReport3)) {
      delete FFastReport3;
      new TFFastReport3(nullptr);
    }
    c = FFastReport3;
  }
  // Frees a reused container as well, on every way out of the routine.
  ~Kapsayici() { delete c; }
  TFFastReport3* operator->() const { return c; }
  TFFastReport3* c;
};

void OrtakHazirlik(const QString& name) {
  // Both calls deal with the design file and so come before the caller loads it. With the setting
  // at "1" the user's group also needs the list right for this report.
  DilTasarimKopyala(name, QStringLiteral("FR3"));
  RaporFtpGuncelle(name, FR3KlasorAdi, QStringLiteral("1.0"));
  if (ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                QStringLiteral("0")) == QLatin1String("1") &&
      !ListeYetkisiVar(FSDM ? FSDM->UserG : QString(), name))
    HataGosterFmt(QStringLiteral("%s raporunu almaya yetkili degilsiniz."), {name});
}

void VeriSetleriniBagla(TFFastReport3* c, const QList<TDDSet*>& ds, int count) {
  // Link 1 takes ds[0]. A null entry leaves its link as it is, which on a reused container can be
  // an earlier binding.
  for (int k = 1; k <= count && k <= ds.size(); ++k)
    if (ds[k - 1]) c->Link(k)->SetDataSet(ds[k - 1]);
}

// Loads the design when the file exists; a file that cannot be read is refused by name.
bool Yukle(TFFastReport3* c, const QString& path) {
  // Set even when the file is missing, because the designer that EksikTasarim opens saves into
  // FileName.
  c->FileName = path;
  if (!QFileInfo::exists(path)) return false;
  QString err;
  if (!c->LoadFromFile(path, &err)) HataGoster(err);
  return true;
}

// The designer on the container's design, for a user who passes the design password.
bool TasarimAc(TFFastReport3* c) {
  if (!SifreSor(kTasarimSifresi)) HataGoster(kTasarimYetkisiYok);
  BekleKapat();
  return c->DesignReport();
}

// A missing design: the designer on a new one for a user who may design; the file is
// written only when the designer saves it. Otherwise the user is told it is missing.
void EksikTasarim(TFFastReport3* c, const QString& path, bool ask) {
  // Only FR3RaporAl asks first; the other callers go straight to the password.
  if (ask && !Onayla(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? "))) return;
  if (!SifreSor(kTasarimSifresi)) HataGoster(QStringLiteral("Rapor tasarımı bulunamadı: ") + path);
  c->NewReport();
  BekleKapat();
  const bool saved = c->DesignReport();
  if (ask && saved) MesajGoster(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
}

void BilinenNesneler(TFFastReport3* c, bool logo, bool userNames) {
  rpt::Report& fr = c->fr;
  const QString logoFile = Paths::local(QStringLiteral("LOGO/LOGO.JPG"));
  if (QFileInfo::exists(logoFile)) {
    QStringList names{QStringLiteral("Picture1"), QStringLiteral("PictureLogo"), QStringLiteral("PictureLogo2")};
    if (logo) names << QStringLiteral("Logo");
    for (const QString& n : names)
      if (auto* p = fr.find<rpt::Picture>(n)) {
        p->file = logoFile;
        p->data.clear();
      }
  }
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Unvan1"))) t->text.clear();
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Unvan2"))) t->text = RaporStandartUnvan2;
  // The design's own text stays when there are no conditions to print.
  if (!RaporKosullari.isEmpty())
    if (auto* t = fr.find<rpt::Text>(QStringLiteral("Kosullar"))) t->text = RaporKosullari;
  if (userNames && FSDM && !FSDM->UserName.isEmpty())
    for (const char* n : {"YetkiliAdi", "Yetkili", "Yetkili2"})
      if (auto* t = fr.find<rpt::Text>(QString::fromLatin1(n))) t->text = FSDM->UserName;
}

// The text of a design variable (its value is an expression); empty when it has none.
QString DegiskenMetni(TFFastReport3* c, const QString& name, bool* present) {
  // present tells a design without the variable from one whose expression gives an empty text;
  // DetaySorgusu treats the two differently.
  const rpt::Variable* v = c->fr.findVariable(name);
  *present = v != nullptr;
  if (!v) return {};
  // The expression may name dataset fields, so the links have to reach the engine first.
  c->bindLinks();
  QVariant value;
  QString err;
  if (!c->engine.evaluate(c->fr, v->value, &value, &err)) HataGoster(name + QStringLiteral(": ") + err);
  return value.toString();
}

void HazirlaYaDaBildir(TFFastReport3* c) {
  QString err;
  if (!c->PrepareReport(&err)) HataGoster(err);
}

void Yazdir(TFFastReport3* c, int from = 0, int to = 0) {
  QString err;
  bool cancelled = false;
  // The user's cancel in the print dialog is not reported as an error.
  if (!c->Print(&err, from, to, &cancelled) && !cancelled) HataGoster(err);
}

}  // namespace

QString FR3TasarimYolu(const QString& fileName) {
  FR3Klasoru();
  return Paths::local(FR3KlasorAdi + QLatin1Char('/') + fileName);
}

void DetaySorgusu(TFFastReport3* c, const QString& sqlVar, TDDSet* q, TfrxDBDataset& link) {
  bool present = false;
  const QString sql = DegiskenMetni(c, sqlVar, &present);
  // A design without the variable has no detail query: q and the link stay untouched.
  if (!present) return;
  q->Close();
  // The text comes from the design file and is run as SQL, hence the check before it is handed to
  // q.
  if (!TekSelectMi(sql))
    HataGoster(sqlVar + QStringLiteral(": tasarımdaki detay sorgusu yalnızca tek bir SELECT olabilir."));
  q->CommandText = sql;
  q->eNotClrCT = true;
  q->LockType = ltReadOnly;
  q->eAllowedUpdateKinds = {};
  bool hasM = false, hasD = false;
  const QString mfield = DegiskenMetni(c, QStringLiteral("MFIELD"), &hasM);
  if (!hasM) MesajGoster(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
  const QString dfield = DegiskenMetni(c, QStringLiteral("DFIELD"), &hasD);
  if (!hasD) MesajGoster(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
  link.SetDataSet(q);
  // The master is FSDM->q, not the dataset of frDB. With MFIELD "ID" and DFIELD "FOLIO_ID", the
  // report sees only detail rows whose FOLIO_ID equals the master's ID. If either variable is
  // missing, the query is bound without this filter. Both detail queries of a design share the two
  // variables.
  if (hasM && hasD && FSDM) link.SetMasterLink(FSDM->q, mfield, dfield);
}

// ------------------------------------------------------------------ FR3RaporAl

void FR3RaporAl(const QString& fileName, TDDSet* ds) {
  // Declared before the container, so it runs after the container is freed, whichever way the
  // routine ends. It also switches the controls of ds back on if they are still disabled then.
  struct Sonunda {
    TDDSet* ds;
    ~Sonunda() {
      if (ds && ds->ControlsDisabled()) ds->EnableControls();
      RaporKosullari.clear();
    }
  } sonunda{ds};
  OrtakHazirlik(fileName);
  Kapsayici c(false);
  c->frDB.SetDataSet(ds);
  const QString path = FR3TasarimYolu(fileName);
  if (!Yukle(c.c, path)) {
    EksikTasarim(c.c, path, true);
    return;
  }
  // Needs the loaded design, whose variables SQLD and SQLD2 hold the queries; the results go to
  // frDB2 and frDB3.
  DetaySorgusu(c.c, QStringLiteral("SQLD"), c->qFRD, c->frDB2);
  DetaySorgusu(c.c, QStringLiteral("SQLD2"), c->QFRD2, c->frDB3);
  AktifRaporDosyasi = fileName;
  BilinenNesneler(c.c, true, true);
  c->frDB6.SetDataSet(SubeTablosu(true));
  // The choice is offered only above level 5 and while no FFilitre form is found; otherwise the
  // preview opens at once.
  if (!FormBul(QStringLiteral("FFilitre")) && KullaniciSeviyesi > 5) {
    const int r = RaporCiktisiSor();
    if (r == TFRSor::Vazgec) return;
    if (r == TFRSor::Dizayn) {
      TasarimAc(c.c);
      return;
    }
  }
  c->ShowReport();
}

// ------------------------------------------------------------------ FRExport

QString FRExport(const QString& frName, const QString& flName, const QString& exportType, TDDSet* tFR, TDDSet* tFR2,
                 TDDSet* tFR3) {
  // A bare name only: no folder parts, nothing that leaves the export folder.
  const QString name = QString(flName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Backslashes were turned into "/" above, so "a\b.pdf" fails this test just like "a/b.pdf". The
  // name is used with the extension the caller gave; none is added.
  if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
      name == QLatin1String(".."))
    throw EError(QString::fromUtf8("Dışa aktarım dosya adı geçersiz: ") + flName);
  const QString target = ExportKlasoru() + name;
  Kapsayici c(true);
  c->frDB.SetDataSet(tFR);
  c->frDB2.SetDataSet(tFR2);
  c->frDB3.SetDataSet(tFR3);
  c->frDB6.SetDataSet(SubeTablosu(true));
  const QString path = FR3TasarimYolu(frName);
  QString err;
  if (!QFileInfo::exists(path)) throw EError(QStringLiteral("Rapor tasarımı bulunamadı: ") + path);
  if (!c->LoadFromFile(path, &err)) throw EError(err);
  c->FileName = path;
  try {
    BilinenNesneler(c.c, false, true);
    if (!RaporBasligi.isEmpty())
      if (auto* t = c->fr.find<rpt::Text>(QStringLiteral("Baslik"))) t->text = RaporBasligi;
  } catch (...) {  // the named objects are a courtesy; the export goes on without them
  }
  if (!c->PrepareReport(&err)) throw EError(err);
  // Any type other than HTML, which is matched in whatever case, gives a PDF.
  const bool html = exportType.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0;
  const bool ok = html ? rpt::Export::html(*c->prepared, target, &err) : rpt::Export::pdf(*c->prepared, target, &err);
  if (!ok) throw EError(err);
  return target;
}

// ------------------------------------------------------------------ FR3RaporAlDetay

void FR3RaporAlDetay(const QString& fileName, const QList<TDDSet*>& ds, bool printDirectly, bool email) {
  OrtakHazirlik(fileName);
  Kapsayici c(true);
  VeriSetleriniBagla(c.c, ds, 6);
  // The sixth link gets the branch table only if the caller supplied no sixth dataset.
  if (ds.size() < 6 || !ds[5]) c->frDB6.SetDataSet(SubeTablosu(true));
  const QString path = FR3TasarimYolu(fileName);
  if (!Yukle(c.c, path)) {
    EksikTasarim(c.c, path, false);
    return;
  }
  AktifRaporDosyasi = fileName;
  // printDirectly suppresses the question. Since mail is tested before print below, a true email
  // wins even if printing was asked for.
  bool print = printDirectly, mail = email;
  if (!printDirectly && KullaniciSeviyesi > 5) {
    const int r = RaporCiktisiSor();
    if (r == TFRSor::Vazgec) return;
    if (r == TFRSor::Dizayn) {
      TasarimAc(c.c);
      return;
    }
    if (r == TFRSor::Yazdir) print = true;
    if (r == TFRSor::EMail) mail = true;
  }
  try {
    BilinenNesneler(c.c, false, true);
  } catch (const std::exception&) {
    // Filling the well-known objects is a courtesy; the report goes out without them.
  }
  HazirlaYaDaBildir(c.c);
  if (mail) {
    QString err;
    if (!c->ExportMail(&err)) HataGoster(err);
  } else if (print) {
    c->ShowPrintDialog = true;
    Yazdir(c.c);
  } else {
    c->ShowPreparedReport();
  }
}

// ------------------------------------------------------------------ FR3RaporYazdir

void FR3RaporYazdir(const QString& fileName, const QList<TDDSet*>& ds, bool pageByPage, const QString& printer) {
  OrtakHazirlik(fileName);
  Kapsayici c(false);
  VeriSetleriniBagla(c.c, ds, 4);
  const QString path = FR3TasarimYolu(fileName);
  if (!Yukle(c.c, path)) {
    EksikTasarim(c.c, path, false);
    return;
  }
  BilinenNesneler(c.c, false, false);
  if (!printer.isEmpty()) c->PrinterName = printer;
  HazirlaYaDaBildir(c.c);
  if (ConfigOku(QStringLiteral("Adisyon"), QStringLiteral("Once Ekranda Goster"), QStringLiteral("0")) ==
      QLatin1String("1")) {
    c->ShowPreparedReport();
    return;
  }
  const QString up = fileName.toUpper();
  // Only these two designs are counted; for any other, pages is 1 and the page-by-page branch is
  // passed over. With pageByPage, three pages of "adisyon.fr3" bring the messages 1/3, 2/3 and
  // 3/3, each before its own page is printed.
  const int pages = (up == QLatin1String("ADISYON.FR3") || up == QLatin1String("ADSFATURA.FR3")) ? c->PageCount() : 1;
  c->ShowPrintDialog = false;
  if (pageByPage && pages > 1) {
    for (int p = 1; p <= pages; ++p) {
      MesajGoster(QStringLiteral("%1/%2 sayfayı takınız.").arg(p).arg(pages));
      Yazdir(c.c, p, p);
    }
    return;
  }
  // "Default" and an empty name both mean the default printer; clearing it lets the message below
  // show that printer's real name.
  if (c->PrinterName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) c->PrinterName.clear();
  if (ConfigOku(QStringLiteral("Yazdir"), QStringLiteral("Siparis Yazici Adini Goster"), QStringLiteral("0")) ==
      QLatin1String("1"))
    MesajGoster(QStringLiteral("Grup Yazicisi:") +
                (c->PrinterName.isEmpty() ? PrinterBackend::instance().defaultPrinter() : c->PrinterName));
  Yazdir(c.c);
}

// ------------------------------------------------------------------ FR3RaporAlDonustur

void FR3RaporAlDonustur(const QString& fileName, const QList<TDDSet*>& ds) {
  OrtakHazirlik(fileName);
  Kapsayici c(false);
  VeriSetleriniBagla(c.c, ds, 7);
  const QString path = FR3TasarimYolu(fileName);
  if (!Yukle(c.c, path)) {
    // Designs of the older Windows format cannot be converted here.
    QString old = fileName;
    // Swaps the last character: "FOLYO.FR3" becomes "FOLYO.FRF", which is looked up only to tell
    // the user about it.
    if (!old.isEmpty()) old[old.size() - 1] = QLatin1Char('F');
    const QString oldPath = Paths::local(FRFKlasorAdi + QLatin1Char('/') + old);
    if (QFileInfo::exists(oldPath))
      MesajGoster(QStringLiteral("Eski biçimdeki tasarım (%1) bu programda çevrilemiyor; tasarımı yeniden oluşturunuz.")
                      .arg(oldPath));
    EksikTasarim(c.c, path, false);
    return;
  }
  AktifRaporDosyasi = fileName;
  const int r = RaporCiktisiSor();
  if (r == TFRSor::Vazgec) return;
  if (r == TFRSor::Dizayn) {
    TasarimAc(c.c);
    return;
  }
  if (auto* t = c->fr.find<rpt::Text>(QStringLiteral("Unvan1"))) t->text.clear();
  if (!RaporKosullari.isEmpty())
    if (auto* t = c->fr.find<rpt::Text>(QStringLiteral("Kosullar"))) t->text = RaporKosullari;
  HazirlaYaDaBildir(c.c);
  // Only this answer prints, on the default printer and without a dialog; the remaining ones open
  // the preview.
  if (r == TFRSor::Yazdir) {
    c->PrinterName = QStringLiteral("Default");
    c->ShowPrintDialog = false;
    Yazdir(c.c);
  } else {
    c->ShowPreparedReport();
  }
}
