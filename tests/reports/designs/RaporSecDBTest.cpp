// The stored report designs: the chooser opened from a standard list, new designs saved
// by name (taken names, cancel, a second desk at the same moment), output to screen,
// printer and mail with the selected rows, the commands on the rows, the printer pin, the
// exchange with the family's service, the older table layout and the statements as they
// go to SQL Server.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <thread>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "tests/reports/UploadKoduYaz.h"
#include "tests/support/KilitBekleyen.h"
#include "core/util/Utils.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/mail/MailClient.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportXml.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/ActionGuard.h"
#include "reports/designs/FastReport5.h"
#include "reports/designs/RaporSecDB.h"
#include "reports/designs/RaporTablosu.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// The class name is data here: the setting written in SetUp and the FORMCLASS value of the stored
// rows both spell TFRaporListe, so renaming the class means changing those strings too. Q_OBJECT
// in a .cpp file needs the moc include at the very end.
class TFRaporListe : public TFStdDev {
  Q_OBJECT
 public:
  TFRaporListe() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    // KART rows are listed by KARTID, so the rows 0, 1 and 2 that yazdir() works with are the
    // records 1, 2 and 3 inserted in SetUp.
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// Two printers, so a pin can be told from the default.
class IkiYaziciliPdf : public PdfFilePrinterBackend {
 public:
  using PdfFilePrinterBackend::PdfFilePrinterBackend;
  // The order matters: the printer pin test expects "PDF" while nothing is pinned and uses "Depo"
  // as the pinned one.
  QStringList printers() const override { return {QStringLiteral("PDF"), QStringLiteral("Depo")}; }
};

// A design printing the selected ids and the list's names.
rpt::Report listeTasarimi(const QString& title = QStringLiteral("Kimlikler: [GetRecordIds]")) {
  // The title text is a parameter so that a test can mark its design and look for the mark later
  // in the stored XML or in the PDF. With records 1 and 3 selected the default title prints as
  // "Kimlikler: 1,3".
  rpt::Report r;
  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  rpt::Band* t = p->addBand(rpt::BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
  t->addText(QStringLiteral("Memo1"), 0, 0, 500, 18, title);
  rpt::Band* m = p->addBand(rpt::BandKind::MasterData, QStringLiteral("MasterData1"));
  // This name has to match the prefix used in the memo below, [frDB."ADI"], for the band to print
  // the names of the list.
  m->dataSet = QStringLiteral("frDB");
  m->addText(QStringLiteral("Ad"), 0, 0, 400, 18, QStringLiteral("Ad: [frDB.\"ADI\"]"));
  return r;
}

// Builds the answer for one name box. A lambda that returns a value can't use ASSERT macros, so a
// wrong dialog is reported with EXPECT and then rejected, which lets the waiting code go on.
ScriptedDialogHost::Answer isim(const QString& name) {
  return [name](QDialog* d) {
    auto* in = qobject_cast<QInputDialog*>(d);
    EXPECT_TRUE(in) << d->metaObject()->className();
    if (!in) return int(QDialog::Rejected);
    in->setTextValue(name);
    return int(QDialog::Accepted);
  };
}

// The designer: a design of ours is put in and saved (the save may ask names).
ScriptedDialogHost::Answer tasarlaKaydet(bool* saved = nullptr) {
  // The save runs while the designer is still open, so the name box and messages it raises take
  // the answers queued after this one. Queue the designer first, then the names. The variable
  // behind "saved" must live until the dialog has been answered.
  return [saved](QDialog* d) {
    auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
    EXPECT_TRUE(dlg) << d->metaObject()->className();
    if (!dlg) return int(QDialog::Rejected);
    // Assigning a fresh design would wipe the name as well, and the name box of a later save
    // starts from it. It is therefore put back after the content is replaced.
    const QString keepName = dlg->working().name;
    dlg->working() = listeTasarimi();
    dlg->working().name = keepName;
    QString err;
    const bool ok = dlg->save(&err);
    if (saved) *saved = ok;
    // The designer closes as accepted even when the save failed or was cancelled; the outcome
    // travels through "saved" alone.
    return int(QDialog::Accepted);
  };
}

// Finds the chooser among the top-level windows, because triggering the print action hands back no
// pointer. The visibility test skips a chooser that has closed but still waits for its deletion.
// Null means none is open, so callers check the result first.
TFRaporSecDB* acikSecici() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TFRaporSecDB*>(w); c && c->isVisible()) return c;
  return nullptr;
}

rpt::ReportPreview* acikOnizleme() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<rpt::ReportPreview*>(w); p && p->isVisible()) return p;
  return nullptr;
}

