// TFStdAdo: the design commands of the popup menu — the definition file in the editor, the
// column widths saved into it, the columns chosen, the language file — and the small
// tools (phone book, calculator, help, manual, lira converter, the form's parameters).
#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Utils.h"
#include "forms/std/FormAcYoksaSoyle.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {
constexpr int kEnAzGenislik = 30;  // the file's default width

// A column is stored as its caption, a comma and its width, so "Tutar" at 120 becomes "Tutar,120".
// KolonDegeriCoz takes such a value apart again when the column chooser keeps an old caption.
QString kolonDegeri(const QString& caption, int width) { return caption + QLatin1Char(',') + QString::number(width); }

// save() reports failure by its return value; here it becomes a message that names the file and
// the reason.
void kaydetVeyaSoyle(IniFile& ini) {
  if (!ini.save()) HataGoster(ini.path() + QStringLiteral(" : ") + ini.errorString());
}

// A definition file read whole, or the reason it cannot be (never saved over then).
void yukle(IniFile& ini) {
  // The callers erase and rewrite sections as soon as this returns, so they rely on HataGoster
  // leaving by an exception. If it returned, a half-read file would be written back over the good
  // one.
  if (!ini.load()) HataGoster(ini.path() + QStringLiteral(" : ") + ini.errorString());
}
}  // namespace

void TFStdAdo::tasarimKomutlariniKur() {
  // The item is found by its object name, so the literal has to match that name letter for letter;
  // an item the menu lacks is skipped without a word. The slot copies fn because bagla is gone by
  // the time the action fires. The handlers can leave by an exception, which must not run through
  // Qt's signal code, hence Guarded.
  auto bagla = [this](const char* item, void (TFStdAdo::*fn)()) {
    if (QAction* a = PupM->findChild<QAction*>(QString::fromUtf8(item)))
      connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
  };
  bagla("Form Tasarım Dosyasını Aç", &TFStdAdo::ListeAlanlar1Click);
  bagla("Form Tasarımını Kaydet", &TFStdAdo::ListeAlanlarnKaydet1Click);
  bagla("Formda Gözükecek Alanları Seç", &TFStdAdo::AlanlarListedenSe1Click);
  bagla("Language Design", &TFStdAdo::LanguageDesign1Click);
  bagla("Aktif Parametreler", &TFStdAdo::AktifParametreler1Click);
  bagla("Telefon Rehberi", &TFStdAdo::elefonRehberi1Click);
  bagla("Hesap Makinesi", &TFStdAdo::HesapMakinesi1Click);
  // The manual follows the calculator.
  if (QAction* hesap = PupM->findChild<QAction*>(QStringLiteral("Hesap Makinesi"))) {
    const QList<QAction*> all = PupM->actions();
    // With the calculator last among five actions, i is 4, value(5) gives a null action and
    // insertAction then appends. With something after it, Manual goes in before that neighbour.
    const int i = int(all.indexOf(hesap));
    auto* manual = new QAction(QStringLiteral("Manual"), PupM);
    manual->setObjectName(QStringLiteral("Manual"));
    PupM->insertAction(all.value(i + 1), manual);
    connect(manual, &QAction::triggered, this, [this] { Guarded([&] { Manual1Click(); }); });
  }
  connect(SBHelp, &QToolButton::clicked, this, [this] { Guarded([&] { SBHelpClick(); }); });
  connect(btncevir, &QToolButton::clicked, this, [this] { Guarded([&] { BtncevirClick(); }); });
}

void TFStdAdo::ListeAlanlar1Click() {
  if (!SistemSifresiSor()) return;
  // The file as it is spelled on disk (the lookup ignores case), written first when
  // missing, so the editor never opens an empty new file beside it.
  const QString path = TanimDosyasi();
  // AlanlariOku is called here for its side effect of writing the missing file; the path was fixed
  // before the call and is the one handed to the editor.
  if (!QFileInfo::exists(path)) AlanlariOku();
  if (!NotePadAc(path)) HataGoster(QString::fromUtf8("Metin editörü başlatılamadı: ") + MetinEditoruKomutu());
}

