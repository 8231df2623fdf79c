/*
 * Lets the user compose a SELECT from a table's columns and returns it as text. ShowWizard sets
 * the connection, fills the table list, runs the dialog and calls BuildSql once it is accepted. A
 * change of table reloads the columns through TableChanged; ticks in lstFields then add to or
 * remove from lstVisibleFlds, whose order becomes the column order of the statement. The handlers
 * of the table box and the field list do nothing while filling_ is set, so code that changes these
 * widgets itself sets it first.
 */
#include "reporttool/design/ReportingTableWizard.h"

#include <QAction>
#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "platform/sql/TableCatalog.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

// Shown as the first row of lstFields and also used to recognise it: allItem compares the row's
// text with this.
const QString kAll = QStringLiteral("* (Tümü)");

// An entry as a comma text item: one holding a blank, a comma or a quote in double quotes.
QString commaItem(const QString& s) {
  if (!s.contains(QLatin1Char(' ')) && !s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"'))) return s;
  // Inner quotes are doubled: Unit Price becomes "Unit Price", and a"b becomes "a""b".
  return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString commaText(const QStringList& l) {
  QStringList out;
  for (const QString& s : l) out << commaItem(s);
  return out.join(QLatin1Char(','));
}

}  // namespace

TFReportingTableWizard::TFReportingTableWizard(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FReportingTableWizard"));
  setWindowTitle(QStringLiteral("Tablo/View Seç"));
  BtnPost->setText(QStringLiteral("Tamam"));
  BtnVazgec->setText(QStringLiteral("Vazgeç"));
  auto* root = new QVBoxLayout(Panel3);

  auto* top = new QHBoxLayout;
  auto* lbl = new QLabel(QStringLiteral("Tablo/View Adı :"), Panel3);
  txtTables = new QComboBox(Panel3);
  txtTables->setObjectName(QStringLiteral("txtTables"));
  txtTables->setEditable(true);
  // Typed text must not join the list, because TableChanged takes presence in the list as proof
  // that the name came from the database.
  txtTables->setInsertPolicy(QComboBox::NoInsert);
  lbl->setBuddy(txtTables);
  btnYenile = new QPushButton(QStringLiteral("Yenile"), Panel3);
  btnYenile->setObjectName(QStringLiteral("btnYenile"));
  // Keeps Enter from pressing this button, since Enter accepts the dialog.
  btnYenile->setAutoDefault(false);
  top->addWidget(lbl);
  top->addWidget(txtTables, 1);
  top->addWidget(btnYenile);
  root->addLayout(top);

  PC = new QTabWidget(Panel3);
  PC->setObjectName(QStringLiteral("PC"));
  lstFields = new QListWidget(PC);
  lstFields->setObjectName(QStringLiteral("lstFields"));
  lstFields->setFlow(QListView::TopToBottom);
  lstFields->setWrapping(true);
  lstFields->setResizeMode(QListView::Adjust);
  PC->addTab(lstFields, QStringLiteral("Alan Listesi"));

  auto* chosen = new QWidget(PC);
  auto* chosenLay = new QHBoxLayout(chosen);
  lstVisibleFlds = new QListWidget(chosen);
  lstVisibleFlds->setObjectName(QStringLiteral("lstVisibleFlds"));
  chosenLay->addWidget(lstVisibleFlds, 1);
  auto* buttons = new QVBoxLayout;
  // Makes an action with its shortcuts and a button that shares its enabled state, so
  // updateActions only has to set the action. "&Kaldır" is passed no key and gets just Alt+K.
  auto action = [this, buttons, chosen](const char* name, const QString& caption, const QKeySequence& key,
                                        std::function<void()> fn) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    // The caption's Alt letter works too (the button shows the caption without it).
    QList<QKeySequence> keys;
    if (!key.isEmpty()) keys << key;
    keys << QKeySequence::mnemonic(caption);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    // fn is captured by value because the parameter is gone by the time the action fires.
    connect(a, &QAction::triggered, this, [fn] { Guarded(fn); });
    auto* b = new QToolButton(chosen);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(b);
    return a;
  };
  AUp = action("AUp", QStringLiteral("&Yukarı Taşı"), QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { move(-1); });
  ADown = action("ADown", QStringLiteral("&Aşağı Taşı"), QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { move(1); });
  ARemove = action("ARemove", QStringLiteral("&Kaldır"), {}, [this] { removeEntry(); });
  buttons->addStretch(1);
  chosenLay->addLayout(buttons);
  PC->addTab(chosen, QStringLiteral("Seçilen Alanlar"));
  root->addWidget(PC, 1);

  auto* sortBox = new QGroupBox(QStringLiteral("Sıralama"), Panel3);
  sortBox->setObjectName(QStringLiteral("GBSiralama"));
  auto* sortLay = new QFormLayout(sortBox);
  for (int i = 0; i < 6; ++i) {
    txtSort[i] = new QComboBox(sortBox);
    txtSort[i]->setObjectName(QStringLiteral("txtSort%1").arg(i + 1));
    sortLay->addRow(QStringLiteral("Sıralama %1").arg(i + 1), txtSort[i]);
  }
  root->addWidget(sortBox);

  connect(btnYenile, &QPushButton::clicked, this, [this] { Guarded([this] { FillTables(); }); });
  connect(txtTables, &QComboBox::currentTextChanged, this, [this] {
    // Runs for each change of the text, so also while a name is being typed; TableChanged queries
    // only once the text matches a listed name.
    if (!filling_) Guarded([this] { TableChanged(); });
  });
  connect(lstFields, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (!filling_) Guarded([this, it] { fieldChecked(it); });
  });
  connect(lstVisibleFlds, &QListWidget::currentRowChanged, this, [this] { updateActions(); });
  updateActions();
  resize(520, 560);
}

