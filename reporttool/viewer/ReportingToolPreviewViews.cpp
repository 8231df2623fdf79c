// TFReportingToolPreview: the five saved grid views. A view is an INI text of our own: the
// grid layout under "Görünüm N", the grid filter under "Görünüm N Filtre" and the page
// setup. Views the Windows tool stored are binary streams: they are reported, not read.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/msg/Messages.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridLayout.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/MemIni.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/viewer/ReportingToolPreview.h"
#include "reporttool/viewer/ReportingViews.h"

namespace {

// Writes a filter tree recursively: a group holds "items", a condition holds "field", "op" and
// "values". The key "not" is written only when set, and fromJson() reads its absence as false.
QJsonObject toJson(const FilterCriteria& c) {
  QJsonObject o;
  if (c.group) {
    o[QStringLiteral("join")] = c.join == FilterJoin::Or ? QStringLiteral("or") : QStringLiteral("and");
    if (c.negated) o[QStringLiteral("not")] = true;
    QJsonArray a;
    for (const FilterCriteria& ch : c.children) a.append(toJson(ch));
    o[QStringLiteral("items")] = a;
  } else {
    o[QStringLiteral("field")] = c.field;
    o[QStringLiteral("op")] = filterOperatorName(c.op);
    QJsonArray v;
    for (const QVariant& x : c.values) {
      // JSON has no date or time type, so these are wrapped in an object whose key names the type:
      // 14:30 becomes {"time":"14:30:00"}. As bare strings they would come back as text.
      if (x.typeId() == QMetaType::QDate) v.append(QJsonObject{{QStringLiteral("date"), x.toDate().toString(Qt::ISODate)}});
      else if (x.typeId() == QMetaType::QDateTime)
        v.append(QJsonObject{{QStringLiteral("datetime"), x.toDateTime().toString(Qt::ISODate)}});
      else if (x.typeId() == QMetaType::QTime) v.append(QJsonObject{{QStringLiteral("time"), x.toTime().toString(Qt::ISODate)}});
      else v.append(QJsonValue::fromVariant(x));
    }
    o[QStringLiteral("values")] = v;
  }
  return o;
}

// Reverses toJson(), telling a group from a condition by the key "items". One unreadable child or
// unknown operator fails the whole tree, and out is written only on success.
bool fromJson(const QJsonObject& o, FilterCriteria* out) {
  if (o.contains(QStringLiteral("items"))) {
    FilterCriteria g = FilterCriteria::makeGroup(o[QStringLiteral("join")].toString() == QLatin1String("or") ? FilterJoin::Or : FilterJoin::And);
    g.negated = o[QStringLiteral("not")].toBool();
    for (const QJsonValue& ch : o[QStringLiteral("items")].toArray()) {
      FilterCriteria c;
      if (!fromJson(ch.toObject(), &c)) return false;
      g.children.push_back(c);
    }
    *out = g;
    return true;
  }
  FilterOperator op;
  if (!filterOperatorFromName(o[QStringLiteral("op")].toString(), &op)) return false;
  QVariantList values;
  for (const QJsonValue& v : o[QStringLiteral("values")].toArray()) {
    const QJsonObject t = v.toObject();
    if (v.isObject() && t.contains(QStringLiteral("date"))) values << QDate::fromString(t[QStringLiteral("date")].toString(), Qt::ISODate);
    else if (v.isObject() && t.contains(QStringLiteral("datetime")))
      values << QDateTime::fromString(t[QStringLiteral("datetime")].toString(), Qt::ISODate);
    else if (v.isObject() && t.contains(QStringLiteral("time"))) values << QTime::fromString(t[QStringLiteral("time")].toString(), Qt::ISODate);
    else values << v.toVariant();
  }
  *out = FilterCriteria::condition(o[QStringLiteral("field")].toString(), op, values);
  return true;
}

// Names the section for both saving and restoring, for example "Görünüm 3". Changing it would make
// views already stored unreadable.
QString viewSection(int n) { return QStringLiteral("Görünüm %1").arg(n); }

}  // namespace

