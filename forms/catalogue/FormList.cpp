/*
 * Builds the catalogue form over two linked datasets: tDBG holds the rows of FORMLAR, and
 * tFormDetay the FORMDETAY rows of the current one, tied by FORMADI. Static field tables give both
 * datasets their fields, from which the grid columns are then made, so fields have to be added
 * before columns. The record page's editors come from small factory methods that create a widget,
 * name it after its field and bind it through binder_. New records receive their starting values
 * in tDBGNewRecord, and cxButton1Click empties the detail rows of one form.
 */
#include "forms/catalogue/FormList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/schema/StdTables.h"
#include "core/sql/SqlRoutines.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/ui/ActionGuard.h"

namespace {

// One field of a dataset: name is plain Latin-1 and has to match the table column for its width to
// be found; label is UTF-8 and may be empty.
struct Alan {
  const char* name;
  TFieldType type;
  const char* label;
};

// The list's fields in their order; a text field is as wide as its table column, so a
// caption the table holds is never cut by the catalogue.
const Alan kAlanlar[] = {
    {"FORMADI", ftWideString, "Formun Adı"},
    {"CAPTION", ftWideString, "Formun Başlığı"},
    {"WSTATE", ftWord, "Büyüklüğü (1:Normal/2:Max)"},
    {"MAXKAYIT", ftInteger, "Max Kayıt Sayısı"},
    {"LBASLIK", ftWideString, "Liste Başlığı"},
    {"KBASLIK", ftWideString, "Kayıt Başlığı"},
    {"DBASLIK", ftWideString, "Detay Başlığı"},
    {"LGIRIS", ftWord, "Listeden Giriş"},
    {"DGIRIS", ftWord, "Detaydan Giriş"},
    {"TARIHALANI", ftWideString, "Açılıştaki Tarih Alanı"},
    {"TABALAN", ftWideString, "Grup Alanı"},
    {"TABGENISLIK", ftInteger, "Grup Genişliği"},
    {"TABSQL", ftWideString, "Grup SQL"},
    {"TABS", ftWideString, "Gruplar"},
    {"ETABLENAME", ftWideString, "Table Adı"},
    {"ECOLUMNS", ftWideString, "Alanları"},
    {"EORDER", ftWideString, "Sıralaması"},
    {"ZORUNLUALAN", ftWideString, "Zorunlu Alanlar"},
    {"ETIKETLER", ftWideString, ""},
    {"RDBDDIZAYN", ftWideMemo, ""},
    {"DBDDIZAYN", ftWideMemo, ""},
    {"WIDTH", ftInteger, ""},
    {"HEIGHT", ftInteger, ""},
    {"ETIKETPASIF", ftSmallint, ""},
    {"EFILTER", ftWideString, ""},
    {"FSCRIPT", ftWideMemo, ""},
    {"SCRIPTEVENTS", ftWideMemo, ""},
    {"CLASSNAME", ftWideString, ""},
    {"TASARIMAKTIF", ftInteger, ""},
    {"DETAYTABLO", ftWideString, ""},
    {"DETAYKEY", ftWideString, ""},
    {"MASTERKEY", ftWideString, ""},
    {"KAYITAKTIF", ftInteger, ""},
    {"TARIHARALIGI", ftInteger, ""},
};
// The fields visible in the list grid. Spelling and case must match kAlanlar exactly, because
// icinde compares case-sensitively; a name that matches nothing is silently without effect.
const char* const kListede[] = {"FORMADI", "CAPTION", "MAXKAYIT", "TARIHALANI", "TABALAN", "ETABLENAME"};

const Alan kDetayAlanlari[] = {
    {"FORMDETAYID", ftInteger, "Form Detay No"},
    {"FORMADI", ftWideString, "Form Adı"},
    {"SAHIBI", ftWideString, "Sahibi"},
    {"TABLOADI", ftWideString, "Tablo Adı"},
    {"ALANADI", ftWideString, "Alan Adı"},
    {"ALANTIPI", ftWideString, "Alan Tipi"},
    {"ALANUZUNLUK", ftInteger, "Alan Uzunluğu"},
    {"ALANETIKETI", ftWideString, "Alan Etiketi"},
    {"ETIKETUZAKLIGI", ftInteger, "Etiket Uzaklığı"},
    {"UST", ftInteger, "Üst"},
    {"SOL", ftInteger, "Sol"},
    {"YUKSEKLIK", ftInteger, "Yükseklik"},
    {"GENISLIK", ftInteger, "Genişlik"},
    {"GORUNUR", ftBoolean, "Görünür"},
    {"SIRALAMA", ftInteger, "Sıralama"},
    {"LTABLOSQL", ftWideString, "Lookup Tablo SQL"},
    {"LLISTEALANI", ftWideString, "Lookup Liste Alanı"},
    {"LKEYALANI", ftWideString, "Lookup Key Alanı"},
    {"SECIMLISTESI", ftWideString, "Seçim Listesi"},
    {"OBJEADI", ftWideString, "Obje Adı"},
    {"CLASSNAME", ftWideString, "Class Name"},
    {"PARENT", ftWideString, "Parent"},
    {"LVERIKAYNAGI", ftWideString, ""},
    {"CAPTION", ftWideString, ""},
};
// The same kind of list for the grid of detail rows, matched against kDetayAlanlari.
const char* const kKayitGridinde[] = {"TABLOADI", "ALANADI",  "ALANTIPI",     "UST",     "SOL",       "YUKSEKLIK", "GENISLIK",
                                      "GORUNUR",  "SIRALAMA", "SECIMLISTESI", "OBJEADI", "CLASSNAME", "PARENT"};

// Gives the declared size of a column, ignoring case, or 0 when the table definition has no such
// column.
int genislik(const TableDef& def, const QString& column) {
  for (const ColumnDef& c : def.columns)
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.size;
  return 0;
}

// Adds the fields in array order, which is also the order sutunlar later gives the columns. Only
// ftWideString takes its width from the table; numbers, flags and memos pass 0.
void alanlariEkle(TDDSet* ds, const TableDef& def, const Alan* begin, const Alan* end) {
  for (const Alan* a = begin; a != end; ++a) {
    const QString name = QString::fromLatin1(a->name);
    TField* f = ds->AddField(name, a->type, a->type == ftWideString ? genislik(def, name) : 0);
    f->DisplayLabel = QString::fromUtf8(a->label);
  }
}

// The array length is deduced from the argument, so the lists need neither a count nor an end
// marker.
template <size_t N>
bool icinde(const char* const (&names)[N], const QString& name) {
  for (const char* n : names)
    if (name == QLatin1String(n)) return true;
  return false;
}

// Every field a column; those the grid does not show stay in it hidden, 100 pixels wide.
template <size_t N>
void sutunlar(DataGrid* grid, TDDSet* ds, const char* const (&shown)[N]) {
  // Reads the fields the dataset has at this moment; one added after the call gets no column.
  QList<GridColumn> cols;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    GridColumn c = AlanKolonu(ds, i);
    c.visible = icinde(shown, c.fieldName);
    if (!c.visible) c.width = 100;
    cols << c;
  }
  grid->setColumns(cols);
}

}  // namespace

