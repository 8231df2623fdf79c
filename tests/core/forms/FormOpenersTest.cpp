// The form openers on the demo database: the right check and its exact refusal messages,
// modal runs through the dialog host and freeing, non-modal forms with their tab on the
// main form, one instance per class, the standard form's modes, choosing, the quick list,
// and the shortcut of a toolbar button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// The form constructors below raise this count and their destructors lower it. Zero after
// flushDeletes() therefore means no form leaked, which a null QPointer alone would not show for an
// instance the test has no reference to.
int g_living = 0;  // test forms alive

class TFOrnekDialog : public TFSimple {
  Q_OBJECT
 public:
  // The caption matters beyond display: rights are granted under it, and the refusal messages
  // quote it.
  TFOrnekDialog() {
    ++g_living;
    setWindowTitle(QString::fromUtf8("Örnek Diyalog"));
  }
  ~TFOrnekDialog() override { --g_living; }
};

class TFUzunBaslik : public TFSimple {
  Q_OBJECT
 public:
  TFUzunBaslik() {
    ++g_living;
    setWindowTitle(QString::fromUtf8("Kart Tanımları - Ayrıntılı Görünüm Listesi"));
  }
  ~TFUzunBaslik() override { --g_living; }
};

// A standard list form as the openers see it.
class TFOrnekListe : public QWidget, public IStdForm {
  Q_OBJECT
 public:
  // The tab widget must be called PC, with the list as page 0 and the record as page 1, because
  // the openers choose a page by index. The dataset gets its table name but is not opened, so a
  // test can see whether an opener did that. All three objects have the form as parent and are
  // freed with it.
  TFOrnekListe() {
    ++g_living;
    setWindowTitle(QStringLiteral("Stok Listesi"));
    ML = new TFormML(this);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(new QWidget, QStringLiteral("Liste"));
    PC->addTab(new QWidget, QString::fromUtf8("Kayıt"));
    tGrid = new TDDSet(this);
    tGrid->eTableName = QStringLiteral("STOK");
  }
  ~TFOrnekListe() override { --g_living; }

  bool StdDevMi() const override { return true; }
  TDDSet* ListeVeriSeti() const override { return tGrid; }
  // The setters just record what the opener passed, for the tests to compare afterwards.
  void SetCSRFilitre(const QString& f) override { FCSRFilitre = f; }
  void SetAP(int page) override { AP = page; }
  void SetModal(bool on) override { Modal = on; }
  void SetSecModu(bool on) override { SecModu = on; }
  bool Secildi() const override { return secildi; }
  void EksikAlanlariEkle() override { ++eksikAlanlar; }

  TFormML* ML;
  QTabWidget* PC;
  TDDSet* tGrid;
  QString FCSRFilitre;
  // The start value is a number no page has, so a test that finds 0 knows the opener set it.
  int AP = -1;
  bool Modal = false, SecModu = false, secildi = false;
  int eksikAlanlar = 0;
};

// A form without the form base: the openers' rights do not apply to it.
class TFDuz : public QWidget {
  Q_OBJECT
 public:
  TFDuz() {
    ++g_living;
    setWindowTitle(QStringLiteral("Duz"));
  }
  ~TFDuz() override { --g_living; }
};