// Builds the stored text of view n from the grid's present layout and filter plus the page setup
// in CompPrinter. The layout goes through a file because IniFile works on a path; the temporary
// folder is deleted on return.
QByteArray TFReportingToolPreview::ViewText(int n) const {
  QTemporaryDir dir;
  if (!dir.isValid()) throw EError(QStringLiteral("Geçici klasör oluşturulamadı."));
  const QString path = dir.filePath(QStringLiteral("view.ini"));
  IniFile ini(path);
  cxGrid1->saveLayout(ini, viewSection(n));
  ini.writeString(viewSection(n) + QStringLiteral(" Filtre"), QStringLiteral("Filter"),
                  QString::fromUtf8(QJsonDocument(toJson(cxGrid1->filter())).toJson(QJsonDocument::Compact)));
  if (!ini.save()) throw EError(QStringLiteral("Görünüm yazılamadı: ") + ini.errorString());
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("Görünüm okunamadı: ") + f.errorString());
  QByteArray text = f.readAll();
  // Both parts may begin with a byte order mark. Each is stripped and a single one put in front of
  // the joined text, since a mark in the middle would become part of a section line.
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  if (!text.endsWith('\n')) text += "\r\n";
  QByteArray page = CompPrinter.Save();
  if (page.startsWith("\xEF\xBB\xBF")) page.remove(0, 3);
  return QByteArray("\xEF\xBB\xBF") + text + "\r\n" + page;
}

// Views are numbered 1 to 5 while the arrays run from 0 to 4, so view 3 is kept at index 2. Other
// numbers are ignored.
void TFReportingToolPreview::SaveView(int n) {
  if (n < 1 || n > 5) return;
  const QByteArray text = ViewText(n);
  // The view alone goes to the row: this viewer's copy of the SQL, the title and the other
  // views may be older than what a designer or another viewer saved since it was read.
  const bool wasNew = FDesigner->isNew();
  FDesigner->Preview[n - 1] = text;
  FDesigner->PreviewCaption[n - 1] = viewSection(n);
  FDesigner->SaveReportView(n);
  // When the viewer works on a copy, the caller's definition gets the same view, or it would still
  // hold the old one.
  if (FOrgDesigner && FOrgDesigner != FDesigner.get()) {
    FOrgDesigner->SetStoredView(n, text, viewSection(n));
    // The row exists now: the definition it was opened with updates it from here on.
    if (wasNew && !FDesigner->isNew()) FOrgDesigner->SetNew(false);
  }
  AView[n - 1]->setEnabled(true);
  AView[n - 1]->setVisible(true);
  AView[n - 1]->setChecked(true);
}

// Reads everything before changing the grid, so a view that cannot be read leaves the screen as it
// was. False means there was no such view or it was not in this format; a failure with the
// temporary file is thrown.
bool TFReportingToolPreview::RestoreView(int n) {
  if (n < 1 || n > 5 || !FDesigner) return false;
  const QByteArray text = FDesigner->Preview[n - 1];
  if (text.size() < 10) return false;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("view.ini"));
  {
    QFile f(path);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
      throw EError(QStringLiteral("Görünüm okunamadı."));
  }
  IniFile ini(path, QStringLiteral("UTF-8"));
  GridLayout layout;
  if (!ini.load() || !layout.load(ini, viewSection(n))) {
    MesajGoster(QStringLiteral("%1 okunamadı: bu görünüm bu programın biçiminde kaydedilmemiş.").arg(viewSection(n)));
    return false;
  }
  FilterCriteria filter = FilterCriteria::makeGroup(FilterJoin::And);
  const QString ft = ini.readString(viewSection(n) + QStringLiteral(" Filtre"), QStringLiteral("Filter"));
  if (!ft.isEmpty()) {
    const QJsonDocument doc = QJsonDocument::fromJson(ft.toUtf8());
    // A damaged filter does not cost the user the view: the layout is still applied, with an empty
    // group that filters nothing.
    if (!doc.isObject() || !fromJson(doc.object(), &filter)) filter = FilterCriteria::makeGroup(FilterJoin::And);
  }
  cxGrid1->applyLayout(layout);
  cxGrid1->setFilter(filter);
  // The page setup was appended to the same text by ViewText(), so the whole text is handed over.
  CompPrinter.Load(text);
  return true;
}

void TFReportingToolPreview::AViewExecute(int n) { RestoreView(n); }

void TFReportingToolPreview::ASaveExecute() {
  QStringList captions;
  QList<bool> held;
  int focused = 0;
  for (int i = 0; i < 5; ++i) {
    captions << FDesigner->PreviewCaption[i];
    // Tells the dialog which places are taken, so the user can see what a save would overwrite.
    held << (FDesigner->Preview[i].size() > 10);
    if (AView[i]->isChecked()) focused = i;
  }
  const int row = TFReportingViews::Choose(captions, held, focused, this);
  if (row < 0) return;
  // The dialog's rows count from 0 and the views from 1, so the first row saves view 1.
  SaveView(row + 1);
}
