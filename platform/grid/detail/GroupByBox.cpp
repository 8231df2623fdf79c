/*
 * Shows a button for each grouping field, or a hint when there are none. A click only emits
 * ungroupRequested(); the buttons change when setGroups() is called again, which rebuilds them
 * all.
 */
#include "platform/grid/detail/GroupByBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

GroupByBox::GroupByBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("groupByBox"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(4, 2, 4, 2);
  hint_ = new QLabel(QStringLiteral("Gruplamak için kolon başlığının menüsünden \"Bu Kolona Göre Grupla\" seçiniz"), this);
  hint_->setEnabled(false);
  layout_->addWidget(hint_);
  layout_->addStretch(1);
}

void GroupByBox::setGroups(const QStringList& fields, const QStringList& captions) {
  // Deleted later rather than at once, since a button's own click may lead here while its signal
  // is still being delivered.
  for (QWidget* w : chips_) w->deleteLater();
  chips_.clear();
  hint_->setVisible(fields.isEmpty());
  for (int i = 0; i < fields.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("groupChip_") + fields[i]);
    b->setText(captions.value(i, fields[i]) + QStringLiteral("  \u00D7"));
    b->setToolTip(QStringLiteral("Gruplamadan çıkar"));
    b->setFocusPolicy(Qt::NoFocus);
    const QString field = fields[i];
    connect(b, &QToolButton::clicked, this, [this, field] { emit ungroupRequested(field); });
    // Inserting before the trailing stretch keeps the buttons at the left in field order.
    layout_->insertWidget(layout_->count() - 1, b);
    chips_.append(b);
  }
}
