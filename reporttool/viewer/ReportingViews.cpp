/*
 * Asks the user to pick one of the saved grid views and returns the chosen row. Choose() is the
 * way in: it builds the dialog, fills it through SetRows(), runs it and reads the current row
 * after acceptance. Nothing is saved or changed here; the caller acts on the number it gets.
 */
#include "reporttool/viewer/ReportingViews.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "platform/ui/DialogHost.h"

TFReportingViews::TFReportingViews(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FReportingViews"));
  setWindowTitle(QStringLiteral("Rapor Görünümleri"));
  auto* root = new QVBoxLayout(this);
  cxGrid1 = new QTableWidget(0, 2, this);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setHorizontalHeaderLabels({QStringLiteral("Görünüm Adı"), QString()});
  cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then moves on to the buttons instead of from cell to cell.
  cxGrid1->setTabKeyNavigation(false);
  cxGrid1->verticalHeader()->hide();
  cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  root->addWidget(cxGrid1, 1);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
  btnTamam->setObjectName(QStringLiteral("btnTamam"));
  btnTamam->setDefault(true);
  btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
  btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
  // Keeps Vazgeç from becoming the default button when it gets the focus, so Tamam stays the
  // default.
  btnVazgec->setAutoDefault(false);
  b->addWidget(btnTamam);
  b->addWidget(btnVazgec);
  root->addLayout(b);
  connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  resize(320, 240);
}

void TFReportingViews::SetRows(const QStringList& captions, const QList<bool>& held, int focused) {
  cxGrid1->setRowCount(int(captions.size()));
  for (int i = 0; i < captions.size(); ++i) {
    cxGrid1->setItem(i, 0, new QTableWidgetItem(captions[i]));
    auto* check = new QTableWidgetItem;
    // Without the user-checkable flag the mark only shows whether the place is taken and cannot be
    // clicked.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // value(i) gives false beyond the end of the list, so a shorter held list is harmless.
    check->setCheckState(held.value(i) ? Qt::Checked : Qt::Unchecked);
    cxGrid1->setItem(i, 1, check);
  }
  // A focused row out of range is moved to the nearest one: 7 with five captions selects row 4.
  if (!captions.isEmpty()) cxGrid1->setCurrentCell(qBound(0, focused, int(captions.size()) - 1), 0);
  cxGrid1->setFocus();
}

int TFReportingViews::FocusedRow() const { return cxGrid1->currentRow(); }

int TFReportingViews::Choose(const QStringList& captions, const QList<bool>& held, int focused, QWidget* parent) {
  TFReportingViews dlg(parent);
  dlg.SetRows(captions, held, focused);
  // Returns -1 on cancel, and an accepted empty list also gives -1 from currentRow(), so callers
  // need only test for a negative number.
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return -1;
  return dlg.FocusedRow();
}
