/*
 * Shows and edits two files tied to a form name, the help text and the user's notes. Goster keeps
 * one window in tekYardim and has FormShow reload both editors when another form asks for help.
 * Each load sets a failure flag, which later decides whether that editor is read-only and whether
 * a save may touch its file. Closing asks about changed notes through kapatilabilir, while Escape
 * offers to drop them; kapat then marks the question as answered.
 */
#include "forms/help/Help.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/os/TextFile.h"
#include "platform/text/Rtf.h"
#include "platform/ui/ActionGuard.h"

namespace {
// A QPointer turns null when the window is destroyed, so Goster then makes a new one instead of
// using a dead pointer.
QPointer<TFHelp> tekYardim;

// A form name is a file name here: no folders in it.
QString dosyaAdi(const QString& s) { return BenzersizDosya::Temizle(s, QStringLiteral("_")); }
}  // namespace

TFHelp::TFHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FHelp"));
  setWindowTitle(QStringLiteral("Help"));
  resize(560, 420);
  ML = new TFormML(this);
  auto* lay = new QVBoxLayout(this);
  LDosya = new QLabel(QString::fromUtf8("DosyaAdı"), this);
  LDosya->setObjectName(QStringLiteral("LDosya"));
  lay->addWidget(LDosya);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto editor = [this](const char* name, const QString& page) {
    auto* e = new QTextEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setAcceptRichText(false);
    e->setTabChangesFocus(false);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this,
            [this, e](const QPoint& p) { PopupMenu1->popup(e->viewport()->mapToGlobal(p)); });
    PageControl1->addTab(e, page);
    return e;
  };
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  HelpText = editor("HelpText", QStringLiteral("Manual"));
  KullaniciText = editor("KullaniciText", QStringLiteral("User Notes"));
  lay->addWidget(PageControl1, 1);
  LHata = new QLabel(this);
  LHata->setObjectName(QStringLiteral("LHata"));
  LHata->setStyleSheet(QStringLiteral("color: #800000;"));
  LHata->setWordWrap(true);
  LHata->hide();
  lay->addWidget(LHata);
  auto* alt = new QHBoxLayout;
  alt->addStretch(1);
  BtnKapat = new QPushButton(QStringLiteral("&Close"), this);
  BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
  alt->addWidget(BtnKapat);
  lay->addLayout(alt);

  Kaydet1 = PopupMenu1->addAction(QStringLiteral("Kaydet"));
  Kaydet1->setObjectName(QStringLiteral("Kaydet1"));
  Kaydet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Kaydet1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Adding the action to the window as well as to the menu lets Ctrl+S work from either editor
  // while the menu is closed.
  addAction(Kaydet1);
  Yazlabilir1 = PopupMenu1->addAction(QString::fromUtf8("Yazılabilir Yap"));
  Yazlabilir1->setObjectName(QStringLiteral("Yazlabilir1"));
  connect(Kaydet1, &QAction::triggered, this, [this] { Guarded([&] { KaydetClick(); }); });
  connect(Yazlabilir1, &QAction::triggered, this, [this] { Guarded([&] { Yazlabilir1Click(); }); });
  connect(BtnKapat, &QPushButton::clicked, this, [this] { Guarded([&] { BtnKapatClick(); }); });

  ML->OnShow = [this] {
    ML->FormShow();
    FormShow();
  };
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
  ML->OnCloseQuery = [this] {
    if (kapaniyor_) return true;
    // Starts as false so that the window stays open unless kapatilabilir really returns true, also
    // when it ends in an error.
    bool ok = false;
    Guarded([&] { ok = kapatilabilir(); });
    return ok;
  };
}

// When the window already shows this form it is only raised, not reloaded, so text being typed is
// kept.
void TFHelp::Goster(const QString& formName) {
  TFHelp* h = tekYardim;
  if (h && h->isVisible()) {
    if (h->LDosya->text() == formName) {
      h->raise();
      h->activateWindow();
      return;
    }
    // Another form's help: its changed notes are asked about first.
    if (!h->kapatilabilir()) return;
  }
  if (!h) {
    h = new TFHelp;
    tekYardim = h;
  }
  h->LDosya->setText(formName);
  // A window that is already visible gets no new show event, so it is reloaded by hand; a hidden
  // one loads through ML->OnShow.
  if (h->isVisible()) h->FormShow();
  else h->show();
  h->raise();
  h->activateWindow();
}

// The path is built from the text of LDosya, so the label must hold the form's name before
// anything is loaded or saved.
QString TFHelp::YardimDosyasi() const { return ProgramKlasoru(QStringLiteral("Help")) + dosyaAdi(LDosya->text()); }
QString TFHelp::NotDosyasi() const { return YardimDosyasi() + QStringLiteral("Ek"); }

