/*
 * Stores, asks for and checks the passwords kept in the settings section named below. A check
 * reads the stored value, shows the password dialog and passes both texts to SifreEslesir, which
 * derives and compares a digest when the stored value parses as one and compares the texts
 * directly when it does not. A correct entry against clear text also writes the setting, so a
 * successful check can change the configuration. The counter-code prompt at the end shares the
 * section but works with a plain number.
 */
#include "core/security/OperationPasswords.h"

#include <QCryptographicHash>
#include <QInputDialog>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include "core/config/Config.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dialogs/DialogCevir.h"
#include "core/msg/Messages.h"
#include "platform/ui/DialogHost.h"

namespace {
const QString kOpPwSection = QStringLiteral("Sistem");
const QString kOpPwPrefix = QStringLiteral("$pbkdf2-sha256$");
constexpr int kOpPwSaltBytes = 16;
constexpr int kOpPwKeyBytes = 32;
// Derivation time grows with the count, so this bounds how long a stored value can keep the dialog
// busy. Counts passed to SifreOzeti must stay between 1 and this limit, because a digest outside
// it does not parse and would be compared as clear text.
constexpr int kOpPwMaxIterations = 10'000'000;

struct OpPwDigest {
  int iterations = 0;
  QByteArray salt, key;
};

// On false the callers take the value for clear text. out may be partly filled by then, so it must
// be read only after true.
bool opPwParse(const QString& stored, OpPwDigest& out) {
  if (!stored.startsWith(kOpPwPrefix)) return false;
  // With the prefix cut off, "50000$<salt>$<key>" gives three parts: the count, the salt and the
  // key.
  const QStringList parts = stored.mid(kOpPwPrefix.size()).split(QLatin1Char('$'));
  if (parts.size() != 3) return false;
  bool ok = false;
  out.iterations = parts[0].toInt(&ok);
  if (!ok || out.iterations < 1 || out.iterations > kOpPwMaxIterations) return false;
  // fromHex skips characters it does not know, so letters beyond f and punctuation are turned down
  // here instead of silently shortening the bytes.
  for (int i = 1; i < 3; ++i)
    for (QChar c : parts[i])
      if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return false;
  out.salt = QByteArray::fromHex(parts[1].toLatin1());
  out.key = QByteArray::fromHex(parts[2].toLatin1());
  return !out.salt.isEmpty() && out.key.size() == kOpPwKeyBytes;
}

// PBKDF2-HMAC-SHA256 (RFC 8018): Qt's own lives in Qt Network, which the program does not link.
QByteArray opPwDerive(const QString& plain, const QByteArray& salt, int iterations) {
  QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, plain.toUtf8());
  QByteArray key;
  // One SHA-256 block is 32 bytes, so a 32-byte key takes one pass. A longer key would append
  // blocks 2, 3 and so on.
  for (quint32 block = 1; key.size() < kOpPwKeyBytes; ++block) {
    // The block number is fed in high byte first: block 1 is 00 00 00 01.
    const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
    hmac.reset();
    hmac.addData(salt);
    hmac.addData(index, 4);
    QByteArray u = hmac.result();
    QByteArray t = u;
    // The first round is done above, so a count of 50000 leaves 49999 here. reset drops the
    // message but keeps the HMAC key.
    for (int i = 1; i < iterations; ++i) {
      hmac.reset();
      hmac.addData(u);
      u = hmac.result();
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    key += t;
  }
  return key.left(kOpPwKeyBytes);
}

// Gathers the differences of all bytes instead of stopping at the first, so the running time does
// not show where two values of equal length part.
bool opPwSameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Asks with the password dialog; true with the text typed when confirmed.
bool opPwAsk(const QString& caption, QString& typed) {
  TFSifreGir dlg;
  dlg.setWindowTitle(caption);
  DialogHost::instance().exec(&dlg);
  typed = dlg.SifreGirildi ? dlg.Sifre : QString();
  return dlg.SifreGirildi;
}

// Checks typed against the setting and moves a clear value to its digest after a success.
bool opPwCheckAndUpgrade(const QString& key, const QString& stored, const QString& typed) {
  if (!SifreEslesir(stored, typed)) return false;
  // An empty value is left alone: its digest would not be empty, and SifreSor would start to ask
  // for a password.
  if (!stored.isEmpty() && !SifreOzetiMi(stored)) ConfigYaz(kOpPwSection, key, SifreOzeti(typed));
  return true;
}
}  // namespace

