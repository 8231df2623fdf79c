// TFStdAdo: the definition file, the columns of the three grids and their filter edits.
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabBar>

#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "forms/std/SekmeFiltresi.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

// The colour has red in its lowest byte and blue in its third, the reverse of CSS order. 0xFF8000
// gives 00, 80, ff and so "#0080ff"; the zero fill keeps each part at two digits.
QString renkCss(unsigned bgr) {
  return QStringLiteral("#%1%2%3")
      .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Reads a key; a missing one is written with its default.
QString oku(IniFile& ini, const QString& section, const QString& key, const QString& def) {
  // The default stands in only for a missing key; a key that is present but empty is returned
  // empty. The caller has to save the file for a written default to last.
  if (ini.valueExists(section, key)) return ini.readString(section, key);
  ini.writeString(section, key, def);
  return def;
}

// Reads a key and writes what it read (the keys the file always carries).
QString okuYaz(IniFile& ini, const QString& section, const QString& key, const QString& def) {
  const QString v = ini.valueExists(section, key) ? ini.readString(section, key) : def;
  ini.writeString(section, key, v);
  return v;
}

// Seven pixels per character, held between 40 and 300: size 3 gives 40, size 20 gives 140 and size
// 50 gives 300. A field without a size gets 80.
int varsayilanGenislik(const TField* f) { return f && f->Size > 0 ? qBound(40, f->Size * 7, 300) : 80; }

}  // namespace

// Forms named FGeneric are told apart by their window title, unless creationKeys asks for the
// object name. Only the first eight characters count: the title "Stok/Depo Listesi" leads to
// Stok_Dep.tnm. Changing this rule would detach forms from the definition files they already have.
QString TFStdAdo::TanimDosyasi(bool creationKeys) const {
  QString base = objectName();
  if (!creationKeys && base.compare(QLatin1String("FGeneric"), Qt::CaseInsensitive) == 0) base = windowTitle();
  base = base.left(8);
  // A slash or backslash from a title would otherwise be taken as a folder in the path.
  base.replace(QLatin1Char('/'), QLatin1Char('_'));
  base.replace(QLatin1Char('\\'), QLatin1Char('_'));
  Paths::ensureFolder(Paths::local(QStringLiteral("Tnm")));
  // An existing file is found however it is spelled.
  return Paths::local(QStringLiteral("Tnm\\") + base + QStringLiteral(".tnm"));
}

// Splits at the first comma: "Adet,120" gives the caption Adet and width 120. Without a comma the
// whole text is read as the width, so "120" gives an empty caption and 120. A width that is not a
// whole number becomes 30.
void TFStdAdo::KolonDegeriCoz(const QString& value, QString& caption, int& width) {
  const int comma = value.indexOf(QLatin1Char(','));
  caption = comma < 0 ? QString() : value.left(comma);
  bool ok = false;
  width = (comma < 0 ? value : value.mid(comma + 1)).trimmed().toInt(&ok);
  if (!ok) width = 30;
}

// Makes the fields of a closed dataset known without fetching rows, by opening it with a condition
// no row meets. True means it was opened here, and the caller must then close it and put
// savedFilter back. False means nothing was touched and savedFilter was not set. If opening fails,
// the filter is restored here before the exception goes on.
bool TFStdAdo::alanlariOgren(TDDSet* ds, QString& savedFilter) {
  if (!ds || ds->Active() || ds->FieldCount() > 0) return false;
  savedFilter = ds->eFilter;
  ds->eFilter = QStringLiteral("1=0");
  try {
    ds->Open();
  } catch (...) {
    ds->eFilter = savedFilter;
    throw;
  }
  return true;
}

