/*
 * Builds the dictionary editing window and runs the long operations behind its menu: collecting
 * words from forms, XML export and import, merging entries, online translation, and exchange with
 * a remote dictionary. The list shows LANGDICT of the setup database, while tServer opens the
 * table of the same name on another connection, one key at a time. Operations on selected rows
 * take bookmarks first, then visit them one by one under a loading form that lets the user stop
 * between rows. Errors inside those loops are kept as text and shown only after the loading form
 * is gone, with "-" standing for a silent abort. Handlers work on tGrid when it is set and on tDBG
 * otherwise.
 */
#include "forms/lang/LangDictEditor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dialogs/LoadingForm.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/lang/Cevir.h"
#include "core/lang/DelimitedText.h"
#include "core/lang/LangDict.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/lang/AdoXml.h"
#include "forms/lang/LangDictAktarim.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

const char* const kXmlFiltresi = "XML Data (*.xml)|*.xml";
// The translated columns the remote dictionary exchanges, in this order.
const char* const kUzakDiller[] = {"EN", "FR", "DE", "RU", "AR", "IT"};

// A blank language counts as Turkish, the language of the dictionary's keys, for which there is
// nothing to translate.
bool dilTurkce(const QString& L) {
  return L.trimmed().isEmpty() || L.trimmed().compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
}

// A long loop over rows with its progress on the loading form. Input goes to the loading
// form only; a double click on it or Escape stops the loop before its next row.
class SozlukDongusu : public QObject {
 public:
  // The event filter sits on the application rather than on one window, so input to every window
  // of the program passes through it while the loop runs.
  explicit SozlukDongusu(const QString& baslangic) {
    BekleImleci();
    TFLoadingForm::ShowWait(baslangic, true);
    qApp->installEventFilter(this);
  }
  // Runs on an exception too, so input and cursor come back however the loop ends. Closing is
  // repeated until no loading form shows, because the loop's own work may have opened further
  // ones.
  ~SozlukDongusu() override {
    qApp->removeEventFilter(this);
    BeklemeBitir();
    while (TFLoadingForm::isShowing()) TFLoadingForm::CloseWait();
  }
  // Shows the text (already in the user's language); false when the user stopped.
  bool ilerle(const QString& text) {
    // Once stopped it stays stopped: later calls return false without touching the form.
    if (durdu_ || !TFLoadingForm::isShowing()) return false;
    if (TFLoadingForm* f = TFLoadingForm::Current()) f->lblMessage->setText(text);
    // The loop blocks the normal event handling, so a key press or a click reaches the filter only
    // here. That is why the stop conditions are tested again right after it.
    QCoreApplication::processEvents();
    return !durdu_ && TFLoadingForm::isShowing();
  }
  bool durdu() const { return durdu_ || !TFLoadingForm::isShowing(); }

 protected:
  // Returning true swallows the event. Key presses are swallowed everywhere, Escape after setting
  // the flag; mouse events pass only if their target is the loading form or a widget inside it.
  // Without a loading form all of these mouse events are held back, while painting, timers and the
  // like go on as usual.
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) durdu_ = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: {
        TFLoadingForm* f = TFLoadingForm::Current();
        auto* w = qobject_cast<QWidget*>(o);
        return !(f && w && (w == f || f->isAncestorOf(w)));
      }
      default:
        return false;
    }
  }

 private:
  // Set by Escape only; a loading form that has been closed is noticed through isShowing instead.
  bool durdu_ = false;
};

}  // namespace

