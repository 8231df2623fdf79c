#pragma once
// A text object of a report design: its lines with [expressions], or one data field.
#include <QList>
#include <QString>

#include "platform/report/Object.h"

namespace rpt {

class Text : public Object {
 public:
  // Stretched objects grow to hold their text (the band grows with them when it stretches).
  enum class Stretch { None, ToText, MaxHeight };
  Kind kind() const override { return Kind::Text; }
  std::unique_ptr<Object> clone() const override { return std::make_unique<Text>(*this); }

  // Lines separated by '\n'; "[...]" holds an expression unless allowExpressions is off.
  QString text;
  // When set the object shows this field of that data source (text is then ignored).
  QString dataSet, dataField;
  QString style;  // a named style of the report
  Font font;
  Frame frame;
  QColor fill;  // invalid: transparent
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  bool autoWidth = false;
  Stretch stretch = Stretch::None;
  bool hideZeros = false;
  bool allowExpressions = true;
  bool suppressRepeated = false;
  DisplayFormat format;
  QList<Highlight> highlights;
};

}  // namespace rpt
