// The report design frame on a real SQLite home: a stored definition shown and run, the
// property inspector's round trip through "Kaydet", the summaries, the clipboard copy of a
// grid design, the clone, the update from the central store, the print designs and the
// question about unsaved changes; dialogs answered and keys pressed through the scripted host.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/SetupTables.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/MemIni.h"
#include "reporttool/dialogs/PageSetupDialog.h"
#include <QRadioButton>
#include "reporttool/definition/ReportToolDM.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

const QString kToday = "(SELECT MAX(P.TARIH) FROM PTARIH AS P)";

class DesignFrame : public ReportToolFixture {
 protected:
  // The base set-up comes first because it provides the home whose company database is filled
  // here. The dates run from 5 to 7 March 2021, one row a day, and the row counts of the
  // business-date test rest on them.
  void SetUp() override {
    ReportToolFixture::SetUp();
    const QString db = home.companyDb();
    SqlExec(db, "CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(50), TARIH DATETIME, TUTAR NUMERIC(18,2), "
                "AKTIF INT, GRUP NVARCHAR(10))");
    SqlExec(db, "INSERT INTO SATIS VALUES ('A1','Ayşe','2021-03-05 00:00:00',12.5,1,'K1'),"
                "('A2','Bora','2021-03-06 00:00:00',1234.5,0,'K2'),('B1','Can','2021-03-07 00:00:00',3,1,'K1')");
    SqlExec(db, "CREATE TABLE GRUPLAR (GRUP NVARCHAR(10), ACIKLAMA NVARCHAR(30))");
    SqlExec(db, "INSERT INTO GRUPLAR VALUES ('K1','Birinci'),('K2','İkinci')");
    frame = std::make_unique<TfrmDesign>();
    // The tests call PopupFor and trigger the menu actions themselves, so popup menus are switched
    // off on every frame they build.
    frame->popupMenus = false;
    frame->resize(1000, 700);
  }
  void TearDown() override {
    frame.reset();
    // The clipboard belongs to the whole process, so a copied report mark left there could enable
    // pasting in a later test.
    QApplication::clipboard()->clear();
  }
  // A stored definition over SATIS.
  std::unique_ptr<TNrvReportDesigner> stored(const QString& keys = "KODU",
                                             const QString& sql = "SELECT KODU, ADI, TARIH, TUTAR, AKTIF, GRUP FROM SATIS") {
    // The definition is saved and then read back into a new object, so a test starts from what the
    // row holds and not from what was set in memory. The definition used for writing ends with
    // this function.
    auto d = newReport("Satışlar");
    d->SetReportSql(sql);
    d->SetKeyFields(keys);
    d->SaveReport();
    d->SetNew(false);
    return loaded(d->ReportId(), false);
  }
  // The column is looked up at every use. A rerun or another Load can remove columns, so a pointer
  // kept from before could be stale.
  ReportGridColumn* col(const QString& field) const { return frame->GridView()->FindByFieldName(field); }
  QString value(const QString& row) const { return frame->cxVerticalGrid1->Value(row); }
  bool set(const QString& row, const QString& text) { return frame->cxVerticalGrid1->SetValue(row, text); }
  QStringList fields() const {
    QStringList out;
    for (int i = 0; i < frame->GridView()->ColumnCount(); ++i) out << frame->GridView()->Columns(i)->FieldName;
    return out;
  }
  // A key press on the widget with the focus inside the shown frame.
  void press(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // A widget receives the keyboard focus only in an active window, so the frame is shown and
    // activated before the focus is set. If activation fails, the ASSERT leaves this helper
    // without sending the key, and the caller goes on to its own checks.
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key), m);
  }
  // Typed key by key (Turkish letters too).
  static void typeText(QWidget* w, const QString& text) {
    // The character travels as the text of the event with an unknown key code, since letters such
    // as ı and ş have no plain ASCII key that keyClick could be given.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  QString gridDesign(const QUuid& id) { return QString::fromUtf8(column(id, "GRIDDESIGN").toByteArray()); }

  std::unique_ptr<TfrmDesign> frame;
};

// ---- Load and ExecuteQuery -----------------------------------------------------------------

TEST_F(DesignFrame, LoadShowsTheStoredDefinitionAndItsRows) {
  auto d = stored();
  frame->Load(d.get());
  EXPECT_EQ(frame->FMemo->toPlainText(), "SELECT KODU, ADI, TARIH, TUTAR, AKTIF, GRUP FROM SATIS\n");
  EXPECT_EQ(frame->txtReportTitle->text(), "Satışlar");
  EXPECT_EQ(frame->txtReportId->text(), GuidText(d->ReportId()));
  EXPECT_TRUE(frame->txtReportId->isReadOnly());
  // The model is checked with ASSERT because the next line uses it; a failed read must end the
  // test and not crash it.
  ASSERT_NE(frame->cxGrid1->model(), nullptr);
  EXPECT_EQ(frame->cxGrid1->model()->rowCount(), 3);
  EXPECT_EQ(fields(), (QStringList{"KODU", "ADI", "TARIH", "TUTAR", "AKTIF", "GRUP"}));
  EXPECT_EQ(frame->cbKeyFields->count(), 6);
  EXPECT_EQ(frame->cbKeyFields->currentText(), "KODU");
  EXPECT_EQ(frame->Q->KeyFields(), QStringList{"KODU"});
  // Filling the memo, the title and the key list changes those controls. None of that may count as
  // an edit, or merely opening a report would lead to the question about unsaved changes.
  EXPECT_FALSE(d->isDesigned()) << "showing changes nothing";
  EXPECT_FALSE(frame->ASaveReport->isEnabled());
  EXPECT_FALSE(frame->isLoading());
  // The inspector shows the focused column.
  EXPECT_EQ(value("Alan Adı"), "KODU");
  // The type action reads "Tip Ata" while the focused column has no type, and takes the name of
  // the type once one is set.
  EXPECT_EQ(frame->AColFilterCaption->text(), "Tip Ata");
}

TEST_F(DesignFrame, AKeyFieldOutsideTheFieldsKeysOnTheFirstAndKeepsTheStoredValue) {
  // The name is not among the six fields of the query. The data set falls back to its first field,
  // KODU, while the definition keeps the stored text, so looking at the report does not alter its
  // key.
  auto d = stored("YOK_BOYLE");
  frame->Load(d.get());
  EXPECT_EQ(frame->Q->KeyFields(), QStringList{"KODU"});
  EXPECT_EQ(d->KeyFields(), "YOK_BOYLE");
  EXPECT_FALSE(d->isDesigned());
  EXPECT_EQ(frame->cxGrid1->model()->rowCount(), 3);
}