class TFLogin : public TFSimple {
  Q_OBJECT
 public:
  TFLogin() {
    ++g_living;
    setWindowTitle(QStringLiteral("Login"));
  }
  ~TFLogin() override { --g_living; }
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A form that is not itself a dialog, such as TFDuz or TFOrnekListe, is run inside a dialog, while
// a TFSimple is the dialog. The cast is tried first and the children searched after that. The
// result is null if neither fits, so callers test it.
template <class T>
T* inShell(QDialog* d) {
  if (auto* t = qobject_cast<T*>(d)) return t;
  return d->findChild<T*>();
}

class FormOpeners : public ::testing::Test {
 protected:
  // Answers about rights are remembered, so the memory is cleared along with the USERD rows. With
  // no rows and level 0 a checked form is refused unless a test grants something. The classes are
  // registered because the openers create forms from their class names.
  void SetUp() override {
    sdm->DataModuleCreate();
    YetkiHafizaTemizle();
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    sdm->UserG = QStringLiteral("KASA");
    KullaniciSeviyesi = 0;
    MDISistemAktif = true;
    FormKaydet<TFOrnekDialog>();
    FormKaydet<TFUzunBaslik>();
    FormKaydet<TFOrnekListe>();
    FormKaydet<TFDuz>();
    FormKaydet<TFLogin>();
    mw.setObjectName(QStringLiteral("FAnaTest"));
    SetFormTabHost(&mw);
  }
  void TearDown() override {
    // Forms a test left open are deleted while the tab host is still set, since a form that is
    // freed takes its tab off the bar of that window.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("TFSimple") || qobject_cast<TFOrnekListe*>(w) || qobject_cast<TFDuz*>(w)) delete w;
    SetFormTabHost(nullptr);
    flushDeletes();
    // The stand-in login must not outlive these tests: the real one registers itself on first use.
    FormKaydet(QStringLiteral("TFLogin"), nullptr);
    YetkiHafizaTemizle();
    KullaniciSeviyesi = 0;
    OzelYetkinizYokMesaji.clear();
    MDISistemAktif = true;
    SubeID.clear();
    SecimSonucu.clear();
  }
  QString db() const { return home.companyDb(); }
  // Builds one row with each named flag set to 1: "SEC,LISTE" gives the columns ",SEC,LISTE" and
  // the values ",1,1" after KODU and FORM. The form name goes into the statement as it is, so it
  // must hold no apostrophe, and flags must not be empty, or a bare comma would be left in the
  // column list.
  void grant(const QString& form, const QString& flags) {
    QString cols, vals;
    for (const QString& f : flags.split(',')) {
      cols += QLatin1Char(',') + f;
      vals += QStringLiteral(",1");
    }
    SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM%1) VALUES ('KASA','%2'%3)").arg(cols, form, vals));
  }
  // The bar is looked up by name under the main window each time, so the result is null as long as
  // no such bar exists there.
  QTabBar* tabs() const { return mw.findChild<QTabBar*>(QStringLiteral("PCForms")); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  QMainWindow mw;
};

// ---------------------------------------------------------------- refusals

TEST_F(FormOpeners, RefusalShowsTheNoRightMessageAndLeavesNoForm) {
  const QString custom = QString::fromUtf8("Bu formu açmaya yetkiniz yok, yöneticinize başvurun");
  struct Case {
    const char* what;
    // The lambdas give the openers one signature. FormAc has no result, so its entries answer -1,
    // which the loop takes as nothing to check; the others must return 0 when refused.
    std::function<int(QPointer<QWidget>&)> open;
    QString message;
    bool customReplaces;
  };
  // The expected texts differ in spelling: FormAc and ListeGoster write "Kullanıcının" and "Açma",
  // FormModalAc and SecimFormuAc "Kullanicinin" and "Acma". They are compared letter by letter. A
  // custom message replaces all of them but the one from ListeGoster.
  const Case cases[] = {
      {"FormAc", [](QPointer<QWidget>& r) { FormAc(QStringLiteral("TFOrnekDialog"), r); return -1; },
       QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Örnek Diyalog Formunu Açma Yetkisi Yok"), true},
      {"FormAc modal", [](QPointer<QWidget>& r) { FormAc(QStringLiteral("TFOrnekDialog"), r, 0, {}, true); return -1; },
       QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Örnek Diyalog Formunu Açma Yetkisi Yok"), true},
      {"FormAc standard form", [](QPointer<QWidget>& r) { FormAc(QStringLiteral("TFOrnekListe"), r); return -1; },
       QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının Stok Listesi Formunu Açma Yetkisi Yok"), true},
      {"FormModalAc", [](QPointer<QWidget>& r) { return FormModalAc(QStringLiteral("TFOrnekDialog"), r); },
       QString::fromUtf8("KASA Kodlu Grup veya Kullanicinin Örnek Diyalog Formunu Acma Yetkisi Yok"), true},
      {"SecimFormuAc", [](QPointer<QWidget>& r) { return SecimFormuAc(QStringLiteral("TFOrnekListe"), r); },
       QStringLiteral("KASA Kodlu Grup veya Kullanicinin Stok Listesi Formunu Acma Yetkisi Yok"), true},
      {"ListeGoster", [](QPointer<QWidget>&) { return ListeGoster(QStringLiteral("STOK")); },
       QString::fromUtf8("KASA Kodlu Grup veya Kullanıcının STOK Formunu Açma Yetkisi Yok"), false},
  };
  for (bool withCustom : {false, true}) {
    OzelYetkinizYokMesaji = withCustom ? custom : QString();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withCustom ? " (custom message)" : ""));
      host.clear();
      QPointer<QWidget> ref;
      const int r = c.open(ref);
      if (r != -1) {
        EXPECT_EQ(r, 0);
      }
      // The host also records the forms it runs, so a single text proves that the refused form was
      // not shown.
      ASSERT_EQ(host.texts().size(), 1) << "only the message is shown";
      EXPECT_EQ(host.texts().at(0), withCustom && c.customReplaces ? custom : c.message);
      EXPECT_TRUE(ref.isNull());
      flushDeletes();
      EXPECT_EQ(g_living, 0);
      EXPECT_EQ(tabs()->count(), 0);
    }
  }
}

TEST_F(FormOpeners, StandardFormNeedsListForTheListAndChangeOrChooseOtherwise) {
  struct Case {
    const char* flags;
    int mode;
    bool opens;
  };
  // Mode 0 opens the list and needs LISTE; SEC and GORUNTULE do not replace it. Modes 1 and -1
  // open a record and take YENILE or SEC, but not LISTE. EKLE alone does not open mode -1,
  // although that mode starts a new record.
  const Case cases[] = {{"SEC", 0, false}, {"SEC", 1, true},     {"YENILE", -1, true}, {"LISTE", 1, false},
                        {"LISTE", 0, true}, {"GORUNTULE", 0, false}, {"EKLE", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + " mode " + std::to_string(c.mode));
    // The rows are changed behind the rights code's back, so an answer remembered from the case
    // before would decide this one.
    YetkiHafizaTemizle();
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    grant(QStringLiteral("Stok Listesi"), QString::fromLatin1(c.flags));
    host.clear();
    QPointer<QWidget> ref;
    // The filter names a record that exists, so a form missing in mode 1 is down to the right and
    // not to an empty search.
    FormAc(QStringLiteral("TFOrnekListe"), ref, c.mode, QStringLiteral("KODU='GSM001'"));
    EXPECT_EQ(!ref.isNull(), c.opens);
    EXPECT_EQ(host.texts().isEmpty(), c.opens);
    delete ref.data();
    flushDeletes();
    EXPECT_EQ(g_living, 0);
  }
}

// A right that cannot be read is refused like a missing one, after saying why.
TEST_F(FormOpeners, AFailingRightQuestionLeavesNoFormBehind) {
  // Renaming makes the rights query fail while keeping the rows, and the table gets its name back
  // at the end.
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD RENAME TO USERD_YEDEK"));
  QPointer<QWidget> ref;
  EXPECT_NO_THROW(FormAc(QStringLiteral("TFOrnekDialog"), ref));
  EXPECT_TRUE(ref.isNull());
  // The order counts: first the reason the rights could not be read, then the usual refusal.
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_TRUE(host.texts()[0].startsWith(QString::fromUtf8("Kullanıcı yetkileri okunamadı")));
  EXPECT_TRUE(host.texts()[1].endsWith(QString::fromUtf8("Formunu Açma Yetkisi Yok")));
  flushDeletes();
  EXPECT_EQ(g_living, 0);
  SqlExec(db(), QStringLiteral("ALTER TABLE USERD_YEDEK RENAME TO USERD"));
}

// ---------------------------------------------------------------- modal

TEST_F(FormOpeners, ModalFormRunsThroughTheHostAndIsFreed) {
  grant(QString::fromUtf8("Örnek Diyalog"), QStringLiteral("YENILE"));
  SubeID = QStringLiteral("3");
  QObject caller;
  QString filter, branch;
  bool modal = false;
  QObject* sender = nullptr;
  // The form is freed once the modal run ends, so the answer copies out what the test wants to
  // compare while the form is alive.
  host.answer([&](QDialog* d) {
    auto* f = qobject_cast<TFOrnekDialog*>(d);
    EXPECT_NE(f, nullptr);
    if (f) {
      filter = f->FCSRFilitre;
      modal = f->Modal;
      sender = f->ML->FCSRSender.data();
    }
    branch = SubeFiltreMetni;
    return QDialog::Accepted;
  });
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFOrnekDialog"), ref, 0, QStringLiteral("KODU='A'"), true, &caller);
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].className, "TFOrnekDialog");
  // The object name is the class name without its leading T, in capitals: TFOrnekDialog becomes
  // FORNEKDIALOG.
  EXPECT_EQ(host.shown()[0].objectName, "FORNEKDIALOG");
  EXPECT_EQ(filter, "KODU='A'");
  EXPECT_TRUE(modal);
  EXPECT_EQ(sender, &caller);
  EXPECT_EQ(branch, " (SUBEID=03 OR SUBEID IS NULL OR SUBEID=0) ");
  // The caller's pointer is already null here, before the pending deletes are flushed, so it
  // cannot be mistaken for a form that is still open.
  EXPECT_TRUE(ref.isNull());
  EXPECT_EQ(tabs()->count(), 0);
  flushDeletes();
  EXPECT_EQ(g_living, 0);

  // MDI off: every FormAc is modal; without a branch the condition is " 1=1 ".
  SubeID.clear();
  // FormAc is called below without asking for a modal run, and the host still records one. The
  // right granted at the start still applies.
  MDISistemAktif = false;
  host.clear();
  FormAc(QStringLiteral("TFOrnekDialog"), ref);
  EXPECT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(SubeFiltreMetni, " 1=1 ");
  EXPECT_TRUE(ref.isNull());
  flushDeletes();
  EXPECT_EQ(g_living, 0);
}

