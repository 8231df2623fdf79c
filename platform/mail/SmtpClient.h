#pragma once
// SMTP over libcurl. One easy handle lives as long as the client, so mails sent one after
// the other reuse the open connection (and its TLS session and login); a dropped
// connection is made again by the next mail. The password goes to curl as an option,
// never into the URL, and no error text holds it. The calls block: run them on a worker
// thread and keep the UI thread free. One call at a time: while one runs, every other call
// (new settings and a disconnect included) is refused and leaves the handle alone. Each
// call ends within the settings' timeoutMs, a send's second try included.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/job/TekIsKilidi.h"

struct SmtpSettings {
  enum class Tls {
    None,         // plain connection
    Implicit,     // smtps://: TLS from the first byte
    Required,     // STARTTLS, a server without it is refused
    WhenOffered,  // STARTTLS when the server offers it
  };
  QString host;
  int port = 587;
  QString user;
  QString password;
  Tls tls = Tls::None;
  QString caFile;  // empty: the system's certificate store
  int connectTimeoutMs = 30000;
  int timeoutMs = 120000;

  // What is asked of the connection: with a user name the login only ever goes over TLS,
  // so None and WhenOffered become Required.
  Tls effectiveTls() const;
};

class SmtpClient {
 public:
  SmtpClient();
  ~SmtpClient();
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  // New settings; the next call opens a connection of its own. False while a call runs.
  bool configure(const SmtpSettings& s);
  const SmtpSettings& settings() const { return settings_; }

  // A fresh connection (greeting, EHLO, TLS, login) checked with NOOP and kept open.
  bool connect(QString* error);
  // Sends one message over the open connection (made again when it was dropped).
  bool send(const QString& from, const QStringList& recipients, const QByteArray& message, QString* error);
  // Closes the connection; the next call connects again. False while a call runs.
  bool disconnect();
  bool busy() const { return lock_.mesgul(); }
  static QString busyText() { return QStringLiteral("Bu e-posta bağlantısında bir gönderim sürüyor."); }
  // A connection is open as far as we know (the last call succeeded).
  bool connected() const { return connected_; }

 private:
  bool perform(bool fresh, QString* error, bool* reused);
  void setCommonOptions(bool fresh, long timeoutMs);
  QString errorText(int code) const;

  void* curl_ = nullptr;
  SmtpSettings settings_;
  bool connected_ = false;
  int lastCode_ = 0;
  bool freshNext_ = true;
  QByteArray url_, user_, password_, caFile_, from_;
  QByteArray upload_;
  qsizetype uploadPos_ = 0;
  QByteArray lastReply_;
  char errbuf_[256] = {};
  void* rcpt_ = nullptr;  // curl_slist*
  TekIsKilidi lock_;

  static size_t readCallback(char* buffer, size_t size, size_t n, void* self);
  static size_t writeCallback(char* buffer, size_t size, size_t n, void* self);
  static int debugCallback(void* handle, int type, char* data, size_t size, void* self);
};
