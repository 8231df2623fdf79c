/*
 * Builds a report's criteria panel and readies it for use. The constructor lays out the rows with
 * empty value panels. PrepareFilter() then runs the report's SQL for a single row to learn its
 * fields, pairs them with the grid's columns, fills the field boxes and presets rows.
 * FixedFilterCriteria must be set before that call. Choosing a field triggers
 * repFieldsPropertiesEditValueChanged(), and a row's editors are afterwards looked up as children
 * of its value panels. Frames can share one grid view through CopyFrom().
 */
#include "reporttool/filter/FrameFilter.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/msg/Messages.h"
#include "platform/ui/Errors.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {
}  // namespace

TfrmFilter::TfrmFilter(QWidget* parent) : QWidget(parent), Q(std::make_unique<TDDSet>()) {
  setObjectName(QStringLiteral("frmFilter"));
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  lblReportTitle = new QLabel(this);
  lblReportTitle->setObjectName(QStringLiteral("lblReportTitle"));
  lblReportTitle->setAlignment(Qt::AlignCenter);
  lblReportTitle->setWordWrap(true);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(16);
  lblReportTitle->setFont(f);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setToolTip(QStringLiteral("Raporun Yetkilerini Düzenle"));
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  head->addWidget(lblReportTitle, 1);
  head->addWidget(SpeedButton1);
  top->addLayout(head);

  auto* grid = new QGridLayout;
  lblAlanAdi = new QLabel(QStringLiteral("Alan Adı"), this);
  lblIlkDeger = new QLabel(QStringLiteral("İlk Değer"), this);
  lblSonDeger = new QLabel(QStringLiteral("Son Değer"), this);
  lblAlanAdi->setObjectName(QStringLiteral("lblAlanAdi"));
  lblIlkDeger->setObjectName(QStringLiteral("lblIlkDeger"));
  lblSonDeger->setObjectName(QStringLiteral("lblSonDeger"));
  grid->addWidget(lblAlanAdi, 0, 1);
  grid->addWidget(lblIlkDeger, 0, 2);
  grid->addWidget(lblSonDeger, 0, 4);
  for (int i = 0; i < kRows; ++i) {
    butOp[i] = new QPushButton(QStringLiteral("AND"), this);
    butOp[i]->setObjectName(i == 0 ? QStringLiteral("cxButton1") : QStringLiteral("butOp%1").arg(i));
    butOp[i]->hide();
    connect(butOp[i], &QPushButton::clicked, this, &TfrmFilter::butOp1Click);
    // Grid row 0 holds the headings, so criteria row i sits on grid row i + 1. butOp[0] is left
    // out because it goes beside txtEkKosul below.
    if (i > 0) grid->addWidget(butOp[i], i + 1, 0);
    TableCB[i] = new QComboBox(this);
    TableCB[i]->setObjectName(QStringLiteral("TableCB%1").arg(i));
    TableCB[i]->setProperty("tag", i);
    TableCB[i]->setEditable(true);
    // The user may type in the box, but what is typed does not become a list entry; positions in
    // the list must keep matching FFieldOrder.
    TableCB[i]->setInsertPolicy(QComboBox::NoInsert);
    // FFilling silences this while PrepareFilter() clears and fills the boxes, which would
    // otherwise call the handler for half-built lists.
    connect(TableCB[i], &QComboBox::currentTextChanged, this, [this, i] {
      if (!FFilling) repFieldsPropertiesEditValueChanged(i);
    });
    grid->addWidget(TableCB[i], i + 1, 1);
    for (int s = 0; s < 2; ++s) {
      auto* panel = new QWidget(this);
      // The names as the frame's design spells them (row 0: "Edeger0", "Edeger0s"; row 1:
      // "EDeger1", "Edeger1s"; then "EDegerN", "EDegerNs").
      const QString stem = i == 0 ? QStringLiteral("Edeger") : QStringLiteral("EDeger");
      const QString name = s == 0 ? stem + QString::number(i)
                                  : (i <= 1 ? QStringLiteral("Edeger%1s").arg(i) : QStringLiteral("EDeger%1s").arg(i));
      panel->setObjectName(name);
      auto* l = new QHBoxLayout(panel);
      l->setContentsMargins(0, 0, 0, 0);
      (s == 0 ? EDeger[i] : EDegers[i]) = panel;
      grid->addWidget(panel, i + 1, s == 0 ? 2 : 4);
    }
    BtnCopy[i] = new QPushButton(QStringLiteral(">"), this);
    BtnCopy[i]->setObjectName(QStringLiteral("BtnCopy%1").arg(i));
    BtnCopy[i]->setFocusPolicy(Qt::NoFocus);
    connect(BtnCopy[i], &QPushButton::clicked, this, [this, i] { BtnCopyClick(i); });
    grid->addWidget(BtnCopy[i], i + 1, 3);
  }
  top->addLayout(grid);
  auto* ek = new QHBoxLayout;
  ek->addWidget(butOp[0]);
  txtEkKosul = new QLineEdit(this);
  txtEkKosul->setObjectName(QStringLiteral("txtEkKosul"));
  txtEkKosul->setPlaceholderText(QStringLiteral("<Özel Filtreleme Yapmak İçin Buraya Tıklayın.>"));
  ek->addWidget(txtEkKosul, 1);
  top->addLayout(ek);
  txtOtelAdi = new QLineEdit(this);
  txtOtelAdi->setObjectName(QStringLiteral("txtOtelAdi"));
  txtOtelAdi->setPlaceholderText(QStringLiteral("<Otel Seçimi>"));
  // The ellipsis of the hotel list has no action of its own.
  txtOtelAdi->addAction(new QAction(QStringLiteral("..."), txtOtelAdi), QLineEdit::TrailingPosition);
  top->addWidget(txtOtelAdi);
  mnuProgress = new QProgressBar(this);
  mnuProgress->setObjectName(QStringLiteral("mnuProgress"));
  mnuProgress->setTextVisible(false);
  top->addWidget(mnuProgress);
  top->addStretch(1);
  Q->setObjectName(QStringLiteral("Q"));
}

