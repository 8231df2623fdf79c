// The report tree on the demo setup database: the rights rule at every depth, moves and
// drops and the rows they write, renaming, new nodes, delete, clone and search.
#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>

#include "core/msg/ConfirmMsgForm.h"
#include "reporttool/tree/FrameTree.h"
#include "tests/reporttool/ReportToolFixture.h"

namespace {

// The fixture behind the tree tests: rows go in through row(), rights through right(), load()
// builds the tree, focus() and key() drive it, and shape() and col() compare what the tree shows
// with what the table holds. Titles are the handle for everything, through the guids map and
// node(), so two rows of one test must not share a title.
class ReportTree : public ReportToolFixture {
 public:
  void SetUp() override {
    ReportToolFixture::SetUp();
    TNrvReportDesigner::DBBakim(sdm->DB);
    // Counts the statements that start with a writing verb; trimming and upper-casing make "
    // update x" count as well. The fixture's own inserts pass through here too, so a test sets
    // writes to 0 after its rows are in place.
    sdm->DB->WillExecute = [this](TNorvaneDB&, const QString& sql) {
      const QString s = sql.trimmed().toUpper();
      if (s.startsWith("UPDATE") || s.startsWith("INSERT") || s.startsWith("DELETE")) ++writes;
    };
  }
  // The hook captures this fixture, so it has to go before the fixture does; a later statement
  // would otherwise count into a destroyed object.
  void TearDown() override { sdm->DB->WillExecute = nullptr; }

  // A row of module 5; master "" is written as NULL.
  QString row(const QString& title, int type, const QString& master, int order, int module = 5) {
    // The GUID is made here and kept under the title, so a later row can name this one as its
    // master. Parents must be inserted first: guids["K1"] on a title not yet there gives an empty
    // text, which is written as NULL and puts the child at the top.
    const QString g = GuidText(QUuid::createUuid());
    sdm->DB->Run("INSERT INTO DUDEREVIDO..RT_REPORTS (TITLE, REPORTTYPE, MASTERGUID, ORDERNO, MODULEID, GUID) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {title, type, master.isEmpty() ? QVariant() : QVariant(master), order, module, g});
    guids[title] = g;
    return g;
  }
  // row() does not set REPORTID, so it is read back from the table through the row's GUID.
  int reportId(const QString& title) {
    return column(ParseGuid(guids[title]), "REPORTID").toInt();
  }
  // RIGHTS below 1 hides the report from the group. A null QVariant for reportId writes a rights
  // row without a report.
  void right(const QString& group, const QVariant& reportId, int rights) {
    sdm->DB->Run("INSERT INTO DUDEREVIDO..RT_USERRIGHTS (USERCODE, RIGHTS, REPORTID) VALUES (?, ?, ?)",
                 {group, rights, reportId});
  }
  // Builds a new tree each time, so node pointers taken before a second load() are dangling.
  // Rights and rows must be written before the call, since the tree shows what it read here.
  void load(const QString& group = "KASA") {
    tree = std::make_unique<TfrmTree>();
    tree->PrepareReports(sdm->DB, nullptr, group, nullptr, "DUDEREVIDO", 5);
  }
  // The tree as text: "A(B,C),D".
  static QString shapeOf(QTreeWidgetItem* n) {
    // Recursive: a node gives its title, then its children in brackets, so K1 over A and B becomes
    // "K1(A,B)". A category without children looks just like a report.
    QString s = n->text(TTreeTITLE);
    if (n->childCount()) {
      QStringList c;
      for (int i = 0; i < n->childCount(); ++i) c << shapeOf(n->child(i));
      s += "(" + c.join(",") + ")";
    }
    return s;
  }
  QString shape() const {
    QStringList l;
    for (int i = 0; i < tree->TTree->topLevelItemCount(); ++i) l << shapeOf(tree->TTree->topLevelItem(i));
    return l.join(",");
  }
  // Walks the whole tree, collapsed branches included, and gives the first node with the title, or
  // nullptr.
  QTreeWidgetItem* node(const QString& title) const {
    for (QTreeWidgetItemIterator it(tree->TTree); *it; ++it)
      if ((*it)->text(TTreeTITLE) == title) return *it;
    return nullptr;
  }
  // The assertion leaves only this helper: on a missing title the failure is recorded, but the
  // calling test goes on with the node that was current before.
  void focus(const QString& title) {
    QTreeWidgetItem* n = node(title);
    ASSERT_NE(n, nullptr) << title.toStdString();
    tree->TTree->setCurrentItem(n);
  }
  QVariant col(const QString& title, const QString& c) { return column(ParseGuid(guids[title]), c); }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(tree->TTree, Qt::Key(k), m); }

