// TfrmTree: nodes made, renamed, moved, dropped, cloned and deleted, the rows they write,
// and the renumbering of the whole tree.
#include <QInputDialog>
#include <QLineEdit>
#include <QUuid>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/msg/Messages.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/design/FrameDesign.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/definition/NrvReportDesigner.h"

namespace {

// Pre-order walk over the whole tree (collapsed branches included); fn returns false to stop.
bool walk(QTreeWidgetItem* n, const std::function<bool(QTreeWidgetItem*)>& fn) {
  // Parents come before their children, so the visiting order is the display order. A false from
  // fn passes up through every level of the recursion and ends the whole walk.
  if (!fn(n)) return false;
  for (int i = 0; i < n->childCount(); ++i)
    if (!walk(n->child(i), fn)) return false;
  return true;
}

bool walkAll(const QTreeWidget* t, const std::function<bool(QTreeWidgetItem*)>& fn) {
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (!walk(t->topLevelItem(i), fn)) return false;
  return true;
}

// A GUID as a statement may take it; anything else is no node of ours.
QString checkedGuid(const QString& text) {
  // The check only has to parse; the text goes back as it was given, not normalised, so the key
  // matches the cell's own text.
  const QUuid id = ParseGuid(text);
  if (id.isNull()) throw EError(QStringLiteral("Geçersiz rapor kimliği: %1").arg(text));
  return text;
}

// Takes the node out of its parent (or the top level) without deleting it.
void detach(QTreeWidget* t, QTreeWidgetItem* n) {
  // A null parent means a top-level node, which the widget itself holds. Taking a node out loses
  // its expanded state and may move the focus, so callers save the first and set the second again.
  if (QTreeWidgetItem* p = n->parent())
    p->takeChild(p->indexOfChild(n));
  else
    t->takeTopLevelItem(t->indexOfTopLevelItem(n));
}

void insertAt(QTreeWidget* t, QTreeWidgetItem* parent, int index, QTreeWidgetItem* n) {
  if (parent)
    parent->insertChild(index, n);
  else
    t->insertTopLevelItem(index, n);
}

int childCount(const QTreeWidget* t, const QTreeWidgetItem* parent) {
  return parent ? parent->childCount() : t->topLevelItemCount();
}

int indexIn(const QTreeWidget* t, QTreeWidgetItem* n) {
  return n->parent() ? n->parent()->indexOfChild(n) : t->indexOfTopLevelItem(n);
}

}  // namespace

// Counts every node met before n. With A holding B and C, followed by D, the result for D is 3.
// WriteNode stores this number as ORDERNO, so a node must already sit in its final place when it
// is written.
int TfrmTree::AbsoluteIndex(const QTreeWidgetItem* n) const {
  int i = 0, found = -1;
  walkAll(TTree, [&](QTreeWidgetItem* x) {
    if (x == n) {
      found = i;
      return false;
    }
    ++i;
    return true;
  });
  return found;
}

QTreeWidgetItem* TfrmTree::FindByGuid(const QString& guid) const {
  QTreeWidgetItem* found = nullptr;
  walkAll(TTree, [&](QTreeWidgetItem* x) {
    if (x->text(TTreeGUID) == guid) found = x;
    return !found;
  });
  return found;
}

// ---------------------------------------------------------------- the node write

