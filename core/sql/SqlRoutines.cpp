#include "core/sql/SqlRoutines.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/dm/FSDM.h"
#include "core/dm/DMServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/ErrorRoute.h"
#include "core/audit/SqlSirlari.h"
#include "core/msg/Messages.h"
#include "core/sql/EkKosul.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/Errors.h"

bool SQLIzlemeAktif = false;

namespace {

// The wait cursor for the time a statement runs; gone before any failure is reported.
class WaitCursor {
 public:
  WaitCursor() : on_(guiApplication()) {
    if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (on_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  // Whether the application's class is a GUI one, kept for that class: asked on every
  // statement.
  static bool guiApplication() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    thread_local const QMetaObject* known = nullptr;
    thread_local bool gui = false;
    const QMetaObject* mo = app->metaObject();
    if (mo != known) {
      gui = mo->inherits(&QGuiApplication::staticMetaObject);
      known = mo;
    }
    return gui;
  }
  bool on_;
};

TFSDM& dm() {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  return *FSDM;
}

TNorvaneDB& conn(TNorvaneDB* db) { return db ? *db : *dm().DB; }


QString queryFailed(const QString& message) {
  return DilCevir(QStringLiteral("Query Calismadi"), false) + QStringLiteral(" : ") + message;
}

bool settingsNameDatabase() { return !VeritabaniAdi.isEmpty(); }

// The lost connection: closed so that its next use reconnects, the user told, the
// operation ended. A caller must not read the closed dataset as "no rows".
[[noreturn]] void connectionLost(TNorvaneDB& db, const QString& message) {
  db.Close();
  const QString text =
      DilCevir(QStringLiteral("Veritabanı bağlantısı koptu, işlem yapılamadı."), false) + QStringLiteral(" : ") + message;
  HataKaydet(text);
  HataMesaji(text);
  throw EBaglantiKoptu();
}

// Runs under the wait cursor and lets a failure reach the caller: a lost connection is
// still closed.
template <class Run>
auto raising(TNorvaneDB& db, Run run) -> decltype(run()) {
  try {
    WaitCursor wait;
    return run();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    if (BaglantiKoptuMu(e)) db.Close();
    throw;
  }
}

// A command whose failure reaches the caller.
void execRaising(TNorvaneDB& db, const QString& sql) {
  raising(db, [&] { db.Exec(sql); });
}

// Runs under the wait cursor; a lost connection ends the operation, any other failure's
// message goes to onFailure. False when it failed.
template <class Run, class OnFailure>
bool routed(TNorvaneDB& db, Run run, OnFailure onFailure) {
  try {
    WaitCursor wait;
    run();
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const QString m = HataMetni(e);
    if (BaglantiKoptuMu(e)) connectionLost(db, m);
    onFailure(m);
    return false;
  }
}

void prepare(TDDSet* ds, TNorvaneDB& db, const QString& sql) {
  ds->Close();
  ds->SetConnection(&db);
  ds->CommandText = sql;
}

bool hasRow(const TDDSet* ds) { return ds->Active() && !(ds->Bof() && ds->Eof()); }

// The numbered variants: DB of FSDM, SELECT test on the text as written, a failing open
// only informs, a failing command raises.
void numbered(TDDSet* ds, const QString& sql, bool timeout) {
  TNorvaneDB& db = *dm().DB;
  ds->Close();
  if (SelectIleBasliyor(sql, true)) {
    prepare(ds, db, sql);
    ds->CommandTimeout = timeout ? KomutZamanAsimi() : -1;
    routed(db, [&] { ds->Open(); }, [](const QString& m) { MesajGoster(queryFailed(m)); });
    return;
  }
  if (timeout) db.CommandTimeout = KomutZamanAsimi();
  execRaising(db, sql);
}

// SQLKayitVar and its variants: always open.
bool recordExists(TDDSet* ds, TNorvaneDB& db, const QString& sql, bool quiet) {
  prepare(ds, db, sql);
  const bool opened = routed(db, [&] { ds->Open(); }, [quiet](const QString& m) {
    if (quiet) {
      DurumYaz(m, 0);
    } else {
      HataIsle(queryFailed(m));
    }
  });
  return opened && hasRow(ds);
}

QDateTime fieldDateTime(const TField* f) {
  if (!f || f->IsNull()) return {};
  QDateTime dt = f->AsDateTime();
  if (dt.isValid()) return dt;
  // SQLite hands dates back as the ISO text they are stored in.
  const QString s = f->AsString().trimmed();
  for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd"}) {
    dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
    if (dt.isValid()) return dt;
  }
  return {};
}

QWidget* mainForm() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return nullptr;
  const auto tops = QApplication::topLevelWidgets();
  for (QWidget* w : tops)
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

}  // namespace