bool TFHelp::DosyaOku(const QString& path, QTextEdit* edit, QString* reason) {
  // Cleared first, so a failed read cannot leave the previous form's text under the new name. A
  // missing file counts as success, which keeps the editor usable and lets the first save create
  // the file.
  edit->clear();
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) {
    if (reason) *reason = f.errorString();
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (reason) *reason = f.errorString();
    return false;
  }
  if (Rtf::isRtf(bytes)) {
    Rtf::read(bytes, *edit->document());
    return true;
  }
  TextFile::Content c;
  if (TextFile::read(path, c, reason) == TextFile::Read::Failed) return false;
  edit->setPlainText(c.text);
  // The text is still shown, but the false result makes FormShow lock the editor, so a badly
  // decoded copy cannot replace the file.
  if (!c.decoded) {
    if (reason) *reason = QString::fromUtf8("metin çözülemedi");
    return false;
  }
  return true;
}

bool TFHelp::DosyaYaz(const QString& path, const QTextEdit* edit, QString* reason) {
  QSaveFile f(path);
  // The order matters: commit is reached only after the open and the write succeeded, and only
  // commit replaces the old file.
  if (!f.open(QIODevice::WriteOnly) || f.write(Rtf::write(*edit->document())) < 0 || !f.commit()) {
    if (reason) *reason = f.errorString();
    return false;
  }
  return true;
}

void TFHelp::FormShow() {
  // The window is reused, so a mark left from the last closing would let the next one pass without
  // asking about the notes.
  kapaniyor_ = false;
  QStringList hatalar;
  QString reason;
  yardimOkunamadi_ = !DosyaOku(YardimDosyasi(), HelpText, &reason);
  if (yardimOkunamadi_) hatalar << YardimDosyasi() + QStringLiteral(" : ") + reason;
  HelpText->setReadOnly(true);
  // Loading can mark the document as changed; the reset makes the mark stand for later edits only.
  HelpText->document()->setModified(false);
  reason.clear();
  notOkunamadi_ = !DosyaOku(NotDosyasi(), KullaniciText, &reason);
  if (notOkunamadi_) hatalar << NotDosyasi() + QStringLiteral(" : ") + reason;
  // The two files fail separately: an unreadable help text leaves the notes editable.
  KullaniciText->setReadOnly(notOkunamadi_);
  KullaniciText->document()->setModified(false);
  LHata->setText(hatalar.isEmpty() ? QString()
                                   : QString::fromUtf8("Okunamadı, salt okunur gösteriliyor: ") + hatalar.join(QLatin1String("; ")));
  LHata->setVisible(!hatalar.isEmpty());
  Yazlabilir1->setEnabled(!yardimOkunamadi_);
  PageControl1->setCurrentIndex(0);
}

bool TFHelp::yaz(const QString& path, const QTextEdit* edit) {
  QString reason;
  if (DosyaYaz(path, edit, &reason)) {
    // Cleared only after a successful write, so notes that failed to save still count as changed
    // at the next attempt to close.
    const_cast<QTextEdit*>(edit)->document()->setModified(false);
    return true;
  }
  HataMesaji(QString::fromUtf8("Kaydedilemedi: ") + path + QStringLiteral(" : ") + reason);
  return false;
}

bool TFHelp::KaydetClick() {
  if (!Onayla(QString::fromUtf8("Değişiklikler Kaydedilecektir; Emin misiniz ?"))) return false;
  // A file that failed to load keeps what it holds.
  bool ok = true;
  if (!yardimOkunamadi_) ok = yaz(YardimDosyasi(), HelpText) && ok;
  // yaz stands to the left of && so that the notes are written even when the help text could not
  // be; the other order would skip them.
  if (!notOkunamadi_) ok = yaz(NotDosyasi(), KullaniciText) && ok;
  return ok;
}

void TFHelp::Yazlabilir1Click() {
  if (yardimOkunamadi_) return;
  HelpText->setReadOnly(false);
}

// Notes that failed to load do not count as changed, so closing neither asks about them nor writes
// them.
bool TFHelp::notlarDegisti() const { return !notOkunamadi_ && KullaniciText->document()->isModified(); }

bool TFHelp::notlariKaydet() { return yaz(NotDosyasi(), KullaniciText); }

void TFHelp::kapat() {
  // Set before close(), which runs the close query at once and would otherwise ask a second time.
  kapaniyor_ = true;
  close();
}

// A refusal and a failed save both give false, so the caller keeps the window and the notes in it.
bool TFHelp::kapatilabilir() {
  if (!notlarDegisti()) return true;
  if (!Onayla(QString::fromUtf8("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
    return false;
  return notlariKaydet();
}

bool TFHelp::BtnKapatClick() {
  if (!kapatilabilir()) return false;
  kapat();
  return true;
}

// Returns true even when the user refuses to drop the notes: the key is used up and the window
// stays open.
bool TFHelp::FormKeyDown(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier) return false;
  // Esc gives the changes up, but not without a word.
  if (notlarDegisti() &&
      !Onayla(QString::fromUtf8("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilmeyecektir; Emin misiniz ?")))
    return true;
  kapat();
  return true;
}