// The records to print are in KART, reached through db(), while the designs are read straight from
// the setup file. Checks on REPORTS therefore see what was really stored and not what the chooser
// shows.
class RaporSecDBTest : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    FormKaydet<TFRaporListe>();
    // Level 5 is what the design commands need; at level 4 they are disabled, and most tests here
    // would have nothing to trigger.
    KullaniciSeviyesi = 5;
    // The hooks are copied before a test can replace them, so TearDown has something to put back.
    kept_ = Later();
    SqlExec(db(), "INSERT INTO KART VALUES (1, 'K1', 'Ayşe Yılmaz', 10, '2021-03-05 10:00:00'), "
                  "(2, 'K2', 'Can Öztürk', 20, '2021-03-05 10:00:00'), (3, 'K3', 'Işık Çınar', 30, '2021-03-05 10:00:00')");
    // The key begins with the class name of the list form. It is written here so that it is in
    // place before a test opens the form and presses print.
    ConfigYaz(QStringLiteral(" Sistem"), QStringLiteral("TFRaporListe RaporSecDb Kullan"), QStringLiteral("1"));
  }
  void TearDown() override {
    // The windows are gathered first and deleted afterwards, since deleting while walking the
    // top-level widgets could meet one that is already gone. QPointer turns null if one deletion
    // takes another window along, and deleting null does nothing.
    QList<QPointer<TFRaporSecDB>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<TFRaporSecDB*>(w)) open << c;
    for (const auto& c : open) delete c.data();
    // Previews are looked up only after the choosers are gone. They are windows of their own and
    // can outlive the chooser that opened them.
    QList<QPointer<rpt::ReportPreview>> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<rpt::ReportPreview*>(w)) previews << p;
    for (const auto& p : previews) delete p.data();
    flushDeletes();
    // The hooks set by a test capture its local variables by reference, and those are dead by now.
    // Leaving them in place would let a later test call into them.
    Later() = kept_;
    StdDevFixture::TearDown();
  }
  QString setup() const { return home.file(QStringLiteral("DB/DUDEREVIDO.sqlite")); }
  // The condition is pasted into the statement as it stands. Without one all rows count, including
  // designs marked as deleted.
  int raporSayisi(const QString& where = QStringLiteral("1=1")) const {
    return SqlCount(setup(), QStringLiteral("SELECT COUNT(*) FROM REPORTS WHERE ") + where);
  }
  // A stored design row of our own format; its UUID.
  QString tasarimEkle(const QString& cls, const QString& name, const rpt::Report& r = listeTasarimi()) {
    // The table has to exist before the insert, and a test may call this before a chooser has ever
    // been opened.
    RaporTablosuHazirla();
    const QString g = YeniRaporGuid();
    QString xml = QString::fromUtf8(rpt::ReportXml::write(r));
    // The XML goes into a quoted SQL literal, so its apostrophes are doubled. The class and the
    // name are not treated this way; pass them without apostrophes.
    xml.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The four values are filled in by a single arg() call. Chained calls would search the text
    // already inserted, and a "%1" inside a design would then be replaced too. DELETED and CREATED
    // are left to the defaults of the table.
    SqlExec(setup(), QStringLiteral("INSERT INTO REPORTS (UUID, MODULID, FORMCLASS, REPORTNAME, XML) VALUES ('%1', 0, "
                                    "'%2', '%3', '%4')")
                         .arg(g, cls, name, xml));
    return g;
  }
  // The list form with rows 1 and 3 selected, its print action pressed: the chooser.
  TFRaporSecDB* yazdir(TFRaporListe** form = nullptr) {
    // Opens the list anew on each call and returns null if that fails or no chooser appears. The
    // chooser can be looked up after trigger() only because it doesn't block; a modal one would
    // already have closed by then.
    auto* f = ac<TFRaporListe>();
    if (!f) return nullptr;
    QItemSelectionModel* sel = f->cxStdGrid->view()->selectionModel();
    const QAbstractItemModel* m = f->cxStdGrid->view()->model();
    sel->clearSelection();
    // Rows 0 and 2 are the records 1 and 3. The gap is deliberate: output of the whole list, or of
    // the range between them, would bring in record 2 and be noticed.
    for (int r : {0, 2}) sel->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f->AYazdir->trigger();
    if (form) *form = f;
    return acikSecici();
  }

  // Must stay declared before the printer, whose initializer reads its path. Members are built in
  // order of declaration and destroyed in reverse, so the folder also outlasts the printer.
  QTemporaryDir out;
  IkiYaziciliPdf printer{out.path()};
  RecordingMail mail;
  LaterServices kept_;
};

}  // namespace

TEST_F(RaporSecDBTest, PrintActionOpensTheChooserWhereNewDesignsAreSavedByName) {
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(c->windowTitle(), "Rapor Seç");
  EXPECT_TRUE(c->TReports->IsEmpty());
  // The ids arrive as text and in list order, and record 2 is absent because it was not selected.
  EXPECT_EQ(c->FRecordIds, QStringList({"1", "3"}));
  EXPECT_FALSE(c->Onizle->isEnabled());

  // A new design asks its name when saved; cancel saves nothing.
  bool saved = true;
  // The flag starts as true, so finding it false afterwards proves that the designer's save ran
  // and reported failure. The second answer rejects the name box opened from inside that save.
  host.answer(tasarlaKaydet(&saved));
  host.answer(int(QDialog::Rejected));
  c->YeniRapor->trigger();
  EXPECT_FALSE(saved);
  EXPECT_EQ(raporSayisi(), 0);

  host.answer(tasarlaKaydet(&saved));
  host.answer(isim("Kart Listesi"));
  c->YeniRapor->trigger();
  EXPECT_TRUE(saved) << host.texts().join(" | ").toStdString();
  ASSERT_EQ(raporSayisi("MODULID=0 AND FORMCLASS='TFRaporListe' AND REPORTNAME='Kart Listesi'"), 1);
  const QString uuid = SqlValue(setup(), "SELECT UUID FROM REPORTS").toString();
  // RaporGuid brings a GUID to its stored form, so a value that comes out unchanged was already in
  // that form.
  EXPECT_EQ(uuid, RaporGuid(uuid)) << "one GUID form: upper case, no braces";
  EXPECT_EQ(c->AktifUuid(), uuid);
  EXPECT_TRUE(c->Onizle->isEnabled());

  // A taken name is refused with its message and asked again.
  host.clear();
  host.answer(tasarlaKaydet(&saved));
  // Only the case differs from the stored "Kart Listesi", so this also shows that names are
  // compared without regard to case. The answers run: designer, taken name, message, free name.
  host.answer(isim("kart listesi"));
  host.answer(int(QMessageBox::Ok));
  host.answer(isim("Kart Listesi 2"));
  c->YeniRapor->trigger();
  EXPECT_TRUE(host.texts().contains("\"kart listesi\" ismide rapor zaten var. Lütfen farklı bir isim verin."))
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(raporSayisi(), 2);

  // A design opened again is saved into its row, without a name asked.
  ASSERT_TRUE(c->TReports->Locate("UUID", uuid));
  host.clear();
  host.answer(tasarlaKaydet(&saved));
  c->Tasarim->trigger();
  EXPECT_TRUE(saved);
  EXPECT_EQ(raporSayisi(), 2);
  // One dialog was shown, the designer itself. A second would mean that the name was asked again.
  EXPECT_EQ(host.shown().size(), 1u);

  // "&Yazıcı": the selected rows' ids and the list's names in the PDF; the chooser closes.
  ASSERT_TRUE(c->TReports->Locate("UUID", uuid));
  c->CBPrinter->setCurrentText("PDF");
  // QPointer becomes null when the window is deleted. The deletion is deferred, so flushDeletes()
  // has to run before the check.
  QPointer<TFRaporSecDB> ref = c;
  c->Yazici->trigger();
  flushDeletes();
  EXPECT_FALSE(ref);
  ASSERT_EQ(printer.files().size(), 1) << host.texts().join(" | ").toStdString();
  const QString text = PdfText(printer.files().first());
  EXPECT_TRUE(text.contains("Kimlikler: 1,3")) << text.toStdString();
  // This is the third row of the list, and its letters lie outside Latin-1. The check covers both
  // the selection and the way Turkish text reaches the PDF.
  EXPECT_TRUE(text.contains(QString::fromUtf8("Ad: Işık Çınar"))) << text.toStdString();
}