void TfrmTree::WriteNode(QTreeWidgetItem* n) {
  // Writes this one row from the cells and the current position; the rows of nodes that shifted
  // because of it keep their numbers until Reorder runs. MASTERGUID is read from the cell, so
  // callers set it first.
  if (!n) return;
  TNorvaneDB* db = ListConnection();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  const QString guid = checkedGuid(n->text(TTreeGUID));
  const QString table = dbName() + QStringLiteral("..RT_REPORTS");
  const QVariant master = n->text(TTreeMASTERGUID);
  // GUID stands last because both statements below share this list: it is the WHERE key of the
  // UPDATE and the last column of the INSERT.
  const QVariantList values = {n->text(TTreeTITLE), master, n->text(TTreeREPORTTYPE).toInt(), FAktif_Modul,
                               AbsoluteIndex(n), guid};
  db->EnsureConnected();
  TSqlCursor c = db->Query(QStringLiteral("SELECT TITLE, GUID, MASTERGUID, REPORTTYPE, MODULEID, ORDERNO FROM %1 "
                                          "WHERE GUID = ? ").arg(table),
                           {guid});
  // Only the existence of the row matters here. The cursor is finished before the write goes out
  // over the same connection.
  const bool exists = c.next();
  c.finish();
  // By the key only: a title or order another desk changed meanwhile is simply replaced.
  if (exists)
    db->Run(QStringLiteral("UPDATE %1 SET TITLE = ?, MASTERGUID = ?, REPORTTYPE = ?, MODULEID = ?, ORDERNO = ? "
                           "WHERE GUID = ?").arg(table),
            values);
  else
    db->Run(QStringLiteral("INSERT INTO %1 (TITLE, MASTERGUID, REPORTTYPE, MODULEID, ORDERNO, GUID) "
                           "VALUES (?, ?, ?, ?, ?, ?)").arg(table),
            values);
}

void TfrmTree::storeMoved(QTreeWidgetItem* n) {
  // The parent cell must follow the new place before WriteNode reads it; a top-level node gets an
  // empty one.
  n->setText(TTreeMASTERGUID, n->parent() ? n->parent()->text(TTreeGUID) : QString());
  TTree->setCurrentItem(n);
  WriteNode(n);
}

void TfrmTree::titleEdited(QTreeWidgetItem* n, int column) {
  // Lets through only a title change begun by ATreeRenameExecute. Titles set by code while
  // FFilling is on, and changes to other cells such as MASTERGUID, cause no write from here.
  if (FFilling || column != TTreeTITLE || !FRenaming) return;
  FRenaming = false;
  WriteNode(n);
}

void TfrmTree::ATreeRenameExecute() {
  QTreeWidgetItem* n = Focused();
  if (!n) return;
  // Set before the editor opens, since titleEdited ignores a title change without it. The row is
  // written there, once the new title reaches the cell, not here.
  FRenaming = true;
  TTree->editItem(n, TTreeTITLE);
}

// ---------------------------------------------------------------- new nodes

QTreeWidgetItem* TfrmTree::addNode(QTreeWidgetItem* parent, bool report, const QString& title, const QString& guid,
                                   const QString& imgIndex) {
  // Builds the node in the tree only; no row is written. The values are filled in before the node
  // is attached, so it appears complete.
  auto* n = new TReportTreeNode;
  n->values[TTreeTITLE] = title;
  n->values[TTreeIMGINDEX] = imgIndex;
  n->values[TTreeREPORTTYPE] = report ? QStringLiteral("1") : QStringLiteral("0");
  n->values[TTreeGUID] = guid;
  n->values[TTreeMASTERGUID] = parent ? parent->text(TTreeGUID) : QString();
  // Keeps titleEdited from taking changes made while the node is attached for a user's rename.
  FFilling = true;
  if (parent) {
    parent->addChild(n);
    parent->setExpanded(true);
  } else {
    TTree->addTopLevelItem(n);
  }
  FFilling = false;
  // The new node takes the focus, which ATreeNewReportExecute relies on when it starts the rename
  // right after.
  TTree->setCurrentItem(n);
  return n;
}

QTreeWidgetItem* TfrmTree::addNewNode(QTreeWidgetItem* parent, bool report) {
  // The fresh GUID has no row yet, so the first WriteNode for this node, after a rename or a move,
  // takes the INSERT branch.
  return addNode(parent, report, report ? QStringLiteral("Yeni Rapor") : QStringLiteral("Yeni Kategori"),
                 GuidText(QUuid::createUuid()), QStringLiteral("206"));
}

void TfrmTree::ATreeNewNodeExecute() {
  QTreeWidgetItem* n = Focused();
  // The new category becomes a sibling of the focused node; without a focus, or with a top-level
  // one, it goes to the top level.
  addNewNode(n ? n->parent() : nullptr, false);
}

