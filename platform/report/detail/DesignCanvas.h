#pragma once
// The designer's drawing of one design page: its bands one under the other, each with a
// caption strip, and their objects. Clicking selects, dragging moves an object inside its
// band, and data fields dropped on a band become text objects there.
#include <QWidget>
#include <functional>

namespace rpt {

class Band;
class Object;
class Page;

class DesignCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int CaptionHeight = 16;
  explicit DesignCanvas(QWidget* parent = nullptr);

  void setPage(Page* p);
  Page* page() const { return page_; }
  void select(Band* b, Object* o);
  Band* selectedBand() const { return band_; }
  Object* selectedObject() const { return object_; }
  // Band top on the canvas (below its caption strip).
  int bandTop(const Band* b) const;
  Band* bandAt(const QPoint& p) const;

  std::function<void(Band* b, Object* o)> onSelect;
  std::function<void()> onChanged;
  // A field dropped on band b at x, y (band coordinates): "Source.Field".
  std::function<void(Band* b, double x, double y, const QString& field)> onDropField;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  Page* page_ = nullptr;
  Band* band_ = nullptr;
  Object* object_ = nullptr;
  QPoint dragStart_;
  QPointF objectStart_;
  bool dragging_ = false;
};

}  // namespace rpt
