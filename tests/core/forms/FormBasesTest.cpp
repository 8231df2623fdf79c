// The form bases: TFormML on plain widgets and TFSimple dialogs, driven by keys and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormML.h"
#include "core/forms/BaslikBandi.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// A class of that name leaves the freeing to itself.
class TFStdDev : public QWidget {
  Q_OBJECT
 public:
  // Q_OBJECT is needed for more than signals: without it metaObject()->className() would answer
  // "QWidget", and the test that closes this form asserts the class name before it relies on the
  // form surviving.
  TFStdDev() { new TFormML(this); }
};

// A deferred delete is a posted event, and a test body does not go back to an event loop that
// would deliver it. The null receiver means the pending deletes of all objects are carried out
// here, so a QPointer tells whether a form was freed only after this call.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// QApplication::focusWidget() answers for the active window alone, and activation comes from the
// window system some time after the request. Tests that set focus or send keys therefore wait
// here, and stop through ASSERT_TRUE if the wait runs out.
bool activate(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

class FormBases : public ::testing::Test {
 protected:
  // The data module is constructed with the fixture but set up here, before a test body runs. A
  // derived fixture has to call this first if its own set-up goes through db().
  void SetUp() override { sdm->DataModuleCreate(); }
  // The hooks and switches are globals, so they would carry over into the next test.
  // YetkiEditoruAc and YardimGoster are given lambdas holding references to locals of a test,
  // which are gone by now. The flush comes last but still inside TearDown, while sdm, host and
  // home are alive for any destructor that needs them.
  void TearDown() override {
    Later().YetkiEditoruAc = nullptr;
    Later().SemsiTarihSecici = nullptr;
    Later().YardimGoster = nullptr;
    CeviriAktif = false;
    ClearDictionaries();
    // The tab host is a main window local to a test body, already destroyed at this point, so the
    // pointer to it has to be dropped before anything else asks for it.
    SetFormTabHost(nullptr);
    SemsiTakvimAktif = false;
    KullaniciSeviyesi = 0;
    flushDeletes();
  }
  QString db() const { return home.companyDb(); }

  // Members are built in this order and destroyed in reverse: the home directory exists before the
  // data module is made and goes after it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

// ---------------------------------------------------------------- Enter

TEST_F(FormBases, EnterMovesToTheNextFieldButNotOutOfAGrid) {
  TFSimple dlg;
  auto* lay = new QVBoxLayout(dlg.Panel3);
  // Qt's tab order follows the order in which widgets are made in a window, not their place in the
  // layout. Creating them in the order e1, e2, info, grid, memo, e3 fixes which field comes next
  // and makes e3 the last one.
  auto* e1 = new QLineEdit(dlg.Panel3);
  auto* e2 = new QLineEdit(dlg.Panel3);
  auto* info = new QLabel(QStringLiteral("bilgi"), dlg.Panel3);
  auto* grid = new QTableView(dlg.Panel3);
  QStandardItemModel model(2, 2);
  grid->setModel(&model);
  auto* memo = new QPlainTextEdit(dlg.Panel3);
  auto* e3 = new QLineEdit(dlg.Panel3);
  for (QWidget* w : std::initializer_list<QWidget*>{e1, e2, info, grid, memo, e3}) lay->addWidget(w);
  ASSERT_TRUE(activate(&dlg));

  e1->setFocus();
  QTest::keyClick(e1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), e2);
  // The keypad's Enter has a key code of its own, Key_Enter, and arrives with the keypad modifier,
  // so it is tried separately from Key_Return.
  QTest::keyClick(e2, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid) << "the label takes no focus";
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), memo);
  // Unmoved focus alone would also fit a key that was swallowed. The line break in the text shows
  // that Enter reached the editor.
  EXPECT_EQ(memo->toPlainText(), "\n");
  e3->setFocus();
  QTest::keyClick(e3, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), dlg.BtnPost) << "the buttons are out of the tab order";
  // Enter in the last field confirms.
  e3->setFocus();
  QTest::keyClick(e3, Qt::Key_Return);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A dialog whose cancel handler refuses while the record is unsaved, and counts its runs.
class TFUnsaved : public TFSimple {
 public:
  // While this is true the cancel handler throws. Both counters are raised before anything can
  // throw, so a refused run counts as well.
  bool refuse = true;
  int posts = 0, cancels = 0;
  void BtnPostClick() override {
    ++posts;
    TFSimple::BtnPostClick();
  }
  void BtnVazgecClick() override {
    ++cancels;
    // The exception leaves the handler before the base class can close the dialog. The test finds
    // the text among the host's messages, so the caller of the handler has to catch the exception
    // and show it.
    if (refuse) throw EError(QStringLiteral("Kaydedilmemiş değişiklikler var!"));
    TFSimple::BtnVazgecClick();
  }
};