TFFormList::TFFormList(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FFormList"));
  setWindowTitle(QStringLiteral("Form Listesi"));
  resize(831, 645);
  tDBG->eTableName = QStringLiteral("FORMLAR");
  const Alan* const alanSonu = kAlanlar + std::size(kAlanlar);
  alanlariEkle(tDBG, StdTables::Formlar(), kAlanlar, alanSonu);
  // Needs the field to exist already, so it follows alanlariEkle. FORMADI is also the key by which
  // the detail rows find their form.
  tDBG->FieldByName(QStringLiteral("FORMADI"))->Required = true;
  sutunlar(cxStdGrid, tDBG, kListede);

  tFormDetay = new TDDSet(this);
  tFormDetay->setObjectName(QStringLiteral("tFormDetay"));
  tFormDetay->eTableName = QStringLiteral("FORMDETAY");
  // The parameter :FORMADI is named after a field of the master set on the next line, so the
  // detail rows shown belong to the current form record.
  tFormDetay->eMasterDetayFilter = QStringLiteral("FORMADI = :FORMADI");
  tFormDetay->SetMasterSource(tDBG);
  alanlariEkle(tFormDetay, StdTables::FormDetay(), kDetayAlanlari, kDetayAlanlari + std::size(kDetayAlanlari));
  dsFormDetay = new DDSetModel(tFormDetay, this);
  cxStdRGrid->setModel(dsFormDetay);
  // The record page's dataset: opened when the page comes to the front and on every scroll.
  SettRec(tFormDetay);
  sutunlar(cxStdRGrid, tFormDetay, kKayitGridinde);

  // Has to exist before the first call of metin, sayi, memo or onay, since each of them binds its
  // widget through it.
  binder_ = new FieldBinder(tDBG, this);
  auto* lay = new QVBoxLayout(Panel3);
  lay->setContentsMargins(0, 0, 0, 0);
  PCTanim = new QTabWidget(Panel3);
  PCTanim->setObjectName(QStringLiteral("PCTanim"));
  lay->addWidget(PCTanim);

  // "Genel": its many rows scroll inside the page, so the record grid and its navigator
  // below stay on a 768-pixel screen (the focused editor is scrolled into view).
  auto* genelKaydirma = new QScrollArea(PCTanim);
  genelKaydirma->setObjectName(QStringLiteral("SBGenel"));
  genelKaydirma->setWidgetResizable(true);
  genelKaydirma->setFrameShape(QFrame::NoFrame);
  auto* genel = new QWidget(genelKaydirma);
  genel->setObjectName(QStringLiteral("TSGenel"));
  genelKaydirma->setWidget(genel);
  PCTanim->addTab(genelKaydirma, QStringLiteral("Genel"));
  auto* g = new QGridLayout(genel);
  int row = 0;
  // Puts a label and its editor side by side in the current row; row is captured by reference, so
  // each ++row below moves the next pair down. The default col 0 fills columns 0 and 1, and col 2
  // fills columns 2 and 3: FORMADI and MAXKAYIT thus share row 0.
  auto satir = [&](const char* label, QWidget* w, int col = 0) {
    g->addWidget(new QLabel(QString::fromUtf8(label), genel), row, col);
    g->addWidget(w, row, col + 1);
  };
  satir("Formun Adı", metin(genel, "FORMADI"));
  satir("Max Kayıt Sayısı", sayi(genel, "MAXKAYIT"), 2);
  ++row;
  satir("Formun Başlığı", metin(genel, "CAPTION"));
  satir("Grup Genişliği", sayi(genel, "TABGENISLIK"), 2);
  ++row;
  satir("Liste Başlığı", metin(genel, "LBASLIK"));
  satir("Genişlik", sayi(genel, "WIDTH"), 2);
  ++row;
  satir("Kayıt Başlığı", metin(genel, "KBASLIK"));
  satir("Yükseklik", sayi(genel, "HEIGHT"), 2);
  ++row;
  satir("Detay Başlığı", metin(genel, "DBASLIK"));
  // A hint without an editor, so it spans both right-hand columns instead of going through satir.
  g->addWidget(new QLabel(QStringLiteral("(Gösterilecek Alan Adı)"), genel), row, 2, 1, 2);
  ++row;
  satir("Açılıştaki Tarih Alanı", metin(genel, "TARIHALANI"));
  CBTARIHARALIGI = new QComboBox(genel);
  CBTARIHARALIGI->setObjectName(QStringLiteral("CBTARIHARALIGI"));
  const char* const araliklar[] = {"Günlük", "Aylık", "Yıllık", "Bugünden AySonu", "Muh Dönemlik"};
  // The item data counts from 1, so "Günlük" carries 1 and "Muh Dönemlik" 5. Reordering the
  // captions would change the meaning of values already stored in TARIHARALIGI.
  for (int i = 0; i < 5; ++i) CBTARIHARALIGI->addItem(QString::fromUtf8(araliklar[i]), i + 1);
  binder_->bind(CBTARIHARALIGI, QStringLiteral("TARIHARALIGI"));
  satir("Tarih Aralığı", CBTARIHARALIGI, 2);
  ++row;
  satir("Grup Alanı", metin(genel, "TABALAN"));
  ++row;
  satir("Grup SQl", metin(genel, "TABSQL"));
  ++row;
  satir("Table Adı", metin(genel, "ETABLENAME"));
  ++row;
  satir("Filtresi", metin(genel, "EFILTER"));
  ++row;
  satir("Alanları", metin(genel, "ECOLUMNS"));
  ++row;
  satir("Sıralaması", metin(genel, "EORDER"));
  ++row;
  satir("Class Name", metin(genel, "CLASSNAME"));
  ++row;
  satir("Gruplar", memo(genel, "TABS"));
  satir("Zorunlu Alanlar", memo(genel, "ZORUNLUALAN"), 2);
  ++row;
  // No ++row follows at once: the WSTATE group below takes columns 2 and 3 of this same row.
  satir("Değişen Etiketler", memo(genel, "ETIKETLER"));
  RGWSTATE = new QGroupBox(QString::fromUtf8("Form Büyüklüğü"), genel);
  RGWSTATE->setObjectName(QStringLiteral("RGWSTATE"));
  auto* rl = new QGridLayout(RGWSTATE);
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(i == 0 ? QStringLiteral("Normal") : QStringLiteral("Maximum"), RGWSTATE);
    r->setObjectName(QStringLiteral("RGWSTATE%1").arg(i + 1));
    // Each button carries its own value, 1 for "Normal" and 2 for "Maximum", the same pair that
    // the WSTATE field's label spells out.
    r->setProperty("deger", i + 1);
    rl->addWidget(r, 0, i);  // two columns
  }
  binder_->bind(RGWSTATE, QStringLiteral("WSTATE"));
  g->addWidget(RGWSTATE, row, 2, 1, 2);
  ++row;
  auto* kutular = new QVBoxLayout;
  // The captions of LGIRIS and DGIRIS are worded as prohibitions: a tick, stored as 1, means that
  // entry from that list is not possible. The other three boxes name the state itself.
  CBLGIRIS = onay(genel, "LGIRIS", "Listeden Giriş Yapılamasın");
  CBDGIRIS = onay(genel, "DGIRIS", "Detay Listeden Giriş Yapılamasın");
  CBETIKETPASIF = onay(genel, "ETIKETPASIF", "Etiket Pasif");
  CBTASARIMAKTIF = onay(genel, "TASARIMAKTIF", "Tasarım Aktif");
  CBKAYITAKTIF = onay(genel, "KAYITAKTIF", "Kayıt Sayfası Aktif");
  for (QCheckBox* c : {CBLGIRIS, CBDGIRIS, CBETIKETPASIF, CBTASARIMAKTIF, CBKAYITAKTIF}) kutular->addWidget(c);
  g->addLayout(kutular, row, 0, 1, 4);

  // "Kodlar", "Metodlar"
  for (const auto& [caption, field] : {std::pair{"Kodlar", "FSCRIPT"}, std::pair{"Metodlar", "SCRIPTEVENTS"}}) {
    auto* page = new QWidget(PCTanim);
    // Gives "TSKodlar" and "TSMetodlar"; a page added to the loop needs a caption that is plain
    // Latin-1, since it is also used in the object name.
    page->setObjectName(QStringLiteral("TS") + QString::fromLatin1(caption));
    auto* pl = new QVBoxLayout(page);
    pl->addWidget(memo(page, field));
    PCTanim->addTab(page, QString::fromLatin1(caption));
  }

  // "Detay Tablo"
  auto* detay = new QWidget(PCTanim);
  detay->setObjectName(QStringLiteral("TSDetayTablo"));
  auto* d = new QGridLayout(detay);
  d->addWidget(new QLabel(QStringLiteral("Detay Tablo "), detay), 0, 1);
  d->addWidget(new QLabel(QStringLiteral("Ana Tablo "), detay), 0, 3);
  d->addWidget(new QLabel(QStringLiteral("Tablo"), detay), 1, 0);
  d->addWidget(metin(detay, "DETAYTABLO"), 1, 1);
  QLineEdit* ana = metin(detay, "ETABLENAME");
  // metin has just named it edETABLENAME, the name the editor on "Genel" already bears; a second
  // object of that name would make lookups by name ambiguous.
  ana->setObjectName(QStringLiteral("edANATABLO"));
  // The table name is edited on "Genel" only. This copy is detached from the binder, made
  // read-only and filled by the handler below.
  binder_->unbind(ana);
  ana->setReadOnly(true);
  // Shows the master table of the current record, or nothing while the dataset is closed or lacks
  // the field. With ana as context object the connection ends when the editor is destroyed.
  connect(tDBG, &TDDSet::currentChanged, ana, [this, ana] {
    TField* f = tDBG->Active() ? tDBG->FindField(QStringLiteral("ETABLENAME")) : nullptr;
    ana->setText(f ? f->AsString() : QString());
  });
  d->addWidget(ana, 1, 3);
  d->addWidget(new QLabel(QString::fromUtf8("İlişkisel Alanlar"), detay), 2, 0);
  d->addWidget(metin(detay, "DETAYKEY"), 2, 1);
  d->addWidget(new QLabel(QStringLiteral("="), detay), 2, 2);
  d->addWidget(metin(detay, "MASTERKEY"), 2, 3);
  d->setRowStretch(3, 1);
  PCTanim->addTab(detay, QStringLiteral("Detay Tablo"));

  Panel5 = new QWidget(TSR);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->hide();
  cxButton1 = new QPushButton(TSR);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->hide();
}

