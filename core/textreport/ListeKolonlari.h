#pragma once
// The column lines of a list layout that a form writes for its grid: the captions, the
// dashes and the detail band. One rule for every writer, so the layouts of the standard
// forms and of the file-report routines read the same.
#include <QList>
#include <QString>
#include <QStringList>

// A column of a grid: field, caption, pixel width, numeric.
struct TSRKolon {
  QString FieldName;
  QString Caption;
  int Width = 0;
  bool Numeric = false;
};

// Three lines: each column's caption cut or padded to its width w, w dashes, and the band
// "{" + the slots "[" + name padded to w - 2 + "]" joined by one blank + "}". w is the pixel
// width / 8, at least the name (with ">", "|" in another language, before a number) and its
// brackets, and 10 for TARIH. The band holds whole slots up to 1000 characters: a column past
// that keeps its caption and dashes but gets no slot (a cut slot would end the layout).
QStringList ListeKolonSatirlari(const QList<TSRKolon>& columns, bool turkish);
