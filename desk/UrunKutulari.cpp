/*
 * Shows a dataset's rows as clickable buttons in a scrolling grid. Yenile must be called after
 * SetDataSet and whenever the rows change, since the tiles are a snapshot. A click moves the
 * dataset to the tile's row before emitting Tiklandi, so a receiver can read the current record.
 */
#include "desk/UrunKutulari.h"

#include <QGridLayout>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/decimal/Para.h"
#include "platform/ui/ActionGuard.h"

TUrunKutulari::TUrunKutulari(QWidget* parent) : QScrollArea(parent) {
  icerik_ = new QWidget(this);
  icerik_->setObjectName(QStringLiteral("DBGIcerik"));
  auto* lay = new QGridLayout(icerik_);
  lay->setSpacing(4);
  lay->setContentsMargins(4, 4, 4, 4);
  setWidget(icerik_);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Two tiles of 190 with 4 spacing, the margin and 20 for the vertical scroll bar: 2 * 194 + 4 +
  // 20 = 412.
  setMinimumWidth(Sutun * (PanelGenislik + 4) + 4 + 20);
  setMinimumHeight(Satir * (PanelYukseklik + 4) + 4);
}

void TUrunKutulari::Yenile() {
  qDeleteAll(kutular_);
  kutular_.clear();
  if (!ds_ || !ds_->Active()) return;
  auto* lay = static_cast<QGridLayout*>(icerik_->layout());
  const int n = ds_->RecordCount();
  // A missing field gives -1, and its part of the tile falls back to a zero price or an empty
  // text.
  const int fPrice = ds_->FieldNames().indexOf(QStringLiteral("SFIYAT1"));
  const int fName = ds_->FieldNames().indexOf(QStringLiteral("ADI"));
  const int fCur = ds_->FieldNames().indexOf(QStringLiteral("SDOVIZ"));
  for (int row = 0; row < n; ++row) {
    const auto price = Para::fromVariant(fPrice >= 0 ? ds_->RowValue(row, fPrice) : QVariant());
    const QString name = fName >= 0 ? ds_->RowValue(row, fName).toString() : QString();
    const QString cur = fCur >= 0 ? ds_->RowValue(row, fCur).toString() : QString();
    auto* b = new QPushButton(icerik_);
    b->setObjectName(QStringLiteral("Urun%1").arg(row));
    b->setFixedSize(PanelGenislik, PanelYukseklik);
    b->setCursor(Qt::PointingHandCursor);
    b->setText(price.value_or(Para()).format(2) + (cur.isEmpty() ? QString() : QLatin1Char(' ') + cur) +
               QLatin1Char('\n') + name);
    b->setToolTip(name);
    connect(b, &QPushButton::clicked, this, [this, row] {
      Guarded([&] {
        // The row number was fixed when the tile was built; the dataset may have been closed or
        // have fewer rows since.
        if (!ds_ || !ds_->Active() || row >= ds_->RecordCount()) return;
        ds_->SetRecNo(row + 1);
        emit Tiklandi();
      });
    });
    // Filled left to right: row 5 lands in grid row 2, column 1.
    lay->addWidget(b, row / Sutun, row % Sutun);
    b->show();
    kutular_ << b;
  }
}