// The object name is the prefix "ed" plus the field name, for example edCAPTION. sayi, memo and
// onay do the same with "se", "mm" and "CB", so a bound editor can be found from its field.
QLineEdit* TFFormList::metin(QWidget* page, const char* field) {
  auto* e = new QLineEdit(page);
  e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(field));
  binder_->bind(e, QString::fromLatin1(field));
  return e;
}

QSpinBox* TFFormList::sayi(QWidget* page, const char* field) {
  auto* s = new QSpinBox(page);
  s->setObjectName(QStringLiteral("se") + QString::fromLatin1(field));
  // A spin box goes from 0 to 99 unless told otherwise and would clamp larger numbers; the range
  // is therefore set before binding. Negative values cannot be entered.
  s->setRange(0, 999999999);
  binder_->bind(s, QString::fromLatin1(field));
  return s;
}

QPlainTextEdit* TFFormList::memo(QWidget* page, const char* field) {
  auto* m = new QPlainTextEdit(page);
  m->setObjectName(QStringLiteral("mm") + QString::fromLatin1(field));
  // Tab moves on to the next editor instead of putting a tab character into the text.
  m->setTabChangesFocus(true);
  binder_->bind(m, QString::fromLatin1(field));
  return m;
}

QCheckBox* TFFormList::onay(QWidget* page, const char* field, const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), page);
  c->setObjectName(QStringLiteral("CB") + QString::fromLatin1(field));
  // 1 and 0 are the values for a ticked and an unticked box, as the fields bound this way are
  // numeric columns.
  binder_->bind(c, QString::fromLatin1(field), 1, 0);
  return c;
}