TEST_F(FormBases, EscapeAndTheCloseBoxRunTheCancelHandlerWhichMayRefuse) {
  TFUnsaved dlg;
  // A non-modal dialog is scheduled for freeing when it closes. This one lives on the stack and
  // its result is read after the close, so it is marked modal.
  dlg.Modal = true;
  auto* lay = new QVBoxLayout(dlg.Panel3);
  auto* e = new QLineEdit(dlg.Panel3);
  lay->addWidget(e);
  ASSERT_TRUE(activate(&dlg));
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Escape);
  EXPECT_EQ(dlg.cancels, 1);
  EXPECT_TRUE(dlg.isVisible());
  dlg.close();
  // The count goes from 1 to 2, so close() went through the same handler as Escape, and the
  // refusal kept the window open. The message list below holds the same text twice, once for each
  // refused run.
  EXPECT_EQ(dlg.cancels, 2);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(host.texts(), QStringList({"Kaydedilmemiş değişiklikler var!", "Kaydedilmemiş değişiklikler var!"}));
  dlg.refuse = false;
  QTest::keyClick(e, Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // Three cancel runs, two refused and one carried out, and none of them passed through the save
  // handler.
  EXPECT_EQ(dlg.posts, 0);
}

// Enter on a focused band button presses it; Enter in a field that is not the last moves on.
TEST_F(FormBases, EnterOnAButtonPressesIt) {
  TFUnsaved dlg;
  dlg.Modal = true;
  dlg.refuse = false;
  auto* lay = new QVBoxLayout(dlg.Panel3);
  auto* e1 = new QLineEdit(dlg.Panel3);
  auto* e2 = new QLineEdit(dlg.Panel3);
  lay->addWidget(e1);
  lay->addWidget(e2);
  ASSERT_TRUE(activate(&dlg));
  // The cancel button is chosen because Enter elsewhere can mean confirm. If the key were taken as
  // a confirmation, posts would be 1 and cancels 0; the counters have to come out the other way
  // round.
  dlg.BtnVazgec->setFocus();
  QTest::keyClick(dlg.BtnVazgec, Qt::Key_Return);
  EXPECT_EQ(dlg.cancels, 1);
  EXPECT_EQ(dlg.posts, 0);
  EXPECT_FALSE(dlg.isVisible());
}

// ---------------------------------------------------------------- rights

class DialogRights : public FormBases {
 protected:
  void SetUp() override {
    FormBases::SetUp();
    // SQLite's NOCASE folds the 26 ASCII letters alone. A dotless ı therefore does not match I,
    // and "Kullanıcı'nın Kartı" and "KULLANICI'NIN KARTI" are two different FORM values. The tests
    // below depend on that difference.
    SqlExec(db(), "CREATE TABLE IF NOT EXISTS USERD (USERDID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE, FORM TEXT COLLATE NOCASE,"
                  " LISTE INTEGER, EKLE INTEGER, YENILE INTEGER, SIL INTEGER, SEC INTEGER, COGALT INTEGER,"
                  " YAZDIR INTEGER, RAPOR INTEGER, DETAY INTEGER)");
    sdm->UserG = QStringLiteral("KASA");
    // The test later looks up a label SBPanel0 under this window, which is not made here: showing
    // a dialog has to put it there. The window and its status bar must carry their names before
    // that happens.
    fmain.setObjectName(QStringLiteral("FMain"));
    auto* sb = new QStatusBar(&fmain);
    sb->setObjectName(QStringLiteral("SB"));
    fmain.setStatusBar(sb);
  }

  // One control of each kind the rights treat differently: field, check box, combo box, grid and
  // label. The controls are children of Panel3 and go with dlg, so the raw pointers are good as
  // long as this object lives.
  struct Dialog {
    Dialog() {
      // The caption carries an apostrophe, which has to be doubled in SQL, and dotless ı letters,
      // which the collation does not fold. A lookup that mishandles either one misses the row.
      dlg.setWindowTitle(QString::fromUtf8("Kullanıcı'nın Kartı"));
      auto* lay = new QVBoxLayout(dlg.Panel3);
      edit = new QLineEdit(dlg.Panel3);
      check = new QCheckBox(QStringLiteral("Aktif"), dlg.Panel3);
      combo = new QComboBox(dlg.Panel3);
      combo->setEditable(true);
      grid = new QTableView(dlg.Panel3);
      grid->setModel(&model);
      label = new QLabel(QStringLiteral("Adı"), dlg.Panel3);
      for (QWidget* w : std::initializer_list<QWidget*>{edit, check, combo, grid, label}) lay->addWidget(w);
      dlg.Modal = true;
    }
    TFSimple dlg;
    QStandardItemModel model{2, 2};
    QLineEdit* edit;
    QCheckBox* check;
    QComboBox* combo;
    QTableView* grid;
    QLabel* label;
  };

