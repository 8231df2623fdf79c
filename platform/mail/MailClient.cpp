/*
 * Hands a message to the desktop's mail program by running a child process, and holds the
 * process-wide choice of client. Callers take instance() and call send, which builds the argument
 * list, starts the program only if that succeeded, and blocks until it ends or its time is up.
 * Failures give a nonzero code and, where asked for, a text for the user.
 */
#include "platform/mail/MailClient.h"

#include <QFileInfo>
#include <QProcess>

namespace {
// Borrowed, not owned: whoever installs a client puts another or nullptr in its place before
// destroying it.
MailClient* g_client = nullptr;
}  // namespace

MailClient& MailClient::instance() {
  static XdgEmailClient xdg;
  return g_client ? *g_client : xdg;
}

void MailClient::install(MailClient* client) { g_client = client; }

bool XdgEmailClient::arguments(const MailMessage& m, QStringList* args, QString* error) {
  // After a refusal the list is left partly filled; it counts only when true is returned.
  args->clear();
  *args << QStringLiteral("--utf8");
  if (!m.subject.isEmpty()) *args << QStringLiteral("--subject") << m.subject;
  if (!m.body.isEmpty()) *args << QStringLiteral("--body") << m.body;
  for (const QString& a : m.attachments) {
    if (!QFileInfo::exists(a)) {
      if (error) *error = QStringLiteral("Ek dosya bulunamadı: ") + a;
      return false;
    }
    *args << QStringLiteral("--attach") << QFileInfo(a).absoluteFilePath();
  }
  for (const QString& r : m.recipients) {
    const QString t = r.trimmed();
    if (t.isEmpty()) continue;
    if (t.startsWith(QLatin1Char('-')) || t.contains(QLatin1Char(' ')) || t.contains(QLatin1Char('\n')) ||
        t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\t'))) {
      if (error) *error = QStringLiteral("Geçersiz e-posta adresi: ") + t;
      return false;
    }
    *args << t;
  }
  return true;
}

namespace {
// xdg-email's codes for "no mail program to hand it to" (3: tool missing, 4: it failed) and a
// program that would not start: what the user can do, never the script's own output.
QString postaProgramiYok(const QString& code) {
  return QString::fromUtf8("Bu bilgisayarda kullanılabilir bir e-posta programı tanımlı değil (%1). Bir e-posta "
                           "programı kurup varsayılan yapınız ya da raporu dosyaya kaydedip kendiniz gönderiniz.")
      .arg(code);
}
}  // namespace

int XdgEmailClient::send(const MailMessage& m, QString* error) {
  QStringList args;
  if (!arguments(m, &args, error)) return 2;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  p.start();
  if (!p.waitForStarted(10000)) {
    if (error) *error = postaProgramiYok(QFileInfo(program).fileName() + QString::fromUtf8(" bulunamadı"));
    return -1;
  }
  if (!p.waitForFinished(timeoutMs)) {
    // Killed, then given a second to end, so the process is normally gone before p is destroyed.
    p.kill();
    p.waitForFinished(1000);
    if (error) *error = program + QStringLiteral(" yanıt vermedi");
    return -1;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error) {
      // After a crash the exit code means nothing; -1 keeps it from passing for 3 or 4.
      const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
      *error = code == 3 || code == 4
                   ? postaProgramiYok(QString::number(code))
                   : QString::fromUtf8("E-posta programı iletiyi açamadı (%1). Raporu dosyaya kaydedip kendiniz gönderiniz.")
                         .arg(code);
    }
    // A crashed program may still show exit code 0, which the caller would read as success, so it
    // becomes -1.
    return p.exitCode() == 0 ? -1 : p.exitCode();
  }
  return 0;
}
