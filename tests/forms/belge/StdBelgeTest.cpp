// The documents window of a list form's record on a company database: the folder the
// list's "&Belgeler" decides (per record and fixed), adding through the file dialog with
// the question before a document is replaced, deleting with its question, the change-log
// rows of what happened only, the window handed another record while open, Enter opening
// a document, the older dialog, and the record id routine.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/msg/ConfirmMsgForm.h"
#include "forms/belge/Belge.h"
#include "forms/belge/BelgeListesi.h"
#include "forms/belge/FormKayitID.h"
#include "forms/belge/StdBelge.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/os/FileOpener.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// Drives the documents window the way a user would: a test opens a list form, goes to a row,
// triggers its documents action, then clicks buttons or sends keys. Dialogs are answered from a
// queue in host, so every reply has to be queued before the click that raises its dialog, in the
// order the dialogs appear. Outcomes are read from the folder on disk, from the window's own file
// list and from the LOG table, so a document that was copied but not logged, or logged but not
// copied, fails the test. The file list fills in the background, which is why it is compared with
// the waiting QTRY macros.
constexpr int mrYes = TFConfirmMsgForm::mrYes;
constexpr int mrNo = TFConfirmMsgForm::mrNo;
// The change-log rows of documents (the form's own opening writes others).
const QString kBelgeSatiri = QStringLiteral("DEGISIKLIK LIKE 'BELGE -> %'");

// Documents of a table whose first field is a text number.
class TFBelgeKart : public TFStdDev {
  Q_OBJECT
 public:
  TFBelgeKart() {
    setWindowTitle(QStringLiteral("Belge Kartları"));
    tDBG->eTableName = QStringLiteral("BELGEKART");
    // SIRA numbers the rows 1 to 6 in insertion order, so the recNo given to belgeler equals the
    // SIRA of the wanted row.
    tDBG->eOrder = QStringLiteral("SIRA");
  }
};

class TFKartListe : public TFStdDev {
  Q_OBJECT
 public:
  TFKartListe() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// Creates missing parent folders and replaces earlier content. The ASSERT leaves only this helper
// when the file cannot be opened; the calling test runs on.
void yaz(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

QByteArray oku(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class StdBelgeTest : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), QStringLiteral("CREATE TABLE BELGEKART (NO TEXT, ADI TEXT, SIRA INTEGER)"));
    // The first fields are chosen for their edge cases: an empty one, '123' and '124' that share a
    // beginning, and '1*' that would match other names if it were taken as a wildcard.
    SqlExec(db(), QStringLiteral("INSERT INTO BELGEKART VALUES ('',  'boş', 1), ('7', 'yedi', 2), ('8', 'sekiz', 3),"
                                 "('123', 'yüz', 4), ('1*', 'yıldız', 5), ('124', 'yüz dört', 6)"));
    FormKaydet<TFBelgeKart>();
    kaynak = home.file(QStringLiteral("kaynak"));
    QDir().mkpath(kaynak);
  }
  // Documents windows are top-level and can outlive their test, so they are deleted before the
  // base fixture is torn down. The QPointers turn null if deleting one window takes another with
  // it, and deleting null does nothing.
  void TearDown() override {
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFStdBelge*>(w) || qobject_cast<TFBelge*>(w)) forms << w;
    for (const auto& w : forms) delete w.data();
    StdDevFixture::TearDown();
  }
  // Opens the documents window for the record at recNo (1-based).
  TFStdBelge* belgeler(TFBelgeKart* f, int recNo) {
    // The row has to be current before the action runs, because the action takes its record from
    // the grid. The window is then looked up by object name, so a second call can return the one
    // already open. The result may be null, and callers assert it.
    f->tGrid->SetRecNo(recNo);
    f->ABelgeler->trigger();
    auto* b = qobject_cast<TFStdBelge*>(FormBul(QStringLiteral("FStdBelge")));
    EXPECT_TRUE(b) << host.texts().join(" | ").toStdString();
    return b;
  }
  // The next file dialog picks path.
  void dosyaSec(const QString& path) {
    // The lambda runs only when a later click opens the dialog, so path is captured by value; a
    // reference could be dangling by then.
    host.answer([path](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      EXPECT_TRUE(fd);
      EXPECT_EQ(fd->windowTitle(), QString::fromUtf8("Dosyayı Seçiniz"));
      EXPECT_EQ(fd->nameFilters().value(0), QStringLiteral("Word Belge (*.doc*)"));
      fd->selectFile(path);
      return int(QDialog::Accepted);
    });
  }
  int logRows(const QString& where) { return SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where); }
  QString kaynak;
};

