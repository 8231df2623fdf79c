// TFStdDev: the tools of the form — its definition rows, the SQL view, the clipboard and
// the paste from a spreadsheet, documents, the operations menu, the small tools, the
// text-report layouts in the editor and the report designer's entry. Forms that come with
// other parts of the program are reached through the form registry; until they are there
// the user is told so.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/dm/TimingTrace.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/lang/AdoXml.h"
#include "forms/std/FormAcYoksaSoyle.h"
#include "forms/std/RaporTasarimAc.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridRowSource.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

// Applied by SplitTabbedLine, which cuts without a message: the 51st cell and those after it are
// dropped.
constexpr int kEnFazlaHucre = 50;   // cells of one pasted line
// Counted in QChar units by QString::left, so a pasted text of 130 characters reaches the field as
// its first 100.
constexpr int kHucreUzunlugu = 100;  // characters of one pasted cell

// Restores the arrow and closes the wait window however the work ends.
struct BekleKapatKoru {
  ~BekleKapatKoru() { BekleKapat(); }
};

// A folder name made of record data: no separators, no way up ("" when nothing is left).
QString klasorAdi(const QString& s) { return BenzersizDosya::Temizle(s, QString()); }

// Falls back to the program's main connection when the dataset is null or has no connection of its
// own. The result can still be null while FSDM does not exist, so callers test it.
TNorvaneDB* baglantiOf(TDDSet* ds) {
  TNorvaneDB* db = ds ? ds->Connection() : nullptr;
  if (!db && FSDM) db = FSDM->DB;
  return db;
}

// The statement as the user should see it: the dataset's own command text, or the SELECT composed
// from its settings when that text is blank. A null dataset gives an empty string, so callers need
// no test of their own.
QString komutMetni(const TDDSet* ds) {
  if (!ds) return {};
  return ds->CommandText.trimmed().isEmpty() ? ds->ComposeSelect() : ds->CommandText;
}

}  // namespace

