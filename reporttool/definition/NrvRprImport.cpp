// TNrvReportDesigner: a new definition from an older text-report (.rpr) file.
#include <QFileInfo>

#include "core/util/Utils.h"
#include "platform/os/TextFile.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/NrvReportDesigner.h"

namespace {

// Delphi's UpperCase: only the letters a to z change, so the marks below keep their
// Turkish capitals.
QString asciiUpper(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return out;
}

bool isTitleLine(const QString& line) {
  static const QStringList marks = {QStringLiteral("L İ S T E S İ"), QStringLiteral("R A P O R U"),
                                    QStringLiteral("LISTESI"),       QStringLiteral("LİSTESİ"),
                                    QStringLiteral("RAPORU"),        QStringLiteral("REPORT"),
                                    QStringLiteral("LIST")};
  const QString up = asciiUpper(line);
  for (const QString& m : marks)
    if (up.contains(m)) return true;
  return false;
}

// The text of a line at a 1-based position: a missing line or a position past its end
// gives what there is (possibly nothing), never a read past it.
QString textAt(const QStringList& lines, int index, int pos, int length) {
  // Index 0 is refused as well, because the first line of the file is the SQL and must not serve
  // as a caption.
  if (index < 1 || index >= lines.size()) return {};
  return lines[index].mid(pos - 1, length).trimmed();
}

// Cuts away the marks around a field name, first everything up to an opening sign, then everything
// from a closing one. "[^AD:20]" becomes "AD:20]" at the '^' and "AD" at the ':'.
QString fieldOf(QString text) {
  for (QChar sign : {QLatin1Char('^'), QLatin1Char('+'), QLatin1Char('~'), QLatin1Char('[')}) {
    const int at = text.indexOf(sign);
    if (at >= 0) text = text.mid(at + 1);
  }
  for (QChar sign : {QLatin1Char(':'), QLatin1Char(']')}) {
    const int at = text.indexOf(sign);
    if (at >= 0) text = text.left(at);
  }
  return text;
}

QStringList readLines(const QString& path) {
  TextFile::Content c;
  QString reason;
  switch (TextFile::read(path, c, &reason)) {
    case TextFile::Read::Ok:
      return TextFile::lines(c.text);
    case TextFile::Read::Missing:
      throw EError(QStringLiteral("%1: dosya bulunamadı.").arg(path));
    case TextFile::Read::Failed:
      break;
  }
  throw EError(QStringLiteral("%1: dosya okunamadı (%2).").arg(path, reason));
}

}  // namespace

// The first line gives the SQL, and each line with "--" describes columns: its dash groups give
// position and width, the line above the captions, the line below the fields. The file is read
// before CreateNewReport, so an unreadable one throws before a definition is made. A cancelled
// dialog or a chosen file with another suffix gives null.
std::unique_ptr<TNrvReportDesigner> TNrvReportDesigner::CreateNewReportFromRprFile(int AAktif_Modul,
                                                                                  const QString& AFileName,
                                                                                  const QString& AMasterGuid) {
  QString path = AFileName;
  if (path.isEmpty()) {
    path = RPRKlasoru();
    AcDosyasiSor(QStringLiteral("*.rpr|*.rpr"), QStringLiteral("Rpr Dosyası Aç"), path);
    if (path.isEmpty() || QFileInfo(path).suffix().toLower() != QLatin1String("rpr")) return nullptr;
  }
  const QStringList lines = readLines(path);

  auto r = CreateNewReport(AAktif_Modul, QString(), AMasterGuid);
  QString sql = lines.value(0);
  // asciiUpper replaces character by character, so a position found in its result also fits the
  // original text.
  const int orderBy = asciiUpper(sql).indexOf(QLatin1String("ORDER BY"));
  if (orderBy >= 0) sql = sql.left(orderBy);
  r->FReportSql = QStringList{sql};
  // Backslashes are turned first, because QFileInfo does not split at them on every platform.
  r->FRprName = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();

  QStringList design;
  for (int i = 1; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const int dash = line.indexOf(QLatin1String("--"));
    if (dash < 0) {
      // A later title line overwrites an earlier one, so the last match in the file becomes the
      // caption.
      if (isTitleLine(line)) r->FReportCaption = line.trimmed();
      continue;
    }
    // Positions count from 1, and one space is assumed between groups. Dashes "---- ------"
    // starting at position 3 give 3 for the first group and 3 + 4 + 1 = 8 for the second.
    int p = dash + 1;
    for (const QString& group : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString field = fieldOf(textAt(lines, i + 1, p, int(group.size())));
      if (!field.isEmpty()) {
        design << QLatin1Char('[') + field + QLatin1Char(']');
        // The numbers come from the lines written so far, so they rise but are not consecutive:
        // the first column gets Index 1 and ID 2, the second, after six lines, 7 and 8.
        design << QStringLiteral("Index=%1").arg(design.size());
        design << QStringLiteral("ID=%1").arg(design.size());
        design << QStringLiteral("Caption=") + textAt(lines, i - 1, p, int(group.size()));
        design << QStringLiteral("FieldName=") + field;
        design << QStringLiteral("Visible=1");
      }
      p += int(group.size()) + 1;
    }
  }
  if (!design.isEmpty())
    r->GridDesign = QByteArray("\xEF\xBB\xBF") + TextFile::join(design, QStringLiteral("\r\n")).toUtf8();
  // SaveReport needs this mark: without it a local save would look for an existing row and throw.
  r->FNew = true;
  r->MarkChanged();
  return r;
}