void TfrmTree::ATreeNewSubNodeExecute() {
  QTreeWidgetItem* n = Focused();
  // A report holds no children, so with a report focused the new category goes beside it, under
  // the same parent. With nothing focused, n is null and the top level is used.
  addNewNode(n && isReport(n) ? n->parent() : n, false);
}

void TfrmTree::ATreeNewReportExecute() {
  QTreeWidgetItem* n = Focused();
  addNewNode(n && isReport(n) ? n->parent() : n, true);
  ATreeRenameExecute();
}

// ---------------------------------------------------------------- moves

void TfrmTree::ATreeMoveUpExecute() {
  QTreeWidgetItem* n = Focused();
  if (!n) return;
  // Already first among its siblings: there is no place above, and the move never leaves the
  // parent.
  const int i = indexIn(TTree, n);
  if (i <= 0) return;
  QTreeWidgetItem* p = n->parent();
  const bool open = n->isExpanded();
  detach(TTree, n);
  // With A, B, C and C focused, i is 2; taking C out leaves A, B, and inserting at 1 gives A, C,
  // B.
  insertAt(TTree, p, i - 1, n);
  n->setExpanded(open);
  storeMoved(n);
}

void TfrmTree::ATreeMoveDownExecute() {
  QTreeWidgetItem* n = Focused();
  if (!n) return;
  QTreeWidgetItem* p = n->parent();
  // The count is taken while n is still in place, so count - 1 is the end position once it has
  // been taken out.
  const int i = indexIn(TTree, n), count = childCount(TTree, p);
  if (i + 1 >= count) return;
  const bool open = n->isExpanded();
  detach(TTree, n);
  // Before the sibling after next, which is now at i + 1; else at the end.
  insertAt(TTree, p, i + 2 < count ? i + 1 : count - 1, n);
  n->setExpanded(open);
  storeMoved(n);
}

void TfrmTree::ATreeMoveLeftExecute() {
  // The node leaves its parent and becomes the first child of the grandparent, or the first
  // top-level node when there is none. The grandparent must be read before detach, after which n
  // has no parent.
  QTreeWidgetItem* n = Focused();
  if (!n || !n->parent()) return;
  QTreeWidgetItem* grand = n->parent()->parent();
  const bool open = n->isExpanded();
  detach(TTree, n);
  insertAt(TTree, grand, 0, n);
  n->setExpanded(open);
  storeMoved(n);
}

bool TfrmTree::CanDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) {
  // Only categories accept a drop. The walk up starts at the target itself, so dropping a node on
  // itself is refused too; the node's present parent is allowed and moves it to the end of that
  // branch.
  if (!dragged || !target || isReport(target)) return false;
  // Not into its own branch: the branch would hang below itself and vanish.
  for (const QTreeWidgetItem* x = target; x; x = x->parent())
    if (x == dragged) return false;
  return true;
}

bool TfrmTree::DropOn(QTreeWidgetItem* target) {
  QTreeWidgetItem* n = Focused();
  if (!CanDrop(n, target)) return false;
  const bool open = n->isExpanded();
  detach(TTree, n);
  target->addChild(n);
  target->setExpanded(true);
  n->setExpanded(open);
  // The same steps as storeMoved: parent cell first, then focus, then the write, whose ORDERNO is
  // the position after the drop.
  n->setText(TTreeMASTERGUID, target->text(TTreeGUID));
  TTree->setCurrentItem(n);
  WriteNode(n);
  return true;
}

// ---------------------------------------------------------------- delete and clone

void TfrmTree::ATreeDeleteNodeExecute() {
  QTreeWidgetItem* n = Focused();
  if (!n) return;
  // Asked by the focused node's own kind.
  if (!Onayla(isReport(n) ? QStringLiteral("Rapor kaydını silmek istediğinizden emin misiniz ?")
                          : QStringLiteral("Kırılımı silmek istediğinizden emin misiniz ?")))
    throw EAbort();
  TNorvaneDB* db = ListConnection();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  db->EnsureConnected();
  db->Run(QStringLiteral("DELETE FROM %1..RT_REPORTS WHERE GUID = ?").arg(dbName()), {checkedGuid(n->text(TTreeGUID))});
  // The node goes only after the DELETE has succeeded; if that throws, the tree still shows it.
  // The item's destructor takes it out of the widget, so no detach is needed.
  delete n;
  updateActions();
}