// Creates the tool actions and hangs them on the menu and bars. It uses both detail grids,
// BMBarCaption, BMBarSmlStd, tDBG and ML without a null test, so these must exist before it is
// called.
void TFStdDev::araclariKur() {
  AFormTasAc = aksiyon("AFormTasAc", QString::fromUtf8("Form Tasarımı"), &TFStdDev::AFormTasAcExecute);
  AFormSil = aksiyon("AFormSil", QString::fromUtf8("Form Tasarımını Sil"), &TFStdDev::AFormSilExecute);
  AShowSQL = aksiyon("AShowSQL", QStringLiteral("SQL"), &TFStdDev::AShowSQLExecute);
  ACopyClip = aksiyon("ACopyClip", QString::fromUtf8("Seçili Olanları Clipboarda Kopyala"), &TFStdDev::ACopyClipExecute);
  AExceldenOku = aksiyon("AExceldenOku", QString::fromUtf8("Excelden Kopyala ve Yapıştır"), &TFStdDev::AExceldenOkuExecute);
  ABelgeler = aksiyon("ABelgeler", QStringLiteral("&Belgeler"), &TFStdDev::ABelgelerExecute);
  ABelgeler->setShortcut(QKeySequence());  // the &B is the menu's key, not the form's
  ARaporlama = aksiyon("ARaporlama", QString::fromUtf8("Rapor Tasarım"), &TFStdDev::ARaporlamaExecute);
  ADilTablo = aksiyon("ADilTablo", QStringLiteral("Language Conversion Table"), &TFStdDev::ADilTabloExecute);
  AHepsiniSec = aksiyon("HepsiniSe1", QString::fromUtf8("Hepsini Seç"), &TFStdDev::HepsiniSe1Click);
  ADetayHazirla = aksiyon("cxBtnHazirla", QStringLiteral("Hazirla"), &TFStdDev::cxBtnHazirlaClick);
  // This action and the local ones after it have no member pointer; the menu built below holds
  // them, and other code can reach them by object name.
  auto* boyut = aksiyon("btnFormBoyutlariniKaydet", QString::fromUtf8("Form Boyutlarını Kaydet"),
                        &TFStdDev::btnFormBoyutlariniKaydetClick);
  auto* param = aksiyon("btnFormCalismaParametreleri", QString::fromUtf8("Form Çalışma Parametreleri"),
                        &TFStdDev::btnFormCalismaParametreleriClick);
  auto* dosya = aksiyon("BBDosyadanOku", QStringLiteral("Dosyadan Oku"), &TFStdDev::BBDosyadanOkuClick);
  auto* rehber = aksiyon("elefonRehberi1", QStringLiteral("Telefon Rehberi"), &TFStdDev::elefonRehberi1Click);
  auto* hesap = aksiyon("HesapMakinesi1", QStringLiteral("Hesap Makinesi"), &TFStdDev::HesapMakinesi1Click);
  auto* manual = aksiyon("Manual1", QStringLiteral("Manual"), &TFStdDev::Manual1Click);
  auto* dil = aksiyon("LanguageDesign1", QStringLiteral("Language Design"), &TFStdDev::LanguageDesign1Click);
  auto* rf = aksiyon("RaporFormat1", QStringLiteral("Rapor Format"), &TFStdDev::RaporFormat1Click);
  auto* yf = aksiyon("YazdrFormat1", QString::fromUtf8("Yazdır Format"), &TFStdDev::YazdrFormat1Click);
  auto* drf = aksiyon("DetayRaporFormu1", QStringLiteral("Detay Rapor Formu"), &TFStdDev::DetayRaporFormu1Click);
  auto* dyf = aksiyon("DetayYazdrFormu1", QString::fromUtf8("Detay Yazdır Formu"), &TFStdDev::DetayYazdrFormu1Click);
  // Hidden at creation and left out of the menu list below, so it stays out of sight until
  // something calls setVisible(true).
  ADetayHazirla->setVisible(false);

  // The menu is looked up by object name and may be absent. The actions above exist all the same;
  // just the submenu and the rights check at its opening are skipped.
  bbislem = findChild<QMenu*>(QStringLiteral("bbislem"));
  if (bbislem) {
    auto* araclar = bbislem->addMenu(QString::fromUtf8("Araçlar"));
    araclar->setObjectName(QStringLiteral("Araclar"));
    for (QAction* a : {AFormTasAc, AFormSil, boyut, param, ACopyClip, AExceldenOku, dosya, ABelgeler, ARaporlama, rf, yf,
                       drf, dyf, rehber, hesap, manual, dil, ADilTablo, AHepsiniSec})
      araclar->addAction(a);
    // The rights check runs at each opening of the menu, so entries added after this method, and a
    // changed level, are taken into account.
    connect(bbislem, &QMenu::aboutToShow, this, [this] { Guarded([&] { bbislemPopup(); }); });
  }
  // The navigators of the record and detail grids, shown and hidden with their grid.
  auto navigator = [this](DataGrid* g, const char* name, bool filtre, void (TFStdDev::*fn)(int)) {
    // The grid is the bar's parent, so the bar is shown, hidden and destroyed with it.
    auto* bar = new QToolBar(g);
    bar->setObjectName(QString::fromLatin1(name));
    // The filtre flag marks the record grid: it adds the row navigation here and the filter row
    // button below. The detail grid's bar gets just the column width button.
    if (filtre) kayitGezgini(g, bar, QString::fromLatin1(name));
    auto* genislik = bar->addAction(QString::fromUtf8("Kolon Genişliği"));
    // The button number is part of the object name, as in "RDBDNavigator13" and "RDBDNavigator15",
    // and the same number is passed to the handler, which tells the buttons apart by it.
    genislik->setObjectName(QString::fromLatin1(name) + QStringLiteral("13"));
    connect(genislik, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(13); }); });
    if (filtre) {
      auto* satir = bar->addAction(QString::fromUtf8("Filtre Satırı"));
      satir->setObjectName(QString::fromLatin1(name) + QStringLiteral("15"));
      connect(satir, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(15); }); });
    }
    // The qualified call picks QWidget's layout() even if DataGrid declares a member of that name.
    // Without a layout the bar remains a plain child of the grid.
    if (QLayout* l = g->QWidget::layout()) l->addWidget(bar);
  };
  navigator(cxStdRGrid, "RDBDNavigator", true, &TFStdDev::RDBDNavigatorButtonsButtonClick);
  navigator(cxStdDGrid, "DBDNavigator", false, &TFStdDev::DBDNavigatorButtonsButtonClick);
  // Puts the SQL action first on the caption bar. On an empty bar value(0) is null, and
  // insertAction then appends.
  BMBarCaption->insertAction(BMBarCaption->actions().value(0), AShowSQL);
  BMBarSmlStd->addAction(ABelgeler);

  // The handler already set on the list dataset is kept and called after the form's own step. The
  // order matters at setup: a handler assigned to AfterOpen later replaces both, unless it chains
  // in the same way, and a second call of this method would nest the form's step twice.
  auto ownAfterOpen = tDBG->AfterOpen;
  tDBG->AfterOpen = [this, ownAfterOpen](TDDSet& d) {
    tDBGAfterOpen();
    if (ownAfterOpen) ownAfterOpen(d);
  };
  ML->OnCloseQuery = [this] { return FormCloseQuery(); };
}

