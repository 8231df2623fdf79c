/*
 * Holds the word and phrase dictionaries in memory for the whole run and answers translation
 * lookups from them. Texts are folded by TurkceSadelestir before they are stored or looked up, and
 * the dictionary then ignores ASCII case. A word lookup that finds nothing also registers the
 * word, so the word dictionary grows as texts are translated. CeviriAktif switches lookups on,
 * while ProgramDili decides whether new words are accepted.
 */
#include "core/lang/LangDict.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/sql/TextRoutines.h"

namespace {

// Keys compare ASCII case-insensitively.
QString keyOf(const QString& k) {
  // Just a to z are raised, independent of locale; any other letter must match exactly.
  QString s = k;
  for (QChar& c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return s;
}

// A hash map that remembers the order its keys came in (ReverseTranslate takes the first).
class Dictionary {
 public:
  bool contains(const QString& k) const { return map_.contains(keyOf(k)); }
  QString value(const QString& k) const { return map_.value(keyOf(k)); }
  void add(const QString& k, const QString& v) {
    const QString key = keyOf(k);
    // The first entry wins, so registering a known word again with an empty translation cannot
    // wipe the stored one.
    if (map_.contains(key)) return;
    map_.insert(key, v);
    order_ << key;
  }
  void set(const QString& k, const QString& v) {
    const QString key = keyOf(k);
    // A replaced entry keeps its old place, and order_ holds each key once.
    if (!map_.contains(key)) order_ << key;
    map_.insert(key, v);
  }
  // Compares values case-sensitively and returns the stored key, so an entry added as "Kart" comes
  // back as "KART". With two keys of equal value the earlier one is returned.
  QString keyOfValue(const QString& v) const {
    for (const QString& k : order_)
      if (map_.value(k) == v) return k;
    return {};
  }
  bool hasValue(const QString& v) const {
    for (const QString& k : order_)
      if (map_.value(k) == v) return true;
    return false;
  }
  void clear() {
    map_.clear();
    order_.clear();
  }

 private:
  QHash<QString, QString> map_;
  QStringList order_;
};

Dictionary& words() {
  static Dictionary d;
  return d;
}
Dictionary& phrases() {
  static Dictionary d;
  return d;
}
// The QPointer turns null when the form is destroyed, so it never points to a dead widget.
QPointer<QWidget>& rememberedForm() {
  static QPointer<QWidget> f;
  return f;
}

}  // namespace

QString DictAppName() { return {}; }

void ShowLangDict(QWidget* form) {
  if (!SQLServerModu) return;
  rememberedForm() = form;
  // The editor is a standard list form; it opens once its library has registered it.
  if (!FormKayitli(QStringLiteral("TFLangDict"))) return;
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFLangDict"), ref, 0, QString(), false, nullptr);
}

void AddWord(const QString& text, int type, const QString& translation) {
  if (text.isEmpty() || ProgramDili == QLatin1String("TR")) return;
  const QString k = TurkceSadelestir(text);
  if (k.trimmed().isEmpty()) return;
  (type != 0 ? phrases() : words()).add(k, translation);
}

void AddOrUpdateWord(const QString& text, int type, const QString& translation) {
  if (text.isEmpty()) return;
  const QString k = TurkceSadelestir(text);
  // A blank translation is refused here, so an update cannot empty an existing entry.
  if (translation.trimmed().isEmpty() || k.trimmed().isEmpty()) return;
  (type != 0 ? phrases() : words()).set(k, translation);
}

void LoadDictionary() {
  if (ProgramDili.toUpper() == QLatin1String("TR") || ProgramDili.trimmed().isEmpty()) return;
  words().clear();
  phrases().clear();
}

QString LookupPhrase(const QString& key) { return key; }

QString TranslateText(const QString& text, bool phrase) {
  if (!CeviriAktif) return text;
  const QString k = TurkceSadelestir(text);
  if (phrase) return phrases().contains(k) ? phrases().value(k) : LookupPhrase(k);
  // An entry registered without a translation also gives the empty text, so callers must take a
  // blank result as "not translated" and keep their source text.
  if (words().contains(k)) return words().value(k);
  AddWord(k, 0, QString());
  return {};
}

QString ReverseTranslate(const QString& text) {
  if (!CeviriAktif || !words().hasValue(text)) return text;
  return words().keyOfValue(text);
}

void TranslateForm(QWidget*) {}

void ClearDictionaries() {
  words().clear();
  phrases().clear();
  rememberedForm().clear();
}