QString SifreOzeti(const QString& plain, int iterations) {
  QByteArray salt(kOpPwSaltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  return kOpPwPrefix + QString::number(iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toHex()) +
         QLatin1Char('$') + QString::fromLatin1(opPwDerive(plain, salt, iterations).toHex());
}

bool SifreOzetiMi(const QString& stored) {
  OpPwDigest d;
  return opPwParse(stored, d);
}

bool SifreEslesir(const QString& stored, const QString& typed) {
  OpPwDigest d;
  // Once the stored value parses as a digest, only the derivation decides, so typing the digest
  // text itself does not match.
  if (opPwParse(stored, d)) return opPwSameBytes(opPwDerive(typed, d.salt, d.iterations), d.key);
  return opPwSameBytes(stored.toUtf8(), typed.toUtf8());
}

QString SifreAyariDegeri(const QString& plain) { return plain.isEmpty() ? QString() : SifreOzeti(plain); }

void SifreAyariYaz(const QString& key, const QString& plain) { ConfigYaz(kOpPwSection, key, SifreAyariDegeri(plain)); }

bool SifreSor(const QString& key, const QString& def) {
  // The built-in default goes into the settings as a digest, never in the clear. A marker
  // stands in for it on the first read, so the digest is only worked out when it is needed.
  static const QString unset = QStringLiteral("$unset$");
  // Without a default a missing key reads as empty, which leaves the operation open and skips the
  // dialog.
  QString stored = ConfigOku(kOpPwSection, key, def.isEmpty() ? QString() : unset);
  if (stored == unset && !def.isEmpty()) {
    stored = SifreOzeti(def);
    ConfigYaz(kOpPwSection, key, stored);
  }
  if (stored.isEmpty()) return true;
  QString typed;
  if (opPwAsk(DialogCevir(key) + DialogCevir(QStringLiteral(" Giriniz")), typed) &&
      opPwCheckAndUpgrade(key, stored, typed))
    return true;
  MesajGoster(QString::fromUtf8(SifreYetkiYokMesaji));
  return false;
}

bool SistemSifresiSor() {
  const QString key = QString::fromUtf8(SistemSifresiAyari);
  QString typed;
  const bool confirmed = opPwAsk(QStringLiteral("Please Enter System Password"), typed);
  // confirmed is tested first because a cancel also leaves typed empty, which would match an empty
  // setting.
  if (confirmed && opPwCheckAndUpgrade(key, ConfigOku(kOpPwSection, key), typed)) return true;
  MesajGoster(QString::fromUtf8(SifreYetkiYokMesaji));
  return false;
}

bool KarsiKodSor() {
  bool ok = false;
  const int sabit = ConfigOku(kOpPwSection, QString::fromUtf8(KarsiKodAyari), QString::number(KarsiKodVarsayilan))
                        .trimmed()
                        .toInt(&ok);
  if (!ok || sabit <= 0) return false;
  // n runs from 0 to sabit - 1, so the limit must be positive. With sabit 73159 and n 159 the
  // expected answer is 73000.
  const int n = int(QRandomGenerator::global()->bounded(sabit));

  QInputDialog dlg;
  dlg.setObjectName(QStringLiteral("KarsiKodSor"));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setWindowTitle(DialogCevir(QStringLiteral("Guvenlik Kodu:")) + QString::number(n));
  dlg.setLabelText(DialogCevir(QStringLiteral("Lütfen Karşı Kodu Giriniz")));
  dlg.setTextValue(QString());
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  const qint64 answer = dlg.textValue().trimmed().toLongLong(&ok);
  return ok && answer + n == sabit;
}
