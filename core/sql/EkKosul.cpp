#include "core/sql/EkKosul.h"

#include <QList>

#include <algorithm>

#include "core/sql/TextRoutines.h"
#include "platform/ui/Errors.h"

namespace {

bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
         c == QLatin1Char('$');
}

// A token of the statement as the engine reads it: literals, quoted and bracketed names are
// one token each, comments and blanks none.
struct Belirtec {
  enum Tur { Kelime, Ac, Kapa, NoktaliVirgul, Diger };
  Tur tur;
  qsizetype bas, son;  // [bas, son) in the text
  int derinlik;        // parentheses around it (an opening one counts outside itself)
};

struct Cozum {
  QList<Belirtec> b;
  bool acikKaldi = false;  // a literal, name or comment not closed
  bool fazlaKapa = false;  // a ")" without its "("
  bool yorum = false;
};

// Quote-like runs end at their closer; a doubled closer stays inside, as both engines read it.
qsizetype kapanis(const QString& s, qsizetype from, QChar close, bool* acik) {
  const qsizetype n = s.size();
  qsizetype i = from;
  while (i < n) {
    if (s.at(i) == close) {
      if (i + 1 < n && s.at(i + 1) == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  *acik = true;
  return n;
}

Cozum coz(const QString& sql) {
  Cozum c;
  int depth = 0;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  auto ekle = [&](Belirtec::Tur t, qsizetype b, qsizetype e, int d) { c.b.append(Belirtec{t, b, e, d}); };
  while (i < n) {
    const QChar ch = sql.at(i);
    if (ch.isSpace()) {
      ++i;
    } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
      const qsizetype e = kapanis(sql, i + 1, ch, &c.acikKaldi);
      ekle(Belirtec::Diger, i, e, depth);
      i = e;
    } else if (ch == QLatin1Char('[')) {
      const qsizetype e = kapanis(sql, i + 1, QLatin1Char(']'), &c.acikKaldi);
      ekle(Belirtec::Diger, i, e, depth);
      i = e;
    } else if (ch == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
      c.yorum = true;
      const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
      i = e < 0 ? n : e + 1;
    } else if (ch == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
      c.yorum = true;
      const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
      if (e < 0) c.acikKaldi = true;
      i = e < 0 ? n : e + 2;
    } else if (isWordChar(ch)) {
      qsizetype e = i;
      while (e < n && isWordChar(sql.at(e))) ++e;
      ekle(Belirtec::Kelime, i, e, depth);
      i = e;
    } else if (ch == QLatin1Char('(')) {
      ekle(Belirtec::Ac, i, i + 1, depth++);
      ++i;
    } else if (ch == QLatin1Char(')')) {
      if (depth == 0) c.fazlaKapa = true;
      else --depth;
      ekle(Belirtec::Kapa, i, i + 1, depth);
      ++i;
    } else {
      ekle(ch == QLatin1Char(';') ? Belirtec::NoktaliVirgul : Belirtec::Diger, i, i + 1, depth);
      ++i;
    }
  }
  if (depth != 0) c.acikKaldi = true;
  return c;
}

bool kelimeMi(const QString& sql, const Belirtec& t, QLatin1String word) {
  return t.tur == Belirtec::Kelime && QStringView(sql).mid(t.bas, t.son - t.bas).compare(word, Qt::CaseInsensitive) == 0;
}

// Words that end a WHERE clause (or stand where a missing WHERE goes before) at its own level.
const char* const kCumleSonu[] = {"GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW", "OPTION", "FOR", nullptr};
const char* const kBirlesim[] = {"UNION", "EXCEPT", "INTERSECT", nullptr};

bool kelimelerden(const QString& sql, const Belirtec& t, const char* const* words) {
  for (; *words; ++words)
    if (kelimeMi(sql, t, QLatin1String(*words))) return true;
  return false;
}

QList<qsizetype> kelimeYerleri(const QString& sql, const QString& word, bool topLevel) {
  QList<qsizetype> at;
  if (word.isEmpty()) return at;
  for (const Belirtec& t : coz(sql).b)
    if (t.tur == Belirtec::Kelime && (!topLevel || t.derinlik == 0) && t.son - t.bas == word.size() &&
        QStringView(sql).mid(t.bas, t.son - t.bas).compare(word, Qt::CaseInsensitive) == 0)
      at << t.bas;
  return at;
}

struct Ekleme {
  qsizetype yer;
  QString metin;
};

// A part whose FROM is one derived table and nothing joined to it: every row comes through
// that table, which gets the condition after its own WHERE.
bool tekTuretilmisTablo(const QString& sql, const QList<Belirtec>& b, qsizetype from, qsizetype sonu) {
  if (from + 1 >= sonu || b[from + 1].tur != Belirtec::Ac) return false;
  for (qsizetype k = from + 2; k < sonu; ++k) {
    if (b[k].derinlik != 0) continue;
    if (kelimelerden(sql, b[k], kCumleSonu)) break;
    if (kelimeMi(sql, b[k], QLatin1String("JOIN")) || kelimeMi(sql, b[k], QLatin1String("APPLY")) ||
        (b[k].tur == Belirtec::Diger && sql.at(b[k].bas) == QLatin1Char(',')))
      return false;
  }
  return true;
}

}  // namespace

QList<qsizetype> SQLKelimeYerleri(const QString& sql, const QString& word) { return kelimeYerleri(sql, word, false); }

QList<qsizetype> SQLUstDuzeyKelimeYerleri(const QString& sql, const QString& word) {
  return kelimeYerleri(sql, word, true);
}

bool SQLDengeliMi(const QString& parca) {
  const Cozum c = coz(parca);
  if (c.acikKaldi || c.fazlaKapa || c.yorum) return false;
  for (const Belirtec& t : c.b)
    if (t.tur == Belirtec::NoktaliVirgul) return false;
  return true;
}

QString SQLKelimeDegistir(const QString& sql, const QString& word, const QString& with) {
  const QList<qsizetype> at = SQLKelimeYerleri(sql, word);
  if (at.isEmpty()) return sql;
  QString out;
  out.reserve(sql.size() + at.size() * with.size());
  qsizetype from = 0;
  for (qsizetype p : at) {
    out += QStringView(sql).mid(from, p - from);
    out += with;
    from = p + word.size();
  }
  out += QStringView(sql).mid(from);
  return out;
}

QString EkKosulEkle(const QString& sql, const QString& kosul) {
  const QString cond = kosul.trimmed();
  if (cond.isEmpty()) return sql;
  if (!SQLDengeliMi(cond))
    throw EError(DilCevir(QString::fromUtf8("Eklenecek koşul tek ve dengeli bir ifade değil: ")) + cond);
  const QList<Belirtec> b = coz(sql).b;
  const qsizetype n = b.size();
  QList<Ekleme> ekler;

  // After every WHERE: the condition, then the statement's own condition, in parentheses up to
  // the end of its clause when an OR of its own level could otherwise undo the AND.
  for (qsizetype k = 0; k < n; ++k) {
    if (!kelimeMi(sql, b[k], QLatin1String("WHERE"))) continue;
    const int d = b[k].derinlik;
    qsizetype e = k + 1;
    bool veya = false;
    for (; e < n; ++e) {
      const Belirtec& t = b[e];
      if (t.tur == Belirtec::Kapa && t.derinlik < d) break;
      if (t.derinlik != d) continue;
      if (t.tur == Belirtec::NoktaliVirgul || kelimelerden(sql, t, kCumleSonu) || kelimelerden(sql, t, kBirlesim)) break;
      if (kelimeMi(sql, t, QLatin1String("OR"))) veya = true;
    }
    const bool kalan = e > k + 1;
    ekler.append({b[k].son, QStringLiteral(" (") + cond + (kalan ? QStringLiteral(") AND") : QStringLiteral(")"))});
    if (veya) {
      ekler.append({b[k + 1].bas, QStringLiteral("(")});
      ekler.append({b[e - 1].son, QStringLiteral(")")});
    }
  }

  // A statement with no WHERE of its own level gets one there (a WHERE inside a sub-query of
  // its column list or of a join restricts nothing above it), unless all its rows come
  // through one derived table that has a WHERE; a part of a UNION without one is refused,
  // since the condition names the first part's fields.
  for (qsizetype bas = 0; bas < n;) {
    qsizetype son = bas;
    while (son < n && !(b[son].derinlik == 0 && b[son].tur == Belirtec::NoktaliVirgul)) ++son;
    QList<std::pair<qsizetype, qsizetype>> parcalar;
    QString birlesim;
    for (qsizetype k = bas, ilk = bas; k <= son; ++k) {
      if (k < son && !(b[k].derinlik == 0 && kelimelerden(sql, b[k], kBirlesim))) continue;
      if (k < son) birlesim = sql.mid(b[k].bas, b[k].son - b[k].bas).toUpper();
      if (ilk < k && kelimeMi(sql, b[ilk], QLatin1String("ALL"))) ++ilk;
      if (ilk < k) parcalar.append({ilk, k});
      ilk = k + 1;
    }
    for (const auto& [ilk, sonu] : parcalar) {
      bool where = false, ustWhere = false;
      for (qsizetype k = ilk; k < sonu && !ustWhere; ++k)
        if (kelimeMi(sql, b[k], QLatin1String("WHERE"))) {
          where = true;
          ustWhere = b[k].derinlik == 0;
        }
      if (ustWhere) continue;
      qsizetype from = ilk;
      for (qsizetype k = ilk; k < sonu; ++k)
        if (b[k].derinlik == 0 && kelimeMi(sql, b[k], QLatin1String("FROM"))) {
          from = k;
          break;
        }
      if (where && from > ilk && tekTuretilmisTablo(sql, b, from, sonu)) continue;
      if (!birlesim.isEmpty())
        throw EError(DilCevir(QString::fromUtf8("Raporun SQL cümlesinin %1 ile birleşen bir parçasında WHERE yok; "
                                                "koşullar eklenemez. Koşulları raporun SQL cümlesine yazınız."))
                         .arg(birlesim));
      qsizetype at = -1;
      for (qsizetype k = from; k < sonu && at < 0; ++k)
        if (b[k].derinlik == 0 && kelimelerden(sql, b[k], kCumleSonu)) at = k;
      if (at >= 0) ekler.append({b[at].bas, QStringLiteral("WHERE ") + cond + QLatin1Char(' ')});
      else ekler.append({b[sonu - 1].son, QStringLiteral(" WHERE ") + cond});
    }
    bas = son + 1;
  }

  if (ekler.isEmpty()) return sql;
  std::stable_sort(ekler.begin(), ekler.end(), [](const Ekleme& x, const Ekleme& y) { return x.yer < y.yer; });
  QString out;
  qsizetype from = 0;
  for (const Ekleme& e : ekler) {
    out += QStringView(sql).mid(from, e.yer - from);
    out += e.metin;
    from = e.yer;
  }
  out += QStringView(sql).mid(from);
  return out;
}
