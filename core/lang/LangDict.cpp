#include "core/lang/LangDict.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/KurulumVeritabani.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDictSql.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {

// Keys compare ASCII case-insensitively.
QString keyOf(const QString& k) {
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
    if (map_.contains(key)) return;
    map_.insert(key, v);
    order_ << key;
    if (!v.isEmpty()) values_.insert(v);
  }
  void set(const QString& k, const QString& v) {
    const QString key = keyOf(k);
    if (!map_.contains(key)) order_ << key;
    map_.insert(key, v);
    if (!v.isEmpty()) values_.insert(v);
  }
  // Whether v is (or was, since the last load) the translation of an entry.
  bool isValue(const QString& v) const { return values_.contains(v); }
  // The first key, in the order entered, whose value is v; null when none.
  QString keyOfValue(const QString& v) const {
    for (const QString& k : order_)
      if (map_.value(k) == v) return k;
    return {};
  }
  void clear() {
    map_.clear();
    order_.clear();
    values_.clear();
  }

 private:
  QHash<QString, QString> map_;
  QStringList order_;
  QSet<QString> values_;
};

Dictionary& words() {
  static Dictionary d;
  return d;
}
Dictionary& phrases() {
  static Dictionary d;
  return d;
}
QPointer<QWidget>& rememberedForm() {
  static QPointer<QWidget> f;
  return f;
}

// Widest key the table's TR column holds: a longer phrase is not registered (the insert
// would fail on SQL Server and take the message with it).
constexpr int kKeyWidth = 500;

// Turkish ("TR" in any case) or no language: nothing is read or written.
bool turkce() {
  const QString L = ProgramDili.trimmed();
  return L.isEmpty() || L.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
}

// The column of the user's language. Only a code of two or three letters names a column.
QString dilKolonu() {
  if (!LangDictSql::GecerliDilKodu(ProgramDili))
    throw EError(QStringLiteral("Geçersiz dil kodu: \"%1\" (iki veya üç harf olmalı).").arg(ProgramDili));
  return ProgramDili;
}

TNorvaneDB& setup() {
  if (!FSDM || !FSDM->DBSetup) throw EError(QStringLiteral("Dil sözlüğü için kurulum veritabanı yok."));
  TNorvaneDB& db = *FSDM->DBSetup;
  db.EnsureConnected();
  return db;
}

// Reads one phrase's translation from the table: true with the text when it has one.
bool phraseFromTable(const QString& key, QString* result) {
  const QString L = dilKolonu();
  TNorvaneDB& db = setup();
  std::unique_ptr<TDDSet> q = SQLSorguAc(LangDictSql::Cumle(db.dialect(), L, key), &db);
  bool found = false;
  for (; !q->Eof(); q->Next()) {
    const QString tr = q->Fields(0)->AsString();
    if (phrases().contains(tr)) continue;
    const QString t = q->Fields(1)->AsString();
    phrases().add(tr, t);
    *result = t;
    found = true;
  }
  return found;
}

}  // namespace

QString DictAppName() { return {}; }

void ShowLangDict(QWidget* form) {
  if (!KurulumVeritabaniKullanilir()) return;
  rememberedForm() = form;
  // The editor is a standard list form; it opens once its library has registered it.
  if (!FormKayitli(QStringLiteral("TFLangDict"))) return;
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFLangDict"), ref, 0, QString(), false, nullptr);
}

QWidget* LangDictForm() { return rememberedForm(); }

void AddWord(const QString& text, int type, const QString& translation) {
  // A Turkish session has no column of its own: "tr" would name the key column itself.
  if (text.isEmpty() || turkce()) return;
  const QString k = TurkceSadelestir(text);
  if (k.trimmed().isEmpty()) return;
  const QString L = dilKolonu();
  TNorvaneDB& db = setup();
  SQLSorguCalistir(LangDictSql::KelimeEkle(db.dialect(), L, DictAppName(), type, k, translation), &db);
  (type != 0 ? phrases() : words()).add(k, translation);
}

