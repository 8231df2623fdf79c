/*
 * Runs the transfers of report files: a list of files down, a list of files up, or one folder tree
 * down. Each routine asks for the operation password and a confirmation, takes a TFStdFtp window,
 * connects and transfers. The downloads use the window that is already open, if there is one, and
 * refuse when it is busy; the upload makes its own. Answering no counts as success, and in the
 * list routines a failed entry does not stop the ones after it.
 */
#include "services/ftp/FtpAktarim.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "platform/os/Paths.h"
#include "platform/ui/Errors.h"
#include "services/ftp/FtpYollari.h"
#include "services/ftp/StdFtp.h"

namespace {

// The routine's own window, freed when it ends.
struct KendiPenceresi {
  // The QPointer turns null if the window is destroyed earlier, and deleting null does nothing, so
  // the window is not freed twice.
  explicit KendiPenceresi(TFStdFtp* w) : w(w) { w->ML->CagiranSerbestBirakir = true; }
  ~KendiPenceresi() { delete w.data(); }
  QPointer<TFStdFtp> w;
};

// Refuses while the open window is in use: its memos, its status and its connection
// belong to the routine that runs.
void acikPencereBosMu() {
  if (TFStdFtp* w = TFStdFtp::Acik(); w && w->Mesgul()) throw EError(TFStdFtp::MesgulMetni());
}

TFStdFtp* acikYaDaYeni() {
  // Tested again although the callers did so at their start: their password and confirmation boxes
  // come in between, and Temizle would wipe the memos of a transfer begun meanwhile.
  acikPencereBosMu();
  TFStdFtp* w = TFStdFtp::Acik();
  if (!w) w = new TFStdFtp();
  w->Temizle();
  w->show();
  w->raise();
  return w;
}

// An entry's folder (its own or the default) and name, or false with a failure line for a
// path that leaves the home.
bool girdi(TFStdFtp* w, const QString& entry, const QString& defaultFolder, QString* folder, QString* name) {
  // Both output strings are written even when the entry is refused, so callers must go by the
  // result.
  const FtpGirdiYolu p = FtpGirdiyiAyir(entry);
  *folder = FtpGirdiKlasoru(p, defaultFolder);
  *name = p.name;
  // The folder and name are tested joined, which covers the default folder as well as one given in
  // the entry.
  if (!name->isEmpty() && FtpGuvenliGoreliYol(*folder + *name)) return true;
  w->Gelmedi(entry + DilCevir(QStringLiteral(" alınamadı..Nedeni: ")) + DilCevir(QStringLiteral("geçersiz dosya adı")));
  return false;
}

}  // namespace

bool FtpDosyaIndir(const QString& list, const QString& defaultFolder) {
  // Refuses before the user is asked for anything.
  acikPencereBosMu();
  if (!SifreSor(QStringLiteral("İnternetten Güncelleme Şifreniz")))
    throw EError(DilCevir(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")));
  const QStringList entries = FtpListesiniAyir(list);
  if (!Onayla(DilCevir(QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?")) + QLatin1Char('\n') + list))
    return true;
  // The window is not owned here and may go away while a call runs, so the pointer is tested again
  // after connecting, before each entry and at the end.
  QPointer<TFStdFtp> w = acikYaDaYeni();
  TFStdFtp::Oturum oturum(w);
  if (!w->ftpConnect()) {
    if (w) {
      w->Durum(DilCevir(QStringLiteral("FTP ye bağlanılamadı")));
      w->Bitti();
    }
    return false;
  }
  bool all = true;
  for (const QString& e : entries) {
    // A cancel or a vanished window leaves the remaining entries out and makes the result false.
    if (!w || w->IptalIstendi()) {
      all = false;
      break;
    }
    QString folder, name;
    if (!girdi(w, e, defaultFolder, &folder, &name)) {
      all = false;
      continue;
    }
    // Kept copies on the site are never fetched back as designs.
    if (name.contains(QLatin1String("SIL_"))) continue;
    // The same name is used on both sides. A failure is remembered and the loop goes on.
    if (!w->DosyaIndir_ftpSetup(name, name, folder)) all = false;
  }
  if (w) {
    w->Durum(DilCevir(QStringLiteral("Aktarım Bitti")));
    w->Bitti();
  }
  return all;
}

bool FtpDosyaYukle(const QString& list, const QString& defaultFolder) {
  if (!SifreSor(QStringLiteral("İnternete Yükleme Şifreniz")))
    throw EError(DilCevir(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")));
  const QStringList entries = FtpListesiniAyir(list);
  if (!Onayla(DilCevir(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?")) + QLatin1Char('\n') + list))
    return true;
  KendiPenceresi own(new TFStdFtp());
  TFStdFtp* w = own.w;
  // Declared after the owner, so it is destroyed first, while the window still exists.
  TFStdFtp::Oturum oturum(w);
  w->Temizle();
  w->show();
  if (!w->ftpConnect()) {
    w->Bitti();
    MesajGoster(DilCevir(QStringLiteral("ftp sitesine bağlanılamadı.")));
    return false;
  }
  int failed = 0;
  for (const QString& e : entries) {
    // A cancel counts as one failure, however many entries are left, so the result cannot be true.
    if (w->IptalIstendi()) {
      ++failed;
      break;
    }
    QString folder, name;
    if (!girdi(w, e, defaultFolder, &folder, &name) || !w->DosyaYukle_ftpSetup(name, name, folder)) ++failed;
  }
  w->Bitti();
  // The memo is read while the window still lives; it is freed on return.
  if (failed == 0) MesajGoster(DilCevir(QStringLiteral("Dosyalar başarı ile yüklendi.")));
  else
    MesajGoster(QString::number(failed) + DilCevir(QStringLiteral(" dosya yüklenemedi.")) + QLatin1Char('\n') +
                w->mmGelmedi->toPlainText());
  return failed == 0;
}

bool FtpDizinIndir(const QString& remoteFolder, const QString& localFolder) {
  acikPencereBosMu();
  if (!SifreSor(QStringLiteral("İnternetten Güncelleme Şifreniz")))
    throw EError(DilCevir(QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı.")));
  if (!Onayla(DilCevir(QStringLiteral("ftp sitesinden ")) + remoteFolder +
              DilCevir(QStringLiteral(" dizini indirilecek. Emin misiniz?"))))
    return true;
  // Both folders are checked before a window is opened or a connection made.
  if (!FtpGuvenliGoreliYol(remoteFolder) || !FtpGuvenliGoreliYol(localFolder))
    throw EError(DilCevir(QStringLiteral("Geçersiz klasör adı: ")) + remoteFolder + QStringLiteral(", ") + localFolder);
  // Takes over a window that was already open too, so that one is also freed at the end.
  KendiPenceresi own(acikYaDaYeni());
  TFStdFtp* w = own.w;
  TFStdFtp::Oturum oturum(w);
  if (!w->ftpConnect()) {
    w->Bitti();
    MesajGoster(DilCevir(QStringLiteral("ftp sitesine bağlanılamadı.")));
    return false;
  }
  QString remote = remoteFolder;
  // Entries may use Windows separators, while the remote path needs forward slashes.
  remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const bool ok = w->DizinIndir(w->RemoteBase + remote, Paths::local(localFolder));
  w->Durum(DilCevir(QStringLiteral("Aktarım Bitti")));
  w->Bitti();
  // The window goes with the routine: what failed is told before.
  if (!ok) MesajGoster(DilCevir(QStringLiteral("Bazı dosyalar indirilemedi:")) + QLatin1Char('\n') + w->mmGelmedi->toPlainText());
  return ok;
}