// The record grid's navigator: first, prior, next, last, append, and "[RecordIndex] /  [RecordCount]".
void TFStdDev::kayitGezgini(DataGrid* g, QToolBar* bar, const QString& name) {
  // Moves to a row and clamps the target to the existing rows, so the buttons below need no edge
  // tests. With 5 rows, "<" on row 0 asks for -1 and stays at 0, and ">" on row 4 asks for 5 and
  // stays at 4. An empty grid is left alone.
  auto git = [g](int to) {
    QAbstractItemModel* m = g->model();
    const int n = m ? m->rowCount() : 0;
    if (n > 0) g->setCurrentRow(qBound(0, to, n - 1));
  };
  // Targets are functions, not numbers, because the current row and the row count must be read at
  // the click, not when the bar is built.
  const struct {
    const char* text;
    std::function<int()> to;
  } dugmeler[] = {
      {"|<", [] { return 0; }},
      {"<", [g] { return g->currentRow() - 1; }},
      {">", [g] { return g->currentRow() + 1; }},
      {">|", [g] { return g->model() ? g->model()->rowCount() - 1 : 0; }},
  };
  int i = 0;
  for (const auto& d : dugmeler) {
    auto* a = bar->addAction(QString::fromLatin1(d.text));
    a->setObjectName(name + QStringLiteral("Git") + QString::number(i++));
    // The target function is copied into the connection, since the dugmeler array is gone once
    // this method returns.
    connect(a, &QAction::triggered, this, [git, to = d.to] { Guarded([&] { git(to()); }); });
  }
  auto* ekle = bar->addAction(QStringLiteral("+"));
  ekle->setObjectName(name + QStringLiteral("Ekle"));
  // Adding goes through the form's ARecEkleExecute, not straight to the grid's model.
  connect(ekle, &QAction::triggered, this, [this] { Guarded([&] { ARecEkleExecute(); }); });
  auto* bilgi = new QLabel(bar);
  bilgi->setObjectName(name + QStringLiteral("Bilgi"));
  bar->addWidget(bilgi);
  // Rows count from 0 and the label from 1: row 2 of 7 shows as "3 /  7". With no rows both
  // numbers are 0.
  auto yenile = [g, bilgi] {
    const int n = g->model() ? g->model()->rowCount() : 0;
    bilgi->setText(QStringLiteral("%1 /  %2").arg(n > 0 ? g->currentRow() + 1 : 0).arg(n));
  };
  // The label is the context object of these connections, so they end with it and cannot write to
  // a destroyed label. Row changes alone are not enough: the total also changes on resets, inserts
  // and removals.
  connect(g, &DataGrid::currentRowChanged, bilgi, yenile);
  connect(g->rows(), &QAbstractItemModel::modelReset, bilgi, yenile);
  connect(g->rows(), &QAbstractItemModel::rowsInserted, bilgi, yenile);
  connect(g->rows(), &QAbstractItemModel::rowsRemoved, bilgi, yenile);
  // Fills the label once now, as no signal may come before the first change.
  yenile();
}

void TFStdDev::formAcYoksaSoyle(const QString& formClass, const QString& what, int mode, const QString& filter) {
  FormAcYoksaSoyle(formClass, what, mode, filter, this);
}

// ---------------------------------------------------------------- form definition

void TFStdDev::AFormTasAcExecute() {
  // The password is asked before the design form opens, and a refusal ends the method silently.
  // The filter limits that form to this form's name in upper case.
  if (!SistemSifresiSor()) return;
  formAcYoksaSoyle(QStringLiteral("TFFormList"), QString::fromUtf8("Form Tasarımı"), 1,
                   QStringLiteral("FORMADI=") + SQLTirnak(objectName().toUpper()));
}

void TFStdDev::AFormSilExecute() {
  // The form's design is the system's: deleting it takes the system password, as opening it.
  if (!SistemSifresiSor()) return;
  if (!Onayla(QString::fromUtf8("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"))) return;
  // The same text is shown after success and after a failure, in the second case before the error
  // is passed on.
  const QString kapat = QString::fromUtf8("Lütfen Formu Kapatıp Tekrar Açınız");
  try {
    const QString ad = SQLTirnak(objectName().toUpper());
    TNorvaneDB* db = baglantiOf(nullptr);
    // Both deletes belong to one transaction, so the form cannot lose its FORMDETAY rows and keep
    // its FORMLAR row. Commit and rollback run just when this method began the transaction; one
    // started elsewhere is left to its owner.
    const bool began = db && db->StartTrans();
    try {
      SQLCalistir(QStringLiteral("DELETE FROM FORMDETAY WHERE FORMADI=") + ad, db);
      SQLCalistir(QStringLiteral("DELETE FROM FORMLAR WHERE FORMADI=") + ad, db);
      if (began) db->CommitTrans();
    } catch (...) {
      // InTransaction is tested because the failure may already have ended the transaction. The
      // rethrow takes the error to the outer handler, which adds the reopen message.
      if (began && db->InTransaction()) db->RollbackTrans();
      throw;
    }
    // The column layout file goes after the commit, since a deleted file could not be rolled back.
    // The question is asked even when there is no file name; then nothing is removed.
    if (Onayla(QString::fromUtf8("Kolon Tasarımları da Silinsin mi ?")) && !TnmFile2.isEmpty()) QFile::remove(TnmFile2);
  } catch (...) {
    MesajGoster(kapat);
    throw;
  }
  MesajGoster(kapat);
}

