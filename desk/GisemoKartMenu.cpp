// The main form's lists, reports and menus.
#include <QLabel>

#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoTablolari.h"
#include "reports/container/FileReports.h"

namespace {
// Only the id the form itself loaded reaches SQL: digits or nothing.
QString yukluKart(const QLabel* l) {
  // Text that is not a whole number, including an empty label, gives an empty string, so callers
  // test isEmpty() or write a digit in front. A number is rebuilt from its value: "0042" comes
  // back as "42".
  bool ok = false;
  const qint64 id = l->text().toLongLong(&ok);
  return ok ? QString::number(id) : QString();
}
}  // namespace

// LoadCardInfo runs before the id is read, so the list belongs to the card as just loaded. The id
// ends the SQL text with no digit in front of it, and an empty one would leave "RECID=" without a
// value, hence the early return.
void TFGisemoKart::btnHarcamalarClick() {
  YetkiKontrol(this, QStringLiteral("1"));
  LoadCardInfo();
  const QString id = yukluKart(LRezKisiId);
  UpdateButtons();
  if (id.isEmpty()) return;
  ListeGoster(QStringLiteral("SELECT TARIH,CONVERT(NVARCHAR,SAAT,108) AS SAAT,DEPARTMANTURADI,DEPARTMANADI,NOTE,TUTAR "
                             "FROM QFO4_FOLYOISL WHERE FOLYONO IN(") +
                  GisemoKonaklamaSorgusu() + QStringLiteral(") AND RECID=") + id,
              QString(), QString::fromUtf8("Gisemo Kart Ver Kart İşlemleri"));
}

void TFGisemoKart::btnKasaHesapClick() {
  YetkiKontrol(this, QStringLiteral("8"));
  SQLCalistir(QStringLiteral("SELECT TARIH FROM PTARIH"));
  FR3RaporAl(QStringLiteral("KasaHesapGisemo.fr3"), FSDM->q);
}

// The 0 written before the id keeps both statements valid when no card is loaded: an empty id asks
// for number 0, while 42 becomes 042, which SQL reads as 42.
void TFGisemoKart::DekontDizayn1Click() {
  YetkiKontrol(this, QStringLiteral("7"));
  const QString id = yukluKart(LRezKisiId);
  SQLCalistir(QStringLiteral("SELECT * FROM REZKISI   WHERE REZKISIID=0") + id);
  // Loads are booked with a negative BORC, so the sign is turned for the receipt: a row of -50
  // prints as 50.
  SQLCalistir2(QStringLiteral("SELECT *, BORC*-1 AS TUTAR FROM QFOLYOISL WHERE RECID=0") + id);
  FR3RaporAlDonustur(QStringLiteral("GisemoDekont.fr3"), {FSDM->q, FSDM->q2});
}

void TFGisemoKart::Parametreler1Click() {
  YetkiKontrol(this, QStringLiteral("3"));
  // The form's registration is looked at before the password question, so a form that is not there
  // is named before the operator has to type anything.
  if (!FormKayitli(QStringLiteral("TFConfig"))) FormunuAc(QStringLiteral("TFConfig"));
  if (!SistemSifresiSor()) return;
  FormunuAc(QStringLiteral("TFConfig"), QStringLiteral("PROGNAME=") + SQLTirnak(ProgramKodu) +
                                            QStringLiteral(" AND SECTIONSTR IN(") + SQLTirnak(QStringLiteral("Gisemo")) +
                                            QLatin1Char(',') + SQLTirnak(QStringLiteral("Sistem")) + QLatin1Char(')'));
}

void TFGisemoKart::KartBazndalemler1Click() {
  YetkiKontrol(this, QStringLiteral("8"));
  MenuRaporuCalistir(QStringLiteral("GunlukGisemo.Rpr"), QStringLiteral("1.0"));
}

void TFGisemoKart::BugnYaplanYklemeler1Click() {
  YetkiKontrol(this, QStringLiteral("8"));
  MenuRaporuCalistir(QStringLiteral("GunlukTahsilatlar.Rpr"), QStringLiteral("1.0"));
}

void TFGisemoKart::mKartlemleri1Click() {
  YetkiKontrol(this, QStringLiteral("8"));
  MenuRaporuCalistir(QStringLiteral("TumKartIslemleri.Rpr"), QStringLiteral("1.0"));
}

void TFGisemoKart::mAnalizlerClick() {
  YetkiKontrol(this, QStringLiteral("8"));
  FormunuAc(QStringLiteral("TFGisemoAnaliz"));
}
