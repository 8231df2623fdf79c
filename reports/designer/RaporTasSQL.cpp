// TFRaporTas: running the SQL (F2), the table list, the structure listing and the saved
// designs in "RprX/".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QCheckBox>
#include <QFileInfo>

#include "core/audit/AuditLog.h"
#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/DataGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/TableCatalog.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "reports/designer/RaporTas.h"

namespace {

// Rows read at a time from a plain one-table SELECT; a million-row table opens on its first rows.
constexpr int kPencere = 200;

// The layout section of a saved design.
const QString kGorunum = QStringLiteral("DBG");

// Ends the wait however SQLCalistir is left: by a return, or by an exception from the timeout
// setting, the statement or the query.
struct Bitir {
  ~Bitir() { BeklemeBitir(); }
};

// "SELECT <columns> FROM <table> [WHERE <condition>] [ORDER BY <columns>]" over one table
// is handed to the dataset as its parts, so it reads in windows; anything else (joins,
// groups, sub-queries, limits) runs as written and is read whole.
bool parcala(const QString& sql, TDDSet& q) {
  // Captures 1 to 4 are columns, table, condition and order. The table must be one bare name, so
  // "FROM A, B" or "FROM A X" does not match and runs as written.
  static const QRegularExpression basit(
      QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_]*)"
                     "(?:\\s+WHERE\\s+(.+?))?(?:\\s+ORDER\\s+BY\\s+([A-Za-z0-9_,\\s]+?))?\\s*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // Looked for in the columns and the condition, since the lazy captures above can swallow more
  // than a plain list. "SELECT DISTINCT A FROM T" gives the columns "DISTINCT A" and is turned
  // down here; "WHERE X=1 ORDER BY T.Y" ends up whole in the condition, because the order capture
  // takes no dots, and ORDER catches it. A hit inside a quoted value only means the statement is
  // run as written.
  static const QRegularExpression karmasik(
      QStringLiteral("\\b(JOIN|GROUP|UNION|HAVING|TOP|DISTINCT|LIMIT|OFFSET|INTO|EXCEPT|INTERSECT|ORDER|FROM|SELECT)\\b|;|\"|\\["),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = basit.match(sql);
  if (!m.hasMatch()) return false;
  const QString cols = m.captured(1), where = m.captured(3);
  // Every refusal comes before the first assignment to q, so the caller can still set CommandText
  // on an untouched dataset.
  if (karmasik.match(cols).hasMatch() || karmasik.match(where).hasMatch()) return false;
  q.eColumns = cols.trimmed() == QLatin1String("*") ? QString() : cols.trimmed();
  q.eTableName = m.captured(2);
  q.eFilter = where.trimmed();
  q.eOrder = m.captured(4).simplified();
  q.eNotClrCT = true;
  q.eWindowRows = kPencere;
  return true;
}

// The type column of TabloYapisi. Only strings carry their size; date, time and date-time fields
// all read "Date", and a type not listed reads "UnKnown".
QString yapiTuru(const TField& f) {
  switch (f.FieldType()) {
    case ftString:
    case ftWideString: return QStringLiteral("String(") + QString::number(f.Size) + QLatin1Char(')');
    case ftSmallint: return QStringLiteral("SmallInt");
    case ftInteger: return QStringLiteral("Integer");
    case ftWord: return QStringLiteral("Word");
    case ftBoolean: return QStringLiteral("Boolean");
    case ftFloat: return QStringLiteral("Float");
    case ftDate:
    case ftTime:
    case ftDateTime: return QStringLiteral("Date");
    case ftByte: return QStringLiteral("Byte");
    case ftAutoInc: return QStringLiteral("AutoNumber");
    case ftMemo:
    case ftWideMemo: return QStringLiteral("Memo");
    case ftLargeint: return QStringLiteral("LargeInt");
    default: return QStringLiteral("UnKnown");
  }
}

}  // namespace

// Plain substring search in the upper-cased line, so a longer name counts too: a column USERNAME
// is refused as USER is. FOLYOISL may be read, but not together with DELETE or UPDATE anywhere in
// the line.
bool TFRaporTas::YasakliSQL(const QString& firstLine) {
  const QString u = firstLine.toUpper();
  for (const char* w : {"PTARIH", "USER", "CONFIG"})
    if (u.contains(QLatin1String(w))) return true;
  return u.contains(QLatin1String("FOLYOISL")) && (u.contains(QLatin1String("DELETE")) || u.contains(QLatin1String("UPDATE")));
}

