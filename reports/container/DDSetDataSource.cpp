/*
 * Feeds a dataset's rows to the report engine by moving the dataset's own cursor. With a master
 * link, first() and next() walk forward past rows whose field differs from the master's current
 * row, and eof() tests the row again because the master may have moved meanwhile. A reset or state
 * change raises generation_, so that positions from fieldIndex() are looked up anew.
 */
#include "reports/container/DDSetDataSource.h"

#include "core/data/Field.h"
#include "platform/decimal/Para.h"
#include "platform/report/Values.h"

TDDSetDataSource::TDDSetDataSource(TDDSet* ds, bool openWhenClosed) : ds_(ds), openWhenClosed_(openWhenClosed) {
  if (ds) {
    // A re-opened dataset may bring other fields: cached positions are renewed.
    connect(ds, &TDDSet::reset, this, [this] { ++generation_; });
    connect(ds, &TDDSet::stateChanged, this, [this] { ++generation_; });
  }
}

void TDDSetDataSource::setMasterLink(TDDSet* master, const QString& masterField, const QString& detailField) {
  master_ = master;
  masterField_ = masterField;
  detailField_ = detailField;
}

void TDDSetDataSource::ensureOpen() const {
  if (ds_ && !ds_->Active() && openWhenClosed_) ds_->Open();
}

QStringList TDDSetDataSource::fieldNames() const {
  ensureOpen();
  return ds_ && ds_->Active() ? ds_->FieldNames() : QStringList();
}

int TDDSetDataSource::fieldIndex(const QString& name) const {
  ensureOpen();
  if (!ds_ || !ds_->Active()) return -1;
  TField* f = ds_->FindField(name);
  return f ? f->Index() : -1;
}

QVariant TDDSetDataSource::value(int field) const {
  // Does not open the dataset itself: first(), count() or a field lookup does that beforehand. A
  // closed or empty dataset, or a position out of range, gives an invalid QVariant.
  if (!ds_ || !ds_->Active() || ds_->IsEmpty() || field < 0 || field >= ds_->FieldCount()) return {};
  TField* f = ds_->Fields(field);
  const QVariant v = f->Value();
  if (TField::VariantIsNull(v)) return {};
  const TFieldType t = f->FieldType();
  // Amounts print and add up as the decimals they are, never as binary fractions: money
  // fields as money (four decimals), other fractions without the noise of a double.
  if (t == ftCurrency || IsBcdFieldType(t)) {
    if (const auto p = Para::fromVariant(v)) return p->toVariant();
  } else if (IsFloatFieldType(t)) {
    // A fraction of more than four decimals stays the double it is.
    if (auto d = Para::exactFromDouble(v.toDouble())) return d->toVariant();
  }
  return v;
}

bool TDDSetDataSource::matches() const {
  // Without a master every row matches. A link field that is not found, or an empty master,
  // matches nothing, so the detail reads as empty instead of showing all its rows.
  if (!master_ || detailField_.isEmpty()) return true;
  TField* df = ds_->FindField(detailField_);
  TField* mf = master_->Active() ? master_->FindField(masterField_) : nullptr;
  if (!df || !mf || master_->IsEmpty()) return false;
  return rpt::equal(df->Value(), mf->Value());
}

void TDDSetDataSource::skipToMatch() {
  while (!ds_->Eof() && !matches()) ds_->Next();
}

void TDDSetDataSource::first() {
  ensureOpen();
  if (!ds_ || !ds_->Active()) return;
  ds_->First();
  skipToMatch();
}

void TDDSetDataSource::next() {
  if (!ds_ || !ds_->Active()) return;
  ds_->Next();
  skipToMatch();
}

bool TDDSetDataSource::eof() const {
  if (!ds_ || !ds_->Active()) return true;
  if (ds_->IsEmpty()) return true;
  return ds_->Eof() || (master_ && !matches());
}

int TDDSetDataSource::count() const {
  ensureOpen();
  if (!ds_ || !ds_->Active()) return 0;
  if (!master_) return ds_->RecordCount();
  int n = 0;
  // Rows are read by number, without stepping the cursor through Next(). Detail keys 7, 8, 7 under
  // a master row holding 7 count as 2.
  for (int r = 0; r < ds_->RecordCount(); ++r) {
    TField* df = ds_->FindField(detailField_);
    TField* mf = master_->Active() ? master_->FindField(masterField_) : nullptr;
    if (!df || !mf) return 0;
    const int i = df->Index();
    if (rpt::equal(ds_->RowValue(r, i), mf->Value())) ++n;
  }
  return n;
}
