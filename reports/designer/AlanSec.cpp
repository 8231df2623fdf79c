/*
 * Moves field names between a list of available and a list of chosen ones and composes a SELECT
 * from the result. The caller sets Tablo, and Tasarim if the text is to be written, before the
 * dialog is shown; showing it reads the field names of the table. Moves between the lists go
 * through one routine that keeps a selection on both sides, and the button states are worked out
 * again from the lists after each change. Accepting replaces the first line of the designer's memo
 * and leaves the lines below it alone.
 */
#include "reports/designer/AlanSec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormML.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/ActionGuard.h"
#include "reports/designer/RaporTas.h"

TFAlanSec::TFAlanSec(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FAlanSec"));
  setWindowTitle(QString::fromUtf8("Alan Seçimi"));
  auto* grid = new QGridLayout(this);
  auto liste = [this](const char* name) {
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Enter and Space reach eventFilter through this; without it the list and the dialog would
    // handle them.
    l->installEventFilter(this);
    return l;
  };
  auto dugme = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Otherwise Enter in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    return b;
  };
  grid->addWidget(new QLabel(QString::fromUtf8("Alan Seçenekleri"), this), 0, 0);
  grid->addWidget(new QLabel(QString::fromUtf8("Seçilenler"), this), 0, 2);
  LBAlanlar = liste("LBAlanlar");
  LBSecilenler = liste("LBSecilenler");
  grid->addWidget(LBAlanlar, 1, 0, 6, 1);
  grid->addWidget(LBSecilenler, 1, 2, 6, 1);
  BtnEkle = dugme("BtnEkle", QStringLiteral(">"));
  BtnTumunuEkle = dugme("BtnTumunuEkle", QStringLiteral(">>"));
  BtnCikar = dugme("BtnCikar", QStringLiteral("<"));
  BtnTumunuCikar = dugme("BtnTumunuCikar", QStringLiteral("<<"));
  BtnYukari = dugme("BtnYukari", QStringLiteral("^"));
  BtnAsagi = dugme("BtnAsagi", QStringLiteral("v"));
  int row = 1;
  for (QPushButton* b : {BtnEkle, BtnTumunuEkle, BtnCikar, BtnTumunuCikar, BtnYukari, BtnAsagi}) {
    // A click on an arrow leaves the keyboard focus in the list being worked on.
    b->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(b, row++, 1);
  }
  LSiralama = new QLabel(QString::fromUtf8("Sıralama"), this);
  LSiralama->setObjectName(QStringLiteral("LSiralama"));
  CBSiralama = new QComboBox(this);
  CBSiralama->setObjectName(QStringLiteral("CBSiralama"));
  LSiralama->setBuddy(CBSiralama);
  CBTumAlanlar = new QCheckBox(QString::fromUtf8("Tüm Alanları Seç (*)"), this);
  CBTumAlanlar->setObjectName(QStringLiteral("CBTumAlanlar"));
  grid->addWidget(LSiralama, 7, 0);
  grid->addWidget(CBSiralama, 8, 0);
  grid->addWidget(CBTumAlanlar, 7, 2);
  auto* alt = new QHBoxLayout;
  BtnAktar = dugme("BtnAktar", QStringLiteral("&Aktar"));
  BtnKapat = dugme("BtnKapat", QStringLiteral("&Kapat"));
  alt->addStretch(1);
  alt->addWidget(BtnAktar);
  alt->addWidget(BtnKapat);
  grid->addLayout(alt, 9, 0, 1, 3);

  auto bind = [this](QPushButton* b, void (TFAlanSec::*fn)()) {
    connect(b, &QPushButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  };
  bind(BtnEkle, &TFAlanSec::BtnEkleClick);
  bind(BtnTumunuEkle, &TFAlanSec::BtnTumunuEkleClick);
  bind(BtnCikar, &TFAlanSec::BtnCikarClick);
  bind(BtnTumunuCikar, &TFAlanSec::BtnTumunuCikarClick);
  bind(BtnYukari, &TFAlanSec::BtnYukariClick);
  bind(BtnAsagi, &TFAlanSec::BtnAsagiClick);
  connect(BtnAktar, &QPushButton::clicked, this, [this] { Guarded([this] { BtnAktarClick(); }); });
  connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(LBAlanlar, &QListWidget::itemDoubleClicked, this, [this] { BtnEkleClick(); });
  connect(LBSecilenler, &QListWidget::itemDoubleClicked, this, [this] { BtnCikarClick(); });
  // Rows are watched as well as the selection, because filling a list from code can change what is
  // possible without any selection changing.
  for (QListWidget* l : {LBAlanlar, LBSecilenler}) {
    connect(l, &QListWidget::itemSelectionChanged, this, &TFAlanSec::DugmeleriGuncelle);
    connect(l->model(), &QAbstractItemModel::rowsInserted, this, &TFAlanSec::DugmeleriGuncelle);
    connect(l->model(), &QAbstractItemModel::rowsRemoved, this, &TFAlanSec::DugmeleriGuncelle);
  }
  resize(460, 420);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { Guarded([this] { FormShow(); }); };
  DugmeleriGuncelle();
}

