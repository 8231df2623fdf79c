/*
 * Shows a text report in a plain-text editor and sends its current text to a file, a printer or
 * the mail program. Goster fills the dialog and runs it modally; when the dialog is shown,
 * FormShow loads the stored settings into the font and the two edits ESS and EFB. Saving, printing
 * and mailing read the text back from M, so edits made there and reports opened with F3 are what
 * goes out. The tool buttons, function keys and menu entries lead to the same handlers. Printing
 * takes its page length and font size from ESS and EFB as they stand at that moment.
 */
#include "forms/textreport/Cikti.h"

#include <algorithm>

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/dm/SayfaBasliklari.h"
#include "core/print/DosCiktisi.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/print/DosCikti.h"
#include "forms/print/PrnSetup.h"
#include "forms/print/YaziciAyarPenceresi.h"
#include "platform/mail/MailClient.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TextFile.h"
#include "platform/print/LinePrinter.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

const QString kPrinter = QStringLiteral("Printer");

// Keys are decoded as UTF-8 because the setting names hold Turkish letters; defaults are decoded
// as Latin-1, so keep them plain ASCII.
QString ayar(const char* key, const char* def) {
  return PCConfigOku(kPrinter, QString::fromUtf8(key), QString::fromLatin1(def));
}

// The default replaces text that is not a whole number: " 75 " gives 75, "" gives def. Zero and
// negative numbers pass through, so callers check the range themselves.
int sayi(const QString& text, int def) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : def;
}

QToolButton* dugme(QToolBar* bar, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Without focus on the buttons, a click leaves the cursor and the selection in the memo.
  b->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(b);
  return b;
}

// Recognises a rule drawn under several columns: just spaces and c, with at least one of both.
// "---- ----" passes, while "--------" without a space, an empty line or a line with any other
// character does not.
bool tumuAyni(const QString& s, QChar c) {
  if (!s.contains(QLatin1Char(' ')) || !s.contains(c)) return false;
  for (QChar x : s)
    if (x != QLatin1Char(' ') && x != c) return false;
  return true;
}

// Turns a window title into a file name without an extension: "Ocak 01/02" becomes "Ocak_01_02".
// Turkish letters stay, as isLetterOrNumber accepts them, and the length stops at 60 characters.
QString dosyaAdi(QString s) {
  for (QChar& c : s)
    if (!(c.isLetterOrNumber() || c == u'-' || c == u'_')) c = u'_';
  return s.isEmpty() ? QStringLiteral("Rapor") : s.left(60);
}

}  // namespace