void AddOrUpdateWord(const QString& text, int type, const QString& translation) {
  if (text.isEmpty()) return;
  const QString k = TurkceSadelestir(text);
  if (translation.trimmed().isEmpty() || k.trimmed().isEmpty()) return;
  if (!turkce()) {
    const QString L = dilKolonu();
    TNorvaneDB& db = setup();
    const SqlDialect& d = db.dialect();
    const int n =
        SQLSorguCalistir(LangDictSql::KelimeEkleVeyaGuncelle(d, L, DictAppName(), type, k, translation), &db);
    if (d.engine() != SqlEngine::SqlServer && n == 0)
      SQLSorguCalistir(LangDictSql::KelimeGuncelle(d, L, DictAppName(), type, k, translation), &db);
  }
  // Without a language of its own the session keeps the entry in memory only.
  (type != 0 ? phrases() : words()).set(k, translation);
}

void LoadDictionary() {
  if (turkce()) return;
  const QString L = dilKolonu();
  TNorvaneDB& db = setup();
  const SqlDialect& d = db.dialect();
  if (d.engine() == SqlEngine::SqlServer) {
    SQLSorguCalistir(LangDictSql::DilKolonuSqlServer(L), &db);
  } else {
    bool var = false;
    std::unique_ptr<TDDSet> cols = SQLSorguAc(QStringLiteral("PRAGMA table_info(\"LANGDICT\")"), &db);
    for (; !cols->Eof() && !var; cols->Next())
      var = cols->FieldByName(QStringLiteral("name"))->AsString().compare(L, Qt::CaseInsensitive) == 0;
    if (!var) SQLSorguCalistir(LangDictSql::DilKolonuSqlite(d, L), &db);
  }
  words().clear();
  QString last;
  try {
    std::unique_ptr<TDDSet> q = SQLSorguAc(LangDictSql::Kelimeler(d, L, DictAppName()), &db);
    for (; !q->Eof(); q->Next()) {
      last = TurkceSadelestir(q->Fields(0)->AsString());
      words().add(last, q->Fields(1)->AsString());
    }
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    throw EError(e.message() + QLatin1Char('\r') + last);
  } catch (const std::exception& e) {
    throw EError(QString::fromUtf8(e.what()) + QLatin1Char('\r') + last);
  }
  phrases().clear();
}

QString LookupPhrase(const QString& key) {
  QString result = key;
  if (turkce()) return result;
  phraseFromTable(key, &result);
  return result;
}

QString TranslateText(const QString& text, bool phrase) {
  if (!CeviriAktif) return text;
  const QString k = TurkceSadelestir(text);
  if (phrase) {
    // A phrase without a translation shows as written, never as its folded key.
    if (phrases().contains(k)) {
      const QString t = phrases().value(k);
      return t.trimmed().isEmpty() ? text : t;
    }
    if (turkce() || k.trimmed().isEmpty()) return text;
    QString t;
    if (phraseFromTable(k, &t) && !t.trimmed().isEmpty()) return t;
    // Missing: registered once and remembered as missing, so the table is asked once.
    if (k.size() <= kKeyWidth) AddWord(k, 1, QString());
    if (!phrases().contains(k)) phrases().add(k, QString());
    return text;
  }
  if (words().contains(k)) return words().value(k);
  AddWord(k, 0, QString());
  return {};
}

QString ReverseTranslate(const QString& text) {
  if (!CeviriAktif || text.isEmpty()) return text;
  const QString k = words().keyOfValue(text);
  return k.isNull() ? text : k;
}

bool IsTranslation(const QString& text) {
  return !text.isEmpty() && (words().isValue(text) || phrases().isValue(text));
}

void TranslateForm(QWidget* form) { TranslateForm(static_cast<QObject*>(form)); }

void ClearDictionaries() {
  words().clear();
  phrases().clear();
  rememberedForm().clear();
}