void TFStdAdo::AlanlariOku() {
  const QString path = TanimDosyasi();
  IniFile ini(path);
  // A file that cannot be read is never saved over.
  if (!ini.load()) HataGoster(path + QStringLiteral(" : ") + ini.errorString());
  TDDSet* ds = ListeVeriSeti();
  // A file without columns is one the form has not written yet (the creation keys may
  // have made it).
  if (!QFileInfo::exists(path) || ini.keys(QStringLiteral("Alanlar")).isEmpty()) {
    // The order matters: listeKolonlariniKur builds the columns from the section that tanimiYaz
    // has just filled.
    tanimiYaz(ini);
    listeKolonlariniKur(ini);
    if (!ini.save()) HataMesaji(path + QStringLiteral(" : ") + ini.errorString());
    return;
  }
  // Switched off first and on again only once the field named in the file has been found in the
  // list, so a reload cannot keep an old setting.
  TarihFiltresiAktif = false;
  cbTarihFiltreVar->hide();
  if (oku(ini, QStringLiteral("Genel"), QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("0")) == QLatin1String("1")) {
    TarihFilitrelemeAlani = oku(ini, QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH"));
    TarihFiltreAlanSaatIceriyor =
        oku(ini, QStringLiteral("Genel"), QString::fromUtf8("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
            QStringLiteral("0")) == QLatin1String("1");
    QString saved;
    const bool opened = alanlariOgren(ds, saved);
    const bool alanVar = AlanAdiGecerli(TarihFilitrelemeAlani) && ds->FindField(TarihFilitrelemeAlani);
    // The list is closed and its own filter put back before anything else uses it; with the
    // learning filter left in place it would stay empty.
    if (opened) {
      ds->Close();
      ds->eFilter = saved;
    }
    if (alanVar) {
      TarihFiltresiAktif = true;
      cbTarihFiltreVar->show();
    } else {
      MesajGoster(QString::fromUtf8("Tarih filitresi alanı listenin alanı değil: ") + TarihFilitrelemeAlani);
    }
  }
  ZorunluAlanlar = ini.keys(QStringLiteral("Zorunlu Alanlar"));
  // Has to come after the date filter settings, because filtreEditYarat reads them to decide which
  // column gets a date picker.
  listeKolonlariniKur(ini);
  CTSG = oku(ini, QString::fromUtf8("Başlık"), QString::fromUtf8("Liste Başlığı"), windowTitle());
  CTSR = oku(ini, QString::fromUtf8("Başlık"), QString::fromUtf8("Kart Başlığı"), windowTitle());
  CTSD = oku(ini, QString::fromUtf8("Başlık"), QString::fromUtf8("Detay Başlığı"), windowTitle());
  ListedenGirisYok =
      okuYaz(ini, QStringLiteral("Genel"), QStringLiteral("Listeden Bilgi Girilemesin"), QStringLiteral("0")) == QLatin1String("1");
  cxDBG->setEditable(false);

  if (!cxDBD) {
    BtnDetay->setEnabled(false);
  } else if (gridVeriSeti(cxDBD)) {
    // Read before the columns are built, but applied to the grid after them.
    DetayListedenGirisYok = okuYaz(ini, QStringLiteral("Genel"), QStringLiteral("Detay Listeden Bilgi Girilemesin"),
                                   QStringLiteral("0")) == QLatin1String("1");
    detayKolonlariniKur(ini, cxDBD, QStringLiteral("Detay Alanlar"), AdoRenk::Lacivert, DBDKolonlar, nullptr);
    cxDBD->setEditable(!DetayListedenGirisYok);
  }
  if (cxRDBD && gridVeriSeti(cxRDBD)) {
    bool wasOpen = false;
    detayKolonlariniKur(ini, cxRDBD, QStringLiteral("Record Form Detay Alanlar"), AdoRenk::Mavi, RDBDKolonlar, &wasOpen);
    const QStringList keys = ini.keys(QStringLiteral("Record Form Detay Alanlar"));
    const QString sec = QStringLiteral("Record Form Detay Parametreleri");
    // Where the file names no column, the first one becomes the edit button column and the second
    // the one that opens by itself. Both names are kept in upper case, as RDBDColEnter compares
    // against an upper-case name.
    FieldEditButton = okuYaz(ini, sec, QStringLiteral("Edit Buton Kolonu"), keys.value(0)).toUpper();
    FieldDown = okuYaz(ini, sec, QStringLiteral("Otomatik Acilacak Kolon"), keys.value(1)).toUpper();
    for (AdoKolon& k : RDBDKolonlar) k.elips = k.alan.toUpper() == FieldEditButton;
    // The record's lines are typed in their grid.
    cxRDBD->setEditable(true);
  }
  sekmeleriKur(ini);
  // One save at the end stores all the defaults that oku and okuYaz added on the way.
  if (!ini.save()) HataMesaji(path + QStringLiteral(" : ") + ini.errorString());
}

// Fills the column section from the grid as designed, or from the visible fields when it has no
// columns. It only changes ini; AlanlariOku saves it.
void TFStdAdo::tanimiYaz(IniFile& ini) {
  TDDSet* ds = ListeVeriSeti();
  QString saved;
  // Labels, sizes and the required mark come from the fields, so a closed list has to learn them
  // first.
  const bool opened = alanlariOgren(ds, saved);
  QList<GridColumn> cols = cxDBG->columns();
  if (cols.isEmpty()) {
    // An undesigned grid shows the visible fields.
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Fields(i);
      if (!f->Visible) continue;
      GridColumn c;
      c.fieldName = f->FieldName();
      c.caption = f->DisplayName();
      c.width = varsayilanGenislik(f);
      cols << c;
    }
  }
  for (const GridColumn& c : cols) {
    TField* f = ds->FindField(c.fieldName);
    // The field's own label goes before the grid caption. A field ADET labelled Adet with width 60
    // is written as "Adet,60", the form KolonDegeriCoz takes apart again.
    const QString label = f && !f->DisplayLabel.isEmpty() ? f->DisplayLabel : c.displayCaption();
    ini.writeString(QStringLiteral("Alanlar"), c.fieldName, label + QLatin1Char(',') + QString::number(c.width));
    // AlanlariOku takes only the key names of this section, so the field name must stay the key.
    if (f && f->Required) ini.writeString(QStringLiteral("Zorunlu Alanlar"), c.fieldName, c.displayCaption());
  }
  if (opened) {
    ds->Close();
    ds->eFilter = saved;
  }
}

void TFStdAdo::listeKolonlariniKur(IniFile& ini) {
  TDDSet* ds = ListeVeriSeti();
  // Clears the edits and date pickers of an earlier build but keeps SBSil. Only direct children
  // may be listed: a date picker has a line edit inside it, which is deleted along with it and
  // would then be deleted a second time.
  for (QWidget* w : PFilter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != static_cast<QWidget*>(SBSil)) delete w;
  DBGKolonlar.clear();
  QString saved;
  // Stays open until the filter edits are made, because setting up the columns, the grid and the
  // edits all look up fields by name.
  const bool opened = alanlariOgren(ds, saved);
  for (const QString& key : ini.keys(QStringLiteral("Alanlar"))) {
    AdoKolon k;
    k.alan = key;
    KolonDegeriCoz(ini.readString(QStringLiteral("Alanlar"), key), k.baslik, k.genislik);
    kolonAyarla(k, ds, true);
    DBGKolonlar.push_back(k);
  }
  gridiKur(cxDBG, DBGKolonlar, ds);
  // PMargin is the left edge of the next edit, and filtreEditYarat reads it. Widths 100 and 50
  // place edits at 13 and 114 and leave PMargin at 165.
  PMargin = 13;
  for (const AdoKolon& k : DBGKolonlar) {
    filtreEditYarat(k, ds->FindField(k.alan), k.genislik);
    PMargin += k.genislik + 1;
  }
  if (opened) {
    ds->Close();
    ds->eFilter = saved;
  }
}

// Builds the columns of a detail grid from its section, which it first fills if it is empty.
// Unlike the list, the dataset is opened here with its own filter, and only when the section has
// to be filled.
void TFStdAdo::detayKolonlariniKur(IniFile& ini, DataGrid* grid, const QString& section, unsigned titleColour,
                                   std::vector<AdoKolon>& out, bool* wasOpen) {
  TDDSet* ds = gridVeriSeti(grid);
  if (!ds) return;
  const bool open = ds->Active();
  if (wasOpen) *wasOpen = open;
  if (ini.keys(section).isEmpty()) {
    if (!open) ds->Open();
    QList<GridColumn> cols = grid->columns();
    if (cols.isEmpty())
      for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        if (!f->Visible) continue;
        GridColumn c;
        c.fieldName = f->FieldName();
        c.caption = f->DisplayName();
        c.width = varsayilanGenislik(f);
        cols << c;
      }
    for (const GridColumn& c : cols)
      ini.writeString(section, c.fieldName, c.displayCaption() + QLatin1Char(',') + QString::number(c.width));
    // Closed again only if it was closed before, so a detail already in use keeps its rows.
    if (!open) ds->Close();
  }
  out.clear();
  for (const QString& key : ini.keys(section)) {
    AdoKolon k;
    k.alan = key;
    k.baslikRenk = titleColour;
    KolonDegeriCoz(ini.readString(section, key), k.baslik, k.genislik);
    kolonAyarla(k, ds, false);
    out.push_back(k);
  }
  gridiKur(grid, out, ds);
}

