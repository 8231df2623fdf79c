/*
 * Moves print and screen settings between the computer's configuration and a form of plain text
 * fields. FormShow fills the fields, the two font buttons change only the fields, and BtnPostClick
 * writes them back. The standard output kind is apart from this: it lives in ListeCiktiTuru and is
 * not written to the configuration here. After saving, the configuration cache is emptied before
 * an open viewer is told to apply the settings. The font buttons also depend on that viewer,
 * because they borrow its font dialog.
 */
#include "forms/print/PrnSetup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "forms/textreport/Cikti.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

// These texts are the storage keys, used for both reading and writing. Changing even one accented
// letter cuts the form off from the values already stored, and FormShow would then show its
// defaults.
const QString kPrinter = QStringLiteral("Printer");
const QString kWinSat = QString::fromUtf8("Windows Çıktısında Satır Sayısı");
const QString kWinFontSize = QString::fromUtf8("Windows Çıktısındaki Font Büyüklüğü");
const QString kWinFontName = QString::fromUtf8("Windows Çıktısındaki Font Adı");
const QString kEkranFontName = QString::fromUtf8("Ekran Çıktı Font Adı");
const QString kEkranFontSize = QString::fromUtf8("Ekran Çıktı Font Büyüklüğü");
const QString kDosSat = QString::fromUtf8("DOS Çıktı Satır Sayısı");
const QString kDosKoyu = QString::fromUtf8("DOS Çıktı Koyu Yazı Komutu");
const QString kDosDar = QString::fromUtf8("DOS Çıktı Dar Yazı Modu");

QComboBox* secimli(QWidget* parent, const char* name, const QStringList& choices) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  // Typing is allowed so that a stored value outside the choices, such as 72 lines, can still be
  // shown and saved. The insert policy below keeps typed values out of the list.
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(choices);
  return c;
}

QLineEdit* kutu(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// A blank field is skipped and not stored, so clearing it and saving keeps the earlier value.
// Other texts lose their outer spaces.
void yaz(const QString& key, const QString& text) {
  if (!text.trimmed().isEmpty()) PCConfigYaz(kPrinter, key, text.trimmed());
}

// Null when no form of that name is found or when the one found is of another class; both callers
// test for it.
TFCikti* acikGoruntuleyici() { return qobject_cast<TFCikti*>(FormBul(QStringLiteral("FCikti"))); }

// The viewer's font dialog, started from font; false when cancelled or no viewer is open.
bool fontSor(QFont& font) {
  // The dialog belongs to the viewer, so without an open viewer the font buttons change nothing.
  TFCikti* v = acikGoruntuleyici();
  if (!v) return false;
  v->FD->setCurrentFont(font);
  if (DialogHost::instance().exec(v->FD) != QDialog::Accepted) return false;
  // The caller's font is replaced only after OK, so a cancel leaves it as passed in.
  font = v->FD->selectedFont();
  return true;
}

}  // namespace

TFPrnSetup::TFPrnSetup(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FPrnSetup"));
  setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));
  auto* root = new QVBoxLayout(Panel3);

  auto* win = new QGroupBox(QString::fromUtf8("Windows Yazici Çiktisi"), Panel3);
  auto* wf = new QFormLayout(win);
  WinSatS = secimli(win, "WinSatS", {"45", "50", "55", "60", "65", "70", "75", "80", "85"});
  WinFontSize = kutu(win, "WinFontSize");
  WinFontName = kutu(win, "WinFontName");
  SpeedButton2 = new QToolButton(win);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("..."));
  auto* wfn = new QHBoxLayout;
  wfn->addWidget(WinFontName, 1);
  wfn->addWidget(SpeedButton2);
  wf->addRow(QStringLiteral("Satir Sayisi"), WinSatS);
  wf->addRow(QString::fromUtf8("Font Büyüklügü"), WinFontSize);
  wf->addRow(QStringLiteral("Font Adi"), wfn);
  root->addWidget(win);

  auto* ekran = new QGroupBox(QStringLiteral("Ekran Ayarlari"), Panel3);
  auto* ef = new QFormLayout(ekran);
  EkranFontName = kutu(ekran, "EkranFontName");
  EkranFontSize = secimli(ekran, "EkranFontSize", {"7", "8", "9", "10", "11", "12", "14", "16"});
  SpeedButton1 = new QToolButton(ekran);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("..."));
  auto* efn = new QHBoxLayout;
  efn->addWidget(EkranFontName, 1);
  efn->addWidget(SpeedButton1);
  ef->addRow(QStringLiteral("Font Adi"), efn);
  ef->addRow(QString::fromUtf8("Font Büyüklügü"), EkranFontSize);
  root->addWidget(ekran);

  auto* dos = new QGroupBox(QString::fromUtf8("Dos Yazici Çiktisi"), Panel3);
  auto* df = new QFormLayout(dos);
  DosSatS = secimli(dos, "DosSatS", {"45", "47", "50", "52", "55", "57", "60"});
  DosKoyu = kutu(dos, "DosKoyu");
  DosDar = kutu(dos, "DosDar");
  df->addRow(QStringLiteral("Satir Sayisi"), DosSatS);
  df->addRow(QStringLiteral("Koyu Yazi"), DosKoyu);
  df->addRow(QStringLiteral("Dar Yazi"), DosDar);
  root->addWidget(dos);

  RGCikti = new QGroupBox(QString::fromUtf8("Standart Çikti Türü"), Panel3);
  RGCikti->setObjectName(QStringLiteral("RGCikti"));
  // The group is no visible widget; it ties the radio buttons to numbers, which is how FormShow
  // and BtnPostClick address them.
  RGCiktiItems = new QButtonGroup(this);
  auto* rl = new QVBoxLayout(RGCikti);
  int id = 0;
  for (const char* text : {"Ekran I", "Ekran II", "Excel", "Dosya"}) {
    auto* r = new QRadioButton(QString::fromLatin1(text), RGCikti);
    // The button's number is its place in the list and also the value of ListeCiktiTuru: "Ekran I"
    // is 0 and "Dosya" is 3. Reordering the texts would change what a choice means.
    RGCiktiItems->addButton(r, id++);
    rl->addWidget(r);
  }
  root->addWidget(RGCikti);

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
}

