/*
 * Shows the current filter as text and hosts the criteria builder below it. The buttons change
 * nothing here: they emit requests, and the owner answers with setCriteria or openBuilder. The
 * band's own visibility is worked out anew after each change of the mode, the filter or the
 * builder.
 */
#include "platform/grid/detail/FilterBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/grid/detail/FilterBuilder.h"

FilterBox::FilterBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("filterBox"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* line = new QHBoxLayout;
  clear_ = new QToolButton(this);
  clear_->setObjectName(QStringLiteral("btnFiltreTemizle"));
  clear_->setText(QStringLiteral("\u00D7"));
  clear_->setToolTip(QStringLiteral("Filtreyi Temizle"));
  clear_->setFocusPolicy(Qt::NoFocus);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("filterText"));
  text_->setTextFormat(Qt::PlainText);
  edit_ = new QToolButton(this);
  edit_->setObjectName(QStringLiteral("btnFiltreDuzenle"));
  edit_->setText(QStringLiteral("Düzenle (Ctrl+F)"));
  edit_->setFocusPolicy(Qt::NoFocus);
  line->addWidget(clear_);
  line->addWidget(text_, 1);
  line->addWidget(edit_);
  lay->addLayout(line);
  builder_ = new FilterBuilder(this);
  builder_->hide();
  lay->addWidget(builder_);
  connect(clear_, &QToolButton::clicked, this, &FilterBox::clearRequested);
  connect(edit_, &QToolButton::clicked, this, &FilterBox::editRequested);
  connect(builder_, &FilterBuilder::applied, this, [this](const FilterCriteria& c) {
    // Closing comes first, so listeners get builderClosed before applied.
    closeBuilder();
    emit applied(c);
  });
  connect(builder_, &FilterBuilder::cancelled, this, &FilterBox::closeBuilder);
  updateVisibility();
}

void FilterBox::setMode(Mode m) {
  mode_ = m;
  updateVisibility();
}

void FilterBox::setCriteria(const FilterCriteria& criteria, const std::function<QString(const QString&)>& caption) {
  filtered_ = !criteria.isEmpty();
  text_->setText(filtered_ ? criteria.toText(caption) : QStringLiteral("<Filtre yok>"));
  clear_->setEnabled(filtered_);
  updateVisibility();
}

// Empty without a filter, not the placeholder the label then shows.
QString FilterBox::text() const { return filtered_ ? text_->text() : QString(); }

bool FilterBox::builderOpen() const { return builder_->isVisibleTo(this) && !builder_->isHidden(); }

void FilterBox::openBuilder(const QList<GridColumn>& columns, const FilterCriteria& criteria, const QString& defaultField) {
  // The columns go in before the criteria, because the builder uses them to turn the values into
  // text.
  builder_->setColumns(columns);
  builder_->setCriteria(criteria);
  builder_->setDefaultField(defaultField);
  builder_->show();
  updateVisibility();
  // Focus is given last, when the builder and the band around it have been shown.
  builder_->focusTree();
}

void FilterBox::closeBuilder() {
  // Keeps builderClosed from being emitted when nothing was open.
  if (builder_->isHidden()) return;
  builder_->hide();
  updateVisibility();
  emit builderClosed();
}

void FilterBox::updateVisibility() {
  // Asks isHidden, not isVisible: a child of a hidden band is never visible, so a builder just
  // shown could not bring the band up.
  setVisible(mode_ == Mode::Always || filtered_ || !builder_->isHidden());
}
