#pragma once
// A field slot of a text layout: "[" ... "]" with its marks. The printed value takes the
// slot's exact width, so the layout's columns stay where they are drawn.
#include <QChar>
#include <QList>
#include <QString>

struct TYuva {
  int bas = 0;       // index of "[" in the line
  int genislik = 0;  // "[" through "]"
  QString ic;        // the text between the brackets, blanks kept
  QChar c1, c2, c3;  // first three characters inside (blank when missing)
  QString sade;      // ic without blanks, "*M" and "/M"
  bool carpM = false, bolM = false;  // "*M": times a million, "/M": divided by a million

  // The name after the leading marks of `markLength` characters, each further ":"
  // removed with the character after it.
  QString adi(int markLength) const;
};

// The slots of a line from the left. A "]" before any "[" is text; a "[" without its
// "]" ends the search.
QList<TYuva> YuvalariBul(const QString& line);

// Horizontal place of a value in its slot.
enum class THiza { Sol, Sag, Orta };

// The value fitted to width: brackets become blanks, a longer value is cut, a shorter
// one padded (centred: the larger half of the free width in front).
QString YuvayaSigdir(QString value, int width, THiza hiza);
// The same written over line's characters at..at + width (the slot), in place.
void YuvayaYaz(QString& line, qsizetype at, int width, QStringView value, THiza hiza);
