/*
 * The report workbench: report text is edited in a memo above, and the rows of its query are shown
 * in a grid below. The commands are actions made once and shared by the menu, the tool buttons and
 * the panel beside the grid. The query and the grid model that points to it are replaced together:
 * a new query first detaches the old model, and the columns are then built from the fields of the
 * query. Exports and printing do nothing unless the query is open. Screen font and output choices
 * are stored per computer.
 */
#include "reports/designer/RaporTas.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/config/Config.h"
#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/LaterServices.h"
#include "core/export/ExcelAktarim.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Utils.h"
#include "forms/std/DDSetRowSource.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridPrintWriter.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/designer/AlanSec.h"
#include "reports/runner/Filitre.h"

// Set by the constructor, so it names the workbench made last; the QPointer turns null when that
// one is destroyed.
QPointer<TFRaporTas> FRaporTas;

namespace {

// ".........1.........2 ... 100(A4)......11": the columns of a 110-character line.
QString cetvelMetni() {
  // Nine blocks of ten characters reach column 90. Seven dots and "100" then end at column 100,
  // and "(A4)", five dots and "1" end at 110.
  QString s;
  for (int i = 1; i <= 9; ++i) s += QStringLiteral(".........") + QString::number(i);
  return s + QStringLiteral(".......100(A4).....1");
}

// QFontInfo describes the font really found, not the one asked for. If that is proportional, the
// system's fixed font steps in at the same size, since the ruler only fits text whose characters
// are equally wide.
QFont sabitAralikli(const QString& name, int size) {
  QFont f(name, size);
  if (!QFontInfo(f).fixedPitch()) {
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(size);
  }
  return f;
}

}  // namespace

