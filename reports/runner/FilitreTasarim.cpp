// The runner's design page and tools: editing the file, its band-report twin, the menu,
// rights, FTP transfer and the report definition tool.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "core/rights/FormYetkiSatiri.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "reports/container/FileReports.h"
#include "reports/runner/Filitre.h"

namespace {

// A missing setting reads as "0", so a password is asked only when the value is exactly "1".
bool raporlamaSifreli() {
  return ConfigOku(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"), QStringLiteral("0")) ==
         QLatin1String("1");
}

}  // namespace

// Switches the form between running and editing: the design page turns the report button into the
// save button, and returning to the report page restores both captions.
void TFFilitre::PCChange(int page) {
  // "Kayde&t" and the page's "&Tasarım" share Alt+T: while the page is open the key is the
  // save's alone (an ambiguous key would do neither).
  const int tasarim = PC->indexOf(TSTasarim);
  // Page changes made by RaporuOku itself end here too, so loading a report never asks for a
  // password.
  if (okunuyor_ || PC->widget(page) != TSTasarim) {
    if (PC->widget(page) == TSRapor) {
      BtnRaporla->setText(DilCevir(QStringLiteral("&Raporla")));
      PC->setTabText(tasarim, QString::fromUtf8("&Tasarım"));
    }
    return;
  }
  PC->setTabText(tasarim, QString::fromUtf8("Tasarım"));
  // Each opening of the page starts unasked. If the password is given here, tasarimiKaydet does
  // not ask for it again.
  tasarimSifreSoruldu_ = false;
  if (raporlamaSifreli()) {
    if (!SistemSifresiSor()) {
      // The page is switched back before the message appears, so the design is not left showing
      // behind it.
      PC->setCurrentWidget(TSRapor);
      HataGoster(DilCevir(QString::fromUtf8("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız...")));
    }
    tasarimSifreSoruldu_ = true;
  }
  setWindowState(windowState() | Qt::WindowMaximized);
  setWindowTitle(RaporAdi);
  BtnYeniRaporFormati->show();
  BtnRaporla->setText(DilCevir(QStringLiteral("Kayde&t")));
  MMTasarim->setFocus();
}

// Writes the editor's text over the report file, then reads it back through RaporuOku so that the
// SQL, kind, fields and layout copy follow the edit. Declining the question or the password leaves
// the file untouched.
void TFFilitre::tasarimiKaydet() {
  if (!Onayla(QString::fromUtf8("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz"))) return;
  // The file's SQL runs for every user who opens it: a change needs the system password
  // once, unless entering the page already asked it.
  if (!tasarimSifreSoruldu_ && !SistemSifresiSor()) return;
  // Later saves go through without the password until PCChange clears this at the next opening of
  // the page.
  tasarimSifreSoruldu_ = true;
  CBSatirKaydir->setChecked(false);
  // Starting from the content as read means only the text is replaced; whatever else it carries
  // goes back unchanged.
  TextFile::Content c = dosya_;
  // toPlainText() would turn no-break spaces into spaces: the raw text keeps every letter.
  c.text = MMTasarim->document()->toRawText();
  // toRawText() separates paragraphs with U+2029, which has to become "\n" before the file's line
  // ends can be restored.
  c.text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  // The edit widget knows only "\n": the file keeps its own line ends.
  const QString end = TextFile::lineEnd(dosya_.text);
  // With "\r\n" as the file's line end, "A\nB" becomes "A\r\nB". For "\n" the replacement would
  // change nothing.
  if (end != QLatin1String("\n")) c.text.replace(QLatin1Char('\n'), end);
  // A final line end deleted in the editor is put back; a file that had none does not gain one.
  if (dosya_.text.endsWith(end) && !c.text.endsWith(end)) c.text += end;
  QString why;
  if (!TextFile::write(tamYol_, c, &why)) HataGoster(SafeFile::message(tamYol_, why));
  MesajGoster(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedildi."));
  // The full path sends RaporuOku into its folder branch, so the file just saved is reloaded
  // without searching the report folders again.
  RaporAdi = tamYol_;
  RaporuOku();
}

// Appends one "title=file" line to the menu file, such as "STOK LİSTESİ=STOK.RPR". Existing
// entries are kept as they are and not searched for the same report.
void TFFilitre::BtnMenuyeEkleClick() {
  if (!Onayla(QString::fromUtf8("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?"))) return;
  if (MenuDosyasi.isEmpty()) HataGoster(QString::fromUtf8("Menü dosyası tanımlı değil."));
  const QString path = Paths::local(MenuDosyasi);
  Paths::ensureFolder(QFileInfo(path).absolutePath());
  // A report without a title line is listed under its file name.
  const QString name = (baslik_.trimmed().isEmpty() ? RaporAdi : baslik_).trimmed();
  TextFile::Content c;
  QString why;
  const TextFile::Read r = TextFile::read(path, c, &why);
  if (r == TextFile::Read::Failed) HataGoster(SafeFile::message(path, why));
  // An empty menu starts with "\r\n", a filled one keeps its own line end. A last line left open
  // is closed first, or the new entry would run on from it.
  const QString end = c.text.isEmpty() ? QStringLiteral("\r\n") : TextFile::lineEnd(c.text);
  if (!c.text.isEmpty() && !c.text.endsWith(QLatin1Char('\n')) && !c.text.endsWith(QLatin1Char('\r'))) c.text += end;
  c.text += name + QLatin1Char('=') + RaporAdi + end;
  if (!TextFile::write(path, c, &why)) HataGoster(SafeFile::message(path, why));
  MesajGoster(QString::fromUtf8("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::BtnYetkilerClick() {
  if (!SistemSifresiSor()) return;
  if (!Later().YetkiEditoruAc) return KuruluDegil(QString::fromUtf8("Yetki düzenleme"));
  // The rows go under the design's name, which the list and design rights of the report
  // are read on; the rows under the report file's own name are listed too.
  const QString design = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  // SQLTirnak turns the file name into a quoted SQL text before it joins the filter.
  Later().YetkiEditoruAc(design, YetkiEditoruFiltresi(design) + QStringLiteral(" OR FORM=") + SQLTirnak(RaporAdi));
}

void TFFilitre::BtnGuncelleClick() {
  if (!Onayla(QString::fromUtf8("Dosya Kavro Bilişim sitesinden güncellenecek. Emin misiniz?"))) return;
  if (!Later().FtpDosyaIndir) return KuruluDegil(QString::fromUtf8("FTP'den güncelleme"));
  const QString fr3 = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  // Both files go in one argument, each with its folder and parted by ";", in the form
  // "folder\STOK.RPR;folder\STOK.FR3".
  Later().FtpDosyaIndir(RPRKlasorAdi + QLatin1Char('\\') + RaporAdi + QLatin1Char(';') + FR3KlasorAdi + QLatin1Char('\\') + fr3);
  TextFile::Content c;
  // If the file cannot be read after the transfer, dosya_ and the editor keep what they had.
  if (TextFile::read(tamYol_, c) == TextFile::Read::Ok) {
    dosya_ = c;
    MMTasarim->setPlainText(c.text);
  }
}

void TFFilitre::BtnUploadClick() {
  if (!UploadErisimKoduSor(QStringLiteral("Kavro"), DilCevir(QString::fromUtf8("ftp upload şifresi")))) return;
  if (!Later().FtpDosyaYukle) return KuruluDegil(QStringLiteral("FTP upload"));
  const QString fr3 = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  QString files = RPRKlasorAdi + QLatin1Char('\\') + RaporAdi;
  // The design is optional here and is sent only when it exists on disk, whereas the download
  // names both files.
  if (QFileInfo::exists(FR3TasarimYolu(fr3))) files += QLatin1Char(';') + FR3KlasorAdi + QLatin1Char('\\') + fr3;
  Later().FtpDosyaYukle(files, RPRKlasorAdi);
}

void TFFilitre::BtnYeniRaporFormatiClick() {
  // RaporAraciKur fills this hook; until it has run, the button shows the not-installed notice.
  if (!Later().YeniRaporFormati) return KuruluDegil(QString::fromUtf8("Yeni rapor formatı"));
  Later().YeniRaporFormati(tamYol_);
}

void TFFilitre::GBEkKosulClick() {
  // The form is opened by its registered name, so registration is checked first.
  if (!FormKayitli(QStringLiteral("TFRaporTas"))) return KuruluDegil(QString::fromUtf8("Rapor tasarımı"));
  QPointer<QWidget> ref;
  FormModalAc(QStringLiteral("TFRaporTas"), ref, 0, this);
}

// Opens the report's ".FR3" design in the designer with the report's query linked as data, and
// creates a blank design first if the file does not exist.
void TFFilitre::BtnDizaynClick() {
  const QString design = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  // The list right is checked on the design's name, and only when the setting is "1"; by default
  // the designer opens without this check.
  if (ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                QStringLiteral("0")) == QLatin1String("1") &&
      !ListeYetkisiVar(FSDM ? FSDM->UserG : QString(), design))
    HataGoster(design + DilCevir(QStringLiteral(" raporunu almaya yetkili degilsiniz.")));
  TDDSet* q = FSDM->q;
  q->Close();
  // The designer gets the SQL as it stands in the file, without criteria rows or typed conditions.
  q->CommandText = sql_;
  // Runs on every way out, exceptions included: the report object is deleted and the shared
  // conditions and title are emptied, so nothing carries over into the next report.
  struct Son {
    ~Son() {
      delete FFastReport3;
      RaporKosullari.clear();
      RaporBasligi.clear();
    }
  } son;
  // A report object still held from before goes first; delete accepts null.
  delete FFastReport3;
  auto* c = new TFFastReport3(nullptr);
  c->Link(1)->SetDataSet(q);
  const QString path = FR3TasarimYolu(design);
  c->FileName = path;
  QString err;
  if (QFileInfo::exists(path)) {
    if (!c->LoadFromFile(path, &err)) HataGoster(err);
  } else {
    // Creating a design has its own password, asked before anything is written. The blank report
    // is saved before the designer opens, so the file already exists by then.
    if (!SifreSor(QStringLiteral("FR Rapor Tasarım")))
      HataGoster(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    c->NewReport();
    if (!c->SaveToFile(path, &err)) HataGoster(err);
    MesajGoster(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
  }
  // The design's detail query ("SQLD" with "MFIELD"/"DFIELD") is frDB2 in the designer too.
  DetaySorgusu(c, QStringLiteral("SQLD"), c->qFRD, c->frDB2);
  BekleKapat();
  c->DesignReport();
}
