// TFStdAdo: the change-log row of the current record, for descendants.
#include "core/audit/AuditLog.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/util/Utils.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/ui/Errors.h"

namespace {

// A date-time before the first day counts as no date (an empty date field).
bool tarihDegeriVar(const QVariant& v) {
  // The comparison is strict: 31.12.1899 itself still counts as no date, and 1 January 1900 is the
  // earliest one that passes.
  const QDateTime dt = TField::ToDateTime(v);
  return dt.isValid() && dt.date() > QDate(1899, 12, 31);
}

}  // namespace

// Only builds the row in memory; LogTut writes it. Field 0 is read without a test, so ds must be
// non-null and have at least one field, which LogTut checks first.
LogSatiri TFStdAdo::LogSatiriHazirla(TDDSet* ds) const {
  LogSatiri row;
  row.Tarih = Clock::today();
  row.Saat = LogSaati(Clock::time());
  row.Kullanici = FSDM ? FSDM->User : QString();
  row.Islem = IslemMode;
  row.Tablo = ds->TableNameFind();
  row.KayitNo = ds->Fields(0)->AsString();
  row.IcerikYaz = true;
  QString icerik, degisiklik;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    const QString name = f->FieldName();
    const QString label = name.leftJustified(12) + QStringLiteral("\t:");
    // Secrets never reach the log, neither old nor new.
    const QString yeni = LogDegerMaskele(name, f->DisplayText());
    // OldRecord is matched by field position. Where it is shorter than the field list, or empty,
    // the old value is null and the field logs its new value alone.
    const QVariant old = size_t(i) < OldRecord.size() ? OldRecord[size_t(i)] : QVariant();
    const QString eski = TField::VariantIsNull(old) ? QString() : LogDegerMaskele(name, TField::ToDisplayText(old));
    if (i == 0) {
      icerik = label + QLatin1Char('"') + yeni + QLatin1Char('"');
      continue;
    }
    // A field that was cleared still gets its line, because eski is not empty then.
    if (yeni.isEmpty() && eski.isEmpty()) continue;
    icerik += QStringLiteral("\r\n") + label;
    const bool tarih = IsDateTimeFieldType(f->FieldType());
    const bool karsilastir = !TField::VariantIsNull(old) && (!tarih || (tarihDegeriVar(old) && tarihDegeriVar(f->Value())));
    // The unmasked texts are compared, so a changed secret counts as a change even when both masks
    // look alike. A change from 5 to 7 adds 5->7 to degisiklik, while icerik shows "5" and "7"
    // with an arrow between them.
    if (IslemMode == QLatin1String("YENILE") && karsilastir && TField::ToDisplayText(old) != f->DisplayText()) {
      degisiklik += eski + QStringLiteral("->") + yeni + QLatin1Char(' ');
      icerik += QStringLiteral(" \"") + eski + QStringLiteral("\"\t-->\t");
    }
    icerik += QStringLiteral(" \"") + yeni + QLatin1Char('"');
  }
  QString host, ip, hata;
  if (BilgisayarAdiVeIp(host, ip, hata) && !host.isEmpty())
    icerik += QStringLiteral("\r\nHost and IP : ") + host + QLatin1Char(' ') + ip;
  row.Icerik1 = icerik;
  row.Degisiklik = degisiklik;
  return row;
}

void TFStdAdo::LogTut() {
  if (!LogTutmaAktif) return;
  TDDSet* ds = Sayfa() == 2 && gridVeriSeti(cxDBD) ? gridVeriSeti(cxDBD) : ListeVeriSeti();
  if (!ds || !ds->Active() || ds->FieldCount() == 0) return;
  try {
    // The dataset's own connection comes first, so the log row goes to the database the record
    // lives in; the shared one is the fallback.
    TNorvaneDB* db = ds->Connection() ? ds->Connection() : (FSDM ? FSDM->DB : nullptr);
    if (!db) throw EError(QString::fromUtf8("Bağlantı yok"));
    LogSatiriYaz(*db, LogSatiriHazirla(ds));
  } catch (const EAbort&) {
    // An abort passes through to the caller. Any other standard exception ends as a message, so a
    // failed log does not stop the operation that called it.
    throw;
  } catch (const std::exception& e) {
    MesajGoster(QString::fromUtf8("Log Tutulamıyor; ") + HataMetni(e));
  }
}