// Actions come first because the menu, tool buttons and panel are built from them. Several
// handlers use widgets made further down, which works because they read the members when triggered
// and not while being connected.
TFRaporTas::TFRaporTas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FRaporTas"));
  setWindowTitle(QStringLiteral("Rapor Tasarim "));
  FRaporTas = this;
  auto* root = new QVBoxLayout(this);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  Sistem = MainMenu->addMenu(QStringLiteral("&Sistem"));
  Sistem->setObjectName(QStringLiteral("Sistem"));
  root->setMenuBar(MainMenu);

  // Adding the action to the window as well lets its key work wherever the focus is in it. A null
  // fn means that the action is connected separately below.
  auto aksiyon = [this](const char* name, const QString& text, void (TFRaporTas::*fn)(),
                        QKeySequence key = {}) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    if (fn) connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
    return a;
  };
  auto cagri = [](TFRaporTas* t, void (TFRaporTas::*fn)(const QString&)) { (t->*fn)(QString()); };
  AYeniRapor = aksiyon("AYeniRapor", QStringLiteral("Yeni Rapora Basla"), &TFRaporTas::AYeniRaporExecute);
  ARaporSec = aksiyon("ARaporSec", QString::fromUtf8("F1 Raporu Seç"), nullptr, Qt::Key_F1);
  ASQLCalistir = aksiyon("ASQLCalistir", QString::fromUtf8("F2 SQL Çalıştır"), &TFRaporTas::SQLCalistir, Qt::Key_F2);
  ASablon = aksiyon("ASablon", QString::fromUtf8("F3 Şablonu Oluştur"), &TFRaporTas::SablonOlustur, Qt::Key_F3);
  ARaporGoster = aksiyon("ARaporGoster", QString::fromUtf8("F4 Raporu Göster"), &TFRaporTas::RaporuGoster, Qt::Key_F4);
  ATasarimKaydet = aksiyon("ATasarimKaydet", QString::fromUtf8("F5 Tasarımı Kaydet"), nullptr, Qt::Key_F5);
  ADilDegistir = aksiyon("ADilDegistir", QString::fromUtf8("F6 Dil Değiştir (EN)"), &TFRaporTas::DilDegistir, Qt::Key_F6);
  ASQLOlustur = aksiyon("ASQLOlustur", QStringLiteral("SQL Olustur"), &TFRaporTas::SQLSihirbazi);
  ABirlestir = aksiyon("ABirlestir", QString::fromUtf8("Seçili Satirlari Birlestir"), &TFRaporTas::ABirlestirExecute);
  ABuyukHarf = aksiyon("ABuyukHarf", QString::fromUtf8("Seçili Satirlari Büyük Harfe Çevir"), &TFRaporTas::ABuyukHarfExecute);
  AListeDegisiklik = aksiyon("AListeDegisiklik", QString::fromUtf8("Liste Değişiklik Yapılabilir"),
                             &TFRaporTas::AListeDegisiklikExecute);
  AFontDegistir = aksiyon("AFontDegistir", QStringLiteral("Font Degistir"), &TFRaporTas::AFontDegistirExecute);
  AEkrandaGoster = aksiyon("AEkrandaGoster", QString::fromUtf8("Çiktilari Ekranda Göster"), &TFRaporTas::AEkrandaGosterExecute);
  ADosModu = aksiyon("ADosModu", QString::fromUtf8("Çiktilari DOS Modunda Yazdir"), &TFRaporTas::ADosModuExecute);
  AXMLKaydet = aksiyon("AXMLKaydet", QStringLiteral("XML Olarak Kaydet"), &TFRaporTas::AXMLKaydetExecute);
  ATabloYapisi = aksiyon("ATabloYapisi", QString::fromUtf8("Tablo Yapısı "), &TFRaporTas::TabloYapisi);
  AAlanlariSec = aksiyon("AAlanlariSec", QString::fromUtf8("Alanları Seç"), &TFRaporTas::AAlanlariSecExecute);
  ATasarimiSakla = aksiyon("ATasarimiSakla", QString::fromUtf8("Tasarımı Kaydet"), &TFRaporTas::TasarimiSakla);
  ATasarimiAc = aksiyon("ATasarimiAc", QString::fromUtf8("Tasarımı Aç"), nullptr);
  AExcelStd = aksiyon("AExcelStd", QStringLiteral("Listeyi Excel e Gonder"), &TFRaporTas::AExcelStdExecute);
  AHTMLGonder = aksiyon("AHTMLGonder", QString::fromUtf8("Listeyi HTML Gönder"), &TFRaporTas::AHTMLGonderExecute);
  ANorvaneExcel = aksiyon("ANorvaneExcel", QStringLiteral("Norvane Excel"), &TFRaporTas::ANorvaneExcelExecute);
  AYazdir = aksiyon("AYazdir", QString::fromUtf8("Yazdır"), &TFRaporTas::AYazdirExecute);
  AOtoGenislik = aksiyon("AOtoGenislik", QString::fromUtf8("Otomatik Kolon Genişliği"), nullptr);
  ARefreshColumns = aksiyon("ARefreshColumns", QStringLiteral("Refresh Columns"), &TFRaporTas::ARefreshColumnsExecute);
  AKapat = aksiyon("AKapat", QStringLiteral("Kapat"), &TFRaporTas::AKapatExecute);
  AKapatMenu = aksiyon("AKapatMenu", QStringLiteral("Kapat"), nullptr);
  // The handlers that take a path: the dialogs ask for it.
  for (auto [a, fn] : {std::pair{ARaporSec, &TFRaporTas::RaporSec}, std::pair{ATasarimKaydet, &TFRaporTas::TasarimKaydet},
                       std::pair{ATasarimiAc, &TFRaporTas::TasarimiAc}})
    connect(a, &QAction::triggered, this, [this, fn, cagri] { Guarded([&] { cagri(this, fn); }); });
  connect(AOtoGenislik, &QAction::triggered, this, [this] { DBG->bestFitColumns(); });
  // Closes at once, whereas AKapat goes through AKapatExecute and asks first.
  connect(AKapatMenu, &QAction::triggered, this, [this] { reject(); });
  for (QAction* a : {AYeniRapor, ARaporSec, ASQLCalistir, ASablon, ARaporGoster, ATasarimKaydet, ADilDegistir})
    Sistem->addAction(a);
  Sistem->addSeparator();
  for (QAction* a : {ABirlestir, ABuyukHarf, AListeDegisiklik, AFontDegistir, AEkrandaGoster, ADosModu, AXMLKaydet,
                     ATabloYapisi, AAlanlariSec, ATasarimiSakla, ATasarimiAc})
    Sistem->addAction(a);
  Sistem->addSeparator();
  for (QAction* a : {AExcelStd, AHTMLGonder, ANorvaneExcel, AYazdir, AOtoGenislik, ARefreshColumns}) Sistem->addAction(a);
  Sistem->addSeparator();
  Sistem->addAction(AKapatMenu);

  // Tool buttons.
  auto* tools = new QHBoxLayout;
  // The default action gives the button its caption and its enabled state. Without focus of its
  // own, a click leaves the cursor in the memo.
  auto dugme = [this, tools](QAction* a, const char* name) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(a);
    b->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(b);
    return b;
  };
  dugme(AYeniRapor, "BtnYeniRapor");
  for (auto [a, n] : {std::pair{ARaporSec, "BtnF1"}, std::pair{ASQLCalistir, "BtnF2"}, std::pair{ASablon, "BtnF3"},
                      std::pair{ARaporGoster, "BtnF4"}, std::pair{ATasarimKaydet, "BtnF5"},
                      std::pair{ADilDegistir, "BtnF6"}})
    dugme(a, n);
  tools->addStretch(1);
  dugme(AKapat, "BtnKapat");
  root->addLayout(tools);

  // The title, the table combo and the switches.
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QString::fromUtf8("Rapor Başlığı"), this));
  EBaslik = new QLineEdit(this);
  EBaslik->setObjectName(QStringLiteral("EBaslik"));
  top->addWidget(EBaslik, 1);
  top->addWidget(new QLabel(QStringLiteral("Tablo"), this));
  tableCB = new QComboBox(this);
  tableCB->setObjectName(QStringLiteral("tableCB"));
  tableCB->setEditable(true);
  // Typed text is used as a table name but does not become an entry of the list on Enter.
  tableCB->setInsertPolicy(QComboBox::NoInsert);
  tableCB->setMinimumWidth(160);
  // An editable combo passes the keyboard to its line edit, so both need the filter: mouse presses
  // are taken from the combo, keys from either.
  tableCB->installEventFilter(this);
  tableCB->lineEdit()->installEventFilter(this);
  top->addWidget(tableCB);
  cb1 = new QCheckBox(QString::fromUtf8("Satır Kaydır"), this);
  cb1->setObjectName(QStringLiteral("cb1"));
  CBOto = new QCheckBox(QString::fromUtf8("Oto.Kolon Genişliği"), this);
  CBOto->setObjectName(QStringLiteral("CBOto"));
  top->addWidget(cb1);
  top->addWidget(CBOto);
  root->addLayout(top);

  auto* split = new QSplitter(Qt::Vertical, this);
  auto* ust = new QWidget(split);
  auto* ul = new QVBoxLayout(ust);
  ul->setContentsMargins(0, 0, 0, 0);
  Cetvel = new QLabel(cetvelMetni(), ust);
  Cetvel->setObjectName(QStringLiteral("Cetvel"));
  MM = new QPlainTextEdit(ust);
  MM->setObjectName(QStringLiteral("MM"));
  MM->setLineWrapMode(QPlainTextEdit::NoWrap);
  MM->setContextMenuPolicy(Qt::CustomContextMenu);
  ul->addWidget(Cetvel);
  ul->addWidget(MM, 1);
  connect(MM, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // createStandardContextMenu hands the menu to the caller, and the unique_ptr deletes it once
    // exec returns.
    std::unique_ptr<QMenu> m(MM->createStandardContextMenu());
    m->addSeparator();
    for (QAction* a : {ASQLOlustur, ABirlestir, ABuyukHarf}) m->addAction(a);
    m->exec(MM->mapToGlobal(at));
  });
  auto* alt = new QWidget(split);
  auto* al = new QVBoxLayout(alt);
  al->setContentsMargins(0, 0, 0, 0);
  DBG = new DataGrid(alt);
  DBG->setObjectName(QStringLiteral("DBG"));
  DBG->setEditable(false);
  RCLABEL = new QLabel(alt);
  RCLABEL->setObjectName(QStringLiteral("RCLABEL"));
  al->addWidget(DBG, 1);
  // The panel buttons beside the grid: the same commands as the menu, under their short
  // captions.
  auto* panel = new QWidget(alt);
  panel->setObjectName(QStringLiteral("PanelKomutlar"));
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(RCLABEL);
  pl->addStretch(1);
  // Each button triggers the shared action and differs from it only in its caption, so a command
  // keeps one handler.
  for (auto [a, name, text] :
       {std::tuple{ASQLCalistir, "BtnSQLCalistir", QString::fromUtf8("SQL Çalıştır")},
        std::tuple{ASablon, "BtnSablon", QStringLiteral("Rapor Sablonunu Hazirla")},
        std::tuple{AExcelStd, "BtnExcelStd", QStringLiteral("Excel Std")},
        std::tuple{AHTMLGonder, "BtnHTMLGonder", QString::fromUtf8("HTML Gönder")},
        std::tuple{ANorvaneExcel, "BtnNorvaneExcel", QStringLiteral("Norvane Excel")},
        std::tuple{AYazdir, "BtnYazdir", QString::fromUtf8("Yazdır")},
        std::tuple{AOtoGenislik, "BtnOtoGenislik", QString::fromUtf8("Oto Genişlik")},
        std::tuple{ARefreshColumns, "BtnRefreshColumns", QStringLiteral("Refresh Columns")}}) {
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the memo and the table combo, never to a panel button.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    pl->addWidget(b);
  }
  al->addWidget(panel);
  split->addWidget(ust);
  split->addWidget(alt);
  root->addWidget(split, 1);

  // Without wrapping, the text stays aligned with the ruler above it; wrapped lines no longer
  // match its columns.
  connect(cb1, &QCheckBox::toggled, this,
          [this](bool on) { MM->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
  connect(CBOto, &QCheckBox::toggled, this, [this](bool on) { DBG->setAutoColumnWidth(on); });
  resize(900, 680);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
  // Creation does nothing more; closing only closes the query.
  ML->OnClose = [this] {
    // The query is closed but kept, as are the grid's model and columns.
    if (q) q->Close();
  };
}

TFRaporTas::~TFRaporTas() {
  // model_ is freed with the members, while the grid, a child widget, lives until the QWidget base
  // is destroyed. Detaching keeps the grid from pointing to a deleted model in between.
  if (model_) DBG->setModel(nullptr);
}

// Restores the stored screen font for the memo and the ruler together, so their columns agree. A
// size that is no number or not above zero, such as "abc" or "0", becomes 9. A proportional font
// is replaced here by sabitAralikli.
void TFRaporTas::FormShow() {
  ML->FormShow();
  const QString name = PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Adı"), QStringLiteral("Courier"));
  bool ok = false;
  int size = PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")).toInt(&ok);
  if (!ok || size <= 0) size = 9;
  MM->setFont(sabitAralikli(name, size));
  Cetvel->setFont(MM->font());
  // Opened from a report's runner: the workbench starts on that report's file.
  if (auto* runner = qobject_cast<TFFilitre*>(ML->FCSRSender.data()); runner && !runner->TamYol().isEmpty())
    RaporSec(runner->TamYol());
  MM->setFocus();
}

void TFRaporTas::closeEvent(QCloseEvent* e) {
  if (q) q->Close();
  QDialog::closeEvent(e);
}

// Enter in the table combo starts the SQL wizard and is swallowed, so the dialog does not act on
// it too. Alt+Down and a mouse press call tableCBDropDown and are then passed on, which lets the
// combo still open its list.
bool TFRaporTas::eventFilter(QObject* o, QEvent* e) {
  if ((o == tableCB || o == tableCB->lineEdit()) && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Guarded([this] { SQLSihirbazi(); });
      return true;
    }
    if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) tableCBDropDown();
  }
  if (o == tableCB && e->type() == QEvent::MouseButtonPress) tableCBDropDown();
  return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- memo

