/*
 * Prepares what one SMS test needs and undoes it afterwards, and reads back what the code under
 * test left on disk. SetUp() keeps the form-post time-out and empties SmsGecerliGunluk(); both
 * outlive the fixture, so TearDown() restores the one and empties the other. The log readers look
 * under the temporary home, while editorActi() waits for the output of the editor script written
 * here.
 */
#include "tests/services/SmsFixture.h"

#include <QDirIterator>

#include "services/sms/SendSMS.h"
#include "services/sms/SmsGunlugu.h"

void SmsFixture::SetUp() {
  sdm->DataModuleCreate();
  formPostKept_ = TFSendSMS::FormPostZamanAsimiMs();
  SmsGecerliGunluk().clear();
  script = home.file("editor.sh");
  out = home.file("editor.out");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The script collects its arguments in a .tmp file and renames it at the end, so editorActi()
  // never sees a half-written list.
  f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.tmp\"; done\nmv \"$0.tmp\" " +
          QFile::encodeName(out) + "\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  PCConfigYaz("Sistem", "Metin Editoru Komutu", script);
}

void SmsFixture::TearDown() {
  TFSendSMS::FormPostZamanAsimiMs() = formPostKept_;
  SmsGecerliGunluk().clear();
}

QString SmsFixture::gunluk(const QString& name) const {
  QFile f(home.file("Actions/" + name));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString SmsFixture::gunlukler() const {
  QString all;
  QDirIterator it(home.file("Actions"), QDir::Files);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
  }
  return all;
}

QStringList SmsFixture::editorActi() {
  // Polls for up to about 5 seconds (100 waits of 50 ms).
  for (int i = 0; i < 100 && !QFile::exists(out); ++i) QTest::qWait(50);
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return {"<not started>"};
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  f.close();
  // Removed so that the next call waits for a new editor run.
  QFile::remove(out);
  return lines;
}

QList<QPair<QString, QString>> SmsFixture::formParametreleri(const QByteArray& body) {
  QList<QPair<QString, QString>> out;
  for (QByteArray part : body.split('&')) {
    // Must come before the percent decoding: "a+b%2Bc" turns into "a b%2Bc" and then "a b+c".
    part.replace('+', ' ');
    const qsizetype eq = part.indexOf('=');
    out.append({QUrl::fromPercentEncoding(part.left(eq)), QUrl::fromPercentEncoding(part.mid(eq + 1))});
  }
  return out;
}
