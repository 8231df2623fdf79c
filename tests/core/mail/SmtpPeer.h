#pragma once
// The SMTP peer of the mail tests: smtp_peer.py under /usr/bin/python3 (aiosmtpd) on
// 127.0.0.1, started and stopped by the test, and a throw-away CA with a server
// certificate for 127.0.0.1 made by openssl once per test run.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct TestCertificates {
  QString caFile, certFile, keyFile;
  // A second CA that signed nothing the peer shows.
  QString otherCaFile;
  // Made on first use; empty files when openssl failed (the test then fails).
  static const TestCertificates& get();
};

class SmtpPeer {
 public:
  struct Options {
    QString tls = QStringLiteral("none");  // none, starttls, implicit
    bool requireStarttls = false;
    bool auth = false;
    bool authWithoutTls = false;
    QString user, password;
    int dropAfter = 0;
    bool echo = false;  // a refused login quotes the password it got
  };
  explicit SmtpPeer(const Options& o);
  ~SmtpPeer();
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  QJsonObject state() const;
  QJsonArray messages() const { return state().value(QStringLiteral("messages")).toArray(); }
  int connections() const { return state().value(QStringLiteral("connections")).toInt(); }
  QStringList authCommands() const;
  QString log() const { return log_; }

 private:
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
  QString log_;
};
