#pragma once
// An HTTP/SOAP peer on loopback for the tests: records every request (method, path,
// headers, body) and answers each with the status and body set beforehand, or stays
// silent, or closes the connection at once.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <vector>

class QTcpSocket;

// The text of the first element of that local name in an XML text; "<missing>" without one.
QString XmlOgesi(const QByteArray& xml, const char* element);

class FakeSoapServer : public QObject {
 public:
  struct Request {
    QByteArray method, path, headers, body;
    // The value of a header, case-insensitive; empty when missing.
    QByteArray header(const QByteArray& name) const;
  };
  // Damla: the headers at once, then the body one byte every damlaMs (a peer that trickles).
  enum class Davranis { Cevapla, Sessiz, Kapat, Damla };

  FakeSoapServer();
  QString url(const char* path) const;
  void reply(int status, const QString& body);
  void reply(int status, const QByteArray& body);
  // A SOAP reply carrying text (escaped) as the result element ("LoginResult").
  void result(const char* element, const QString& text);
  void setDavranis(Davranis d) { davranis_ = d; }
  void setDamlaMs(int ms) { damlaMs_ = ms; }
  // Replies for the next requests in order, before the one set with reply().
  void queueReply(int status, const QByteArray& body) { queue_.push_back({status, body}); }
  // After n answered requests every further request is read, then its connection closed.
  void closeAfter(int n) { closeAfter_ = n; }
  const std::vector<Request>& requests() const { return requests_; }
  quint16 port() const { return server_.serverPort(); }

 private:
  void serve(QTcpSocket* s);
  QTcpServer server_;
  int status_ = 200;
  QByteArray body_;
  Davranis davranis_ = Davranis::Cevapla;
  std::vector<Request> requests_;
  std::vector<std::pair<int, QByteArray>> queue_;
  int closeAfter_ = -1;
  int answered_ = 0;
  int damlaMs_ = 100;
};
