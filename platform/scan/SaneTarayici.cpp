/*
 * Lists scanners, reads their options and runs scans through SANE. A single process-wide session
 * lock covers all three: Kaynaklar and Secenekler hold it while they run on the caller's thread,
 * and Tara passes it to a background job. That job calls taramaYap, which opens the device,
 * applies settings, reads the frames and builds one image. The image travels in a shared pointer
 * to the handler of the job's end, and the outcome reaches the caller as signals of the returned
 * object, which deletes itself afterwards.
 */
#include "platform/scan/SaneTarayici.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/job/ArkaIs.h"
#include "platform/job/TekIsKilidi.h"
#include "platform/ui/Errors.h"

namespace {

// The backends are not reentrant: one device session at a time, whichever thread. A
// caller while one runs is refused at once; the user-interface thread never waits for a
// scan to end.
TekIsKilidi& oturum() {
  // Local static, so every SaneTarayici shares the same lock.
  static TekIsKilidi k;
  return k;
}

QString mesgulMetni() { return QString::fromUtf8("Tarayıcı şu anda başka bir taramada."); }

// Has to run before other SANE calls. If sane_init fails, the exception leaves the once flag unset
// and the next call tries again; sane_exit is registered only after a success.
void saneBaslat() {
  static std::once_flag once;
  std::call_once(once, [] {
    SANE_Int version = 0;
    const SANE_Status st = sane_init(&version, nullptr);
    if (st != SANE_STATUS_GOOD) throw EError(QStringLiteral("Tarayıcı arayüzü açılamadı: ") + QString::fromUtf8(sane_strstatus(st)));
    std::atexit([] { sane_exit(); });
  });
}

QString durum(SANE_Status st) { return QString::fromUtf8(sane_strstatus(st)); }

// An open device, closed however the caller leaves.
class Aygit {
 public:
  // When this throws, the destructor does not run, so a device that failed to open is not closed.
  explicit Aygit(const QString& name) {
    const SANE_Status st = sane_open(name.toUtf8().constData(), &h_);
    if (st != SANE_STATUS_GOOD) {
      h_ = nullptr;
      throw EError(QStringLiteral("Tarayıcı açılamadı (") + name + QStringLiteral("): ") + durum(st));
    }
  }
  ~Aygit() {
    if (h_) sane_close(h_);
  }
  // A copy would close the same handle twice.
  Aygit(const Aygit&) = delete;
  Aygit& operator=(const Aygit&) = delete;
  SANE_Handle h() const { return h_; }

