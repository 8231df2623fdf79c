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
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// A class of that name leaves the freeing to itself.
class TFStdDev : public QWidget {
  Q_OBJECT
 public:
  // The Q_OBJECT above makes className() answer "TFStdDev"; without it the answer would be
  // "QWidget" and the class could not be told by name.
  TFStdDev() { new TFormML(this); }
};

// deleteLater() waits for an event loop, which a test body doesn't run. Delivering the deferred
// deletes by hand makes "was it freed" something a test can check.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Key events and focusWidget() depend on an active window. Answers false when activation times
// out, so callers assert on it before sending keys.
bool activate(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// The members are built in the order written: the temporary home comes first, so it is in place
// when the data module is made, and it is the last to go.
class FormBases : public ::testing::Test {
 protected:
  void SetUp() override { sdm->DataModuleCreate(); }
  // Puts back process-wide state, so no test inherits a switch from the one before. The hooks must
  // be cleared because tests store lambdas that capture their locals by reference, and those are
  // gone by now. Pending deletes run last, while the data module and the home still exist.
  void TearDown() override {
    Later().YetkiEditoruAc = nullptr;
    Later().SemsiTarihSecici = nullptr;
    Later().YardimGoster = nullptr;
    CeviriAktif = false;
    ClearDictionaries();
    SetFormTabHost(nullptr);
    SemsiTakvimAktif = false;
    KullaniciSeviyesi = 0;
    flushDeletes();
  }
  QString db() const { return home.companyDb(); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

// ---------------------------------------------------------------- Enter

TEST_F(FormBases, EnterMovesToTheNextFieldButNotOutOfAGrid) {
  // The focus chain follows the order of creation: e1, e2, grid, memo, e3. The label sits between
  // e2 and the grid to show that Enter skips a widget that takes no focus.
  TFSimple dlg;
  auto* lay = new QVBoxLayout(dlg.Panel3);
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
  // The keypad's Enter is a key code of its own, so both codes are tried.
  QTest::keyClick(e2, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid) << "the label takes no focus";
  // Return inside the grid must leave the focus there, where the user may be moving among cells.
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), memo);
  // The memo uses Return for a line break, so the focus stays and the text gains exactly one
  // newline.
  EXPECT_EQ(memo->toPlainText(), "\n");
  e3->setFocus();
  // The buttons are out of the tab order but Enter reaches them; the dialog stays open.
  QTest::keyClick(e3, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dlg.BtnPost);
  EXPECT_TRUE(dlg.isVisible());
  e3->setFocus();
  // The counterpart of the step above: from the same field Tab must not land on the button that
  // Enter reaches.
  QTest::keyClick(e3, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), dlg.BtnPost);
}

// ---------------------------------------------------------------- rights

class DialogRights : public FormBases {
 protected:
  // The base comes first because it prepares the data module whose group is set here. The main
  // window and its status bar get fixed object names, and the rights test later reads the panel
  // label "SBPanel0" inside that window.
  void SetUp() override {
    FormBases::SetUp();
    SqlExec(db(), "CREATE TABLE IF NOT EXISTS USERD (USERDID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE, FORM TEXT COLLATE NOCASE,"
                  " LISTE INTEGER, EKLE INTEGER, YENILE INTEGER, SIL INTEGER, SEC INTEGER, COGALT INTEGER,"
                  " YAZDIR INTEGER, RAPOR INTEGER, DETAY INTEGER)");
    sdm->UserG = QStringLiteral("KASA");
    fmain.setObjectName(QStringLiteral("FMain"));
    auto* sb = new QStatusBar(&fmain);
    sb->setObjectName(QStringLiteral("SB"));
    fmain.setStatusBar(sb);
  }

  // One control of each kind that a read-only dialog treats differently: inputs that are disabled,
  // a grid that stays enabled without editing, and a label that is left alone.
  struct Dialog {
    Dialog() {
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
      // The dialog is a member, not a heap object. A non-modal one is freed when it closes, which
      // would delete memory that this struct owns.
      dlg.Modal = true;
    }
    TFSimple dlg;
    // Destroyed before dlg, whose grid still shows it; a Qt view lets go of a model that is
    // destroyed.
    QStandardItemModel model{2, 2};
    QLineEdit* edit;
    QCheckBox* check;
    QComboBox* combo;
    QTableView* grid;
    QLabel* label;
  };

  QMainWindow fmain;
};