// Decides between opening a dataset and executing a statement. indexOf counts from 0 and gives -1
// when the word is absent, hence the lower bounds: "  SELECT" is found at 2 and is a query,
// "INSERT INTO T SELECT" at 14 and is not.
bool TFRaporTas::SorguMu(const QString& text) {
  const QString u = text.toUpper();
  const qsizetype s = u.indexOf(QLatin1String("SELECT")), t = u.indexOf(QLatin1String("TRANSFORM"));
  return (s >= 0 && s < 4) || (t >= 0 && t < 9);
}

// BUGUN is replaced only in upper case and only in the four surroundings below, so a name that
// merely contains it is left alone. The blank added at the end lets a macro that closes the line
// match: "WHERE T=BUGUN" becomes "WHERE T=BUGUN " and then "WHERE T=", the date text and a blank.
// ">=BUGUN " is served by the "=" form.
QString TFRaporTas::SQLHazirla(const QString& firstLine) {
  const QString bugun = SQLProgramTarihi();
  QString s = firstLine + QLatin1Char(' ');
  s.replace(QStringLiteral(" BUGUN "), QLatin1Char(' ') + bugun + QLatin1Char(' '));
  s.replace(QStringLiteral("=BUGUN "), QLatin1Char('=') + bugun + QLatin1Char(' '));
  s.replace(QStringLiteral("=BUGUN)"), QLatin1Char('=') + bugun + QLatin1Char(')'));
  s.replace(QStringLiteral(">BUGUN "), QLatin1Char('>') + bugun + QLatin1Char(' '));
  // The runner's rewrite for SQLite, so a statement that runs there runs here.
  if (!SQLServerModu) s.replace(QStringLiteral("DATEDIFF(d"), QStringLiteral("DATEDIFF('d'"), Qt::CaseInsensitive);
  return s;
}

// The line is checked as typed, before its macros are opened, and the run depends on HataGoster
// raising: there is no return after a refusal. From there SorguMu picks the path: a statement is
// executed and reported by a message, a query fills the grid through q.
void TFRaporTas::SQLCalistir() {
  MM->setLineWrapMode(QPlainTextEdit::NoWrap);
  yeniSorgu();
  const QString first = IlkSatir();
  if (YasakliSQL(first)) HataGoster(QStringLiteral("Bu tablolarla bu islemler yapilamaz"));
  BekleImleci();
  Bitir bitir;
  const QString text = SQLHazirla(first);
  if (!SorguMu(text)) {
    ::SQLCalistir(text);
    // A statement that changes data leaves the same audit line as a query.
    LogYaz(QStringLiteral("SQL"), QStringLiteral("0"), QStringLiteral("UPDDEL"), text.left(100));
    // Ended before the message so the wait does not last while the user reads it; bitir calls it
    // once more on return.
    BeklemeBitir();
    MesajGoster(QString::fromUtf8("İşlem Başarıyla Tamamlandı"));
    return;
  }
  const QString limit = ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300"));
  bool ok = false;
  const int seconds = limit.trimmed().toInt(&ok);
  // Raised before the query is opened; an empty setting or one such as "30s" ends here too.
  if (!ok) throw EError(QStringLiteral("'%1' is not a valid integer value").arg(limit));
  q->CommandTimeout = seconds;
  // Either parcala has filled the dataset's parts or the text is run whole, never both.
  if (!parcala(text, *q)) q->CommandText = text;
  q->Open();
  LogYaz(QStringLiteral("SQL"), QStringLiteral("0"), QStringLiteral("UPDDEL"), text.left(100));
  kolonlariYarat();
  RCLABEL->setText(QStringLiteral(" Listelenen  : ") + QString::number(q->RecordCount()));
  // Only an empty title gets a default, so one the user typed survives further runs; TasarimiSakla
  // uses it as the file name.
  if (EBaslik->text().trimmed().isEmpty()) EBaslik->setText(q->TableNameFind() + QStringLiteral(" Listesi"));
  MM->setLineWrapMode(cb1->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// ---------------------------------------------------------------- tables

void TFRaporTas::tabloListesiniDoldur() {
  // The flag is set at the very end, so a failed connection or query leaves the list to be tried
  // again at the next call.
  if (tablolarDolu_) return;
  TNorvaneDB& db = *FSDM->DB;
  db.EnsureConnected();
  QStringList names;
  TSqlCursor c = db.Query(TabloAdlariSql(db.dialect()));
  while (c.next()) names << c.value(0).toString();
  c.finish();
  // Clearing and refilling the box changes its current text, so the user's entry is kept aside and
  // put back.
  const QString current = tableCB->currentText();
  tableCB->clear();
  tableCB->addItems(names);
  tableCB->setCurrentText(current);
  tablolarDolu_ = true;
}

void TFRaporTas::tableCBDropDown() {
  Guarded([this] { tabloListesiniDoldur(); });
}

// The list is filled first because the table name is checked against it, ignoring case. The new
// dataset is made only after the user agrees, so a "no" leaves the present result and memo as they
// are.
void TFRaporTas::TabloYapisi() {
  tabloListesiniDoldur();
  const QString table = tableCB->currentText().trimmed();
  if (tableCB->findText(table, Qt::MatchFixedString) < 0) HataGoster(QString::fromUtf8("Tablo seçiniz"));
  if (!Onayla(QString::fromUtf8("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?"))) return;
  yeniSorgu();
  // The fields only: a table of a million rows is not read to list its columns.
  q->eTableName = table;
  q->eFilter = QStringLiteral("1=0");
  q->Open();
  QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                    QStringLiteral("---------------     ------------")};
  for (int i = 0; i < q->FieldCount(); ++i) {
    const TField& f = *q->Fields(i);
    // Names are padded to 15, the width of the first dash group; a longer one is not cut and
    // pushes its type to the right.
    lines << f.FieldName().leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" :  ") + yapiTuru(f);
  }
  q->Close();
  SetSatirlar(lines);
}

