#pragma once
// Helpers of the report engine tests: PDF text through pdftotext, a grouped sales design.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/report/Report.h"

namespace rpttest {

// pdftotext -layout of the file (pages separated by form feeds); empty when it fails.
inline QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList pdfPages(const QString& pdf) {
  QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace rpttest
