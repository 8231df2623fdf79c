/*
 * Builds report containers loaded with three datasets, a date range and the selected record ids,
 * and answers a running report's requests for those ids and dates through overrides of the base
 * container.
 */
#include "reports/designs/FastReport5.h"

TFFastReport5::TFFastReport5(QWidget* owner) : TFFastReport3(owner, FonksiyonSeti::FR5) {}

TFFastReport5* TFFastReport5::PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1, const QDate& SDTP2,
                                          TDDSet* FtFR1, TDDSet* FtFR2, TDDSet* FtFR3) {
  auto* c = new TFFastReport5(nullptr);
  c->frDB.SetDataSet(FtFR1);
  c->frDB2.SetDataSet(FtFR2);
  c->frDB3.SetDataSet(FtFR3);
  c->FFilterDate1 = SDTP1;
  c->FFilterDate2 = SDTP2;
  c->FCurrentRecordIds = ARecordIds;
  return c;
}

QVariant TFFastReport5::RecordIdAt(int index) const {
  // Outside the list of ids the answer is empty, not a neighbour's id.
  if (index < 0 || index >= FCurrentRecordIds.size()) return QString();
  return FCurrentRecordIds.at(index);
}

QString TFFastReport5::RecordIdsText() const { return FCurrentRecordIds.join(QLatin1Char(',')); }

// Just 1 gives the first date; any other number, not only 2, gives the second.
QDate TFFastReport5::FilterDate(int which) const { return which == 1 ? FFilterDate1 : FFilterDate2; }
