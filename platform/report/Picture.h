#pragma once
// A picture object of a report design, loaded when the report is prepared.
#include <QByteArray>
#include <QString>

#include "platform/report/Object.h"

namespace rpt {

class Picture : public Object {
 public:
  Kind kind() const override { return Kind::Picture; }
  std::unique_ptr<Object> clone() const override { return std::make_unique<Picture>(*this); }

  // A file read when the report is prepared (relative to the host's folder), or the
  // picture's own bytes stored with the design.
  QString file;
  QByteArray data;
  bool stretch = true;
  bool keepAspect = true;
  bool center = false;
  Frame frame;
};

}  // namespace rpt
