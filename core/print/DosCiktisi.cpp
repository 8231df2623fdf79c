#include "core/print/DosCiktisi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWidget>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/config/Config.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/DMTranPrn.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "platform/os/SafeFile.h"
#include "platform/print/TranPrn.h"
#include "platform/ui/Errors.h"

namespace {

const QString kPrinter = QStringLiteral("Printer");
constexpr QChar kDarYazi(15);
constexpr QChar kSayfaSonu(12);

bool basligiBul(const QStringList& lines, QString& h1, QString& h2) {
  for (qsizetype k = 3; k < lines.size(); ++k) {
    const QString& s = lines[k];
    if (s.contains(QLatin1String("-- --")) || s.contains(QLatin1String("--  --"))) {
      h2 = s;
      h1 = lines[k - 1];
      return true;
    }
  }
  return false;
}

// One code page's bytes for each UTF-16 unit, found on first use: -1 not known yet, -2
// more than one byte (encoded each time), else the byte. Units the code page lacks get
// "?" as the Windows conversion gives, never the encoder's substitute (0x7F or 0x1A are
// printer control codes).
class KodTablosu {
 public:
  explicit KodTablosu(const QString& name)
      : name_(name.toLatin1()), bytes_(65536, -1), enc_(name_.constData()), dec_(name_.constData()) {}
  bool valid() const { return enc_.isValid() && dec_.isValid(); }

  // Writes the text's bytes at w, one byte per unit, and moves w past them. False (w as
  // it was) when a unit takes more than one byte: the caller goes the slow way.
  bool put(char*& w, const QString& text) {
    char* p = w;
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = u + text.size();
    while (u < end) {
      const char16_t c = *u++;
      if (c < 0x80) {
        *p++ = char(c);
        continue;
      }
      if (QChar::isSurrogate(c)) {
        *p++ = '?';
        if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) ++u;
        continue;
      }
      int16_t& b = bytes_[c];
      if (b == -1) b = find(c);
      if (b < 0) return false;
      *p++ = char(b);
    }
    w = p;
    return true;
  }

  // Appends the text's bytes; `out` has room reserved for one byte per unit.
  void append(QByteArray& out, const QString& text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* w = out.data() + start;
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = u + text.size();
    while (u < end) {
      const char16_t c = *u++;
      if (c < 0x80) {  // ASCII and the control codes go as they are in every DOS code page
        *w++ = char(c);
        continue;
      }
      if (QChar::isSurrogate(c)) {  // no DOS code page has characters beyond the BMP
        *w++ = '?';
        if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) ++u;
        continue;
      }
      int16_t& b = bytes_[c];
      if (b == -1) b = find(c);
      if (b >= 0) {
        *w++ = char(b);
        continue;
      }
      // More than one byte: the rest goes through the slow path from here.
      out.resize(w - out.constData());
      out += QByteArray(enc_.encode(QString(QChar(c))));
      appendSlow(out, QStringView(u, end - u));
      return;
    }
    out.resize(w - out.constData());
  }

 private:
  void appendSlow(QByteArray& out, QStringView text) {
    for (qsizetype k = 0; k < text.size(); ++k) {
      const char16_t u = text[k].unicode();
      if (u < 0x80) {
        out += char(u);
        continue;
      }
      if (QChar::isSurrogate(u)) {
        out += '?';
        if (QChar::isHighSurrogate(u) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) ++k;
        continue;
      }
      int16_t& b = bytes_[u];
      if (b == -1) b = find(u);
      if (b >= 0) out += char(b);
      else out += QByteArray(enc_.encode(QString(QChar(u))));
    }
  }
  int16_t find(char16_t u) {
    const QString one(QChar{u});
    const QByteArray e = enc_.encode(one);
    const QString back = dec_.decode(e);
    if (e.isEmpty() || back != one) return int16_t('?');
    return e.size() == 1 ? int16_t(uchar(e[0])) : int16_t(-2);
  }
  QByteArray name_;
  std::vector<int16_t> bytes_;
  QStringEncoder enc_;
  QStringDecoder dec_;
};

// The open chooser's printer; empty without one.
QString secilenYazici() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != QLatin1String("FDosCikti")) continue;
    if (auto* pcb = w->findChild<QComboBox*>(QStringLiteral("PCB"))) return pcb->currentText();
  }
  return {};
}

}  // namespace

