#pragma once
// A prepared report: its pages with every text, line and picture at its place. Produced
// by the engine, painted by the preview, the printer and the exports. Coordinates are
// report units (96 per inch) from the paper's top-left corner.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "platform/report/Object.h"

class QPainter;
class QFont;

namespace rpt {

struct PreparedItem {
  enum class Kind : quint8 { Text, Line, Picture };
  Kind kind = Kind::Text;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = false;
  bool clip = false;  // the text may run past its rectangle
  int font = -1;   // PreparedReport::fonts
  int image = -1;  // PreparedReport::images
  QRectF rect;
  QString text;    // lines separated by '\n'
  double lineHeight = 0;  // each line's height as laid out (0: the painter's own)
  QColor fill;     // invalid: none
  Frame frame;
  QLineF line;
  double lineWidth = 1;
  QColor lineColor;
  QString object;  // the design object's name
};

struct PreparedPage {
  QSizeF sizeMm;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  std::vector<PreparedItem> items;
};

class PreparedReport {
 public:
  QString title;
  std::vector<PreparedPage> pages;
  std::vector<Font> fonts;
  std::vector<QImage> images;

  int pageCount() const { return static_cast<int>(pages.size()); }
  int fontIndex(const Font& f);
  int addImage(const QImage& img);
  void clear();

  // Paints a page; the painter's coordinates must be report units from the paper's corner
  // (see beginPage). Fonts are sized for the painter's device.
  void paintPage(int index, QPainter* p) const;
  // Scales the painter for a device so that one unit is 1/96 inch.
  static void beginPage(QPainter* p);
  // The QFont of a font for a device of that resolution (points scaled to report units).
  static QFont qfont(const Font& f, double deviceDpi);
  // Text metrics of report fonts at 96 per inch, the engine's measure.
  static QFont measureFont(const Font& f);

  // The texts of a page from top to bottom, left to right, one line per row of items
  // (items whose tops are within 2 units share a row), separated by blanks.
  QString pageText(int index) const;

 private:
  QHash<QString, int> fontIndex_;
};

// A text item centred on its rectangle's height, with a thin frame all round if framed:
// the cell of a printed table.
PreparedItem cellText(const QRectF& rect, const QString& s, int font, HAlign h, bool framed);

}  // namespace rpt
