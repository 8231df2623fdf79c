#pragma once
// The one scrubber of a peer's secrets. A text that came from a peer (a reply, a fault, a
// server's line, a library's error that quotes the request) is passed through it before it
// is shown, raised or logged: a server that echoes what it was sent must not put the
// password or the key it was given into a box, an exception or a log.
#include <QString>
#include <QStringList>

namespace Net {

// What stands where a secret was.
inline constexpr char kSirMaskesi[] = "*****";

// text with every secret taken out in each form a peer may echo it in: as it is, as XML or
// HTML text (named, decimal and hexadecimal character references), percent-encoded (a
// blank also as "+", hex digits in either case), JSON-escaped ("\u00e7", "\""), any
// mixture of these, and inside a base64 token (standard or URL alphabet, at any
// alignment: the whole token goes, since it may carry "user:password"). Secrets shorter
// than three characters are left alone: they would match everywhere and hide nothing.
QString sirlariTemizle(const QString& text, const QStringList& secrets);

}  // namespace Net
