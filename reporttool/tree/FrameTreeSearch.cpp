// TfrmTree: the title search ("%" any run, case-insensitive the Turkish way) and the
// title cells drawn with the hit highlighted.
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include "platform/sql/SqliteExtensions.h"
#include "reporttool/tree/FrameTree.h"

namespace {

// text LIKE pattern where only "%" is special.
bool likeMatch(const QString& text, const QString& pattern) {
  // The pieces between the "%" signs must occur in order without overlapping. "rap%" splits into
  // "rap" and an empty piece, so the title must begin with "rap"; "%rap%" has empty ends and finds
  // it anywhere.
  const QString t = SqliteExtensions::turkishFold(text);
  const QStringList parts = SqliteExtensions::turkishFold(pattern).split(QLatin1Char('%'));
  qsizetype pos = 0;
  for (int i = 0; i < parts.size(); ++i) {
    const QString& p = parts[i];
    const bool first = i == 0, last = i == parts.size() - 1;
    if (first && last) return t == p;
    if (first) {
      if (!t.startsWith(p)) return false;
      pos = p.size();
    } else if (last) {
      // The length test stops the last piece from reusing matched letters: for "ab%ba" on "aba",
      // pos is 2 but only 3 - 2 = 1 letter lies before the tail, so it fails.
      return p.isEmpty() || (t.size() - p.size() >= pos && t.endsWith(p));
    } else if (!p.isEmpty()) {
      // Taking the leftmost hit leaves the most text for the pieces that follow.
      const qsizetype at = t.indexOf(p, pos);
      if (at < 0) return false;
      pos = at + p.size();
    }
  }
  return true;
}

}  // namespace

// Title cells with the search hit in the focused-cell colours.
class TTreeTitleDelegate : public QStyledItemDelegate {
 public:
  TTreeTitleDelegate(TfrmTree* frame) : QStyledItemDelegate(frame->TTree), frame_(frame) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The signs are dropped and the rest joined: "ab%cd" looks for "abcd", so a title matched with
    // other letters in between is drawn plain.
    const QString needle = QString(frame_->txtSearch->text()).remove(QLatin1Char('%'));
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString ft = SqliteExtensions::turkishFold(title);
    const qsizetype at = needle.isEmpty() ? -1 : ft.indexOf(SqliteExtensions::turkishFold(needle));
    // The hit is found in the folded text but cut out of the original, so its position only holds
    // when folding kept the length.
    if (at < 0 || ft.size() != title.size()) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString text = o.text;
    // With the text emptied, the style draws just the rest of the cell, such as background and
    // selection; the title follows by hand in three pieces.
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    const QRect r = o.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(2, 0, -2, 0);
    p->save();
    p->setFont(o.font);
    const QFontMetrics fm(o.font);
    const bool selected = o.state & QStyle::State_Selected;
    const QColor normal = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QString before = text.left(at), hit = text.mid(at, needle.size()), after = text.mid(at + needle.size());
    int x = r.left();
    p->setPen(normal);
    p->drawText(QRect(x, r.top(), r.width(), r.height()), Qt::AlignVCenter | Qt::AlignLeft, before);
    x += fm.horizontalAdvance(before);
    const int w = fm.horizontalAdvance(hit);
    // A selected row already has the highlight colour behind it, so the hit swaps to the base
    // colour to stand out.
    p->fillRect(QRect(x, r.top() + 1, w, r.height() - 2), o.palette.color(selected ? QPalette::Base : QPalette::Highlight));
    p->setPen(o.palette.color(selected ? QPalette::Text : QPalette::HighlightedText));
    p->drawText(QRect(x, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignLeft, hit);
    x += w;
    p->setPen(normal);
    p->drawText(QRect(x, r.top(), qMax(0, r.right() - x), r.height()), Qt::AlignVCenter | Qt::AlignLeft, after);
    p->restore();
  }

 private:
  TfrmTree* frame_;
};

// The view does not take ownership of a delegate; the constructor makes the tree its parent, which
// deletes it.
void TfrmTreeInstallTitleDelegate(TfrmTree* f) { f->TTree->setItemDelegateForColumn(TTreeTITLE, new TTreeTitleDelegate(f)); }

QTreeWidgetItem* TfrmTree::searchFrom(QTreeWidgetItem* from, const QString& pattern) const {
  if (!from) return nullptr;
  // Goes on in display order past the end of from's branch to the end of the tree, collapsed nodes
  // included, and does not wrap.
  for (QTreeWidgetItemIterator it(from); *it; ++it)
    if (likeMatch((*it)->text(TTreeTITLE), pattern)) return *it;
  return nullptr;
}

void TfrmTree::showHit(QTreeWidgetItem* n) {
  for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
  TTree->setCurrentItem(n);
  TTree->scrollToItem(n);
}

void TfrmTree::txtSearchChange() {
  // A changed text lets txtSearchNext wrap once more.
  FIsNode = false;
  const QString text = txtSearch->text();
  if (!text.isEmpty()) {
    // The focused node is included, so typing further letters stays on the hit while its title
    // still begins with the text.
    QTreeWidgetItem* from = Focused() ? Focused() : TTree->topLevelItem(0);
    if (QTreeWidgetItem* n = searchFrom(from, text + QLatin1Char('%'))) showHit(n);
  }
  // The delegate reads the search text while painting, so visible cells need a repaint even when
  // the focus did not move.
  TTree->viewport()->update();
}

void TfrmTree::txtSearchNext() {
  TTree->setFocus();
  const QString pattern = QLatin1Char('%') + txtSearch->text() + QLatin1Char('%');
  QTreeWidgetItem* from = nullptr;
  if (QTreeWidgetItem* f = Focused()) {
    QTreeWidgetItemIterator it(f);
    // Starts one past the focus, or the same hit would be found again. On the last node this gives
    // null, searchFrom finds nothing, and the wrap below takes over.
    from = *++it;
  }
  if (QTreeWidgetItem* n = searchFrom(from, pattern)) {
    showHit(n);
    return;
  }
  // Wraps to the first node once per search text.
  if (FIsNode || !TTree->topLevelItem(0)) return;
  FIsNode = true;
  TTree->setCurrentItem(TTree->topLevelItem(0));
  if (QTreeWidgetItem* n = searchFrom(TTree->topLevelItem(0), pattern)) showHit(n);
}