void TFStdDev::btnFormBoyutlariniKaydetClick() {
  if (!Onayla(QString::fromUtf8("Form Boyutları Değiştirilecektir; Emin misiniz ?"))) return;
  const Qt::WindowStates st = windowState();
  // Stored codes are 2 for maximized, 1 for minimized and 0 for a normal window. Maximized is
  // tested first, so a window with both flags is stored as 2.
  const int ws = st & Qt::WindowMaximized ? 2 : st & Qt::WindowMinimized ? 1 : 0;
  // width() and height() are the present size without the window frame; for a maximized window
  // that is the maximized size, not the one it would be restored to.
  SQLCalistir(QStringLiteral("UPDATE FORMLAR SET WSTATE=") + QString::number(ws) + QStringLiteral(", WIDTH = ") +
              QString::number(width()) + QStringLiteral(",HEIGHT = ") + QString::number(height()) +
              QStringLiteral(" WHERE FORMADI=") + SQLTirnak(objectName()));
}

void TFStdDev::btnFormCalismaParametreleriClick() {
  if (!SistemSifresiSor()) return;
  formAcYoksaSoyle(QStringLiteral("TFConfig"), QString::fromUtf8("Form Çalışma Parametreleri"), 0,
                   FormParametreFiltresi(windowTitle()));
  ConfigHafizaTemizle();
}

// Builds the text from the list statement, then one line for the detail and one for the record
// grid, each marked open or closed, then the database and the form name. A grid whose model is not
// a DDSetModel, or has no dataset, adds no line.
QString TFStdDev::ShowSQLMetni() const {
  TDDSet* liste = ListeVeriSeti();
  QString s = komutMetni(liste);
  auto ekle = [&s](const char* label, DataGrid* grid) {
    auto* m = grid ? qobject_cast<DDSetModel*>(grid->model()) : nullptr;
    if (!m || !m->dataSet()) return;
    TDDSet* ds = m->dataSet();
    s += QLatin1Char('\n') + QString::fromLatin1(label) +
         (ds->Active() ? QStringLiteral(": (Acık) ") : QStringLiteral(": (Kapalı) ")) + komutMetni(ds);
  };
  ekle("Detay ", cxStdDGrid);
  ekle("Record ", cxStdRGrid);
  QString dbName;
  // The connection's DefaultDatabase wins; when it is empty the name comes from the underlying
  // database object. With no connection the line stays blank after "DB: ".
  if (TNorvaneDB* db = baglantiOf(liste)) dbName = db->DefaultDatabase.isEmpty() ? db->database().databaseName() : db->DefaultDatabase;
  s += QStringLiteral("\nDB: ") + dbName;
  s += QStringLiteral("\nFormName ") + objectName();
  return s;
}

void TFStdDev::AShowSQLExecute() { MesajGoster(ShowSQLMetni()); }

// ---------------------------------------------------------------- clipboard

