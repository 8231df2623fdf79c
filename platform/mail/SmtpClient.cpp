#include "platform/mail/SmtpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/job/ArkaIs.h"
#include "platform/job/SureBekcisi.h"

#include "platform/net/Sirlar.h"

namespace {

CURL* handle(void* p) { return static_cast<CURL*>(p); }

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool droppedConnection(CURLcode c) {
  return c == CURLE_SEND_ERROR || c == CURLE_RECV_ERROR || c == CURLE_GOT_NOTHING;
}

}  // namespace

SmtpSettings::Tls SmtpSettings::effectiveTls() const {
  if (!user.isEmpty() && (tls == Tls::None || tls == Tls::WhenOffered)) return Tls::Required;
  return tls;
}

SmtpClient::SmtpClient() {
  globalInit();
  curl_ = curl_easy_init();
}

SmtpClient::~SmtpClient() {
  // A call still running ends within its time-out; its handle is never freed under it.
  while (!lock_.al()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (rcpt_) curl_slist_free_all(static_cast<curl_slist*>(rcpt_));
  if (curl_) curl_easy_cleanup(handle(curl_));
  password_.fill('\0');
}

bool SmtpClient::configure(const SmtpSettings& s) {
  IsDenemesi use(lock_, nullptr, SmtpClient::busyText());
  if (!use) return false;
  settings_ = s;
  const bool implicit = s.effectiveTls() == SmtpSettings::Tls::Implicit;
  url_ = (implicit ? QByteArray("smtps://") : QByteArray("smtp://")) + s.host.toUtf8() + ':' + QByteArray::number(s.port);
  user_ = s.user.toUtf8();
  password_.fill('\0');
  password_ = s.password.toUtf8();
  caFile_ = s.caFile.toLocal8Bit();
  connected_ = false;
  freshNext_ = true;
  return true;
}

bool SmtpClient::disconnect() {
  IsDenemesi use(lock_, nullptr, SmtpClient::busyText());
  if (!use) return false;
  // A reset handle forgets its connections: the next call connects again.
  if (curl_) curl_easy_cleanup(handle(curl_));
  curl_ = curl_easy_init();
  connected_ = false;
  freshNext_ = true;
  return true;
}

void SmtpClient::setCommonOptions(bool fresh, long timeoutMs) {
  CURL* h = handle(curl_);
  curl_easy_reset(h);
  curl_easy_setopt(h, CURLOPT_URL, url_.constData());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf_);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
  // The deadline of the whole call, not a stall limit.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  if (!user_.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, user_.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password_.constData());
  }
  long useSsl = CURLUSESSL_NONE;
  switch (settings_.effectiveTls()) {
    case SmtpSettings::Tls::None: useSsl = CURLUSESSL_NONE; break;
    case SmtpSettings::Tls::Implicit: useSsl = CURLUSESSL_ALL; break;
    case SmtpSettings::Tls::Required: useSsl = CURLUSESSL_ALL; break;
    case SmtpSettings::Tls::WhenOffered: useSsl = CURLUSESSL_TRY; break;
  }
  curl_easy_setopt(h, CURLOPT_USE_SSL, useSsl);
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile_.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile_.constData());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &SmtpClient::writeCallback);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  // Only the server's replies are kept (for the error text); what we sent, the login
  // included, is never looked at.
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &SmtpClient::debugCallback);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  // The job running the call shows how much went and stops it when asked.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(
      h, CURLOPT_XFERINFOFUNCTION, +[](void*, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) -> int {
        if (IsDurduruldu()) return 1;
        if (ultotal > 0) IsIlerleme(int(ulnow * 100 / ultotal));
        return 0;
      });
}

bool SmtpClient::perform(bool fresh, QString* error, bool* reused) {
  errbuf_[0] = '\0';
  lastReply_.clear();
  const CURLcode c = curl_easy_perform(handle(curl_));
  lastCode_ = c;
  long connects = 0;
  curl_easy_getinfo(handle(curl_), CURLINFO_NUM_CONNECTS, &connects);
  if (reused) *reused = !fresh && connects == 0;
  if (c == CURLE_OK) return true;
  if (error) *error = errorText(c);
  return false;
}

