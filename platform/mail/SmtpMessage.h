#pragma once
// An Internet mail message as we send it over SMTP: the headers and MIME parts written by
// us (RFC 5322, 2045-2047, 2231), UTF-8 throughout. Every text that reaches a header is
// encoded, so a line break in a subject or a name can never start a header of its own;
// an address with a line break is refused.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct SmtpMessage {
  QString fromAddress;
  QString fromName;
  QStringList to;
  QStringList cc;
  QString subject;
  QString body;
  bool html = false;
  QString attachment;  // path of the one attached file; empty: none

  // The address list as a person types it: split at ',' and ';', blanks around removed,
  // empty entries dropped. An entry that is not a plain address (one '@' with text on
  // both sides, no blanks, line breaks, '<', '>', quotes or commas) gives false and names
  // it in *error.
  static bool splitAddresses(const QString& text, QStringList* out, QString* error);
  static bool addressValid(const QString& address);

  // A header text: as it stands when it is printable ASCII, else RFC 2047 encoded words
  // (UTF-8, base64) folded to lines under 78 characters.
  static QByteArray encodeHeaderText(const QString& text);

  // The whole message with CRLF line ends. Without an attachment a single text part,
  // with one multipart/mixed of the text and the file. False with *error when an address
  // is invalid or the attachment cannot be read.
  bool build(QByteArray* out, QString* error, const QDateTime& date = QDateTime::currentDateTime()) const;
  // Envelope recipients: every To and Cc address.
  QStringList recipients() const { return to + cc; }
};
