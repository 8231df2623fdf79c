/*
 * Drives one FTP client from a window: a connect, then downloads, uploads or whole folders, with
 * each outcome written to one of two memos. Each of these client calls runs through arkaPlanda,
 * which keeps the window alive, refuses nesting and records a stop. A stop is sticky: the
 * transfers that follow return at once until Temizle clears it. ftpConnect has to come before the
 * _ftpSetup variants, because it sets the RemoteBase they prefix. Both directions move the earlier
 * copy aside under a timestamped name before the new one takes its place.
 */
#include "services/ftp/StdFtp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/security/GizliAyarlar.h"
#include "core/sql/TextRoutines.h"
#include "platform/job/ArkaIs.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "services/ftp/FtpYollari.h"
#include "services/ftp/InternetBaglantisi.h"

namespace {

QPlainTextEdit* memo(QWidget* parent, const char* name, const QColor& colour) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QString::fromLatin1(name));
  m->setReadOnly(true);
  QPalette p = m->palette();
  p.setColor(QPalette::Base, colour);
  m->setPalette(p);
  return m;
}

QString ayar(const char* key) {
  return ConfigOku(QString::fromLatin1(FtpAyarBolumu), QString::fromUtf8(key), QString()).trimmed();
}

// Only the separators change; nothing is created on disk.
QString klasoruYap(const QString& folder) {
  QString f = folder;
  f.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return f;
}

}  // namespace

TFStdFtp::TFStdFtp(QWidget* parent)
    : QWidget(parent, Qt::Window), ML(new TFormML(this)), ftp_(std::make_unique<FtpIstemcisi>()) {
  setObjectName(QStringLiteral("FStdFtp"));
  setWindowTitle(QStringLiteral("ftp bağlantısı"));
  // Colour values of the family's forms: light green and light red.
  mmGeldi = memo(this, "mmGeldi", QColor(215, 255, 211));
  mmGelmedi = memo(this, "mmGelmedi", QColor(255, 207, 209));
  pnlStatus = new QWidget(this);
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  lblStatus = new QLabel(pnlStatus);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Image1 = new QProgressBar(pnlStatus);
  Image1->setObjectName(QStringLiteral("Image1"));
  // A range of 0 to 0 is Qt's busy indicator, which moves without a percentage.
  Image1->setRange(0, 0);
  Image1->setTextVisible(false);
  Image1->setMaximumWidth(120);
  Image1->hide();
  btnKapat = new QPushButton(QStringLiteral("&Kapat"), pnlStatus);
  btnKapat->setObjectName(QStringLiteral("btnKapat"));
  btnKapat->hide();
  connect(btnKapat, &QPushButton::clicked, this, [this] { Guarded([this] { btnKapatClick(); }); });

  auto* status = new QHBoxLayout(pnlStatus);
  status->setContentsMargins(4, 2, 4, 2);
  status->addWidget(lblStatus, 1);
  status->addWidget(Image1);
  status->addWidget(btnKapat);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(mmGeldi, 1);
  lay->addWidget(mmGelmedi, 2);
  lay->addWidget(pnlStatus);
  resize(560, 380);

  // While a transfer runs the answer is false even after a yes, since the worker still uses ftp_.
  // The yes only sets flags: iptal ends the running call, stopAsked_ keeps the next ones from
  // starting, and closeAfterRun_ lets Bitti close the window afterwards.
  ML->OnCloseQuery = [this] {
    if (!running_) return true;
    if (Onayla(QStringLiteral("Aktarım sürüyor. Durdurulsun mu?"))) {
      stopAsked_ = true;
      closeAfterRun_ = true;
      ftp_->iptal = true;
    }
    return false;
  };
}

TFStdFtp::~TFStdFtp() {
  ftp_->kapat();
  status_ = QStringLiteral("İşlem Tamamlandı.");
}

TFStdFtp* TFStdFtp::Acik() {
  // The Qt::Window flag from the constructor keeps the form top-level even when it has a parent,
  // so it is found in this list.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TFStdFtp*>(w); f && f->objectName() == QLatin1String("FStdFtp")) return f;
  return nullptr;
}

void TFStdFtp::Temizle() {
  mmGeldi->clear();
  mmGelmedi->clear();
  Durum(QString());
  // Without this reset a stop from the previous run would make arkaPlanda refuse every transfer of
  // the next one.
  stopAsked_ = false;
  closeAfterRun_ = false;
  ftp_->iptal = false;
}