// Declares the fields by hand for both datasets, then builds the menu. The local list also gets a
// field for every further column the table has, while tServer keeps to its fixed set.
TFLangDict::TFLangDict(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FLangDict"));
  setWindowTitle(QStringLiteral("Langauge Dictionary"));
  if (FSDM) tDBG->SetConnection(FSDM->DBSetup);
  tDBG->eTableName = QStringLiteral("LANGDICT");
  tDBG->eOrder = QStringLiteral("ID");
  struct Alan {
    const char* name;
    TFieldType type;
    int size;
    const char* label;
  };
  static const Alan alanlar[] = {{"ID", ftAutoInc, 0, "ID"},           {"APPNAME", ftWideString, 20, "App"},
                                 {"TYPE", ftSmallint, 0, "Type"},      {"TR", ftWideString, 500, "Turkish"},
                                 {"EN", ftWideString, 500, "English"}, {"NOTE", ftWideString, 50, "Notes"},
                                 {"DE", ftWideString, 500, "German"},  {"NL", ftWideString, 500, "Dutch"},
                                 {"FR", ftWideString, 500, "French"},  {"RU", ftWideString, 500, "Russian"},
                                 {"IT", ftWideString, 500, "Italian"}, {"AR", ftWideString, 500, "Arabic"},
                                 {"FA", ftWideString, 500, "Persian"}};
  // Collects the names declared above so that the pass over the table's real columns adds only the
  // ones still missing.
  QStringList bilinen;
  for (const Alan& a : alanlar) {
    TField* f = tDBG->AddField(QString::fromLatin1(a.name), a.type, a.size);
    f->DisplayLabel = QString::fromLatin1(a.label);
    if (a.type == ftAutoInc) f->ReadOnly = true;
    bilinen << QString::fromLatin1(a.name);
  }
  // The languages the table has beyond these (LoadDictionary adds a user's), by their code.
  if (FSDM && FSDM->DBSetup) {
    try {
      for (const QString& c : TLangDictAktarim::Kolonlar(*FSDM->DBSetup))
        if (!bilinen.contains(c, Qt::CaseInsensitive)) tDBG->AddField(c, ftWideString, 500)->DisplayLabel = c;
    } catch (const std::exception&) {
      // The list's own open reports a setup database that cannot be read.
    }
  }

  // The remote side of the exchange: SunucudanBul1Click and Seillikelimelerisunucudagncelle1Click
  // set its filter to one key, open it and close it again for each row.
  tServer = new TDDSet(this);
  tServer->setObjectName(QStringLiteral("tServer"));
  if (FSDM) tServer->SetConnection(FSDM->dbNORVANE);
  tServer->eTableName = QStringLiteral("LANGDICT");
  tServer->CommandTimeout = 300;
  // TR is narrower here than in the local list, 300 against 500, so the exchange methods measure a
  // key before they use it.
  static const Alan uzak[] = {{"ID", ftAutoInc, 0, "ID"},      {"APPNAME", ftWideString, 20, "APPNAME"},
                              {"TYPE", ftSmallint, 0, "TYPE"}, {"TR", ftWideString, 300, "TR"},
                              {"EN", ftWideString, 500, "EN"}, {"NOTE", ftWideString, 50, "NOTE"},
                              {"DE", ftWideString, 500, "DE"}, {"NL", ftWideString, 500, "NL"},
                              {"FR", ftWideString, 500, "FR"}, {"RU", ftWideString, 500, "RU"},
                              {"IT", ftWideString, 500, "IT"}, {"AR", ftWideString, 500, "AR"}};
  for (const Alan& a : uzak) tServer->AddField(QString::fromLatin1(a.name), a.type, a.size);

  FormdakiKelimeleriEkle1 = menuOgesi(StdMenu, "FormdakiKelimeleriEkle1", "Formdaki Kelimeleri Ekle",
                                      &TFLangDict::FormdakiKelimeleriEkle1Click);
  SunucudanBul1 = menuOgesi(StdMenu, "SunucudanBul1", "Sunucudan Çevir", &TFLangDict::SunucudanBul1Click);
  Dier1 = StdMenu->addMenu(QString::fromUtf8("Diğer"));
  Dier1->setObjectName(QStringLiteral("Dier1"));
  AnaFormdakiKelimeleriEkle1 = menuOgesi(Dier1, "AnaFormdakiKelimeleriEkle1", "Ana Formdaki Kelimeleri Ekle",
                                         &TFLangDict::AnaFormdakiKelimeleriEkle1Click);
  DataModldekiKelimeleriEkle1 = menuOgesi(Dier1, "DataModldekiKelimeleriEkle1", "Data Modüldeki Kelimeleri Ekle",
                                          &TFLangDict::DataModldekiKelimeleriEkle1Click);
  Dier1->addSeparator();
  XMLOlarakSakla1 = menuOgesi(Dier1, "XMLOlarakSakla1", "XML Olarak Sakla", &TFLangDict::XMLOlarakSakla1Click);
  XMLdenGncelle1 = menuOgesi(Dier1, "XMLdenGncelle1", "XML den Güncelle", &TFLangDict::XMLdenGncelle1Click);
  FixDictonary1 = menuOgesi(Dier1, "FixDictonary1", "Fix Dictonary ", &TFLangDict::FixDictonary1Click);
  SeiliOlanlarGoogledanevir1 = menuOgesi(Dier1, "SeiliOlanlarGoogledanevir1", "Seçili Olanları Google'dan Çevir",
                                         &TFLangDict::SeiliOlanlarGoogledanevir1Click);
  Seillikelimelerisunucudagncelle1 =
      menuOgesi(Dier1, "Seillikelimelerisunucudagncelle1", "Seçilli kelimeleri sunucuda güncelle",
                &TFLangDict::Seillikelimelerisunucudagncelle1Click);
}