TEST_F(StdBelgeTest, PerRecordFolderAddingAsksBeforeReplacingAndLogsWhatHappened) {
  auto* f = ac<TFBelgeKart>();
  ASSERT_TRUE(f);
  // A record whose first field is empty keeps its documents under "00".
  TFStdBelge* b = belgeler(f, 1);
  ASSERT_TRUE(b);
  // HedefDizin ends with a slash, so the tests append file names to it directly.
  EXPECT_TRUE(b->HedefDizin.endsWith(QStringLiteral("/BELGELER/") + f->objectName() + QStringLiteral("/00/")))
      << b->HedefDizin.toStdString();
  EXPECT_TRUE(QDir(b->HedefDizin).exists());
  EXPECT_EQ(b->rgtip->toolTip(), b->HedefDizin);
  EXPECT_FALSE(b->QrCode->pixmap().isNull());

  b = belgeler(f, 2);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->HedefDizin.endsWith(QStringLiteral("/") + f->objectName() + QStringLiteral("/7/")));
  EXPECT_EQ(b->TableName, QStringLiteral("BELGEKART"));
  EXPECT_EQ(b->RecordID, QStringLiteral("7"));
  const QString src = kaynak + QStringLiteral("/rapor.txt");
  const QString hedef = b->HedefDizin + QStringLiteral("rapor.txt");
  yaz(src, "birinci");
  dosyaSec(src);
  b->BBEkle->click();
  EXPECT_EQ(oku(hedef), "birinci");
  // The logged text is held to 100 characters. "BELGE -> " takes 9 of them, which leaves 91 for
  // the path: a path of 120 characters is logged without its last 29, a shorter one in full.
  const QString row = QStringLiteral("[TABLE]='BELGEKART' AND KAYITNO='7' AND ISLEM='EKLE' AND DEGISIKLIK=") +
                      QStringLiteral("'BELGE -> ") + hedef.left(100 - 9) + QLatin1Char('\'');
  EXPECT_EQ(logRows(row), 1) << host.texts().join(" | ").toStdString();
  // Counting every document row as well shows that the single add wrote no second row with a
  // different text.
  EXPECT_EQ(logRows(kBelgeSatiri), 1);

  // The same name again: No keeps the document there, Yes replaces it.
  yaz(src, "ikinci");
  // Clearing makes the positions predictable: the file dialog is entry 0 and the replace question
  // entry 1.
  host.clear();
  dosyaSec(src);
  host.answer(mrNo);
  b->BBEkle->click();
  EXPECT_EQ(host.texts().value(1), QString::fromUtf8("rapor.txt zaten var; değiştirilsin mi?"));
  EXPECT_EQ(oku(hedef), "birinci");
  EXPECT_EQ(logRows(kBelgeSatiri), 1);
  dosyaSec(src);
  host.answer(mrYes);
  b->BBEkle->click();
  EXPECT_EQ(oku(hedef), "ikinci");
  // A replacement is logged as another EKLE row with the same text, so the count for the same
  // condition goes from 1 to 2.
  EXPECT_EQ(logRows(row), 2);

  // A cancelled dialog adds nothing.
  host.answer(int(QDialog::Rejected));
  b->BBEkle->click();
  EXPECT_EQ(logRows(kBelgeSatiri), 2);
}

