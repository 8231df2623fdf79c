// TFRaporTas: the English copy of a layout (F6). Captions, the title and the words above
// the title are offered in their dictionary translation, the user's answers go into the
// setup database's sentence tables, and every line keeps its length.
#include <QSet>
#include <algorithm>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dialogs/KelimeDegistirSor.h"
#include "core/dm/FSDM.h"
#include "core/setup/KurulumVeritabani.h"
#include "core/sql/TextRoutines.h"
#include "reports/designer/RaporTas.h"

namespace {

const QString kDil = QStringLiteral("EN");

// The row of a sentence table the query finds, appended with the values given when none.
QVariant bulVeyaEkle(TDDSet& t, const QString& table, const QString& sql, const QVariantList& params,
                     const QList<QPair<QString, QVariant>>& yeni, const QString& idField) {
  t.SetConnection(FSDM->DBSetup);
  t.eEmptyStringsToNull = false;  // the sentence rows hold empty names, not NULL
  t.eTableName = table;
  t.CommandText = sql;
  for (int i = 0; i < params.size(); ++i) t.ParamByName(QStringLiteral("P%1").arg(i))->Value = params.at(i);
  t.Open();
  if (t.IsEmpty()) {
    t.Append();
    for (const auto& [field, value] : yeni) t.FieldByName(field)->SetValue(value);
    t.Post();
  }
  return idField.isEmpty() ? QVariant() : t.FieldByName(idField)->Value();
}

// text written over line from at, its width kept; a line too short is left as it is.
void yerineYaz(QString& line, int at, int width, const QString& text) {
  if (at < 0 || at >= line.size()) return;
  width = qMin(width, int(line.size()) - at);
  line.replace(at, width, text.leftJustified(width, QLatin1Char(' '), true));
}

}  // namespace

QString TFRaporTas::IfadeyiCevir(const QString& phrase) {
  const QString key = TurkceSadelestir(phrase.trimmed()).toUpper();
  if (key.isEmpty()) return phrase;
  QString answer = CumleCevir(key, kDil);
  bool all = false;
  if (!KelimeDegistirSor(QStringLiteral("EN Translation"), phrase.trimmed(), answer, all) || answer.trimmed().isEmpty()) return phrase;
  TDDSet sentence;
  const QVariant id = bulVeyaEkle(sentence, QStringLiteral("LANGSENT"), QStringLiteral("SELECT * FROM LANGSENT WHERE LANGSENT = :P0"),
                                  {key},
                                  {{QStringLiteral("LANGSENT"), key},
                                   {QStringLiteral("FORMNAME"), QString()},
                                   {QStringLiteral("COMPNAME"), QString()}},
                                  QStringLiteral("LANGSENTID"));
  TDDSet translation;
  bulVeyaEkle(translation, QStringLiteral("LANGSENTD"),
              QStringLiteral("SELECT * FROM LANGSENTD WHERE LANGSENTID = :P0 AND LANGCODE = :P1"), {id, kDil},
              {{QStringLiteral("LANGSENTID"), id}, {QStringLiteral("LANGCODE"), kDil}}, QString());
  translation.Edit();
  translation.FieldByName(QStringLiteral("TRANSLATION"))->SetAsString(answer);
  translation.FieldByName(QStringLiteral("TRANSLATED"))->SetValue(true);
  translation.Post();
  // The answer takes the phrase's place: as long as the phrase, so the layout's columns hold.
  return answer.leftJustified(int(phrase.size()), QLatin1Char(' '), true);
}

void TFRaporTas::DilDegistir() {
  QStringList lines = Satirlar();
  int d = -1;
  for (int i = 0; i < lines.size() && d < 0; ++i)
    if (lines.at(i).contains(QLatin1String("----"))) d = i;
  if (d < 1 || lines.at(d - 1).trimmed().isEmpty()) return;
  // The answers are kept in the setup database's sentence tables.
  CumleTablolariniHazirla();
  const QString dash = lines.at(d);
  QString& caption = lines[d - 1];

  // The captions, slot by slot along the dash line; the last one takes the rest of the line.
  int at = int(dash.indexOf(QLatin1Char('-')));
  while (at >= 0 && at < dash.size() - 1 && at < caption.size()) {
    int end = int(dash.indexOf(QLatin1Char(' '), at));
    if (end < 0 || end >= dash.size() - 1) {
      const QString rest = caption.mid(at).trimmed();
      if (!rest.isEmpty()) yerineYaz(caption, at, int(caption.size()) - at, IfadeyiCevir(rest));
      break;
    }
    const QString part = caption.mid(at, end - at);
    if (!part.trimmed().isEmpty()) yerineYaz(caption, at, end - at, IfadeyiCevir(part));
    at = end + 1;
  }

  // The title (three above the captions), after blanks of half its length (45 at most)
  // where the translation leaves room.
  const int t0 = d - 4;
  if (t0 >= 1 && !lines.at(t0).trimmed().isEmpty()) {
    QString& title = lines[t0];
    const QString t = IfadeyiCevir(title.trimmed()).trimmed();
    const int len = int(title.size());
    const int lead = qMax(0, std::min({len / 2, 45, len - int(t.size())}));
    title = (QString(lead, QLatin1Char(' ')) + t).leftJustified(len, QLatin1Char(' '), true);
  }

  // The words above the title up to the second line, each once per line; slots ("[...") stay.
  for (int i = t0 - 1; i >= 1; --i) {
    QString& line = lines[i];
    QSet<QString> done;
    for (const QString& w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (w == QLatin1String("[") || w == QLatin1String("]") || w.startsWith(QLatin1Char('[')) || done.contains(w)) continue;
      done.insert(w);
      const QString t = IfadeyiCevir(w);
      if (t != w) line.replace(w, t);
    }
  }
  SetSatirlar(lines);
}
