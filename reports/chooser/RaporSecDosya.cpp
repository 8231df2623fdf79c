// The chooser's commands on the folder's files: design, new, copy, rename, delete, the
// printer pin and the exchange with the FTP server. A file is never replaced: every name
// a command makes is checked free first, and a move refuses an existing target.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>

#include "core/config/Config.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/UploadErisimKodu.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "reports/chooser/RaporSec.h"

namespace {

// The platform's input box: false on cancel.
bool girdiKutusu(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("InputBox"));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setWindowTitle(caption);
  dlg.setLabelText(prompt);
  dlg.setTextValue(value);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  value = dlg.textValue();
  return true;
}

// A file of that name in the folder, whatever its case (the home is looked up ignoring case).
bool adVar(const QString& folder, const QString& name, const QString& except = {}) {
  for (const QString& n : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (n.compare(name, Qt::CaseInsensitive) == 0 && n != except) return true;
  return false;
}

// Moves a file; on failure the user is told why and the file stays.
bool tasi(const QString& from, const QString& to) {
  QFile f(from);
  if (f.rename(to)) return true;
  MesajGoster(QStringLiteral("%1 taşınamadı: %2").arg(QFileInfo(from).fileName(), f.errorString()));
  return false;
}

}  // namespace

QString TFRaporSec::AdHatasi(const QString& folder, const QString& answer, const QString& except) {
  if (answer.contains(QLatin1Char('/')) || answer.contains(QLatin1Char('\\')) || answer.contains(QStringLiteral("..")))
    return QStringLiteral("Dosya adı \"/\", \"\\\" ya da \"..\" içeremez: ") + answer;
  if (adVar(folder, answer, except)) return QStringLiteral("Bu adda bir dosya zaten var: ") + answer;
  return {};
}

// ---------------------------------------------------------------- design and new

bool TFRaporSec::YeniDosyayaKaydet(TFFastReport3* c, const rpt::Report& r, QString* err) {
  // A name free in the list's folder, asked until one is; cancel saves nothing.
  QString name;
  for (;;) {
    if (!girdiKutusu(this, QStringLiteral("Kavro"), DilCevir(QStringLiteral("Yeni adı")), name)) {
      if (err) err->clear();
      return false;
    }
    name = name.trimmed();
    if (name.isEmpty()) continue;
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".fr3");
    const QString why = AdHatasi(klasor_, name);
    if (why.isEmpty()) break;
    MesajGoster(why);
  }
  if (!rpt::ReportXml::save(r, klasor_ + name, err)) return false;
  // The next save of this designer run goes to the new file.
  c->FileName = klasor_ + name;
  return true;
}

void TFRaporSec::TasarimAc(TFFastReport3* c, bool yeni) {
  // A new design is saved under a name asked at its first save; any design can be saved
  // as a new file of the list's folder ("Farklı Kaydet"), the file it came from unchanged.
  c->OnSaveReport = !yeni ? std::function<bool(const rpt::Report&, QString*)>()
                          : [this, c](const rpt::Report& r, QString* err) {
                              if (!c->FileName.isEmpty()) return rpt::ReportXml::save(r, c->FileName, err);
                              return YeniDosyayaKaydet(c, r, err);
                            };
  c->OnSaveReportAs = [this, c](const rpt::Report& r, QString* err) { return YeniDosyayaKaydet(c, r, err); };
  struct Birak {
    TFFastReport3* c;
    ~Birak() {
      if (FFastReport3 == c) {
        c->OnSaveReport = nullptr;
        c->OnSaveReportAs = nullptr;
      }
    }
  } birak{c};
  c->DesignReport();
}

void TFRaporSec::TasarlaExecute() {
  if (!RaporuYukle()) return;
  TasarimAc(FFastReport3, false);
  ListeyiYenile();
}

void TFRaporSec::YeniRaporExecute() {
  if (!FFastReport3) new TFFastReport3(nullptr);
  TFFastReport3* c = FFastReport3;
  c->FileName.clear();
  c->NewReport();
  TasarimAc(c, true);
  ListeyiYenile();
}

// ---------------------------------------------------------------- copy, rename, delete

