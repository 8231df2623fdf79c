/*
 * Translates the pivot enums to the names stored in layout files and to the captions shown to
 * users. Stored names come from tables indexed by the enum's value and are found again by a search
 * that ignores case, while captions come from switches. An unknown stored name gives the caller's
 * default instead of an error.
 */
#include "platform/pivot/PivotTypes.h"

namespace {
// The position in the table is the enum value: "month" is found at index 2 of kGroups, which is
// PivotDateGroup::Month.
template <typename E, size_t N>
E fromName(const QString& name, const char* const (&names)[N], E def) {
  for (size_t i = 0; i < N; ++i)
    if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return E(i);
  return def;
}

// These tables must follow the order of their enums in PivotTypes.h, with one name per enumerator.
// Renaming an entry makes existing layout texts fall back to the default for it.
const char* const kAreas[] = {"Hidden", "Row", "Column", "Data", "Filter"};
const char* const kAggregates[] = {"Sum", "Count", "Average", "Min", "Max"};
const char* const kGroups[] = {"None", "Year", "Month", "Day"};
}  // namespace

namespace Pivot {

QString areaName(PivotArea a) { return QLatin1String(kAreas[int(a)]); }
PivotArea areaFromName(const QString& name, PivotArea def) { return fromName(name, kAreas, def); }
QString aggregateName(PivotAggregate a) { return QLatin1String(kAggregates[int(a)]); }
PivotAggregate aggregateFromName(const QString& name, PivotAggregate def) { return fromName(name, kAggregates, def); }
QString dateGroupName(PivotDateGroup g) { return QLatin1String(kGroups[int(g)]); }
PivotDateGroup dateGroupFromName(const QString& name, PivotDateGroup def) { return fromName(name, kGroups, def); }

QString areaCaption(PivotArea a) {
  switch (a) {
    case PivotArea::Row: return QStringLiteral("Satır Alanı");
    case PivotArea::Column: return QStringLiteral("Kolon Alanı");
    case PivotArea::Data: return QStringLiteral("Veri Alanı");
    case PivotArea::Filter: return QStringLiteral("Filtre Alanı");
    case PivotArea::Hidden: break;
  }
  return QStringLiteral("Kullanılmayan Alanlar");
}

QString aggregateCaption(PivotAggregate a) {
  switch (a) {
    case PivotAggregate::Sum: return QStringLiteral("Toplam");
    case PivotAggregate::Count: return QStringLiteral("Adet");
    case PivotAggregate::Average: return QStringLiteral("Ortalama");
    case PivotAggregate::Min: return QStringLiteral("En Küçük");
    case PivotAggregate::Max: return QStringLiteral("En Büyük");
  }
  return {};
}

QString dateGroupCaption(PivotDateGroup g) {
  switch (g) {
    case PivotDateGroup::None: return QStringLiteral("Değer");
    case PivotDateGroup::Year: return QStringLiteral("Yıl");
    case PivotDateGroup::Month: return QStringLiteral("Ay");
    case PivotDateGroup::Day: return QStringLiteral("Gün");
  }
  return {};
}

bool isNumeric(PivotFieldKind k) { return k == PivotFieldKind::Integer || k == PivotFieldKind::Decimal; }
bool isTemporal(PivotFieldKind k) { return k == PivotFieldKind::Date || k == PivotFieldKind::DateTime; }

// Min and Max pass unchanged for every kind, since they need only an order: Sum over Text becomes
// Count, Sum over Integer stays Sum, Max over Date stays Max.
PivotAggregate effectiveAggregate(PivotAggregate a, PivotFieldKind k) {
  if ((a == PivotAggregate::Sum || a == PivotAggregate::Average) && !isNumeric(k)) return PivotAggregate::Count;
  return a;
}

QString totalCaption() { return QStringLiteral("Toplam"); }

}  // namespace Pivot