// FCnn must be set before FillTables, which throws without it. That first fill is not wrapped in
// Guarded, so its error leaves this function before the dialog is shown.
bool TFReportingTableWizard::ShowWizard(TNorvaneDB* Cnn, QString& SQL) {
  TFReportingTableWizard dlg;
  dlg.FCnn = Cnn;
  dlg.FillTables();
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  SQL = dlg.BuildSql();
  return true;
}

void TFReportingTableWizard::FillTables() {
  if (!FCnn) throw EError(QStringLiteral("Bağlantı yok."));
  FCnn->EnsureConnected();
  QStringList names;
  {
    // The block destroys the cursor before TableChanged, further down, can open its own on the
    // same connection.
    TSqlCursor c = FCnn->Query(TabloVeViewAdlariSql(FCnn->dialect()));
    while (c.next()) names << c.value(0).toString();
  }
  const QString typed = txtTables->currentText();
  filling_ = true;
  txtTables->clear();
  txtTables->addItems(names);
  // Case is ignored, so typed "orders" selects a listed "Orders". The later comparison with the
  // typed text is case-sensitive, so this counts as a change and reloads the fields.
  const int at = txtTables->findText(typed, Qt::MatchFixedString);
  // Adding items to an empty combo makes the first one current; index -1 undoes that when the
  // earlier text isn't listed.
  txtTables->setCurrentIndex(at);
  if (at < 0) txtTables->setEditText(QString());
  filling_ = false;
  // The lists follow only a table that changed: one still listed keeps its checks.
  if (txtTables->currentText() != typed) TableChanged();
}

// Uses FCnn unchecked; callers test it first.
QString TFReportingTableWizard::tableSql() const { return SqlFieldName(txtTables->currentText(), FCnn->dialect()); }

void TFReportingTableWizard::TableChanged() {
  filling_ = true;
  lstFields->clear();
  lstVisibleFlds->clear();
  fields_.clear();
  QStringList sortTexts;
  for (QComboBox* c : txtSort) {
    // The sort choices are saved before clearing so that those the new table also has can be
    // selected again below.
    sortTexts << c->currentText();
    c->clear();
  }
  const QString table = txtTables->currentText();
  const bool listed = !table.isEmpty() && txtTables->findText(table, Qt::MatchFixedString) >= 0;
  if (listed && FCnn) {
    FCnn->EnsureConnected();
    // The condition is never true, so no rows are read; the query is run for its column
    // descriptions.
    TSqlCursor c = FCnn->Query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tableSql()));
    for (const TSqlColumn& col : *c.columns()) fields_ << col.name;
  }
  if (!fields_.isEmpty()) {
    auto* all = new QListWidgetItem(kAll, lstFields);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Unchecked);
    // Only the check list is sorted. fields_ keeps the table's column order, which the sort boxes
    // and the "all" choice use.
    QStringList sorted = fields_;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    for (const QString& f : sorted) {
      auto* it = new QListWidgetItem(f, lstFields);
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
    lstFields->setCurrentRow(0);
  }
  for (int i = 0; i < 6; ++i) {
    // The blank entry at index 0 means no sorting. A saved field that isn't found gives -1, which
    // qMax turns into 0, this entry.
    txtSort[i]->addItem(QString());
    txtSort[i]->addItems(fields_);
    // A sort field the new table lacks is cleared.
    txtSort[i]->setCurrentIndex(qMax(0, txtSort[i]->findText(sortTexts[i], Qt::MatchFixedString)));
  }
  filling_ = false;
  updateActions();
}

// Null when the list is empty, as it is before a listed table is chosen; callers must allow for
// that.
QListWidgetItem* TFReportingTableWizard::allItem() const {
  QListWidgetItem* it = lstFields->count() > 0 ? lstFields->item(0) : nullptr;
  return it && it->text() == kAll ? it : nullptr;
}

void TFReportingTableWizard::fieldChecked(QListWidgetItem* item) {
  if (item == allItem()) {
    allChecked(item->checkState() == Qt::Checked);
    return;
  }
  const QString f = item->text();
  const auto found = lstVisibleFlds->findItems(f, Qt::MatchExactly);
  if (item->checkState() == Qt::Checked) {
    // Appended at the end, so the order of ticking is the initial column order; the test prevents
    // a second entry for the same field.
    if (found.isEmpty()) lstVisibleFlds->addItem(f);
  } else {
    for (QListWidgetItem* v : found) delete v;
  }
  updateActions();
}