TEST_F(FormOpeners, FormModalAcChecksFormBasesOnlyAndReturnsTheResult) {
  // A plain widget form has no rights; its result is the ModalResult it set.
  host.answer([](QDialog* d) {
    QWidget* f = inShell<TFDuz>(d);
    EXPECT_NE(f, nullptr);
    // The host answers 0 while the property says 7, and the opener returns 7: a result set by the
    // form goes before the dialog's own code.
    if (f) f->setProperty("ModalResult", 7);
    return 0;
  });
  QPointer<QWidget> ref;
  EXPECT_EQ(FormModalAc(QStringLiteral("TFDuz"), ref), 7);
  // The login form always opens.
  host.answer(QDialog::Accepted);
  EXPECT_EQ(FormModalAc(QStringLiteral("TFLogin"), ref), int(QDialog::Accepted));
  EXPECT_EQ(host.shown().back().objectName, "FLogin");
  // One entry for each form that was run. A refusal message for either of them would make a third.
  EXPECT_EQ(host.texts().size(), 2);

  // Page 1 of a form base needs the change right; the page is made active.
  KullaniciSeviyesi = 2;
  EXPECT_EQ(FormModalAc(QStringLiteral("TFOrnekListe"), ref, 1), 0);
  EXPECT_EQ(host.texts().back(), "KASA Kodlu Grup veya Kullanicinin Stok Listesi Formunu Acma Yetkisi Yok");
  KullaniciSeviyesi = 3;
  // Level 2 was refused a moment ago and that answer may be remembered, so the memory is cleared
  // for level 3 to be judged afresh.
  YetkiHafizaTemizle();
  int page = -1;
  host.answer([&](QDialog* d) {
    if (auto* f = inShell<TFOrnekListe>(d)) page = f->PC->currentIndex();
    return 4;
  });
  EXPECT_EQ(FormModalAc(QStringLiteral("TFOrnekListe"), ref, 1), 4);
  EXPECT_EQ(page, 1);
  EXPECT_TRUE(ref.isNull());
  flushDeletes();
  EXPECT_EQ(g_living, 0);
}