DosCiktisiAyarlari DosCiktisiAyarlari::Oku() {
  DosCiktisiAyarlari a;
  a.darYazi = PCConfigOku(kPrinter, QString::fromUtf8("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1")) ==
              QLatin1String("1");
  a.satirSayisi = PCConfigOku(kPrinter, QString::fromUtf8("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).trimmed().toInt();
  a.sayfaSonu = PCConfigOku(kPrinter, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1")) == QLatin1String("1");
  a.kodSayfasi = PCConfigOku(kPrinter, QString::fromUtf8("DOS Çıktı Kod Sayfası"), QStringLiteral("IBM857")).trimmed();
  return a;
}

void DosCiktisiDuzenle(QStringList& lines, QString h1, QString h2, const DosCiktisiAyarlari& ayar) {
  if (lines.isEmpty()) return;
  if (ayar.darYazi) lines[0] += kDarYazi;
  // A page of one line would break after every line: like 0, no breaks.
  const int L = ayar.satirSayisi >= 2 ? ayar.satirSayisi : 0;
  bool baslik = !h1.isEmpty();
  if (!baslik) baslik = basligiBul(lines, h1, h2);
  if (L == 0) {
    if (ayar.sayfaSonu) lines << QString(kSayfaSonu);
    return;
  }
  // One pass into a new list (inserting into the old one moved its tail at every page).
  // A break follows the line at every multiple of L - 1 of the printed lines, never the last
  // line and never an inserted heading (with L of 2 or 3 a heading would get a break and its
  // own headings again without end).
  const qsizetype n = lines.size();
  QStringList out;
  out.reserve(n + (baslik ? 2 * (n / (L - 1) + 1) : 0) + 1);
  for (qsizetype j = 0; j < n; ++j) {
    const qsizetype i = out.size();
    out << std::move(lines[j]);
    if (i == 0 || i % (L - 1) != 0 || j == n - 1) continue;
    out.back() += kSayfaSonu;
    if (!baslik) continue;
    out << h1 << h2;
  }
  if (ayar.sayfaSonu) out << QString(kSayfaSonu);
  lines = std::move(out);
}

QByteArray DosCiktisiKodla(const QStringList& lines, const QString& codePage) {
  static std::mutex m;
  static std::vector<std::pair<QString, std::unique_ptr<KodTablosu>>> tables;
  std::lock_guard<std::mutex> guard(m);
  KodTablosu* t = nullptr;
  for (auto& [name, table] : tables)
    if (name.compare(codePage, Qt::CaseInsensitive) == 0) t = table.get();
  if (!t) {
    auto made = std::make_unique<KodTablosu>(codePage);
    if (!made->valid()) throw EError(QString::fromUtf8("Yazıcı kod sayfası tanınmıyor: ") + codePage);
    t = made.get();
    tables.emplace_back(codePage, std::move(made));
  }
  qsizetype size = 0;
  for (const QString& l : lines) size += l.size() + 2;
  // One byte a unit, written straight into the sized buffer; from the first unit of more
  // than one byte on, line by line.
  QByteArray out(size, Qt::Uninitialized);
  char* w = out.data();
  qsizetype k = 0;
  for (; k < lines.size(); ++k) {
    if (!t->put(w, lines[k])) break;
    *w++ = '\r';
    *w++ = '\n';
  }
  out.resize(w - out.constData());
  for (; k < lines.size(); ++k) {
    t->append(out, lines[k]);
    out += "\r\n";
  }
  return out;
}

DokumDosyasi::DokumDosyasi(const QString& folder) {
  QString reason;
  if (!SafeFile::makeFolder(folder, &reason)) throw EError(SafeFile::message(folder, reason));
  const QDir dir(folder);
  for (int n = 0; n < 10000; ++n) {
    const QString path = dir.filePath(QStringLiteral("Dokum%1.Txt").arg(n));
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);  // a long print is no stale lock; a dead owner's is
    if (!lock->tryLock(0)) continue;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;  // a file we may not write: the next
    path_ = path;
    lock_ = std::move(lock);
    return;
  }
  throw EError(QString::fromUtf8("Yazıcı için geçici dosya oluşturulamadı: ") + dir.filePath(QStringLiteral("Dokum*.Txt")));
}

DokumDosyasi::~DokumDosyasi() = default;

void DosCiktisiYazdir(QStringList& lines, const QString& h1, const QString& h2) {
  DosCiktisiYazdir(lines, h1, h2, QString());
}

void DosCiktisiYazdir(QStringList& lines, const QString& h1, const QString& h2, const QString& printer) {
  if (lines.isEmpty()) return;
  const QString yazici = printer.isEmpty() ? secilenYazici() : printer;
  if (yazici.isEmpty()) HataGoster(QString::fromUtf8("Yazıcı seçilmedi"));
  const DosCiktisiAyarlari ayar = DosCiktisiAyarlari::Oku();
  DokumDosyasi spool(ProgramKlasoru(QStringLiteral("Temp")));
  DosCiktisiDuzenle(lines, h1, h2, ayar);
  QFile f(spool.path());
  const QByteArray bytes = DosCiktisiKodla(lines, ayar.kodSayfasi);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    HataGoster(SafeFile::message(spool.path(), f.errorString()));
  f.close();
  BekleImleci();
  struct Imlec {
    ~Imlec() { BeklemeBitir(); }
  } imlec;
  TTranPrn own;
  TTranPrn* tp = DMTranPrn1() ? DMTranPrn1() : &own;
  tp->FileName = spool.path();
  tp->PrinterName = yazici;
  tp->Print();
}
