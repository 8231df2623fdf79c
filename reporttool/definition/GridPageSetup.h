#pragma once
// The page setup of a report's grid printout (kept in PAGEDESIGN): paper, orientation,
// margins and header/footer distances in thousandths of a millimetre, the header and
// footer texts, shading and title. Stored as a small INI text of our own.
#include <QByteArray>
#include <QSizeF>
#include <QString>

struct GridPrintOptions;

class GridPageSetup {
 public:
  QSizeF PaperMm{210, 297};  // portrait size
  bool Landscape = true;
  int MarginLeft = 8000, MarginTop = 8000, MarginRight = 8000, MarginBottom = 8000;
  int Header = 6350, Footer = 6350;
  QString HeaderLeft, HeaderCenter, HeaderRight;
  QString FooterLeft, FooterCenter, FooterRight;
  bool Shading = true;
  QString Title;

  QByteArray Save() const;
  // False (and nothing changed) for a text that holds no page setup.
  bool Load(const QByteArray& text);
  // The grid printout's options; an empty title gives the report's.
  GridPrintOptions PrintOptions() const;

  friend bool operator==(const GridPageSetup&, const GridPageSetup&) = default;
};