// ---------------------------------------------------------------- tabs

TEST_F(FormOpeners, NonModalFormGetsATabAndIsReusedWithoutAnotherCheck) {
  grant(QString::fromUtf8("Örnek Diyalog"), QStringLiteral("YENILE"));
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFOrnekDialog"), ref);
  ASSERT_FALSE(ref.isNull());
  EXPECT_TRUE(host.shown().empty());
  EXPECT_TRUE(ref->isVisible());
  QTabBar* bar = tabs();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 25);
  EXPECT_TRUE(bar->tabsClosable());
  ASSERT_EQ(bar->count(), 1);
  EXPECT_EQ(bar->tabText(0), QString::fromUtf8("Örnek Diyalog"));
  // The tab carries a pointer to its form, which is how a click or a close request finds the right
  // window.
  EXPECT_EQ(bar->tabData(0).value<QObject*>(), ref.data());

  // Opened again: the same form, no second question (the right is gone meanwhile).
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  YetkiHafizaTemizle();
  // The plain pointer keeps the identity of the instance, so the second call can be told from one
  // that made a new form. At level 0 with the row deleted, another check would have refused it.
  QWidget* first = ref;
  ref->hide();
  FormAc(QStringLiteral("TFOrnekDialog"), ref);
  EXPECT_EQ(ref.data(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(host.shown().empty());
  EXPECT_EQ(bar->count(), 1);

  // A second form's tab goes in front.
  KullaniciSeviyesi = 3;
  QPointer<QWidget> other;
  FormAc(QStringLiteral("TFUzunBaslik"), other);
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->tabData(0).value<QObject*>(), other.data());
  EXPECT_EQ(bar->currentIndex(), 0);
  EXPECT_EQ(bar->tabText(0), QString::fromUtf8("Kart Tanımları - Ayrıntılı Görünüm "));

  // The tab's close button closes its form, whose freeing takes the tab.
  emit bar->tabCloseRequested(1);
  flushDeletes();
  EXPECT_TRUE(ref.isNull());
  ASSERT_EQ(bar->count(), 1);
  EXPECT_EQ(bar->tabData(0).value<QObject*>(), other.data());

  // After that a new instance is made (and checked again).
  FormAc(QStringLiteral("TFOrnekDialog"), ref);
  EXPECT_FALSE(ref.isNull());
  EXPECT_EQ(bar->count(), 2);
  // Two forms are alive, TFUzunBaslik and the new dialog; the instance closed above no longer
  // counts.
  EXPECT_EQ(g_living, 2);
}

