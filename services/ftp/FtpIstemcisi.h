#pragma once
// FTP over libcurl for the report files. One easy handle lives as long as the client, so
// the calls of one transfer window share one connection and one login. Passive mode,
// binary type, IPv4; TLS is asked for first and, when the installation says so, required.
// The user name and password go to curl as options, never into a URL, and no error text
// holds the password. Paths are relative to the login folder, "/"-separated; each segment
// is URL-encoded. The calls block: run them on a worker thread, one at a time.
#include <QList>
#include <QString>
#include <atomic>

struct FtpBaglantiAyarlari {
  QString host;  // "name" or "name:port"
  QString user;
  QString password;
  bool tlsZorunlu = false;  // refuse a server that offers no TLS
};

struct FtpGirdi {
  QString name;
  bool klasor = false;
};

class FtpIstemcisi {
 public:
  FtpIstemcisi();
  ~FtpIstemcisi();
  FtpIstemcisi(const FtpIstemcisi&) = delete;
  FtpIstemcisi& operator=(const FtpIstemcisi&) = delete;

  // New settings; the next call connects and logs in anew. False (and *error) for a host
  // that is no host name.
  bool ayarla(const FtpBaglantiAyarlari& s, QString* error);
  // Greeting and login, kept for the next calls.
  bool baglan(QString* error);
  bool indir(const QString& remote, const QString& localFile, QString* error);
  bool yukle(const QString& localFile, const QString& remote, QString* error);
  // RNFR/RNTO; with ignoreErrors a refusal (no such file) keeps the connection.
  bool yenidenAdlandir(const QString& from, const QString& to, bool ignoreErrors, QString* error);
  // MKD; a folder that exists is no failure of the caller's (ignoreErrors).
  bool klasorYap(const QString& path, bool ignoreErrors, QString* error);
  // The entries of a folder but "." and ".." (MLSD, LIST when the server has no MLSD).
  bool listele(const QString& folder, QList<FtpGirdi>* out, QString* error);
  void kapat();
  bool bagli() const { return connected_; }

  // The last failure was a missing remote file or folder (curl's "not found", reply 550).
  bool dosyaYok() const { return notFound_; }

  // Bytes moved by the running call; set iptal to end it.
  std::atomic<qint64> aktarilan{0};
  std::atomic<bool> iptal{false};

  // Milliseconds a connect, a reply or a stalled transfer may take (15 s).
  static int& ZamanAsimiMs();

  // The text that stands for "no such file" in failures.
  static QString DosyaYokMetni() { return QStringLiteral("No such file or directory"); }

 private:
  bool perform(QString* error);
  // Runs FTP commands (RNFR/RNTO, MKD) on the logged-in connection.
  bool komutlar(const QList<QByteArray>& commands, QString* error);
  void reset();
  QByteArray url(const QString& path, bool folder) const;
  QString errorText(int code) const;

  void* curl_ = nullptr;
  FtpBaglantiAyarlari settings_;
  QByteArray base_, user_, password_;
  bool connected_ = false;
  bool notFound_ = false;
  char errbuf_[256] = {};
  QByteArray lastReply_;
};