void TFRaporSec::KopyalaExecute() {
  const QString path = SeciliDosya();
  if (path.isEmpty()) return;
  QString target;
  for (int n = 1;; ++n) {
    target = path + QStringLiteral(" Kopya ") + QString::number(n);
    if (!adVar(klasor_, QFileInfo(target).fileName())) break;
  }
  if (!DosyaKopyala(path, target)) throw EError(QStringLiteral("%1 kopyalanamadı").arg(QFileInfo(path).fileName()));
  ListeyiYenile();
}

void TFRaporSec::AdDegistirExecute() {
  const QString path = SeciliDosya();
  if (path.isEmpty()) return;
  const QString current = QFileInfo(path).fileName();
  QString answer = current;
  if (!girdiKutusu(this, QStringLiteral("Kavro"), DilCevir(QStringLiteral("Yeni adı")), answer)) return;
  if (answer.isEmpty() || answer == current) return;
  // A rename that only changes the case does not find the file itself.
  const QString why = AdHatasi(klasor_, answer, current);
  if (!why.isEmpty()) {
    MesajGoster(why);
    return;
  }
  if (!tasi(path, klasor_ + answer)) return;
  ListeyiYenile();
  const QList<QListWidgetItem*> found = RFLB->findItems(answer, Qt::MatchExactly);
  if (!found.isEmpty()) RFLB->setCurrentItem(found.first());
}

void TFRaporSec::RaporSilExecute() {
  const QString path = SeciliDosya();
  if (path.isEmpty()) return;
  if (!EvetHayirSor(path + DilCevir(QStringLiteral(" Silinecektir; Emin misiniz?")))) return;
  const QString bin = klasor_ + QStringLiteral("SIL/");
  if (!QDir().mkpath(bin)) throw EError(QStringLiteral("%1 klasörü açılamadı").arg(bin));
  const QString name = QFileInfo(path).fileName();
  QString target;
  for (int n = 1;; ++n) {
    target = name + QStringLiteral(" Sil-") + QString::number(n);
    if (!adVar(bin, target)) break;
  }
  if (!tasi(path, bin + target)) return;
  ListeyiYenile();
}

// ---------------------------------------------------------------- printer pin

bool TFRaporSec::dosyaBazinda() const { return dosyaBazinda_; }

QString TFRaporSec::YaziciAnahtari() const {
  const QString pc = BilgisayarAdiAl();
  if (!dosyaBazinda_) return pc + QStringLiteral(" Std Yazıcı");
  // Folder and file relative to the home: the key stays short and survives a moved home.
  const QListWidgetItem* it = RFLB->currentItem();
  const QString file = setup_altdizin + (it ? it->text() : QString());
  return pc + QLatin1Char(' ') + setup_altdizin + QLatin1Char(' ') + file + QStringLiteral(" Std Yazıcı");
}

void TFRaporSec::YaziciyiGeriYukle() {
  const QString pinned = PCConfigOku(QStringLiteral("StdPrinter"), YaziciAnahtari(), QString());
  const int i = pinned.isEmpty() ? -1 : CBPrinter->findText(pinned);
  if (i >= 0) CBPrinter->setCurrentIndex(i);
  else if (CBPrinter->currentIndex() < 0)
    CBPrinter->setCurrentIndex(CBPrinter->findText(PrinterBackend::instance().defaultPrinter()));
}

void TFRaporSec::PrnYaziciSabitleExecute() {
  PCConfigYaz(QStringLiteral("StdPrinter"), YaziciAnahtari(), CBPrinter->currentText());
}

// ---------------------------------------------------------------- FTP

void TFRaporSec::btnguncelleClick() {
  if (KullaniciSeviyesi < 5) return;
  if (!Later().FtpDizinIndir) return KuruluDegil(QStringLiteral("FTP'den dizin güncelleme"));
  Later().FtpDizinIndir(setup_altdizin, setup_altdizin);
  ListeyiYenile();
}

void TFRaporSec::btnUploadClick() {
  if (KullaniciSeviyesi < 5) return;
  const QListWidgetItem* it = RFLB->currentItem();
  if (!it) return;
  // A wrong code ends the upload without a word.
  if (!UploadErisimKoduSor(QStringLiteral("Kavro"), DilCevir(QString::fromUtf8("ftp upload şifresi")))) return;
  if (!Later().FtpDosyaYukle) return KuruluDegil(QStringLiteral("FTP upload"));
  Later().FtpDosyaYukle(setup_altdizin + it->text(), setup_altdizin);
}