  // Option 0 holds the number of options, itself included, so real ones run from 1 to count() - 1.
  // A failed read gives 0 and the loops over options do nothing.
  int count() const {
    SANE_Int n = 0;
    if (sane_control_option(h_, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD) return 0;
    return n;
  }
  int find(const char* name) const {
    const int n = count();
    for (int i = 1; i < n; ++i) {
      const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
      if (d && d->name && qstrcmp(d->name, name) == 0) return i;
    }
    return -1;
  }

 private:
  SANE_Handle h_ = nullptr;
};

// Numeric options can be arrays, such as gamma tables. Only those exactly one word long pass,
// because oku and yaz handle a single word; other types pass whatever their size.
bool tekDeger(const SANE_Option_Descriptor* d) {
  return (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL) ||
         d->size == SANE_Int(sizeof(SANE_Word));
}

QString birimMetni(SANE_Unit u) {
  switch (u) {
    case SANE_UNIT_PIXEL: return QStringLiteral("px");
    case SANE_UNIT_BIT: return QStringLiteral("bit");
    case SANE_UNIT_MM: return QStringLiteral("mm");
    case SANE_UNIT_DPI: return QStringLiteral("dpi");
    case SANE_UNIT_PERCENT: return QStringLiteral("%");
    case SANE_UNIT_MICROSECOND: return QString::fromUtf8("µs");
    default: return {};
  }
}

QVariant oku(const Aygit& a, int i, const SANE_Option_Descriptor* d) {
  // Inactive options have no readable value, and buttons and groups carry none, so they give an
  // empty QVariant.
  if (!SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP || !tekDeger(d))
    return {};
  // At least one word long, so the read of w below stays inside even for a very short string
  // option, and one byte longer so that strings end in a zero.
  QByteArray buf(qMax<int>(d->size, sizeof(SANE_Word)) + 1, '\0');
  if (sane_control_option(a.h(), i, SANE_ACTION_GET_VALUE, buf.data(), nullptr) != SANE_STATUS_GOOD) return {};
  const SANE_Word w = *reinterpret_cast<const SANE_Word*>(buf.constData());
  switch (d->type) {
    case SANE_TYPE_BOOL: return bool(w);
    case SANE_TYPE_INT: return int(w);
    case SANE_TYPE_FIXED: return SANE_UNFIX(w);
    case SANE_TYPE_STRING: return QString::fromUtf8(buf.constData());
    default: return {};
  }
}

// Sets one option to value, the nearest the device allows for numbers. False when the
// option is absent, inactive or refuses.
bool yaz(const Aygit& a, int i, const QVariant& value) {
  // Fetched anew on each call, because setting one option can change whether another is active and
  // what it allows.
  const SANE_Option_Descriptor* d = sane_get_option_descriptor(a.h(), i);
  if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) || !tekDeger(d)) return false;
  SANE_Int info = 0;
  switch (d->type) {
    case SANE_TYPE_BOOL: {
      SANE_Word w = value.toBool() ? SANE_TRUE : SANE_FALSE;
      return sane_control_option(a.h(), i, SANE_ACTION_SET_VALUE, &w, &info) == SANE_STATUS_GOOD;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
      const bool fixed = d->type == SANE_TYPE_FIXED;
      double v = value.toDouble();
      // Limits and list entries use the option's own encoding, so fixed-point words must be
      // converted before they are compared with v.
      auto raw = [&](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
      if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const SANE_Range* r = d->constraint.range;
        v = qBound(raw(r->min), v, raw(r->max));
        const double q = raw(r->quant);
        // Steps count from the minimum, not from zero: with minimum 50 and step 100, a wish of 310
        // becomes 50 + 3 * 100 = 350. A step of 0 means none is required.
        if (q > 0) v = raw(r->min) + std::round((v - raw(r->min)) / q) * q;
      } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        const SANE_Word* l = d->constraint.word_list;
        double best = v, dist = -1;
        // The first word of the list is its length. The strict comparison keeps the earlier entry
        // on a tie, so 250 between 200 and 300 becomes 200.
        for (int k = 1; k <= l[0]; ++k) {
          const double c = raw(l[k]);
          if (dist < 0 || std::fabs(c - v) < dist) dist = std::fabs(c - v), best = c;
        }
        v = best;
      }
      SANE_Word w = fixed ? SANE_FIX(v) : SANE_Word(std::lround(v));
      return sane_control_option(a.h(), i, SANE_ACTION_SET_VALUE, &w, &info) == SANE_STATUS_GOOD;
    }
    case SANE_TYPE_STRING: {
      QByteArray s = value.toString().toUtf8();
      // The option's size includes the closing zero, so a text of exactly that size does not fit
      // and is refused rather than cut.
      if (s.size() >= d->size) return false;
      // SANE expects a buffer of the option's full size, so the text is filled up with zeros.
      s.resize(d->size, '\0');
      return sane_control_option(a.h(), i, SANE_ACTION_SET_VALUE, s.data(), &info) == SANE_STATUS_GOOD;
    }
    default: return false;
  }
}

bool yaz(const Aygit& a, const char* name, const QVariant& value) {
  const int i = a.find(name);
  // find gives -1 for an unknown name and never 0, the option count.
  return i > 0 && yaz(a, i, value);
}

// ---------------------------------------------------------------- acquisition