  QMainWindow fmain;
};

TEST_F(DialogRights, AddRightDecidesWhetherTheDialogIsReadOnly) {
  struct Case {
    const char* name;
    const char* ekle;  // nullptr: no USERD row
    int level;
    bool writable;
  };
  // A row for the group and form decides whatever the level: EKLE 0 blocks at level 5, and EKLE 1
  // opens at level 0. Without a row the level decides, where 0 is too low and 2 is enough.
  const Case cases[] = {{"row without EKLE", "0", 5, false},
                        {"row with EKLE", "1", 0, true},
                        {"no row, level 0", nullptr, 0, false},
                        {"no row, level 2", nullptr, 2, true}};
  // The dialog asks for a right when this switch is on. RightsOffLeaveTheDialogWritable below does
  // not set it and gets a writable dialog at level 0, a level that is refused here.
  ConfigYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the rows of the case before have to go first.
    SqlExec(db(), "DELETE FROM USERD");
    // Another group's row and another form's row never count.
    SqlExec(db(), "INSERT INTO USERD (KODU,FORM,EKLE) VALUES ('DIGER','KULLANICI''NIN KARTI',1),('KASA','BASKA',1)");
    if (c.ekle)
      SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ('KASA','KULLANICI''NIN KARTI',1,%1)")
                        .arg(QString::fromLatin1(c.ekle)));
    KullaniciSeviyesi = c.level;
    // The dialog is made anew for each case, after the rows and the level are in place, so no
    // state from an earlier answer can decide the result.
    Dialog d;
    d.dlg.show();
    EXPECT_EQ(d.dlg.BtnPost->isEnabled(), c.writable);
    EXPECT_EQ(d.edit->isEnabled(), c.writable);
    EXPECT_EQ(d.check->isEnabled(), c.writable);
    EXPECT_EQ(d.combo->isEnabled(), c.writable);
    // A grid shows its read-only state by having no edit triggers, not by being disabled. The two
    // sides are compared as booleans, so the check covers the writable cases too.
    EXPECT_EQ(d.grid->editTriggers() == QAbstractItemView::NoEditTriggers, !c.writable);
    EXPECT_TRUE(d.grid->isEnabled()) << "a read-only grid still scrolls";
    EXPECT_TRUE(d.label->isEnabled());
    EXPECT_TRUE(d.dlg.BtnVazgec->isEnabled());
    auto* p0 = fmain.findChild<QLabel*>(QStringLiteral("SBPanel0"));
    ASSERT_TRUE(p0);
    EXPECT_EQ(p0->text(), QString::fromUtf8("User : KASA    Form : Kullanıcı'nın Kartı  ve  Kullanıcı'nın Kartı Menu "));
  }
}

