#pragma once
// Text of a PDF through pdftotext -layout: pages separated by form feeds; empty on failure.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace pdftest {

inline QString text(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString textOf(const QByteArray& bytes) {
  QTemporaryFile f;
  if (!f.open() || f.write(bytes) != bytes.size()) return {};
  f.flush();
  return text(f.fileName());
}

inline QStringList pages(const QString& pdfText) {
  QStringList out = pdfText.split(QLatin1Char('\f'));
  if (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
  return out;
}

}  // namespace pdftest