// A USERD row for the group and form decides by its EKLE, whatever the level: EKLE 0 stays
// read-only at level 5 and EKLE 1 is writable at level 0. The level counts just when there is no
// such row, where 0 is read-only and 2 is writable.
TEST_F(DialogRights, AddRightDecidesWhetherTheDialogIsReadOnly) {
  struct Case {
    const char* name;
    const char* ekle;  // nullptr: no USERD row
    int level;
    bool writable;
  };
  const Case cases[] = {{"row without EKLE", "0", 5, false},
                        {"row with EKLE", "1", 0, true},
                        {"no row, level 0", nullptr, 0, false},
                        {"no row, level 2", nullptr, 2, true}};
  // Switches the rights check on. The section name has to be written exactly like this; without
  // the entry dialogs stay writable, as the next test shows.
  ConfigYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is emptied for each case. Both rows added next grant EKLE, so the case "no row,
    // level 0" would turn writable if either of them were taken into account.
    SqlExec(db(), "DELETE FROM USERD");
    // Another group's row and another form's row never count.
    SqlExec(db(), "INSERT INTO USERD (KODU,FORM,EKLE) VALUES ('DIGER','KULLANICI''NIN KARTI',1),('KASA','BASKA',1)");
    // The form name is stored in capitals with a plain I, while the title has the dotless ı.
    // NOCASE folds ASCII letters alone, so the lookup has to raise the title to Turkish capitals
    // itself. The doubled quote is SQL for the apostrophe in the name.
    if (c.ekle)
      SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ('KASA','KULLANICI''NIN KARTI',1,%1)")
                        .arg(QString::fromLatin1(c.ekle)));
    // Set before the dialog is built and shown, so that the rights are worked out with this case's
    // level.
    KullaniciSeviyesi = c.level;
    Dialog d;
    d.dlg.show();
    EXPECT_EQ(d.dlg.BtnPost->isEnabled(), c.writable);
    EXPECT_EQ(d.edit->isEnabled(), c.writable);
    EXPECT_EQ(d.check->isEnabled(), c.writable);
    EXPECT_EQ(d.combo->isEnabled(), c.writable);
    // Both sides are booleans: editing must be off exactly when the case is not writable.
    EXPECT_EQ(d.grid->editTriggers() == QAbstractItemView::NoEditTriggers, !c.writable);
    EXPECT_TRUE(d.grid->isEnabled()) << "a read-only grid still scrolls";
    EXPECT_TRUE(d.label->isEnabled());
    EXPECT_TRUE(d.dlg.BtnVazgec->isEnabled());
    // The panel names the group and then the title twice, the second time as the menu entry "...
    // Menu".
    auto* p0 = fmain.findChild<QLabel*>(QStringLiteral("SBPanel0"));
    ASSERT_TRUE(p0);
    EXPECT_EQ(p0->text(), QString::fromUtf8("User : KASA    Form : Kullanıcı'nın Kartı  ve  Kullanıcı'nın Kartı Menu "));
  }
}

// Level 0 without a row is read-only in the test above. Here the setting is absent, and that alone
// makes the same dialog writable.
TEST_F(DialogRights, RightsOffLeaveTheDialogWritable) {
  KullaniciSeviyesi = 0;
  Dialog d;
  d.dlg.show();
  EXPECT_TRUE(d.dlg.BtnPost->isEnabled());
  EXPECT_TRUE(d.edit->isEnabled());
  EXPECT_EQ(d.dlg.Panel2->text(), QString::fromUtf8("Kullanıcı'nın Kartı"));
}

// ---------------------------------------------------------------- freeing, captions, help

TEST_F(FormBases, NonModalDialogIsFreedOnCloseModalOneIsNot) {
  // QPointer turns null when its object is deleted, so it can be asked afterwards. The deferred
  // deletes are delivered once, near the end; until then a closed dialog is still alive and its
  // result can be read.
  QMainWindow main;
  SetFormTabHost(&main);
  QPointer<TFSimple> byClose = new TFSimple;
  byClose->show();
  SekmeEkle(QStringLiteral("Birinci"), byClose);
  ASSERT_EQ(FormSekmeleri()->count(), 1);
  byClose->close();
  // Read before any delete is delivered: the tab has to go with the close itself, not with the
  // later freeing.
  EXPECT_EQ(FormSekmeleri()->count(), 0) << "the tab goes when the form closes";
  QPointer<TFSimple> byButton = new TFSimple;
  byButton->show();
  SekmeEkle(QStringLiteral("İkinci"), byButton);
  // The second way to close: the post button accepts the dialog and must remove the tab and free
  // the form just like close().
  QTest::mouseClick(byButton->BtnPost, Qt::LeftButton);
  EXPECT_EQ(FormSekmeleri()->count(), 0);
  EXPECT_EQ(byButton->result(), QDialog::Accepted);
  QPointer<TFSimple> modal = new TFSimple;
  modal->Modal = true;
  modal->show();
  QTest::mouseClick(modal->BtnVazgec, Qt::LeftButton);
  EXPECT_EQ(modal->result(), QDialog::Rejected);
  flushDeletes();
  EXPECT_TRUE(byClose.isNull());
  EXPECT_TRUE(byButton.isNull());
  // An assertion, because the delete below needs a live object. The modal dialog outlives its
  // closing and belongs to whoever made it.
  ASSERT_FALSE(modal.isNull());
  delete modal;
}