// The rights editor writes the caption as it stands; older programs wrote its comparison
// key. A row under either spelling decides, and rows under both give only what both do.
TEST_F(DialogRights, TheRowIsFoundUnderTheCaptionAsItStandsToo) {
  ConfigYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
  struct Case {
    const char* name;
    const char* rows;
    bool writable;
  };
  const Case cases[] = {
      {"caption without EKLE", "('KASA','Kullanıcı''nın Kartı',1,0)", false},
      {"caption with EKLE", "('KASA','Kullanıcı''nın Kartı',1,1)", true},
      {"both, one without EKLE", "('KASA','Kullanıcı''nın Kartı',1,1),('KASA','KULLANICI''NIN KARTI',1,0)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SqlExec(db(), "DELETE FROM USERD");
    SqlExec(db(), QString::fromUtf8("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ") + QString::fromUtf8(c.rows));
    // With no matching row, level 5 would grant the right, as level 2 does in the test above. The
    // cases expecting false can therefore pass only if the row was found and its EKLE was used.
    // With rows under both spellings, 1 and 0 together give 0.
    KullaniciSeviyesi = 5;
    Dialog d;
    d.dlg.show();
    EXPECT_EQ(d.dlg.BtnPost->isEnabled(), c.writable);
    EXPECT_EQ(d.edit->isEnabled(), c.writable);
  }
}

// A rights question that fails leaves the dialog read-only, and says so in the error log
// and on screen even with the error boxes switched off.
TEST_F(DialogRights, UnreadableRightsLeaveTheDialogReadOnly) {
  ConfigYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
  ConfigYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
  // Without the table the question fails instead of finding no row. The difference matters because
  // a missing row falls back to the level, and level 7 would then grant the right.
  SqlExec(db(), "DROP TABLE USERD");
  KullaniciSeviyesi = 7;
  Dialog d;
  d.dlg.show();
  EXPECT_FALSE(d.dlg.BtnPost->isEnabled());
  EXPECT_FALSE(d.edit->isEnabled());
  EXPECT_EQ(d.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(d.dlg.BtnVazgec->isEnabled());
  EXPECT_TRUE(d.dlg.YetkiIleSaltOkunur());
  // Exactly one message although the boxes are switched off above, and it names the table, so the
  // cause can be read from the screen as well as from the log.
  ASSERT_EQ(host.texts().size(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts()[0].startsWith(QString::fromUtf8("Kullanıcı yetkileri okunamadı"))) << host.texts()[0].toStdString();
  EXPECT_TRUE(host.texts()[0].contains(QStringLiteral("USERD")));
  QFile log(HataLogDosyasi());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QString::fromUtf8("Kullanıcı yetkileri okunamadı")));
}

// Rights that made the dialog read-only stop the save wherever it is asked for: the
// button is off, but Enter, accept() and the handler itself are refused too.
TEST_F(DialogRights, SaveRefusedOnAReadOnlyDialogHoweverAskedFor) {
  ConfigYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
  SqlExec(db(), "INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ('KASA','KULLANICI''NIN KARTI',1,0)");
  KullaniciSeviyesi = 5;
  const QString refusal = QString::fromUtf8("Bu İşlemi Yapmak İçin Yetkiniz Yok !");
  struct Way {
    const char* name;
    // Each way gets the whole Dialog, so it can press a key in a control or call the dialog
    // directly. The direct call to the handler has no caller that would catch EAbort, so that
    // lambda has to expect the exception itself.
    std::function<void(Dialog&)> ask;
  };
  const Way ways[] = {
      {"Enter in the last field", [](Dialog& d) { QTest::keyClick(d.edit, Qt::Key_Return); }},
      {"accept()", [](Dialog& d) { d.dlg.accept(); }},
      {"the handler", [](Dialog& d) { EXPECT_THROW(d.dlg.BtnPostClick(), EAbort); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    // The host collects texts across the loop. Clearing them lets the check at the end demand
    // exactly one refusal for this way; EAbort must add no second message.
    host.clear();
    Dialog d;
    // One field left that takes Enter (a control the rights do not switch off would do
    // the same): the refusal is the save's, not the key's.
    ASSERT_TRUE(activate(&d.dlg));
    ASSERT_TRUE(d.dlg.YetkiIleSaltOkunur());
    // Enabling the field by hand does not lift the refusal, which rests on the dialog's own
    // read-only state, asserted on the line before.
    d.edit->setEnabled(true);
    // Hidden widgets take no focus, which leaves the field as the last one, where Enter means
    // confirm. With the others visible, Enter might just move on and the save would not be asked
    // for.
    for (QWidget* w : std::initializer_list<QWidget*>{d.check, d.combo, d.grid}) w->hide();
    d.edit->setFocus();
    w.ask(d);
    EXPECT_TRUE(d.dlg.isVisible());
    EXPECT_NE(d.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(host.texts(), QStringList({refusal}));
  }
}

TEST_F(DialogRights, RightsOffLeaveTheDialogWritable) {
  // Level 0 with no row is the combination refused in the first rights test. Here the switch is
  // not set, so the dialog must come out writable all the same.
  KullaniciSeviyesi = 0;
  Dialog d;
  d.dlg.show();
  EXPECT_TRUE(d.dlg.BtnPost->isEnabled());
  EXPECT_TRUE(d.edit->isEnabled());
  EXPECT_EQ(d.dlg.Panel2->text(), QString::fromUtf8("Kullanıcı'nın Kartı"));
}

// ---------------------------------------------------------------- freeing, captions, help

TEST_F(FormBases, NonModalDialogIsFreedOnCloseModalOneIsNot) {
  QMainWindow main;
  SetFormTabHost(&main);
  // The QPointer turns null when the form is destroyed, so the test can observe the freeing
  // without owning the form.
  QPointer<TFSimple> byClose = new TFSimple;
  byClose->show();
  SekmeEkle(QStringLiteral("Birinci"), byClose);
  ASSERT_EQ(FormSekmeleri()->count(), 1);
  byClose->close();
  // This is checked before the pending deletes are flushed: the tab has to go with the close
  // itself, not with the later destruction.
  EXPECT_EQ(FormSekmeleri()->count(), 0) << "the tab goes when the form closes";
  QPointer<TFSimple> byButton = new TFSimple;
  byButton->show();
  SekmeEkle(QStringLiteral("İkinci"), byButton);
  QTest::mouseClick(byButton->BtnPost, Qt::LeftButton);
  EXPECT_EQ(FormSekmeleri()->count(), 0);
  // The form is closed but its delete is still pending, so the result can be read here. After
  // flushDeletes() the pointer would be null.
  EXPECT_EQ(byButton->result(), QDialog::Accepted);
  QPointer<TFSimple> modal = new TFSimple;
  modal->Modal = true;
  modal->show();
  QTest::mouseClick(modal->BtnVazgec, Qt::LeftButton);
  EXPECT_EQ(modal->result(), QDialog::Rejected);
  flushDeletes();
  EXPECT_TRUE(byClose.isNull());
  EXPECT_TRUE(byButton.isNull());
  ASSERT_FALSE(modal.isNull());
  // A modal form belongs to whoever ran it, which reads the result after the close, so the test
  // has to free it.
  delete modal;
}

TEST_F(FormBases, CaptionRecordedOnceHoweverOftenShown) {
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("1"));
  TFSimple dlg;
  dlg.Modal = true;
  dlg.setWindowTitle(QStringLiteral("Kart Tanımı"));
  // Showing the dialog three times runs the recording step three times. The exact comparison below
  // then demands a single line in UTF-8 ending in CR LF; a second entry, or a bare LF, fails it.
  for (int i = 0; i < 3; ++i) {
    dlg.show();
    dlg.hide();
  }
  QFile f(home.file("Users.Cfg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8("Kart Tanımı\r\n"));
}

TEST_F(FormBases, HelpButtonNamesTheForm) {
  QString asked;
  // The hook receives a name and stores it in a local by reference, which is why TearDown clears
  // the hook. The name expected is the object name, not the window title.
  Later().YardimGoster = [&](const QString& name) { asked = name; };
  TFSimple dlg;
  dlg.setObjectName(QStringLiteral("FKartTanim"));
  dlg.Modal = true;
  dlg.show();
  QTest::mouseClick(dlg.SBHelp, Qt::LeftButton);
  EXPECT_EQ(asked, "FKartTanim");
}

// ---------------------------------------------------------------- title band

TEST_F(FormBases, HelpButtonKeepsTheNormalFont) {
  TFSimple dlg;
  // In Qt a child widget inherits its parent's font, so a button on this band would turn bold and
  // 19 pixels high unless it is given its own.
  const QFont band = dlg.Panel2->font();
  EXPECT_TRUE(band.bold());
  EXPECT_EQ(band.pixelSize(), 19);
  // QFontInfo describes the font really used after matching. That makes the two comparable even if
  // one was set in points and the other in pixels.
  const QFontInfo help(dlg.SBHelp->font());
  const QFontInfo normal(dlg.font());
  EXPECT_FALSE(help.bold());
  EXPECT_EQ(help.pixelSize(), normal.pixelSize());
  EXPECT_EQ(help.family(), normal.family());
}

// A long caption is cut short before the help button: no pixel of it lies under the button.
TEST_F(FormBases, LongCaptionIsElidedBeforeTheHelpButton) {
  TFSimple dlg;
  dlg.Modal = true;
  dlg.setWindowTitle(QString::fromUtf8("Müşteri Kartları ve Ayrıntılı Hareket Listesi — Tüm Şubeler, Tüm Dönemler"));
  dlg.resize(484, 384);
  dlg.show();
  // The button's geometry is settled by the layout once the show has been processed. The width
  // check below guards against measuring it too early.
  QApplication::processEvents();
  const QRect help = dlg.SBHelp->geometry();
  ASSERT_GT(help.width(), 0);
  // The band alone, without its button: the caption's pixels.
  QImage img(dlg.Panel2->size(), QImage::Format_ARGB32);
  img.fill(Qt::white);
  // Empty render flags leave out DrawChildren, which is part of the default. The help button is
  // thus not painted, and caption pixels that would lie beneath it stay countable.
  dlg.Panel2->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
  // A pixel near the corner, clear of the caption, serves as the background colour. A pixel that
  // differs from it is counted as caption.
  const QRgb bg = img.pixel(2, 2);
  int under = 0, elsewhere = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (img.pixel(x, y) == bg) continue;
      // The button's column range is widened by one pixel on either side, so a caption that just
      // touches the button's edge fails too.
      if (x >= help.left() - 1 && x <= help.right() + 1) ++under;
      else ++elsewhere;
    }
  // Without this check a band that draws no text at all would satisfy the next one.
  EXPECT_GT(elsewhere, 0) << "the caption is drawn";
  EXPECT_EQ(under, 0);
  EXPECT_TRUE(dlg.Panel2->GorunenBaslik().endsWith(QString::fromUtf8("…")));
  EXPECT_EQ(dlg.Panel2->text(), dlg.windowTitle()) << "the band keeps the whole caption";
  EXPECT_LE(dlg.width(), 484) << "a long caption does not widen the dialog";

  // A short caption is shown whole, centred.
  dlg.setWindowTitle(QStringLiteral("Kasa"));
  // The dialog is hidden and shown again so that the band can take up the title just set.
  dlg.hide();
  dlg.show();
  EXPECT_EQ(dlg.Panel2->GorunenBaslik(), QStringLiteral("Kasa"));
}

TEST_F(FormBases, PlainFormIsFreedOnCloseStandardFormDecidesItself) {
  // The form is on the heap because closing it frees it. Both forms are closed the same way and
  // flushed together, so the difference in outcome comes from the class.
  QPointer<QWidget> plain = new QWidget;
  new TFormML(plain);
  plain->show();
  plain->close();
  auto* sd = new TFStdDev;
  ASSERT_STREQ(sd->metaObject()->className(), "TFStdDev");
  QPointer<QWidget> stdp = sd;
  stdp->show();
  stdp->close();
  flushDeletes();
  EXPECT_TRUE(plain.isNull());
  ASSERT_FALSE(stdp.isNull());
  delete stdp;
}

// ---------------------------------------------------------------- size memory

void makeFormlar(const QString& db) {
  // The primary key allows one row per form name. NOCASE lets the query for 'FOLCU' find the row
  // of the form named FOlcu, in whatever case the name was stored.
  SqlExec(db,
          "CREATE TABLE IF NOT EXISTS FORMLAR (FORMADI TEXT COLLATE NOCASE PRIMARY KEY, WSTATE INTEGER,"
          " WIDTH INTEGER, HEIGHT INTEGER, FLEFT INTEGER, FTOP INTEGER)");
}

TEST_F(FormBases, SizeStoredOnCloseAndAppliedOnNextShow) {
  makeFormlar(db());
  ConfigYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QStringLiteral("1"));
  {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FOlcu"));
    new TFormML(form);
    form->show();
    form->resize(640, 480);
    form->close();
    flushDeletes();
  }
  // The three columns are joined into one string, so a single comparison covers width, height and
  // window state; "640x480 0" is the size set before the close with WSTATE 0.
  EXPECT_EQ(SqlValue(db(), "SELECT WIDTH||'x'||HEIGHT||' '||WSTATE FROM FORMLAR WHERE FORMADI='FOLCU'").toString(),
            "640x480 0");
  QWidget again;
  again.setObjectName(QStringLiteral("FOlcu"));
  new TFormML(&again);
  // The second form has the same object name, the key of the stored row, but starts at 200 by 150.
  // Ending at 640 by 480 can only come from that row.
  again.resize(200, 150);
  again.show();
  EXPECT_EQ(again.size(), QSize(640, 480));
}

TEST_F(FormBases, SizeNotStoredWhenOffOrWhenFormsOpenMaximised) {
  makeFormlar(db());
  struct Case {
    const char* autoSave;
    const char* max;
  };
  // Either condition is enough to store nothing: in the first pass saving is off, in the second it
  // is on but forms open maximised.
  for (const Case& c : {Case{"0", "0"}, Case{"1", "1"}}) {
    ConfigYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QString::fromLatin1(c.autoSave));
    ConfigYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QString::fromLatin1(c.max));
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FOlcu"));
    new TFormML(form);
    form->show();
    form->close();
    flushDeletes();
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR"), 0) << c.autoSave << c.max;
  }
}

// ---------------------------------------------------------------- opener hooks, caption, tab

TEST_F(FormBases, OpenerLearnsOfShowAndDestroy) {
  QWidget opener;
  auto* ml = new TFormML(&opener);
  auto* button = new QPushButton(&opener);
  QList<QWidget*> shown, destroyed;
  ml->StdFormOnShow = [&](QWidget* f) { shown << f; };
  ml->StdFormOnDestroy = [&](QWidget* f) { destroyed << f; };

  // The sender may be the form itself or a control inside it; both must lead to the hooks set on
  // the opener's form base. The lists grow over the passes, so the expected size is 1 after the
  // first and 2 after the second.
  for (QObject* sender : std::initializer_list<QObject*>{&opener, button}) {
    auto* child = new QWidget;
    TFormML* cml = new TFormML(child);
    cml->FCSRSender = sender;
    child->show();
    ASSERT_EQ(shown.size(), sender == &opener ? 1 : 2);
    EXPECT_EQ(shown.last(), child);
    delete child;
    // The pointer recorded by the destroy hook belongs to a widget that is gone by now, so the
    // sizes are compared and the pointer is not followed.
    ASSERT_EQ(destroyed.size(), shown.size());
  }

  // A sender whose form set no hook: nothing is called.
  QWidget quiet;
  new TFormML(&quiet);
  auto* child = new QWidget;
  auto* cml = new TFormML(child);
  // This sender does have a form base, but its hooks are empty. Calling an empty std::function
  // throws, so they have to be tested before use. The list staying at 2 shows the other opener was
  // not notified either.
  cml->FCSRSender = &quiet;
  cml->NoShowInWindowList = true;
  child->show();
  delete child;
  EXPECT_EQ(shown.size(), 2);
}

TEST_F(FormBases, CaptionFromMenuEntryUnlessKeptOutOfWindowList) {
  for (bool hidden : {false, true}) {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Tasarım"));
    auto* ml = new TFormML(&form);
    ml->NoShowInWindowList = hidden;
    // The action is a child of the form and is recognised by its object name. It is added before
    // the show, which is when the title is replaced.
    auto* a = new QAction(QString::fromUtf8("Kart Satışı"), &form);
    a->setObjectName(QStringLiteral("mnuFormCaption"));
    form.show();
    EXPECT_EQ(form.windowTitle(), hidden ? QStringLiteral("Tasarım") : QString::fromUtf8("Kart Satışı"));
  }
}

// ---------------------------------------------------------------- shortcuts

TEST_F(FormBases, CtrlAltShortcutsOnKeyRelease) {
  // The dictionary editor opens (SQL Server mode) once its form class is registered.
  static int dictionary;
  // A static can be used by the factory without a capture, so the registered function holds no
  // reference to this test's stack. It is reset for repeated runs in one process.
  dictionary = 0;
  FormKaydet(QStringLiteral("TFLangDict"), [] {
    ++dictionary;
    return new QWidget;
  });
  const bool savedMode = SQLServerModu;
  SQLServerModu = true;
  // The system password (not set: an empty entry passes).
  auto typePassword = [this](const QString& text) {
    host.answer([text](QDialog* d) {
      d->findChild<QLineEdit*>(QStringLiteral("ESifre"))->setText(text);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BtnPost")), Qt::LeftButton);
      return d->result();
    });
  };
  QStringList editor;
  Later().YetkiEditoruAc = [&](const QString& caption, const QString& filter) { editor << caption << filter; };

  QWidget form;
  form.setWindowTitle(QStringLiteral("Kasa"));
  new TFormML(&form);
  auto* edit = new QLineEdit(&form);
  ASSERT_TRUE(activate(&form));
  edit->setFocus();
  const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

  QTest::keyPress(edit, Qt::Key_L, ctrlAlt);
  EXPECT_EQ(dictionary, 0) << "not on key down";
  QTest::keyRelease(edit, Qt::Key_L, ctrlAlt);
  EXPECT_EQ(dictionary, 1) << "once, though the key travels on to the form";
  // The modifiers must match exactly: Ctrl alone is too few and Ctrl+Alt+Shift one too many, and
  // the count stays at 1 for both.
  QTest::keyRelease(edit, Qt::Key_L, Qt::ControlModifier);
  QTest::keyRelease(edit, Qt::Key_L, ctrlAlt | Qt::ShiftModifier);
  EXPECT_EQ(dictionary, 1);
  // The mode and the form registry are global and TearDown does not reset them, so both are put
  // back here.
  SQLServerModu = savedMode;
  FormKaydet(QStringLiteral("TFLangDict"), nullptr);

  typePassword(QStringLiteral("yanlis"));
  QTest::keyRelease(edit, Qt::Key_Y, ctrlAlt);
  EXPECT_TRUE(editor.isEmpty()) << "wrong system password opens nothing";
  typePassword(QString());
  QTest::keyRelease(edit, Qt::Key_Y, ctrlAlt);
  // The list holds one caption and one filter, so the refused attempt before it added nothing. The
  // filter covers names beginning with the caption as well as the form's menu entry.
  EXPECT_EQ(editor, QStringList({"Kasa", "(FORM LIKE 'Kasa%' OR FORM='Kasa Menu')"}));
  // A dotted i upper-cased by an older program is another spelling under the collation.
  EXPECT_EQ(TFormML::YetkiFiltresi("O'Brien"), "(FORM LIKE 'O''Brien%' OR FORM='O''Brien Menu' OR FORM LIKE 'O''BRIEN%')");
}

// A handler that opens a message box (a form of its own, made while the event is being
// delivered) runs once for the event, and the event goes on to the form.
TEST_F(FormBases, HandlerShowingABoxRunsOnce) {
  QWidget form;
  auto* ml = new TFormML(&form);
  int shows = 0, keys = 0;
  ml->OnShow = [&] {
    ++shows;
    MesajGoster(QStringLiteral("Kasa kapalı"));
  };
  // Returning false lets the key go on. The box opens while the key event is still being
  // delivered, so a second delivery would show as keys being 2 and a third text in the list.
  ml->OnKeyUp = [&](QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
      ++keys;
      UyariGoster(QStringLiteral("F2 yok"));
    }
    return false;
  };
  ASSERT_TRUE(activate(&form));
  EXPECT_EQ(shows, 1);
  QTest::keyRelease(&form, Qt::Key_F2);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(host.texts(), QStringList({"Kasa kapalı", "F2 yok"}));
}