// The designer of a stored design, its toolbar button pressed after the design was
// changed; what it saved (and whether the button was offered) comes back.
ScriptedDialogHost::Answer tasarlaButon(const char* button, const QString& title, bool* offered) {
  // Like tasarlaKaydet, but through the real toolbar button, so the wiring of the button is tested
  // too. The result of the save is not reported here; tests judge it by the rows in REPORTS.
  return [button, title, offered](QDialog* d) {
    auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
    EXPECT_TRUE(dlg) << d->metaObject()->className();
    if (!dlg) return int(QDialog::Rejected);
    const QString keepName = dlg->working().name;
    dlg->working() = listeTasarimi(title);
    dlg->working().name = keepName;
    auto* b = dlg->findChild<QToolButton*>(QString::fromLatin1(button));
    *offered = b && !b->isHidden();
    // What was offered is noted before the click, since the click may open further dialogs.
    // isHidden() is asked because it reports a button hidden on purpose, whereas isVisible() is
    // also false when a parent is not shown.
    if (b) b->click();
    return int(QDialog::Accepted);
  };
}

TEST_F(RaporSecDBTest, SavingUnderANewNameMakesANewRowAndKeepsTheDesignItCameFrom) {
  const QString first = tasarimEkle("TFRaporListe", "Kart Listesi", listeTasarimi("Eski"));
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->TReports->Locate("UUID", first));
  // No condition is needed while the table holds one row. The text is kept to prove later that
  // saving under another name left the first design untouched.
  const QString xmlBefore = SqlValue(setup(), "SELECT XML FROM REPORTS").toString();

  // "Farklı Kaydet" asks the name, starting from the design's own; cancelling it saves
  // nothing and shows no error box.
  bool offered = false;
  host.clear();
  host.answer(tasarlaButon("btnFarkliKaydet", "Yeni", &offered));
  host.answer([](QDialog* d) {
    auto* in = qobject_cast<QInputDialog*>(d);
    // The pointer is tested in the same expression, so a dialog of another kind fails the check
    // and doesn't crash.
    EXPECT_TRUE(in && in->textValue() == QStringLiteral("Kart Listesi"));
    return int(QDialog::Rejected);
  });
  c->Tasarim->trigger();
  EXPECT_TRUE(offered);
  EXPECT_EQ(raporSayisi(), 1);
  // Two dialogs: the designer and the name box. An error box after the cancel would make it three.
  EXPECT_EQ(host.shown().size(), 2u) << host.texts().join(" | ").toStdString();

  // A taken name is refused as for a new design; a free one makes a row of its own.
  host.clear();
  host.answer(tasarlaButon("btnFarkliKaydet", "Yatay", &offered));
  host.answer(isim("Kart Listesi"));
  host.answer(int(QMessageBox::Ok));
  host.answer(isim("Kart Listesi Yatay"));
  c->Tasarim->trigger();
  EXPECT_TRUE(host.texts().contains("\"Kart Listesi\" ismide rapor zaten var. Lütfen farklı bir isim verin."))
      << host.texts().join(" | ").toStdString();
  ASSERT_EQ(raporSayisi(), 2);
  EXPECT_EQ(SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(first)).toString(), xmlBefore);
  // The new row is looked up by class and module as well as by name. A row saved with another
  // class or module would not belong to this list.
  const QString second =
      SqlValue(setup(), "SELECT UUID FROM REPORTS WHERE REPORTNAME='Kart Listesi Yatay' AND FORMCLASS='TFRaporListe' "
                        "AND MODULID=0")
          .toString();
  ASSERT_FALSE(second.isEmpty());
  EXPECT_NE(second, first);
  EXPECT_TRUE(SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(second))
                  .toString()
                  .contains("Yatay"));
  // The chooser stands on the new design.
  EXPECT_EQ(c->AktifUuid(), second);
}

TEST_F(RaporSecDBTest, ScreenAndMailOutputAndTheKeyboard) {
  tasarimEkle("TFRaporListe", "Liste");
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  // Enter on the list is "&Ekran": the preview opens in a window of its own.
  QTest::keyClick(c->gridReport->view(), Qt::Key_Return);
  // Completes the deferred deletion of the chooser, so what is found next is a preview standing by
  // itself.
  flushDeletes();
  EXPECT_TRUE(host.shown().empty()) << host.texts().join(" | ").toStdString();
  QPointer<rpt::ReportPreview> pv = acikOnizleme();
  ASSERT_TRUE(pv);
  pv->close();
  flushDeletes();
  EXPECT_FALSE(pv);

  c = yazdir();
  ASSERT_TRUE(c);
  c->EMail->trigger();
  ASSERT_EQ(mail.sent.size(), 1u) << host.texts().join(" | ").toStdString();
  ASSERT_EQ(mail.sent[0].attachments.size(), 1);
  EXPECT_TRUE(PdfText(mail.sent[0].attachments[0]).contains("Kimlikler: 1,3"));
  flushDeletes();

  // Escape closes without output.
  c = yazdir();
  ASSERT_TRUE(c);
  QPointer<TFRaporSecDB> ref = c;
  c->activateWindow();
  // A key is sent to the focus widget, and the application has one only while a window is active.
  // Without this wait the focus widget could be null.
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  c->gridReport->view()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  flushDeletes();
  EXPECT_FALSE(ref);
  // Covers the whole test: neither the preview, nor the mail, nor Escape sent anything to the
  // printer.
  EXPECT_TRUE(printer.files().isEmpty());
}