// The action belongs to the window, not to the menu. Its handler is called through Guarded instead
// of being connected directly, so an error leaving a handler arrives there and not in Qt's signal
// code.
QAction* TFLangDict::menuOgesi(QWidget* menu, const char* name, const char* caption, void (TFLangDict::*fn)()) {
  auto* a = new QAction(QString::fromUtf8(caption), this);
  a->setObjectName(QString::fromLatin1(name));
  menu->addAction(a);
  connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  return a;
}

// Returns bookmarks rather than row numbers, since callers move through the dataset and post to it
// while they work through the list. Ranges include both ends, so 2 to 4 gives three rows. With
// nothing selected the current row stands in; a closed or empty dataset gives an empty list.
QList<TDDSet::TBookmark> TFLangDict::seciliSatirlar() const {
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  QList<TDDSet::TBookmark> out;
  if (!ds.Active()) return out;
  for (const auto& r : cxStdGrid->selectedRanges())
    for (int row = r.first; row <= r.second; ++row)
      if (const TDDSet::TBookmark bm = ds.RowBookmark(row)) out << bm;
  if (out.isEmpty() && !ds.IsEmpty()) out << ds.GetBookmark();
  return out;
}

// Callers test nothing afterwards: they rely on HataGoster leaving by an exception when
// translation is off or the program runs in Turkish.
void TFLangDict::kelimeDiliDenetle() const {
  if (!CeviriAktif || dilTurkce(ProgramDili)) HataGoster(DilCevir(QString::fromUtf8("Türkçe olduğu için çevrilmez.")));
}

// The collected words are written to the table behind the dataset's back, so only closing and
// reopening brings them into the list.
void TFLangDict::listeyiYenile() {
  activateWindow();
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.Close();
  ds.Open();
  BekleKapat();
}

void TFLangDict::FormdakiKelimeleriEkle1Click() {
  kelimeDiliDenetle();
  BeklemeKapsami bekle;  // the collection's box, also when it fails
  if (QWidget* f = LangDictForm()) CollectFormWords(f);
  listeyiYenile();
}

void TFLangDict::AnaFormdakiKelimeleriEkle1Click() {
  kelimeDiliDenetle();
  QWidget* ana = nullptr;
  // The names are tried in order and the first one that has an open window wins; AnaForm is the
  // fallback when none of them is found.
  for (const char* ad : {"FMain", "FMainS", "FZarvoMain"}) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(ad)) {
        ana = w;
        break;
      }
    if (ana) break;
  }
  if (!ana) ana = AnaForm();
  if (ana) TranslateForm(ana);
  listeyiYenile();
}

void TFLangDict::DataModldekiKelimeleriEkle1Click() {
  kelimeDiliDenetle();
  BeklemeKapsami bekle;
  if (FSDM) CollectFormWords(FSDM);
  listeyiYenile();
}

// Writes the rows the list holds at that moment, so a filter on the list also limits the file. An
// empty file name means the dialog was cancelled.
void TFLangDict::XMLOlarakSakla1Click() {
  QString dosya;
  KaydetDosyasiSor(QString::fromLatin1(kXmlFiltresi), DilCevir(QString::fromUtf8("XML Dosyası Oluştur")), dosya);
  if (dosya.isEmpty()) return;
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  // Settles a pending edit first, so that the file carries what the user has just typed.
  ds.CheckBrowseMode();
  TAdoXml::VeriSetinden(ds).Yaz(dosya);
}