// ---------------------------------------------------------------- caption editing

TEST_F(FormBases, CtrlShiftClickEditsTheTranslationOfALabel) {
  CeviriAktif = true;
  AddOrUpdateWord(QString::fromUtf8("Adı"), 0, QStringLiteral("Name"));
  QWidget form;
  new TFormML(&form);
  auto* label = new QLabel(QStringLiteral("Name"), &form);
  label->setGeometry(20, 20, 80, 20);
  form.resize(300, 200);
  form.show();
  bool nodesShown = false;
  // The answer runs while the prompt is open, the one moment at which the markers' visibility can
  // be seen. Node0 has to be visible here and hidden again once the click has returned.
  host.answer([&](QDialog* d) {
    nodesShown = form.findChild<QWidget*>(QStringLiteral("Node0"))->isVisible();
    static_cast<QInputDialog*>(d)->setTextValue(QStringLiteral("First name"));
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("ADI")) << "the Turkish key is the prompt";
  EXPECT_EQ(host.shown()[0].title, "Yeni Etiket");
  EXPECT_TRUE(nodesShown);
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("Node0"))->isVisible());
  EXPECT_EQ(TranslateText(QString::fromUtf8("Adı"), false), "First name") << "stored as the word's translation";
  EXPECT_EQ(label->text(), "First name");

  // Unchanged text, a plain click, or the switch off: nothing stored.
  host.answer([](QDialog*) { return int(QDialog::Accepted); });
  label->setText(QString::fromUtf8("Adı"));
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::mouseClick(label, Qt::LeftButton);
  ConfigYaz(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), QStringLiteral("0"));
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  // Three clicks follow the first prompt, but the count rises just from 1 to 2. The first of them
  // opens a prompt that is accepted unchanged; the plain click and the one with the switch off
  // open none.
  EXPECT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(TranslateText(QString::fromUtf8("Adı"), false), "First name");
}