TEST_F(DesignFrame, AMemoOfBlanksLeavesNoColumnsAndDoesNotTouchQ) {
  auto d = stored();
  frame->Load(d.get());
  // Both values are noted before the memo is emptied. Comparing them afterwards shows that the
  // query was neither reopened nor given the blank text, although the grid has lost its columns.
  const int reads = frame->Q->Reads();
  const QString sql = frame->Q->Sql();
  frame->FMemo->setPlainText("   \n\t  \n");
  frame->ExecuteQuery();
  EXPECT_EQ(frame->GridView()->ColumnCount(), 0);
  EXPECT_TRUE(frame->cxGrid1->columns().isEmpty());
  EXPECT_TRUE(frame->Q->Active());
  EXPECT_EQ(frame->Q->Sql(), sql);
  EXPECT_EQ(frame->Q->Reads(), reads);
}

TEST_F(DesignFrame, TheBusinessDateWordBecomesTheSubquery) {
  // The macro takes the highest date in PTARIH, so rows already there are removed and 6 March 2021
  // is the one business date left.
  SqlExec(home.companyDb(), "DELETE FROM PTARIH");
  SqlExec(home.companyDb(), "INSERT INTO PTARIH (TARIH) VALUES ('2021-03-06 00:00:00')");
  auto d = stored();
  frame->Load(d.get());
  struct Case {
    const char* memo;
    const char* sql;
    int rows;
  };
  // Against 6 March the first case finds A2 and B1, the second A2 and the third A1. The last also
  // has the word in small letters inside a text, which must stay as it is.
  const Case cases[] = {
      {"SELECT KODU FROM SATIS WHERE TARIH >=BUGUN", "SELECT KODU FROM SATIS WHERE TARIH >=" , 2},
      {"SELECT KODU FROM SATIS WHERE TARIH = \"BUGUN\"", "SELECT KODU FROM SATIS WHERE TARIH = ", 1},
      {"SELECT KODU FROM SATIS WHERE ADI <> 'bugun' AND TARIH <BUGUN", "SELECT KODU FROM SATIS WHERE ADI <> 'bugun' AND TARIH <", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memo);
    frame->FMemo->setPlainText(QString::fromUtf8(c.memo));
    frame->ExecuteQuery();
    // The expected text is the beginning of the statement followed by the subquery. trimmed()
    // removes the line break after the last line but not the blank between the sign and the
    // subquery.
    EXPECT_EQ(frame->QSqlText().trimmed(), QString::fromUtf8(c.sql) + kToday);
    EXPECT_EQ(frame->cxGrid1->model()->rowCount(), c.rows);
  }
  EXPECT_EQ(d->ReportSqlText(), "SELECT KODU FROM SATIS WHERE ADI <> 'bugun' AND TARIH <BUGUN\r\n") << "the memo keeps the word";
}

TEST_F(DesignFrame, ARerunKeepsTheDesign) {
  auto d = stored();
  frame->Load(d.get());
  frame->SetFocusedColumn(col("ADI"));
  ASSERT_TRUE(set("Başlık", "Müşteri"));
  // The query runs again with the caption still unsaved, so the edit must come through the rerun
  // from the definition in memory, not from the stored row.
  frame->AExecuteQuery->trigger();
  EXPECT_EQ(col("ADI")->Caption, "Müşteri");
  // A field the SQL no longer gives takes its column with it.
  frame->FMemo->setPlainText("SELECT KODU, TUTAR FROM SATIS");
  frame->ExecuteQuery();
  EXPECT_EQ(fields(), (QStringList{"KODU", "TUTAR"}));
}

// ---- the property inspector ------------------------------------------------------------------

