// TFStdDev: the form's FORMLAR row (created with defaults on the first opening), the date
// range codes and the record caption.
#include <QDateEdit>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/SDMState.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"

namespace {

// Turns the form's FORMLAR row into its settings: window state and size, captions, editing of the
// grids, date range, tabs and mandatory fields. ReadFormValues looks the row up by object name; if
// there is none it inserts one from the form's present values and reads it back, so the first
// opening runs through the same code as later ones. The range code read there drives
// SetTarihAralik, and the captions feed CTSD_Olustur. The object name and the list dataset must be
// settled before ReadFormValues is called.
int stdListeBoyu() {
  bool ok = false;
  const int n = ListelerdeStdKayitSayisi.trimmed().toInt(&ok);
  return ok ? n : 1000;
}

// A text value cut to its column.
QString lit(const QString& s, int width) { return SQLTirnak(s.left(width)); }

// The name is upper-cased and cut to 50 characters just as in the insert, so a longer name still
// finds its row.
std::unique_ptr<TDDSet> formSatiri(const QString& name, bool secondRead) {
  const QString select = secondRead ? QStringLiteral("SELECT  * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=")
                                    : QStringLiteral("SELECT * FROM FORMLAR WITH(NOLOCK) WHERE FORMADI=");
  return SQLSorguAc(select + SQLTirnak(name.toUpper().left(50)));
}

}  // namespace

void TFStdDev::ReadFormValues() {
  const QString name = objectName();
  std::unique_ptr<TDDSet> qForm = formSatiri(name, false);
  if (!qForm || qForm->IsEmpty()) {
    const QString caption = windowTitle();
    if (StdKayitFormCaption.isEmpty()) StdKayitFormCaption = caption;
    if (StdDetayFormCaption.isEmpty()) StdDetayFormCaption = caption;
    TDDSet* ds = ListeVeriSeti();
    // The values follow the column list one for one, so a column added above needs its value at
    // the same position below. lit cuts each text to the given width, since the server refuses a
    // text longer than its column.
    const QString sql =
        QStringLiteral("INSERT INTO FORMLAR (FORMADI, TASARIMAKTIF,CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, "
                       "LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI,TARIHARALIGI )VALUES (") +
        QStringList{lit(name.toUpper(), 50),
                    QStringLiteral("1"),
                    lit(caption, 100),
                    QString::number(isMaximized() || windowState().testFlag(Qt::WindowMaximized) ? 2 : 0),
                    SQLSayi(stdListeBoyu()),
                    lit(caption, 100),
                    lit(StdKayitFormCaption, 100),
                    lit(StdDetayFormCaption, 100),
                    QString::number(ListeGirisi ? 1 : 0),
                    QString::number(DetayGirisi ? 1 : 0),
                    lit(ds->eTableName, 50),
                    lit(ds->eFilter, 150),
                    lit(ds->eColumns, 100),
                    lit(ds->eOrder, 15),
                    SQLSayi(width()),
                    SQLSayi(height()),
                    // No date filter until a form names its date field.
                    lit(QString(), 15),
                    SQLSayi(SDTP1Tag)}
            .join(QLatin1Char(',')) +
        QLatin1Char(')');
    SQLCalistir(sql);
    // Read back instead of reusing the values, so the columns the insert does not name arrive as
    // the table filled them.
    qForm = formSatiri(name, true);
    // Without a row the form goes on with the settings it already has.
    if (!qForm || qForm->IsEmpty()) return;
  }
  TDDSet& q = *qForm;
  const auto s = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c))->AsString(); };
  const auto i = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c))->AsInteger(); };

  KayitSayfasiAktif = i("KAYITSAYFASIAKTIF") == 1;
  DETAYTABLO = s("DETAYTABLO");
  DETAYKEY = s("DETAYKEY");
  MASTERKEY = s("MASTERKEY");
  // NULL counts as on, like 1.
  TasarimAktif = q.FieldByName(QStringLiteral("TASARIMAKTIF"))->IsNull() || i("TASARIMAKTIF") == 1;

  if (i("WSTATE") == 2) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const int w = i("WIDTH"), h = i("HEIGHT");
    // A stored size of 100 or less is ignored: WIDTH 100 keeps the present width, 101 is applied.
    // Each side is judged on its own.
    resize(w > 100 ? w : width(), h > 100 ? h : height());
  }

  const QString lb = s("LBASLIK"), kb = s("KBASLIK"), db = s("DBASLIK");
  CTSG = DilCevir(lb);
  // The caption given to HizliListeHazirla wins over the stored one. It is applied before the two
  // lines below, so captions that follow the list's take it over as well.
  if (const QString hizli = property("hizliListeBasligi").toString(); !hizli.isEmpty()) CTSG = hizli;
  CTSR = kb != lb ? DilCevir(kb) : CTSG;
  // The detail caption names a field of the list: it stays as stored.
  CTSD = db != lb ? db : CTSG;

  FormMaxKayitSayisi = s("MAXKAYIT");
  ListeGirisi = i("LGIRIS") == 1;
  DetayGirisi = i("DGIRIS") == 1;
  cxStdGrid->setEditable(ListeGirisi);
  cxStdDGrid->setEditable(DetayGirisi);

  TarihFilitrelemeAlani = s("TARIHALANI").trimmed();
  // The name of the date field is the switch: an empty one turns the date filter off and hides its
  // panel.
  TarihFiltresiAktif = !TarihFilitrelemeAlani.isEmpty();
  // Set before SetTarihAralik, which chooses the range by it.
  SDTP1Tag = i("TARIHARALIGI");
  SetTarihAralik();
  PStdT->setVisible(TarihFiltresiAktif);

  FilitrelemeAlani = s("TABALAN").trimmed();
  TabGenisligi = i("TABGENISLIK");
  TabSql = s("TABSQL");
  Tabs = s("TABS");
  ZorunluAlan = s("ZORUNLUALAN");
  ZorunluAlanlar = ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (QString& z : ZorunluAlanlar) z = z.trimmed();

  if (tGrid && tGrid->Active())
    for (int f = 0; f < tGrid->FieldCount(); ++f)
      tGrid->Fields(f)->Required = ZorunluAlan.contains(tGrid->Fields(f)->FieldName() + QLatin1Char(','), Qt::CaseInsensitive);

  EtiketleriUygula(s("ETIKETLER"));
}