void TFStdAdo::kolonAyarla(AdoKolon& k, TDDSet* ds, bool liste) {
  Q_UNUSED(liste)
  TField* f = ds ? ds->FindField(k.alan) : nullptr;
  if (!f) {
    // A column the list no longer has: shown disabled, said on the status bar.
    k.yerTutucu = true;
    // The remaining settings keep their defaults. Without a field, gridiKur makes the column
    // read-only and filtreEditYarat disables its edit.
    k.renk = AdoRenk::YerTutucu;
    DurumYaz(QString::fromUtf8("Kolon kurulamadı, alan bulunamadı: ") + k.alan, 0);
    return;
  }
  const TFieldType t = f->FieldType();
  // A field with SAAT in its name or with Tag 9 gets no date mask, even when its type is a
  // date-time.
  if (IsDateTimeFieldType(t) && !f->FieldName().toUpper().contains(QLatin1String("SAAT")) && f->Tag != 9)
    k.maske = QStringLiteral("!99/99/0000;1;_");
  k.sagaYasli = t == ftSmallint || t == ftInteger || t == ftFloat || t == ftCurrency || t == ftAutoInc ||
                t == ftLargeint || IsBcdFieldType(t);
  if (t == ftBoolean) k.mantiksal = QString::fromUtf8("Evet;Hayır");
  // First colour for every field that is not stored. A calculated column changes it to blue below,
  // while a lookup column stays yellow.
  if (f->FieldKind != fkData) k.baslikYazi = AdoRenk::Sari;
  // The background is replaced only while it is still the plain window colour, so one that was set
  // earlier wins.
  if (f->FieldKind == fkLookup && k.renk == AdoRenk::Pencere) {
    k.renk = AdoRenk::Lookup;
    k.baslikYazi = AdoRenk::Sari;
  } else if ((f->FieldKind == fkCalculated || f->FieldKind == fkInternalCalc) && k.renk == AdoRenk::Pencere) {
    k.renk = AdoRenk::Hesaplanan;
    k.baslikYazi = AdoRenk::Mavi;
  }
}

