/*
 * Wraps one curl easy handle as an FTP client that does one thing at a time. A public operation
 * takes the lock or fails as busy, checks its paths, calls reset() for fresh options, adds its own
 * and runs perform(). That sorts the outcome into connected_, notFound_ and timedOut_, which
 * errorText() and listele() read afterwards. ayarla() has to succeed first, since it builds the
 * base address and the login. While a transfer runs, curl's progress callback updates aktarilan
 * and watches iptal and the deadline.
 */
#include "services/ftp/FtpIstemcisi.h"

#include <curl/curl.h>

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>
#include <thread>

#include "platform/job/ArkaIs.h"
#include "platform/job/SureBekcisi.h"

#include "platform/net/Sirlar.h"

namespace {

CURL* handle(void* p) { return static_cast<CURL*>(p); }

// curl's global set-up must come before the first handle and run once, even when clients are
// created on several threads.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t toFile(char* data, size_t size, size_t n, void* file) {
  auto* f = static_cast<QFile*>(file);
  // Returning anything but the full count tells curl the write failed, so a full disk ends the
  // transfer with an error.
  return f->write(data, static_cast<qint64>(size * n)) == static_cast<qint64>(size * n) ? size * n : 0;
}

size_t toBuffer(char* data, size_t size, size_t n, void* buffer) {
  static_cast<QByteArray*>(buffer)->append(data, static_cast<qsizetype>(size * n));
  return size * n;
}

size_t fromFile(char* data, size_t size, size_t n, void* file) {
  const qint64 got = static_cast<QFile*>(file)->read(data, static_cast<qint64>(size * n));
  // Zero tells curl the file has ended, so a read error needs the separate abort code; otherwise a
  // cut file would pass as complete.
  return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
}

// Without a write function curl prints received data to standard output.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// A path that stays below the login folder and makes no second command line.
bool safePath(const QString& path) {
  if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n')) || path.contains(QChar(0))) return false;
  // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
  for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (s == QLatin1String("..") || s == QLatin1String(".")) return false;
  return true;
}

// Codes after which the session cannot be relied on. perform() then clears connected_, which also
// keeps listele() from trying its second listing form.
bool connectionLost(int code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
      return true;
    default:
      return false;
  }
}

}  // namespace

// One value shared by all clients, in milliseconds; a caller changes it through the returned
// reference.
int& FtpIstemcisi::ZamanAsimiMs() {
  static int ms = 15000;
  return ms;
}

FtpIstemcisi::FtpIstemcisi() {
  globalInit();
  curl_ = curl_easy_init();
}