TEST_F(RaporSecDBTest, TheScreenPreviewOutlivesTheChooserWithoutBlockingTheDesk) {
  const QString uuid = tasarimEkle("TFRaporListe", "Liste");
  // Both orders of destruction are tried. In the first round the chooser's pending deletion is
  // completed while the preview is open; in the second it stays pending until the preview has been
  // closed.
  for (const bool chooserFirst : {true, false}) {
    SCOPED_TRACE(chooserFirst ? "the chooser goes first" : "the preview closes first");
    TFRaporListe* form = nullptr;
    QPointer<TFRaporSecDB> c = yazdir(&form);
    ASSERT_TRUE(c);
    c->Onizle->trigger();
    QPointer<rpt::ReportPreview> pv = acikOnizleme();
    ASSERT_TRUE(pv) << host.texts().join(" | ").toStdString();
    // The container is a child of the preview, and this pointer follows it through the rest of the
    // round: it has to survive the change of window below and die with the last window.
    QPointer<TFFastReport5> kap = pv->findChild<TFFastReport5*>();
    ASSERT_TRUE(kap);
    EXPECT_GE(pv->pageCount(), 1);
    // Nothing modal: the desk's list is at hand while the preview is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->isEnabled());
    if (chooserFirst) {
      flushDeletes();
      EXPECT_FALSE(c);
      EXPECT_TRUE(pv && pv->isVisible()) << "closing the chooser leaves the preview open";
      // Its design button saves into the row though the chooser has gone.
      bool saved = false;
      // Written out here and not taken from tasarlaKaydet because the design needs a title of its
      // own, which is then searched for in the stored XML.
      host.answer([&saved](QDialog* d) {
        auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
        EXPECT_TRUE(dlg);
        if (!dlg) return int(QDialog::Rejected);
        const QString keepName = dlg->working().name;
        dlg->working() = listeTasarimi(QStringLiteral("Yeni başlık [GetRecordIds]"));
        dlg->working().name = keepName;
        saved = dlg->save(nullptr);
        return int(QDialog::Accepted);
      });
      QToolButton* tasarla = pv->findChild<QToolButton*>(QStringLiteral("btnTasarla"));
      ASSERT_TRUE(tasarla && tasarla->isVisibleTo(pv));
      tasarla->click();
      EXPECT_TRUE(saved) << host.texts().join(" | ").toStdString();
      EXPECT_EQ(raporSayisi(), 1) << "saved into its row, no name asked";
      EXPECT_TRUE(SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(uuid))
                      .toString()
                      .contains(QString::fromUtf8("Yeni başlık")));
      flushDeletes();
      // The report is shown again in a new window that took the container.
      EXPECT_FALSE(pv);
      pv = acikOnizleme();
      ASSERT_TRUE(pv);
      // The same object must be found, not an equal one. Qt deletes children with their parent, so
      // the container had to move to the new window before the old one was deleted.
      EXPECT_EQ(pv->findChild<TFFastReport5*>(), kap.data());
      EXPECT_TRUE(pv->previewWidget()) << "the report again, as designed";
      // Another chooser can be opened from the desk meanwhile.
      QPointer<TFRaporSecDB> c2 = yazdir();
      ASSERT_TRUE(c2);
      c2->close();
      flushDeletes();
      EXPECT_TRUE(pv);
    }
    pv->close();
    flushDeletes();
    EXPECT_FALSE(pv);
    EXPECT_FALSE(kap) << "the container goes with its window";
    EXPECT_FALSE(c);
    // Closes the list too, so the second round starts from a fresh form.
    form->close();
    flushDeletes();
  }
}