// The acquisition as the program's job (ArkaIs): its stop is the cancel.
class SaneIsi : public TaramaIsi {
 public:
  using TaramaIsi::TaramaIsi;
  void Iptal() override {
    // The flag is set before the job is stopped; taramaYap polls it between reads and leaves at
    // the next check.
    iptal_ = true;
    if (is_) is_->Durdur();
  }
  // Atomic because the cancelling thread writes it while the worker reads it.
  std::atomic<bool> iptal_{false};
  // Becomes null by itself once the job object is gone, so a late Iptal does no harm.
  QPointer<ArkaIs> is_;
};

// Samples of one line to 8 bits.
inline uchar ornek(const uchar* line, int index, int depth) {
  // SANE delivers 16-bit samples in the machine's byte order; keeping the high byte turns 0xABCD
  // into 0xAB.
  if (depth == 16) return uchar(reinterpret_cast<const quint16*>(line)[index] >> 8);
  // One-bit samples start at the highest bit and a set bit is black: index 10 is byte 1, mask
  // 0x20.
  if (depth == 1) return (line[index >> 3] & (0x80 >> (index & 7))) ? 0 : 255;
  return line[index];
}

// One run on the worker thread: opens, sets, reads every frame, closes. Returns the image,
// or a null image when cancelled; raises EError on a failure.
QImage taramaYap(SaneIsi* job, const QString& kaynak, int dpi, const QVariantMap& ayarlar) {
  Aygit a(kaynak);
  // Results are ignored, as devices differ in which of these options they have. The caller's
  // settings come later and so win over these defaults.
  yaz(a, SANE_NAME_SCAN_RESOLUTION, dpi);
  yaz(a, SANE_NAME_SCAN_X_RESOLUTION, dpi);
  yaz(a, SANE_NAME_SCAN_Y_RESOLUTION, dpi);
  yaz(a, "swdeskew", true);
  yaz(a, "swcrop", true);
  // Twice: an option may become settable only through another one set after it.
  for (int pass = 0; pass < 2; ++pass)
    for (auto it = ayarlar.cbegin(); it != ayarlar.cend(); ++it) yaz(a, it.key().toUtf8().constData(), it.value());

  QImage img;
  // True once a single-colour frame has been stored, so that later ones keep the channels already
  // there.
  bool color3 = false;
  // One turn per frame: grey and RGB scans usually need one, three-pass scanners send red, green
  // and blue separately.
  for (;;) {
    if (job->iptal_) return {};
    SANE_Status st = sane_start(a.h());
    if (st == SANE_STATUS_CANCELLED) return {};
    if (st != SANE_STATUS_GOOD) throw EError(QStringLiteral("Tarama başlatılamadı: ") + durum(st));
    SANE_Parameters p{};
    st = sane_get_parameters(a.h(), &p);
    if (st != SANE_STATUS_GOOD) {
      // After a successful sane_start the acquisition has to be ended before the device is closed.
      sane_cancel(a.h());
      throw EError(QStringLiteral("Tarama bilgileri okunamadı: ") + durum(st));
    }
    const bool gray = p.format == SANE_FRAME_GRAY;
    const bool rgb = p.format == SANE_FRAME_RGB;
    // One-bit data is taken only as grey. The line length is checked because it is a divisor
    // further down.
    if (!(p.depth == 8 || p.depth == 16 || (p.depth == 1 && gray)) || p.bytes_per_line <= 0) {
      sane_cancel(a.h());
      throw EError(QStringLiteral("Bu tarama biçimi desteklenmiyor (derinlik %1).").arg(p.depth));
    }
    emit job->boyutBelli(QSize(p.pixels_per_line, p.lines));
    // SANE reports -1 lines when the length is not known ahead; total is then 0, and neither
    // reserving nor progress applies.
    const qint64 total = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : 0;
    QByteArray data;
    if (total > 0) data.reserve(total);
    QByteArray buf(64 * 1024, '\0');
    int last = -1;
    for (;;) {
      if (job->iptal_) {
        sane_cancel(a.h());
        return {};
      }
      SANE_Int len = 0;
      st = sane_read(a.h(), reinterpret_cast<SANE_Byte*>(buf.data()), buf.size(), &len);
      // EOF ends this frame only; last_frame decides whether another follows.
      if (st == SANE_STATUS_EOF) break;
      if (st == SANE_STATUS_CANCELLED) return {};
      if (st != SANE_STATUS_GOOD) {
        sane_cancel(a.h());
        throw EError(QStringLiteral("Tarama okunamadı: ") + durum(st));
      }
      data.append(buf.constData(), len);
      if (total > 0) {
        // Capped at 100 in case more data arrives than announced. With 2000000 bytes expected,
        // 500000 give 25.
        const int pct = int(qMin<qint64>(100, data.size() * 100 / total));
        if (pct != last) IsIlerleme(last = pct);
      }
    }
    // Counted from the bytes received, not the announced lines, so an incomplete last line is
    // dropped: 2550 bytes at 1000 per line make 2 lines.
    const int lines = int(data.size() / p.bytes_per_line);
    const int w = p.pixels_per_line;
    // Further colour frames of the same size go into the existing image, which holds the channels
    // read before.
    if (img.isNull() || img.size() != QSize(w, lines)) {
      img = QImage(w, lines, QImage::Format_RGB32);
      img.fill(Qt::white);
    }
    for (int y = 0; y < lines; ++y) {
      // Lines are found by bytes_per_line, which may include padding beyond the pixels.
      const auto* line = reinterpret_cast<const uchar*>(data.constData()) + qint64(y) * p.bytes_per_line;
      auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        if (gray) {
          const uchar g = ornek(line, x, p.depth);
          out[x] = qRgb(g, g, g);
        } else if (rgb) {
          out[x] = qRgb(ornek(line, 3 * x, p.depth), ornek(line, 3 * x + 1, p.depth), ornek(line, 3 * x + 2, p.depth));
        } else {
          const uchar v = ornek(line, x, p.depth);
          // The first colour frame starts from black instead of the white fill; otherwise the
          // missing channels would be at 255. After red 200, the green frame turns (200, 0, 0)
          // into (200, v, 0).
          const QRgb o = color3 ? out[x] : qRgb(0, 0, 0);
          out[x] = p.format == SANE_FRAME_RED     ? qRgb(v, qGreen(o), qBlue(o))
                   : p.format == SANE_FRAME_GREEN ? qRgb(qRed(o), v, qBlue(o))
                                                  : qRgb(qRed(o), qGreen(o), v);
        }
      }
    }
    if (!gray && !rgb) color3 = true;
    if (p.last_frame) break;
  }
  // Also needed after a complete scan, since SANE leaves the acquisition open until it is
  // cancelled.
  sane_cancel(a.h());
  return img;
}

}  // namespace