void TfrmTree::ATreeCloneReportExecute() {
  QTreeWidgetItem* n = Focused();
  if (!n) return;
  // Checked before the dialog opens, so a bad id fails before the user has typed a title.
  const QString source = checkedGuid(n->text(TTreeGUID));
  QInputDialog dlg(this);
  dlg.setObjectName(QStringLiteral("RaporCogalt"));
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setWindowTitle(QStringLiteral("Rapor Çoğalt"));
  dlg.setLabelText(QStringLiteral("Yeni oluşacak rapor için başlık yazınız"));
  dlg.setTextValue(QStringLiteral("Kopyası - ") + n->text(TTreeTITLE));
  dlg.setProperty("hostText", dlg.labelText());
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  TNorvaneDB* db = ListConnection();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  db->EnsureConnected();
  // The copy is made in the database under a new GUID; this method adds no node for it to the
  // tree.
  db->Run(TfrmDesign::CloneReportSql(dbName(), GuidText(QUuid::createUuid()), dlg.textValue(), source));
  MesajGoster(QStringLiteral("Kopya rapor oluşturuldu!"));
}

// ---------------------------------------------------------------- the whole order

void TfrmTree::Reorder() {
  TNorvaneDB* db = ListConnection();
  if (!db) throw EError(QStringLiteral("Rapor tanımları için bağlantı yok."));
  // Maps each GUID to the same position AbsoluteIndex would give, in a single walk instead of one
  // per node.
  QHash<QString, int> index;
  int i = 0;
  walkAll(TTree, [&](QTreeWidgetItem* x) {
    index.insert(x->text(TTreeGUID), i++);
    return true;
  });
  db->EnsureConnected();
  const QString table = dbName() + QStringLiteral("..RT_REPORTS");
  // Every order number or none.
  const bool own = db->StartTrans();
  try {
    // Changes are collected first and written after the cursor is finished, so no UPDATE runs
    // while the SELECT is still being read.
    std::vector<std::pair<QString, int>> changes;
    TSqlCursor c = db->Query(QStringLiteral("SELECT GUID,OrderNo FROM %1 ").arg(table));
    while (c.next()) {
      const QString g = c.value(0).toString();
      const auto at = index.constFind(g);
      // The SELECT reads the whole table, so rows the tree does not list are passed over and keep
      // their numbers.
      if (at == index.constEnd()) continue;
      // NULL is tested by itself because toInt turns it into 0: the first node, at position 0,
      // would otherwise keep its NULL. Rows already right cost no UPDATE.
      if (c.isNull(1) || c.value(1).toInt() != *at) changes.emplace_back(g, *at);
    }
    c.finish();
    const QString upd = QStringLiteral("UPDATE %1 SET OrderNo = ? WHERE GUID = ?").arg(table);
    for (const auto& [g, o] : changes) db->Run(upd, {o, g});
    if (own) db->CommitTrans();
  } catch (...) {
    if (own) db->RollbackTrans();
    throw;
  }
}

// ---------------------------------------------------------------- after a save

QTreeWidgetItem* TfrmTree::ReportSaved(TNrvReportDesigner* ADesigner) {
  if (!ADesigner) return nullptr;
  // FindByGuid compares exactly, so the id is put into the GuidText form that new nodes also
  // carry.
  const QString id = GuidText(ADesigner->ReportId());
  QTreeWidgetItem* n = FindByGuid(id);
  if (n) {
    // The title is set by code here, so FFilling stops titleEdited from writing the row again.
    FFilling = true;
    n->setText(TTreeTITLE, ADesigner->ReportCaption());
    FFilling = false;
    TTree->setCurrentItem(n);
    return n;
  }
  QTreeWidgetItem* f = Focused();
  // Nothing is written here: the definition saved its own row.
  return addNode(f && isReport(f) ? f->parent() : f, true, ADesigner->ReportCaption(), id, {});
}