TEST_F(RaporSecDBTest, CopyRenameDeleteShowDeletedAndTheDefaultDesign) {
  const QString a = tasarimEkle("TFRaporListe", "A Raporu");
  const QString b = tasarimEkle("TFRaporListe", "B Raporu");
  // This design belongs to another form class. It must not be listed, which is why the count below
  // is 2 and not 3.
  tasarimEkle("TFBaska", "C Raporu");
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->TReports->RecordCount(), 2);

  // Copy under a free name.
  ASSERT_TRUE(c->TReports->Locate("UUID", a));
  host.answer(isim("A Kopya"));
  c->Kopyala->trigger();
  EXPECT_EQ(c->AktifRaporAdi(), "A Kopya");
  // The copy takes over the design text unchanged; only its name and identity are new.
  EXPECT_EQ(SqlValue(setup(), "SELECT XML FROM REPORTS WHERE REPORTNAME='A Kopya'"),
            SqlValue(setup(), "SELECT XML FROM REPORTS WHERE REPORTNAME='A Raporu'"));
  EXPECT_EQ(c->AktifUuid(), RaporGuid(c->AktifUuid()));

  // The default design is found when the chooser opens again.
  ASSERT_TRUE(c->TReports->Locate("UUID", b));
  c->VarsayilanAta->trigger();
  c->close();
  flushDeletes();
  c = yazdir();
  ASSERT_TRUE(c);
  // The list was reopened and stands on B and not on the copy made last, so the default was stored
  // and found by UUID.
  EXPECT_EQ(c->AktifUuid(), b);

  // Delete keeps the row, marks it and gives it a new identity; the default is lost.
  host.answer(TFConfirmMsgForm::mrOk);
  host.clear();
  c->RaporSil->trigger();
  EXPECT_EQ(raporSayisi("REPORTNAME='B Raporu' AND DELETED=1"), 1) << host.texts().join(" | ").toStdString();
  // The default was stored under the old UUID. Since the row now has another, the default no
  // longer leads to it.
  EXPECT_EQ(raporSayisi(QStringLiteral("UUID='%1'").arg(b)), 0);
  // Three designs were live (A, B and the copy); with B marked as deleted two remain listed.
  EXPECT_EQ(c->TReports->RecordCount(), 2);
  c->close();
  flushDeletes();
  c = yazdir();
  ASSERT_TRUE(c);
  EXPECT_NE(c->AktifRaporAdi(), "B Raporu");

  // Rename to a name a deleted design still has is refused.
  ASSERT_TRUE(c->TReports->Locate("UUID", a));
  host.clear();
  host.answer(isim("B Raporu"));
  host.answer(int(QMessageBox::Ok));
  host.answer(isim("A Yeni"));
  c->YenidenAdlandir->trigger();
  EXPECT_TRUE(host.texts().contains("\"B Raporu\" ismide rapor zaten var. Lütfen farklı bir isim verin."));
  EXPECT_EQ(raporSayisi("REPORTNAME='A Yeni'"), 1);
  EXPECT_EQ(c->AktifUuid(), a);

  // Show deleted: struck out, the position kept.
  c->SilinenleriGoster->trigger();
  // "A Yeni", "A Kopya" and the deleted "B Raporu" make three.
  EXPECT_EQ(c->TReports->RecordCount(), 3);
  EXPECT_EQ(c->AktifUuid(), a);
  ASSERT_TRUE(c->TReports->Locate("REPORTNAME", "B Raporu"));
  // RecNo counts from 1 and model rows from 0, hence the subtraction.
  const QModelIndex ix = c->gridReport->view()->model()->index(c->TReports->RecNo() - 1, 0);
  EXPECT_TRUE(ix.data(Qt::FontRole).value<QFont>().strikeOut());
  const QModelIndex live = c->gridReport->view()->model()->index(0, 0);
  EXPECT_FALSE(live.data(Qt::FontRole).value<QFont>().strikeOut());
}

TEST_F(RaporSecDBTest, BelowLevelFiveTheDesignCommandsAreHiddenAndDisabled) {
  tasarimEkle("TFRaporListe", "Liste");
  // Set before the chooser is opened, so it comes up with the lower level.
  KullaniciSeviyesi = 4;
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->TasPanel->isVisible());
  // Hiding the panel would not be enough: an action that stays enabled can still be triggered by a
  // shortcut or from code. Output stays available at this level, as the last check shows.
  for (QAction* a : {c->Tasarim, c->YeniRapor, c->Kopyala, c->YenidenAdlandir, c->RaporSil, c->Guncelle})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(c->Onizle->isEnabled());
}

TEST_F(RaporSecDBTest, PrinterPinPerComputerAndPerDesign) {
  const QString a = tasarimEkle("TFRaporListe", "A");
  const QString b = tasarimEkle("TFRaporListe", "B");
  // Flag off: one pin for every design of the computer.
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->CBPrinter->currentText(), "PDF");  // the default printer
  c->CBPrinter->setCurrentText("Depo");
  c->PrnYaziciSabitle->trigger();
  // The key holds the computer name alone. With the flag on, the UUID of the design stands between
  // the computer name and the rest, as checked further down.
  EXPECT_EQ(PCConfigOku("StdPrinter", BilgisayarAdiAl() + " Std Yazıcı"), "Depo");
  c->close();
  flushDeletes();
  c = yazdir();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->CBPrinter->currentText(), "Depo");
  c->close();
  flushDeletes();

  // Flag on: the pin belongs to the design.
  ConfigYaz("Rapor Seç", "Form Adı bazinda Yazici Sabitlensin", "1");
  // The pin for the whole computer is emptied first. Otherwise "Depo" could still come from it and
  // the check on design B would prove nothing.
  PCConfigYaz("StdPrinter", BilgisayarAdiAl() + " Std Yazıcı", "");
  c = yazdir();
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->TReports->Locate("UUID", b));
  c->CBPrinter->setCurrentText("Depo");
  c->PrnYaziciSabitle->trigger();
  EXPECT_EQ(PCConfigOku("StdPrinter", BilgisayarAdiAl() + " " + b + " Std Yazıcı"), "Depo");
  // The box is moved off "Depo" by hand. Going to A, which has no pin, shows "PDF", and coming
  // back to B must bring "Depo" again, so the pin is read each time the record changes.
  c->CBPrinter->setCurrentText("PDF");
  ASSERT_TRUE(c->TReports->Locate("UUID", a));
  EXPECT_EQ(c->CBPrinter->currentText(), "PDF");
  ASSERT_TRUE(c->TReports->Locate("UUID", b));
  EXPECT_EQ(c->CBPrinter->currentText(), "Depo");
}