TEST_F(DesignFrame, InspectorEditsOfSelectedColumnsSurviveSavingAndLoading) {
  auto d = stored();
  frame->Load(d.get());
  // A plain click selects one column, a click with Ctrl adds another or takes it away again. The
  // second round clicks AKTIF twice with Ctrl and is left with TUTAR alone; the next click
  // restores the pair for the edits below.
  frame->CellClick(col("TUTAR"), Qt::NoModifier);
  frame->CellClick(col("AKTIF"), Qt::ControlModifier);
  EXPECT_EQ(frame->SelectedCells().size(), 2);
  frame->CellClick(col("TUTAR"), Qt::NoModifier);
  frame->CellClick(col("AKTIF"), Qt::ControlModifier);
  frame->CellClick(col("AKTIF"), Qt::ControlModifier);
  EXPECT_EQ(frame->SelectedCells(), QList<ReportGridColumn*>{col("TUTAR")}) << "Ctrl+click toggles";
  frame->CellClick(col("AKTIF"), Qt::ControlModifier);
  ASSERT_EQ(frame->SelectedCells().size(), 2);
  // With two columns selected the inspector shows the one clicked last, but an edit goes to both,
  // as the loop over TUTAR and AKTIF checks.
  EXPECT_EQ(value("Alan Adı"), "AKTIF");

  ASSERT_TRUE(set("Başlık", "Tutar"));
  ASSERT_TRUE(set("Tip", "Sayı"));
  EXPECT_EQ(frame->AColFilterCaption->text(), "Sayı");
  // The rows on offer depend on the type. A number has a display format and no "Tür"; that row
  // appears further down, once TARIH is made a date. Setting the type therefore has to come before
  // setting the rows that belong to it.
  EXPECT_TRUE(frame->cxVerticalGrid1->Row("GörüntüBiçimi")) << "type rows rebuilt";
  EXPECT_FALSE(frame->cxVerticalGrid1->Row("Tür"));
  ASSERT_TRUE(set("GörüntüBiçimi", "#,##0.00"));
  ASSERT_TRUE(set("Hizalama", "SağaDayalı"));
  ASSERT_TRUE(set("FiltredeOtomatikGörünür", "Evet"));
  ASSERT_TRUE(set("VarsayılanDeğer1", "10"));
  // The inspector's Turkish words are kept as numbers: "SağaDayalı" becomes Alignment 1, and
  // "Evet" for automatic filtering becomes Tag 1.
  for (const char* f : {"TUTAR", "AKTIF"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(col(f)->Caption, "Tutar");
    EXPECT_EQ(col(f)->Properties(), kCurrencyEdit);
    EXPECT_EQ(col(f)->DisplayFormat, "#,##0.00");
    EXPECT_EQ(col(f)->Alignment, 1);
    EXPECT_EQ(col(f)->Tag, 1);
  }
  EXPECT_TRUE(d->isDesigned());
  EXPECT_TRUE(frame->ASaveReport->isEnabled());

  // The click without Ctrl drops the pair selected before. Otherwise the date type would also land
  // on TUTAR and AKTIF.
  frame->CellClick(col("TARIH"), Qt::NoModifier);
  ASSERT_TRUE(set("Tip", "Tarih"));
  ASSERT_TRUE(frame->cxVerticalGrid1->Row("Tür"));
  ASSERT_TRUE(set("Tür", "ckTarihSaat"));
  ASSERT_TRUE(set("GörüntüBiçimi", "dd.MM.yyyy"));

  frame->CellClick(col("GRUP"), Qt::NoModifier);
  ASSERT_TRUE(set("Tip", "Açılan Liste"));
  ASSERT_TRUE(frame->cxVerticalGrid1->Row("Sorgu"));
  // The list query may be a bare table name. It is stored under AlternateCaption, while the key
  // field and the listed field have keys of their own, as the saved text shows.
  ASSERT_TRUE(set("Sorgu", "GRUPLAR"));
  ASSERT_TRUE(set("AnahtarAlan", "GRUP"));
  ASSERT_TRUE(set("ListelenecekAlan", "ACIKLAMA"));
  frame->cxVerticalGrid1->OnButton("Sorgu");
  // The list's data set is found by the field name and the column's ID together. For an ID of 6,
  // say, the name would be Q_GRUP_6.
  ASSERT_NE(d->FindDataSetByName("Q_GRUP_" + QString::number(col("GRUP")->ID)), nullptr);
  EXPECT_TRUE(d->FindDataSetByName("Q_GRUP_" + QString::number(col("GRUP")->ID))->Active()) << "the ellipsis reopens the list";

  int saved = 0;
  // The comparison adds 1 when the saved definition is the one shown and 0 otherwise, so the final
  // 1 means one save and the right report.
  frame->OnReportSaved = [&](TNrvReportDesigner* r) { saved += r == d.get(); };
  frame->ASaveReport->trigger();
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(d->isDesigned());
  EXPECT_FALSE(frame->ASaveReport->isEnabled());

  // The text is read from the row itself. It shows that the settings reached the database in their
  // stored form, before the second frame checks that they can be read back.
  const QString text = gridDesign(d->ReportId());
  for (const char* key : {"Caption=Tutar", "Properties=TcxCurrencyEditProperties", "Properties.DisplayFormat=#,##0.00",
                          "Properties.Alignment=1", "Tag=1", "DefaultValue1=10", "Properties=TcxDateEditProperties",
                          "Properties.Kind=1", "Properties=TcxLookupComboBoxProperties", "AlternateCaption=GRUPLAR",
                          "Properties.KeyFieldNames=GRUP", "Properties.ListFieldNames=ACIKLAMA"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;

  // A fresh frame and a fresh definition show the same.
  auto again = loaded(d->ReportId(), false);
  // The first frame is destroyed here, so nothing it remembered can help. What the inspector shows
  // from now on comes from the row.
  frame = std::make_unique<TfrmDesign>();
  frame->popupMenus = false;
  frame->Load(again.get());
  frame->SetFocusedColumn(col("TUTAR"));
  EXPECT_EQ(value("Başlık"), "Tutar");
  EXPECT_EQ(value("Tip"), "Sayı");
  EXPECT_EQ(value("GörüntüBiçimi"), "#,##0.00");
  EXPECT_EQ(value("Hizalama"), "SağaDayalı");
  EXPECT_EQ(value("FiltredeOtomatikGörünür"), "Evet");
  EXPECT_EQ(value("VarsayılanDeğer1"), "10");
  frame->SetFocusedColumn(col("TARIH"));
  EXPECT_EQ(value("Tür"), "ckTarihSaat");
  frame->SetFocusedColumn(col("GRUP"));
  EXPECT_EQ(value("Sorgu"), "GRUPLAR");
  EXPECT_EQ(value("AnahtarAlan"), "GRUP");
  EXPECT_EQ(value("ListelenecekAlan"), "ACIKLAMA");
  EXPECT_FALSE(again->isDesigned());

  // Tag 1 columns take the filter frame's free rows.
  TfrmFilter filter;
  // The filter frame takes the definition just loaded. TUTAR and AKTIF were both given Tag 1 and
  // the caption "Tutar", which is why that caption is expected twice among the rows.
  filter.PrepareFilter(again.get());
  QStringList rows;
  for (int i = 0; i < TfrmFilter::kRows; ++i) rows << filter.TableCB[i]->currentText();
  EXPECT_EQ(rows.count("Tutar"), 2) << rows.join(",").toStdString();
}

TEST_F(DesignFrame, TheInspectorIsWorkedFromTheKeyboard) {
  auto d = stored();
  frame->Load(d.get());
  frame->SetFocusedColumn(col("ADI"));
  auto* caption = qobject_cast<QLineEdit*>(frame->cxVerticalGrid1->Editor("Başlık"));
  ASSERT_NE(caption, nullptr);
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  caption->setFocus();
  // With the old caption selected, the typed text replaces it instead of joining it. Return then
  // commits the edit to the column.
  caption->selectAll();
  typeText(caption, "Adı Soyadı");
  QTest::keyClick(caption, Qt::Key_Return);
  EXPECT_EQ(col("ADI")->Caption, "Adı Soyadı");
  EXPECT_EQ(frame->AColCaption->text(), "Adı Soyadı");
  auto* visible = qobject_cast<QComboBox*>(frame->cxVerticalGrid1->Editor("Görünürlük"));
  ASSERT_NE(visible, nullptr);
  visible->setFocus();
  // One step down in the list moves from visible to hidden and applies at once, without Return.
  QTest::keyClick(visible, Qt::Key_Down);
  EXPECT_FALSE(col("ADI")->Visible);
  EXPECT_TRUE(d->isDesigned());
  // The key goes to the combo box inside the inspector, so this also checks that an editor with
  // the focus does not swallow the frame's shortcut.
  QTest::keyClick(visible, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(d->isDesigned()) << "Ctrl+S saved";
  // The first definition was saved, so loading the second raises no question and no answer is
  // queued for one.
  auto again = loaded(d->ReportId(), false);
  frame->Load(again.get());
  EXPECT_EQ(col("ADI")->Caption, "Adı Soyadı");
  EXPECT_FALSE(col("ADI")->Visible);
}

// ---- summaries ----------------------------------------------------------------------------

TEST_F(DesignFrame, FooterMenuSummariesAsATable) {
  auto d = stored();
  frame->Load(d.get());
  // Collecting the kinds in a list and not a single value makes a duplicate entry visible:
  // choosing 4 after 1 must give {4}, not {1, 4}. Position 0 is the footer, 1 the group footer and
  // 2 the group itself.
  const auto items = [&](const QString& name, int position) {
    QList<int> kinds;
    for (const TNrvGridSumItem& s : d->SummaryItems)
      if (s.ColumnName == name && s.Position == position) kinds << s.Kind;
    return kinds;
  };
  // Summary entries refer to a column by its Name, not by its FieldName.
  const QString tutar = col("TUTAR")->Name;
  struct Step {
    TfrmDesign::THitKind hit;
    int tag;
    QList<int> footer, groupFooter;
  };
  // The steps build on one another, so their order matters. The footer goes from nothing to 1 and
  // then to 4. The group footer gains 1 and loses it again, and the footer's 4 must survive both.
  const Step steps[] = {
      {TfrmDesign::htFooterCell, 0, {}, {}},          // "Yok" without an entry
      {TfrmDesign::htFooterCell, 1, {1}, {}},         // "Toplam"
      {TfrmDesign::htFooterCell, 4, {4}, {}},         // then "Adet": one entry of kind 4
      {TfrmDesign::htGroupFooterCell, 1, {4}, {1}},   // group footer "Toplam"
      {TfrmDesign::htGroupFooterCell, 0, {4}, {}},    // group footer none: the footer entry stays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tag);
    // PopupFor records which cell was hit, and the menu action that follows works on that cell.
    // The same action with tag 1 therefore writes to the footer in one step and to the group
    // footer in another.
    frame->PopupFor(s.hit, col("TUTAR"));
    frame->mnuToplam[s.tag]->trigger();
    EXPECT_EQ(items(tutar, 0), s.footer);
    EXPECT_EQ(items(tutar, 1), s.groupFooter);
  }
  EXPECT_EQ(frame->cxGrid1->footerText("TUTAR").isEmpty(), false);
  // The menu checks the hit summary's kind.
  frame->PopupFor(TfrmDesign::htFooterCell, col("TUTAR"));
  EXPECT_TRUE(frame->mnuToplam[4]->isChecked());
  frame->PopupFor(TfrmDesign::htFooterCell, col("ADI"));
  EXPECT_TRUE(frame->mnuToplam[0]->isChecked());
  // Summary mode of the inspector.
  frame->PopupFor(TfrmDesign::htFooterCell, col("TUTAR"));
  // Choosing "Adet" again leaves the single entry in place and turns the inspector to the summary
  // rows of TUTAR.
  frame->mnuToplam[4]->trigger();
  EXPECT_EQ(value("DipHesaplama"), "Adet");
  EXPECT_EQ(value("GrupDipHesaplama"), "Yok");
  ASSERT_TRUE(set("DipFormat", "#,##0"));
  QStringList dump;
  for (const TNrvGridSumItem& s : d->SummaryItems) dump << QString("%1/%2/%3").arg(s.ColumnName).arg(s.Position).arg(s.Kind);
  // Setting the format must change the existing footer entry. A second entry for the same place
  // would make the size 2.
  EXPECT_EQ(d->SummaryItems.size(), 1) << dump.join(" ").toStdString();
  EXPECT_EQ(d->SummaryItems[0].Format, "#,##0");
  ASSERT_TRUE(set("GrupHesaplama", "Toplam"));
  EXPECT_EQ(items(tutar, 2), QList<int>{1});
  // Saved and shown again.
  frame->ASaveReport->trigger();
  auto again = loaded(d->ReportId(), false);
  frame->Load(again.get());
  // The two entries are the footer's count, kind 4, and the group's total, kind 1 at position 2.
  EXPECT_EQ(again->SummaryItems.size(), 2);
  EXPECT_EQ(col("TUTAR")->SummaryKind[0], 4);
}

// ---- saving and the unsaved-changes question --------------------------------------------------

TEST_F(DesignFrame, TheUnsavedChangesQuestionDoesWhatItsAnswerSays) {
  struct Case {
    int answer;
    bool result, saved, designed;
  };
  // Yes saves and goes on, No goes on without saving, Cancel stops with the change still pending.
  // The result tells the caller whether it may leave the report.
  for (const Case& c : {Case{QMessageBox::Yes, true, true, false}, Case{QMessageBox::No, true, false, false},
                        Case{QMessageBox::Cancel, false, false, true}}) {
    SCOPED_TRACE(c.answer);
    auto d = stored();
    frame->Load(d.get());
    frame->txtReportTitle->setText("Yeni Başlık");
    // setText does not send textEdited, which Qt reserves for changes made by the user, so the
    // signal is sent by hand to have the new title taken as an edit.
    emit frame->txtReportTitle->textEdited("Yeni Başlık");
    ASSERT_TRUE(d->isDesigned());
    host.clear();
    host.answer(c.answer);
    EXPECT_EQ(frame->KaydedilmemisDegisiklikSor(), c.result);
    EXPECT_TRUE(shownText("Rapor tasarımında yapılan değişiklikler kaydedilsin mi?"));
    EXPECT_EQ(column(d->ReportId(), "TITLE").toString() == "Yeni Başlık", c.saved);
    EXPECT_EQ(d->isDesigned(), c.designed);
    // After Cancel the definition still holds the new title although the row does not. After No it
    // has gone back to the old one.
    EXPECT_EQ(d->ReportCaption() == "Yeni Başlık", c.answer != QMessageBox::No) << "No drops the change";
    // The definition ends with this pass of the loop, so the frame lets go of it first. After
    // Cancel it is still marked changed, and the next Load would otherwise meet it again.
    frame->FreeAll();
  }
  // Nothing changed: no question.
  auto d = stored();
  frame->Load(d.get());
  host.clear();
  EXPECT_TRUE(frame->KaydedilmemisDegisiklikSor());
  EXPECT_TRUE(host.shown().empty());
}

TEST_F(DesignFrame, LoadingAnotherDefinitionAsksAboutTheShownOne) {
  auto a = stored();
  auto b = stored("KODU", "SELECT KODU FROM SATIS");
  frame->Load(a.get());
  frame->SetFocusedColumn(col("ADI"));
  ASSERT_TRUE(set("Başlık", "Değişti"));
  host.clear();
  // Cancel must end the Load before anything is replaced: the frame keeps the first definition,
  // and the edited caption is still on its column.
  host.answer(QMessageBox::Cancel);
  frame->Load(b.get());
  EXPECT_TRUE(shownText("Rapor tasarımında yapılan değişiklikler kaydedilsin mi?"));
  EXPECT_EQ(frame->Designer(), a.get()) << "Cancel stays";
  EXPECT_EQ(col("ADI")->Caption, "Değişti");
  // This time the first definition is saved before the second is shown. Its row then has an [ADI]
  // section, although the grid now has the one field of the other report.
  host.answer(QMessageBox::Yes);
  frame->Load(b.get());
  EXPECT_EQ(frame->Designer(), b.get());
  EXPECT_EQ(fields(), QStringList{"KODU"});
  EXPECT_TRUE(gridDesign(a->ReportId()).contains("[ADI]"));
  EXPECT_FALSE(b->isDesigned());
}

TEST_F(DesignFrame, KeysRunSaveAndWalkTheColumns) {
  auto d = stored();
  frame->Load(d.get());
  ::GridView* v = frame->cxGrid1->view();
  press(v, Qt::Key_S, Qt::ControlModifier);
  // Saving the unchanged report must not add a row.
  EXPECT_EQ(reportRows(), 1);
  frame->SetFocusedColumn(col("KODU"));
  press(v, Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(frame->FocusedColumn(), col("ADI"));
  EXPECT_EQ(value("Alan Adı"), "ADI");
  // With Shift the column itself moves and not just the focus. KODU, ADI, TARIH becomes KODU,
  // TARIH, ADI, so ADI goes from place 1 to place 2 and keeps the focus.
  press(v, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(fields().indexOf("ADI"), 2);
  EXPECT_TRUE(d->isDesigned());
  press(v, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(frame->SelectedCells().contains(col("ADI")));
  press(v, Qt::Key_Comma, Qt::ControlModifier);
  // One step back from ADI is TARIH and no longer KODU, because of the move above.
  EXPECT_EQ(frame->FocusedColumn(), col("TARIH"));
  press(v, Qt::Key_Space, Qt::ControlModifier);
  // Ctrl+Space adds the focused column to the selection, so ADI and TARIH are now both in it.
  EXPECT_EQ(frame->SelectedCells().size(), 2);
  // The memo's text runs with F5.
  frame->FMemo->setPlainText("SELECT KODU FROM SATIS");
  press(frame->FMemo, Qt::Key_F5);
  EXPECT_EQ(fields(), QStringList{"KODU"});
  press(v, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(d->isDesigned());
  // The statement entered in the memo reaches the definition when it is run, and Ctrl+S then
  // stores it. The trim drops the line break that the definition puts after the line.
  EXPECT_EQ(column(d->ReportId(), "SQL").toString().trimmed(), "SELECT KODU FROM SATIS");
  // The context-menu key on a cell prepares the content menu.
  press(v, Qt::Key_F10, Qt::ShiftModifier);
  // Opened from the keyboard there is no mouse position, so the hit is made up from the focused
  // column: a cell with Shift+F10, its footer cell when Alt is held as well.
  EXPECT_EQ(frame->LastHitTest().kind, TfrmDesign::htCell);
  press(v, Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(frame->LastHitTest().kind, TfrmDesign::htFooterCell);
  EXPECT_EQ(frame->LastHitTest().column, frame->FocusedColumn());
}

TEST_F(DesignFrame, SmallActionsSayAndMarkWhatTheyShould) {
  auto d = stored();
  frame->Load(d.get());
  frame->txtReportIdButton->click();
  // What is copied is a call with the braced GUID as its argument, not the GUID alone.
  EXPECT_EQ(QApplication::clipboard()->text(), "ShowReport('" + GuidText(d->ReportId()) + "')");
  EXPECT_TRUE(shownText("Rapor Id bilgisi panoya kopyalandı."));
  // The file and wizard dialogs cancelled: the definition stays as it was.
  host.answer(QDialog::Rejected);
  frame->AOpenRpr->trigger();
  host.answer(QDialog::Rejected);
  frame->ASqlWizard->trigger();
  EXPECT_EQ(frame->Designer(), d.get());
  EXPECT_FALSE(d->isDesigned());
  // The page setup is the grid link's; accepted, it marks changed and "Kaydet" stores it.
  host.answer([](QDialog* dlg) {
    auto* ps = qobject_cast<PageSetupDialog*>(dlg);
    EXPECT_NE(ps, nullptr);
    if (ps) ps->rbPortrait->setChecked(true);
    return int(QDialog::Accepted);
  });
  frame->APageSetup->trigger();
  EXPECT_TRUE(d->isDesigned());
  frame->ASaveReport->trigger();
  GridPageSetup back;
  // The setup is read from a newly loaded definition, so it shows what was stored and not what the
  // open one still has in memory.
  ASSERT_TRUE(back.Load(loaded(d->ReportId(), false)->PreviewDesign));
  EXPECT_FALSE(back.Landscape);
  // The grid's preview shows the rows.
  int pages = 0;
  // The handler runs while the trigger below is still at work, so it can write to the local page
  // count by reference.
  host.answer([&](QDialog* dlg) {
    if (auto* pv = qobject_cast<rpt::ReportPreview*>(dlg)) pages = pv->pageCount();
    return int(QDialog::Accepted);
  });
  frame->AShowGridPreview->trigger();
  EXPECT_EQ(pages, 1);
  // Hide all, show all, reset.
  frame->AHideAllColumns->trigger();
  EXPECT_TRUE(frame->cxGrid1->visibleColumns().isEmpty());
  frame->AShowAllColumns->trigger();
  EXPECT_EQ(frame->cxGrid1->visibleColumns().size(), 6);
  frame->SetFocusedColumn(col("ADI"));
  ASSERT_TRUE(set("Başlık", "X"));
  frame->AResetColumns->trigger();
  // Reset puts back the caption made from the field name, where ADI gives "Adi", and drops the "X"
  // entered before it.
  EXPECT_EQ(col("ADI")->Caption, "Adi");
  EXPECT_EQ(fields().size(), 6);
}

// ---- the clipboard ----------------------------------------------------------------------------

TEST_F(DesignFrame, CopyAndPasteOfAGridDesignBetweenDefinitions) {
  auto a = stored();
  frame->Load(a.get());
  frame->SetFocusedColumn(col("ADI"));
  ASSERT_TRUE(set("Başlık", "Müşteri Adı"));
  // The clipboard gets a mark and the GUID, not the design itself. The change has to be in the
  // stored row before a paste elsewhere can find it.
  frame->ASaveReport->trigger();
  frame->mnuCopyAll->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "~copyReport:" + GuidText(a->ReportId()));

  auto b = stored();
  frame->Load(b.get());
  // Preparing the menu looks at the clipboard and enables the paste entry, so it comes before the
  // entry is checked and triggered.
  frame->PopupFor(TfrmDesign::htCell, col("KODU"));
  ASSERT_TRUE(frame->mnuPaste->isEnabled());
  frame->mnuPaste->trigger();
  EXPECT_EQ(col("ADI")->Caption, "Müşteri Adı");
  EXPECT_FALSE(b->isDesigned()) << "pasting does not mark the definition changed";
}

TEST_F(DesignFrame, APasteTextThatIsNoMarkedGuidRunsNoStatement) {
  auto d = stored();
  frame->Load(d.get());
  int statements = 0;
  // The hook counts the statements sent through the shared connection. It refers to a local
  // variable, so it is taken off again at the end of the test.
  sdm->DB->WillExecute = [&](TNorvaneDB&, const QString&) { ++statements; };
  // The texts are the mark in capitals, the mark with something that is no GUID, the mark alone
  // and an ordinary text. The mark is thus compared with its case.
  for (const QString& text : {QString("~COPYREPORT:") + GuidText(d->ReportId()), QString("~copyReport:x' OR '1'='1"),
                              QString("~copyReport:"), QString("SELECT 1")}) {
    SCOPED_TRACE(text.toStdString());
    QApplication::clipboard()->setText(text);
    frame->PopupFor(TfrmDesign::htCell, col("KODU"));
    EXPECT_FALSE(frame->mnuPaste->isEnabled());
    // A disabled entry would ignore a trigger, so the handler is called directly. It has to check
    // the clipboard by itself and not rely on the state of the menu.
    frame->mnuPasteClick();
  }
  EXPECT_EQ(statements, 0);
  EXPECT_TRUE(TfrmDesign::CopyReportId("~copyReport:" + GuidText(d->ReportId())) == d->ReportId());
  sdm->DB->WillExecute = nullptr;
}

// ---- the clone -------------------------------------------------------------------------------

TEST_F(DesignFrame, TheCloneStatementForSqlServer) {
  // Three values differ from the source row: the new GUID, the title with its apostrophe doubled,
  // and NULL for RPRNAME. The other columns are listed by name on both sides in the same order.
  // REPORTID is not among them, so the copy cannot take over the number of its source.
  EXPECT_EQ(TfrmDesign::CloneReportSql("DUDEREVIDO", "{11111111-2222-3333-4444-555555555555}", "Kopyası - O'Brien",
                                       "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"),
            "INSERT INTO DUDEREVIDO..RT_REPORTS ([GUID], [KULLANICI_ID], [SOL], [UST], [GENISLIK], [YUKSEKLIK], [BASLIK], "
            "[MESAJ], [SILINDI], [RENK], [GORUNURLUK], [YENI_MI], [TARIH], [FIRMAID], [STAKIPID], [REPORTTYPE], [MODULEID], "
            "[TITLE], [SQL], [GRIDDESIGN], [FRDESIGN], [PAGEDESIGN], [STYLESNAME], [DEFAULTFORMAT], [PARENTID], [VIEW1], "
            "[VIEW2], [VIEW3], [VIEW4], [VIEW5], [ORDERNO], [VIEW1_TITLE], [VIEW2_TITLE], [VIEW3_TITLE], [VIEW4_TITLE], "
            "[VIEW5_TITLE], [PIVOTDESIGN], [PIVOT_VIEW1], [PIVOT_VIEW2], [PIVOT_VIEW3], [PIVOT_VIEW4], [PIVOT_VIEW5], "
            "[MASTERGUID], [KEYFIELDS], [RPRNAME]) SELECT '{11111111-2222-3333-4444-555555555555}', [KULLANICI_ID], [SOL], "
            "[UST], [GENISLIK], [YUKSEKLIK], [BASLIK], [MESAJ], [SILINDI], [RENK], [GORUNURLUK], [YENI_MI], [TARIH], "
            "[FIRMAID], [STAKIPID], [REPORTTYPE], [MODULEID], 'Kopyası - O''Brien', [SQL], [GRIDDESIGN], [FRDESIGN], "
            "[PAGEDESIGN], [STYLESNAME], [DEFAULTFORMAT], [PARENTID], [VIEW1], [VIEW2], [VIEW3], [VIEW4], [VIEW5], "
            "[ORDERNO], [VIEW1_TITLE], [VIEW2_TITLE], [VIEW3_TITLE], [VIEW4_TITLE], [VIEW5_TITLE], [PIVOTDESIGN], "
            "[PIVOT_VIEW1], [PIVOT_VIEW2], [PIVOT_VIEW3], [PIVOT_VIEW4], [PIVOT_VIEW5], [MASTERGUID], [KEYFIELDS], NULL "
            "FROM DUDEREVIDO..RT_REPORTS WHERE [GUID] = '{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}'");
  // The database name becomes part of the statement as plain text, where quoting a value does not
  // help. A text that is no name therefore raises an error before a statement is built.
  EXPECT_THROW(TfrmDesign::CloneReportSql("X; DROP", "{11111111-2222-3333-4444-555555555555}", "t",
                                          "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"),
               EError);
}

TEST_F(DesignFrame, TheCloneIsANewRowUnderTheSameParent) {
  auto d = stored();
  // The source is given a file name so that the NULL expected in the copy means something; without
  // it the column might be empty in both rows.
  d->SetRprName("SATIS.RPR");
  d->SaveReport();
  // Parent and order are written straight into the row, behind the back of the loaded definition.
  // Finding 7 and 3 in the copy shows that the clone keeps the row's own values.
  SqlExec(setupDb(), QString("UPDATE RT_REPORTS SET PARENTID = 7, ORDERNO = 3 WHERE GUID = '%1'").arg(GuidText(d->ReportId())));
  SqlExec(setupDb(), QString("INSERT INTO RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) SELECT 'AHMET', 1, REPORTID "
                             "FROM RT_REPORTS WHERE GUID = '%1'").arg(GuidText(d->ReportId())));
  const int rights = SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_USERRIGHTS");
  frame->Load(d.get());
  // Escape cancels: no row.
  host.answer([](QDialog* dlg) {
    // The first answer checks the title, the label and the proposed text and then cancels. The
    // second accepts with a text of its own, so the two runs differ in the answer.
    auto* in = qobject_cast<QInputDialog*>(dlg);
    EXPECT_NE(in, nullptr);
    if (!in) return int(QDialog::Rejected);
    EXPECT_EQ(in->windowTitle(), "Rapor Çoğalt");
    EXPECT_EQ(in->labelText(), "Yani oluşacak rapor için başlık yazınız");
    EXPECT_EQ(in->textValue(), "Kopyası - Satışlar");
    return int(QDialog::Rejected);
  });
  frame->ACloneReport->trigger();
  EXPECT_EQ(reportRows(), 1);
  host.answer([](QDialog* dlg) {
    auto* in = qobject_cast<QInputDialog*>(dlg);
    if (!in) return int(QDialog::Rejected);
    in->setTextValue("Satış Kopyası");
    return int(QDialog::Accepted);
  });
  frame->ACloneReport->trigger();
  EXPECT_TRUE(shownText("Kopya rapor oluşturuldu!"));
  ASSERT_EQ(reportRows(), 2);
  const QString copy = "WHERE TITLE = 'Satış Kopyası'";
  const QString guid = SqlValue(setupDb(), "SELECT GUID FROM RT_REPORTS " + copy).toString();
  EXPECT_FALSE(ParseGuid(guid).isNull());
  EXPECT_NE(ParseGuid(guid), d->ReportId());
  // Reading the text and writing it again must give the same characters, which fails for small
  // letters or missing braces.
  EXPECT_EQ(guid, GuidText(ParseGuid(guid))) << "braced upper-case text";
  EXPECT_TRUE(SqlValue(setupDb(), "SELECT RPRNAME FROM RT_REPORTS " + copy).isNull());
  EXPECT_EQ(SqlValue(setupDb(), "SELECT PARENTID FROM RT_REPORTS " + copy).toInt(), 7);
  EXPECT_EQ(SqlValue(setupDb(), "SELECT ORDERNO FROM RT_REPORTS " + copy).toInt(), 3);
  EXPECT_EQ(SqlValue(setupDb(), "SELECT SQL FROM RT_REPORTS " + copy).toString(), column(d->ReportId(), "SQL").toString());
  EXPECT_NE(SqlValue(setupDb(), "SELECT REPORTID FROM RT_REPORTS " + copy).toInt(), column(d->ReportId(), "REPORTID").toInt());
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_USERRIGHTS"), rights) << "no rights rows copied";
  EXPECT_EQ(frame->txtReportId->text(), GuidText(d->ReportId())) << "the frame still shows the source";
  EXPECT_EQ(frame->Designer(), d.get());
}

TEST_F(DesignFrame, AFailedCloneReportsNothingCreated) {
  auto d = stored();
  frame->Load(d.get());
  // The source row is gone: the one statement inserts nothing.
  SqlExec(setupDb(), "DELETE FROM RT_REPORTS");
  host.answer(QDialog::Accepted);
  frame->ACloneReport->trigger();
  EXPECT_FALSE(shownText("Kopya rapor oluşturuldu!"));
  EXPECT_EQ(reportRows(), 0);
  // A database name that is no name never becomes SQL.
  frame->SetDatabaseName("DUDEREVIDO..X; --");
  // The earlier messages are dropped, so the last check looks at this attempt alone.
  host.clear();
  host.answer(QDialog::Accepted);
  frame->ACloneReport->trigger();
  EXPECT_FALSE(shownText("Kopya rapor oluşturuldu!"));
}

// ---- the central store --------------------------------------------------------------------

class DesignFrameCentral : public DesignFrame {
 protected:
  void SetUp() override {
    DesignFrame::SetUp();
    makeCentralStore();
  }
  // The definition's row copied to the central store with another title and SQL.
  void centralCopy(const TNrvReportDesigner& d) {
    // The GUID ties the central row to the local one. Title and SQL differ from the local values,
    // so a test can tell by the caption and by two fields instead of six which version is shown.
    SqlExec(central(), QString("INSERT INTO RT_REPORTS (GUID, TITLE, SQL, MODULEID) VALUES ('%1', 'Merkez Başlık', "
                               "'SELECT KODU, TUTAR FROM SATIS', 5)").arg(GuidText(d.ReportId())));
  }
};

TEST_F(DesignFrameCentral, NoCentralCopyChangesNothing) {
  auto d = stored();
  frame->Load(d.get());
  frame->AUpdateFromServer->trigger();
  EXPECT_TRUE(shownText("Sunucuda kopyası bulunamadı!"));
  EXPECT_FALSE(d->isDesigned());
  EXPECT_EQ(frame->txtReportTitle->text(), "Satışlar");
  EXPECT_EQ(fields().size(), 6);
  // Looking in the central store must not leave the definition on that connection, or its next
  // save would go to the wrong database.
  EXPECT_EQ(d->Cnn(), sdm->DB);
}

TEST_F(DesignFrameCentral, TheCentralVersionIsShownAndSavedOverTheLocalRow) {
  auto d = stored();
  centralCopy(*d);
  frame->Load(d.get());
  frame->AUpdateFromServer->trigger();
  EXPECT_EQ(frame->txtReportTitle->text(), "Merkez Başlık");
  EXPECT_EQ(fields(), (QStringList{"KODU", "TUTAR"}));
  EXPECT_TRUE(d->isDesigned());
  // The definition counts as changed but not as new, so saving updates the row it came from. A new
  // one would be inserted as a second row and break the count below.
  EXPECT_FALSE(d->isNew());
  EXPECT_EQ(d->Cnn(), sdm->DB);
  EXPECT_EQ(d->DBName(), "DUDEREVIDO");
  EXPECT_TRUE(frame->ASaveReport->isEnabled());
  frame->ASaveReport->trigger();
  EXPECT_EQ(reportRows(), 1);
  EXPECT_EQ(column(d->ReportId(), "TITLE").toString(), "Merkez Başlık");
}

TEST_F(DesignFrameCentral, ACentralCopyThatCannotBeReadLeavesTheDefinitionUnchanged) {
  // A store whose table has the row but not the columns the definition reads.
  QFile::remove(central());
  SqlExec(central(), "CREATE TABLE RT_REPORTS (GUID NVARCHAR(38), TITLE NVARCHAR(100))");
  auto d = stored();
  SqlExec(central(), QString("INSERT INTO RT_REPORTS VALUES ('%1', 'Bozuk')").arg(GuidText(d->ReportId())));
  frame->Load(d.get());
  host.clear();
  frame->AUpdateFromServer->trigger();
  EXPECT_FALSE(host.shown().empty()) << "the failure is said";
  // The failure comes after the row was found, that is, in the middle of the update. The title,
  // fields, connection and database name must all be as before, and saving stays disabled so that
  // a half-read definition cannot replace the good row.
  EXPECT_FALSE(d->isDesigned()) << "a save could not write what was not read";
  EXPECT_FALSE(frame->ASaveReport->isEnabled());
  EXPECT_EQ(d->ReportCaption(), "Satışlar");
  EXPECT_EQ(frame->txtReportTitle->text(), "Satışlar");
  EXPECT_EQ(fields().size(), 6) << "shown again";
  EXPECT_EQ(d->Cnn(), sdm->DB);
  EXPECT_EQ(d->DBName(), "DUDEREVIDO");
}

TEST_F(DesignFrameCentral, AnUnreachableCentralStoreLeavesTheDefinition) {
  auto d = stored();
  frame->Load(d.get());
  frame->SetFocusedColumn(col("ADI"));
  ASSERT_TRUE(set("Başlık", "Değişen"));
  // Saving first leaves no change pending, so a mark found after the failed update could only come
  // from the update.
  frame->ASaveReport->trigger();
  // The folder does not exist. SQLite creates a missing file but not a missing folder, so the
  // store cannot be opened.
  home.setIni("NORVANE Rapor Sunucusu", "Veri Tabanı Dosyası", home.file("YOK/YOK.sqlite"));
  frame->AUpdateFromServer->trigger();
  EXPECT_FALSE(d->isDesigned()) << "nothing it did not read can be saved";
  EXPECT_EQ(frame->txtReportTitle->text(), "Satışlar");
  EXPECT_EQ(d->Cnn(), sdm->DB);
  EXPECT_EQ(fields().size(), 6);
}

// ---- print designs -------------------------------------------------------------------------

TEST_F(DesignFrame, TheDefaultLaserDesignForDesignFillsTheStoredDesign) {
  auto d = stored();
  frame->Load(d.get());
  // Creating is offered while there is no design, editing and clearing once there is one. The
  // checks after each step follow these actions as they change places.
  EXPECT_TRUE(frame->ACreateFRDesing->isEnabled());
  EXPECT_FALSE(frame->ADesignFR->isEnabled());
  // The handler stands in for the user: it saves inside the designer and then closes it. The save
  // is what puts the design into the definition's field.
  host.answer([](QDialog* dlg) {
    auto* des = qobject_cast<rpt::ReportDesigner*>(dlg);
    EXPECT_NE(des, nullptr);
    QString err;
    if (des) EXPECT_TRUE(des->save(&err)) << err.toStdString();
    return int(QDialog::Accepted);
  });
  frame->ACreateFRDesing->trigger();
  EXPECT_GT(d->FastReportDesign.size(), 10);
  EXPECT_TRUE(d->isDesigned());
  EXPECT_FALSE(frame->ACreateFRDesing->isEnabled());
  EXPECT_TRUE(frame->ADesignFR->isEnabled());
  EXPECT_TRUE(frame->AClearFRDesign->isEnabled());

  // The designer opens on the stored design and saves back into it.
  d->SetDesigned(false);
  frame->UpdateActions();
  bool opened = false;
  host.answer([&](QDialog* dlg) {
    auto* des = qobject_cast<rpt::ReportDesigner*>(dlg);
    opened = des != nullptr;
    QString err;
    if (des) EXPECT_TRUE(des->save(&err)) << err.toStdString();
    return int(QDialog::Accepted);
  });
  frame->ADesignFR->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(d->isDesigned());
  EXPECT_TRUE(frame->ASaveReport->isEnabled());

  // Clearing asks; No keeps the design.
  host.clear();
  host.answer(QDialog::Rejected);
  frame->AClearFRDesign->trigger();
  EXPECT_TRUE(shownText("Rapor tasarımını silmek istediğinizden emin misiniz ?"));
  EXPECT_GT(d->FastReportDesign.size(), 10);
  // The design kept by answering No is saved here, so clearing it later starts from a report whose
  // row really has one.
  frame->ASaveReport->trigger();
  EXPECT_GT(column(d->ReportId(), "FRDESIGN").toByteArray().size(), 10);
  // Yes empties it.
  host.answer(QDialog::Accepted);
  frame->AClearFRDesign->trigger();
  // Clearing empties the definition and marks it changed; the row keeps its design until the next
  // save.
  EXPECT_TRUE(d->FastReportDesign.isEmpty());
  EXPECT_TRUE(d->isDesigned());
  EXPECT_TRUE(frame->ACreateFRDesing->isEnabled());
}

TEST_F(DesignFrame, ShownAsFastReportWithAndWithoutAStoredDesign) {
  auto d = stored();
  frame->Load(d.get());
  // The first pass previews a report with no design of its own, the second one with a stored
  // design. Both must give at least one page.
  for (bool withDesign : {false, true}) {
    SCOPED_TRACE(withDesign);
    if (withDesign) {
      // The designer is closed without saving, and the default design is in the definition all the
      // same.
      host.answer(QDialog::Accepted);  // the designer, closed
      frame->ACreateFRDesing->trigger();
      ASSERT_GT(d->FastReportDesign.size(), 10);
    }
    int pages = 0;
    host.answer([&](QDialog* dlg) {
      auto* pv = qobject_cast<rpt::ReportPreview*>(dlg);
      EXPECT_NE(pv, nullptr);
      if (pv) pages = pv->pageCount();
      return int(QDialog::Accepted);
    });
    frame->AShowAsFR->trigger();
    EXPECT_GE(pages, 1);
    // Nothing is left in the queue, so the preview did open and took its answer. Without this
    // check an unused answer could go to a dialog of the next pass.
    EXPECT_EQ(host.pending(), 0u);
  }
}

}  // namespace
