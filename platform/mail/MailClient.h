#pragma once
// Hands a message with attachments to the user's mail program, which opens it for review
// (in place of the Windows mail interface). The desk's default client is xdg-email, run
// with an argument list; tests install a client that records what would have been sent.
#include <QString>
#include <QStringList>

struct MailMessage {
  QString subject;
  QString body;
  QStringList attachments;  // file paths
  QString senderName;
  QString senderAddress;
  QStringList recipients;   // addresses
};

class MailClient {
 public:
  virtual ~MailClient() = default;
  // 0 when the mail program took the message; otherwise an error code with *error.
  virtual int send(const MailMessage& m, QString* error) = 0;

  static MailClient& instance();
  // nullptr restores the default client. The caller keeps ownership.
  static void install(MailClient* client);
};

class XdgEmailClient : public MailClient {
 public:
  int send(const MailMessage& m, QString* error) override;
  // "--utf8 --subject S --body B --attach F ... rcpt ...". An address that begins with '-'
  // or holds blanks or line breaks is refused (it would read as an option).
  static bool arguments(const MailMessage& m, QStringList* args, QString* error);

  QString program = QStringLiteral("xdg-email");
  int timeoutMs = 60000;
};