QList<TaramaKaynagi> SaneTarayici::Kaynaklar() {
  saneBaslat();
  IsKapsami tek(oturum(), mesgulMetni());
  const SANE_Device** list = nullptr;
  // SANE_TRUE limits the search to devices attached to this machine.
  const SANE_Status st = sane_get_devices(&list, SANE_TRUE);
  if (st != SANE_STATUS_GOOD) throw EError(QStringLiteral("Tarayıcılar listelenemedi: ") + durum(st));
  // Cleared only after the query succeeded, so a failure keeps the previous list. The entries are
  // copied because SANE owns its array and may reuse it on the next query.
  son_.clear();
  for (int i = 0; list && list[i]; ++i) {
    const SANE_Device* d = list[i];
    son_ << TaramaKaynagi{QString::fromUtf8(d->name), QString::fromUtf8(d->vendor ? d->vendor : ""),
                          QString::fromUtf8(d->model ? d->model : ""), QString::fromUtf8(d->type ? d->type : "")};
  }
  return son_;
}

QList<TaramaSecenegi> SaneTarayici::Secenekler(const QString& kaynak) {
  saneBaslat();
  IsKapsami tek(oturum(), mesgulMetni());
  Aygit a(kaynak);
  QList<TaramaSecenegi> out;
  const int n = a.count();
  for (int i = 1; i < n; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(a.h(), i);
    // Nameless options are left out because settings are applied by name, and arrays because yaz
    // cannot set them.
    if (!d || !d->name || !*d->name || d->type == SANE_TYPE_GROUP || !tekDeger(d)) continue;
    TaramaSecenegi s;
    s.ad = QString::fromUtf8(d->name);
    s.baslik = QString::fromUtf8(d->title ? d->title : d->name);
    s.aciklama = QString::fromUtf8(d->desc ? d->desc : "");
    s.birim = birimMetni(d->unit);
    s.tur = d->type == SANE_TYPE_BOOL     ? TaramaSecenegi::Anahtar
            : d->type == SANE_TYPE_INT    ? TaramaSecenegi::Tamsayi
            : d->type == SANE_TYPE_FIXED  ? TaramaSecenegi::Ondalik
            : d->type == SANE_TYPE_BUTTON ? TaramaSecenegi::Dugme
                                          : TaramaSecenegi::Metin;
    // Inactive options are still listed, but marked as not settable.
    s.ayarlanabilir = SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
    const bool fixed = d->type == SANE_TYPE_FIXED;
    auto raw = [&](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
      s.aralik = true;
      s.min = raw(d->constraint.range->min);
      s.max = raw(d->constraint.range->max);
      s.adim = raw(d->constraint.range->quant);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
      // Word lists begin with their length, while the string list below ends with a null pointer.
      for (int k = 1; k <= d->constraint.word_list[0]; ++k) {
        const double v = raw(d->constraint.word_list[k]);
        s.liste << (fixed ? QVariant(v) : QVariant(int(v)));
      }
    } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
      for (int k = 0; d->constraint.string_list[k]; ++k) s.liste << QString::fromUtf8(d->constraint.string_list[k]);
    }
    s.deger = oku(a, i, d);
    out << s;
  }
  return out;
}

