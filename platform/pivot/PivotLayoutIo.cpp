// The layout's INI text: a [Pivot] section with the switches and the area lists, one
// [FieldN] section per field and a [Collapsed] section with the collapsed groups.
#include <QFile>
#include <QSaveFile>

#include "platform/ini/IniFile.h"
#include "platform/pivot/PivotLayout.h"

namespace PivotText {

// The result holds no bare ';' and no line break, so a value stays on one INI line and
// encodeList() can end items with ';'. The text a;b becomes a\;b in the file.
QString escape(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); break;
      case ';': out += QLatin1String("\\;"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case 0: out += QLatin1String("\\0"); break;
      default: out += c;
    }
  }
  return out;
}

// Reverses escape(). A backslash before any character other than n, r or 0 yields that character,
// which covers the escaped backslash and the escaped ';'. A lone backslash at the very end is kept
// as it is.
QString unescape(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != QLatin1Char('\\') || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    // Steps over the escaped character too, so an escaped backslash followed by n reads as a
    // backslash and an n, not as a line break.
    const QChar c = s[++i];
    if (c == QLatin1Char('n'))
      out += QLatin1Char('\n');
    else if (c == QLatin1Char('r'))
      out += QLatin1Char('\r');
    else if (c == QLatin1Char('0'))
      out += QChar(0);
    else
      out += c;
  }
  return out;
}

// Every item ends in ';', so an empty list and a list of one empty text differ.
QString encodeList(const QStringList& items) {
  QString out;
  for (const QString& s : items) out += escape(s) + QLatin1Char(';');
  return out;
}

// Splits at bare ';' first and unescapes each item afterwards; the other way round, an escaped ';'
// would turn into a separator. The text a\;b;; gives two items, "a;b" and an empty one.
QStringList decodeList(const QString& text) {
  QStringList out;
  QString cur;
  // True while an item has begun but its ';' has not come, so a text that ends in ';' gives no
  // extra empty item.
  bool open = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\\') && i + 1 < text.size()) {
      // Copies the escape pair whole and still escaped; the second character is never tested as a
      // separator, and unescape() resolves the pair when the item ends.
      cur += c;
      cur += text[++i];
      open = true;
    } else if (c == QLatin1Char(';')) {
      out.append(unescape(cur));
      cur.clear();
      open = false;
    } else {
      cur += c;
      open = true;
    }
  }
  if (open) out.append(unescape(cur));  // a hand-edited list without the last ';'
  return out;
}

}  // namespace PivotText

namespace {
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Writes keys in the order given and escapes nothing: callers pass values that are already escaped
// or encoded, since a raw line break would split the entry.
void section(QString& out, const QString& name, const QList<QPair<QString, QString>>& keys) {
  out += QLatin1Char('[') + name + QLatin1String("]\n");
  for (const auto& [k, v] : keys) out += k + QLatin1Char('=') + v + QLatin1Char('\n');
  out += QLatin1Char('\n');
}

}  // namespace

// Equal layouts give the same text, because both kinds of unordered sets, filter values and
// collapsed paths, are sorted before writing. Fields are numbered from 1 in their list order.
QString PivotLayout::toText() const {
  QString out;
  section(out, QStringLiteral("Pivot"),
          {{QStringLiteral("Version"), QStringLiteral("1")},
           {QStringLiteral("RowTotals"), flag(rowTotals)},
           {QStringLiteral("ColumnTotals"), flag(columnTotals)},
           {QStringLiteral("RowGrandTotals"), flag(rowGrandTotals)},
           {QStringLiteral("ColumnGrandTotals"), flag(columnGrandTotals)},
           {QStringLiteral("Row"), PivotText::encodeList(rows_)},
           {QStringLiteral("Column"), PivotText::encodeList(columns_)},
           {QStringLiteral("Data"), PivotText::encodeList(data_)},
           {QStringLiteral("Filter"), PivotText::encodeList(filters_)}});
  int n = 0;
  for (const PivotField& f : fields_) {
    QStringList values(f.filter.values.begin(), f.filter.values.end());
    values.sort();
    section(out, QStringLiteral("Field%1").arg(++n),
            {{QStringLiteral("Name"), PivotText::escape(f.name)},
             {QStringLiteral("Source"), PivotText::escape(f.sourceField)},
             {QStringLiteral("Caption"), PivotText::escape(f.caption)},
             {QStringLiteral("Aggregate"), Pivot::aggregateName(f.aggregate)},
             {QStringLiteral("DateGroup"), Pivot::dateGroupName(f.dateGroup)},
             {QStringLiteral("Decimals"), QString::number(f.decimals)},
             {QStringLiteral("FilterIncluded"), flag(f.filter.included)},
             {QStringLiteral("FilterValues"), PivotText::encodeList(values)}});
  }
  // Keys become Row1, Row2, Column1 and so on. The number only keeps them apart; fromText() looks
  // at the prefix alone.
  QList<QPair<QString, QString>> collapsed;
  for (PivotArea axis : {PivotArea::Row, PivotArea::Column}) {
    int i = 0;
    for (const QStringList& path : collapsedPaths(axis))
      collapsed.append({Pivot::areaName(axis) + QString::number(++i), PivotText::encodeList(path)});
  }
  section(out, QStringLiteral("Collapsed"), collapsed);
  return out;
}

