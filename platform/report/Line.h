#pragma once
// A line object of a report design.
#include <QColor>

#include "platform/report/Object.h"

namespace rpt {

// A line from (left, top) to (left + width, top + height): a horizontal line has height 0.
class Line : public Object {
 public:
  Kind kind() const override { return Kind::Line; }
  std::unique_ptr<Object> clone() const override { return std::make_unique<Line>(*this); }

  double lineWidth = 1;
  QColor color = QColor(Qt::black);
};

}  // namespace rpt
