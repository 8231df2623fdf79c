/*
 * Analyses the money rows of one room's stay over a period, on top of the TFStdAnaliz2 form. The
 * constructor describes the columns and lays out the pivot; opening the data then goes through
 * tDBGBeforeOpen, which builds the statement from the two date boxes and the configured room. The
 * selected columns and the pivot fields both come from kAlanlar, so a column added there reaches
 * both.
 */
#include "desk/GisemoAnaliz.h"

#include <QDateEdit>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dialogs/FBekle.h"
#include "core/forms/FormOpeners.h"
#include "core/sql/SqlLiterals.h"
#include "platform/os/Clock.h"
#include "platform/pivot/PivotLayout.h"
#include "platform/pivot/PivotView.h"

namespace {
// The query's columns, each named once: the money row, then the stay's room and the card.
const char* const kAlanlar[] = {
    "F.TARIH",    "F.SAAT",       "F.RECID",  "F.KISINO",  "F.DEPT",       "F.ENO",      "F.NOTE",
    "F.BORC",     "F.YETKILI",    "F.ADISYON", "F.DOVIZKODU", "F.DOVIZTUTAR", "F.GELIRGRUBU", "F.ILKKNO",
    "F.GONDERENDEPT", "F.DEPADI", "F.DEPTUR", "F.TURADI",  "F.ISLEMTURU",  "F.GGADI",    "R.ODANO",
    "RK.MKARTNO", "RK.CITARIHI",  "RK.COUTTARIHI", "RK.CI", "RK.CO",       "RK.KTIPI",   "RK.AD",
    "RK.SOYAD",   "RK.TELEFON"};
}  // namespace

TFGisemoAnaliz::TFGisemoAnaliz(QWidget* parent) : TFStdAnaliz2(parent) {
  setObjectName(QStringLiteral("FGisemoAnaliz"));
  setWindowTitle(QStringLiteral("Gisemo Analiz"));

  // The keys are the bare column names as the query returns them, without the table alias, and
  // must match names in kAlanlar.
  AlanTurleri = {
      {QStringLiteral("TARIH"), PivotFieldKind::Date},       {QStringLiteral("SAAT"), PivotFieldKind::Time},
      {QStringLiteral("RECID"), PivotFieldKind::Integer},    {QStringLiteral("KISINO"), PivotFieldKind::Integer},
      {QStringLiteral("ILKKNO"), PivotFieldKind::Integer},   {QStringLiteral("BORC"), PivotFieldKind::Decimal},
      {QStringLiteral("DOVIZTUTAR"), PivotFieldKind::Decimal}, {QStringLiteral("CITARIHI"), PivotFieldKind::DateTime},
      {QStringLiteral("COUTTARIHI"), PivotFieldKind::DateTime}, {QStringLiteral("CI"), PivotFieldKind::Integer},
      {QStringLiteral("CO"), PivotFieldKind::Integer},
  };
  AlanBasliklari = {{QStringLiteral("BORC"), BorcBasligi()}};
  ListeOzetleri = {
      {QStringLiteral("TARIH"), GridSummaryKind::Count, GridSummaryPosition::Footer, {}},
      {QStringLiteral("BORC"), GridSummaryKind::Sum, GridSummaryPosition::Footer, {}},
      {QStringLiteral("DOVIZTUTAR"), GridSummaryKind::Sum, GridSummaryPosition::Footer, {}},
  };

  // The designed pivot: day, name and surname down, card type across, amounts summed.
  PivotLayout l;
  // section cuts the alias off at the first dot, so F.TARIH becomes the field TARIH. Two entries
  // with the same name behind different aliases would therefore collide.
  for (const char* a : kAlanlar) l.addField(QString::fromLatin1(a).section(QLatin1Char('.'), 1));
  for (const char* row : {"TARIH", "AD", "SOYAD"}) l.moveField(QString::fromLatin1(row), PivotArea::Row);
  l.moveField(QStringLiteral("KTIPI"), PivotArea::Column);
  l.moveField(QStringLiteral("BORC"), PivotArea::Data);
  l.field(QStringLiteral("BORC"))->caption = BorcBasligi();
  DBPG->model()->setLayout(l);
}

QString TFGisemoAnaliz::BorcBasligi() { return QStringLiteral("BORC (−: yükleme, +: kart ücreti / iade)"); }

QString TFGisemoAnaliz::OdaNo() {
  return ConfigOku(QStringLiteral("Gisemo"), QStringLiteral("Gisemo Oda No"), QStringLiteral("GISEMO"));
}

// Ties a money row to its card by RECID and to the stay by FOLYONO, so a row whose RECID matches
// no card of that stay is left out. BETWEEN includes both dates. The room goes in through
// SQLTirnak and the dates through SQLTarih, so callers pass plain values.
QString TFGisemoAnaliz::SorguMetni(const QDate& first, const QDate& last, const QString& room) {
  QStringList columns;
  for (const char* a : kAlanlar) columns << QString::fromLatin1(a);
  return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM QFOLYOISL AS F, REZKISI AS RK, RES AS R "
                        " WHERE R.KNO=F.FOLYONO AND R.KNO=RK.KNO AND RK.REZKISIID=F.RECID AND R.ODANO=") +
         SQLTirnak(room) + QStringLiteral("  AND F.TARIH BETWEEN ") + SQLTarih(first) + QStringLiteral(" AND ") +
         SQLTarih(last) + QStringLiteral(" ");
}

// Sets both dates to today before the base show runs, so that a query opened from there already
// covers just the current day.
void TFGisemoAnaliz::FormShow() {
  SDTP1->setDate(Clock::today());
  SDTP2->setDate(Clock::today());
  TFStdAnaliz2::FormShow();
}

void TFGisemoAnaliz::tDBGBeforeOpen(TDDSet& DataSet) {
  // Replaces the base handler: no date filter of its own, no branch condition.
  DataSet.CommandText = SorguMetni(SDTP1->date(), SDTP2->date(), OdaNo());
  BekleImleci();
}

void GisemoAnalizKaydet() { FormKaydet<TFGisemoAnaliz>(); }
