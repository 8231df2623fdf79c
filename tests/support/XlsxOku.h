#pragma once
// A workbook read back without our own code: python3's zipfile and ElementTree read the
// first sheet (tests/support/xlsx_read.py), so a test checks what a spreadsheet program
// would find.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/support/KaynakKlasoru.h"

namespace xlsxtest {

struct Hucre {
  QString type;  // "n" number, "s"/"inlineStr" text, "str" formula text, "b" boolean
  QString value;
  QString formula;
  bool bold = false;
  double size = 0;
  QString color;  // "FF000080"
  QString align;  // "", "left", "right", "center"
  QString numFmt;
  bool numeric() const { return type == QLatin1String("n"); }
  bool text() const { return type == QLatin1String("s") || type == QLatin1String("inlineStr"); }
};

struct Kitap {
  QString error;
  QStringList sheets;
  QHash<QString, Hucre> cells;
  QStringList merges;
  QHash<int, double> widths;  // by column from 1
  int rows = 0;               // rows that hold a cell
  int maxRow = 0;             // the last of them
  Hucre cell(const QString& ref) const { return cells.value(ref); }
  QString value(const QString& ref) const { return cells.value(ref).value; }
};

// summary: only rows 1 to 10 and the last five carry their cells (large sheets).
inline Kitap oku(const QString& path, bool summary = false) {
  Kitap k;
  QProcess p;
  QStringList args{KaynakKlasoru() + QStringLiteral("/tests/support/xlsx_read.py"), path};
  if (summary) args << QStringLiteral("--summary");
  p.start(QStringLiteral("/usr/bin/python3"), args);
  if (!p.waitForFinished(300000) || p.exitCode() != 0) {
    k.error = QString::fromUtf8(p.readAllStandardError());
    if (k.error.isEmpty()) k.error = QStringLiteral("xlsx_read.py did not finish");
    return k;
  }
  const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  for (const auto& s : o.value(QLatin1String("sheets")).toArray()) k.sheets << s.toString();
  for (const auto& m : o.value(QLatin1String("merges")).toArray()) k.merges << m.toString();
  const QJsonObject widths = o.value(QLatin1String("widths")).toObject();
  for (auto it = widths.begin(); it != widths.end(); ++it) k.widths.insert(it.key().toInt(), it.value().toDouble());
  const QJsonObject cells = o.value(QLatin1String("cells")).toObject();
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    const QJsonObject c = it.value().toObject();
    Hucre h;
    h.type = c.value(QLatin1String("type")).toString();
    h.value = c.value(QLatin1String("value")).toString();
    h.formula = c.value(QLatin1String("formula")).toString();
    h.bold = c.value(QLatin1String("bold")).toBool();
    h.size = c.value(QLatin1String("size")).toDouble();
    h.color = c.value(QLatin1String("color")).toString();
    h.align = c.value(QLatin1String("align")).toString();
    h.numFmt = c.value(QLatin1String("numFmt")).toString();
    k.cells.insert(it.key(), h);
  }
  k.rows = o.value(QLatin1String("rows")).toInt();
  k.maxRow = o.value(QLatin1String("maxRow")).toInt();
  return k;
}

}  // namespace xlsxtest
