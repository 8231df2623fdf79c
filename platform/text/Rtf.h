#pragma once
// The rich text of help files written by the Windows programs of the family: a small RTF
// reader and writer of the subset those files use — paragraphs, tabs, line breaks, bold,
// italic and underline. Characters written as \'hh are read in the document's ANSI code
// page (\ansicpgN, 1254 when none is given) and \uN with its \ucN fallback; font, colour,
// style, information, picture and {\*...} groups are skipped. Written files carry every
// non-ASCII character as \uN with the code-page byte after it, so older readers show it too.
#include <QByteArray>

class QTextDocument;

namespace Rtf {

// True when the bytes start as an RTF document ("{\rtf", blanks before it allowed).
bool isRtf(const QByteArray& bytes);
// Replaces the document's text with the RTF's.
void read(const QByteArray& bytes, QTextDocument& doc);
// The document as RTF of the subset above.
QByteArray write(const QTextDocument& doc);

}  // namespace Rtf
