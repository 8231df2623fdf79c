/*
 * Reads a list's rows again for an output, in one of two ways. create() checks the fields and
 * notes each one's type, scale and masking in a Kolon, then runs the statement through a second
 * dataset when it has markers, or else through a forward cursor. Only then are the result
 * positions known and filled in. Both sources turn a raw value into its output form with deger()
 * and pass it to cikti() for masking; a caller moves with next() before it reads value().
 */
#include "forms/std/DDSetRowSource.h"

#include <vector>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/dm/FSDM.h"
#include "platform/decimal/Para.h"
#include "forms/std/GizliDegerModeli.h"
#include "platform/ui/Errors.h"

namespace {

struct Kolon {
  int index = -1;  // in the result
  TFieldType type = ftUnknown;
  int scale = 0;
  // A settings value: masked when its row's section and key (in the result, -1: not there)
  // name a secret.
  bool gizli = false;
  int section = -1, key = -1;
};

// The value as an output writes it, a secret setting masked by the list's one rule.
template <class Oku>
QVariant cikti(const Kolon& k, const QVariant& v, Oku oku) {
  // oku reads another column of the current row. When the result lacks the section or the key
  // column, the masking rule gets null pointers in their place, as the row cannot tell which
  // setting it holds.
  if (!k.gizli) return v;
  if (k.section < 0 || k.key < 0) return TGizliDegerModeli::Maskele(v, nullptr, nullptr);
  const QString section = oku(k.section).toString(), key = oku(k.key).toString();
  return TGizliDegerModeli::Maskele(v, &section, &key);
}

// Nulls become an invalid variant before any conversion. For currency and BCD columns a scale of
// 0, or one above Para::kDecimals, falls back to Para::kDecimals; with scale 2 a double of
// 0.30000000000000004 is rounded to 0.3.
QVariant deger(const Kolon& k, const QVariant& v) {
  if (TField::VariantIsNull(v)) return {};
  if (k.type == ftCurrency || IsBcdFieldType(k.type)) {
    // A decimal the engine handed over as a double is rounded to its column at once.
    const int scale = k.scale > 0 && k.scale <= Para::kDecimals ? k.scale : Para::kDecimals;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
      return Para::fromDouble(v.toDouble(), scale).toSql();
    // Decimals that did not come as floating point are converted without rounding here; what Para
    // cannot read is returned unchanged.
    if (auto p = Para::fromVariant(v)) return p->toSql();
  }
  return v;
}

// The list's statement run again with a forward cursor.
class CursorSource : public GridRowSource {
 public:
  CursorSource(TSqlCursor cursor, std::vector<Kolon> cols, qint64 count)
      : cursor_(std::move(cursor)), cols_(std::move(cols)), count_(count) {}
  // An exception leaving a destructor would end the program, so a failing finish() is swallowed
  // here.
  ~CursorSource() override {
    try {
      cursor_.finish();
    } catch (...) {
    }
  }
  qint64 count() const override { return count_; }
  // A read error ends the rows just as the last row does, so a caller must look at errorString()
  // after false to tell the two apart. done_ keeps later calls away from the finished cursor.
  bool next() override {
    if (done_) return false;
    try {
      if (cursor_.next()) return true;
    } catch (const std::exception& e) {
      error_ = QString::fromUtf8(e.what());
    }
    done_ = true;
    cursor_.finish();
    return false;
  }
  QVariant value(int i) const override {
    const Kolon& k = cols_.at(size_t(i));
    return cikti(k, deger(k, cursor_.value(k.index)), [this](int c) { return cursor_.value(c); });
  }
  QString errorString() const override { return error_; }

 private:
  TSqlCursor cursor_;
  std::vector<Kolon> cols_;
  qint64 count_;
  bool done_ = false;
  QString error_;
};

// A separate open of a statement with markers (bound the way the list binds them).
class CopySource : public GridRowSource {
 public:
  CopySource(std::unique_ptr<TDDSet> ds, std::vector<Kolon> cols) : ds_(std::move(ds)), cols_(std::move(cols)) {}
  qint64 count() const override { return ds_->RecordCount(); }
  // row_ starts at -1, so the first call lands on row 0.
  bool next() override { return ++row_ < ds_->RecordCount(); }
  QVariant value(int i) const override {
    const Kolon& k = cols_.at(size_t(i));
    return cikti(k, deger(k, ds_->RowValue(row_, k.index)), [this](int c) { return ds_->RowValue(row_, c); });
  }

 private:
  std::unique_ptr<TDDSet> ds_;
  std::vector<Kolon> cols_;
  int row_ = -1;
};

}  // namespace

