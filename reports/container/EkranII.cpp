/*
 * Turns a text layout into a band report over d1, prepares it, keeps the built design as an FR3
 * file when none exists, and shows the preview. A failed preparation throws before anything is
 * saved; a failed save only shows a message.
 */
#include "reports/container/EkranII.h"

#include <QFileInfo>
#include <memory>

#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "platform/report/ReportXml.h"
#include "reports/container/FileReports.h"

QString EkranIITasarimAdi(const QString& layout) {
  const QString file = QFileInfo(QString(layout).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  const qsizetype at = file.indexOf(QLatin1String(".RPR"), 0, Qt::CaseInsensitive);
  QString base = at >= 0 ? file.left(at) : file;
  // Without ".RPR" only the last extension goes: "Liste.v2.txt" gives "Liste.v2.FR3", while
  // "Liste.rpr.bak" is cut at ".rpr" and gives "Liste.FR3".
  if (at < 0 && base.contains(QLatin1Char('.'))) base = base.section(QLatin1Char('.'), 0, -2);
  return base + QStringLiteral(".FR3");
}

void EkranIICiktisi(const QString& layout, TDDSet* d1) {
  auto c = std::make_unique<TFFastReport3>(nullptr);
  c->frDB.SetDataSet(d1);
  c->TSRFile = layout;
  c->Duzenle();
  QString err;
  if (!c->PrepareReport(&err)) throw EError(err);
  const QString name = EkranIITasarimAdi(layout);
  const QString path = FR3TasarimYolu(name);
  if (!QFileInfo::exists(path)) {
    rpt::Report design = c->fr;
    design.name = name;
    if (!rpt::ReportXml::save(design, path, &err)) MesajGoster(name + DilCevir(QStringLiteral(" Tasarımı Kaydedilemedi")));
  }
  c->ShowPreparedReport();
}