  // Three levels of categories below K1, reports at each end.
  void threeLevels() {
    // Each parent stands before its children because its GUID is looked up on the next line.
    // ORDERNO rises from 0 to 8 in the order written; the resulting shape is kAll.
    row("K1", 0, "", 0);
    row("K2", 0, guids["K1"], 1);
    row("K3", 0, guids["K2"], 2);
    row("K4", 0, guids["K3"], 3);
    row("R4", 1, guids["K4"], 4);
    row("R1", 1, guids["K1"], 5);
    row("R0", 1, "", 6);
    row("K9", 0, "", 7);
    row("R9", 1, guids["K9"], 8);
  }

  QMap<QString, QString> guids;
  std::unique_ptr<TfrmTree> tree;
  int writes = 0;
};

const char* const kAll = "K1(K2(K3(K4(R4))),R1),R0,K9(R9)";

TEST_F(ReportTree, RightsHideABranchAtEveryDepthAndNullsBlankNothing) {
  // The rights are a function and not plain values because REPORTIDs exist only after
  // threeLevels() has run inside the loop.
  struct Case {
    const char* name;
    std::function<void(ReportTree&)> rights;
    const char* shape;
  };
  const std::vector<Case> cases = {
      {"no rights rows", [](ReportTree&) {}, kAll},
      {"RIGHTS 0 on the top category", [](ReportTree& t) { t.right("KASA", t.reportId("K1"), 0); }, "R0,K9(R9)"},
      {"RIGHTS 0 one level down", [](ReportTree& t) { t.right("KASA", t.reportId("K2"), 0); }, "K1(R1),R0,K9(R9)"},
      {"RIGHTS 1 hides nothing", [](ReportTree& t) { t.right("KASA", t.reportId("K1"), 1); }, kAll},
      {"another group's rights", [](ReportTree& t) { t.right("ONBURO", t.reportId("K1"), 0); }, kAll},
      {"a rights row without REPORTID",
       [](ReportTree& t) {
         // In SQL, NOT IN against a list holding NULL is true for no row, so one rights row
         // without REPORTID could blank the whole tree. The second row proves the rule still works
         // beside it: only R9 goes, leaving K9 without brackets.
         t.right("KASA", QVariant(), 0);
         t.right("KASA", t.reportId("R9"), 0);
       },
       "K1(K2(K3(K4(R4))),R1),R0,K9"},
      {"a hidden report beside top rows without MASTERGUID", [](ReportTree& t) { t.right("KASA", t.reportId("R0"), 0); },
       "K1(K2(K3(K4(R4))),R1),K9(R9)"},
  };
  // With K1 hidden, the statement spelled out in the TreeSql test drops K1 itself, then K2 and R1,
  // then K3. K4 and R4 lie deeper, and they must neither stay nor surface at the top as orphans
  // do.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied so that one case's rights cannot reach the next; threeLevels() then
    // overwrites the remembered GUIDs with those of the new rows.
    sdm->DB->Run("DELETE FROM DUDEREVIDO..RT_REPORTS");
    sdm->DB->Run("DELETE FROM DUDEREVIDO..RT_USERRIGHTS");
    threeLevels();
    c.rights(*this);
    load();
    EXPECT_EQ(shape(), c.shape);
  }
}

TEST_F(ReportTree, AChildOfADeletedCategoryShowsAtTheTop) {
  threeLevels();
  // A fresh GUID that belongs to no row plays the deleted category. The next row is in module 6
  // and must stay out of a tree loaded for module 5.
  row("Yetim", 1, GuidText(QUuid::createUuid()), 9);
  row("Baska Modul", 1, "", 10, 6);
  load();
  EXPECT_EQ(shape(), QString(kAll) + ",Yetim");
  EXPECT_TRUE(node("K1")->font(TTreeTITLE).bold());
  EXPECT_FALSE(node("R1")->font(TTreeTITLE).bold());
}