TEST_F(RaporSecDBTest, UploadAndDownloadThroughTheServiceHooks) {
  // Apostrophes, an ampersand and a tag are the characters most likely to be damaged on the way
  // through SQL, XML and the service.
  rpt::Report r = listeTasarimi(QStringLiteral("Müşteri'nin 'adı' & <b>"));
  const QString a = tasarimEkle("TFRaporListe", "Tırnaklı");
  SqlExec(setup(), QStringLiteral("UPDATE REPORTS SET XML='%1' WHERE UUID='%2'")
                       .arg(QString::fromUtf8(rpt::ReportXml::write(r)).replace("'", "''"), a));
  const QString original = SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(a)).toString();
  // Plays the service: uploads are appended to it and downloads return it. Both hooks hold it by
  // reference, so changes made further down take effect in the next download.
  QList<ModulRaporListesi> service;
  int setCalls = 0;
  Later().KavroStdReportsSet = [&](const QString& uuid, const QString& modul, const QString& cls, const QString& name,
                                   const QString& xml) {
    ++setCalls;
    // No plain apostrophe may reach the service, although the design has several. The download has
    // to undo whatever stood in for them, which is checked against the original text below.
    EXPECT_FALSE(xml.contains('\''));
    service.append({uuid, modul, cls, name, xml});
    return true;
  };
  Later().KavroStdReportsGet = [&](const QString& modul, const QString& cls) {
    EXPECT_EQ(modul, "0");
    EXPECT_EQ(cls, "TFRaporListe");
    return service;
  };
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->TReports->Locate("UUID", a));

  // No code set: nothing is asked or sent. A wrong code: nothing sent.
  c->AUpload->trigger();
  EXPECT_EQ(setCalls, 0);
  // From here a code is required. The answer "1234" does not match and sends nothing; "4711" does,
  // and the counter goes to 1.
  UploadErisimKoduYaz("4711");
  host.answer(SifreCevabi("1234"));
  c->AUpload->trigger();
  EXPECT_EQ(setCalls, 0);
  host.clear();
  KodKutusu asked;
  host.answer(UploadKoduYaz("4711", &asked));
  c->AUpload->trigger();
  ASSERT_EQ(setCalls, 1) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(asked.baslik, QString::fromUtf8("Upload Şifresi"));
  EXPECT_EQ(asked.soru, QString::fromUtf8("Şifreyi Girin"));
  EXPECT_TRUE(asked.maskeli);
  EXPECT_TRUE(host.texts().contains("İşlem tamalandı."));
  // The service gets the GUID in braces, while the table keeps it without them.
  EXPECT_EQ(service[0].UUID, "{" + a + "}");

  // Download: the design with apostrophes comes back whole; a known UUID with its name is
  // skipped.
  c->close();
  flushDeletes();
  // Emptied completely, so the uploaded design is unknown again and has to come back from the
  // service.
  SqlExec(setup(), QStringLiteral("DELETE FROM REPORTS"));
  const QString known = YeniRaporGuid();
  SqlExec(setup(), QStringLiteral("INSERT INTO REPORTS (UUID, MODULID, FORMCLASS, REPORTNAME, XML) VALUES ('%1', 0, "
                                  "'TFRaporListe', 'Bilinen', 'x')").arg(known));
  // Lower case and braces make this GUID look different from the stored one, so it is recognised
  // only after both are brought to one form. Its text is "y" and the row holds "x"; the row must
  // still say "x" afterwards.
  service.append({"{" + known.toLower() + "}", "0", "TFRaporListe", "Bilinen", "y"});
  c = yazdir();
  ASSERT_TRUE(c);
  host.clear();
  c->Guncelle->trigger();
  EXPECT_EQ(SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(a)).toString(), original);
  EXPECT_EQ(SqlValue(setup(), QStringLiteral("SELECT XML FROM REPORTS WHERE UUID='%1'").arg(known)).toString(), "x");
  // Two items were offered; the one already known is not counted.
  EXPECT_TRUE(host.texts().contains("Alınan rapor sayısı: 1")) << host.texts().join(" | ").toStdString();
  flushDeletes();

  // The same UUID under another name stops at that item, naming it; what came before stays.
  const QString fresh = YeniRaporGuid();
  // The first item is new and is stored. The second has a known UUID under a different name and
  // ends the run, so the third is never reached and the count stays at 1.
  service = {{"{" + fresh + "}", "0", "TFRaporListe", "Yeni", "z"}, {known, "0", "TFRaporListe", "Başka Ad", "w"},
             {YeniRaporGuid(), "0", "TFRaporListe", "Sonra", "v"}};
  c = yazdir();
  ASSERT_TRUE(c);
  host.clear();
  c->Guncelle->trigger();
  EXPECT_EQ(raporSayisi("REPORTNAME='Yeni'"), 1);
  EXPECT_EQ(raporSayisi("REPORTNAME='Sonra'"), 0);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().startsWith("\"Başka Ad\" raporu alınamadı")) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts().last().endsWith("Alınan rapor sayısı: 1"));
  flushDeletes();

  // A module number that is no number is refused before any SQL.
  service = {{YeniRaporGuid(), "0); DROP TABLE REPORTS; --", "TFRaporListe", "Kötü", "z"}};
  c = yazdir();
  ASSERT_TRUE(c);
  host.clear();
  c->Guncelle->trigger();
  EXPECT_EQ(raporSayisi("REPORTNAME='Kötü'"), 0);
  EXPECT_TRUE(host.texts().last().contains("modül numarası geçersiz"));
  flushDeletes();

  // The download password refused: its message, nothing fetched.
  SifreAyariYaz("İnternetten Güncelleme Şifreniz", "9999");
  int gets = 0;
  // The hook is replaced by a counter, so zero shows that the password is checked before the
  // service is called.
  Later().KavroStdReportsGet = [&](const QString&, const QString&) {
    ++gets;
    return QList<ModulRaporListesi>();
  };
  c = yazdir();
  ASSERT_TRUE(c);
  host.clear();
  host.answer(SifreCevabi("1"));
  c->Guncelle->trigger();
  EXPECT_EQ(gets, 0);
  EXPECT_TRUE(host.texts().contains("Dizin Indirme Yetkiniz Sistemde Bulunamadı.")) << host.texts().join(" | ").toStdString();
}

TEST_F(RaporSecDBTest, ADesignOfTheWindowsLibraryIsNamedNotOverwritten) {
  RaporTablosuHazirla();
  const QString g = YeniRaporGuid();
  const QString foreign = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"5.1\"></TfrxReport>";
  // Inserted by hand because tasarimEkle writes only designs of our own format.
  SqlExec(setup(), QStringLiteral("INSERT INTO REPORTS (UUID, MODULID, FORMCLASS, REPORTNAME, XML) VALUES ('%1', 0, "
                                  "'TFRaporListe', 'Eski Tasarım', '%2')").arg(g, foreign));
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  host.clear();
  c->Onizle->trigger();
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().contains("Eski Tasarım")) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlValue(setup(), "SELECT XML FROM REPORTS").toString(), foreign);
}

