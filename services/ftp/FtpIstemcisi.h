#pragma once
// FTP over libcurl for the report files. One easy handle lives as long as the client, so
// the calls of one transfer window share one connection and one login. Passive mode,
// binary type, IPv4; TLS is asked for first and, when the installation says so, required.
// The user name and password go to curl as options, never into a URL, and no error text
// holds the password. Paths are relative to the login folder, "/"-separated; each segment
// is URL-encoded. The calls block: run them on a worker thread. One call at a time: while
// one runs, every other call (a new setting and a close included) is refused with
// MesgulMetni and leaves the handle alone. Each call has a deadline of its own.
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>

#include "platform/job/TekIsKilidi.h"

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
  // that is no host name, or while a call runs.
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
  // Drops the connection; false (nothing touched) while a call runs.
  bool kapat();
  bool bagli() const { return connected_; }
  // A call is running.
  bool mesgul() const { return kilit_.mesgul(); }

  // The last failure was a missing remote file or folder (curl's "not found", reply 550).
  bool dosyaYok() const { return notFound_; }

  // Bytes moved by the running call; set iptal to end it.
  std::atomic<qint64> aktarilan{0};
  std::atomic<bool> iptal{false};

  // Milliseconds a call may take in all (15 s); a file transfer of known size is given
  // besides the time its bytes take at AsgariHiz.
  static int& ZamanAsimiMs();
  static constexpr qint64 AsgariHiz = 16 * 1024;  // bytes a second

  static QString MesgulMetni() { return QStringLiteral("Bu FTP bağlantısında bir aktarım sürüyor."); }

  // The text that stands for "no such file" in failures.
  static QString DosyaYokMetni() { return QStringLiteral("No such file or directory"); }

 private:
  bool perform(QString* error);
  void kapatIc();
  // The deadline of the running call for a transfer of total bytes (0: not known).
  bool sureDoldu(qint64 total) const;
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
  std::atomic<bool> timedOut_{false};
  std::chrono::steady_clock::time_point started_;
  qint64 bilinenBoyut_ = 0;  // bytes of an upload, known before it starts
  TekIsKilidi kilit_;
  char errbuf_[256] = {};
  QByteArray lastReply_;
};