TEST_F(ReportTree, ANodeCarriesItsNineValuesAsTexts) {
  threeLevels();
  load();
  QTreeWidgetItem* r = node("R1");
  ASSERT_NE(r, nullptr);
  // The expected texts stand in column order: position 1 is the REPORTID the database gave, 7 the
  // row's own GUID and 8 its category's. Comparing by index makes a swapped column fail with its
  // position.
  const QStringList want = {"", QString::number(reportId("R1")), "R1", "1", "5", "", "1", guids["R1"], guids["K1"]};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(r->text(c), want[c]) << "position " << c;
  QTreeWidgetItem* k = node("K1");
  EXPECT_EQ(k->text(TTreeIMGINDEX), "0");
  EXPECT_EQ(k->text(TTreeMASTERGUID), "");
  EXPECT_FALSE(r->icon(TTreeTITLE).isNull());
  // Icons with different cache keys hold different images, so this tells the report's picture from
  // the category's without comparing pixels.
  EXPECT_NE(r->icon(TTreeTITLE).cacheKey(), k->icon(TTreeTITLE).cacheKey()) << "an image by kind";
}

TEST_F(ReportTree, AGroupCodeWithAQuoteAndTheServerStatement) {
  threeLevels();
  // The group code is put into the statement as a literal, so its quote has to be doubled: O'NEIL
  // becomes 'O''NEIL'. K9 disappears together with R9 below it.
  right("O'NEIL", reportId("K9"), 0);
  load("O'NEIL");
  EXPECT_EQ(shape(), "K1(K2(K3(K4(R4))),R1),R0");

  // The text is compared blank by blank, so any change to the statement's spacing must be made
  // here too.
  EXPECT_EQ(TfrmTree::TreeSql("STD_REPORTS", "O'NEIL"),
            " SELECT PARENTID,REPORTID,TITLE,CASE WHEN ISNULL(REPORTTYPE,0)=0 THEN     0 ELSE 1 END AS IMGINDEX,  "
            "ORDERNO,REPORTTYPE, GUID, MASTERGUID, MODULEID FROM STD_REPORTS..RT_REPORTS R  WHERE R.MODULEID = "
            ":MODULEID AND REPORTID NOT IN (SELECT UR.REPORTID  FROM STD_REPORTS..RT_USERRIGHTS UR WHERE "
            "USERCODE='O''NEIL' AND RIGHTS<1 AND UR.REPORTID IS NOT NULL) AND ISNULL(MASTERGUID,'') NOT IN (SELECT "
            "GUID FROM STD_REPORTS..RT_REPORTS AS R WHERE R.REPORTID  IN(SELECT UR.REPORTID  FROM "
            "STD_REPORTS..RT_USERRIGHTS UR WHERE USERCODE='O''NEIL' AND RIGHTS<1))  AND ISNULL(MASTERGUID,'') NOT IN "
            "( SELECT RX.GUID FROM STD_REPORTS..RT_REPORTS AS RX WHERE RX.MASTERGUID IN(  SELECT GUID FROM "
            "STD_REPORTS..RT_REPORTS AS R WHERE R.REPORTID IN(   SELECT UR.REPORTID  FROM STD_REPORTS..RT_USERRIGHTS "
            "UR WHERE USERCODE='O''NEIL' AND RIGHTS<1   )  ) )  ORDER BY ORDERNO ");
  // The database name goes in as a bare identifier, where quoting by doubling does not help; a
  // name with other characters throws.
  EXPECT_THROW(TfrmTree::TreeSql("X; DROP", "A"), EError);

  // A parameter's name inside the code is the code's text.
  right("A:MODULEID", reportId("R0"), 0);
  // If the placeholder were filled inside the literal as well, the code would read A5, match no
  // rights row and leave R0 showing.
  load("A:MODULEID");
  EXPECT_EQ(shape(), "K1(K2(K3(K4(R4))),R1),K9(R9)");
}

