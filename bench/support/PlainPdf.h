#pragma once
// The baseline of the report cases: the texts of a prepared report drawn by a plain
// QPainter at the same places, with the same fonts, into a PDF (an A4 portrait page per
// page of the report), so a ratio is the engine's cost over drawing alone.
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/PreparedReport.h"

class PlainPdf {
 public:
  explicit PlainPdf(const rpt::PreparedReport& pr);
  void write(const QString& file) const;

 private:
  struct Text {
    QRectF rect;
    int font;
    int flags;
    QString text;
  };
  std::vector<std::vector<Text>> pages_;
  std::vector<rpt::Font> fonts_;
};
