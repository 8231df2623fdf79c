/*
 * Generates every unedited cell from its row and column number, so a test can have many rows
 * without storing them, and keeps public counters and logs that the test reads afterwards. A cell
 * read passes from data through touch, which does the window bookkeeping, to value, where an edit
 * stored by setData wins over the generated content. FakeOwner answers from function objects and a
 * table that the test fills before the grid asks. The key helpers act on the widget that has the
 * focus, so a test must give one the focus first.
 */
#pragma once
// Test doubles of the grid's world: a windowed model of virtual rows that counts the
// windows it fetches, and an owner that answers groups, summaries and row sources.
#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QHash>
#include <QTest>
#include <deque>
#include <functional>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridOwner.h"
#include "platform/ui/Errors.h"

// Columns: ID, ADI, SEHIR, TUTAR, TARIH, AKTIF. Row r of a "sorted" model has SEHIR by
// the run lengths given; otherwise the cities cycle.
class VirtualRows : public QAbstractTableModel {
 public:
  // Rows per window: row 250 lies in window 250 / 100 = 2. FetchMoreRows also uses it as its batch
  // size.
  static constexpr int kWindow = 100;
  explicit VirtualRows(int rows, QList<QPair<QString, int>> cityRuns = {})
      : rows_(rows), cityRuns_(std::move(cityRuns)) {}

  // The order must match columns(), the case numbers in value() and the 6 in columnCount.
  static QStringList fields() { return {"ID", "ADI", "SEHIR", "TUTAR", "TARIH", "AKTIF"}; }
  static QList<GridColumn> columns() {
    auto c = [](const char* f, const char* cap, GridColumnKind k, int w) {
      GridColumn col;
      col.fieldName = f;
      col.caption = QString::fromUtf8(cap);
      col.kind = k;
      col.width = w;
      return col;
    };
    return {c("ID", "No", GridColumnKind::Number, 60),     c("ADI", "Adı", GridColumnKind::Text, 140),
            c("SEHIR", "Şehir", GridColumnKind::Text, 90), c("TUTAR", "Tutar", GridColumnKind::Money, 100),
            c("TARIH", "Tarih", GridColumnKind::Date, 90), c("AKTIF", "Aktif", GridColumnKind::Bool, 50)};
  }

  // Bypasses touch, so a test can call it for an expected value without changing the fetch
  // counters.
  QVariant value(int row, int col) const {
    auto it = edits_.constFind({row, col});
    if (it != edits_.constEnd()) return *it;
    static const QStringList names = {QStringLiteral("Çağrı"), QStringLiteral("Ilgaz"), QStringLiteral("İpek"),
                                      QStringLiteral("Şule"), QStringLiteral("Özgür"), QStringLiteral("Ümit"),
                                      QStringLiteral("Gül")};
    switch (col) {
      case 0: return qlonglong(row) + 1;
      // The row number keeps the names distinct: row 8 takes 8 % 7 = 1 and gives "Ilgaz 8".
      case 1: return names[row % names.size()] + QLatin1Char(' ') + QString::number(row);
      case 2: return city(row);
      // Decimal text in quarter steps, padded to two digits: row 7 gives "1.75", row 4 gives
      // "1.00".
      case 3: return QStringLiteral("%1.%2").arg(row / 4).arg((row % 4) * 25, 2, 10, QLatin1Char('0'));
      // 2024 is a leap year, so 366 rows cover each day once and row 366 is January 1 again.
      case 4: return QDate(2024, 1, 1).addDays(row % 366).toString("yyyy-MM-dd") + QStringLiteral(" 00:00:00");
      case 5: return row % 2;
    }
    return {};
  }
  QString city(int row) const {
    if (cityRuns_.isEmpty()) {
      static const QStringList cities = {QStringLiteral("ANKARA"), QStringLiteral("İZMİR"), QStringLiteral("MUĞLA")};
      return cities[row % 3];
    }
    // With runs of 3 and 2, row 3 fails 3 < 3, start becomes 3, and 3 < 5 picks the second run.
    // Rows past the last run get a null string.
    int start = 0;
    for (const auto& run : cityRuns_) {
      if (row < start + run.second) return run.first;
      start += run.second;
    }
    return {};
  }

  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& idx, int role) const override {
    if (!idx.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Counted only after the role check, so asking for a colour or alignment does not look like a
    // fetch.
    touch(idx.row() / kWindow);
    return value(idx.row(), idx.column());
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && (role == GridRoles::FieldNameRole || role == Qt::DisplayRole)) return fields().value(s);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& idx) const override {
    return QAbstractTableModel::flags(idx) | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
  }
  bool setData(const QModelIndex& idx, const QVariant& v, int role) override {
    if (role != Qt::EditRole) return false;
    // Logged and stored before dataChanged, so a slot that reads the cell back gets the new value.
    writes.append({idx.row(), idx.column(), v});
    edits_[{idx.row(), idx.column()}] = v;
    emit dataChanged(idx, idx);
    return true;
  }
  // Leaves the rows as they are; a test sees from the count whether the model was asked to sort
  // itself.
  void sort(int, Qt::SortOrder) override { ++localSorts; }
  // Empties the window cache, so the next read counts as a fetch again. Edits and the other
  // counters survive.
  void requery() {
    beginResetModel();
    cache_.clear();
    endResetModel();
    ++requeries;
  }

  struct Write {
    int row, col;
    QVariant value;
  };
  // Read by flags() alone; setData takes a write whatever this says.
  bool editable = false;
  mutable int fetches = 0;
  mutable int maxCached = 0;
  int localSorts = 0;
  int requeries = 0;
  QList<Write> writes;

 private:
  // A window cache of at most eight windows, as a windowed dataset keeps.
  void touch(int window) const {
    // A window found is moved to the back, which keeps the least recently used one at the front
    // for eviction. The return must follow at once, since erase invalidates the iterator.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (*it == window) {
        cache_.erase(it);
        cache_.push_back(window);
        return;
      }
    }
    ++fetches;
    cache_.push_back(window);
    if (cache_.size() > 8) cache_.pop_front();
    // Measured after the eviction, so it never exceeds 8.
    maxCached = qMax(maxCached, int(cache_.size()));
  }

  int rows_;
  QList<QPair<QString, int>> cityRuns_;
  QHash<QPair<int, int>, QVariant> edits_;
  mutable std::deque<int> cache_;
};