TEST_F(ReportTree, MovesAtTheEdgesWriteNothingAndTheOthersTheirRow) {
  row("K1", 0, "", 0);
  row("A", 1, guids["K1"], 1);
  row("B", 1, guids["K1"], 2);
  row("C", 1, guids["K1"], 3);
  row("K2", 0, "", 4);
  load();
  tree->show();
  tree->TTree->setFocus();
  // Counting starts here, after the five inserts above.
  writes = 0;
  // Three moves with nowhere to go: up from the first sibling, down from the last, and left from a
  // node already at the top.
  focus("A");
  key(Qt::Key_Up, Qt::ControlModifier);
  focus("C");
  key(Qt::Key_Down, Qt::ControlModifier);
  focus("K1");
  key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(shape(), "K1(A,B,C),K2");

  // The new ORDERNO is the node's place counted from 0 down the whole tree: K1 0, A 1, C 2, B 3.
  // Only the moved row is written.
  focus("B");
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(shape(), "K1(A,C,B),K2") << "one sibling after: last";
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(col("B", "ORDERNO").toInt(), 3);
  EXPECT_EQ(col("B", "MASTERGUID").toString(), guids["K1"]);

  // Ctrl+Left takes the node out of its category and puts it just before it, so B gets place 0 and
  // loses its MASTERGUID.
  focus("B");
  key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(shape(), "B,K1(A,C),K2");
  EXPECT_EQ(col("B", "ORDERNO").toInt(), 0);
  EXPECT_EQ(col("B", "MASTERGUID").toString(), "");

  // B now stands at the top, so the count runs B 0, K1 1, C 2, although C is the first child of
  // K1.
  focus("C");
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(shape(), "B,K1(C,A),K2");
  EXPECT_EQ(col("C", "ORDERNO").toInt(), 2);
}

TEST_F(ReportTree, DropsLandOnlyOnCategoriesOutsideTheirBranch) {
  row("K1", 0, "", 0);
  row("K2", 0, guids["K1"], 1);
  row("R", 1, guids["K2"], 2);
  row("K3", 0, "", 3);
  row("S", 1, "", 4);
  load();
  writes = 0;
  // DropOn() moves the current node, so the focus chooses what is dropped. Letting K1 into K2, its
  // own child, would tie the two into a loop that no top node reaches.
  focus("K1");
  EXPECT_FALSE(tree->DropOn(node("S"))) << "a report";
  EXPECT_FALSE(tree->DropOn(node("K1"))) << "itself";
  EXPECT_FALSE(tree->DropOn(node("K2"))) << "its own branch";
  EXPECT_FALSE(tree->DropOn(nullptr));
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(shape(), "K1(K2(R)),K3,S");

  // The branch moves whole with a single write: R refers to K2's GUID, which does not change. K2
  // lands at place 2, after K1 and K3.
  focus("K2");
  EXPECT_TRUE(tree->DropOn(node("K3")));
  EXPECT_EQ(shape(), "K1,K3(K2(R)),S");
  EXPECT_EQ(col("K2", "MASTERGUID").toString(), guids["K3"]);
  EXPECT_EQ(col("K2", "ORDERNO").toInt(), 2);
  EXPECT_EQ(writes, 1);
  // Reading again shows that the stored row alone gives the same tree.
  load();
  EXPECT_EQ(shape(), "K1,K3(K2(R)),S");
}