void TFStdDev::ACopyClipExecute() {
  DataGrid* g = nullptr;
  // The page in front decides both grid and scope: the record and detail grids are copied whole,
  // the list grid with its selected rows alone.
  DataGrid::RowScope scope = DataGrid::RowScope::All;
  switch (Sayfa()) {
    case 1: g = cxStdRGrid; break;
    case 2: g = cxStdDGrid; break;
    default:
      g = cxStdGrid;
      scope = DataGrid::RowScope::Selected;
      break;
  }
  if (!g || !g->model()) return;
  const QList<GridColumn> cols = g->visibleColumns();
  if (cols.isEmpty()) return;
  // Tab-separated with the captions first, as a spreadsheet takes it (and the paste reads it).
  auto hucre = [](QString v) {
    // Tabs and line breaks inside a value would shift the cells or split the row on pasting, so
    // they become spaces, one for each character: "A\r\nB" gives "A  B".
    v.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
  };
  QStringList lines;
  QStringList head;
  for (const GridColumn& c : cols) head << hucre(c.displayCaption());
  lines << head.join(QLatin1Char('\t'));
  // The row source is asked for the scope chosen above. Its value(i) is read with the index of the
  // visible columns, so captions and cells keep the same order.
  std::unique_ptr<GridRowSource> rows = g->rowSource(scope);
  if (!rows) return;
  while (rows->next()) {
    QStringList cells;
    for (int i = 0; i < cols.size(); ++i) cells << hucre(TField::ToDisplayText(rows->value(i)));
    lines << cells.join(QLatin1Char('\t'));
  }
  // The loop ends when next() returns false, which does not tell the last row from a failure, so
  // the error text is looked at afterwards.
  if (!rows->errorString().isEmpty()) HataGoster(rows->errorString());
  // Each line, the last one too, ends in a line break. ExceldenOku drops the trailing blank line
  // this makes.
  QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList TFStdDev::SplitTabbedLine(const QString& line) {
  QStringList cells = line.split(QLatin1Char('\t'));
  // A line holds at most 50 cells; the rest of a longer line is left out.
  if (cells.size() > kEnFazlaHucre) cells = cells.mid(0, kEnFazlaHucre);
  for (QString& c : cells) c = c.left(kHucreUzunlugu);
  return cells;
}

// Tries three sources in order and takes the first hit: the field name, then a field's label, then
// a grid column's caption. So a header that is one field's name and another field's label means
// the first. Returns null for a blank header, a null dataset or no match; the grid may be null.
TField* TFStdDev::FieldByCaption(TDDSet* ds, DataGrid* grid, const QString& caption) const {
  if (!ds) return nullptr;
  const QString c = caption.trimmed();
  if (c.isEmpty()) return nullptr;
  if (TField* f = ds->FindField(c)) return f;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (!ds->Fields(i)->DisplayLabel.isEmpty() && ds->Fields(i)->DisplayLabel.compare(c, Qt::CaseInsensitive) == 0)
      return ds->Fields(i);
  // A column whose caption fits but whose field is not in the dataset does not end the search; a
  // later column with the same caption can still match.
  if (grid)
    for (const GridColumn& col : grid->columns())
      if (col.displayCaption().compare(c, Qt::CaseInsensitive) == 0)
        if (TField* f = ds->FindField(col.fieldName)) return f;
  return nullptr;
}

namespace {
// A pasted text into a field: an empty cell is no value for anything but text.
void hucreYaz(TField* f, const QString& value) {
  // Text and memo fields take an empty cell as an empty string; other types are cleared to null.
  if (value.isEmpty() && !IsStringFieldType(f->FieldType()) && !IsMemoFieldType(f->FieldType())) f->Clear();
  else f->SetValue(value);
}
}  // namespace

// Adds each pasted line as a new record through the form's normal add and save, so the usual
// checks apply. Lines are saved one by one: the first failure stops the run and the rows saved
// before it remain.
void TFStdDev::ExceldenOku() {
  if (!Onayla(QString::fromUtf8("Excelden Kolon Başlıkları ile  Hafızaya Aldığınız Satırları ") + mnuFormCaption->text() +
              QString::fromUtf8(" ne  Kopyalacaktır ; Emin misiniz ?")))
    return;
  // The page in front decides the target, whatever control holds the focus.
  const bool kayitGridi = Sayfa() == 1 && cxStdRGrid && cxStdRGrid->isVisible() && FtRec;
  DataGrid* view = kayitGridi ? cxStdRGrid : cxStdGrid;
  TDDSet* ds = kayitGridi ? FtRec : tGrid;
  if (!ds) return;
  std::unique_ptr<TDDSet> stok;
  // The stock list is opened once for the whole paste, and just when the table exists; otherwise
  // stok stays null and the stock headers below are skipped.
  if (TabloVar(QStringLiteral("STOK"))) stok = SQLSorguAc(QStringLiteral("SELECT * FROM STOK"), FSDM ? FSDM->DB : nullptr);

  // "\r\n" stands first in the pattern, so a Windows line end counts as one break and does not
  // leave an empty line between rows.
  QStringList lines = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (lines.isEmpty())
    HataGoster(QString::fromUtf8(
        "Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!"));
  // The answer decides how cells find their fields: by the captions in the first line, or by the
  // order of the visible columns.
  const bool H = Onayla(QString::fromUtf8("İlk satırda kolon başlıkları var mı?"));
  BekleGoster(QStringLiteral("Excelden Veriler Okunuyor"));
  // Declared after the wait window opens, so it closes on a normal end, on the early break and on
  // an exception.
  BekleKapatKoru kapat;

  QStringList basliklar;
  int aktarilan = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList degerler = SplitTabbedLine(lines[i]);
    if (H && i == 0) {
      basliklar = degerler;
      continue;
    }
    QList<TField*> alanlar;
    if (H) {
      QString eksik;
      for (const QString& b : basliklar) {
        TField* f = FieldByCaption(ds, view, b);
        // A header without a field still adds a null entry, keeping the list in step with the cell
        // positions. For missing headers X and Y eksik is ", [X], [Y]", and mid(1) takes off the
        // first comma.
        alanlar << f;
        if (!f) eksik += QStringLiteral(", [") + b + QLatin1Char(']');
      }
      if (!eksik.isEmpty() &&
          !Onayla(QString::fromUtf8("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?") +
                  QStringLiteral("\n\n") + eksik.mid(1)))
        HataGoster(QString::fromUtf8("Kullanıcı İsteği İle İptal Edildi."));
    }
    // Checked again for every line, because saving the previous one with KaydettenSonraKapatma set
    // can leave the record page in front.
    if (!kayitGridi && Sayfa() != 0) {
      SayfaGoster(0);  // the add of the list, not of a grid on the record page
      PCChange();
    }
    AEkleExecute();
    // AEkleExecute can return without starting an insert. The loop then ends without an error
    // message, and the lines added so far stay.
    if (ds->state() != TDDSet::dsInsert) break;  // the add did not run
    try {
      if (H) {
        // Stops at the shorter of the two lists: missing cells at the line's end leave their
        // fields as the add set them, and surplus cells are ignored.
        for (int c = 0; c < basliklar.size() && c < degerler.size(); ++c) {
          TField* f = alanlar.value(c);
          if (!f) continue;
          const QString b = basliklar[c].trimmed();
          const bool stokBasligi = b == QString::fromUtf8("Stok Adı") || b == QStringLiteral("Stok Kodu");
          if (!stokBasligi) {
            hucreYaz(f, degerler[c]);
          } else if (f->FieldName().compare(QStringLiteral("STOKID"), Qt::CaseInsensitive) == 0 && stok && stok->Active()) {
            // Both headers name the stock by its name.
            if (stok->Locate(QStringLiteral("ADI"), degerler[c], true)) f->SetValue(stok->FieldByName(QStringLiteral("STOKID"))->Value());
          }
        }
      } else {
        const QList<GridColumn> cols = view->visibleColumns();
        // Cells follow the columns as shown on screen, so moving or hiding a column changes which
        // field a cell goes to.
        for (int c = 0; c < cols.size() && c < degerler.size(); ++c)
          if (TField* f = ds->FindField(cols[c].fieldName)) hucreYaz(f, degerler[c]);
      }
      if (kayitGridi) {
        // A record grid row is posted directly; a list row goes through the form's save action,
        // with its checks and page handling.
        ds->Post();
      } else {
        KaydettenSonraKapatma = true;  // stay: the next line is added to the same list
        AKaydetExecute();
      }
      // A save can be given up without an exception, which leaves the dataset in edit. Raising
      // EAbort sends that case down the same path as a real error.
      if (ds->state() != TDDSet::dsBrowse) throw EAbort();
    } catch (const std::exception& e) {
      // The refused row is not kept half typed; the rows before it stay.
      KaydettenSonraKapatma = false;
      // Cancelling comes before the page change, so that no pending row is left when the list page
      // is shown again.
      if (ds->state() != TDDSet::dsBrowse) ds->Cancel();
      if (!kayitGridi) {
        SayfaGoster(0);
        PCChange();
      }
      // Closed by hand here so the wait window does not cover the messages; the guard calls
      // BekleKapat once more on leaving. An EAbort brings no text of its own, so just the summary
      // follows.
      BekleKapat();
      if (!dynamic_cast<const EAbort*>(&e)) HataMesaji(HataMetni(e));
      HataGosterFmt(QString::fromUtf8("%d. satır aktarılamadı; aktarım durduruldu. Aktarılan satır sayısı: %d"),
                    {i + 1, aktarilan});
    }
    ++aktarilan;
    BekleMesajiDegistir(QStringLiteral("Excelden Satırlar Alınıyor ") + QString::number(i) + QLatin1Char('/') +
                        QString::number(lines.size()));
    // Lets the window repaint and show the new progress text between rows.
    QCoreApplication::processEvents();
  }
  if (!kayitGridi && Sayfa() != 0) {
    SayfaGoster(0);
    PCChange();
  }
}

