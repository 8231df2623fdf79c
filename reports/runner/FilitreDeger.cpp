// Stepping a criterion value with the arrow keys: a date a day at a time (with its day
// name), any other field to the next or previous value the report's rows hold.
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/ActionGuard.h"
#include "reports/runner/FiltreSQL.h"
#include "reports/runner/Filitre.h"

namespace {

// QDate counts Monday as 1 and Sunday as 7; the remainder moves Sunday to index 0, so 7 gives
// "Pazar" and 5 gives "Cuma".
QString gunAdi(const QDate& d) {
  static const char* const names[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
  return QString::fromUtf8(names[d.dayOfWeek() % 7]);
}

}  // namespace

// A field is a date if the layout holds its name followed by ":D", in any case: for "Tarih" the
// text "TARIH:D" is looked for. An empty name is refused first, since a bare ":D" would match any
// date field.
bool TFFilitre::tarihAlani(const QString& field) const {
  return !field.isEmpty() && layout_.join(QLatin1Char('\n')).toUpper().contains(field.toUpper() + QStringLiteral(":D"));
}

// Returning true consumes the event. A double click on the group is swallowed because its first
// press has already been handled.
bool TFFilitre::eventFilter(QObject* o, QEvent* e) {
  // A click on the group itself (not on one of its boxes) opens the report in the designer.
  if (o == GBEkKosul && e->type() == QEvent::MouseButtonDblClick) return true;
  if (o == GBEkKosul && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    Guarded([this] { GBEkKosulClick(); });
    return true;
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    for (int i = 0; i < kSatir; ++i) {
      if (o != EDeger[i] && o != EDegers[i]) continue;
      bool used = false;
      // used stays false unless degerAdimi took the key, and the edit box then handles it as
      // usual.
      Guarded([&] { used = degerAdimi(i, o == EDegers[i], k->key()); });
      return used;
    }
  }
  return QDialog::eventFilter(o, e);
}

// Returns true when the key is used up. Up goes to the earlier or smaller value, Down to the later
// or larger one. Keys that may change the text clear the name label, since it would no longer
// match; in a date field Left and Right keep it.
bool TFFilitre::degerAdimi(int row, bool last, int key) {
  QLineEdit* edit = last ? EDegers[row] : EDeger[row];
  QLabel* label = last ? EDegersadi[row] : EDegeradi[row];
  const QString field = TableCB[row]->currentText();
  const bool up = key == Qt::Key_Up, down = key == Qt::Key_Down;
  if (tarihAlani(field)) {
    if (key == Qt::Key_Left || key == Qt::Key_Right) return false;
    if (!up && !down) {
      label->clear();
      return false;
    }
    // "01.03.2025" with Up becomes "28.02.2025", labelled "28.02.2025 Cuma". Text that is no date
    // becomes today, without a step.
    QDate d = Typed::date(edit->text());
    if (!d.isValid()) d = Clock::today();
    else d = d.addDays(up ? -1 : 1);
    edit->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
    label->setText(edit->text() + QLatin1Char(' ') + gunAdi(d));
    return true;
  }
  if (!up && !down) {
    label->clear();
    return false;
  }
  // The field names a column of the report's rows; anything else is not stepped.
  static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  // The name goes into the statement unquoted, unlike the value. The key is still used up, so
  // nothing changes in the box.
  if (!ident.match(field).hasMatch()) return true;
  QString sql = sql_;
  // The report's sort is cut off because SQL Server does not accept a plain ORDER BY inside a
  // derived table.
  const qsizetype ob = sql.toUpper().indexOf(QLatin1String(" ORDER BY"));
  if (ob >= 0) sql.truncate(ob);
  sql = SQLMakrolariniAc(sql, SQLServerModu, SQLProgramTarihi());
  const SqlDialect& d = LiteralDialect();
  // Takes the nearest neighbour: with the values A, B and D and "B" in the box, Up sorts the
  // smaller ones descending and gets A, Down sorts the larger ones ascending and gets D.
  const QString stmt = QStringLiteral("SELECT ") + d.topClause(1) + field + QStringLiteral(" AS XYZALANI, * FROM (") + sql +
                       QStringLiteral(") AS TBL1 WHERE ") + field + (up ? QStringLiteral(" < ") : QStringLiteral(" > ")) +
                       SQLTirnak(edit->text()) + QStringLiteral(" ORDER BY ") + field + (up ? QStringLiteral(" DESC") : QString()) +
                       d.limitClause(1);
  try {
    // At either end of the values no row is found and the box keeps its text.
    if (!SQLKayitVarSessiz(stmt)) return true;
    TDDSet* r = FSDM->qRapor;
    edit->setText(r->Fields(0)->AsString());
    // For the field STOK the name is taken from STOKADI, then STOKNAME, then ADI; with none of
    // them the label is emptied.
    TField* name = r->FindField(field + QStringLiteral("ADI"));
    if (!name) name = r->FindField(field + QStringLiteral("NAME"));
    if (!name) name = r->FindField(QStringLiteral("ADI"));
    label->setText(name ? name->AsString() : QString());
  } catch (...) {
  }
  return true;
}

// Offers the departments for one particular report while row 0 is set to DEPADI. The old list is
// deleted first, so choosing another field also takes it off the form.
void TFFilitre::devamListesi() {
  delete departmanlar_;
  departmanlar_ = nullptr;
  if (baslik_.trimmed().toUpper() != QLatin1String("AYLIK DEVAM CIZELGESI RAPORU") ||
      TableCB[0]->currentText() != QLatin1String("DEPADI"))
    return;
  auto ds = SQLSorguAc(QStringLiteral("SELECT * FROM [PDEPARTMAN]"));
  TField* f = ds ? ds->FindField(QStringLiteral("DEPADI")) : nullptr;
  if (!f) return;
  auto* list = new QListWidget(TSRapor);
  list->setObjectName(QStringLiteral("LBDepartman"));
  for (ds->First(); !ds->Eof(); ds->Next()) list->addItem(f->AsString());
  // Laid over the criteria rows, below row 0.
  const QRect r = TableCB[0]->geometry();
  // Starts 2 pixels below the combo and ends just above GBEkKosul: with bottom 60 and group top
  // 300 it begins at 62 and is 236 high. It is at least 120 high.
  list->setGeometry(r.left(), r.bottom() + 2, EDegers[0]->geometry().right() - r.left(),
                    qMax(120, GBEkKosul->geometry().top() - r.bottom() - 4));
  // One double click can raise both signals below. The first call clears departmanlar_, so the
  // second one returns at the test. The list is removed with deleteLater() because this runs
  // inside its own signal.
  auto take = [this, list](QListWidgetItem* item) {
    if (!item || departmanlar_ != list) return;
    EDeger[0]->setText(item->text());
    // The last value is the same text with a dot added: "Depo" fills the row with "Depo" and
    // "Depo.".
    EDegers[0]->setText(item->text() + QLatin1Char('.'));
    departmanlar_ = nullptr;
    list->deleteLater();
    EDeger[0]->setFocus();
  };
  connect(list, &QListWidget::itemDoubleClicked, this, take);
  connect(list, &QListWidget::itemActivated, this, take);  // Enter from the keyboard
  departmanlar_ = list;
  list->setCurrentRow(0);
  list->show();
  list->raise();
  list->setFocus();
}
