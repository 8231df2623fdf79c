// The Qt Network side of platform/net/Net.h; links Qt only.
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include "platform/net/Net.h"

namespace {

class Soket : public Net::Soket {
 public:
  bool baglan(const QString& host, quint16 port, int ms) override {
    s_.connectToHost(host, port);
    return s_.waitForConnected(ms);
  }
  bool zamanAsimi() const override { return s_.error() == QAbstractSocket::SocketTimeoutError; }
  bool yaz(const QByteArray& bytes, int ms) override {
    qint64 at = 0;
    while (at < bytes.size()) {
      const qint64 n = s_.write(bytes.constData() + at, bytes.size() - at);
      if (n < 0) return false;
      at += n;
      while (s_.bytesToWrite() > 0)
        if (!s_.waitForBytesWritten(ms)) return false;
    }
    return true;
  }
  bool okunacakBekle(int ms) override { return s_.waitForReadyRead(ms); }
  bool bagli() const override { return s_.state() == QAbstractSocket::ConnectedState; }
  bool kapat(int ms) override {
    s_.disconnectFromHost();
    return s_.state() == QAbstractSocket::UnconnectedState || s_.waitForDisconnected(ms);
  }
  void kes() override { s_.abort(); }
  QString hataMetni() const override { return s_.errorString(); }

 private:
  QTcpSocket s_;
};

class Module : public Net::Module {
 public:
  Net::HttpYanit http(const Net::HttpIstek& istek) override {
    QNetworkAccessManager own;
    QNetworkAccessManager& client = istek.paylasimli ? shared() : own;
    QNetworkRequest request(istek.url);
    for (const auto& h : istek.headers) request.setRawHeader(h.first, h.second);
    if (istek.timeoutMs > 0) request.setTransferTimeout(istek.timeoutMs);
    std::unique_ptr<QNetworkReply> reply(
        istek.method == "POST"                          ? client.post(request, istek.body)
        : istek.method == "GET" && istek.body.isEmpty() ? client.get(request)
                                                        : client.sendCustomRequest(request, istek.method, istek.body));
    // The transfer time-out is restarted by every byte; a peer that trickles would hold
    // the call for good. The deadline ends the whole call.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool expired = false;
    if (istek.timeoutMs > 0) {
      QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        expired = true;
        reply->abort();
      });
      deadline.start(istek.timeoutMs);
    }
    while (!reply->isFinished())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    deadline.stop();
    Net::HttpYanit y;
    y.hata = int(reply->error());
    y.zamanAsimi = expired || reply->error() == QNetworkReply::OperationCanceledError ||
                   reply->error() == QNetworkReply::TimeoutError;
    y.hataMetni = reply->errorString();
    // A reply cut off by a time-out is no answer, whatever its status line said.
    if (!y.zamanAsimi) {
      y.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      y.body = reply->readAll();
    }
    return y;
  }
  std::unique_ptr<Net::Soket> yeniSoket() override { return std::make_unique<Soket>(); }
  int erisilebilirlik() override {
    if (QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend()) {
      const auto r = QNetworkInformation::instance()->reachability();
      if (r != QNetworkInformation::Reachability::Unknown)
        return r != QNetworkInformation::Reachability::Disconnected ? 1 : 0;
    }
    return -1;
  }

 private:
  // The one client kept for the application's life (its connections reused).
  static QNetworkAccessManager& shared() {
    static QPointer<QNetworkAccessManager> ag;
    if (!ag) ag = new QNetworkAccessManager(QCoreApplication::instance());
    return *ag;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) Net::Module* gisemo_net_module() {
  static Module m;
  return &m;
}
