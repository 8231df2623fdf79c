// The file-report routines of menus and folders: a report file run from a menu, the language
// copy of a design, and report files fetched from the FTP site.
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
#include "platform/report/Report.h"
#include "platform/ui/Errors.h"
#include "reports/container/BranchTable.h"
#include "platform/ui/DialogHost.h"
#include "reports/container/FastReport3.h"
#include "reports/runner/Filitre.h"
#include "reports/dialogs/RSor.h"


// The language comes from the database connection when there is one, else from ProgramDili. An
// existing target is left as it is, so a copy changed later survives. With base "FR3" and language
// DE the target lies in FR3_de, copied from FR3_en when the design is there and from FR3
// otherwise.
void DilTasarimKopyala(const QString& fileName, const QString& base) {
  if (!CeviriAktif) return;
  const QString lang = FSDM && FSDM->DB ? FSDM->DB->eUserLang : ProgramDili;
  if (lang.isEmpty() || lang.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0) return;
  const QString target = Paths::local(base + QLatin1Char('_') + lang.toLower() + QLatin1Char('/') + fileName);
  if (QFileInfo::exists(target)) return;
  Paths::ensureFolder(QFileInfo(target).absolutePath());
  QString source = Paths::local(base + QLatin1Char('/') + fileName);
  // For EN the _en folder is itself the target, so only the other languages look there for a
  // source.
  if (lang.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0) {
    const QString en = Paths::local(base + QStringLiteral("_en/") + fileName);
    if (QFileInfo::exists(en)) source = en;
  }
  DosyaKopyala(source, target);
}

// The first name alone decides whether the whole list is fetched, and it is the key the version is
// kept under. The result tells that an update was due, even where no download routine is
// installed.
bool RaporFtpGuncelle(const QString& files, const QString& folder, const QString& version) {
  if (ConfigOku(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1")) ==
      QLatin1String("0"))
    return false;
  QString dir = folder;
  if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('\\');
  const QString first = files.section(QLatin1Char(';'), 0, 0);
  const QString local = Paths::local(dir + first);
  // A file on disk with no stored version falls back to the version asked for and so counts as
  // current.
  const bool needed = !QFileInfo::exists(local) ||
                      ConfigOku(QStringLiteral("Rapor Versiyon"), first, version) != version;
  if (!needed) return false;
  QStringList remote;
  for (const QString& f : files.split(QLatin1Char(';'), Qt::SkipEmptyParts)) remote << dir + f;
  if (Later().FtpDosyaIndir) Later().FtpDosyaIndir(remote.join(QLatin1Char(';')));
  // Recorded only when the first file is on disk; one that is still missing stays due at the next
  // call.
  if (QFileInfo::exists(Paths::local(dir + first))) ConfigYaz(QStringLiteral("Rapor Versiyon"), first, version);
  return true;
}

namespace {

// The text report runner, modally.
void MetinRaporuCalistir(const QString& file) {
  TFFilitre runner;
  runner.RaporAdi = file;
  DialogHost::instance().exec(&runner);
}

// The rights are looked up under the user group unless the setting is "1", which switches to the
// single user.
QString ListeYetkisiKodu() {
  if (!FSDM) return {};
  return ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlarda Liste Yetkisi Kullaciya Gore"),
                   QStringLiteral("0")) == QLatin1String("1")
             ? FSDM->User
             : FSDM->UserG;
}

}  // namespace

void MenuRaporuCalistir(const QString& file, const QString& version) {
  const QString rpr = RPRKlasorAdi + QLatin1Char('\\') + file;
  // Only the last extension is exchanged: "A.B.RPR" becomes "A.B.FR3" in the FR3 folder.
  const QString fr3 = FR3KlasorAdi + QLatin1Char('\\') + file.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  const bool ftp = ConfigOku(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                             QStringLiteral("1")) != QLatin1String("0");
  if (ftp && Later().FtpDosyaIndir) {
    if (QFileInfo::exists(Paths::local(rpr))) {
      if (ConfigOku(QStringLiteral("Rapor Versiyon"), file, version) != version) {
        Later().FtpDosyaIndir(rpr);
        Later().FtpDosyaIndir(fr3);
        if (QFileInfo::exists(Paths::local(rpr))) ConfigYaz(QStringLiteral("Rapor Versiyon"), file, version);
      }
    } else {
      Later().FtpDosyaIndir(rpr + QLatin1Char(';') + fr3);
      if (QFileInfo::exists(Paths::local(rpr))) ConfigYaz(QStringLiteral("Rapor Versiyon"), file, version);
    }
  }
  MenuRaporuAc(file);
}

// The list right is tested first, then the password, then the file, which is looked for after the
// fetch because that may just have brought it. Both error branches would run on into the next
// step, so they count on HataGosterFmt not returning; a refused password ends quietly.
void MenuRaporuAc(const QString& file) {
  if (ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                QStringLiteral("0")) == QLatin1String("1") &&
      !ListeYetkisiVar(ListeYetkisiKodu(), file))
    HataGosterFmt(QStringLiteral("%s raporunu almaya yetkili degilsiniz."), {file});
  if (!SifreSor(QStringLiteral("Raporlama Şifresi"))) return;
  RaporFtpGuncelle(file, RPRKlasorAdi, QStringLiteral("1.0"));
  RPRKlasoru();
  const QString path = Paths::local(RPRKlasorAdi + QLatin1Char('/') + file);
  if (!QFileInfo::exists(path)) HataGosterFmt(QStringLiteral("%s Dosyası Bulunamadı"), {path});
  MetinRaporuCalistir(file);
}