void TFStdDev::EtiketleriUygula(const QString& etiketler) {
  int start = 0;
  while (true) {
    const int end = etiketler.indexOf(QLatin1Char(';'), start);
    if (end < 0) break;  // text after the last ";" is no entry
    const QString entry = etiketler.mid(start, end - start);
    start = end + 1;
    // Split at the first equals sign, so the text may hold more of them: "lblA= X=1;" gives the
    // name lblA and the text " X=1". The name is trimmed, the text is not.
    const int eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString name = entry.left(eq).trimmed(), text = entry.mid(eq + 1);
    if (name.isEmpty()) continue;
    // A name without a matching child gives null, all the casts fail and the entry is skipped.
    // Labels and buttons are tried before QWidget, because they are widgets too and would only get
    // a window title.
    QObject* o = findChild<QObject*>(name);
    if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setWindowTitle(text);
  }
}

void TFStdDev::SetTarihAralik() {
  const QDate today = Clock::today();
  QDate first, last;
  // The last day of a month is found as the first of the next month minus one day, whatever the
  // month's length. On 14 February of a leap year, code 2 gives 1 to 29 February and code 4 gives
  // 14 to 29 February.
  switch (SDTP1Tag) {
    case 1: first = last = today; break;
    case 2:
      first = QDate(today.year(), today.month(), 1);
      last = first.addMonths(1).addDays(-1);
      break;
    case 3:
      first = QDate(today.year(), 1, 1);
      last = QDate(today.year(), 12, 31);
      break;
    case 4:
      first = today;
      last = QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1);
      break;
    default:
      // No range: the editors keep what they show and the list is not cut by date.
      TarihSecili = false;
      return;
  }
  TarihSecili = true;
  // Setting one date after the other would signal a half-changed range; the blockers keep both
  // editors silent until the method ends.
  QSignalBlocker b1(SDTP1), b2(SDTP2);
  SDTP1->setDate(first);
  SDTP2->setDate(last);
}

QString TFStdDev::CTSD_Olustur() const {
  // CTSD is tried as the name of a list field and that field's value becomes the caption. An
  // unknown field or an empty value falls back to CTSR.
  if (CTSD.isEmpty()) return {};
  QString r;
  if (tGrid && tGrid->Active())
    if (TField* f = tGrid->FindField(CTSD)) r = f->AsString();
  if (r.isEmpty()) r = CTSR;
  return r;
}