// Turns the definitions into grid columns in the order given. A definition without a field still
// gets its column, so the positions in the grid match those in cols.
void TFStdAdo::gridiKur(DataGrid* grid, const std::vector<AdoKolon>& cols, TDDSet* ds) {
  QList<GridColumn> out;
  for (const AdoKolon& k : cols) {
    TField* f = ds ? ds->FindField(k.alan) : nullptr;
    // The field's column as every grid shows it; caption and width from the definition.
    GridColumn c = f ? AlanKolonu(ds, f->Index()) : GridColumn();
    c.fieldName = k.alan;
    c.caption = k.baslik;
    c.width = k.genislik;
    c.visible = true;
    // A lookup column is changed through its key field.
    c.readOnly = !f || f->ReadOnly || (f->FieldKind != fkData && !(f->FieldKind == fkLookup && LookupAnahtari(ds, *f)));
    out << c;
  }
  // The model gets its key rule before the columns, so lookup columns do not arrive there ahead of
  // it.
  lookupBagla(grid);
  grid->setColumns(out);
}

void TFStdAdo::filtreEditYarat(const AdoKolon& k, TField* f, int width) {
  // A column has one filter edit, found by its object name. A leftover of that name would make
  // FiltreEdit return the wrong one.
  delete PFilter->findChild<QWidget*>(k.alan, Qt::FindDirectChildrenOnly);
  auto* e = new QLineEdit(PFilter);
  e->setObjectName(k.alan);
  e->setGeometry(PMargin, 5, width + 1, 22);
  e->setFrame(false);
  // Only stored and lookup fields can be searched. A calculated value is worked out on the client,
  // so the database has no column to filter by.
  const bool acik = f && (f->FieldKind == fkData || f->FieldKind == fkLookup);
  e->setEnabled(acik);
  e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; } QLineEdit:disabled { background: palette(button); }")
                       .arg(renkCss(k.yerTutucu ? AdoRenk::YerTutucu : AdoRenk::Filtre)));
  if (f && IsDateTimeFieldType(f->FieldType()) && width > 55) e->setProperty("Tag", 99);
  if (acik) e->setToolTip(QString::fromUtf8("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + k.alan);
  e->show();
  if (acik && AP == 0 && TarihFiltresiAktif && k.alan.toUpper() == TarihFilitrelemeAlani.toUpper()) {
    e->setText(Clock::today().toString(QStringLiteral("dd.MM.yyyy")));
    auto* dtp = new QDateEdit(Clock::today(), PFilter);
    // The prefix keeps the picker apart from the edit of the same column. filtreleriYerlestir and
    // TarihSecici find it by this name, so all three must change together.
    dtp->setObjectName(QStringLiteral("dtp") + k.alan);
    dtp->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtp->setCalendarPopup(true);
    dtp->setGeometry(e->geometry());
    dtp->setEnabled(e->isEnabled());
    dtp->setVisible(cbTarihFiltreVar->isChecked());
    // Picker and edit share one rectangle. The picker has to lie on top to be reachable while the
    // check box shows it.
    dtp->raise();
    connect(dtp, &QDateEdit::editingFinished, this, [this] { Guarded([&] { dtpEFiltreCloseUp(); }); });
  }
}

void TFStdAdo::filtreleriYerlestir() {
  // The edits follow their columns as they are resized and scrolled.
  GridHeader* h = cxDBG->header();
  if (!h || !cxDBG->isVisible()) return;
  // Turns a position in the grid's viewport into one in PFilter. With the viewport at 20 and
  // PFilter at 5, x0 is 15, and a column at 100 puts its edit at 115. mapTo needs TSG to be a
  // parent of the viewport at some level.
  const int x0 = cxDBG->view()->viewport()->mapTo(TSG, QPoint(0, 0)).x() - PFilter->x();
  for (const AdoKolon& k : DBGKolonlar) {
    const int logical = cxDBG->columnIndex(k.alan);
    if (logical < 0) continue;
    // The section position already includes scrolling and is negative for a column moved out on
    // the left, so its edit slides out with it. The extra pixel matches the width filtreEditYarat
    // uses.
    const QRect r(x0 + h->sectionViewportPosition(logical), 5, h->sectionSize(logical) + 1, 22);
    for (QWidget* w : {static_cast<QWidget*>(FiltreEdit(k.alan)),
                       PFilter->findChild<QWidget*>(QStringLiteral("dtp") + k.alan, Qt::FindDirectChildrenOnly)})
      if (w) w->setGeometry(r);
  }
}

// Names are compared here one by one because findChild tells upper and lower case apart. Returns
// null when the column has no edit.
QLineEdit* TFStdAdo::FiltreEdit(const QString& field) const {
  for (QLineEdit* e : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
    if (e->objectName().compare(field, Qt::CaseInsensitive) == 0) return e;
  return nullptr;
}

// Null when the date filter is off or no picker was made, so callers must test the result.
QDateEdit* TFStdAdo::TarihSecici() const {
  if (!TarihFiltresiAktif) return nullptr;
  return PFilter->findChild<QDateEdit*>(QStringLiteral("dtp") + TarihFilitrelemeAlani, Qt::FindDirectChildrenOnly);
}

void TFStdAdo::sekmeleriKur(IniFile& ini) {
  const QString sec = QStringLiteral("Ilk Formdaki Tab Ayarlari");
  const QString alan = okuYaz(ini, sec, QStringLiteral("Tab de kullanilacak Alan"), QString());
  const int w = oku(ini, sec, QStringLiteral("Tab Genisligi"), QStringLiteral("0")).trimmed().toInt();
  // Zero stands for tabs that share the whole width. Text that is not a number reads as 0 and ends
  // there too, as does 1, while 120 gives tabs of 120 pixels.
  TabGenisligi = w < 2 ? 0 : w;
  // Removing and adding tabs changes the current one, and its signal would reach the form while
  // the strip is half built. The block lasts until the method returns, so selecting the first tab
  // at the end is silent too.
  QSignalBlocker block(TabG);
  while (TabG->count()) TabG->removeTab(0);
  TabG->hide();
  // Cleared before the checks, so each early return leaves the form without a tab field and with
  // the strip hidden.
  FilitrelemeAlani.clear();
  if (alan.trimmed().isEmpty()) return;
  TDDSet* ds = ListeVeriSeti();
  QString saved;
  const bool opened = alanlariOgren(ds, saved);
  const bool alanVar = AlanAdiGecerli(alan.trimmed()) && ds->FindField(alan.trimmed());
  if (opened) {
    ds->Close();
    ds->eFilter = saved;
  }
  if (!alanVar) {
    MesajGoster(QString::fromUtf8("Sekme alanı listenin alanı değil: ") + alan);
    return;
  }
  FilitrelemeAlani = alan.trimmed();
  QStringList captions;
  // A query in the file takes the place of the numbered captions. It is read without a default, so
  // a missing one is not written to the file.
  const QString sql = ini.readString(sec, QStringLiteral("SQL"));
  if (!sql.trimmed().isEmpty()) {
    QString hata;
    captions = SekmeSorgusuOku(sql.trimmed(), nullptr, &hata);
    if (!hata.isEmpty()) DurumYaz(hata, 0);
  } else {
    // Gaps are skipped and each caption keeps its own number: key 3 with the text Depo becomes "&3
    // Depo", even when 1 and 2 are missing. The & makes the digit after it the shortcut.
    for (int i = 1; i <= 100; ++i) {
      const QString v = ini.readString(sec, QString::number(i));
      if (!v.isEmpty()) captions << QStringLiteral("&") + QString::number(i) + QLatin1Char(' ') + v;
    }
  }
  // A query without rows leaves the strip hidden.
  if (captions.isEmpty() && !sql.trimmed().isEmpty()) return;
  // The tab for all records comes before the captions and is the one selected at the start. With
  // no query and no numbered captions it is the only tab.
  TabG->addTab(QStringLiteral("&0 HEPSI"));
  for (const QString& c : captions) TabG->addTab(c);
  TabG->setExpanding(TabGenisligi == 0);
  TabG->setStyleSheet(TabGenisligi ? QStringLiteral("QTabBar::tab { width: %1px; }").arg(TabGenisligi) : QString());
  TabG->setFixedHeight(24);
  TabG->setCurrentIndex(0);
  TabG->show();
}

void TFStdAdo::CaptionKaydet() { FormAdiKaydet(windowTitle()); }