void TFPrnSetup::FormShow() {
  TFSimple::FormShow();
  // The last argument is the value shown while nothing is stored for the key. It reaches the
  // configuration only when the user saves.
  WinSatS->setCurrentText(PCConfigOku(kPrinter, kWinSat, QStringLiteral("75")));
  WinFontSize->setText(PCConfigOku(kPrinter, kWinFontSize, QStringLiteral("8")));
  WinFontName->setText(PCConfigOku(kPrinter, kWinFontName, QStringLiteral("Courier New")));
  EkranFontName->setText(PCConfigOku(kPrinter, kEkranFontName, QStringLiteral("Courier New")));
  EkranFontSize->setCurrentText(PCConfigOku(kPrinter, kEkranFontSize, QStringLiteral("9")));
  DosSatS->setCurrentText(PCConfigOku(kPrinter, kDosSat, QStringLiteral("55")));
  DosKoyu->setText(PCConfigOku(kPrinter, kDosKoyu, QStringLiteral("027014")));
  DosDar->setText(PCConfigOku(kPrinter, kDosDar, QStringLiteral("027015")));
  // A kind outside 0 to 3 has no button, so nothing is ticked and saving later leaves the kind
  // alone.
  if (QAbstractButton* b = RGCiktiItems->button(ListeCiktiTuru)) b->setChecked(true);
  WinSatS->setFocus();
}

void TFPrnSetup::BtnPostClick() {
  // The check stands before the first write, so a user with read-only rights stores nothing.
  if (YetkiIleSaltOkunur()) return TFSimple::BtnPostClick();  // refuses
  yaz(kWinSat, WinSatS->currentText());
  yaz(kWinFontSize, WinFontSize->text());
  yaz(kWinFontName, WinFontName->text());
  yaz(kEkranFontName, EkranFontName->text());
  yaz(kEkranFontSize, EkranFontSize->currentText());
  yaz(kDosSat, DosSatS->currentText());
  // The two printer commands bypass yaz: they are stored as typed, even when blank, so that a
  // command can be removed by clearing its field.
  PCConfigYaz(kPrinter, kDosKoyu, DosKoyu->text());
  PCConfigYaz(kPrinter, kDosDar, DosDar->text());
  // No choice ticked (a kind this list does not name): the run keeps its kind.
  if (RGCiktiItems->checkedId() >= 0) ListeCiktiTuru = RGCiktiItems->checkedId();
  // This has to follow the writes and precede the viewer's update, or the viewer could still read
  // old values from the cache.
  ConfigHafizaTemizle();
  if (TFCikti* v = acikGoruntuleyici()) {
    try {
      v->AyarlariUygula();
    } catch (...) {
      // The settings are saved; a viewer that cannot take them keeps its own.
    }
  }
  // The base step comes last, after the settings are stored and whether or not the viewer accepted
  // them.
  TFSimple::BtnPostClick();
}

bool TFPrnSetup::FormKeyDown(QKeyEvent* e) {
  // Enter on the main keys or the keypad is taken here, with Shift or Ctrl too; Alt+Enter goes to
  // the base form like other keys.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::AltModifier)) {
    accept();
    return true;
  }
  return TFSimple::FormKeyDown(e);
}

void TFPrnSetup::SpeedButton1Click() {
  // toInt gives 0 for text that is no number, so "abc", "0" and a negative size all start the
  // dialog at 9 points.
  QFont f(EkranFontName->text(), EkranFontSize->currentText().toInt() > 0 ? EkranFontSize->currentText().toInt() : 9);
  if (!fontSor(f)) return;
  EkranFontSize->setCurrentText(QString::number(f.pointSize()));
  EkranFontName->setText(f.family());
}

void TFPrnSetup::SpeedButton2Click() {
  // The size is a plain line edit here, so unusable text is likelier than in the screen box; it
  // gets the same fallback.
  QFont f(WinFontName->text(), WinFontSize->text().toInt() > 0 ? WinFontSize->text().toInt() : 9);
  if (!fontSor(f)) return;
  WinFontSize->setText(QString::number(f.pointSize()));
  WinFontName->setText(f.family());
}