TEST_F(FormOpeners, TabClicksShowTheirFormAndDropDeadTabs) {
  KullaniciSeviyesi = 3;
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFOrnekDialog"), ref);
  QTabBar* bar = tabs();
  ASSERT_NE(bar, nullptr);
  ref->hide();
  PCFFormShow(0);
  EXPECT_TRUE(ref->isVisible());

  // The navigation item named after the form shows it too.
  ref->hide();
  QObject nav;
  // The part after "nav_" has to equal the object name of the form, capitals included.
  nav.setObjectName(QStringLiteral("nav_FORNEKDIALOG"));
  ShowNavForm(&nav);
  EXPECT_TRUE(ref->isVisible());

  // A tab holding no form of ours is deleted when clicked.
  QObject notAForm;
  bar->insertTab(0, QStringLiteral("yabanci"));
  // The pointer is valid but does not lead to a form, so the handler has to check the type of the
  // object and not just whether it is null.
  bar->setTabData(0, QVariant::fromValue<QObject*>(&notAForm));
  PCFFormShow(0);
  ASSERT_EQ(bar->count(), 1);
  EXPECT_EQ(bar->tabText(0), QString::fromUtf8("Örnek Diyalog"));

  // A form freed by anyone takes its tab with it.
  delete ref.data();
  // There is no flush before this check: the tab goes during the destruction itself.
  EXPECT_EQ(bar->count(), 0);
}

TEST_F(FormOpeners, TabCaptionKeepsTwentyCharactersFromTheDash) {
  // The dash stands after 15 characters, and 20 are kept from it on, the dash and the final space
  // included, which gives 35. A caption without a dash, or with fewer than 20 characters from it,
  // stays whole.
  EXPECT_EQ(SekmeBasligiAyarla(QString::fromUtf8("Kart Tanımları - Ayrıntılı Görünüm Listesi")),
            QString::fromUtf8("Kart Tanımları - Ayrıntılı Görünüm "));
  EXPECT_EQ(SekmeBasligiAyarla(QStringLiteral("Stok Listesi")), "Stok Listesi");
  EXPECT_EQ(SekmeBasligiAyarla(QStringLiteral("A-B")), "A-B");
}

