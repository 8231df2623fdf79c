#pragma once
// The base of the printable objects of a report design (texts, pictures, lines: each in a
// header of its own) and the looks they share. Geometry is in report units, screen pixels
// at 96 per inch, relative to the band (or the page's printable area for page-level objects).
#include <QColor>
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

}  // namespace rpt