TEST_F(RaporSecDBTest, TwoDesksSavingOneNameAtOnceKeepOneRow) {
  RaporTablosuHazirla();
  TFRaporSecDB* c = yazdir();
  ASSERT_TRUE(c);
  // The other desk: its own connection, holding the write until our save waits for it.
  QSemaphore inserted, started;
  // Watches our own connection, so it has to be set up before the save begins. It tells the other
  // thread when our save is waiting for the lock, and tells the test afterwards whether it did
  // wait.
  KilitBekleyen ours(FSDM->DBSetup->database());
  ASSERT_TRUE(ours.kuruldu());
  const QString file = setup();
  // From here until join() there must be no ASSERT: it would leave the function while the thread
  // is still joinable, and destroying such a thread ends the program.
  std::thread other([&] {
    const QString name = QStringLiteral("other-desk");
    {
      // A Qt database connection may be used only in the thread that created it, so this one is
      // opened here. The inner block makes the connection and its query go out of scope before
      // removeDatabase, which expects that nobody uses the name any more.
      QSqlDatabase odb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      odb.setDatabaseName(file);
      odb.open();
      QString err;
      SqliteExtensions::install(odb, &err);
      QSqlQuery q(odb);
      // IMMEDIATE takes the write lock at once and not at the first write. The new row stays
      // invisible to our connection until the commit.
      q.exec(QStringLiteral("BEGIN IMMEDIATE"));
      q.exec(QStringLiteral("INSERT INTO REPORTS (UUID, MODULID, FORMCLASS, REPORTNAME) VALUES ('%1', 0, "
                            "'TFRaporListe', 'Ortak')").arg(YeniRaporGuid()));
      inserted.release();
      // Both waits have a time limit, so the thread finishes and join() returns even if our save
      // never starts or never meets the lock.
      started.tryAcquire(1, 5000);
      ours.beklemeyiBekle(10000);
      q.exec(QStringLiteral("COMMIT"));
      odb.close();
    }
    QSqlDatabase::removeDatabase(name);
  });
  // Our side goes on only when the other desk has its row in place and the lock in hand; without
  // this the two could run one after the other.
  inserted.acquire();
  bool saved = true;
  // The signal is given when the designer opens, just before the save inside it, so the other desk
  // doesn't start watching for our wait too early.
  host.answer([&](QDialog* d) {
    started.release();
    return tasarlaKaydet(&saved)(d);
  });
  host.answer(isim("Ortak"));
  host.answer(int(QMessageBox::Ok));
  // After the refusal the name is asked a second time. Cancelling there ends the save, which is
  // why "saved" must be false.
  host.answer(int(QDialog::Rejected));
  c->YeniRapor->trigger();
  other.join();
  EXPECT_TRUE(ours.bekledi()) << "our save did not wait for the other desk";
  EXPECT_FALSE(saved);
  EXPECT_EQ(raporSayisi("REPORTNAME='Ortak'"), 1);
  EXPECT_TRUE(host.texts().contains("\"Ortak\" ismide rapor zaten var. Lütfen farklı bir isim verin."))
      << host.texts().join(" | ").toStdString();
}

// ---------------------------------------------------------------- the table and its SQL

TEST_F(RaporSecDBTest, AnOlderTableWithAnIdColumnIsKeptUnderADatedName) {
  // The table may already exist in the current layout, and only one with an ID column is to be
  // moved aside.
  SqlExec(setup(), "DROP TABLE IF EXISTS REPORTS");
  SqlExec(setup(), "CREATE TABLE REPORTS (ID INTEGER PRIMARY KEY, REPORTNAME TEXT, XML TEXT)");
  SqlExec(setup(), "INSERT INTO REPORTS VALUES (1, 'Bir', 'x'), (2, 'İki', 'y')");
  const QString kept = RaporTablosuHazirla();
  // The name is made of day, month, year and time. It can be compared literally only because the
  // tests run at a fixed moment, 15.03.2026 10:00:00.
  EXPECT_EQ(kept, "REPORTS_15_03_2026__10_00_00");
  EXPECT_EQ(SqlCount(setup(), "SELECT COUNT(*) FROM REPORTS_15_03_2026__10_00_00"), 2);
  EXPECT_EQ(raporSayisi(), 0);
  EXPECT_TRUE(host.texts().last().contains(kept));
  // The new table's defaults: an upper-case GUID, not deleted, created in the one date form.
  SqlExec(setup(), "INSERT INTO REPORTS (REPORTNAME) VALUES ('Yeni')");
  const QString g = SqlValue(setup(), "SELECT UUID FROM REPORTS").toString();
  EXPECT_EQ(g, RaporGuid(g));
  // 32 hexadecimal digits and 4 hyphens; braces would make it 38.
  EXPECT_EQ(g.size(), 36);
  EXPECT_EQ(SqlValue(setup(), "SELECT DELETED FROM REPORTS").toInt(), 0);
  // The first 19 characters are exactly "yyyy-MM-dd HH:mm:ss"; fractions of a second, if there are
  // some, are cut off.
  EXPECT_TRUE(QDateTime::fromString(SqlValue(setup(), "SELECT CREATED FROM REPORTS").toString().left(19),
                                    "yyyy-MM-dd HH:mm:ss")
                  .isValid());
  // Prepared again: nothing more happens.
  host.clear();
  EXPECT_EQ(RaporTablosuHazirla(), QString());
  EXPECT_TRUE(host.texts().isEmpty());
}