TEST_F(StdBelgeTest, DeletingAsksPerFileAndLogsOnlyWhatWasDeleted) {
  auto* f = ac<TFBelgeKart>();
  ASSERT_TRUE(f);
  TFStdBelge* b = belgeler(f, 2);
  ASSERT_TRUE(b);
  // Written straight to disk and not through BBEkle, so no EKLE rows arise and the list has to
  // notice the files by itself.
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) yaz(b->HedefDizin + QLatin1String(n), "x");
  QTRY_COMPARE(b->SLV->Dosyalar().size(), 3);
  QListView* v = b->SLV->ListeGorunumu();
  v->setFocus();
  auto idx = [&](const char* n) { return b->SLV->Model()->index(b->HedefDizin + QLatin1String(n)); };
  // Select adds to the selection without clearing it, so a.txt and c.txt end up selected with
  // b.txt left out between them.
  v->selectionModel()->select(idx("a.txt"), QItemSelectionModel::Select);
  v->selectionModel()->select(idx("c.txt"), QItemSelectionModel::Select);
  host.clear();
  // Two selected files raise two questions, so two answers are queued.
  host.answer(int(QMessageBox::Yes));
  host.answer(int(QMessageBox::Yes));
  b->BBSil->click();
  ASSERT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(host.shown()[0].title, QStringLiteral("Dikkat"));
  EXPECT_EQ(host.shown()[0].text, QString::fromUtf8("Seçilen dosya(lar) silinecektir emin misiniz?"));
  EXPECT_FALSE(QFile::exists(b->HedefDizin + "a.txt"));
  EXPECT_FALSE(QFile::exists(b->HedefDizin + "c.txt"));
  EXPECT_TRUE(QFile::exists(b->HedefDizin + "b.txt"));
  EXPECT_EQ(logRows(QStringLiteral("ISLEM='SIL' AND KAYITNO='7' AND [TABLE]='BELGEKART'")), 2);
  EXPECT_EQ(logRows(QStringLiteral("DEGISIKLIK='BELGE -> ") + (b->HedefDizin + "c.txt").left(91) + "'"), 1);

  // No keeps the file and writes nothing.
  QTRY_COMPARE(b->SLV->Dosyalar(), QStringList{"b.txt"});
  v->selectAll();
  host.answer(int(QMessageBox::No));
  b->BBSil->click();
  EXPECT_TRUE(QFile::exists(b->HedefDizin + "b.txt"));
  EXPECT_EQ(logRows(QStringLiteral("ISLEM='SIL'")), 2);

  // A deletion that fails (the name became a folder with a file in it meanwhile) shows
  // its error, keeps what is there and writes no row.
  const QString path = b->HedefDizin + "b.txt";
  host.clear();
  // b.txt is still selected from the selectAll above. The swap happens inside the answer, after
  // the question is raised and before the deletion starts, and a folder that is not empty cannot
  // be removed as a file.
  host.answer([path](QDialog*) {
    QFile::remove(path);
    QDir().mkpath(path);
    QFile g(path + "/icinde");
    g.open(QIODevice::WriteOnly);
    return int(QMessageBox::Yes);
  });
  b->BBSil->click();
  // Entry 0 is the question and entry 1 the error.
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts()[1].startsWith(QString::fromUtf8("Dosya silinemedi: ") + path)) << host.texts()[1].toStdString();
  EXPECT_TRUE(QFileInfo::exists(path + "/icinde"));
  EXPECT_EQ(logRows(QStringLiteral("ISLEM='SIL'")), 2);
}

