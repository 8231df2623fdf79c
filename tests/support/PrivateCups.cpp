#include "tests/support/PrivateCups.h"

#include <cups/cups.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <pwd.h>
#include <grp.h>

namespace {

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) return false;
  f.close();
  return f.setPermissions(perms);
}

const QFile::Permissions kDirPerms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// The scheduler hands a raw job to no filter, and a file device then gets nothing; this
// backend writes the job's bytes to the file its device URI names.
const char kCapture[] =
    "#!/bin/sh\n"
    "if [ $# -eq 0 ]; then echo 'file capture \"Unknown\" \"Capture to file\"'; exit 0; fi\n"
    "out=\"${DEVICE_URI#capture:}\"\n"
    "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";

}  // namespace

PrivateCups::PrivateCups() : dir_(QStringLiteral("/tmp/gcups-XXXXXX")) {
  oldServer_ = qgetenv("CUPS_SERVER");
  if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))) {
    why_ = QStringLiteral("cupsd is not installed (cups-daemon)");
    return;
  }
  if (!dir_.isValid()) {
    why_ = QStringLiteral("no temporary folder");
    return;
  }
  const QString d = dir_.path();
  QDir top(d);
  for (const char* sub : {"spool", "cache", "state", "tmp", "out", "log", "bin/backend"}) top.mkpath(QLatin1String(sub));
  // Backends run as an unprivileged user: the folder must be passable, the outputs writable.
  QFile(d).setPermissions(kDirPerms);
  QFile(d + QStringLiteral("/bin")).setPermissions(kDirPerms);
  QFile(d + QStringLiteral("/bin/backend")).setPermissions(kDirPerms);
  for (const char* sub : {"out", "tmp"}) QFile(d + QLatin1Char('/') + QLatin1String(sub)).setPermissions(QFile::Permissions(0x7777));
  for (const char* sub : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
    QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), d + QStringLiteral("/bin/") + QLatin1String(sub));
  if (!writeFile(d + QStringLiteral("/bin/backend/capture"), kCapture, kDirPerms)) {
    why_ = QStringLiteral("cannot write the capture backend");
    return;
  }
  socket_ = d + QStringLiteral("/cups.sock");
  QByteArray files = QStringLiteral(
                         "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                         "ServerBin %1/bin\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
                         "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                         "FileDevice Yes\nSandboxing Relaxed\n")
                         .arg(d)
                         .toUtf8();
  if (geteuid() != 0) {
    // A scheduler of an ordinary user runs everything as that user.
    const passwd* pw = getpwuid(geteuid());
    const group* gr = getgrgid(getegid());
    if (pw) files += "User " + QByteArray(pw->pw_name) + "\n";
    if (gr) files += "Group " + QByteArray(gr->gr_name) + "\nSystemGroup " + QByteArray(gr->gr_name) + "\n";
  }
  const QByteArray conf = QStringLiteral(
                              "Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                              "MaxJobs 0\nPreserveJobFiles No\nPreserveJobHistory No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                              .arg(socket_)
                              .toUtf8();
  if (!writeFile(d + QStringLiteral("/cups-files.conf"), files, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                                    QFile::ReadOther) ||
      !writeFile(d + QStringLiteral("/cupsd.conf"), conf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                              QFile::ReadOther)) {
    why_ = QStringLiteral("cannot write the configuration");
    return;
  }
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  cupsd_.setStandardOutputFile(d + QStringLiteral("/log/stdout"));
  cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
               {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                d + QStringLiteral("/cups-files.conf")});
  if (!cupsd_.waitForStarted(10000)) {
    why_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
    return;
  }
  qputenv("CUPS_SERVER", socket_.toUtf8());
  qunsetenv("LPDEST");
  qunsetenv("PRINTER");
  cupsSetServer(socket_.toUtf8().constData());
  // Ready once the socket takes a connection (at most 20 s).
  bool ready = false;
  for (QDeadlineTimer t(20000); !t.hasExpired() && cupsd_.state() == QProcess::Running; QThread::msleep(100)) {
    QLocalSocket probe;
    probe.connectToServer(socket_);
    if (probe.waitForConnected(500)) {
      ready = true;
      break;
    }
  }
  if (!ready) {
    why_ = QStringLiteral("cupsd did not come up: ") + log();
    return;
  }
  QString err;
  if (!run({QStringLiteral("-p"), rawQueue(), QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("capture:") + device(rawQueue())},
           &err) ||
      !run({QStringLiteral("-p"), pdfQueue(), QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("capture:") + device(pdfQueue())},
           &err) ||
      !run({QStringLiteral("-d"), rawQueue()}, &err)) {
    why_ = QStringLiteral("lpadmin: ") + err;
    return;
  }
  ok_ = true;
}

PrivateCups::~PrivateCups() {
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }
  if (oldServer_.isEmpty())
    qunsetenv("CUPS_SERVER");
  else
    qputenv("CUPS_SERVER", oldServer_);
  cupsSetServer(nullptr);
}

QString PrivateCups::device(const QString& queue) const { return dir_.filePath(QStringLiteral("out/") + queue); }

bool PrivateCups::run(const QStringList& args, QString* error) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("/usr/sbin/lpadmin"), args);
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished(5000);
    *error = QStringLiteral("time-out");
    return false;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = QString::fromLocal8Bit(p.readAll());
    return false;
  }
  return true;
}

QByteArray PrivateCups::take(const QString& queue, QString* error) {
  const QByteArray name = queue.toUtf8();
  bool idle = false;
  for (QDeadlineTimer t(60000); !t.hasExpired(); QThread::msleep(100)) {
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(n < 0 ? 0 : n, jobs);
    if (n == 0) {
      idle = true;
      break;
    }
  }
  if (!idle) {
    if (error) *error = QStringLiteral("the queue did not finish its jobs: ") + log();
    return {};
  }
  QFile f(device(queue));
  if (!f.exists()) return {};
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return {};
  }
  const QByteArray out = f.readAll();
  f.close();
  f.remove();
  return out;
}

QString PrivateCups::log() const {
  QFile f(dir_.filePath(QStringLiteral("log/error_log")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll().right(4000));
}