TFCikti::TFCikti(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FCikti"));
  setWindowTitle(QString::fromUtf8("Rapor Çiktisi"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolButton6 = dugme(ToolBar1, "ToolButton6", QStringLiteral("F1 : Kaydet"), QStringLiteral("Kaydet"));
  ToolButton9 = dugme(ToolBar1, "ToolButton9", QString::fromUtf8("F2 : Büyüt"), QString::fromUtf8("Fontu Büyüt"));
  ToolButton1 = dugme(ToolBar1, "ToolButton1", QString::fromUtf8("F3 : Aç"), QString::fromUtf8("Eski Rapor Aç"));
  ToolButton7 = dugme(ToolBar1, "ToolButton7", QStringLiteral("F4 : Grafik"), QString::fromUtf8("Windows Çiktisi"));
  ToolButton4 = dugme(ToolBar1, "ToolButton4", QStringLiteral("F5 : Text"), QString::fromUtf8("Dos Çiktisi"));
  ToolButton11 = dugme(ToolBar1, "ToolButton11", QStringLiteral("F7 EMail..."), QStringLiteral("EMail"));
  ToolButton10 = dugme(ToolBar1, "ToolButton10", QStringLiteral("F8 : Ayarlar"), QStringLiteral("Ayarlar"));
  ToolButton2 = dugme(ToolBar1, "ToolButton2", QStringLiteral("F9 : Kapat"), QStringLiteral("Raporu Kapat"));
  // A toolbar has no double-click signal, so eventFilter watches for the event and calls
  // ToolBar1DblClick.
  ToolBar1->installEventFilter(this);
  top->addWidget(ToolBar1, 1);
  WinCikti = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), this);
  WinCikti->setObjectName(QStringLiteral("WinCikti"));
  auto* wl = new QHBoxLayout(WinCikti);
  auto* ls = new QLabel(QStringLiteral("Satir"), WinCikti);
  wl->addWidget(ls);
  ESS = new QLineEdit(WinCikti);
  ESS->setObjectName(QStringLiteral("ESS"));
  ls->setBuddy(ESS);
  wl->addWidget(ESS);
  auto* lf = new QLabel(QStringLiteral("Font"), WinCikti);
  wl->addWidget(lf);
  EFB = new QLineEdit(WinCikti);
  EFB->setObjectName(QStringLiteral("EFB"));
  lf->setBuddy(EFB);
  wl->addWidget(EFB);
  top->addWidget(WinCikti);
  root->addLayout(top);
  M = new QPlainTextEdit(this);
  M->setObjectName(QStringLiteral("M"));
  // Report columns are lined up with spaces; wrapping a long line would break that alignment.
  M->setLineWrapMode(QPlainTextEdit::NoWrap);
  M->setToolTip(QString::fromUtf8("Sag tus menüsü ile fontu degistirebilirsiniz."));
  M->setStatusTip(M->toolTip());
  // This policy makes the memo emit customContextMenuRequested instead of opening its standard
  // edit menu.
  M->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->addAction(QString::fromUtf8("Fontu Degistir"), this, [this] { Guarded([this] { FontuDeitir1Click(); }); });
  PopupMenu1->addAction(QString::fromUtf8("Rapor Aç"), this, [this] { Guarded([this] { RaporA1Click(); }); });
  PopupMenu1->addAction(QStringLiteral("Kapat"), this, [this] { Kapat1Click(); });
  connect(M, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(M->mapToGlobal(p)); });
  root->addWidget(M, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  root->addWidget(StatusBar);
  FD = new QFontDialog(this);
  FD->setObjectName(QStringLiteral("FD"));

  SendMail1 = new QAction(QStringLiteral("EMail"), this);
  SendMail1->setObjectName(QStringLiteral("SendMail1"));
  // keyPressEvent has a case for F7 too. A press taken by this shortcut does not arrive there as a
  // key press, so one press starts one mail.
  SendMail1->setShortcut(QKeySequence(Qt::Key_F7));
  SendMail1->setShortcutContext(Qt::WindowShortcut);
  addAction(SendMail1);
  connect(SendMail1, &QAction::triggered, this, [this] { Guarded([this] { SendMail1Execute(); }); });

  // Wraps a handler in Guarded, because the handlers report failures through HataGoster and count
  // on it to leave the function.
  auto bind = [this](QToolButton* b, void (TFCikti::*fn)()) {
    connect(b, &QToolButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  };
  bind(ToolButton6, &TFCikti::ToolButton6Click);
  bind(ToolButton9, &TFCikti::ToolButton9Click);
  bind(ToolButton1, &TFCikti::ToolButton1Click);
  bind(ToolButton7, &TFCikti::ToolButton7Click);
  bind(ToolButton4, &TFCikti::ToolButton4Click);
  bind(ToolButton11, &TFCikti::ToolButton11Click);
  bind(ToolButton10, &TFCikti::ToolButton10Click);
  connect(ToolButton2, &QToolButton::clicked, this, &TFCikti::ToolButton2Click);
  resize(900, 600);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
}

void TFCikti::setLines(const QStringList& lines) { M->setPlainText(lines.join(QLatin1Char('\n'))); }

// The text as it is now, including the user's edits. An empty memo gives a list with one empty
// string, not an empty list.
QStringList TFCikti::lines() const { return M->toPlainText().split(QLatin1Char('\n')); }

// Sets the memo's font, with 9 points in place of a size of zero or less; QFont::pointSize gives
// -1 for a font measured in pixels, and such a value can come from fontSor.
void TFCikti::memoFontu(const QString& name, int size) {
  if (size <= 0) size = 9;
  QFont f = SabitFont(name, size);
  // Still not fixed-pitch (no monospace family at all): the system's fixed font.
  if (!QFontInfo(f).fixedPitch()) {
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(size);
  }
  M->setFont(f);
  M->document()->setDefaultFont(f);
}

// Overwrites whatever was typed into ESS and EFB; this form does not store those edits, so typed
// values last until the next call.
void TFCikti::AyarlariUygula() {
  ESS->setText(ayar("Windows Çıktısında Satır Sayısı", "75"));
  EFB->setText(ayar("Windows Çıktısındaki Font Büyüklüğü", "9"));
  memoFontu(ayar("Ekran Çıktı Font Adı", "Courier"), sayi(ayar("Ekran Çıktı Font Büyüklüğü", "9"), 9));
}

void TFCikti::FormShow() {
  ML->FormShow();
  // The flag is added to the current state so that other window state bits survive.
  setWindowState(windowState() | Qt::WindowMaximized);
  AyarlariUygula();
  M->setReadOnly(EkranCiktisiKilitli);
  M->setFocus();
}

// ---------------------------------------------------------------- F1, F2, F3

void TFCikti::ToolButton6Click() {
  // The name goes in as the suggestion and comes back as the choice; empty means that nothing was
  // chosen.
  QString name = ProgramKlasoru(QStringLiteral("Text")) + QStringLiteral("Rapor.TXT");
  KaydetDosyasiSor(QStringLiteral("Text|*.txt"), QStringLiteral("Kaydet"), name);
  if (name.isEmpty()) return;
  // "Rapor" becomes "Rapor.TXT", while a name with its own extension stays. This comes before the
  // question so that the user confirms the final name.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".TXT");
  if (!EvetHayirSor(name + QLatin1Char(' ') + DilCevir(QStringLiteral("Kaydedilsin mi ?")))) return;
  QString reason;
  // The memo's text has no line end after its last line, so one is added.
  if (!SafeFile::replace(name, (M->toPlainText() + QLatin1Char('\n')).toUtf8(), &reason))
    HataGoster(SafeFile::message(name, reason));
}

// With fromMemo the dialog starts at the memo's font; otherwise it opens with the font it last
// held, as FD lives as long as the form. An accepted font is stored, so the next AyarlariUygula
// brings it back.
void TFCikti::fontSor(bool fromMemo) {
  if (fromMemo) FD->setCurrentFont(M->font());
  if (DialogHost::instance().exec(FD) != QDialog::Accepted) return;
  const QFont f = FD->selectedFont();
  // memoFontu may put a fixed-pitch font in place of the chosen one; the settings still receive
  // the family the user picked.
  memoFontu(f.family(), f.pointSize());
  PCConfigYaz(kPrinter, QString::fromUtf8("Ekran Çıktı Font Adı"), f.family());
  PCConfigYaz(kPrinter, QString::fromUtf8("Ekran Çıktı Font Büyüklüğü"), QString::number(f.pointSize()));
}

void TFCikti::ToolButton9Click() { fontSor(true); }
void TFCikti::FontuDeitir1Click() { fontSor(false); }

void TFCikti::ToolButton1Click() { RaporA1Click(); }

void TFCikti::RaporA1Click() {
  QString name = ProgramKlasoru(QStringLiteral("Text"));
  AcDosyasiSor(QStringLiteral("Text|*.txt|Hepsi|*.*"), QString::fromUtf8("Eski Rapor Aç"), name);
  if (name.isEmpty()) return;
  TextFile::Content c;
  QString reason;
  // The two failure cases have no break: the code depends on HataGoster not returning, which also
  // keeps the old text in the memo when the read fails.
  switch (TextFile::read(name, c, &reason)) {
    case TextFile::Read::Ok: break;
    case TextFile::Read::Missing: HataGoster(QString::fromUtf8("Dosya bulunamadı: %1").arg(name));
    case TextFile::Read::Failed: HataGoster(SafeFile::message(name, reason));
  }
  setLines(TextFile::lines(c.text));
}

// ---------------------------------------------------------------- F4

void TFCikti::ToolButton7Click() {
  if (!YaziciAyarPenceresi::Sor()) return;
  // A reference, not a copy: the orientation chosen below is written into the shared setup, where
  // PrintLinesToPrinter reads it again.
  PrinterSetup& ps = PrinterSetup::current();
  const QStringList all = lines();
  int w = 0;
  // The width comes from the first 16 lines, so a wider line further down does not influence the
  // orientation questions.
  for (int k = 0; k < all.size() && k < 16; ++k) w = qMax(w, int(all[k].size()));
  const int sinir = sayi(ayar("Windows Çıktısında Yatay Baskıya Geçiş Sınırı", "105"), 105);
  // With the limit at 105, a portrait report 130 characters wide brings up the question; at
  // exactly 105 neither this question nor the next is asked.
  if (!ps.landscape && sinir < w &&
      EvetHayirSor(QString::number(w) + QStringLiteral(" : ") +
                   DilCevir(QString::fromUtf8("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"))))
    ps.landscape = true;
  // The opposite case: landscape, a width below the limit and a font under 10 points. Both
  // questions cannot appear in one run, since the width would have to be above and below the
  // limit.
  if (ps.landscape && w < sinir && sayi(EFB->text(), 9) < 10 &&
      EvetHayirSor(QString::number(w) + QStringLiteral(" : ") +
                   DilCevir(QString::fromUtf8("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "))))
    ps.landscape = false;
  // By default the lines go to PrintLinesToPrinter. The value "1" prints the memo's document
  // directly, without repeated headings and counted footers.
  if (ayar("Rich Editten Direk Yazdır", "0") != QLatin1String("1")) return PrintLinesToPrinter(all);
  QString why;
  std::unique_ptr<PrintJob> job = PrinterBackend::instance().start(ps.printer, QString::fromUtf8("Ekrandan Yazıcıya"), &why);
  if (!job) HataGoster(why);
  QPagedPaintDevice* dev = job->device();
  // The orientation has to be set before print starts painting on the device.
  dev->setPageOrientation(ps.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A clone is printed so that the layout for paper leaves the document on the screen untouched.
  std::unique_ptr<QTextDocument> doc(M->document()->clone());
  doc->setDefaultFont(M->font());
  doc->print(dev);
  if (!job->finish(&why)) HataGoster(why);
}

// Writes the lines in order and watches for a rule of dashes. The line above the rule and the rule
// itself become the heading repeated on later pages; until one is found no page break or footer is
// written. The = rule switches bold on, and it stays on until the next dash rule or page break.
void TFCikti::PrintLinesToPrinter(const QStringList& lines) {
  const PrinterSetup& ps = PrinterSetup::current();
  const bool sabit = ayar("Font Genişliğini Sabitle", "1") == QLatin1String("1");
  const QString fontAdi = ayar("Windows Çıktısındaki Font Adı", "Courier New");
  LinePrinter p;
  // Lines per page, worked out anew at each call from ESS, the orientation and what p can hold.
  auto satir = [&] {
    int l = sayi(ESS->text(), 75);
    // Scales the portrait count by the sides of an A4 sheet: 75 lines become 75 * 210 / 297 = 53
    // in landscape.
    if (ps.landscape) l = l * 210 / 297;
    // The setting caps what the sheet holds at this font: the fullest page adds the repeated
    // heading and its footer to its lines, and the footer never goes to a sheet of its own.
    const int sigar = p.linesPerPage() - 5;
    // With 60 lines on the sheet, sigar is 55 and a setting of 75 drops to 55. If sigar is zero or
    // less, the setting stands.
    if (l > 0 && sigar > 0 && l > sigar) l = sigar;
    return l;
  };
  auto boy = [&] { return sayi(EFB->text(), 9); };
  QFont f = SabitFont(fontAdi, boy(), sabit);
  f.setBold(true);
  p.setFont(f);
  QString why;
  if (!p.begin(ps.printer, windowTitle(), ps.landscape, &why)) HataGoster(why);
  // Computed after setFont and begin, because satir asks p how many lines fit. A result of 0
  // switches off both the page breaks and the last footer.
  int L = std::max(0, satir());
  // Counted, not computed from the line number: pages after the first hold three lines less,
  // so a division by the shortened count skips or repeats numbers on short pages.
  int sayfa = 0;
  QString h1, h2;
  bool baslik = false;
  const int n = int(lines.size());
  for (int i = 0; i < n; ++i) {
    const QString& s = lines[i];
    // The first page holds L lines, later ones three fewer to make room for the heading. If satir
    // gives 55 and the heading comes early, breaks fall before index 55, then with L at 52 before
    // 104 and 156.
    if (baslik && L != 0 && i != 0 && i % L == 0) {
      p.writeLine(QString());
      p.setBold(true);
      p.writeLine(QStringLiteral(" ___________"));
      // The form feed closes the page after its number; what is written next belongs to the
      // following page.
      p.writeLine(QStringLiteral(" Sayfa : ") + QString::number(++sayfa) + QStringLiteral(" \f"));
      // When just the last line remains, it is printed without the repeated heading.
      if (i != n - 1) {
        for (int k = 0; k < 3; ++k) p.writeLine(QString());
        p.writeLine(h1);
        p.writeLine(h2);
      }
      // The repeated heading is written in bold, so bold is switched off after it and before the
      // report goes on.
      p.setBold(false);
      p.setPointSize(boy());
      // A page holds at least one row of the report beside its repeated heading.
      L = std::max(1, satir() - 3);
    }
    if (baslik && tumuAyni(s, QLatin1Char('='))) p.setBold(true);
    p.writeLine(s);
    // Each dash rule replaces the stored heading, so a report with several tables repeats the
    // latest one. A rule on the first line has nothing above it and leaves h1 empty.
    if (tumuAyni(s, QLatin1Char('-'))) {
      h1 = i > 0 ? lines[i - 1] : QString();
      h2 = s;
      baslik = true;
      p.setBold(false);
      p.setPointSize(boy());
    }
  }
  // Blank lines push the last footer to the foot of the page. With 120 lines and L at 52, b is 16
  // and 34 blanks follow; with the two footer lines that makes 52.
  if (baslik && L > 0) {
    const int b = n % L;
    if (b < L - 3)
      for (int k = 0; k < L - b - 2; ++k) p.writeLine(QString());
    p.writeLine(QStringLiteral(" ___________"));
    // sayfa counts the pages closed in the loop, so the last page is one more.
    p.writeLine(QStringLiteral(" Sayfa : ") + QString::number(sayfa + 1));
  }
  if (!p.end(&why)) HataGoster(why);
}

// ---------------------------------------------------------------- F5 to F9

void TFCikti::ToolButton4Click() {
  QString printer;
  if (!TFDosCikti::Sec(QString(), printer)) return;
  // lines() builds a new list, so changes made to it during printing do not reach the memo.
  QStringList out = lines();
  DosCiktisiYazdir(out, SayfaBasligi1, SayfaBasligi2, printer);
}

void TFCikti::ToolButton5Click() { MesajGoster(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")); }

// Sends the report in the message body or, when it is too large, as an attached text file.
void TFCikti::SendMail1Execute() {
  MailMessage m;
  m.subject = windowTitle();
  const QString text = M->toPlainText();
  // The size is counted in UTF-8 bytes, not characters: 40000 letters "ş" take 80000 bytes and go
  // as an attachment. Exactly 65536 bytes still go in the body.
  if (text.toUtf8().size() > kMailGovdeSiniri) {
    // Too long for the mail program's command line: the whole report as an attachment.
    const QString path = ExportKlasoru() + dosyaAdi(windowTitle()) + QStringLiteral(".txt");
    QString reason;
    // The file must be complete before the mail program gets its path. Its name comes from the
    // title, so a later report with the same title replaces it.
    if (!SafeFile::replace(path, (text + QLatin1Char('\n')).toUtf8(), &reason)) HataGoster(SafeFile::message(path, reason));
    m.attachments << path;
  } else {
    m.body = text;
  }
  QString why;
  if (MailClient::instance().send(m, &why) != 0) HataGoster(why);
}

void TFCikti::ToolButton11Click() { SendMail1Execute(); }

// Nothing is reloaded here when the settings form closes; AyarlariUygula brings saved values into
// an open viewer.
void TFCikti::ToolButton10Click() {
  QPointer<TFPrnSetup> ref;
  FormModalAc(ref);
}

void TFCikti::ToolButton2Click() { reject(); }
void TFCikti::Kapat1Click() { reject(); }

void TFCikti::ToolBar1DblClick() {
  int d = sayi(ayar("DOS Çıktı Satır Sayısı", "55"), 55);
  // The division below uses d - 2, so 2 would divide by zero and smaller values would give a
  // negative count.
  if (d <= 2) d = 55;
  const int n = int(lines().size());
  // Whole-number division rounds down: 200 lines at 55 per page show 200 / 53 = 3, and fewer than
  // 53 lines show 0.
  MesajGoster(DilCevir(QStringLiteral("Satir Sayisi:")) + QString::number(n) + QStringLiteral("  ") +
              DilCevir(QString::fromUtf8("Yaklaşık Sayfa Sayısı:")) + QString::number(n / (d - 2)));
}

bool TFCikti::eventFilter(QObject* o, QEvent* e) {
  if (o == ToolBar1 && e->type() == QEvent::MouseButtonDblClick) {
    Guarded([this] { ToolBar1DblClick(); });
    // Returning true ends the handling of the double click; other events go on to QDialog.
    return true;
  }
  return QDialog::eventFilter(o, e);
}

// Keys are passed on as button clicks, so they run through the same Guarded wrapper as the mouse.
// F6 has no button and is wrapped here. Other keys go to QDialog, which closes on Escape.
void TFCikti::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & Qt::AltModifier) return QDialog::keyPressEvent(e);
  switch (e->key()) {
    case Qt::Key_F1: ToolButton6->click(); return;
    case Qt::Key_F2: ToolButton9->click(); return;
    case Qt::Key_F3: ToolButton1->click(); return;
    case Qt::Key_F4: ToolButton7->click(); return;
    case Qt::Key_F5: ToolButton4->click(); return;
    case Qt::Key_F6: Guarded([this] { ToolButton5Click(); }); return;
    case Qt::Key_F7: ToolButton11->click(); return;
    case Qt::Key_F8: ToolButton10->click(); return;
    case Qt::Key_F9: ToolButton2->click(); return;
    default: break;
  }
  QDialog::keyPressEvent(e);
}

// The lines must be set before exec, which returns when the viewer is closed; the dialog then goes
// with the stack frame.
void TFCikti::Goster(const QString& caption, const QStringList& lines) {
  TFCikti dlg;
  dlg.setWindowTitle(caption);
  dlg.setProperty("hostText", caption);
  dlg.setLines(lines);
  DialogHost::instance().exec(&dlg);
}