TEST_F(StdBelgeTest, TheOpenWindowFollowsTheNextRecordAndEnterOpensADocument) {
  auto* f = ac<TFBelgeKart>();
  ASSERT_TRUE(f);
  TFStdBelge* b = belgeler(f, 2);
  ASSERT_TRUE(b);
  const QString yedi = b->HedefDizin;
  yaz(yedi + "yedi.txt", "7");
  QTRY_COMPARE(b->SLV->Dosyalar(), QStringList{"yedi.txt"});
  // Cuts the last two characters, "7/", and appends "8/", which gives the sibling folder of record
  // 8 before the window has been there.
  const QString sekiz = yedi.left(yedi.size() - 2) + "8/";
  yaz(sekiz + "sekiz.txt", "8");
  TFStdBelge* again = belgeler(f, 3);
  // The same pointer shows that the open window was handed the new record and no second one was
  // created.
  EXPECT_EQ(again, b);
  EXPECT_EQ(b->HedefDizin, sekiz);
  EXPECT_EQ(b->RecordID, "8");
  QTRY_COMPARE(b->SLV->Dosyalar(), QStringList{"sekiz.txt"});
  // Kok gives the folder without the closing slash that HedefDizin carries.
  EXPECT_EQ(b->SLV->Kok() + "/", sekiz);

  // Enter on a document opens it with the desktop's program; each view keeps it.
  RecordingFileOpener opener;
  for (int view : {0, 1, 2}) {
    b->rgtip->setCurrentIndex(view);
    EXPECT_EQ(b->SLV->Gorunum(), view);
    // The pages hold different view classes, so the current one is taken through their common
    // base. Each view gets its own current index, since Enter acts on that.
    auto* v = qobject_cast<QAbstractItemView*>(b->SLV->currentWidget());
    ASSERT_TRUE(v);
    v->setCurrentIndex(b->SLV->Model()->index(sekiz + "sekiz.txt"));
    QTest::keyClick(v, Qt::Key_Return);
  }
  // One entry for each of the three views: a key press that opened the document twice, or not at
  // all, would change the length.
  EXPECT_EQ(opener.opened(), QStringList(3, sekiz + "sekiz.txt"));
  // The details show name, size and date.
  auto* detay = b->SLV->DetayGorunumu();
  // QFileSystemModel's columns are name 0, size 1, type 2 and date modified 3, so only the type is
  // hidden.
  EXPECT_FALSE(detay->isColumnHidden(0));
  EXPECT_FALSE(detay->isColumnHidden(1));
  EXPECT_TRUE(detay->isColumnHidden(2));
  EXPECT_FALSE(detay->isColumnHidden(3));
}

