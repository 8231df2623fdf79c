/*
 * Plays the server side of a SOAP call on a loopback port picked by the system. Each connection
 * goes to serve, which gathers bytes until a whole request is there, records it, and then answers
 * from the queued replies or else from the standing one. A test therefore sets replies and
 * behaviour before its call and reads the records afterwards. The work is driven by Qt signals, so
 * the thread that made the object must run its event loop while a client waits.
 */
#include "tests/support/FakeSoapServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

QString XmlOgesi(const QByteArray& xml, const char* element) {
  QXmlStreamReader r(xml);
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(element)) return r.readElementText();
  // Reached only when nothing matched; broken XML fails the test here instead of passing for a
  // missing element.
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  return QStringLiteral("<missing>");
}

QByteArray FakeSoapServer::Request::header(const QByteArray& name) const {
  for (const QByteArray& line : headers.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) return line.mid(colon + 1).trimmed();
  }
  return {};
}

FakeSoapServer::FakeSoapServer() {
  EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
  });
}

QString FakeSoapServer::url(const char* path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
}

void FakeSoapServer::reply(int status, const QString& body) { reply(status, body.toUtf8()); }

void FakeSoapServer::reply(int status, const QByteArray& body) {
  status_ = status;
  body_ = body;
}

// The name must end in the six letters of "Result": "LoginResult" is cut to "Login", which gives
// LoginResponse and LoginResult.
void FakeSoapServer::result(const char* element, const QString& text) {
  reply(200, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1Response "
                            "xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response></soap:Body>"
                            "</soap:Envelope>")
                 .arg(QString::fromLatin1(element).chopped(6), text.toHtmlEscaped()));
}

void FakeSoapServer::serve(QTcpSocket* s) {
  auto buf = std::make_shared<QByteArray>();
  connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  if (davranis_ == Davranis::Kapat) {
    s->abort();
    return;
  }
  connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
    buf->append(s->readAll());
    const qsizetype end = buf->indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buf->left(end);
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n'))
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    // A request may arrive in pieces. With the blank line at 200 and a length of 50, it is
    // complete at 254 bytes; without a length header the body counts as empty.
    if (buf->size() < end + 4 + length) return;
    const QByteArray first = head.left(head.indexOf('\r'));
    requests_.push_back({first.split(' ').value(0), first.split(' ').value(1), head, buf->mid(end + 4, length)});
    if (davranis_ == Davranis::Sessiz) return;
    // The count runs over all connections: with closeAfter(2) the third request is recorded, then
    // cut off. -1 means no limit.
    if (closeAfter_ >= 0 && answered_ >= closeAfter_) {
      s->abort();
      return;
    }
    ++answered_;
    int status = status_;
    QByteArray body = body_;
    if (!queue_.empty()) {
      status = queue_.front().first;
      body = queue_.front().second;
      queue_.erase(queue_.begin());
    }
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    s->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
             "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\n\r\n");
    if (davranis_ != Davranis::Damla) {
      s->write(body);
      s->disconnectFromHost();
      return;
    }
    const QByteArray answer = body;
    // As a child of the socket the timer goes away with it when the client hangs up early.
    auto* drip = new QTimer(s);
    auto at = std::make_shared<qsizetype>(0);
    connect(drip, &QTimer::timeout, s, [s, drip, at, answer] {
      if (*at >= answer.size()) {
        drip->stop();
        s->disconnectFromHost();
        return;
      }
      s->write(answer.mid((*at)++, 1));
    });
    drip->start(damlaMs_);
  });
}
