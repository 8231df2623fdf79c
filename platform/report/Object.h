#pragma once
// The printable objects of a report design: text objects with [expressions], pictures
// loaded at run time, and lines. Geometry is in report units, screen pixels at 96 per
// inch, relative to the band (or the page's printable area for page-level objects).
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <memory>

namespace rpt {

class Band;

inline constexpr double UnitsPerInch = 96.0;
inline constexpr double UnitsPerMm = 96.0 / 25.4;
// Room between a text object's edge and its text.
inline constexpr double TextGapX = 2, TextGapY = 1;

struct Font {
  QString family = QStringLiteral("Arial");
  double size = 10;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  QColor color = QColor(Qt::black);
  friend bool operator==(const Font&, const Font&) = default;
};

struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  double width = 1;
  QColor color = QColor(Qt::black);
  bool any() const { return left || top || right || bottom; }
  friend bool operator==(const Frame&, const Frame&) = default;
};

// How a text object's expression values are written.
struct DisplayFormat {
  enum Kind { None, Numeric, DateTime, Boolean };
  Kind kind = None;
  // Numeric: a Format() pattern ("%2.2n", "%2.0f") or a FormatFloat pattern
  // ("#,##0.00"); DateTime: a FormatDateTime pattern ("dd.mm.yyyy", "HH:MM"); Boolean:
  // "false text,true text".
  QString format;
  QString decimalSeparator;   // empty: the engine's (',')
  QString thousandSeparator;  // empty: the engine's ('.')
  bool isSet() const { return kind != None; }
  friend bool operator==(const DisplayFormat&, const DisplayFormat&) = default;
};

// A look applied while its condition holds (e.g. every other line shaded).
struct Highlight {
  QString condition;
  bool setFont = false;
  Font font;
  QColor fill;  // invalid: unchanged
  friend bool operator==(const Highlight&, const Highlight&) = default;
};

// A named look that objects take by name.
struct Style {
  QString name;
  bool setFont = true;
  Font font;
  bool setFill = false;
  QColor fill;
  bool setFrame = false;
  Frame frame;
  friend bool operator==(const Style&, const Style&) = default;
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

class Object {
 public:
  enum class Kind { Text, Picture, Line };
  virtual ~Object() = default;
  virtual Kind kind() const = 0;
  virtual std::unique_ptr<Object> clone() const = 0;

  // The band holding the object; nullptr for objects placed on the page itself.
  Band* band() const { return band_; }

  QString name;
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;

 protected:
  Object() = default;
  Object(const Object& o)
      : name(o.name), left(o.left), top(o.top), width(o.width), height(o.height), visible(o.visible) {}

 private:
  friend class Band;
  friend class Page;
  Band* band_ = nullptr;
};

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

// A line from (left, top) to (left + width, top + height): a horizontal line has height 0.
class Line : public Object {
 public:
  Kind kind() const override { return Kind::Line; }
  std::unique_ptr<Object> clone() const override { return std::make_unique<Line>(*this); }

  double lineWidth = 1;
  QColor color = QColor(Qt::black);
};

}  // namespace rpt