// Needs no fixture, since these functions only build text. The comparison is exact, down to the
// line ends, tabs and double spaces, so even a change in layout fails here.
TEST(RaporSql, StatementsAsTheyGoToSqlServer) {
  EXPECT_EQ(RaporSql::EskiTabloyuSakla("REPORTS_01_02_2026__03_04_05"),
            "IF EXISTS(SELECT * FROM SYS.columns C\r\n\t       WHERE C.object_id = OBJECT_ID('REPORTS')\r\n"
            "\t         AND C.name = 'ID')\r\n\t  EXEC sp_rename 'REPORTS', 'REPORTS_01_02_2026__03_04_05'");
  EXPECT_EQ(RaporSql::KolonTanimlari(),
            "[MODULID] [int] NULL,\r\n\t[FORMCLASS] [nvarchar](50) NULL,\r\n\t[REPORTNAME] [nvarchar](100) NULL,\r\n"
            "\t[XML] [text] NULL,\r\n\t[UUID] [uniqueidentifier] ROWGUIDCOL  NOT NULL,\r\n\t[DELETED] [bit] NULL,\r\n"
            "\t[CREATED] [datetime] NULL )");
  EXPECT_EQ(RaporSql::Varsayilanlar(),
            " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_UUID]  DEFAULT (newid()) FOR [UUID]\r\n"
            " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_DELETED]  DEFAULT ((0)) FOR [DELETED]\r\n"
            " ALTER TABLE [dbo].[REPORTS] ADD  CONSTRAINT [DF_REPORTS_CREATED]  DEFAULT (getdate()) FOR [CREATED]");
  // The GUID loses its braces and goes to upper case, and the apostrophe in the name is doubled:
  // O'Neil becomes 'O''Neil'.
  EXPECT_EQ(RaporSql::OpenReportsQuery("{ab-cd}", "O'Neil", "TFX"),
            "SELECT * FROM REPORTS R\r\nWHERE ISNULL([DELETED],0) = 0 AND UUID = 'AB-CD'\r\n   OR (REPORTNAME='O''Neil' AND "
            "\r\n       FORMCLASS ='TFX' AND \r\n       MODULID   =0\r\n)");
  // Without a UUID the first branch becomes 1=0 and matches nothing, which leaves the search by
  // name, class and module.
  EXPECT_EQ(RaporSql::OpenReportsQuery("", "", "TFX"),
            "SELECT * FROM REPORTS R\r\nWHERE ISNULL([DELETED],0) = 0 AND  1=0 \r\n   OR (REPORTNAME='' AND "
            "\r\n       FORMCLASS ='TFX' AND \r\n       MODULID   =0\r\n)");
  // There is no condition on DELETED, so the name of a deleted design still counts as taken. The
  // refused rename to "B Raporu" depends on this.
  EXPECT_EQ(RaporSql::ReportNameExists("A", "TFX"),
            "SELECT COUNT(REPORTNAME) FROM REPORTS R\r\nWHERE (REPORTNAME='A' AND \r\n       FORMCLASS ='TFX' AND "
            "\r\n       MODULID   =0\r\n)");
  EXPECT_EQ(RaporSql::Kopyala("n1", "Kopya", "{o1}"),
            "INSERT INTO REPORTS ([UUID], [MODULID],[FORMCLASS],[REPORTNAME],[XML])\r\nSELECT 'N1', "
            "[MODULID],[FORMCLASS],'Kopya',[XML] FROM REPORTS\r\nWHERE UUID = 'O1'");
  EXPECT_EQ(RaporSql::IndirilenVarMi("A", "{u1}"),
            "SELECT UUID FROM DUDEREVIDO..REPORTS   WHERE REPORTNAME='A' AND UUID ='U1'");
  // The design text is quoted like the other values: b='1' goes out as b=''1''.
  EXPECT_EQ(RaporSql::IndirilenEkle("u1", 0, "TFX", "A", "<a b='1'/>"),
            "  INSERT INTO  DUDEREVIDO..REPORTS  (UUID,MODULID,FORMCLASS,REPORTNAME,XML,CREATED,DELETED)    SELECT "
            "'U1',0,'TFX','A','<a b=''1''/>',GETDATE(),0");
  // Surrounding spaces and braces are removed and the letters raised. The next function goes the
  // other way and adds the braces the service expects.
  EXPECT_EQ(RaporGuid(" {ab12-cd} "), "AB12-CD");
  EXPECT_EQ(RaporServisGuid("ab12"), "{AB12}");
}

// ---------------------------------------------------------------- the container

TEST_F(RaporSecDBTest, TheStoredDesignsContainerAnswersItsOwnFunctions) {
  // Two ids, a date range and no data sources are enough for the functions of the container; no
  // list form takes part.
  std::unique_ptr<TFFastReport5> c(
      TFFastReport5::PrepareForm({"7", "9"}, QDate(2026, 1, 1), QDate(2026, 1, 31), nullptr, nullptr, nullptr));
  auto eval = [&](const QString& e) {
    QVariant v;
    QString err;
    EXPECT_TRUE(c->engine.evaluate(c->fr, e, &v, &err)) << err.toStdString();
    return v;
  };
  // Without an argument the first id is meant. The index counts from 0, so 1 gives "9", and 2,
  // past the end, gives an empty text and no error.
  EXPECT_EQ(eval("GetRecordId").toString(), "7");
  EXPECT_EQ(eval("GetRecordId(1)").toString(), "9");
  EXPECT_EQ(eval("GetRecordId(2)").toString(), "");
  EXPECT_EQ(eval("GetRecordIds").toString(), "7,9");
  EXPECT_EQ(eval("FilterEndDate").toDate(), QDate(2026, 1, 31));
  EXPECT_EQ(c->frDB7.source(), nullptr);
  EXPECT_EQ(FFastReport3 == c.get(), false);
  // A design may not run statements: one calling AdoExec does not prepare, naming it.
  c->fr.makeEmpty();
  c->fr.page(0)->addBand(rpt::BandKind::ReportTitle, QStringLiteral("ReportTitle1"))
      ->addText(QStringLiteral("Memo1"), 0, 0, 500, 18, QStringLiteral("[AdoExec('DELETE FROM KART')]"));
  QString err;
  EXPECT_FALSE(c->PrepareReport(&err));
  EXPECT_TRUE(err.contains("AdoExec", Qt::CaseInsensitive)) << err.toStdString();
  // The three records from SetUp are still there, so the statement was not run while the report
  // was being prepared.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KART"), 3);
  // Its preview always offers the design button.
  c->frBeginDoc();
  EXPECT_TRUE(c->PreviewEditAllowed);
}

#include "RaporSecDBTest.moc"