// Three rounds of show and hide must leave one line, the title followed by CR LF; a second record
// would make the compared text longer.
TEST_F(FormBases, CaptionRecordedOnceHoweverOftenShown) {
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("1"));
  TFSimple dlg;
  dlg.Modal = true;
  dlg.setWindowTitle(QStringLiteral("Kart Tanımı"));
  for (int i = 0; i < 3; ++i) {
    dlg.show();
    dlg.hide();
  }
  QFile f(home.file("Users.Cfg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8("Kart Tanımı\r\n"));
}

// Title and class are not what help is asked for: the name handed over is the object name,
// "FKartTanim".
TEST_F(FormBases, HelpButtonNamesTheForm) {
  QString asked;
  Later().YardimGoster = [&](const QString& name) { asked = name; };
  TFSimple dlg;
  dlg.setObjectName(QStringLiteral("FKartTanim"));
  dlg.Modal = true;
  dlg.show();
  QTest::mouseClick(dlg.SBHelp, Qt::LeftButton);
  EXPECT_EQ(asked, "FKartTanim");
}

// Both forms are closed the same way and differ in class. The plain QWidget is gone after the
// flush, while TFStdDev survives and is deleted by the test.
TEST_F(FormBases, PlainFormIsFreedOnCloseStandardFormDecidesItself) {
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
  // FORMADI is a key without regard to case, so "FOlcu" and "FOLCU" are one row; the test below
  // stores under the first and reads with the second.
  SqlExec(db,
          "CREATE TABLE IF NOT EXISTS FORMLAR (FORMADI TEXT COLLATE NOCASE PRIMARY KEY, WSTATE INTEGER,"
          " WIDTH INTEGER, HEIGHT INTEGER, FLEFT INTEGER, FTOP INTEGER)");
}

// The first form is resized to 640x480 and closed, which must store "640x480 0", the 0 being its
// WSTATE. A second form of the same object name must then open at that size.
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
    // Frees the closed form, so that the second one of the same name starts without it.
    flushDeletes();
  }
  EXPECT_EQ(SqlValue(db(), "SELECT WIDTH||'x'||HEIGHT||' '||WSTATE FROM FORMLAR WHERE FORMADI='FOLCU'").toString(),
            "640x480 0");
  QWidget again;
  again.setObjectName(QStringLiteral("FOlcu"));
  new TFormML(&again);
  // A different size set beforehand proves that the 640x480 seen after show() comes from the
  // table.
  again.resize(200, 150);
  again.show();
  EXPECT_EQ(again.size(), QSize(640, 480));
}

// In the first case saving is off. In the second it is on, but forms open maximised, which
// overrules it.
TEST_F(FormBases, SizeNotStoredWhenOffOrWhenFormsOpenMaximised) {
  makeFormlar(db());
  struct Case {
    const char* autoSave;
    const char* max;
  };
  for (const Case& c : {Case{"0", "0"}, Case{"1", "1"}}) {
    ConfigYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QString::fromLatin1(c.autoSave));
    ConfigYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QString::fromLatin1(c.max));
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("FOlcu"));
    new TFormML(form);
    form->show();
    form->close();
    flushDeletes();
    // Nothing empties the table between the cases, so a row written by either one would be
    // counted.
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR"), 0) << c.autoSave << c.max;
  }
}

// ---------------------------------------------------------------- opener hooks, caption, tab