bool SelectIleBasliyor(const QString& sql, bool caseSensitive) {
  if (!caseSensitive) {
    // An ASCII head upper-cases letter by letter, so its first characters alone answer
    // (no upper-cased copy of a long text per statement).
    const qsizetype head = std::min<qsizetype>(sql.size(), 8);
    bool ascii = true;
    for (qsizetype i = 0; i < head && ascii; ++i) ascii = sql[i].unicode() < 0x80;
    if (ascii) {
      static const char word[] = "SELECT";
      for (qsizetype p = 0; p <= 2 && p + 6 <= sql.size(); ++p) {
        bool match = true;
        for (int k = 0; k < 6 && match; ++k) {
          char16_t c = sql[p + k].unicode();
          if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
          match = c == char16_t(word[k]);
        }
        if (match) return true;
      }
      return false;
    }
  }
  const qsizetype at = caseSensitive ? sql.indexOf(QLatin1String("SELECT")) : sql.toUpper().indexOf(QLatin1String("SELECT"));
  return at >= 0 && at <= 2;
}

bool TekSelectMi(const QString& sql) {
  // Words and semicolons outside literals, identifiers in brackets and comments.
  QString plain;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'[') {
      const QChar close = c == u'[' ? u']' : c;
      int j = i + 1;
      while (j < sql.size() && sql[j] != close) ++j;
      plain += QLatin1Char(' ');
      i = j;
    } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
      while (i < sql.size() && sql[i] != u'\n') ++i;
      plain += QLatin1Char(' ');
    } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
      const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? sql.size() : end + 1;
      plain += QLatin1Char(' ');
    } else {
      plain += c;
    }
  }
  QString t = plain.trimmed();
  while (t.endsWith(QLatin1Char(';'))) {
    t.chop(1);
    t = t.trimmed();
  }
  if (t.contains(QLatin1Char(';'))) return false;
  const QString up = t.toUpper();
  if (!up.startsWith(QLatin1String("SELECT")) && !up.startsWith(QLatin1String("WITH"))) return false;
  static const QStringList forbidden = {QStringLiteral("INTO"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                        QStringLiteral("DELETE"), QStringLiteral("DROP"), QStringLiteral("ALTER"),
                                        QStringLiteral("CREATE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
                                        QStringLiteral("MERGE"), QStringLiteral("TRUNCATE"), QStringLiteral("ATTACH"),
                                        QStringLiteral("PRAGMA")};
  QString word;
  auto check = [&]() { return !forbidden.contains(word); };
  for (const QChar c : up + QLatin1Char(' ')) {
    if (c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#') {
      word += c;
    } else {
      if (!word.isEmpty() && !check()) return false;
      word.clear();
    }
  }
  return true;
}

bool TekKosulMu(const QString& kosul) {
  // Closed and comment-free, the WHERE of a SELECT can then not be left.
  return SQLDengeliMi(kosul) && TekSelectMi(QStringLiteral("SELECT 1 WHERE ") + kosul);
}

int KomutZamanAsimi() {
  QString v = QStringLiteral("300");
  ConfigDegeriOku(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"), QString(), v);
  bool ok = false;
  const int seconds = v.trimmed().toInt(&ok);
  if (ok && seconds >= 0) return seconds;
  // A broken setting must not break every statement of the run.
  DurumYaz(QStringLiteral("[Raporlar] Zaman Asimi Suresi '%1' geçerli bir tamsayı değil; 300 sn kullanılıyor").arg(v), 0);
  return 300;
}

bool BaglantiKoptuMu(const std::exception& e) {
  if (auto* de = dynamic_cast<const EDatabaseError*>(&e))
    if (de->errorClass() == SqlErrorClass::LostConnection) return true;
  return HataMetni(e).contains(QStringLiteral("Bağlantı "));
}

QString BaglantiVeritabaniAdi(const TNorvaneDB& db) {
  if (!db.DefaultDatabase.isEmpty()) return db.DefaultDatabase;
  const QString cs = db.ConnectionString;
  const QString key = QStringLiteral("Data Source=");
  const qsizetype at = cs.indexOf(key, 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  const qsizetype from = at + key.size();
  const qsizetype end = cs.indexOf(QLatin1Char(';'), from);
  QString source = cs.mid(from, end < 0 ? -1 : end - from);
  source.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(source).fileName();
}

void SQLCalistir(const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  TDDSet* q = dm().q;
  prepare(q, db, sql);
  q->CommandTimeout = settingsNameDatabase() ? KomutZamanAsimi() : -1;
  if (SelectIleBasliyor(sql)) {
    routed(db, [&] { q->Open(); }, [](const QString& m) { HataIsle(queryFailed(m)); });
    return;
  }
  if (settingsNameDatabase()) db.CommandTimeout = KomutZamanAsimi();
  routed(db, [&] { db.Exec(sql); }, [&](const QString& m) { HataIsle(m + QLatin1Char(' ') + SQLSirlariMaskele(sql)); });
}

void SQLCalistirSessiz(const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  TDDSet* q = dm().q;
  prepare(q, db, sql);
  q->CommandTimeout = -1;
  if (SelectIleBasliyor(sql)) {
    routed(db, [&] { q->Open(); }, [](const QString&) {});
    return;
  }
  routed(db, [&] { db.Exec(sql); }, [&](const QString& m) {
    SQLIzle(QStringLiteral("***********************          Hata : ") + m + QLatin1Char('\r') + SQLSirlariMaskele(sql), true);
  });
}

namespace {
// SQLCalistirL's work: false, with the failure's text, when a failure was routed and the
// route let the caller go on (the error box switched off).
bool calistirL(const QString& sql, TNorvaneDB& db, QString* failure) {
  TDDSet* qL = dm().qL;
  prepare(qL, db, sql);
  qL->CommandTimeout = -1;
  if (SelectIleBasliyor(sql.trimmed())) {
    return routed(db, [&] { qL->Open(); }, [&](const QString& m) {
      *failure = m;
      HataIsle(queryFailed(m));
      HataIsle(m);  // reached only with the error box switched off
    });
  }
  return routed(db, [&] { db.Exec(sql); }, [&](const QString& m) {
    *failure = m;
    HataIsle(m + QLatin1Char(' ') + SQLSirlariMaskele(sql));
  });
}
}  // namespace

void SQLCalistirL(const QString& sql, TNorvaneDB* dbIn) {
  QString failure;
  calistirL(sql, conn(dbIn), &failure);
}

void SQLCalistir2(const QString& sql) { numbered(dm().q2, sql, true); }
void SQLCalistir3(const QString& sql) { numbered(dm().q3, sql, true); }
void SQLCalistir5(const QString& sql) { numbered(dm().q5, sql, false); }
void SQLCalistir6(const QString& sql) { numbered(dm().q6, sql, false); }

bool SQLKayitVar(const QString& sql, TNorvaneDB* db) { return recordExists(dm().qRapor, conn(db), sql, false); }
bool SQLKayitVarSessiz(const QString& sql) { return recordExists(dm().qRapor, *dm().DB, sql, true); }
bool SQLKayitVarPTarih(const QString& sql) { return recordExists(dm().qRaporTarih, *dm().DB, sql, false); }

bool SQLAc(TDDSet*& ds, const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  if (!ds) ds = new TDDSet(&dm());
  prepare(ds, db, sql);
  ds->CommandTimeout = KomutZamanAsimi();
  const bool opened = routed(db, [&] { ds->Open(); }, [&](const QString& m) {
    db.Close();
    HataIsle(m);
  });
  return opened && hasRow(ds);
}

std::unique_ptr<TDDSet> SQLSorguAc(const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  auto ds = std::make_unique<TDDSet>();
  ds->SetConnection(&db);
  ds->CommandText = sql;
  ds->CommandTimeout = 3000;
  raising(db, [&] {
    db.EnsureConnected();
    ds->Open();
  });
  return ds;
}

int SQLSorguCalistir(const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  return raising(db, [&] { return db.Exec(sql, {}, false, 3000).numRowsAffected(); });
}

namespace {
// The lookups: SQLCalistirL on qL, read gives the answer from it. A failure never becomes
// an answer: with the error box on its box has ended the operation already (the abort goes
// on to the caller, one box in all); with it off ESorguHatasi does. A text that ran as a
// command leaves nothing to read: that is reported the same way.
// context gives the text that leads a failure's message (made only when one is reported).
template <class T, class Context, class Read>
T lookupFirst(TNorvaneDB& db, const QString& sql, Context context, Read read) {
  TDDSet* qL = dm().qL;
  qL->Close();
  qL->SetConnection(&db);
  QString failure;
  if (!calistirL(sql, db, &failure)) throw ESorguHatasi(context() + SQLSirlariMaskele(sql) + QLatin1Char(' ') + failure);
  if (!qL->Active()) {
    const QString text = context() + SQLSirlariMaskele(sql) + QLatin1Char(' ') +
                         DilCevir(QStringLiteral("Kapalı veri kümesinde bu işlem yapılamaz"), false) +
                         QStringLiteral(": ") + qL->objectName();
    HataIsle(text);
    throw ESorguHatasi(text);
  }
  const T r = read(qL);
  qL->Close();
  return r;
}

// The first value of the first row, read as qL's first field would hold it.
struct FirstValue {
  bool row = false;
  QVariant value;
  TFieldType type = ftUnknown;
  QString name;
};

// The lookups on SQLite: the statement runs straight through the connection, without
// qL's fields and buffer; what a caller sees (qL closed after the call, the answer, the
// failures and their boxes) is what the dataset gives. nullopt: the text runs as a command,
// the connection is not open yet or the engine is SQL Server: the dataset's way then.
template <class Context>
std::optional<FirstValue> lookupDirect(TNorvaneDB& db, const QString& sql, Context context) {
  TDDSet* qL = dm().qL;
  // Not connected yet: the dataset's way connects, with its failures routed.
  if (!SelectIleBasliyor(sql.trimmed()) || !db.Connected() || db.engine() != SqlEngine::Sqlite) return std::nullopt;
  qL->Close();
  if (qL->Connection() != &db) qL->SetConnection(&db);
  FirstValue out;
  QString failure;
  const bool ran = routed(db, [&] {
    TSqlCursor c = db.Query(sql, {}, -1);
    if (!c.isSelect())
      throw EError(qL->objectName() + QStringLiteral(": CommandText does not return a result set"));
    if (!c.next()) return;
    out.row = true;
    const TSqlColumns& cols = *c.columns();
    if (cols.empty()) return;
    out.name = cols.front().name;
    out.value = DDSetFieldValue(cols.front(), c.value(0), &out.type);
  }, [&](const QString& m) {
    failure = m;
    HataIsle(queryFailed(m));
    HataIsle(m);  // reached only with the error box switched off
  });
  if (!ran) throw ESorguHatasi(context() + SQLSirlariMaskele(sql) + QLatin1Char(' ') + failure);
  return out;
}

QString lookupContext(TNorvaneDB& db) {
  return QStringLiteral("DB : ") + BaglantiVeritabaniAdi(db) + QStringLiteral(" SQLLookup: ");
}

QString asString(const FirstValue& v) {
  if (v.type == ftBoolean && !TField::VariantIsNull(v.value))
    return TField::ToBoolean(v.value) ? QStringLiteral("True") : QStringLiteral("False");
  return TField::ToText(v.value);
}

// The numeric lookups: first column of the first row on DB, 0 when there is no row.
template <class T, class Read, class ReadDirect>
T lookupNumber(const QString& sql, Read read, ReadDirect readDirect) {
  TNorvaneDB& db = *dm().DB;
  auto context = [&db] { return lookupContext(db); };
  if (auto v = lookupDirect(db, sql, context)) return v->row ? readDirect(*v) : T(0);
  return lookupFirst<T>(db, sql, context,
                        [&](TDDSet* qL) { return qL->RecordCount() <= 0 ? T(0) : read(qL->Fields(0)); });
}
}  // namespace

QString SQLLookup(const QString& sql, TNorvaneDB* dbIn) {
  TNorvaneDB& db = conn(dbIn);
  auto context = [&db] { return lookupContext(db); };
  if (auto v = lookupDirect(db, sql, context)) return v->row ? asString(*v) : QString();
  return lookupFirst<QString>(db, sql, context,
                              [](TDDSet* qL) { return hasRow(qL) ? qL->Fields(0)->AsString() : QString(); });
}

QDateTime SQLLookupTarih(const QString& sql, TNorvaneDB* dbIn) {
  return lookupFirst<QDateTime>(conn(dbIn), sql, [] { return QStringLiteral("SQLLookup: "); },
                                [](TDDSet* qL) { return hasRow(qL) ? fieldDateTime(qL->Fields(0)) : QDateTime(); });
}

double SQLLookupFloat(const QString& sql) {
  return lookupNumber<double>(sql, [](TField* f) { return f->AsFloat(); },
                              [](const FirstValue& v) { return TField::ToFloat(v.value); });
}

int SQLLookupInt(const QString& sql) {
  return lookupNumber<int>(sql, [](TField* f) { return f->AsInteger(); }, [](const FirstValue& v) {
    const qint64 n = TField::ToLargeInt(v.value);
    // As the field reads it: a wrapped key would pass for another row's.
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
      throw EError(QStringLiteral("Field '%1': %2 is out of the integer range").arg(v.name).arg(n));
    return int(n);
  });
}

void SQLIzle(const QString& text, bool hata) {
  if (!SQLIzlemeAktif) return;
  QWidget* form = mainForm();
  if (!form) return;
  QString target = QStringLiteral("mmoSQL");
  if (auto* pc = form->findChild<QTabWidget*>(QStringLiteral("PCMain"))) {
    const int page = pc->currentIndex();
    if (page == 0 && !hata) target = QStringLiteral("mmoSQL");
    else if (page == 1 && hata) target = QStringLiteral("mmoSQLError");
    else return;
  }
  QWidget* memo = form->findChild<QWidget*>(target);
  if (!memo || !memo->isVisible()) return;
  const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral(" : ") + text;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(memo)) {
    if (pe->blockCount() > 5000) pe->clear();
    QTextCursor c(pe->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(line + QLatin1Char('\n'));
  } else if (auto* te = qobject_cast<QTextEdit*>(memo)) {
    if (te->document()->blockCount() > 5000) te->clear();
    QTextCursor c(te->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(line + QLatin1Char('\n'));
  }
}