QString TFRaporTas::IlkSatir() const { return MM->document()->firstBlock().text(); }

// An empty document still has one empty block, so that case is turned into an empty list. A memo
// holding a single line end gives two empty lines and is kept as such.
QStringList TFRaporTas::Satirlar() const {
  QStringList out;
  for (QTextBlock b = MM->document()->firstBlock(); b.isValid(); b = b.next()) out << b.text();
  if (out.size() == 1 && out.first().isEmpty()) out.clear();
  return out;
}

// setPlainText also clears the undo history, so the text before it cannot be brought back with
// undo.
void TFRaporTas::SetSatirlar(const QStringList& lines) { MM->setPlainText(lines.join(QLatin1Char('\n'))); }

// Declining leaves both memo and query as they were.
void TFRaporTas::AYeniRaporExecute() {
  if (!Onayla(QString::fromUtf8("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?"))) return;
  MM->clear();
  if (q) q->Close();
}

// Makes one line of the selected ones: "A" above "B" becomes "A B". Without a selection nothing
// happens, and the replacement can be undone.
void TFRaporTas::ABirlestirExecute() {
  QTextCursor c = MM->textCursor();
  if (!c.hasSelection()) return;
  QString s = c.selectedText();
  // The editor reports line ends of a selection as paragraph separators.
  s.replace(QChar(0x2029), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  c.insertText(s);
}

// Raises only the ASCII letters a to z, by subtracting 32: "a", 97, becomes "A", 65. Turkish
// letters stay as they are, and "i" becomes the dotless "I". The length does not change, so the
// same range can be selected again after the insert.
void TFRaporTas::ABuyukHarfExecute() {
  QTextCursor c = MM->textCursor();
  if (!c.hasSelection()) return;
  QString s = c.selectedText();
  for (QChar& ch : s)
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ch = QChar(ch.unicode() - 32);
  const int start = c.selectionStart();
  c.insertText(s);
  c.setPosition(start);
  c.setPosition(start + int(s.size()), QTextCursor::KeepAnchor);
  MM->setTextCursor(c);
}

// Cancelling changes nothing. The choice is applied to memo and ruler at once and stored under the
// two settings that FormShow reads, so it returns at the next opening.
void TFRaporTas::AFontDegistirExecute() {
  QFontDialog fd(MM->font(), this);
  fd.setObjectName(QStringLiteral("FontDialog1"));
  if (DialogHost::instance().exec(&fd) != QDialog::Accepted) return;
  const QFont f = fd.selectedFont();
  MM->setFont(f);
  Cetvel->setFont(f);
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Adı"), f.family());
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Büyüklüğü"), QString::number(f.pointSize()));
}

// Both output settings are per computer, so either one undoes the other on this computer.
void TFRaporTas::AEkrandaGosterExecute() {
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

// Turns the screen output off as well as the DOS output on. AEkrandaGoster changes only the first
// of the two settings.
void TFRaporTas::ADosModuExecute() {
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Çıktıyı Ekranda Göster"), QStringLiteral("0"));
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

// Switches editing on or off, and asks for level and password in both directions. Levels up to 6
// are refused, 7 and above go on to the password. Both checks count on HataGoster not returning.
// Rows may then be changed and added, but the delete kind is not granted.
void TFRaporTas::AListeDegisiklikExecute() {
  if (KullaniciSeviyesi <= 6) HataGoster(QStringLiteral("Yetki Seviyeni Yetersiz !"));
  if (!SistemSifresiSor()) HataGoster(QString::fromUtf8("Şifreyi Bilmiyorsunuz !"));
  const bool on = !DBG->editable();
  // Grid and query have to agree on editing. Where no query exists yet, yeniSorgu takes the state
  // over from the grid.
  if (q) q->eAllowedUpdateKinds = on ? (ukModify | ukInsert) : TUpdateKinds();
  DBG->setEditable(on);
}

// ---------------------------------------------------------------- grid

void TFRaporTas::yeniSorgu() {
  // The order is needed: the grid lets go of the model, the model is destroyed, and only then is
  // the query it points to replaced.
  if (model_) DBG->setModel(nullptr);
  model_.reset();
  q = std::make_unique<TDDSet>();
  q->setObjectName(QStringLiteral("q"));
  // A new query keeps the editing state that was switched on for the one before it.
  q->eAllowedUpdateKinds = DBG->editable() ? (ukModify | ukInsert) : TUpdateKinds();
}

// The model is made at the first call after yeniSorgu and then kept, so a later call only rebuilds
// the columns. Fields marked as not visible get no column. With the automatic width switched on,
// the widths are fitted at the end, when the new columns are in place.
void TFRaporTas::kolonlariYarat() {
  if (!q) return;
  if (!model_) {
    model_ = std::make_unique<DDSetModel>(q.get());
    DBG->setModel(model_.get());
  }
  QList<GridColumn> cols;
  for (int i = 0; i < q->FieldCount(); ++i) {
    if (q->Fields(i)->Visible) cols << AlanKolonu(q.get(), i);
  }
  DBG->setColumns(cols);
  if (CBOto->isChecked()) DBG->bestFitColumns();
}

void TFRaporTas::ARefreshColumnsExecute() { kolonlariYarat(); }

// Writes the visible columns to a file in the program folder named after the window title. A query
// that is missing or closed ends it without a message; a failed write raises an error with the
// path and the reason.
void TFRaporTas::gridDisaAktar(int format, const QString& ext) {
  if (!q || !q->Active()) return;
  const QString path = ProgramKlasoru(QString()) + BenzersizDosya::Temizle(windowTitle().trimmed(), QStringLiteral("Rapor")) + QLatin1Char('.') + ext;
  GridExportOptions options;
  options.title = windowTitle().trimmed();
  // Rows are read from the dataset itself where DDSetRowSource can serve the visible fields; when
  // it returns null, all rows of the grid are used instead.
  std::unique_ptr<GridRowSource> rows = DDSetRowSource::create(q.get(), [this] {
    QStringList f;
    for (const GridColumn& c : DBG->visibleColumns()) f << c.fieldName;
    return f;
  }());
  if (!rows) rows = DBG->rowSource(DataGrid::RowScope::All);
  QString error;
  BekleImleci();
  // Ends the wait state from its destructor, so this also happens when the export throws.
  struct Bitir {
    ~Bitir() { BeklemeBitir(); }
  } bitir;
  if (!GridExporter::exportFile(static_cast<GridExportFormat>(format), path, DBG->visibleColumns(), *rows, options, {},
                                &error))
    throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(path, error));
  // The shell opens it a moment later; nobody waits for the program it starts.
  QTimer::singleShot(1000, [path] { FileOpener::instance().open(path); });
}

void TFRaporTas::AExcelStdExecute() { gridDisaAktar(int(GridExportFormat::Xlsx), QStringLiteral("xls")); }
void TFRaporTas::AHTMLGonderExecute() { gridDisaAktar(int(GridExportFormat::Html), QStringLiteral("html")); }

void TFRaporTas::ANorvaneExcelExecute() {
  if (!q || !q->Active()) return;
  BekleImleci();
  std::vector<std::pair<TField*, bool>> kept;
  struct Geri {
    std::vector<std::pair<TField*, bool>>& k;
    ~Geri() {
      for (auto& [f, v] : k) f->Visible = true;
      BeklemeBitir();
    }
  } geri{kept};
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Fields(i);
    kept.emplace_back(f, f->Visible);
    // ListeExceleAktar receives the dataset and not the grid, so a column hidden in the grid has
    // to be passed on as an invisible field. A field without a column in the grid keeps its own
    // setting.
    if (DBG->columnIndex(f->FieldName()) >= 0 && !DBG->isColumnVisible(f->FieldName())) f->Visible = false;
  }
  ListeExceleAktar(q.get(), windowTitle());
}

// Lays the grid out as a report and shows it in a preview. The text of EBaslik is both the left
// page header and the title; an empty one prints no title text.
void TFRaporTas::AYazdirExecute() {
  if (!q || !q->Active()) return;
  GridPrintOptions link;
  link.titleFont = rpt::Font{QStringLiteral("Arial"), 12};
  link.headerLeft = EBaslik->text();
  GridPrintWriter writer(link);
  GridExportOptions options;
  options.title = EBaslik->text();
  QString error;
  {
    // The inner block ends the wait state before the modal preview opens; otherwise it would last
    // until the user closed that.
    BekleImleci();
    struct Bitir {
      ~Bitir() { BeklemeBitir(); }
    } bitir;
    auto rows = DBG->rowSource(DataGrid::RowScope::All);
    if (!GridExporter::write(writer, DBG->visibleColumns(), *rows, options, {}, &error))
      throw EError(QString::fromUtf8("Liste hazırlanamadı: ") + error);
  }
  // The preview works on the report held by writer, which is declared earlier and therefore
  // destroyed after it.
  rpt::ReportPreview preview(writer.report(), this);
  preview.setObjectName(QStringLiteral("dxStdPrinter"));
  preview.setWindowTitle(windowTitle());
  DialogHost::instance().exec(&preview);
}

// Unlike the other exports this takes all fields of the query, also those hidden in the grid, with
// the field name as caption. The file name is fixed, so each run writes to the same path.
void TFRaporTas::AXMLKaydetExecute() {
  if (!q || !q->Active()) return;
  const QString path = ProgramKlasoru(QString()) + QStringLiteral("Rapor.XML");
  QList<GridColumn> cols;
  for (int k = 0; k < q->FieldCount(); ++k) {
    GridColumn c;
    c.fieldName = c.caption = q->Fields(k)->FieldName();
    // The kind comes from the field's type, as there may be no grid column to take it from.
    c.kind = AlanSutunTuru(q->Fields(k)->FieldType());
    cols << c;
  }
  auto rows = DDSetRowSource::create(q.get(), [&] {
    QStringList f;
    for (const GridColumn& c : cols) f << c.fieldName;
    return f;
  }());
  if (!rows) rows = DBG->rowSource(DataGrid::RowScope::All);
  QString error;
  if (!GridExporter::exportFile(GridExportFormat::Xml, path, cols, *rows, GridExportOptions{}, {}, &error))
    throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(path, error));
}

// Both members are set before exec, because the dialog reads Tablo when it is shown. It writes the
// SELECT into the memo itself on acceptance, so the result needs no handling here.
void TFRaporTas::AAlanlariSecExecute() {
  TFAlanSec sec(this);
  sec.Tasarim = this;
  sec.Tablo = tableCB->currentText().trimmed();
  DialogHost::instance().exec(&sec);
}

// Asks whether or not the memo was changed; declining keeps the workbench open.
void TFRaporTas::AKapatExecute() {
  if (!Onayla(QString::fromUtf8("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?"))) return;
  reject();
}