void TFLangDict::XMLdenGncelle1Click() {
  QString dosya;
  AcDosyasiSor(QString::fromLatin1(kXmlFiltresi), DilCevir(QString::fromUtf8("XML Dosyası Aç")), dosya);
  if (dosya.isEmpty()) return;
  // The whole file is read before the list or the table is touched; a file of another format
  // raises here with nothing changed.
  const TAdoXml x = TAdoXml::Oku(dosya);
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.CheckBrowseMode();
  const QString filtre = ds.eFilter;
  const QString bicim = DilCevir(QString::fromUtf8("Dil dosyası aktarılıyor...(%d / %d)"));
  TLangDictAktarim::Sonuc sonuc;
  QString hata;
  ds.DisableControls();
  {
    // The block ends the loop object, and with it the loading form and the input lock, before any
    // message is shown below.
    SozlukDongusu dongu(DilCevir(QString::fromUtf8("Dil dosyası aktarımı başlıyor")));
    try {
      sonuc = TLangDictAktarim::XmlIceAl(*FSDM->DBSetup, x, [&](int i, int n) {
        // The count first, then the row: the family's progress text.
        return dongu.ilerle(MetinFormatla(bicim, {n, i}));
      });
    } catch (const EAbort&) {
      // Marks an abort, which ends without a message; an empty text means success and anything
      // else is shown as the error.
      hata = QStringLiteral("-");
    } catch (const std::exception& e) {
      hata = HataMetni(e);
    }
  }
  ds.eFilter = filtre;
  ds.EnableControls();
  // Reopened after a failure as well, because the rows imported before it stay in the table.
  ds.Close();
  ds.Open();
  if (hata == QLatin1String("-")) return;
  if (!hata.isEmpty()) HataGoster(hata);
  QString text = DilCevirFormat(QString::fromUtf8("Dil dosyası aktarıldı: %d kayıt güncellendi, %d kayıt eklendi."),
                                {sonuc.guncellenen, sonuc.eklenen});
  if (sonuc.durduruldu) text += QLatin1Char('\r') + DilCevir(QString::fromUtf8("Aktarım kullanıcı tarafından durduruldu."));
  MesajGoster(text);
}

// The order matters: the folding function is created before the merge that calls it, and the
// dictionary is loaded again only after the keys have changed.
void TFLangDict::FixDictonary1Click() {
  TNorvaneDB& db = *FSDM->DBSetup;
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.CheckBrowseMode();
  TLangDictAktarim::EngCapitalYarat(db);
  QString hata;
  {
    BekleGoster(QStringLiteral("Dictonary is being fixed..."));
    try {
      TLangDictAktarim::Birlestir(db);
    } catch (const std::exception& e) {
      // The error waits until the wait box is closed and the list shows the table's real state
      // again.
      hata = HataMetni(e);
    }
    BekleKapat();
  }
  ds.Close();
  ds.Open();
  if (!hata.isEmpty()) HataGoster(hata);
  LoadDictionary();
  MesajGoster(QStringLiteral("Dictonary is fixed !"));
}