TEST_F(FormBases, OpenerLearnsOfShowAndDestroy) {
  // The opener is found from the child's sender, which may be the opening form itself or a control
  // on it; the loop tries both. After the form's pass one child has been shown and destroyed,
  // after the button's pass two.
  QWidget opener;
  auto* ml = new TFormML(&opener);
  auto* button = new QPushButton(&opener);
  QList<QWidget*> shown, destroyed;
  ml->StdFormOnShow = [&](QWidget* f) { shown << f; };
  ml->StdFormOnDestroy = [&](QWidget* f) { destroyed << f; };

  for (QObject* sender : std::initializer_list<QObject*>{&opener, button}) {
    auto* child = new QWidget;
    TFormML* cml = new TFormML(child);
    cml->FCSRSender = sender;
    child->show();
    ASSERT_EQ(shown.size(), sender == &opener ? 1 : 2);
    EXPECT_EQ(shown.last(), child);
    // Deleted directly, without closing: the destroy hook has to follow destruction, whichever way
    // it comes about. The pointers kept in the list are counted, not followed.
    delete child;
    ASSERT_EQ(destroyed.size(), shown.size());
  }

  // A sender whose form set no hook: nothing is called.
  QWidget quiet;
  // This opener has a TFormML but no hooks, so calling one unchecked would fail here. The count
  // staying at 2 also shows that the first opener's hooks were not called instead.
  new TFormML(&quiet);
  auto* child = new QWidget;
  auto* cml = new TFormML(child);
  cml->FCSRSender = &quiet;
  cml->NoShowInWindowList = true;
  child->show();
  delete child;
  EXPECT_EQ(shown.size(), 2);
}

// The text of the action named "mnuFormCaption" replaces the design-time title when the form is
// shown; with NoShowInWindowList set the title stays "Tasarım".
TEST_F(FormBases, CaptionFromMenuEntryUnlessKeptOutOfWindowList) {
  for (bool hidden : {false, true}) {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Tasarım"));
    auto* ml = new TFormML(&form);
    ml->NoShowInWindowList = hidden;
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
  // A static keeps its value when the test is repeated in one process, so it is zeroed here.
  dictionary = 0;
  FormKaydet(QStringLiteral("TFLangDict"), [] {
    ++dictionary;
    return new QWidget;
  });
  // TearDown doesn't reset this mode, so the test keeps the old value and puts it back itself.
  const bool savedMode = SQLServerModu;
  SQLServerModu = true;
  // The system password (not set: an empty entry passes).
  auto typePassword = [this](const QString& text) {
    // Scripts the reply to the password dialog that the next shortcut opens. The text is captured
    // by value because the lambda runs after this call has returned.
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

  // Pressing does nothing and releasing opens the editor. The count of 1 also rules out a second
  // call as the event moves from the edit field to its form.
  QTest::keyPress(edit, Qt::Key_L, ctrlAlt);
  EXPECT_EQ(dictionary, 0) << "not on key down";
  QTest::keyRelease(edit, Qt::Key_L, ctrlAlt);
  EXPECT_EQ(dictionary, 1) << "once, though the key travels on to the form";
  // The modifiers must match exactly: Ctrl alone is too few and Ctrl+Alt+Shift too many.
  QTest::keyRelease(edit, Qt::Key_L, Qt::ControlModifier);
  QTest::keyRelease(edit, Qt::Key_L, ctrlAlt | Qt::ShiftModifier);
  EXPECT_EQ(dictionary, 1);
  SQLServerModu = savedMode;
  FormKaydet(QStringLiteral("TFLangDict"), nullptr);

  typePassword(QStringLiteral("yanlis"));
  QTest::keyRelease(edit, Qt::Key_Y, ctrlAlt);
  EXPECT_TRUE(editor.isEmpty()) << "wrong system password opens nothing";
  typePassword(QString());
  QTest::keyRelease(edit, Qt::Key_Y, ctrlAlt);
  // The filter is made from the form's title: names that begin with "Kasa", or exactly "Kasa
  // Menu".
  EXPECT_EQ(editor, QStringList({"Kasa", "(FORM LIKE 'Kasa%' OR FORM='Kasa Menu')"}));
  // The title goes into SQL text, so its apostrophe is doubled; a single one would end the string
  // early.
  EXPECT_EQ(TFormML::YetkiFiltresi("O'Brien"), "(FORM LIKE 'O''Brien%' OR FORM='O''Brien Menu')");
}

// ---------------------------------------------------------------- caption editing

TEST_F(FormBases, CtrlShiftClickEditsTheTranslationOfALabel) {
  // The label shows the translation "Name", and the click has to find its way back to the word it
  // came from: the prompt shows the key in capitals, "ADI". Accepting "First name" changes both
  // the dictionary and the label on screen.
  CeviriAktif = true;
  AddOrUpdateWord(QString::fromUtf8("Adı"), 0, QStringLiteral("Name"));
  QWidget form;
  new TFormML(&form);
  auto* label = new QLabel(QStringLiteral("Name"), &form);
  label->setGeometry(20, 20, 80, 20);
  form.resize(300, 200);
  form.show();
  bool nodesShown = false;
  host.answer([&](QDialog* d) {
    // Read while the dialog is open, because the node markers are hidden again once it closes.
    nodesShown = form.findChild<QWidget*>(QStringLiteral("Node0"))->isVisible();
    static_cast<QInputDialog*>(d)->setTextValue(QStringLiteral("First name"));
    return int(QDialog::Accepted);
  });
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  // An assertion, since the lines below index the first entry.
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("ADI")) << "the Turkish key is the prompt";
  EXPECT_EQ(host.shown()[0].title, "Yeni Etiket");
  EXPECT_TRUE(nodesShown);
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("Node0"))->isVisible());
  EXPECT_EQ(TranslateText(QString::fromUtf8("Adı"), false), "First name") << "stored as the word's translation";
  EXPECT_EQ(label->text(), "First name");

  // Unchanged text, a plain click, or the switch off: nothing stored.
  host.answer([](QDialog*) { return int(QDialog::Accepted); });
  // Back to the Turkish text, whose dialog is accepted unchanged. Of the three clicks that follow,
  // just the first opens a dialog, which takes the count from 1 to 2.
  label->setText(QString::fromUtf8("Adı"));
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::mouseClick(label, Qt::LeftButton);
  // Despite the double click in its name, this setting also governs the Ctrl+Shift click.
  ConfigYaz(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), QStringLiteral("0"));
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(host.shown().size(), 2u);
  EXPECT_EQ(TranslateText(QString::fromUtf8("Adı"), false), "First name");
}

