#pragma once
// The addresses the phone book opens from a row's data. A stored value never chooses what
// runs: a web address is only ever http or https, a mail address is checked before it
// goes into a mailto: address, and every part of that address is percent-encoded.
#include <QString>
#include <QStringList>
#include <QUrl>

// The row's WEB value as an http/https address ("http://" added when it names no scheme).
// An invalid QUrl, with *why set, for anything else (file:, javascript:, a path).
QUrl RehberWebAdresi(const QString& value, QString* why = nullptr);
// An address fit for a mailto: list: one "@" between a local part and a domain, and none
// of "?", "&", ",", ";", "%", "<", ">", quotes, blanks or line breaks.
bool RehberEpostaGecerli(const QString& address);
// "mailto:" + the addresses joined by "," (RFC 6068) + "?body=" + body when body is not
// empty. An invalid QUrl, with *why naming the address, when one is not fit.
QUrl RehberMailAdresi(const QStringList& addresses, const QString& body = {}, QString* why = nullptr);