TEST_F(ReportTree, RenameWritesAndANewCategoryOnlyOnceRenamedOrMoved) {
  row("K1", 0, "", 0);
  row("R", 1, guids["K1"], 1);
  load();
  tree->show();
  tree->activateWindow();
  // The title editor needs keyboard focus, which it can only have in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(tree.get()));
  tree->TTree->setFocus();
  focus("R");
  key(Qt::Key_F2);
  auto* editor = tree->TTree->viewport()->findChild<QLineEdit*>();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Kasa Özeti");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits queued
  // processEvents() leaves deferred deletes waiting. Without this flush the closed editor could
  // still be a child of the viewport, and the next findChild() might return it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(col("R", "TITLE").toString(), "Kasa Özeti");

  // Escape ends renaming without a write.
  writes = 0;
  key(Qt::Key_F2);
  editor = tree->TTree->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "x");
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(writes, 0);

  // A new node is first made in the tree alone; the move below is what inserts its row, with the
  // focused category as master and REPORTTYPE 0.
  const int before = reportRows();
  focus("K1");
  tree->ATreeNewSubNode->trigger();
  QTreeWidgetItem* n = tree->TTree->currentItem();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->text(TTreeIMGINDEX), "206");
  EXPECT_EQ(n->parent(), node("K1"));
  EXPECT_EQ(reportRows(), before) << "a new node lives in the tree only";
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(reportRows(), before + 1);
  EXPECT_EQ(column(ParseGuid(n->text(TTreeGUID)), "MASTERGUID").toString(), guids["K1"]);
  EXPECT_EQ(column(ParseGuid(n->text(TTreeGUID)), "REPORTTYPE").toInt(), 0);

  // Insert: a new report node under the focused category, its title editor open.
  focus("K1");
  // Here it is the committed title that stores the node, this time as a report with REPORTTYPE 1.
  key(Qt::Key_Insert);
  editor = tree->TTree->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "Gece Raporu");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(SqlCount(setupDb(), "SELECT COUNT(*) FROM RT_REPORTS WHERE TITLE = 'Gece Raporu' AND REPORTTYPE = 1 "
                                "AND MASTERGUID = '" + guids["K1"] + "'"),
            1);
}

TEST_F(ReportTree, DeleteAsksByKindAndDeletesTheRowOnly) {
  row("K1", 0, "", 0);
  row("R", 1, guids["K1"], 1);
  load();
  tree->show();
  tree->TTree->setFocus();
  focus("K1");
  // Answers are queued before the key press because the question is asked and answered inside it.
  host.answer(int(TFConfirmMsgForm::mrNo));
  key(Qt::Key_Delete);
  EXPECT_TRUE(shownText("Kırılımı silmek istediğinizden emin misiniz ?"));
  EXPECT_EQ(reportRows(), 2);
  EXPECT_EQ(shape(), "K1(R)");

  focus("R");
  // Forgets the texts shown so far, so the next check can only be met by the question for a
  // report.
  host.clear();
  host.answer(int(TFConfirmMsgForm::mrNo));
  key(Qt::Key_Delete);
  EXPECT_TRUE(shownText("Rapor kaydını silmek istediğinizden emin misiniz ?"));

  focus("K1");
  // Deleting K1 takes R out of the tree with it, yet R's row stays. After a reload its MASTERGUID
  // matches no row, so it shows at the top.
  host.answer(int(TFConfirmMsgForm::mrYes));
  key(Qt::Key_Delete);
  EXPECT_EQ(shape(), "");
  EXPECT_EQ(reportRows(), 1) << "the child's row stays";
  load();
  EXPECT_EQ(shape(), "R") << "and shows at the top";
}

TEST_F(ReportTree, ACloneAppearsAfterAReload) {
  row("K1", 0, "", 0);
  row("R", 1, guids["K1"], 1);
  // Gives R a query and an RPRNAME: the copy must take over the first and leave the second NULL.
  sdm->DB->Run("UPDATE DUDEREVIDO..RT_REPORTS SET SQL = 'SELECT 1 AS A', RPRNAME = 'X.RPR' WHERE GUID = ?", {guids["R"]});
  load();
  focus("R");
  host.answer([](QDialog* d) {
    auto* in = qobject_cast<QInputDialog*>(d);
    EXPECT_NE(in, nullptr);
    if (!in) return int(QDialog::Rejected);
    EXPECT_EQ(in->windowTitle(), "Rapor Çoğalt");
    EXPECT_EQ(in->labelText(), "Yeni oluşacak rapor için başlık yazınız");
    EXPECT_EQ(in->textValue(), "Kopyası - R");
    // The apostrophe in the new title checks that it reaches the table unharmed.
    in->setTextValue("R'nin kopyası");
    return int(QDialog::Accepted);
  });
  tree->ATreeCloneReport->trigger();
  EXPECT_TRUE(shownText("Kopya rapor oluşturuldu!"));
  // The open tree is not touched by cloning; the copy is seen after load().
  EXPECT_EQ(shape(), "K1(R)");
  EXPECT_EQ(SqlValue(setupDb(), "SELECT SQL FROM RT_REPORTS WHERE TITLE = 'R''nin kopyası' AND RPRNAME IS NULL").toString(),
            "SELECT 1 AS A");
  load();
  EXPECT_EQ(shape(), "K1(R,R'nin kopyası)");
}