// Switching on replaces the chosen list with all fields in table order and disables the single
// rows, whose ticks stay. Switching off rebuilds the list from those ticks in alphabetical order,
// so an order arranged by hand is lost. With columns B, A and only A ticked, on gives B, A and off
// gives A.
void TFReportingTableWizard::allChecked(bool on) {
  // Changing an item's flags emits itemChanged, which would otherwise call fieldChecked for each
  // row.
  filling_ = true;
  lstVisibleFlds->clear();
  if (on) lstVisibleFlds->addItems(fields_);
  // Row 0 is the "all" entry itself.
  for (int i = 1; i < lstFields->count(); ++i) {
    QListWidgetItem* it = lstFields->item(i);
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    it->setFlags(on ? base : base | Qt::ItemIsEnabled);
    if (!on && it->checkState() == Qt::Checked && lstVisibleFlds->findItems(it->text(), Qt::MatchExactly).isEmpty())
      lstVisibleFlds->addItem(it->text());
  }
  filling_ = false;
  updateActions();
}

void TFReportingTableWizard::move(int by) {
  const int row = lstVisibleFlds->currentRow();
  const int to = row + by;
  // The test on row is needed besides the one on to: with no current row (-1), moving down would
  // give 0, which looks valid.
  if (row < 0 || to < 0 || to >= lstVisibleFlds->count()) return;
  QListWidgetItem* it = lstVisibleFlds->takeItem(row);
  lstVisibleFlds->insertItem(to, it);
  lstVisibleFlds->setCurrentRow(to);
  updateActions();
}

// Does nothing while "all" is ticked, as the chosen list then stands for the whole table.
void TFReportingTableWizard::removeEntry() {
  QListWidgetItem* all = allItem();
  QListWidgetItem* cur = lstVisibleFlds->currentItem();
  if (!cur || (all && all->checkState() == Qt::Checked)) return;
  const QString f = cur->text();
  const int row = lstVisibleFlds->currentRow();
  // Without this, unticking would make fieldChecked delete the entry, and the takeItem(row) below
  // would then remove its neighbour.
  filling_ = true;
  for (QListWidgetItem* it : lstFields->findItems(f, Qt::MatchExactly))
    if (it != all) it->setCheckState(Qt::Unchecked);
  filling_ = false;
  delete lstVisibleFlds->takeItem(row);
  // The selection stays at the same position, or goes to the new last entry: removing row 2 of 3
  // leaves two entries and selects row 1.
  if (lstVisibleFlds->count() > 0) lstVisibleFlds->setCurrentRow(qMin(row, lstVisibleFlds->count() - 1));
  updateActions();
}

// Must follow each change to the chosen list, its current row or the "all" tick. With no current
// row (-1) all three actions are disabled; with three entries, row 0 allows only down and row 2
// only up.
void TFReportingTableWizard::updateActions() {
  const int row = lstVisibleFlds->currentRow();
  const int n = lstVisibleFlds->count();
  QListWidgetItem* all = allItem();
  AUp->setEnabled(row > 0);
  ADown->setEnabled(row >= 0 && row < n - 1);
  ARemove->setEnabled(row >= 0 && !(all && all->checkState() == Qt::Checked));
}

// Blank sort boxes are skipped, so gaps close up: with only the second and fifth set to Id and
// Unit Price, the statement ends in ORDER BY Id,"Unit Price". With none set the clause is left
// out.
QString TFReportingTableWizard::BuildSql() const {
  QStringList chosen;
  for (int i = 0; i < lstVisibleFlds->count(); ++i) chosen << lstVisibleFlds->item(i)->text();
  // A name from the catalogue that is not a plain identifier is quoted for the engine.
  const QString table = FCnn ? tableSql() : txtTables->currentText();
  QString sql = QStringLiteral("SELECT TOP 100 PERCENT \r     %1  \rFROM %2").arg(commaText(chosen), table);
  QStringList order;
  for (QComboBox* c : txtSort)
    if (!c->currentText().isEmpty()) order << c->currentText();
  if (!order.isEmpty()) sql += QStringLiteral("\rORDER BY ") + commaText(order);
  return sql;
}

bool TFReportingTableWizard::FormKeyDown(QKeyEvent* e) {
  // Enter is "Tamam" wherever the focus is (an open drop-down list keeps its Enter).
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
      !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QWidget* cur = QApplication::focusWidget();
    // An open drop-down is a window of its own, so this test leaves its Enter to the base class.
    // Shift isn't in the mask above, so Shift+Enter accepts too.
    if (cur && cur->window() == this) {
      // With the cancel button focused, Enter must not accept the dialog.
      if (cur == BtnVazgec) return TFSimple::FormKeyDown(e);
      accept();
      return true;
    }
  }
  return TFSimple::FormKeyDown(e);
}