void TFStdDev::BBDosyadanOkuClick() {
  // A recordset saved in the family's XML persistence format: each of its rows goes into the
  // record dataset as a new row, the columns by name. The counter gives the key, as for a
  // typed row; read-only and calculated fields keep what the dataset gives them.
  if (!FtRec) HataGoster(QString::fromUtf8("Bu formda dosyadan okunacak kayıt tablosu yok."));
  QString dosya;
  AcDosyasiSor(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Dosyadan Oku"), dosya);
  if (dosya.isEmpty()) return;
  const TAdoXml x = TAdoXml::Oku(dosya);
  // Opened before the columns are matched below, as the fields are looked up in this dataset.
  if (!FtRec->Active()) FtRec->Open();
  QVector<TField*> alanlar;
  QString eksik;
  for (const TAdoXml::Kolon& k : x.kolonlar) {
    TField* f = FtRec->FindField(k.ad);
    if (!f) eksik += QStringLiteral(", [") + k.ad + QLatin1Char(']');
    // The first field counts as the key when the dataset takes its key from a counter; a key in
    // the file is then left out and the new row gets its own.
    const bool sayacAnahtari = f && f->Index() == 0 && FtRec->AnahtarSayactan();
    // A field that must not be written becomes null here, after the missing check, so it is
    // skipped without being listed to the user. The null entry keeps alanlar in step with the
    // file's columns.
    if (f && (f->FieldKind != fkData || f->ReadOnly || f->FieldType() == ftAutoInc || sayacAnahtari)) f = nullptr;
    alanlar << f;
  }
  if (!eksik.isEmpty() &&
      !Onayla(QString::fromUtf8("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?") +
              QStringLiteral("\n\n") + eksik.mid(1)))
    return;
  BekleGoster(QStringLiteral("Dosyadan Veriler Okunuyor"));
  BekleKapatKoru kapat;
  int aktarilan = 0;
  for (int i = 0; i < x.satirlar.size(); ++i) {
    const QVector<QVariant>& satir = x.satirlar[i];
    try {
      FtRec->Append();
      for (int c = 0; c < alanlar.size() && c < satir.size(); ++c) {
        TField* f = alanlar[c];
        if (!f) continue;
        // An invalid variant is a column the row has no value for and is stored as null; other
        // values are converted from text by the column's type in the file.
        if (!satir[c].isValid()) f->Clear();
        else f->SetValue(TAdoXml::Deger(satir[c].toString(), x.kolonlar[c].tur));
      }
      FtRec->Post();
    } catch (const std::exception& e) {
      // The refused row is not kept half filled; the rows before it stay.
      if (FtRec->state() != TDDSet::dsBrowse) FtRec->Cancel();
      BekleKapat();
      if (!dynamic_cast<const EAbort*>(&e)) HataMesaji(HataMetni(e));
      HataGosterFmt(QString::fromUtf8("%d. satır aktarılamadı; aktarım durduruldu. Aktarılan satır sayısı: %d"),
                    {i + 1, aktarilan});
    }
    ++aktarilan;
    BekleMesajiDegistir(QString::fromUtf8("Dosyadan Satırlar Alınıyor ") + QString::number(i + 1) + QLatin1Char('/') +
                        QString::number(x.satirlar.size()));
    QCoreApplication::processEvents();
  }
}

// ---------------------------------------------------------------- documents

void TFStdDev::ABelgelerExecute() {
  // The first field of the current list row is taken as the record's number; it is empty when the
  // list is closed or has no row.
  const QString N = tGrid && tGrid->Active() && !tGrid->IsEmpty() && tGrid->FieldCount() > 0 ? tGrid->Fields(0)->AsString()
                                                                                              : QString();
  // The current record's number at every opening, unless a descendant names its own.
  const QString belgeNo = FBelgeBelgeNo.isEmpty() ? N : FBelgeBelgeNo;
  QString klasor, maske;
  // Two layouts: by default a folder for each record, as BELGELER/form/125, or "00" without a
  // number; with the setting at "1" one shared folder, where a file name mask picks the record's
  // files. belgeNo shapes that mask alone; the folder of the first layout uses N.
  if (ConfigOku(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"), QStringLiteral("0")) !=
      QLatin1String("1")) {
    const QString no = klasorAdi(N).isEmpty() ? QStringLiteral("00") : klasorAdi(N);
    klasor = ProgramKlasoru(QStringLiteral("BELGELER/") + klasorAdi(objectName()) + QLatin1Char('/') + no);
  } else {
    klasor = ConfigOku(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Klasoru"), ProgramKlasoru(QStringLiteral("BELGELER")));
    // The configured folder may be written with backslashes or lack the final one; both are
    // brought to one form.
    klasor.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!klasor.endsWith(QLatin1Char('/'))) klasor += QLatin1Char('/');
    // The number is a literal prefix: its own wildcard characters match only themselves.
    QString onek;
    for (QChar c : klasorAdi(belgeNo)) {
      // Brackets make a wildcard literal: the prefix "A[1" gives the mask "A[[]1*". With no number
      // the mask is "*", which matches all files of the folder.
      if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
        onek += QLatin1Char('[') + c + QLatin1Char(']');
      else
        onek += c;
    }
    maske = onek + QLatin1Char('*');
  }
  // Tested before mkpath, so no empty folder is created when the documents form is not there.
  if (!FormKayitli(QStringLiteral("TFStdBelge"))) {
    KuruluDegil(QStringLiteral("Belgeler"));
    return;
  }
  QDir().mkpath(klasor);
  // An open documents window is used again. The name set below is the one searched for here, so
  // the next call finds the same window.
  QWidget* w = FormBul(QStringLiteral("FStdBelge"));
  if (!w) w = FormYarat(QStringLiteral("TFStdBelge"));
  w->setObjectName(QStringLiteral("FStdBelge"));
  // The values are handed over as dynamic properties before show(), and also for a window used
  // again, so it gets the present record and folder.
  w->setProperty("TableName", tGrid ? tGrid->eTableName : QString());
  w->setProperty("RecordID", N);
  w->setProperty("HedefDizin", klasor);
  w->setProperty("HdfFilterFileExt", maske);
  w->show();
  w->raise();
}

// ---------------------------------------------------------------- operations menu

void TFStdDev::bbislemPopup() {
  if (!bbislem) return;
  bool ok = false;
  // A setting that is not a number counts as 0.
  int L = ConfigOku(QStringLiteral("Genel"), QStringLiteral("Yetki Seviyesi - Servisler"), QStringLiteral("0")).trimmed().toInt(&ok);
  if (!ok) L = 0;
  // With a required level of 5, a user of level 5 sees the menu unchanged and one of level 3 gets
  // the entries containing "Servis" disabled.
  if (KullaniciSeviyesi >= L) return;
  // A std::function, because the lambda calls itself for submenus and a plain auto lambda cannot
  // name itself.
  std::function<void(QMenu*)> kapat = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->text().contains(QStringLiteral("Servis"), Qt::CaseInsensitive)) a->setEnabled(false);
      if (a->menu()) kapat(a->menu());
    }
  };
  kapat(bbislem);
}

