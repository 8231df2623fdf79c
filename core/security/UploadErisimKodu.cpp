/*
 * Asks for, checks and stores the upload code, using the digest functions of the operation
 * passwords. An empty setting refuses everyone here, the reverse of SifreSor, where it lets
 * everyone through.
 */
#include "core/security/UploadErisimKodu.h"

#include <QLabel>
#include <QRegularExpression>

#include "core/config/Config.h"
#include "core/dialogs/FSifreGir.h"
#include "core/security/OperationPasswords.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

bool UploadErisimKoduDogru(const QString& typed) {
  const QString stored = ConfigOku(QStringLiteral("Sistem"), QString::fromUtf8(UploadErisimKoduAyari));
  if (stored.isEmpty() || typed.isEmpty()) return false;
  return SifreEslesir(stored, typed);
}

bool UploadErisimKoduSor(const QString& caption, const QString& prompt) {
  // With no code set no entry could match, so the box is not shown at all.
  if (ConfigOku(QStringLiteral("Sistem"), QString::fromUtf8(UploadErisimKoduAyari)).isEmpty()) return false;
  TFSifreGir dlg;
  dlg.setWindowTitle(caption);
  dlg.Label1->setText(prompt);
  dlg.setProperty("hostText", prompt);
  DialogHost::instance().exec(&dlg);
  return dlg.SifreGirildi && UploadErisimKoduDogru(dlg.Sifre);
}

void UploadErisimKoduYaz(const QString& plain) {
  static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
  // An empty text skips the pattern and is stored as it is, which closes uploading. "123" or
  // "12a4" raises the error before anything is written.
  if (!plain.isEmpty() && !fourDigits.match(plain).hasMatch())
    throw EError(QString::fromUtf8("Upload erişim kodu dört rakam olmalıdır."));
  SifreAyariYaz(QString::fromUtf8(UploadErisimKoduAyari), plain);
}