// The column change is made before the inherited FormCreate runs and is skipped when there is no
// database object. It is issued at each creation of the form; repeating it leaves the column at
// the same type.
void TFFormList::FormCreate() {
  // Older SQL Server databases hold TABSQL narrower; SQLite columns carry no length.
  if (FSDM && FSDM->DB && FSDM->DB->engine() != SqlEngine::Sqlite)
    SQLCalistirSessiz(QStringLiteral("ALTER TABLE FORMLAR ALTER COLUMN TABSQL NVARCHAR(250)"));
  TFStdDev::FormCreate();
}

// The inherited method goes first, so the values set here win where both fill the same field.
void TFFormList::tDBGNewRecord() {
  TFStdDev::tDBGNewRecord();
  TDDSet* ds = ListeVeriSeti();
  ds->FieldByName(QStringLiteral("CLASSNAME"))->SetValue(QStringLiteral("TFStdDev"));
  // The setting is text: " 500 " gives 500, while an empty or non-numeric one gives 0, because
  // toInt() returns 0 on failure.
  ds->FieldByName(QStringLiteral("MAXKAYIT"))->SetValue(ListelerdeStdKayitSayisi.trimmed().toInt());
  ds->FieldByName(QStringLiteral("TASARIMAKTIF"))->SetValue(1);
}

void TFFormList::Panel5Click() { tFormDetay->Open(); }

// Removes the detail rows of the current form record only, as the master filter limits what
// tFormDetay holds. Emptiness is tested again after each Delete, so no row count is needed, and
// the loop also ends if the dataset is closed. A refusal of the question leaves everything
// untouched.
void TFFormList::cxButton1Click() {
  if (!Onayla(QString::fromUtf8("Tüm Tasarlanan Alanlar Silinecektir ; Emin misiniz ?"))) return;
  tFormDetay->First();
  while (tFormDetay->Active() && !tFormDetay->IsEmpty()) tFormDetay->Delete();
}