// The condition 1=0 matches no row, so opening the table yields its field names without reading
// data. The sort combo gets an empty first entry, which stands for no ORDER BY.
void TFAlanSec::FormShow() {
  ML->FormShow();
  TDDSet t;
  t.eTableName = Tablo;
  t.eFilter = QStringLiteral("1=0");
  t.Open();
  QStringList names;
  for (int i = 0; i < t.FieldCount(); ++i) names << t.Fields(i)->FieldName();
  t.Close();
  LBAlanlar->clear();
  LBAlanlar->addItems(names);
  CBSiralama->clear();
  CBSiralama->addItem(QString());
  CBSiralama->addItems(names);
  LBAlanlar->setFocus();
  if (LBAlanlar->count() > 0) LBAlanlar->setCurrentRow(0);
}

// List order from top to bottom, which becomes the column order of the SELECT.
QStringList TFAlanSec::Secilenler() const {
  QStringList out;
  for (int i = 0; i < LBSecilenler->count(); ++i) out << LBSecilenler->item(i)->text();
  return out;
}

// A name of plain ASCII letters, digits and underscores that does not start with a digit goes out
// as it is; one with a space or a Turkish letter is quoted in the way of the connected database.
// The connection is made before its dialect is asked. Without FSDM the name stays unquoted.
QString TFAlanSec::ad(const QString& name) const {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (plain.match(name).hasMatch() || !FSDM) return name;
  FSDM->DB->EnsureConnected();
  return FSDM->DB->dialect().quoteIdentifier(name);
}

// Fields A and B of table T sorted by B give "SELECT A,B  FROM T WHERE 1=1  ORDER BY B"; the comma
// after the last field is turned into a space. With nothing chosen the field list would be empty,
// which BtnAktarClick rules out beforehand.
QString TFAlanSec::SQLMetni() const {
  QString list;
  if (CBTumAlanlar->isChecked()) {
    list = QStringLiteral("*");
  } else {
    for (const QString& n : Secilenler()) list += ad(n) + QLatin1Char(',');
    if (list.endsWith(QLatin1Char(','))) list[list.size() - 1] = QLatin1Char(' ');
  }
  QString sql = QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + ad(Tablo) + QStringLiteral(" WHERE 1=1 ");
  if (!CBSiralama->currentText().isEmpty()) sql += QStringLiteral(" ORDER BY ") + ad(CBSiralama->currentText());
  return sql;
}

void TFAlanSec::BtnAktarClick() {
  if (!CBTumAlanlar->isChecked() && LBSecilenler->count() == 0) {
    LBAlanlar->setFocus();
    return;
  }
  if (Tasarim) {
    QPlainTextEdit* mm = Tasarim->MM;
    // Selecting from the start to the end of the first block makes insertText replace just that
    // line, as a step the memo can undo.
    QTextCursor c(mm->document()->firstBlock());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(SQLMetni());
  }
  accept();
}