TaramaIsi* SaneTarayici::Tara(const QString& kaynak, int dpi, const QVariantMap& ayarlar) {
  saneBaslat();
  // Taken here and handed to the job, which lets it go once the device is closed.
  if (!oturum().al()) throw EError(mesgulMetni());
  auto* job = new SaneIsi;
  // Shared by the worker, which fills it, and the handler of bitti, which reads it.
  auto img = std::make_shared<QImage>();
  ArkaIs* is = ArkaIs::Yeni([job, img, kaynak, dpi, ayarlar](IsDurumu&) {
    // Frees the session also when taramaYap throws. The device was closed inside that call, so the
    // next session cannot meet an open one.
    struct Birak {
      ~Birak() { oturum().birak(); }
    } birak;
    *img = taramaYap(job, kaynak, dpi, ayarlar);
    // A null image also comes from a cancel on the device's side, which had not set the flag.
    if (img->isNull()) job->iptal_ = true;
  });
  job->is_ = is;
  // With job as the context object, the handlers run in its thread, not on the worker.
  QObject::connect(is, &ArkaIs::ilerleme, job, [job](int yuzde) { emit job->ilerleme(yuzde); });
  QObject::connect(is, &ArkaIs::hata, job, [job](const QString& text) {
    emit job->hata(text.isEmpty() ? QString::fromUtf8("Tarama beklenmeyen bir hatayla bitti.") : text);
  });
  QObject::connect(is, &ArkaIs::durduruldu, job, [job] { emit job->iptalEdildi(); });
  QObject::connect(is, &ArkaIs::bitti, job, [job, img] {
    // A cancel that comes after the last line was read still wins, and the finished image is
    // dropped.
    if (img->isNull() || job->iptal_) emit job->iptalEdildi();
    else emit job->bitti(*img);
  });
  QObject::connect(is, &ArkaIs::sonlandi, job, &QObject::deleteLater);
  // Started from the event loop, so the caller connects to the job first.
  QMetaObject::invokeMethod(is, [is] { is->Basla(); }, Qt::QueuedConnection);
  return job;
}