// The other windowed kind: rows arrive a window at a time through fetchMore.
class FetchMoreRows : public VirtualRows {
 public:
  explicit FetchMoreRows(int total) : VirtualRows(total), total_(total) {}
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : loaded_; }
  bool canFetchMore(const QModelIndex& p) const override { return !p.isValid() && loaded_ < total_; }
  void fetchMore(const QModelIndex& p) override {
    if (p.isValid()) return;
    // 250 rows arrive as 100, 100 and 50. Callers must check canFetchMore first, because n would
    // be 0 once all rows are loaded.
    const int n = qMin(kWindow, total_ - loaded_);
    beginInsertRows({}, loaded_, loaded_ + n - 1);
    // Must change between begin and end, since rowCount reports it to the views.
    loaded_ += n;
    endInsertRows();
    ++fetchMoreCalls;
  }
  int fetchMoreCalls = 0;

 private:
  int total_;
  int loaded_ = 0;
};

class FakeOwner : public GridOwner {
 public:
  GridGroupRows groupRows(const GridGroupRequest& request) override {
    // Logged before the failure, so a test can count refused requests too. failGroups wins over
    // groupsFn.
    requests.append(request);
    if (failGroups) throw EError(QStringLiteral("Grup sorgusu çalışmadı"));
    if (groupsFn) return groupsFn(request);
    return {};
  }
  QVariantList summaries(const GridSummaryItems& items) override {
    summaryRequests.append(items);
    QVariantList out;
    // One value per item in the order asked; a key the test did not set yields an invalid
    // QVariant.
    for (const GridSummaryItem& i : items) out << summaryValues.value(i.field + QString::number(int(i.kind)));
    return out;
  }
  int locateRow(const QString& field, const QString& prefix, int fromRow, bool forward) override {
    // A forward search from row 10 is logged as "ADI|x|10+". The direction is only logged, not
    // passed to locateFn.
    locates.append(field + "|" + prefix + "|" + QString::number(fromRow) + (forward ? "+" : "-"));
    return locateFn ? locateFn(field, prefix, fromRow) : kNotHandled;
  }
  std::unique_ptr<GridRowSource> allRows(const QStringList& fields) override {
    allRowsFields = fields;
    return allRowsFn ? allRowsFn(fields) : nullptr;
  }

  bool failGroups = false;
  std::function<GridGroupRows(const GridGroupRequest&)> groupsFn;
  std::function<int(const QString&, const QString&, int)> locateFn;
  std::function<std::unique_ptr<GridRowSource>(const QStringList&)> allRowsFn;
  QHash<QString, QVariant> summaryValues;  // field + kind number
  QList<GridGroupRequest> requests;
  QList<GridSummaryItems> summaryRequests;
  QStringList locates;
  QStringList allRowsFields;
};

// GoogleTest finds this by argument lookup and prints criteria as text when a comparison fails.
inline void PrintTo(const FilterCriteria& c, std::ostream* os) { *os << c.toText().toStdString(); }

// Sends a key to whatever has the focus, as a keyboard would.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  // A fatal assertion leaves only this helper; the calling test runs on.
  ASSERT_NE(w, nullptr) << "no widget has the focus";
  QTest::keyClick(w, key, mods);
  QApplication::processEvents();  // an editor commits Enter through a queued call
}
// Types text into the focused widget, Turkish letters included (QTest's own typing
// knows only ASCII).
inline void typeText(const QString& text) {
  for (QChar ch : text) {
    // Looked up anew for each character, because the first one may open an editor that takes the
    // focus.
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "no widget has the focus";
    const ushort u = ch.unicode();
    Qt::Key key = Qt::Key_unknown;
    // Qt's key codes for printable ASCII equal the upper-case character, so 'a' becomes Key_A.
    // Other letters stay Key_unknown and travel in the event's text.
    if (u >= 0x20 && u < 0x7f) key = Qt::Key(QChar(ch).toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, w, key, QString(ch), Qt::NoModifier);
  }
}