// Defined here because the header only forward-declares TDDSet, and the unique_ptr needs the full
// type to delete it.
TfrmFilter::~TfrmFilter() = default;

// A borrowed pointer: null until PrepareFilter() or CopyFrom() sets the view, and again after
// FreeAll().
ReportGridView* TfrmFilter::FGridView() const { return FGridView_.get(); }

QWidget* TfrmFilter::ValuePanel(int row, bool last) const {
  if (row < 0 || row >= kRows) return nullptr;
  const QString name = QStringLiteral("EDeger%1").arg(row) + (last ? QStringLiteral("s") : QString());
  // Case is ignored because the panels are spelled in two ways: row 1's last panel is named
  // "Edeger1s" while "EDeger1s" is searched for.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

QWidget* TfrmFilter::RowEditor(int row, bool last) const {
  QWidget* p = ValuePanel(row, last);
  if (!p) return nullptr;
  // The editor is the panel's first direct child. Widgets inside an editor are not considered, and
  // anything else added to the panel first would be taken for the editor.
  const auto kids = p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return kids.isEmpty() ? nullptr : kids.first();
}

bool TfrmFilter::OpenQ(TDDSet* query) {
  try {
    query->Open();
    // EAbort goes on to the caller without a message; other standard exceptions are shown and
    // become false.
    return true;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e));
    return false;
  }
}