FtpIstemcisi::~FtpIstemcisi() {
  // A call still running is stopped and waited for: its handle is never freed under it.
  iptal = true;
  while (!kilit_.al()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Reached only with the lock held, so no call is still using the handle.
  if (curl_) curl_easy_cleanup(handle(curl_));
  password_.fill('\0');
}

bool FtpIstemcisi::ayarla(const FtpBaglantiAyarlari& s, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  // Drops the old session first, or the next call could go on over a connection made with the
  // earlier settings.
  kapatIc();
  settings_ = s;
  QString host = s.host.trimmed();
  int port = 21;
  static const QRegularExpression withPort(QStringLiteral("^(.+):(\\d{1,5})$"));
  // "host:2121" gives host and port 2121; without a port 21 stays. Five digits can exceed the
  // range, so 70000 matches here and is refused below.
  if (const auto m = withPort.match(host); m.hasMatch()) {
    host = m.captured(1);
    port = m.captured(2).toInt();
  }
  QUrl u;
  u.setScheme(QStringLiteral("ftp"));
  u.setHost(host, QUrl::StrictMode);
  u.setPort(port);
  u.setPath(QStringLiteral("/"));
  if (host.isEmpty() || !u.isValid() || u.host().isEmpty() || port <= 0 || port > 65535) {
    if (error) *error = QStringLiteral("Geçersiz FTP sunucusu: ") + host;
    // An empty base makes baglan() refuse instead of reaching the server set before.
    base_.clear();
    return false;
  }
  base_ = u.toEncoded();
  user_ = s.user.toUtf8();
  password_.fill('\0');
  password_ = s.password.toUtf8();
  return true;
}

bool FtpIstemcisi::kapat() {
  IsDenemesi k(kilit_, nullptr, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  kapatIc();
  return true;
}

// Does not take the lock itself; ayarla() and kapat() already hold it when they call.
void FtpIstemcisi::kapatIc() {
  // A fresh handle forgets its connection: the next call logs in again.
  if (curl_) curl_easy_cleanup(handle(curl_));
  curl_ = curl_easy_init();
  connected_ = false;
}

// Allows the base time-out plus the time the size needs at AsgariHiz bytes a second. With the
// default 15000 ms, a file of ten times AsgariHiz bytes gets 15000 + 10000 = 25000 ms. An unknown
// size, given as 0, gets the base time alone. The steady clock keeps changes of the system time
// out of it.
bool FtpIstemcisi::sureDoldu(qint64 total) const {
  qint64 ms = ZamanAsimiMs();
  if (total > 0) ms += total * 1000 / AsgariHiz;
  return std::chrono::steady_clock::now() - started_ > std::chrono::milliseconds(ms);
}

QByteArray FtpIstemcisi::url(const QString& path, bool folder) const {
  QByteArray out = base_;
  QByteArrayList parts;
  // Segments are encoded one by one so the slashes between them survive: "a b/c#.txt" becomes
  // "a%20b/c%23.txt".
  for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) parts << QUrl::toPercentEncoding(s);
  out += parts.join('/');
  // The closing slash makes curl take the address as a folder. An empty path needs none, as the
  // base already ends in one.
  if (folder && !parts.isEmpty()) out += '/';
  return out;
}

// Must run before an operation sets its own options or bilinenBoyut_, because it clears them. It
// also starts the clock that sureDoldu() measures by. It leaves iptal alone, so while that stays
// set the next transfer is stopped too.
void FtpIstemcisi::reset() {
  CURL* h = handle(curl_);
  // Keeps the open connection; only the options go.
  curl_easy_reset(h);
  errbuf_[0] = '\0';
  lastReply_.clear();
  notFound_ = false;
  timedOut_ = false;
  bilinenBoyut_ = 0;
  started_ = std::chrono::steady_clock::now();
  aktarilan = 0;
  // Rounded up to whole seconds and at least 1: 1500 ms gives 2. A zero would switch the stall
  // limit off.
  const long secs = qMax(1, (ZamanAsimiMs() + 999) / 1000);
  // Keeps curl from using signals for its time-outs, which does not go together with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf_);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(h, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ZamanAsimiMs()));
  // Commands (login, rename, folders, listings) end within the time-out; a file's transfer
  // is held to its deadline by the progress callback below.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(ZamanAsimiMs()));
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, secs);
  // A transfer that moves nothing for that long is a lost connection.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, secs);
  curl_easy_setopt(h, CURLOPT_USERNAME, user_.constData());
  curl_easy_setopt(h, CURLOPT_PASSWORD, password_.constData());
  // With tlsZorunlu the call fails if the server offers no TLS; otherwise curl goes on without
  // encryption.
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(settings_.tlsZorunlu ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_FTP_SSL_CCC, static_cast<long>(CURLFTPSSL_CCC_NONE));
  curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &discard);
  // curl skips the progress callback unless this is set to 0.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(
      h, CURLOPT_XFERINFOFUNCTION,
      +[](void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) -> int {
        auto* c = static_cast<FtpIstemcisi*>(self);
        c->aktarilan = static_cast<qint64>(dlnow + ulnow);
        if (c->iptal || IsDurduruldu()) return 1;
        // An upload sets its size beforehand; a download relies on what curl reports, which is 0
        // while unknown.
        const qint64 boyut = c->bilinenBoyut_ > 0 ? c->bilinenBoyut_ : static_cast<qint64>(dltotal);
        // The size test avoids a division by zero. 30 of 120 bytes reports 25, and the cap holds
        // the figure at 100.
        if (boyut > 0) IsIlerleme(int(qMin<qint64>(100, c->aktarilan * 100 / boyut)));
        // The stall limits above restart with every byte; this one does not.
        if (c->sureDoldu(c->bilinenBoyut_ > 0 ? c->bilinenBoyut_ : static_cast<qint64>(dltotal))) {
          // Returning 1 gives the same curl code as a cancel by the user; this flag is how
          // perform() and errorText() tell the two apart.
          c->timedOut_ = true;
          return 1;
        }
        return 0;
      });
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(
      h, CURLOPT_DEBUGFUNCTION, +[](CURL*, curl_infotype type, char* data, size_t size, void* self) -> int {
        // Only the server's replies are kept. Outgoing commands pass through here too, and one of
        // them carries the password.
        if (type != CURLINFO_HEADER_IN) return 0;
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
        // Kept whole, cut only once scrubbed: a cut through an echoed password
        // would hide it from the scrubber.
        if (!line.isEmpty()) static_cast<FtpIstemcisi*>(self)->lastReply_ = line.left(4096);
        return 0;
      });
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
  // The debug function gets called only in verbose mode.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
}