TEST_F(ReportTree, SearchFindsTheTurkishWayAndWrapsOnce) {
  row("Kasa", 0, "", 0);
  row("Günlük İşlem", 1, guids["Kasa"], 1);
  row("Kapanış", 1, guids["Kasa"], 2);
  row("Diğer", 0, "", 3);
  row("Aylık işlem", 1, guids["Diğer"], 4);
  load();
  tree->show();
  tree->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tree.get()));
  // Collapsed on purpose: a hit inside it must open the branch again.
  node("Diğer")->setExpanded(false);
  tree->TTree->setFocus();
  QTest::keyClick(tree->TTree, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(tree->txtSearch->hasFocus()) << "Ctrl+F reaches the search box";
  focus("Kasa");
  // "%" stands for any run of letters: "ka", then "p", then "an" fits the start of Kapanış, while
  // Kasa has no "an" after its "ka".
  tree->txtSearch->setText("ka%an");
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Kapanış") << "from the focused node, title starting so";

  // Typing only looks at how titles start, and the button looks anywhere in them. From Kapanış the
  // next hit is "Aylık işlem", where the Turkish capital İ matches the small i.
  tree->txtSearch->setText("İŞLEM");
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Kapanış") << "no title starts so: focus stays";
  tree->btnSearchNext->click();
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Aylık işlem");
  EXPECT_TRUE(node("Diğer")->isExpanded());
  tree->btnSearchNext->click();
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Günlük İşlem") << "wrapped to the first node";
  tree->btnSearchNext->click();
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Aylık işlem");
  // Between two hits the search may wrap to the top once, as it did for "Günlük İşlem". That wrap
  // is spent, and nothing follows "Aylık işlem", so the focus stays.
  tree->btnSearchNext->click();
  EXPECT_EQ(tree->TTree->currentItem()->text(TTreeTITLE), "Aylık işlem") << "a second wrap does not happen";
  EXPECT_TRUE(tree->TTree->hasFocus());

  tree->btnSearchClear->click();
  EXPECT_EQ(tree->txtSearch->text(), "");
}

TEST_F(ReportTree, ReorderNumbersEveryListedRowInOneGo) {
  // The numbers start out with gaps and against the insert order, so B with 3 is listed before K1
  // with 7. Reorder() then counts down the tree: B 0, K1 1, A 2.
  row("K1", 0, "", 7);
  row("A", 1, guids["K1"], 9);
  row("B", 1, "", 3);
  row("Other", 1, "", 5, 6);
  load();
  EXPECT_EQ(shape(), "B,K1(A)");
  tree->Reorder();
  EXPECT_EQ(col("B", "ORDERNO").toInt(), 0);
  EXPECT_EQ(col("K1", "ORDERNO").toInt(), 1);
  EXPECT_EQ(col("A", "ORDERNO").toInt(), 2);
  EXPECT_EQ(col("Other", "ORDERNO").toInt(), 5) << "another module's row is not listed";
}

TEST_F(ReportTree, ASavedDefinitionFindsOrAddsItsNode) {
  row("K1", 0, "", 0);
  row("R", 1, guids["K1"], 1);
  load();
  auto def = newReport("Yeni Kasa");
  // The new node is placed beside the focused report, so it lands under K1.
  focus("R");
  QTreeWidgetItem* n = tree->ReportSaved(def.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(shape(), "K1(R,Yeni Kasa)");
  EXPECT_EQ(n->text(TTreeMASTERGUID), guids["K1"]);
  // The title has changed before the second call, so the node cannot be found by its text; the
  // same pointer must come back with the new title.
  def->SetReportCaption("Yeni Kasa 2");
  EXPECT_EQ(tree->ReportSaved(def.get()), n);
  EXPECT_EQ(shape(), "K1(R,Yeni Kasa 2)");
}

}  // namespace
