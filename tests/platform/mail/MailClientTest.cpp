// The mail program is started with an argument list: texts with quotes and shell
// characters reach it unchanged, an address that would read as an option is refused, a
// missing attachment is an error, and a failing program is reported with its code.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/mail/MailClient.h"

namespace {

// A stand-in for xdg-email that writes its arguments, one per line, and exits with $1's
// code taken from a file.
QString fakeProgram(const QTemporaryDir& dir, int exitCode) {
  const QString path = dir.filePath(QStringLiteral("fake-email"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
              .arg(dir.filePath(QStringLiteral("args"))).arg(exitCode).toUtf8());
  f.close();
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

QStringList argsWritten(const QTemporaryDir& dir) {
  QFile f(dir.filePath(QStringLiteral("args")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

}  // namespace

TEST(MailClient, ArgumentListReachesTheMailProgramUnchanged) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("Dekont.pdf"));
  QFile(pdf).open(QIODevice::WriteOnly);
  XdgEmailClient c;
  c.program = fakeProgram(dir, 0);
  MailMessage m;
  m.subject = QStringLiteral("Norvane \"Dekont\" $(rm -rf /) Çıktısı");
  m.body = QStringLiteral("Satır 1; `id`");
  m.attachments << pdf;
  m.recipients << QStringLiteral(" a@example.com ") << QString() << QStringLiteral("b@example.com");
  QString err;
  ASSERT_EQ(c.send(m, &err), 0) << err.toStdString();
  EXPECT_EQ(argsWritten(dir), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.subject,
                                            QStringLiteral("--body"), m.body, QStringLiteral("--attach"), pdf,
                                            QStringLiteral("a@example.com"), QStringLiteral("b@example.com")}));
}

TEST(MailClient, RefusesAndReportsFailures) {
  QTemporaryDir dir;
  XdgEmailClient c;
  c.program = fakeProgram(dir, 4);
  MailMessage m;
  m.recipients << QStringLiteral("--attach=/etc/shadow");
  QString err;
  EXPECT_NE(c.send(m, &err), 0);
  EXPECT_TRUE(err.contains(QStringLiteral("Geçersiz e-posta adresi")));
  EXPECT_TRUE(argsWritten(dir).isEmpty());  // never started
  m.recipients = {QStringLiteral("a@example.com")};
  m.attachments = {dir.filePath(QStringLiteral("yok.pdf"))};
  EXPECT_NE(c.send(m, &err), 0);
  EXPECT_TRUE(err.contains(QStringLiteral("Ek dosya bulunamadı")));
  m.attachments.clear();
  EXPECT_EQ(c.send(m, &err), 4);
  EXPECT_TRUE(err.contains(QStringLiteral("(4)")));
  c.program = dir.filePath(QStringLiteral("olmayan-program"));
  EXPECT_EQ(c.send(m, &err), -1);
  EXPECT_FALSE(err.isEmpty());
}

// With no mail program set up xdg-email fills its error output with the script's own
// complaints: the user reads one Turkish sentence that says what to do, none of them.
TEST(MailClient, NoMailProgramSetUpSaysSoInOneSentence) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("xdg-email"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\ni=0\nwhile [ $i -lt 40 ]; do echo \"xdg-open: no method available for opening 'mailto:' $i\" >&2; "
          "i=$((i+1)); done\nexit 3\n");
  f.close();
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  XdgEmailClient c;
  c.program = path;
  MailMessage m;
  m.subject = QStringLiteral("Kasa Raporu");
  m.body = QStringLiteral("metin");
  QString err;
  EXPECT_EQ(c.send(m, &err), 3);
  EXPECT_FALSE(err.contains(QStringLiteral("xdg-open"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1Char('\n'))) << err.toStdString();
  EXPECT_TRUE(err.contains(QString::fromUtf8("e-posta programı tanımlı değil"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QString::fromUtf8("kendiniz gönderiniz"))) << err.toStdString();
}