// Language, column and translation settings are all checked before the loop, so a wrong setup is
// reported once and not for every row.
void TFLangDict::SeiliOlanlarGoogledanevir1Click() {
  const QString L = ProgramDili.trimmed();
  if (dilTurkce(L)) HataGoster(DilCevir(QString::fromUtf8("Login olurken lütfen yabancı bir dil seçiniz")));
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.CheckBrowseMode();
  if (!ds.FindField(L))
    HataGosterFmt(QString::fromUtf8("LANGDICT tablosunda \"%s\" dili için kolon yok."), {L});
  try {
    CeviriAyarlariniDenetle();
  } catch (const EError& e) {
    HataGoster(e.message());
  }
  const QList<TDDSet::TBookmark> satirlar = seciliSatirlar();
  int cevrilen = 0;
  QString hata;
  bool durdu = false;
  {
    SozlukDongusu dongu(DilCevir(QString::fromUtf8("Çeviri başlıyor")));
    for (int i = 0; i < satirlar.size() && hata.isEmpty(); ++i) {
      if (!dongu.ilerle(DilCevirFormat(QString::fromUtf8("Çevriliyor...(%d / %d)"), {i + 1, int(satirlar.size())}))) {
        durdu = true;
        break;
      }
      try {
        // A row may have left the dataset since the selection was taken; it is passed over.
        if (!ds.BookmarkValid(satirlar[i])) continue;
        ds.GotoBookmark(satirlar[i]);
        // Only blank cells are filled, so a translation already entered is never replaced and a
        // stopped run can be started again without repeating finished rows.
        if (!ds.FieldByName(L)->AsString().trimmed().isEmpty()) continue;
        const QString tr = ds.FieldByName(QStringLiteral("TR"))->AsString();
        QString sonuc;
        // A text is treated as an item list only if its TYPE is 0, it has several items, and
        // joining them gives back exactly the same text. A text that merely happens to split, but
        // would not survive the round trip, is translated whole.
        const QStringList ogeler = DelimitedText::Split(tr, true);
        // An item list goes item by item, so its translation splits into as many items.
        if (ds.FieldByName(QStringLiteral("TYPE"))->AsInteger() == 0 && ogeler.size() > 1 &&
            DelimitedText::Join(ogeler) == tr) {
          QStringList cevrilmis;
          for (const QString& o : ogeler) {
            const QString t = TranslateOnline(QStringLiteral("TR"), L, o);
            // An item without a translation keeps its source text, so the number and the positions
            // of the items stay the same.
            cevrilmis << (t.trimmed().isEmpty() ? o : t);
          }
          sonuc = DelimitedText::Join(cevrilmis);
        } else {
          sonuc = TranslateOnline(QStringLiteral("TR"), L, tr);
        }
        if (sonuc.isEmpty()) continue;
        // Every row is posted on its own, so translations made before a stop or an error are kept
        // and cevrilen counts exactly those.
        ds.Edit();
        ds.FieldByName(L)->SetValue(sonuc);
        ds.Post();
        ++cevrilen;
      } catch (const EAbort&) {
        hata = QStringLiteral("-");
      } catch (const std::exception& e) {
        hata = HataMetni(e);
      }
    }
  }
  // An exception between Edit and Post leaves the row open for editing; the half-made change is
  // dropped here.
  if (ds.state() == TDDSet::dsEdit || ds.state() == TDDSet::dsInsert) ds.Cancel();
  const QString son = DilCevirFormat(QString::fromUtf8("%d kayıt çevrildi."), {cevrilen});
  if (hata == QLatin1String("-")) return;
  if (!hata.isEmpty()) HataGoster(hata + QLatin1Char('\r') + son);
  MesajGoster(durdu ? son + QLatin1Char('\r') + DilCevir(QString::fromUtf8("Çeviri kullanıcı tarafından durduruldu."))
                    : son);
}

