#include "core/security/UploadErisimKodu.h"

#include <QLabel>

#include "core/config/Config.h"
#include "core/dialogs/DialogCevir.h"
#include "core/dialogs/FSifreGir.h"
#include "core/security/OperationPasswords.h"
#include "platform/ui/DialogHost.h"

bool UploadErisimKoduSor() {
  const QString key = QString::fromLatin1(UploadErisimKoduAyari);
  const QString stored = ConfigOku(QStringLiteral("Sistem"), key, QString());
  if (stored.isEmpty()) return false;
  TFSifreGir dlg;
  dlg.setWindowTitle(DialogCevir(QStringLiteral("Upload Şifresi")));
  dlg.Label1->setText(DialogCevir(QStringLiteral("Şifreyi Girin")));
  DialogHost::instance().exec(&dlg);
  if (!dlg.SifreGirildi || !SifreEslesir(stored, dlg.Sifre)) return false;
  // A code still kept in the clear goes to its digest once it was typed right.
  if (!SifreOzetiMi(stored)) ConfigYaz(QStringLiteral("Sistem"), key, SifreOzeti(dlg.Sifre));
  return true;
}