// A null designer is allowed: no query runs, and the boxes then offer just the empty entry.
void TfrmFilter::PrepareFilter(TNrvReportDesigner* ADesigner) {
  FFields.clear();
  FFieldOrder.clear();
  // FixedFilterCriteria are the caller's, set before.
  FDesigner = ADesigner;
  lblReportTitle->setText(ADesigner ? ADesigner->ReportCaption() : QString());

  Q->Close();
  Q->SetConnection(ADesigner ? ADesigner->Cnn() : nullptr);
  FQLimited = true;
  // One row is enough, since just the field names are used.
  Q->eTop = QStringLiteral("1");
  // The table name below is a subquery with the alias T, and SQL Server accepts no WITH(NOLOCK)
  // hint on a subquery.
  Q->eNotUseWithNoLock = true;
  const QString sql = ADesigner ? ADesigner->GetSql() : QString();
  if (!sql.trimmed().isEmpty() && ADesigner->Cnn()) {
    ADesigner->Cnn()->EnsureConnected();
    // Within parentheses: the report's own last line may be a comment.
    Q->eTableName = QStringLiteral("(") +
                    WithCommentHead(QStringLiteral("--- filtre hazırlığı toplam 1 kayıt "), sql, *ADesigner->Cnn()) +
                    QStringLiteral("\r\n) T");
    // The result is not needed: after a failure Q stays inactive and the field list below is
    // empty.
    OpenQ(Q.get());
  }

  FGridView_ = CreateServerModeGridView();
  if (ADesigner) {
    // The design must be loaded before the columns are searched by field name below.
    LoadGridDesign(FGridView_.get(), *ADesigner);
    PrepareLookupColumns(FGridView_.get(), *ADesigner);
  }

  FFilling = true;
  QStringList items;
  for (int i = 0; i < kRows; ++i) {
    TableCB[i]->setEnabled(true);
    TableCB[i]->clear();
  }
  QList<int> tagged;
  for (const QString& f : Q->Active() ? Q->FieldNames() : QStringList()) {
    ReportGridColumn* c = FGridView_->FindByFieldName(f);
    // The map sorts by name, so FFieldOrder keeps the query's own order, to which the box
    // positions refer.
    FFields.insert(f, c);
    FFieldOrder << f;
    items << (c && !c->Caption.isEmpty() ? c->Caption : f);
    if (c && c->Tag == 1) tagged << int(FFieldOrder.size()) - 1;
  }
  for (int i = 0; i < kRows; ++i) {
    // The empty entry means no field and shifts the others by one: the field at position 2 of
    // FFieldOrder has index 3 in the box.
    TableCB[i]->addItem(QString());
    TableCB[i]->addItems(items);
    TableCB[i]->setCurrentIndex(0);
  }
  FFilling = false;
  // The change signals were silenced during filling, so each row is brought up to date once here.
  for (int i = 0; i < kRows; ++i) repFieldsPropertiesEditValueChanged(i);

  // Fixed criteria take the first rows; the tagged columns follow while rows remain.
  int row = 0;
  for (const TFixFilterCriteria& fc : FixedFilterCriteria) {
    if (row >= kRows) break;
    const int at = int(FFieldOrder.indexOf(fc.FieldName));
    // A criterion whose field is not in the result is skipped and uses up no row.
    if (at < 0) continue;
    if (FFields.value(fc.FieldName)) {
      // FFilling is off again, so this runs the row's change handler before the editors are asked
      // for below. Both ends then get the same value and are locked.
      TableCB[row]->setCurrentIndex(at + 1);
      TableCB[row]->setEnabled(false);
      for (bool last : {false, true})
        if (QWidget* e = RowEditor(row, last)) {
          SetEditorText(e, fc.Value);
          e->setEnabled(false);
        }
    }
    ++row;
  }
  // Tagged columns are only preselected and stay changeable. With 2 fixed rows and 6 tagged
  // columns, five fill rows 2 to 6 and the sixth is dropped.
  for (int at : tagged) {
    if (row >= kRows) break;
    TableCB[row++]->setCurrentIndex(at + 1);
  }
}

void TfrmFilter::butOp1Click() {
  auto* b = qobject_cast<QPushButton*>(sender());
  // The button's text is the state itself. Called without a sending button, this does nothing.
  if (b) b->setText(b->text() == QLatin1String("AND") ? QStringLiteral("OR") : QStringLiteral("AND"));
}

void TfrmFilter::BtnCopyClick(int row) {
  QWidget* a = RowEditor(row, false);
  QWidget* b = RowEditor(row, true);
  if (a && b) SetEditorText(b, EditorText(a));
}

void TfrmFilter::AssingSettings(TfrmFilter* AMaster) {
  if (!AMaster) return;
  // Fields come first: changing one runs the row's handler, which could discard values set
  // earlier. The values are therefore copied in the last loop, and just where both frames have an
  // editor.
  for (int i = 0; i < kRows; ++i) TableCB[i]->setCurrentText(AMaster->TableCB[i]->currentText());
  txtOtelAdi->setText(AMaster->txtOtelAdi->text());
  txtEkKosul->setText(AMaster->txtEkKosul->text());
  for (int i = 0; i < kRows; ++i)
    for (bool last : {false, true}) {
      QWidget* mine = RowEditor(i, last);
      QWidget* theirs = AMaster->RowEditor(i, last);
      if (mine && theirs) SetEditorText(mine, EditorText(theirs));
    }
}

void TfrmFilter::CopyFrom(TfrmFilter* Source) {
  if (!Source) return;
  FDesigner = Source->FDesigner;
  // The grid view is shared, not copied, and lives until its last holder lets go; the designer is
  // a plain pointer that this frame does not own.
  FGridView_ = Source->FGridView_;
}

void TfrmFilter::FreeAll() {
  FixedFilterCriteria.clear();
  // Gives up this frame's share only; a frame that took the view through CopyFrom() keeps it
  // alive.
  FGridView_.reset();
}