void TFStdAdo::ListeAlanlarnKaydet1Click() {
  // The password is asked for when the setting is "1". The default "0" lets the widths be saved
  // without it.
  if (ConfigOku(QStringLiteral("Genel"), QString::fromUtf8("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0")) ==
          QLatin1String("1") &&
      !SistemSifresiSor())
    return;
  // The whole file is loaded before one section is replaced, so the other sections come through
  // the save unchanged.
  IniFile ini(TanimDosyasi());
  yukle(ini);
  // The section is erased first, so a column that is now hidden drops out of the file instead of
  // keeping its old line. The limit itself is left out too: with narrowest at 10, a column 10 wide
  // is not written and one 11 wide is.
  auto yaz = [&ini](DataGrid* grid, const QString& section, int narrowest) {
    ini.eraseSection(section);
    for (const GridColumn& c : grid->visibleColumns())
      if (c.width > narrowest) ini.writeString(section, c.fieldName, kolonDegeri(c.displayCaption(), c.width));
  };
  // The page on show decides which grid is saved, and the sections of the other two stay as they
  // were. A detail grid that is null or has no data set is passed over, so its saved columns are
  // not wiped by an empty grid.
  switch (Sayfa()) {
    case 0: yaz(cxDBG, QStringLiteral("Alanlar"), 10); break;
    case 2:
      if (cxDBD && gridVeriSeti(cxDBD)) yaz(cxDBD, QStringLiteral("Detay Alanlar"), 20);
      break;
    default:
      if (cxRDBD && gridVeriSeti(cxRDBD)) yaz(cxRDBD, QStringLiteral("Record Form Detay Alanlar"), 20);
      break;
  }
  kaydetVeyaSoyle(ini);
  // The form reads its columns back from the file just written, so what is on screen and what is
  // saved agree.
  AlanlariOku();
  update();
}

// Shares the grid's width among n columns; the last one takes what is left, so rounding does not
// add up. For a width of 639 and n = 4 the first three get (639 - 39) / 4 = 150, and the last gets
// 639 - 450 - 45 = 144. For 400 and n = 20 the share of 18 is lifted to 30 throughout. With n at
// zero or below the result is empty.
std::vector<int> TFStdAdo::KolonPaylari(int gridWidth, int n) {
  std::vector<int> out;
  if (n <= 0) return out;
  int sum = 0;
  for (int i = 0; i < n - 1; ++i) {
    const int w = qMax(kEnAzGenislik, (gridWidth - 39) / n);
    out.push_back(w);
    sum += w;
  }
  // Many columns do not fit: none goes under the default width, the grid scrolls.
  out.push_back(qMax(kEnAzGenislik, gridWidth - sum - 45));
  return out;
}

