#pragma once
// TFFastReport5: the container the stored report designs run in. It is the file-report
// container with the stored designs' function set: the selected rows' ids
// (GetRecordId(Index), GetRecordIds), the list's date range (FilterStartDate,
// FilterEndDate) and the accounting period; six data links; its preview always offers the
// design button. There is no global instance: each chooser makes its own.
#include <QDate>
#include <QStringList>

#include "reports/container/FastReport3.h"

class TFFastReport5 : public TFFastReport3 {
  Q_OBJECT
 public:
  explicit TFFastReport5(QWidget* owner = nullptr);

  // A new container (owned by the caller, standing for the application) with frDB, frDB2
  // and frDB3 bound to the datasets given, the date range and the record ids.
  static TFFastReport5* PrepareForm(const QStringList& ARecordIds, const QDate& SDTP1, const QDate& SDTP2,
                                    TDDSet* FtFR1, TDDSet* FtFR2, TDDSet* FtFR3);

  QStringList FCurrentRecordIds;
  QDate FFilterDate1;
  QDate FFilterDate2;

 protected:
  QVariant RecordIdAt(int index) const override;
  QString RecordIdsText() const override;
  QDate FilterDate(int which) const override;
};
