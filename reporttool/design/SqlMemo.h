/*
 * Draws line numbers in a strip to the left of a plain text editor. The strip holds no text state
 * of its own: it asks the memo for its width and hands its paint event back to the memo, which can
 * reach the protected block geometry. The viewport's left margin and the strip's size both come
 * from gutterWidth().
 */
#pragma once
// The SQL memo of the design frame: a plain text edit with a line-number gutter.
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
// The memo with a line-number gutter.
class SqlMemo : public QPlainTextEdit {
 public:
  explicit SqlMemo(QWidget* parent) : QPlainTextEdit(parent), gutter_(new Gutter(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
      // A non-zero dy is a scroll in pixels, so the strip moves along with the text; otherwise
      // just the changed band is repainted.
      if (dy) gutter_->scroll(0, dy);
      else gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
    updateWidth();
  }
  int gutterWidth() const {
    const int digits = QString::number(qMax(1, blockCount())).size();
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(2, digits);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    gutter_->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
  }

 private:
  class Gutter : public QWidget {
   public:
    explicit Gutter(SqlMemo* m) : QWidget(m), memo_(m) { setObjectName(QStringLiteral("FMemoGutter")); }
    QSize sizeHint() const override { return {memo_->gutterWidth(), 0}; }

   protected:
    void paintEvent(QPaintEvent* e) override { memo_->paintGutter(e); }

   private:
    SqlMemo* memo_;
  };
  void updateWidth() { setViewportMargins(gutterWidth(), 0, 0, 0); }
  // Walks down from the first visible block and stops at the first one that starts below the area
  // to repaint.
  void paintGutter(QPaintEvent* e) {
    QPainter p(gutter_);
    p.fillRect(e->rect(), palette().window());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= e->rect().bottom()) {
      if (block.isVisible() && bottom >= e->rect().top())
        p.drawText(0, top, gutter_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                   QString::number(block.blockNumber() + 1));
      block = block.next();
      top = bottom;
      bottom = top + qRound(blockBoundingRect(block).height());
    }
  }
  Gutter* gutter_;
};