bool SmtpClient::connect(QString* error) {
  IsDenemesi use(lock_, error, SmtpClient::busyText());
  if (!use) return false;
  if (!curl_) {
    if (error) *error = QStringLiteral("SMTP istemcisi başlatılamadı");
    return false;
  }
  setCommonOptions(true, settings_.timeoutMs);
  curl_easy_setopt(handle(curl_), CURLOPT_CUSTOMREQUEST, "NOOP");
  connected_ = perform(true, error, nullptr);
  freshNext_ = !connected_;
  return connected_;
}

bool SmtpClient::send(const QString& from, const QStringList& recipients, const QByteArray& message, QString* error) {
  IsDenemesi use(lock_, error, SmtpClient::busyText());
  if (!use) return false;
  const auto started = std::chrono::steady_clock::now();
  if (!curl_) {
    if (error) *error = QStringLiteral("SMTP istemcisi başlatılamadı");
    return false;
  }
  if (rcpt_) curl_slist_free_all(static_cast<curl_slist*>(rcpt_));
  curl_slist* list = nullptr;
  for (const QString& r : recipients) list = curl_slist_append(list, ('<' + r.toUtf8() + '>').constData());
  rcpt_ = list;
  from_ = '<' + from.toUtf8() + '>';

  auto attempt = [&](bool fresh, bool* reused) {
    // A second try gets what is left of the one deadline.
    const long left = settings_.timeoutMs -
                      long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    if (left <= 0) {
      lastCode_ = CURLE_OPERATION_TIMEDOUT;
      if (error) *error = errorText(lastCode_);
      return false;
    }
    setCommonOptions(fresh, left);
    CURL* h = handle(curl_);
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from_.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, list);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &SmtpClient::readCallback);
    curl_easy_setopt(h, CURLOPT_READDATA, this);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    upload_ = message;
    uploadPos_ = 0;
    return perform(fresh, error, reused);
  };
  const bool fresh = freshNext_;
  bool reused = false;
  bool ok = attempt(fresh, &reused);
  // A connection that died while it lay idle: the mail goes out once more on a new one.
  if (!ok && reused && droppedConnection(static_cast<CURLcode>(lastCode_))) ok = attempt(true, nullptr);
  upload_.clear();
  connected_ = ok;
  freshNext_ = !ok;
  return ok;
}

QString SmtpClient::errorText(int code) const {
  QString text = QString::fromUtf8(errbuf_).trimmed();
  if (code == CURLE_ABORTED_BY_CALLBACK) text = QStringLiteral("İşlem durduruldu.");
  if (code == CURLE_OPERATION_TIMEDOUT) {
    // Which limit ran out: the connect's, or the call's once connected.
    curl_off_t connected = 0;
    curl_easy_getinfo(handle(curl_), CURLINFO_CONNECT_TIME_T, &connected);
    text = ZamanAsimiMetni(connected > 0 ? settings_.timeoutMs : settings_.connectTimeoutMs);
  }
  if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
  const QString reply = Net::sirlariTemizle(QString::fromUtf8(lastReply_).trimmed(), {settings_.password}).left(200);
  if (!reply.isEmpty() && !text.contains(reply)) text += QStringLiteral(" (Sunucu: %1)").arg(reply);
  // Belt and braces: the texts come from curl and the server, neither of which has the
  // password, but it must never reach a box or a log even if one echoed it.
  return Net::sirlariTemizle(text, {settings_.password});
}

size_t SmtpClient::readCallback(char* buffer, size_t size, size_t n, void* self) {
  auto* c = static_cast<SmtpClient*>(self);
  const qsizetype left = c->upload_.size() - c->uploadPos_;
  const qsizetype chunk = qMin<qsizetype>(left, static_cast<qsizetype>(size * n));
  if (chunk > 0) std::memcpy(buffer, c->upload_.constData() + c->uploadPos_, static_cast<size_t>(chunk));
  c->uploadPos_ += chunk;
  return static_cast<size_t>(chunk);
}

size_t SmtpClient::writeCallback(char*, size_t size, size_t n, void*) { return size * n; }

int SmtpClient::debugCallback(void*, int type, char* data, size_t size, void* self) {
  if (type != CURLINFO_HEADER_IN) return 0;
  QByteArray line(data, static_cast<qsizetype>(size));
  line = line.trimmed();
  // Kept whole, cut only once scrubbed: a cut through an echoed password
  // would hide it from the scrubber.
  if (!line.isEmpty()) static_cast<SmtpClient*>(self)->lastReply_ = line.left(4096);
  return 0;
}