// CeviriAktif is off between tests, so the click that opens the editor above must open nothing
// here.
TEST_F(FormBases, TurkishRunHasNoCaptionEditing) {
  QWidget form;
  new TFormML(&form);
  auto* label = new QLabel(QStringLiteral("Adı"), &form);
  form.show();
  QTest::mouseClick(label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(host.shown().empty());
}

// ---------------------------------------------------------------- solar calendar

TEST_F(FormBases, SolarPickerStandsInForDateEditorsOfDialogs) {
  // A plain date editor plays the picker: the test is about when it replaces the original and how
  // the two keep in step, not about its calendar.
  Later().SemsiTarihSecici = [](QWidget*) { return new QDateEdit; };
  struct Case {
    bool on;
    bool dialog;
    bool picker;
  };
  // The picker appears when the calendar is on and the form is a TFSimple dialog; each of the
  // other two cases lacks one of these.
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.on << c.dialog);
    SemsiTakvimAktif = c.on;
    std::unique_ptr<QWidget> form;
    QWidget* area;
    if (c.dialog) {
      auto* d = new TFSimple;
      // Keeps the dialog from freeing itself on close, so the unique_ptr stays its sole owner.
      d->Modal = true;
      area = d->Panel3;
      form.reset(d);
    } else {
      form = std::make_unique<QWidget>();
      new TFormML(form.get());
      area = form.get();
    }
    auto* lay = new QVBoxLayout(area);
    auto* ed = new QDateEdit(QDate(2024, 1, 15), area);
    // The picker is looked up by this name with "PERS_" in front, so the editor needs one.
    ed->setObjectName(QStringLiteral("edTarih"));
    lay->addWidget(ed);
    form->show();
    auto* picker = form->findChild<QDateEdit*>(QStringLiteral("PERS_edTarih"));
    EXPECT_EQ(picker != nullptr, c.picker);
    // The original stays in the form but is hidden, since it still holds the value the program
    // reads.
    EXPECT_EQ(ed->isVisible(), !c.picker);
    if (!picker) continue;
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->date(), QDate(2024, 1, 15));
    // The date is carried both ways: a change in the picker reaches the hidden editor, and one
    // made by code in the editor shows in the picker.
    picker->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(ed->date(), QDate(2024, 3, 1));
    ed->setDate(QDate(2023, 12, 31));
    EXPECT_EQ(picker->date(), QDate(2023, 12, 31));
  }
}

}  // namespace

#include "FormBasesTest.moc"