// ---------------------------------------------------------------- standard forms

TEST_F(FormOpeners, StandardFormModes) {
  KullaniciSeviyesi = 4;

  // -1: page 1 with a new empty record.
  QPointer<TFOrnekListe> f;
  // The class to open follows from the type of the pointer, so no name is passed.
  FormAc(f, -1);
  ASSERT_FALSE(f.isNull());
  EXPECT_EQ(f->AP, 1);
  // This condition matches no row, so the dataset opens empty and the insert does not load the
  // table first.
  EXPECT_EQ(f->tGrid->eFilter, "1=0");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  EXPECT_FALSE(f->Modal);
  // The dataset is taken out of insert mode before the form is deleted, so the unfinished record
  // is dropped on purpose and not left to the destructor.
  f->tGrid->Cancel();
  delete f.data();

  // 1: the matching record in edit, page 1.
  FormAc(f, 1, QStringLiteral("KODU='GSM003'"));
  ASSERT_FALSE(f.isNull());
  EXPECT_EQ(f->AP, 1);
  EXPECT_EQ(f->FCSRFilitre, "KODU='GSM003'");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tGrid->FieldByName(QStringLiteral("ADI"))->AsString(), "Spa Girişi");
  f->tGrid->Cancel();
  delete f.data();

  // 1 with no match: a warning with the statement, and no form.
  FormAc(f, 1, QStringLiteral("KODU='YOK'"));
  EXPECT_TRUE(f.isNull());
  ASSERT_EQ(host.texts().size(), 1);
  const QString w = host.texts().at(0);
  EXPECT_TRUE(w.startsWith(QString::fromUtf8("Aradığınız kayıt bulunmadı ! (SELECT"))) << w.toStdString();
  EXPECT_TRUE(w.contains(QStringLiteral("KODU='YOK'")));
  EXPECT_TRUE(w.endsWith(QLatin1Char(')')));
  flushDeletes();
  EXPECT_EQ(g_living, 0);

  // 0 with a filter: added to the list's filter, left for the form to open; opened again
  // with another filter, the same form reloads its list.
  FormAc(f, 0, QStringLiteral("GRUP='1001'"));
  ASSERT_FALSE(f.isNull());
  EXPECT_EQ(f->AP, 0);
  EXPECT_EQ(f->tGrid->eFilter, "GRUP='1001'");
  EXPECT_FALSE(f->tGrid->Active());
  TFOrnekListe* first = f;
  FormAc(f, 0, QStringLiteral("GRUP='2001'"));
  EXPECT_EQ(f.data(), first);
  // The second filter takes the place of the first. Had they been joined, no record could belong
  // to both groups and the count below would be 0.
  EXPECT_EQ(f->tGrid->eFilter, "GRUP='2001'");
  ASSERT_TRUE(f->tGrid->Active());
  EXPECT_EQ(f->tGrid->RecordCount(), 1);

  // A list that cannot be opened gets its missing columns added and stays closed.
  FormAc(f, 0, QStringLiteral("YOKALAN=1"));
  EXPECT_EQ(f.data(), first);
  EXPECT_FALSE(f->tGrid->Active());
  EXPECT_EQ(f->eksikAlanlar, 1);
}

TEST_F(FormOpeners, SelectionFormReturns99WhenARecordWasChosen) {
  KullaniciSeviyesi = 1;
  // A result left from an earlier choice must be emptied before the form runs; the answer below
  // checks that it is.
  SecimSonucu = QStringLiteral("eski");
  for (bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "chosen" : "cancelled");
    bool prepared = false;
    host.answer([&](QDialog* d) {
      auto* f = inShell<TFOrnekListe>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return 0;
      prepared = f->SecModu && f->Modal && f->AP == 0 && f->tGrid->eFilter == " 1=1 " && SecimSonucu.isEmpty();
      if (choose) {
        f->secildi = true;
        SecimSonucu = QStringLiteral("GSM001");
      }
      // Both passes end with the same dialog code, so 99 can come only from Secildi() and not from
      // the way the dialog was closed.
      return int(QDialog::Rejected);
    });
    QPointer<QWidget> ref;
    EXPECT_EQ(SecimFormuAc(QStringLiteral("TFOrnekListe"), ref), choose ? 99 : int(QDialog::Rejected));
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(ref.isNull());
  }
  flushDeletes();
  EXPECT_EQ(g_living, 0);
}