bool FtpIstemcisi::perform(QString* error) {
  CURL* h = handle(curl_);
  const CURLcode rc = curl_easy_perform(h);
  long reply = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  if (rc == CURLE_OK) {
    connected_ = true;
    return true;
  }
  if (rc == CURLE_OPERATION_TIMEDOUT) timedOut_ = true;
  // FTP uses 550 when a file or folder is unavailable, so it counts as not found even if curl
  // gives a different code. A time-out takes precedence.
  notFound_ = !timedOut_ && (rc == CURLE_REMOTE_FILE_NOT_FOUND || reply == 550);
  // A cancel by the user leaves connected_ as it was.
  if (connectionLost(rc) || timedOut_) connected_ = false;
  if (error) *error = errorText(rc);
  return false;
}

QString FtpIstemcisi::errorText(int code) const {
  QString text;
  // The time-out is tested before the abort code, because a passed deadline also ends in that
  // code.
  if (timedOut_) {
    text = ZamanAsimiMetni(ZamanAsimiMs());
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    text = QStringLiteral("İptal edildi");
  } else {
    text = QString::fromUtf8(errbuf_).trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    const QString reply = Net::sirlariTemizle(QString::fromUtf8(lastReply_).trimmed(), {settings_.password}).left(200);
    // curl's own text may already quote the reply, which is then not added a second time.
    if (!reply.isEmpty() && !text.contains(reply)) text += QStringLiteral(" (Sunucu: %1)").arg(reply);
    if (notFound_) text = DosyaYokMetni() + QStringLiteral(" (") + text + QLatin1Char(')');
  }
  // Neither curl nor the server has a reason to echo the password; should one, it still
  // reaches no memo, box or log.
  return Net::sirlariTemizle(text, {settings_.password});
}

bool FtpIstemcisi::baglan(QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  if (base_.isEmpty()) {
    if (error) *error = QStringLiteral("FTP sunucusu ayarlanmamış");
    return false;
  }
  reset();
  CURL* h = handle(curl_);
  const QByteArray u = url(QString(), true);
  curl_easy_setopt(h, CURLOPT_URL, u.constData());
  // Asking for no body on the login folder makes curl connect and log in without fetching a
  // listing.
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  return perform(error);
}

bool FtpIstemcisi::indir(const QString& remote, const QString& localFile, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  if (!safePath(remote)) {
    if (error) *error = QStringLiteral("Geçersiz uzak dosya adı: ") + remote;
    return false;
  }
  QFile f(localFile);
  // The earlier content of the local file is gone from here on, and a failed transfer leaves
  // behind whatever had arrived.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("Yerel dosya yazılamıyor: ") + f.errorString();
    return false;
  }
  reset();
  CURL* h = handle(curl_);
  // Lifts the overall limit set by reset(), which would cut off a large file; the progress
  // callback holds the deadline instead.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 0L);
  const QByteArray u = url(remote, false);
  curl_easy_setopt(h, CURLOPT_URL, u.constData());
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &toFile);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &f);
  const bool ok = perform(error);
  f.close();
  // Closing writes out what was still buffered, so a late write error shows up only now, after
  // curl has reported success.
  if (ok && f.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("Yerel dosya yazılamıyor: ") + f.errorString();
    return false;
  }
  return ok;
}

bool FtpIstemcisi::yukle(const QString& localFile, const QString& remote, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  if (!safePath(remote)) {
    if (error) *error = QStringLiteral("Geçersiz uzak dosya adı: ") + remote;
    return false;
  }
  QFile f(localFile);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Yerel dosya okunamıyor: ") + localFile;
    return false;
  }
  reset();
  CURL* h = handle(curl_);
  // Set after reset(), which zeroes it. The progress callback takes both the percentage and the
  // deadline from it.
  bilinenBoyut_ = f.size();
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 0L);
  const QByteArray u = url(remote, false);
  curl_easy_setopt(h, CURLOPT_URL, u.constData());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
  // Creates the missing folders of the remote path, so uploads need no klasorYap() before them.
  curl_easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  curl_easy_setopt(h, CURLOPT_READFUNCTION, &fromFile);
  curl_easy_setopt(h, CURLOPT_READDATA, &f);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
  return perform(error);
}

bool FtpIstemcisi::yenidenAdlandir(const QString& from, const QString& to, bool ignoreErrors, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  if (!safePath(from) || !safePath(to)) {
    if (error) *error = QStringLiteral("Geçersiz uzak dosya adı");
    return false;
  }
  // A failed quote command makes curl drop the connection; "*" lets it go on instead.
  const QByteArray mark = ignoreErrors ? "*" : "";
  // RNTO must directly follow its RNFR, so both go in one list. With ignoreErrors a refusal by the
  // server still returns true, so the result does not prove the rename.
  return komutlar({mark + "RNFR " + from.toUtf8(), mark + "RNTO " + to.toUtf8()}, error);
}