void TFStdFtp::Durum(const QString& text) {
  status_ = text;
  durumuYenile();
}

QString TFStdFtp::DurumMetni() const { return status_; }

void TFStdFtp::durumuYenile() {
  // The byte count is added to a copy; status_ keeps the bare text, so repeated ticks do not pile
  // up counts.
  QString text = status_;
  if (running_ && ftp_->aktarilan > 0)
    text += QStringLiteral(" (%1 bayt)").arg(QLocale(QLocale::Turkish).toString(ftp_->aktarilan.load()));
  lblStatus->setText(text);
}

void TFStdFtp::Geldi(const QString& line) { mmGeldi->appendPlainText(line); }
void TFStdFtp::Gelmedi(const QString& line) { mmGelmedi->appendPlainText(line); }

void TFStdFtp::Bitti() {
  Image1->hide();
  btnKapat->show();
  btnKapat->setFocus();
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    // The zero timer closes from the event loop, not inside this call, where the routine that
    // called Bitti may still be using the window.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TFStdFtp::btnKapatClick() {
  ftp_->kapat();
  close();
}

void TFStdFtp::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

QString TFStdFtp::MesgulMetni() {
  return DilCevir(QStringLiteral("Bir FTP aktarımı sürüyor. Lütfen bitmesini bekleyiniz."));
}

// The throw comes before the flag is set. A refused Oturum is never fully constructed, so its
// destructor does not run and cannot clear the mark of the routine that holds the window.
TFStdFtp::Oturum::Oturum(TFStdFtp* w) : w_(w) {
  if (w->Mesgul()) throw EError(MesgulMetni());
  w->oturum_ = true;
}

TFStdFtp::Oturum::~Oturum() {
  // The QPointer turns null when the window is destroyed first, and then there is nothing to
  // unmark.
  if (w_) w_->oturum_ = false;
}

// Returns true only when work returned true and the job ran to its end. After an earlier stop it
// returns false and leaves *error alone, which is why callers read an empty error text as "İptal
// edildi".
bool TFStdFtp::arkaPlanda(const std::function<bool()>& work, QString* error) {
  if (stopAsked_) return false;
  // Asked again from inside the wait below (a timer, another window): the client is in use.
  if (running_) {
    if (error) *error = FtpIstemcisi::MesgulMetni();
    return false;
  }
  running_ = true;
  Image1->show();
  QTimer tick;
  tick.setInterval(150);
  connect(&tick, &QTimer::timeout, this, [this] { durumuYenile(); });
  tick.start();
  // A destructor does the reset so that running_ also falls when IsiCalistir throws; otherwise the
  // window would stay busy for good. It clears running_ before the refresh, so the byte count
  // leaves the status line.
  struct Son {
    TFStdFtp* f;
    ~Son() {
      f->running_ = false;
      f->durumuYenile();
    }
  } son{this};
  // A job: the loading form shows it, "Durdur" or Escape there stops the whole run, as
  // stopping from the window's close button does.
  bool ok = false;
  const bool ended = IsiCalistir(DilCevir(QStringLiteral("FTP aktarımı sürüyor...")), [&] {
    GecerliIs()->durdurunca([this] { ftp_->iptal = true; });
    ok = work();
  });
  // A stopped job counts as a failure even if work had already returned true, and the flag stops
  // the rest of a multi-file run as well.
  if (!ended) stopAsked_ = true;
  return ok && ended;
}