TEST_F(FormBases, TurkishRunHasNoCaptionEditing) {
  // CeviriAktif is not turned on here, unlike in the test above, so the same click must open no
  // prompt.
  QWidget form;
  new TFormML(&form);
  auto* label = new QLabel(QStringLiteral("Adı"), &form);
  form.show();
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(host.shown().empty());
}

// ---------------------------------------------------------------- solar calendar

TEST_F(FormBases, SolarPickerStandsInForDateEditorsOfDialogs) {
  Later().SemsiTarihSecici = [](QWidget*) { return new QDateEdit; };
  struct Case {
    bool on;
    bool dialog;
    bool picker;
  };
  // The picker needs both the solar calendar and a dialog base. The second and third cases take
  // away one condition each and must leave the original editor in view.
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.on << c.dialog);
    SemsiTakvimAktif = c.on;
    std::unique_ptr<QWidget> form;
    QWidget* area;
    if (c.dialog) {
      auto* d = new TFSimple;
      d->Modal = true;
      area = d->Panel3;
      // The unique_ptr owns the form in both branches, and Modal above keeps the dialog from
      // freeing itself as well.
      form.reset(d);
    } else {
      form = std::make_unique<QWidget>();
      new TFormML(form.get());
      area = form.get();
    }
    auto* lay = new QVBoxLayout(area);
    auto* ed = new QDateEdit(QDate(2024, 1, 15), area);
    ed->setObjectName(QStringLiteral("edTarih"));
    lay->addWidget(ed);
    form->show();
    // The picker is found as a descendant of the form under the name of the editor with PERS_ in
    // front, so edTarih gives PERS_edTarih. An editor without a name could not be told apart this
    // way.
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("PERS_edTarih"));
    EXPECT_EQ(picker != nullptr, c.picker);
    EXPECT_EQ(ed->isVisible(), !c.picker);
    if (!picker) continue;
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->date(), QDate(2024, 1, 15));
    // The dates must follow each other both ways: the picker's choice reaches the hidden editor,
    // which still holds the value, and a date set on the editor in code shows in the picker.
    picker->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(ed->date(), QDate(2024, 3, 1));
    ed->setDate(QDate(2023, 12, 31));
    EXPECT_EQ(picker->date(), QDate(2023, 12, 31));
  }
}

}  // namespace

#include "FormBasesTest.moc"