// Expects the caller to hold the lock and to have checked the paths, since the commands are sent
// as they are.
bool FtpIstemcisi::komutlar(const QList<QByteArray>& commands, QString* error) {
  reset();
  CURL* h = handle(curl_);
  curl_slist* cmds = nullptr;
  for (const QByteArray& c : commands) cmds = curl_slist_append(cmds, c.constData());
  const QByteArray u = url(QString(), true);
  curl_easy_setopt(h, CURLOPT_URL, u.constData());
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h, CURLOPT_QUOTE, cmds);
  const bool ok = perform(error);
  // curl keeps only the pointer to the list, so the option is cleared before the list is freed.
  curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(cmds);
  return ok;
}

bool FtpIstemcisi::klasorYap(const QString& path, bool ignoreErrors, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  // safePath() accepts an empty path, so that case is refused separately.
  if (!safePath(path) || path.isEmpty()) {
    if (error) *error = QStringLiteral("Geçersiz klasör adı: ") + path;
    return false;
  }
  // A leading "*" lets curl go on when the server refuses (the folder is there).
  return komutlar({QByteArray(ignoreErrors ? "*MKD " : "MKD ") + path.toUtf8()}, error);
}

// The list is emptied first, so a failed call leaves no old entries. The error text counts only
// when the result is false: a refused MLSD may fill it although the second form then succeeds.
bool FtpIstemcisi::listele(const QString& folder, QList<FtpGirdi>* out, QString* error) {
  IsDenemesi k(kilit_, error, FtpIstemcisi::MesgulMetni());
  if (!k) return false;
  out->clear();
  if (!safePath(folder)) {
    if (error) *error = QStringLiteral("Geçersiz klasör adı: ") + folder;
    return false;
  }
  const QByteArray u = url(folder, true);
  auto run = [&](const char* request, QByteArray* body) {
    // Starting afresh on each run drops the custom request, so the second form does not send MLSD
    // again.
    reset();
    CURL* h = handle(curl_);
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    // With no custom request curl sends its usual LIST for a folder address.
    if (request) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &toBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
    return perform(error);
  };
  QByteArray body;
  if (run("MLSD", &body)) {
    // "type=dir;size=0;modify=...; name": the facts, one blank, the name (blanks and all).
    for (const QByteArray& raw : body.split('\n')) {
      QString line = QString::fromUtf8(raw);
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      const int sp = line.indexOf(QLatin1Char(' '));
      if (sp < 0) continue;
      // Cut at the first blank only: "type=dir;size=0; My Docs" gives the name "My Docs". The
      // facts are lowered for comparing; the name keeps its case.
      const QString facts = line.left(sp).toLower();
      const QString name = line.mid(sp + 1);
      // These two stand for the listed folder itself and its parent; taking them in would make a
      // recursive caller go round in circles.
      if (facts.contains(QLatin1String("type=cdir")) || facts.contains(QLatin1String("type=pdir"))) continue;
      if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) continue;
      out->append({name, facts.contains(QLatin1String("type=dir"))});
    }
    return true;
  }
  // A missing folder or a lost session would fail the same way again. connected_ is set only by a
  // successful call, so the second form needs an earlier one, such as baglan().
  if (notFound_ || !connected_) return false;
  // A server without MLSD: the Unix-style LIST, "d" marks a folder.
  body.clear();
  if (!run(nullptr, &body)) return false;
  // Eight columns, one blank, then the name with its inner blanks: "drwxr-xr-x 2 ftp ftp 4096 Jan
  // 5 10:30 My Docs" gives "d" and "My Docs". Lines of another shape, such as "total 12", are
  // skipped.
  static const QRegularExpression unixLine(
      QStringLiteral("^([\\-dl])\\S*\\s+\\S+\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\S+\\s(.+)$"));
  for (const QByteArray& raw : body.split('\n')) {
    QString line = QString::fromUtf8(raw);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const auto m = unixLine.match(line);
    if (!m.hasMatch()) continue;
    QString name = m.captured(2);
    // A link is listed as "name -> target"; only the part before the arrow is its name. It is
    // reported as not being a folder.
    if (m.captured(1) == QLatin1String("l")) name = name.section(QStringLiteral(" -> "), 0, 0);
    if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
    out->append({name, m.captured(1) == QLatin1String("d")});
  }
  return true;
}
