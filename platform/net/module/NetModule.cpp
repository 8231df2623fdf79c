// The Qt Network side of platform/net/Net.h; links Qt only.
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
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

// The thread every HTTP request runs on, with its own event loop: a caller (a job's
// worker, or any thread) only waits for its answer, and no thread's loop is spun for it.
// It holds the one client kept for the program's life (its connections and cookies).
class AgHatti {
 public:
  static AgHatti& instance() {
    static AgHatti* h = [] {
      auto* a = new AgHatti;
      // Ended with the application, before the statics go.
      qAddPostRoutine([] { instance().bitir(); });
      return a;
    }();
    return *h;
  }
  QObject* baglam() const { return ctx_; }
  QNetworkAccessManager& paylasilan() {
    if (!shared_) shared_ = new QNetworkAccessManager(ctx_);
    return *shared_;
  }

 private:
  AgHatti() {
    t_.setObjectName(QStringLiteral("gisemo-net"));
    t_.start();
    ctx_ = new QObject;
    ctx_->moveToThread(&t_);
  }
  void bitir() {
    if (!t_.isRunning()) return;
    QObject* ctx = ctx_;
    QMetaObject::invokeMethod(ctx, [ctx] { delete ctx; }, Qt::BlockingQueuedConnection);
    t_.quit();
    t_.wait();
  }
  QThread t_;
  QObject* ctx_ = nullptr;
  QNetworkAccessManager* shared_ = nullptr;  // lives on t_
};

// One request's answer, filled on the network thread.
struct Bekleyen {
  std::promise<Net::HttpYanit> soz;
  std::atomic<bool> durdur{false};
  // The bytes moved, written on the network thread and read by the waiting caller.
  std::atomic<qint64> yapilan{0}, toplam{-1};
};

// On the network thread: sends the request and fills b when it has ended.
void gonder(const Net::HttpIstek& istek, const std::shared_ptr<Bekleyen>& b) {
  AgHatti& hat = AgHatti::instance();
  QNetworkAccessManager* own = istek.paylasimli ? nullptr : new QNetworkAccessManager(hat.baglam());
  QNetworkAccessManager& client = own ? *own : hat.paylasilan();
  QNetworkRequest request(istek.url);
  for (const auto& h : istek.headers) request.setRawHeader(h.first, h.second);
  if (istek.timeoutMs > 0) request.setTransferTimeout(istek.timeoutMs);
  QNetworkReply* reply = istek.method == "POST"                          ? client.post(request, istek.body)
                         : istek.method == "GET" && istek.body.isEmpty() ? client.get(request)
                                                                         : client.sendCustomRequest(request, istek.method, istek.body);
  // The transfer time-out is restarted by every byte; a peer that trickles would hold
  // the call for good. The deadline ends the whole call.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  auto expired = std::make_shared<bool>(false);
  if (istek.timeoutMs > 0) {
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, expired] {
      *expired = true;
      reply->abort();
    });
    deadline->start(istek.timeoutMs);
  }
  // A stop asked by the caller.
  auto* watch = new QTimer(reply);
  watch->setInterval(20);
  QObject::connect(watch, &QTimer::timeout, reply, [reply, b] {
    if (b->durdur.load()) reply->abort();
  });
  watch->start();
  // Up first (when there is a body), then down.
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [b](qint64 sent, qint64 total) {
    if (total <= 0 || sent >= total) return;
    b->toplam.store(total);
    b->yapilan.store(sent);
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [b](qint64 received, qint64 total) {
    b->toplam.store(total > 0 ? total : -1);
    b->yapilan.store(received);
  });
  if (reply->isFinished()) QMetaObject::invokeMethod(reply, "finished", Qt::QueuedConnection);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, b, expired, own] {
    Net::HttpYanit y;
    y.hata = int(reply->error());
    y.durduruldu = b->durdur.load() && !*expired;
    y.zamanAsimi = !y.durduruldu && (*expired || reply->error() == QNetworkReply::OperationCanceledError ||
                                     reply->error() == QNetworkReply::TimeoutError);
    y.hataMetni = reply->errorString();
    // A reply cut off by a time-out or a stop is no answer, whatever its status line said.
    if (!y.zamanAsimi && !y.durduruldu) {
      y.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      y.body = reply->readAll();
    }
    // The reply goes with its own client; the shared one stays.
    if (own) own->deleteLater();
    else reply->deleteLater();
    b->soz.set_value(std::move(y));
  }, Qt::SingleShotConnection);
}

class Module : public Net::Module {
 public:
  Net::HttpYanit http(const Net::HttpIstek& istek) override {
    auto b = std::make_shared<Bekleyen>();
    std::future<Net::HttpYanit> yanit = b->soz.get_future();
    QMetaObject::invokeMethod(AgHatti::instance().baglam(), [istek, b] { gonder(istek, b); }, Qt::QueuedConnection);
    // The caller's thread only waits: it looks at its stop question now and then, and
    // tells the bytes moved when they changed.
    qint64 told = -1, toldTotal = -2;
    while (yanit.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
      if (istek.durduruldu && !b->durdur.load() && istek.durduruldu()) b->durdur.store(true);
      const qint64 done = b->yapilan.load(), total = b->toplam.load();
      if (istek.ilerleme && (done != told || total != toldTotal)) {
        istek.ilerleme(done, total);
        told = done;
        toldTotal = total;
      }
    }
    return yanit.get();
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

};

}  // namespace

extern "C" __attribute__((visibility("default"))) Net::Module* gisemo_net_module() {
  static Module m;
  return &m;
}