// ---------------------------------------------------------------- small tools

void TFStdDev::elefonRehberi1Click() {
  if (!FormKayitli(QStringLiteral("TFRehber"))) {
    KuruluDegil(QStringLiteral("Telefon Rehberi"));
    return;
  }
  QPointer<QWidget> ref;
  FormModalAc(QStringLiteral("TFRehber"), ref, 0, this);
}

void TFStdDev::HesapMakinesi1Click() { HesapMakinesiAcYoksaSoyle(); }

void TFStdDev::Manual1Click() { formAcYoksaSoyle(QStringLiteral("TFManual"), QStringLiteral("Manual")); }

void TFStdDev::LanguageDesign1Click() {
  // The name is appended directly, so the folder path has to end with a separator.
  NotePadAc(ProgramKlasoru(QStringLiteral("Lng")) + objectName() + QStringLiteral(".Lng"));
}

void TFStdDev::ADilTabloExecute() { ShowLangDict(this); }

void TFStdDev::layoutDuzenle(const QString& prefix, const QString& ext) {
  if (!SistemSifresiSor()) return;
  // The file name is the prefix, the first eight characters of the form's object name and the
  // extension: "FStokListesi" with "D" and ".Lst" gives "DFStokLis.Lst". Forms that agree in those
  // eight characters share a file.
  NotePadAc(TSRKlasoru() + prefix + objectName().left(8) + ext);
}