// The configured document kind is the dialog's default extension; "*" (the default) sets none.
TEST_F(StdBelgeTest, TheDefaultDocumentKindIsTheDialogsDefaultExtension) {
  auto* f = ac<TFBelgeKart>();
  ASSERT_TRUE(f);
  // The empty kind must come first: it writes no setting and so meets the default, while the
  // second pass stores "*.pdf", which stays in the database.
  for (const char* kind : {"", "*.pdf"}) {
    SCOPED_TRACE(kind);
    if (*kind) ConfigYaz(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"), QString::fromLatin1(kind));
    TFStdBelge* b = belgeler(f, 2);
    ASSERT_TRUE(b);
    // The "-" is a value neither pass expects, so the comparison fails if the dialog never opened.
    QString suffix = QStringLiteral("-");
    host.answer([&](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      EXPECT_TRUE(fd);
      if (fd) suffix = fd->defaultSuffix();
      return int(QDialog::Rejected);
    });
    b->BBEkle->click();
    EXPECT_EQ(suffix, *kind ? QStringLiteral("pdf") : QString());
  }
  // Whatever the first pass left in CONFIG, the key has exactly one row after the write.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Belge' AND KEYNAME='Varsayilan Belge Turu'"), 1);
}

TEST_F(StdBelgeTest, FixedFolderShowsTheRecordsOwnNumberAsALiteralPrefix) {
  ConfigYaz(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"), QStringLiteral("1"));
  auto* f = ac<TFBelgeKart>();
  ASSERT_TRUE(f);
  const QString dir = home.file(QStringLiteral("BELGELER")) + "/";
  // As a wildcard, 1* would also match 123abc.pdf, 124.pdf and 1x.pdf; as a literal prefix it
  // matches 1*y.pdf alone.
  for (const char* n : {"123abc.pdf", "124.pdf", "1x.pdf", "1*y.pdf", "7.pdf"}) yaz(dir + QLatin1String(n), "x");
  struct Durum {
    int recNo;
    QStringList shown;
  } const durumlar[] = {
      {4, {"123abc.pdf"}},  // 123
      {5, {"1*y.pdf"}},     // 1*: not 1x.pdf nor the others
      {6, {"124.pdf"}},     // the second record's opening uses its own number
      {2, {"7.pdf"}},
  };
  for (const Durum& d : durumlar) {
    TFStdBelge* b = belgeler(f, d.recNo);
    ASSERT_TRUE(b);
    // The folder is the same for every record, so only the name filter changes between passes.
    // Comparing absolute paths ignores a closing slash.
    EXPECT_EQ(QDir(b->HedefDizin).absolutePath(), QDir(dir).absolutePath());
    QTRY_COMPARE(b->SLV->Dosyalar(), d.shown);
  }
}

TEST_F(StdBelgeTest, TheOlderDialogCopiesWithoutLogAndHasNoDelete) {
  QPointer<TFBelge> b = new TFBelge;
  // Given without a closing slash. The name is joined to it directly further down, so the dialog
  // has to have added the slash by then.
  b->HedefDizin = home.file(QStringLiteral("eski"));
  const QString src = kaynak + "/not.txt";
  yaz(src, "eski");
  b->show();
  EXPECT_TRUE(QDir(b->HedefDizin).exists());
  EXPECT_FALSE(b->BBSil->isVisible());
  dosyaSec(src);
  b->BBEkle->click();
  EXPECT_EQ(oku(b->HedefDizin + "not.txt"), "eski");
  EXPECT_EQ(logRows(kBelgeSatiri), 0);
  QTRY_COMPARE(b->SLV->Dosyalar(), QStringList{"not.txt"});
  // Escape closes, and the dialog shown non-modally is freed.
  b->SLV->setFocus();
  QTest::keyClick(b, Qt::Key_Escape);
  // b turns null once the dialog is destroyed, which happens only when the event loop runs, hence
  // the waiting check.
  QTRY_VERIFY(!b);
}

TEST_F(StdBelgeTest, FormKayitIDGetirReadsTheRecordTheGridRowOrZero) {
  SqlExec(db(), QStringLiteral("INSERT INTO KART (KARTID,KODU) VALUES (11,'A'),(12,'B'),(13,'C')"));
  FormKaydet<TFKartListe>();
  auto* f = ac<TFKartListe>();
  ASSERT_TRUE(f);
  GridView* v = f->cxStdGrid->view();
  ASSERT_TRUE(v && v->model());
  QTRY_VERIFY(v->model()->rowCount() >= 3);
  // Model rows count from 0 and the list is ordered by KARTID, so row 1 is the record 12.
  v->setCurrentIndex(v->model()->index(1, 1));
  EXPECT_EQ(FormKayitIDGetir(f), 12);
  v->setCurrentIndex(QModelIndex());
  EXPECT_EQ(FormKayitIDGetir(f), 0);

  TDDSet rec;
  rec.eTableName = QStringLiteral("KART");
  rec.eFilter = QStringLiteral("KARTID=13");
  rec.Open();
  f->SettRec(&rec);
  // The grid has no current row here and would give 0, so 13 can only come from the open record
  // dataset.
  EXPECT_EQ(FormKayitIDGetir(f), 13);
  rec.Close();
  // The closed dataset is still attached to the form but no longer counts, so the id comes from
  // the grid again: row 0 is 11.
  v->setCurrentIndex(v->model()->index(0, 2));
  EXPECT_EQ(FormKayitIDGetir(f), 11);
  // rec is a local that goes before the form does, so the form must let go of its pointer first.
  f->SettRec(nullptr);
  EXPECT_EQ(FormKayitIDGetir(nullptr), 0);
}

}  // namespace

#include "StdBelgeTest.moc"