std::unique_ptr<GridRowSource> DDSetRowSource::create(TDDSet* ds, const QStringList& fields) {
  if (!ds || !ds->Active()) return nullptr;
  std::vector<Kolon> cols;
  for (const QString& name : fields) {
    const TField* f = ds->FindField(name);
    // One field without a column of its own refuses the whole request; no partial source is made.
    if (!f || f->FieldKind != fkData) return nullptr;
    Kolon k;
    k.type = f->FieldType();
    k.scale = f->Size;
    k.gizli = TGizliDegerModeli::DegerSutunu(name);
    cols.push_back(k);
  }
  TNorvaneDB* db = ds->Connection();
  if (!db && FSDM) db = FSDM->DB;
  if (!db) return nullptr;
  // True when the text to run is what the dataset would compose now. Any other command text is run
  // as it stands and gets no row count.
  const bool composed = ds->CommandText.trimmed().isEmpty() || ds->CommandText == ds->ComposeSelect();
  const QString sql = composed ? ds->ComposeSelect() : ds->CommandText;

  if (!TParameters::ParseNames(sql).isEmpty()) {
    auto copy = std::make_unique<TDDSet>();
    copy->SetConnection(db);
    copy->CommandTimeout = ds->CommandTimeout;
    copy->eNotClrCT = true;
    copy->CommandText = sql;
    // The values go over by name, before Open() runs the statement with them.
    for (int i = 0; i < ds->Parameters().Count(); ++i) {
      const TParameter* p = ds->Parameters().Items(i);
      copy->ParamByName(p->Name)->Value = p->Value;
    }
    copy->SetMasterSource(ds->MasterSource());
    copy->Open();  // keeps its master link until it goes
    const TField* fs = copy->FindField(QStringLiteral("SECTIONSTR"));
    const TField* fk = copy->FindField(QStringLiteral("KEYNAME"));
    for (size_t i = 0; i < cols.size(); ++i) {
      const TField* f = copy->FindField(fields[int(i)]);
      if (!f) return nullptr;
      // Positions are taken from the copy's own fields, because its rows are the ones read.
      cols[i].index = f->Index();
      cols[i].section = fs ? fs->Index() : -1;
      cols[i].key = fk ? fk->Index() : -1;
    }
    return std::make_unique<CopySource>(std::move(copy), std::move(cols));
  }

  // The number of rows for the progress, asked before the cursor holds the connection.
  qint64 count = -1;
  if (composed) {
    // SQL Server refuses ORDER BY in a derived table without TOP, and a count needs no order. eTop
    // stays, so a limited list counts its limited rows. The statement in sql was composed earlier
    // and keeps its order.
    const QString order = ds->eOrder;
    ds->eOrder.clear();
    const QString unordered = ds->ComposeSelect();
    ds->eOrder = order;
    try {
      TSqlCursor c = db->Query(QStringLiteral("SELECT COUNT(*) FROM (") + unordered + QStringLiteral(") X"), {},
                               ds->CommandTimeout);
      if (c.next()) count = c.value(0).toLongLong();
      c.finish();
    } catch (const EAbort&) {
      // An abort ends the whole call, unlike other failures of the count.
      throw;
    } catch (const std::exception&) {
      count = -1;  // only the progress needs it
    }
  }
  TSqlCursor cursor = db->Query(sql, {}, ds->CommandTimeout);
  // rc refers to the cursor's column list, so every lookup by name comes before the cursor is
  // moved into the source.
  const TSqlColumns& rc = *cursor.columns();
  // Gives the first column whose normalised name matches, or -1, which cikti() takes as "not
  // there".
  auto sutun = [&](const QString& name) {
    const QString key = TField::NameKey(name);
    for (size_t c = 0; c < rc.size(); ++c)
      if (TField::NameKey(rc[c].name) == key) return int(c);
    return -1;
  };
  for (Kolon& k : cols) {
    k.section = sutun(QStringLiteral("SECTIONSTR"));
    k.key = sutun(QStringLiteral("KEYNAME"));
  }
  for (size_t i = 0; i < cols.size(); ++i) {
    const QString key = TField::NameKey(fields[int(i)]);
    for (size_t c = 0; c < rc.size(); ++c)
      if (TField::NameKey(rc[c].name) == key) {
        cols[i].index = int(c);
        break;
      }
    // The dataset knows the field but the result has no such column: the cursor is finished before
    // giving up, so it does not go on holding the connection.
    if (cols[i].index < 0) {
      cursor.finish();
      return nullptr;
    }
  }
  return std::make_unique<CursorSource>(std::move(cursor), std::move(cols), count);
}