void TFStdDev::RaporFormat1Click() { layoutDuzenle(QString(), QStringLiteral(".Lst")); }
void TFStdDev::YazdrFormat1Click() { layoutDuzenle(QString(), QStringLiteral(".Rpf")); }
void TFStdDev::DetayRaporFormu1Click() { layoutDuzenle(QStringLiteral("D"), QStringLiteral(".Lst")); }
void TFStdDev::DetayYazdrFormu1Click() { layoutDuzenle(QStringLiteral("D"), QStringLiteral(".Rpf")); }

void TFStdDev::ARaporlamaExecute() {
  if (!SifreSor(QString::fromUtf8("Rapor Tasarıma Giriş Şifresi"))) return;
  // The designer gets the statement of the grid in front; when there is no such grid, or its model
  // has no dataset, the list's statement is used.
  TDDSet* ds = nullptr;
  if (DataGrid* g = AktifGrid())
    if (auto* m = qobject_cast<DDSetModel*>(g->model())) ds = m->dataSet();
  if (!ds) ds = ListeVeriSeti();
  RaporTasarimaAc(komutMetni(ds));
}

// Called by the AfterOpen handler set in araclariKur, before the handler that was there earlier.
void TFStdDev::tDBGAfterOpen() {
  TimingTrace(QStringLiteral("Grid After Open"), 0);
}