bool TFStdFtp::ftpConnect(const QString& host, const QString& user, const QString& password) {
  FtpBaglantiAyarlari s;
  // Each argument falls back by itself, so a given host with an empty user is combined with the
  // stored user name. The password comes from KimlikAyariOku, not through ayar, and is not trimmed
  // here.
  s.host = host.isEmpty() ? ayar("host II") : host;
  s.user = user.isEmpty() ? ayar("username II") : user;
  s.password = password.isEmpty() ? KimlikAyariOku(QString::fromLatin1(FtpAyarBolumu), QString::fromLatin1(FtpSifreAyari))
                                  : password;
  // Only "1" requires TLS; a missing setting or any other text leaves it optional.
  s.tlsZorunlu = ayar("TLS Zorunlu") == QLatin1String("1");
  // An installation without a server says so; there is nothing to be connected to.
  if (!s.host.isEmpty() && !InternetBagliMi(s.host)) {
    MesajGoster(DilCevir(QStringLiteral("Internet bağlantısı yok.")));
    return false;
  }
  // The return above leaves both bases as they were, so they are filled only by an attempt that
  // gets this far. A failed login still sets them.
  LocalBase = Paths::home() + QLatin1Char('/');
  RemoteBase = FtpUzakTaban();
  Durum(DilCevir(QStringLiteral("Ftp Server a bağlanılıyor...")));
  QString err;
  bool ok = false;
  if (s.host.isEmpty()) err = DilCevir(QStringLiteral("FTP sunucusu ayarlanmamış"));
  else if (ftp_->ayarla(s, &err)) ok = arkaPlanda([&] { return ftp_->baglan(&err); }, &err);
  if (!ok) {
    if (err.isEmpty()) err = QStringLiteral("İptal edildi");
    Gelmedi(DilCevir(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")) + err + QLatin1Char(' ') + RemoteBase);
  }
  Durum(s.host + QStringLiteral(" FTP Server\"") +
        (ok ? QStringLiteral("ına Bağlanıldı. ") : QStringLiteral("ına Bağlanılamadı. ")));
  return ok;
}

bool TFStdFtp::DosyaIndir(const QString& remoteName, const QString& local) {
  QString remote = remoteName;
  remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
  Durum(local + QStringLiteral(" ftp sitesinden indiriliyor."));
  const QFileInfo li(local);
  const QString dir = li.absolutePath();
  // The temporary file sits in the target's own folder, so the final rename stays within one
  // folder and does not have to move data between drives.
  Paths::ensureFolder(dir);
  // The new copy arrives beside the file; the old one is replaced only once it is whole.
  const QString temp = dir + QStringLiteral("/temp_") + li.fileName();
  QFile::remove(temp);
  QString err;
  const bool ok = arkaPlanda([&] { return ftp_->indir(remote, temp, &err); }, &err);
  if (!ok) {
    QFile::remove(temp);
    if (ftp_->dosyaYok() || err.contains(FtpIstemcisi::DosyaYokMetni()))
      Gelmedi(local + DilCevir(QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")));
    else
      Gelmedi(local + DilCevir(QStringLiteral(" alınamadı..Nedeni: ")) + (err.isEmpty() ? QStringLiteral("İptal edildi") : err));
    return false;
  }
  QString kept;
  // QFile::rename does not overwrite an existing file, so the old one must be out of the way
  // before the new one can take its name. An empty kept means there was no earlier file and
  // nothing to put back.
  if (QFileInfo::exists(local)) {
    kept = local + FtpYedekEki();
    if (!QFile::rename(local, kept)) {
      // When the rename is refused, the original is removed only after its copy has succeeded, so
      // a full copy exists at each point.
      if (!QFile::copy(local, kept) || !QFile::remove(local)) {
        QFile::remove(temp);
        Gelmedi(local + DilCevir(QStringLiteral(" alınamadı..Nedeni: ")) + DilCevir(QStringLiteral("Eski tasarım silinemedi !")));
        return false;
      }
    }
  }
  if (!QFile::rename(temp, local)) {
    // The earlier file goes back where it was.
    if (!kept.isEmpty()) QFile::rename(kept, local);
    QFile::remove(temp);
    Gelmedi(local + DilCevir(QStringLiteral(" alınamadı..Nedeni: ")) + DilCevir(QStringLiteral("dosya yerine konamadı")));
    return false;
  }
  Geldi(local + DilCevir(QStringLiteral(" dosyasi indirildi.")));
  return true;
}

// Creates the levels from the top down, since MKD makes one folder at a time: "A/B/C" sends A,
// then A/B, then A/B/C. Results are dropped because an existing level is refused too; a real
// problem shows up in the upload that follows.
void TFStdFtp::ftpMakeDir(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString prefix;
  for (const QString& s : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    prefix += (prefix.isEmpty() ? QString() : QStringLiteral("/")) + s;
    QString ignored;
    arkaPlanda([&] { return ftp_->klasorYap(prefix, true, &ignored); }, &ignored);
  }
}

bool TFStdFtp::DosyaYukle(const QString& remoteName, const QString& local) {
  QString remote = remoteName;
  remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
  Durum(local + QStringLiteral(" internete gönderiliyor."));
  // Nothing on the server is touched for a file that is not there to replace it.
  if (!QFileInfo(local).isFile()) {
    Gelmedi(local + DilCevir(QStringLiteral(" gönderilemedi.Nedeni: ")) + DilCevir(QStringLiteral("dosya yok")));
    return false;
  }
  // For "a/b/c.txt" the folder is "a/b", the name "c.txt", and the kept copy starts with
  // "a/b/SIL_c.txt". A name without a folder gives a cut of -1, and mid(0) keeps it whole.
  const int cut = remote.lastIndexOf(QLatin1Char('/'));
  const QString folder = cut > 0 ? remote.left(cut) : QString();
  const QString name = remote.mid(cut + 1);
  if (!folder.isEmpty()) ftpMakeDir(folder);
  // The earlier remote file is kept beside it; a missing one is no failure.
  const QString keptName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("SIL_") + name +
                           FtpYedekEki();
  QString err;
  arkaPlanda([&] { return ftp_->yenidenAdlandir(remote, keptName, true, &err); }, &err);
  // Text left by the rename must not appear as the reason for a failed upload.
  err.clear();
  const bool ok = arkaPlanda([&] { return ftp_->yukle(local, remote, &err); }, &err);
  if (ok) Geldi(local + DilCevir(QStringLiteral(" dosyasi yüklendi.")));
  else Gelmedi(local + DilCevir(QStringLiteral(" gönderilemedi.Nedeni: ")) + (err.isEmpty() ? QStringLiteral("İptal edildi") : err));
  return ok;
}

// Copies a remote folder with its subfolders by calling itself for each one. The result is true
// only when every entry arrived; a failed entry is noted and the loop goes on, while a stop ends
// it.
bool TFStdFtp::DizinIndir(const QString& remoteFolder, const QString& localFolder) {
  QString remote = remoteFolder;
  remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (remote.endsWith(QLatin1Char('/'))) remote.chop(1);
  const QString local = klasoruYap(localFolder);
  const auto failed = [&](const QString& why) {
    Gelmedi(remote + DilCevir(QStringLiteral(" alınamadı...Nedeni: ")) + why);
    return false;
  };
  if (!ftp_->bagli()) {
    HataMesaji(DilCevir(QStringLiteral("Bağlı Değil")));
    return failed(DilCevir(QStringLiteral("Bağlı Değil")));
  }
  Durum(remote + QStringLiteral(" dizini indiriliyor."));
  if (!Paths::ensureFolder(local)) return failed(DilCevir(QStringLiteral("yerel klasör yapılamadı: ")) + local);
  QList<FtpGirdi> entries;
  QString err;
  // The whole listing is read before the first download, because the one connection cannot list
  // and transfer at the same time.
  if (!arkaPlanda([&] { return ftp_->listele(remote, &entries, &err); }, &err))
    return failed(err.isEmpty() ? QStringLiteral("İptal edildi") : err);
  bool all = true;
  for (const FtpGirdi& e : entries) {
    // Leaving here after a stop avoids a failure line for each entry that was not tried.
    if (stopAsked_) return false;
    // A name the server lists becomes a local name only when it stays in this folder.
    if (!FtpGuvenliAd(e.name)) {
      Gelmedi(e.name + DilCevir(QStringLiteral(" indirilemedi")) + QStringLiteral(" (") +
              DilCevir(QStringLiteral("geçersiz dosya adı")) + QLatin1Char(')'));
      all = false;
      continue;
    }
    const QString r = remote + QLatin1Char('/') + e.name;
    const QString l = local + QLatin1Char('/') + e.name;
    if (e.klasor) {
      // r and l already use "/" and are one level deeper. The inner call writes its own failure
      // lines, so only the result is carried up.
      if (!DizinIndir(r, l)) all = false;
    } else if (!DosyaIndir(r, l)) {
      Gelmedi(e.name + DilCevir(QStringLiteral(" indirilemedi")));
      all = false;
    }
  }
  return all;
}

bool TFStdFtp::DosyaIndir_ftpSetup(const QString& remote, const QString& local, const QString& folder) {
  // The parts are joined without separators, so folder needs its closing backslash:
  // "Pelora/Pelora/" + "Rapor\" + "a.txt" becomes "Pelora/Pelora/Rapor/a.txt" once DosyaIndir
  // turns the slashes.
  return DosyaIndir(RemoteBase + folder + remote, Paths::local(folder + local));
}

bool TFStdFtp::DosyaYukle_ftpSetup(const QString& remote, const QString& local, const QString& folder) {
  return DosyaYukle(RemoteBase + folder + remote, Paths::local(folder + local));
}