// ---------------------------------------------------------------- quick list

TEST_F(FormOpeners, QuickListOfATableOrAStatement) {
  KullaniciSeviyesi = 2;  // list and choose
  QString name, title, tableName;
  int rows = -1;
  // The list form itself: the standard list runs inside the host's dialog.
  const auto listForm = [](QDialog* d) -> QWidget* {
    d->show();
    auto* pc = d->findChild<QTabWidget*>(QStringLiteral("PC"));
    return pc ? pc->parentWidget() : d;
  };
  host.answer([&](QDialog* d) {
    name = listForm(d)->objectName();
    title = d->windowTitle();
    // The table name is global for the length of the run, so it is read here; after the call it
    // must be empty again.
    tableName = ListeTabloAdi;
    if (auto* v = d->findChild<QTableView*>(QStringLiteral("DBG"))) rows = v->model()->rowCount();
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(ListeGoster(QStringLiteral("STOK"), QStringLiteral("GRUP='1001'")), int(QDialog::Rejected));
  EXPECT_EQ(name, "STOK");
  EXPECT_EQ(title, "STOK Listesi");
  EXPECT_EQ(tableName, "STOK");
  EXPECT_EQ(rows, 10);
  EXPECT_TRUE(ListeTabloAdi.isEmpty());

  // A statement, captioned: the caption names the right; choosing a row gives its first field.
  host.answer([&](QDialog* d) {
    name = listForm(d)->objectName();
    title = d->windowTitle();
    auto* v = d->findChild<QTableView*>(QStringLiteral("DBG"));
    EXPECT_NE(v, nullptr);
    if (!v) return 0;
    rows = v->model()->rowCount();
    // The second column is activated on purpose. The result must still be the first field, KODU,
    // so HVL001 comes back and not the name shown in the clicked cell.
    emit v->activated(v->model()->index(0, 1));
    return d->result();
  });
  EXPECT_EQ(ListeGoster(QStringLiteral("SELECT KODU,ADI FROM STOK WHERE GRUP='2001'"), {}, QStringLiteral("Ticari Mallar")),
            99);
  // A statement gives the object name FSTOK, taken from its table with an F in front, where the
  // plain table name above gave STOK. The title is the caption passed in.
  EXPECT_EQ(name, "FSTOK");
  EXPECT_EQ(title, "Ticari Mallar");
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(SecimSonucu, "HVL001");
}

// ---------------------------------------------------------------- shortcuts

TEST_F(FormOpeners, ToolbarButtonTakesItsConfiguredShortcut) {
  // The configuration key contains the button's text with its ampersand, so "&Yeni" is looked up
  // as written and not as "Yeni".
  ConfigYaz(QStringLiteral("Sistem"), QString::fromUtf8("Standart Form &Yeni Kısayolu"), QStringLiteral("Ctrl+F5"));
  QAction yeni(QStringLiteral("&Yeni"));
  yeni.setToolTip(QString::fromUtf8("Yeni kayıt"));
  KisayolAta(&yeni);
  EXPECT_EQ(yeni.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
  EXPECT_EQ(yeni.toolTip(), QString::fromUtf8("Yeni kayıt (Ctrl+F5)"));

  QToolButton sil;
  sil.setText(QStringLiteral("&Sil"));
  sil.setToolTip(QStringLiteral("Sil"));
  // QToolButton makes a shortcut of its own from the ampersand in its text. The expectation is
  // therefore that this one is unchanged, not that there is none; with nothing configured the
  // tooltip stays as it was too.
  const QKeySequence mnemonic = sil.shortcut();
  KisayolAta(&sil);
  EXPECT_EQ(sil.shortcut(), mnemonic);
  EXPECT_EQ(sil.toolTip(), "Sil");
}

}  // namespace

#include "FormOpenersTest.moc"