// ---------------------------------------------------------------- saved designs

QString TFRaporTas::tasarimKlasoru() const { return ProgramKlasoru(QStringLiteral("RprX")); }

// A missing title raises EAbort after the message, while a "no" to either question simply returns.
// Nothing is written before both the save and, for an existing file, the overwrite are agreed to.
void TFRaporTas::TasarimiSakla() {
  const QString title = EBaslik->text().trimmed();
  if (title.isEmpty()) {
    MesajGoster(QString::fromUtf8("Lütfen Rapor Adını/Başlığını Giriniz"));
    EBaslik->setFocus();
    throw EAbort();
  }
  if (!Onayla(title + QString::fromUtf8(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?"))) return;
  // The title is the file name; one with a path in it stays in "RprX/".
  const QString path = tasarimKlasoru() + BenzersizDosya::Temizle(title, QStringLiteral("Rapor"));
  if (QFileInfo::exists(path) &&
      !Onayla(title + QString::fromUtf8(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
    return;
  IniFile ini(path);
  // A new title has no file yet, so going on does not depend on the result.
  ini.load();
  DBG->saveLayout(ini, kGorunum);
  // Only the memo's first line is stored; the layout text below it is not part of a design.
  ini.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"), IlkSatir());
  if (!ini.save()) throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(path, ini.errorString()));
}

// The order matters: the SQL goes into the memo, SQLCalistir reads it from there and creates the
// columns, and only then can the saved layout be applied to them. The title comes last, so the
// file name replaces any default set by the run. If the run raises, layout and title stay
// unapplied.
void TFRaporTas::TasarimiAc(const QString& given) {
  QString path = given;
  if (path.isEmpty()) {
    // The folder goes in as the starting place and the chosen file comes back in the same
    // variable; empty means nothing was chosen.
    path = tasarimKlasoru();
    AcDosyasiSor(QStringLiteral("Rapor Tasarımları|*.*"), QString::fromUtf8("Tasarımı Aç"), path);
    if (path.isEmpty()) return;
  }
  IniFile ini(path);
  if (!ini.load()) throw EError(QString::fromUtf8("Dosya okunamadı: %1\n%2").arg(path, ini.errorString()));
  MM->setPlainText(ini.readString(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL")));
  SQLCalistir();
  DBG->restoreLayout(ini, kGorunum);
  EBaslik->setText(QFileInfo(path).fileName());
}