// Appends copies of the moved names to the target in their source order and deletes the originals.
// The row numbers are collected before anything changes, and with nothing to move both lists stay
// untouched.
void TFAlanSec::tasi(QListWidget* from, QListWidget* to, bool all) {
  QList<int> rows;
  for (int i = 0; i < from->count(); ++i)
    if (all || from->item(i)->isSelected()) rows << i;
  if (rows.isEmpty()) return;
  to->clearSelection();
  for (int r : rows) {
    auto* it = new QListWidgetItem(from->item(r)->text(), to);
    it->setSelected(true);
    // NoUpdate moves the current item without dropping the selection of the names added before it.
    to->setCurrentItem(it, QItemSelectionModel::NoUpdate);
  }
  // From the highest row down, so the remaining numbers stay valid: with rows 1 and 3, taking 1
  // first would shift 3 to 2. takeItem hands the item over, hence the delete.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) delete from->takeItem(*it);
  // A selection stays where the items left, so the next move needs no new choice.
  if (from->count() > 0) {
    // The name that followed the first moved one, or the last that is left: of five rows, moving 3
    // and 4 leaves three and selects row 2.
    const int next = qMin(rows.first(), from->count() - 1);
    from->clearSelection();
    from->setCurrentRow(next);
    from->item(next)->setSelected(true);
  }
  DugmeleriGuncelle();
}

void TFAlanSec::BtnEkleClick() { tasi(LBAlanlar, LBSecilenler, false); }
void TFAlanSec::BtnTumunuEkleClick() { tasi(LBAlanlar, LBSecilenler, true); }
void TFAlanSec::BtnCikarClick() { tasi(LBSecilenler, LBAlanlar, false); }
void TFAlanSec::BtnTumunuCikarClick() { tasi(LBSecilenler, LBAlanlar, true); }

namespace {

int ilkSecili(const QListWidget* l) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) return i;
  return -1;
}

// Moves only the first selected row, and not at all past either end. The same item is taken out
// and put back, so it has to be selected again afterwards.
void kaydir(QListWidget* l, int by) {
  const int r = ilkSecili(l);
  if (r < 0 || r + by < 0 || r + by >= l->count()) return;
  QListWidgetItem* it = l->takeItem(r);
  l->insertItem(r + by, it);
  l->clearSelection();
  l->setCurrentItem(it);
  it->setSelected(true);
}

}  // namespace

void TFAlanSec::BtnYukariClick() {
  kaydir(LBSecilenler, -1);
  DugmeleriGuncelle();
}

void TFAlanSec::BtnAsagiClick() {
  kaydir(LBSecilenler, 1);
  DugmeleriGuncelle();
}

// Up and down follow the first selected row, as kaydir does: row 0 cannot go up and the last row
// cannot go down.
void TFAlanSec::DugmeleriGuncelle() {
  const int sel = ilkSecili(LBSecilenler);
  BtnEkle->setEnabled(ilkSecili(LBAlanlar) >= 0);
  BtnTumunuEkle->setEnabled(LBAlanlar->count() > 0);
  BtnCikar->setEnabled(sel >= 0);
  BtnTumunuCikar->setEnabled(LBSecilenler->count() > 0);
  BtnYukari->setEnabled(sel > 0);
  BtnAsagi->setEnabled(sel >= 0 && sel < LBSecilenler->count() - 1);
}

// Returning true keeps the key from the list and from the dialog's default button. Other keys pass
// through, so the arrows still move in the list.
bool TFAlanSec::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (o == LBAlanlar || o == LBSecilenler)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
      auto* l = static_cast<QListWidget*>(o);
      // The current item goes across even when the cursor moved off the selection.
      if (l->currentItem() && !l->currentItem()->isSelected()) {
        l->clearSelection();
        l->currentItem()->setSelected(true);
      }
      Guarded([&] { o == LBAlanlar ? BtnEkleClick() : BtnCikarClick(); });
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}