// Goes ahead only when KarsiKodSor agrees. For each selected row it opens the remote entry with
// the same TR, creates it if there is none, and fills in languages the remote side lacks.
void TFLangDict::Seillikelimelerisunucudagncelle1Click() {
  if (!KarsiKodSor()) return;
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.CheckBrowseMode();
  const QList<TDDSet::TBookmark> satirlar = seciliSatirlar();
  QStringList uzun;
  int gonderilen = 0;
  QString hata;
  {
    SozlukDongusu dongu(DilCevir(QString::fromUtf8("Sunucuya gönderiliyor")));
    for (int i = 0; i < satirlar.size() && hata.isEmpty(); ++i) {
      try {
        if (!ds.BookmarkValid(satirlar[i])) continue;
        ds.GotoBookmark(satirlar[i]);
        const QString tr = ds.FieldByName(QStringLiteral("TR"))->AsString();
        if (!dongu.ilerle(tr + QStringLiteral(" is updated...(%1 / %2)").arg(i + 1).arg(satirlar.size()))) break;
        if (tr.trimmed().isEmpty()) continue;
        // A cut key would match nothing there: such an entry is not sent.
        if (tr.size() > kUzakAnahtarGenisligi) {
          uzun << tr;
          continue;
        }
        tServer->Close();
        // The match is on TR alone; APPNAME and TYPE play no part, so local entries with the same
        // text under different applications share one remote entry.
        tServer->eFilter = QStringLiteral("TR=") + SQLTirnak(tr);
        tServer->CloseOpen();
        if (tServer->IsEmpty())
          tServer->Insert();
        else
          tServer->Edit();
        tServer->FieldByName(QStringLiteral("TR"))->SetValue(tr);
        // Only gaps are filled. With local EN "Open" and FR "Ouvrir" against a remote EN "Open
        // file" and no FR, the remote entry keeps its EN and gains the FR.
        for (const char* c : kUzakDiller) {
          const QString yerel = ds.FieldByName(QString::fromLatin1(c))->AsString();
          TField* uzak = tServer->FieldByName(QString::fromLatin1(c));
          if (!yerel.isEmpty() && uzak->AsString().isEmpty()) uzak->SetValue(yerel);
        }
        tServer->Post();
        tServer->Close();
        ++gonderilen;
      } catch (const EAbort&) {
        hata = QStringLiteral("-");
      } catch (const std::exception& e) {
        hata = HataMetni(e);
      }
    }
  }
  // After an error tServer may still be open in the middle of an insert or edit; it is cancelled
  // and closed so that the next operation starts from a closed dataset.
  if (tServer->Active()) {
    if (tServer->state() == TDDSet::dsEdit || tServer->state() == TDDSet::dsInsert) tServer->Cancel();
    tServer->Close();
  }
  if (hata == QLatin1String("-")) return;
  QString text = DilCevirFormat(QString::fromUtf8("%d kayıt sunucuda güncellendi."), {gonderilen});
  // Keys too long for the remote column are listed by name, so the user can see which selected
  // entries were left out.
  if (!uzun.isEmpty())
    text += QLatin1Char('\r') +
            DilCevirFormat(QString::fromUtf8("Sunucuda %d karakterden uzun olduğu için gönderilmeyenler:"),
                           {kUzakAnahtarGenisligi}) +
            QLatin1Char('\r') + uzun.join(QLatin1Char('\r'));
  if (!hata.isEmpty()) HataGoster(hata + QLatin1Char('\r') + text);
  MesajGoster(text);
}

// The reverse of sending: remote translations flow into the selected local rows. It creates
// nothing, so a key the remote dictionary lacks leaves its row as it was.
void TFLangDict::SunucudanBul1Click() {
  TDDSet& ds = tGrid ? *tGrid : *tDBG;
  ds.CheckBrowseMode();
  const QList<TDDSet::TBookmark> satirlar = seciliSatirlar();
  QString hata;
  {
    SozlukDongusu dongu(DilCevir(QString::fromUtf8("Sunucudan alınıyor")));
    for (int i = 0; i < satirlar.size() && hata.isEmpty(); ++i) {
      try {
        if (!ds.BookmarkValid(satirlar[i])) continue;
        ds.GotoBookmark(satirlar[i]);
        const QString tr = ds.FieldByName(QStringLiteral("TR"))->AsString();
        if (!dongu.ilerle(tr + QStringLiteral(" is translating...(%1 / %2)").arg(i + 1).arg(satirlar.size()))) break;
        // A key longer than the remote column could not be stored there, so the query is spared.
        if (tr.trimmed().isEmpty() || tr.size() > kUzakAnahtarGenisligi) continue;
        tServer->Close();
        tServer->eFilter = QStringLiteral("TR=") + SQLTirnak(tr);
        tServer->CloseOpen();
        if (!tServer->IsEmpty()) {
          ds.Edit();
          // Here too a value is taken only where the local cell is empty; the user's own wording
          // wins over the remote one.
          for (const char* c : kUzakDiller) {
            const QString uzak = tServer->FieldByName(QString::fromLatin1(c))->AsString();
            TField* yerel = ds.FieldByName(QString::fromLatin1(c));
            if (!uzak.isEmpty() && yerel->AsString().isEmpty()) yerel->SetValue(uzak);
          }
          // Posts the row before the loop moves on to the next bookmark.
          ds.CheckBrowseMode();
        }
        tServer->Close();
      } catch (const EAbort&) {
        hata = QStringLiteral("-");
      } catch (const std::exception& e) {
        hata = HataMetni(e);
      }
    }
  }
  // Reached with an open edit only after an error; the row returns to its stored values.
  if (ds.state() == TDDSet::dsEdit) ds.Cancel();
  if (tServer->Active()) tServer->Close();
  if (!hata.isEmpty() && hata != QLatin1String("-")) HataGoster(hata);
}
