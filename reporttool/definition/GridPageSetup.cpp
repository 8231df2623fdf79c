/*
 * Turns a page setup into INI text, reads it back, and translates it into the options of the grid
 * printout. Save and Load share one section and the same key names, so a key renamed in one must
 * be renamed in the other or the stored value is lost. Load fills a fresh object and replaces this
 * one only at the end. PrintOptions changes nothing here; it converts thousandths of a millimetre
 * to millimetres.
 */
#include "reporttool/definition/GridPageSetup.h"

#include "platform/grid/GridPrintWriter.h"
#include "reporttool/definition/MemIni.h"

namespace {
const QString kSection = QStringLiteral("PageSetup");
}

QByteArray GridPageSetup::Save() const {
  MemIni ini;
  ini.WriteString(kSection, QStringLiteral("PaperWidth"), QString::number(PaperMm.width()));
  ini.WriteString(kSection, QStringLiteral("PaperHeight"), QString::number(PaperMm.height()));
  ini.WriteBool(kSection, QStringLiteral("Landscape"), Landscape);
  ini.WriteInteger(kSection, QStringLiteral("MarginLeft"), MarginLeft);
  ini.WriteInteger(kSection, QStringLiteral("MarginTop"), MarginTop);
  ini.WriteInteger(kSection, QStringLiteral("MarginRight"), MarginRight);
  ini.WriteInteger(kSection, QStringLiteral("MarginBottom"), MarginBottom);
  ini.WriteInteger(kSection, QStringLiteral("Header"), Header);
  ini.WriteInteger(kSection, QStringLiteral("Footer"), Footer);
  ini.WriteString(kSection, QStringLiteral("HeaderLeft"), HeaderLeft);
  ini.WriteString(kSection, QStringLiteral("HeaderCenter"), HeaderCenter);
  ini.WriteString(kSection, QStringLiteral("HeaderRight"), HeaderRight);
  ini.WriteString(kSection, QStringLiteral("FooterLeft"), FooterLeft);
  ini.WriteString(kSection, QStringLiteral("FooterCenter"), FooterCenter);
  ini.WriteString(kSection, QStringLiteral("FooterRight"), FooterRight);
  ini.WriteBool(kSection, QStringLiteral("Shading"), Shading);
  ini.WriteString(kSection, QStringLiteral("Title"), Title);
  return ini.Text();
}

bool GridPageSetup::Load(const QByteArray& text) {
  MemIni ini;
  ini.SetText(text);
  // Leaves before any member is touched, so the caller keeps its current setup when the text is
  // something else.
  if (!ini.SectionExists(kSection)) return false;
  // Starting from the class defaults means that a missing number or switch gets its default, such
  // as 8000 for a margin, and not the value this object held before.
  GridPageSetup p;
  bool okW = false, okH = false;
  const double w = ini.ReadString(kSection, QStringLiteral("PaperWidth")).toDouble(&okW);
  const double h = ini.ReadString(kSection, QStringLiteral("PaperHeight")).toDouble(&okH);
  // Width and height are taken only as a pair. With a width of 148 and a height of 0 or an
  // unreadable one, the paper stays 210 x 297 instead of mixing two sizes.
  if (okW && okH && w > 0 && h > 0) p.PaperMm = QSizeF(w, h);
  p.Landscape = ini.ReadBool(kSection, QStringLiteral("Landscape"), p.Landscape);
  p.MarginLeft = ini.ReadInteger(kSection, QStringLiteral("MarginLeft"), p.MarginLeft);
  p.MarginTop = ini.ReadInteger(kSection, QStringLiteral("MarginTop"), p.MarginTop);
  p.MarginRight = ini.ReadInteger(kSection, QStringLiteral("MarginRight"), p.MarginRight);
  p.MarginBottom = ini.ReadInteger(kSection, QStringLiteral("MarginBottom"), p.MarginBottom);
  p.Header = ini.ReadInteger(kSection, QStringLiteral("Header"), p.Header);
  p.Footer = ini.ReadInteger(kSection, QStringLiteral("Footer"), p.Footer);
  // The texts are read without a default, so a missing key gives an empty text.
  p.HeaderLeft = ini.ReadString(kSection, QStringLiteral("HeaderLeft"));
  p.HeaderCenter = ini.ReadString(kSection, QStringLiteral("HeaderCenter"));
  p.HeaderRight = ini.ReadString(kSection, QStringLiteral("HeaderRight"));
  p.FooterLeft = ini.ReadString(kSection, QStringLiteral("FooterLeft"));
  p.FooterCenter = ini.ReadString(kSection, QStringLiteral("FooterCenter"));
  p.FooterRight = ini.ReadString(kSection, QStringLiteral("FooterRight"));
  p.Shading = ini.ReadBool(kSection, QStringLiteral("Shading"), p.Shading);
  p.Title = ini.ReadString(kSection, QStringLiteral("Title"));
  *this = p;
  return true;
}

GridPrintOptions GridPageSetup::PrintOptions() const {
  GridPrintOptions o;
  o.paperMm = PaperMm;
  o.landscape = Landscape;
  // The divisor is a floating-point number to keep fractions: 8000 gives 8.0 mm and 12700 gives
  // 12.7 mm, where an integer division would cut the latter to 12.
  o.marginLeftMm = MarginLeft / 1000.0;
  o.marginTopMm = MarginTop / 1000.0;
  o.marginRightMm = MarginRight / 1000.0;
  o.marginBottomMm = MarginBottom / 1000.0;
  // The single margin value follows the left margin.
  o.marginMm = o.marginLeftMm;
  o.headerLeft = HeaderLeft;
  o.headerCenter = HeaderCenter;
  o.headerRight = HeaderRight;
  o.footerLeft = FooterLeft;
  o.footerCenter = FooterCenter;
  o.footerRight = FooterRight;
  return o;
}