void TFStdAdo::AlanlarListedenSe1Click() {
  if (!SistemSifresiSor()) return;
  const QString what = QString::fromUtf8("Formda Gözükecek Alanları Seç");
  if (!FormKayitli(QStringLiteral("TFKolonD"))) return KuruluDegil(what);
  // The dialog belongs to this function and is destroyed on every way out, so the chosen names are
  // copied from its list before the end.
  std::unique_ptr<QWidget> w(FormYarat(QStringLiteral("TFKolonD")));
  auto* dlg = qobject_cast<QDialog*>(w.get());
  auto* kaynak = w->findChild<QListWidget*>(QStringLiteral("LBAlanlar"));
  auto* hedef = w->findChild<QListWidget*>(QStringLiteral("LBSecilenler"));
  // The two lists are found by object name. A registered form without them, or one that is no
  // dialog, is answered like a form that is not installed.
  if (!dlg || !kaynak || !hedef) return KuruluDegil(what);

  IniFile ini(TanimDosyasi());
  yukle(ini);
  const QString sec = QStringLiteral("Alanlar");
  const QStringList keys = ini.keys(sec);
  TDDSet* ds = ListeVeriSeti();
  QString saved;
  // A true result means the list was opened just to learn its fields; it is then closed again
  // below and its filter put back from saved. A list that was already open stays as it is.
  const bool opened = alanlariOgren(ds, saved);
  QHash<QString, QString> etiketler;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    etiketler.insert(f->FieldName().toUpper(), f->DisplayName());
    // Field names are compared without case, as in the two hashes, so a name spelled differently
    // in the file does not turn up in both lists.
    if (!keys.contains(f->FieldName(), Qt::CaseInsensitive)) kaynak->addItem(f->FieldName());
  }
  if (opened) {
    ds->Close();
    ds->eFilter = saved;
  }
  hedef->addItems(keys);
  for (const char* b : {"BtnCikar", "BtnTumunuCikar"})
    if (auto* btn = w->findChild<QPushButton*>(QString::fromLatin1(b))) btn->setEnabled(!keys.isEmpty());
  // Up to this point nothing has been changed in the definition, so leaving the dialog without
  // accepting needs no undoing.
  if (DialogHost::instance().exec(dlg) != QDialog::Accepted) return;

  QStringList secilen;
  for (int i = 0; i < hedef->count(); ++i) secilen << hedef->item(i)->text();
  QHash<QString, QString> eski;
  // The old values must be read before eraseSection, which would take the captions with it.
  for (const QString& k : keys) eski.insert(k.toUpper(), ini.readString(sec, k));
  // Widths are worked out anew for the number of chosen columns; the saved ones are not kept.
  const std::vector<int> genislik = KolonPaylari(cxDBG->width(), int(qMax<qsizetype>(1, secilen.size())));
  ini.eraseSection(sec);
  for (int i = 0; i < secilen.size(); ++i) {
    const QString& alan = secilen[i];
    QString baslik;
    int dummy = 0;
    // A column that was already in the file keeps its caption, which may have been edited by hand:
    // "Tutar,120" keeps "Tutar" and its 120 lands in dummy. A new column takes the field's display
    // name, or the bare field name when there is none. The lines are written in the order of the
    // right-hand list.
    if (eski.contains(alan.toUpper())) KolonDegeriCoz(eski.value(alan.toUpper()), baslik, dummy);
    else baslik = etiketler.value(alan.toUpper(), alan);
    ini.writeString(sec, alan, kolonDegeri(baslik, genislik[size_t(i)]));
  }
  kaydetVeyaSoyle(ini);
  AlanlariOku();
  update();
}

void TFStdAdo::LanguageDesign1Click() {
  // The language file goes by the form's object name, so each form name has a file of its own.
  NotePadAc(ProgramKlasoru(QStringLiteral("Lng")) + objectName() + QStringLiteral(".Lng"));
}

void TFStdAdo::AktifParametreler1Click() {
  if (!SistemSifresiSor()) return;
  // The parameter form is opened with a filter made from this window's title, which narrows it to
  // the parameters of this form.
  FormAcYoksaSoyle(QStringLiteral("TFConfig"), QStringLiteral("Aktif Parametreler"), 0, FormParametreFiltresi(windowTitle()),
                   this);
  // Values remembered from before the parameter form was opened are dropped, so a later ConfigOku
  // does not answer with them.
  ConfigHafizaTemizle();
}

void TFStdAdo::elefonRehberi1Click() {
  if (!SistemSifresiSor()) return;
  FormModalAcYoksaSoyle(QStringLiteral("TFRehber"), QStringLiteral("Telefon Rehberi"), this);
}

void TFStdAdo::HesapMakinesi1Click() {
  if (!SistemSifresiSor()) return;
  HesapMakinesiAcYoksaSoyle();
}

void TFStdAdo::SBHelpClick() {
  // YardimGoster is a hook that may be unset, so it is tested before it is called.
  if (!Later().YardimGoster) return KuruluDegil(QStringLiteral("Help"));
  Later().YardimGoster(objectName());
}

void TFStdAdo::Manual1Click() { FormAcYoksaSoyle(QStringLiteral("TFManual"), QStringLiteral("Manual"), 0, {}, this); }

void TFStdAdo::BtncevirClick() { FormModalAcYoksaSoyle(QStringLiteral("TFYTLCevir"), QStringLiteral("YTL Çevir"), this); }