// Reads into a local layout that replaces this one only at the end, so the early return leaves
// everything as it was. Only a missing [Pivot] section or a version other than 1 is refused;
// missing or unknown values further down fall back to defaults.
bool PivotLayout::fromText(const QString& text, QString* error) {
  // The program's one INI reader; the texts are ours, so values are read as written.
  IniFile ini{QString()};
  ini.setValues(IniFile::Values::AsWritten);
  ini.setText(text.toUtf8());
  const QString pivot = QStringLiteral("Pivot");
  if (!ini.sectionExists(pivot) || ini.readString(pivot, QStringLiteral("Version")).trimmed() != QLatin1String("1")) {
    if (error) *error = QStringLiteral("Dosya bir pivot tasarımı değil.");
    return false;
  }
  PivotLayout l;
  auto on = [&](const char* key, bool def) {
    // A missing or blank switch takes the default; any other text than "1" means off.
    const QString v = ini.readString(pivot, QLatin1String(key)).trimmed();
    return v.isEmpty() ? def : v == QLatin1String("1");
  };
  l.rowTotals = on("RowTotals", true);
  l.columnTotals = on("ColumnTotals", true);
  l.rowGrandTotals = on("RowGrandTotals", true);
  l.columnGrandTotals = on("ColumnGrandTotals", true);
  const QStringList sections = ini.sections();
  for (const QString& name : sections) {
    if (!name.startsWith(QLatin1String("field"), Qt::CaseInsensitive)) continue;
    auto value = [&](const char* key) { return ini.readString(name, QLatin1String(key)); };
    const QString fieldName = PivotText::unescape(value("Name"));
    // Skips nameless sections, and the first of two fields with one name wins. Without the check
    // addField() would return the existing field and the later section would overwrite it.
    if (fieldName.isEmpty() || l.field(fieldName)) continue;
    PivotField& f = l.addField(fieldName, PivotText::unescape(value("Source")));
    f.caption = PivotText::unescape(value("Caption"));
    f.aggregate = Pivot::aggregateFromName(value("Aggregate").trimmed());
    f.dateGroup = Pivot::dateGroupFromName(value("DateGroup").trimmed());
    bool ok = false;
    const int decimals = value("Decimals").trimmed().toInt(&ok);
    // Accepts -1 to 4. Both "7" and a text that is no number end as -1, the automatic choice.
    f.decimals = ok && decimals >= -1 && decimals <= 4 ? decimals : -1;
    f.filter.included = value("FilterIncluded").trimmed() == QLatin1String("1");
    const QStringList values = PivotText::decodeList(value("FilterValues"));
    f.filter.values = QSet<QString>(values.begin(), values.end());
  }
  // Runs after the field sections because only names of known fields are taken. The Hidden test
  // keeps a name in one area and drops repeats: a field listed under both Row and Column stays in
  // Row, which is read first.
  for (PivotArea a : {PivotArea::Row, PivotArea::Column, PivotArea::Data, PivotArea::Filter})
    for (const QString& name : PivotText::decodeList(ini.readString(pivot, Pivot::areaName(a))))
      if (l.field(name) && l.area(name) == PivotArea::Hidden) l.list(a).append(name);
  const QString collapsed = QStringLiteral("Collapsed");
  for (const QString& key : ini.keys(collapsed)) {
    const PivotArea axis = key.startsWith(QLatin1String("column"), Qt::CaseInsensitive) ? PivotArea::Column
                           : key.startsWith(QLatin1String("row"), Qt::CaseInsensitive)  ? PivotArea::Row
                                                                                        : PivotArea::Hidden;
    // setCollapsed() ignores an empty path, so a blank entry collapses nothing.
    if (axis != PivotArea::Hidden) l.setCollapsed(axis, PivotText::decodeList(ini.readString(collapsed, key)), true);
  }
  *this = std::move(l);
  return true;
}

bool PivotLayout::save(const QString& path, QString* error) const {
  QSaveFile f(path);
  // The order matters: commit() puts the new file in place only after open and write have
  // succeeded, and leaving without it discards what was written.
  if (!f.open(QIODevice::WriteOnly) || f.write(toText().toUtf8()) < 0 || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

// The error text comes either from opening the file or from fromText(); in both cases the current
// layout stays.
bool PivotLayout::load(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  return fromText(QString::fromUtf8(f.readAll()), error);
}
