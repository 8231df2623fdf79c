/*
 * Runs a Python SMTP server as a child process and makes the certificates it needs with the
 * openssl tool. The constructor turns the options into arguments, starts the script and waits for
 * its READY line, which carries the port. From then on the two sides share a JSON state file,
 * which the accessors read to tell what the server saw. The destructor ends the process.
 */
#include "tests/core/mail/SmtpPeer.h"
#include "tests/support/KaynakKlasoru.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

namespace {

bool openssl(const QStringList& args, const QString& dir) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(QStringLiteral("openssl"), args);
  // A missing program, a time-out, a crash and a non-zero exit code all count as failure.
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool makeCa(const QString& dir, const QString& name) {
  return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  name + ".key", "-out", name + ".crt", "-days", "2", "-subj", "/CN=" + name, "-addext",
                  "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                 dir);
}

}  // namespace

const TestCertificates& TestCertificates::get() {
  // Built before the certificates and kept until the program ends, so the paths stay valid for all
  // tests.
  static QTemporaryDir dir;
  static TestCertificates c = [] {
    TestCertificates t;
    const QString d = dir.path();
    QFile ext(d + "/server.ext");
    if (ext.open(QIODevice::WriteOnly))
      ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n");
    ext.close();
    // Stops at the first failing step; the paths then stay empty, which the tests check. OtherCA
    // signs nothing and serves as the wrong authority.
    const bool ok = makeCa(d, "TestCA") && makeCa(d, "OtherCA") &&
                    openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                             "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                            d) &&
                    openssl({"x509", "-req", "-in", "server.csr", "-CA", "TestCA.crt", "-CAkey", "TestCA.key",
                             "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"},
                            d);
    if (ok) {
      t.caFile = d + "/TestCA.crt";
      t.otherCaFile = d + "/OtherCA.crt";
      t.certFile = d + "/server.crt";
      t.keyFile = d + "/server.key";
    }
    return t;
  }();
  return c;
}

SmtpPeer::SmtpPeer(const Options& o) {
  QStringList args{(KaynakKlasoru() + QStringLiteral("/tests/core/mail/smtp_peer.py")), "--state",
                   dir_.filePath("state.json"), "--tls", o.tls};
  if (o.tls != "none") {
    const TestCertificates& c = TestCertificates::get();
    args << "--cert" << c.certFile << "--key" << c.keyFile;
  }
  if (o.requireStarttls) args << "--require-starttls";
  if (o.auth) args << "--auth" << "--user" << o.user << "--password" << o.password;
  if (o.authWithoutTls) args << "--auth-without-tls";
  if (o.dropAfter > 0) args << "--drop-after" << QString::number(o.dropAfter);
  if (o.echo) args << "--echo";
  proc_.setProcessChannelMode(QProcess::SeparateChannels);
  proc_.start(QStringLiteral("/usr/bin/python3"), args);
  QDeadlineTimer deadline(30000);
  QByteArray out;
  // Also ends when the script exits early, so a failed start need not use up the 30 seconds.
  while (!deadline.hasExpired() && proc_.state() != QProcess::NotRunning) {
    if (!proc_.waitForReadyRead(200)) continue;
    out += proc_.readAllStandardOutput();
    const int i = out.indexOf("READY ");
    if (i >= 0 && out.indexOf('\n', i) > 0) {
      // For READY 2525 and a line end, i is 0 and the line end is at 10, so 4 characters from
      // position 6 give the port.
      port_ = out.mid(i + 6, out.indexOf('\n', i) - i - 6).trimmed().toInt();
      break;
    }
  }
  // A port still at 0 means no READY line came; the output is kept to explain why.
  if (!port_) log_ = QString::fromUtf8(out + proc_.readAllStandardError());
}

SmtpPeer::~SmtpPeer() {
  proc_.closeWriteChannel();
  if (!proc_.waitForFinished(5000)) {
    proc_.kill();
    proc_.waitForFinished(5000);
  }
}

// Reads the file afresh on each call. An unreadable file gives an empty object, so counts come out
// as zero.
QJsonObject SmtpPeer::state() const {
  QFile f(dir_.filePath("state.json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList SmtpPeer::authCommands() const {
  QStringList out;
  for (const auto& v : state().value(QStringLiteral("auth_commands")).toArray()) out << v.toString();
  return out;
}
