#pragma once
// Scanners and cameras behind one small interface: the sources, their option
// descriptors, and an acquisition that runs off the user-interface thread and reports its
// progress and result by signal. The forms know only this; SaneTarayici is the real one.
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct TaramaKaynagi {
  QString ad;  // the device name the backend knows it by
  QString satici, model, tur;
  // "vendor model (name)" for the source list.
  QString Gorunen() const;
};

// One option of a device as its descriptor describes it.
struct TaramaSecenegi {
  enum Tur { Anahtar, Tamsayi, Ondalik, Metin, Dugme };
  QString ad;       // "resolution"
  QString baslik;   // "Scan resolution"
  QString aciklama;
  QString birim;    // "dpi", "mm", "%", "µs" or empty
  Tur tur = Metin;
  bool ayarlanabilir = true;  // settable by software and active
  bool aralik = false;        // min/max/adim hold
  double min = 0, max = 0, adim = 0;
  QVariantList liste;  // allowed values, when the device gives a list
  QVariant deger;      // the current (default) value
};

// One running acquisition. It ends with exactly one of bitti, iptalEdildi or hata and is
// then deleted later by itself.
class TaramaIsi : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Asks the device to stop as soon as it can; safe from any thread.
  virtual void Iptal() = 0;

 signals:
  void boyutBelli(QSize pixels);  // what the device announced (height -1: unknown)
  void ilerleme(int yuzde);
  void bitti(QImage image);
  void iptalEdildi();
  void hata(QString text);
};

class Tarayici {
 public:
  virtual ~Tarayici() = default;
  // The sources attached to this computer (never a network backend's).
  virtual QList<TaramaKaynagi> Kaynaklar() = 0;
  // The options of a source with their default values; raises EError when the source
  // cannot be opened.
  virtual QList<TaramaSecenegi> Secenekler(const QString& kaynak) = 0;
  // Starts an acquisition: the backend's defaults, then resolution dpi (the nearest the
  // device allows), its own deskew and crop switched on where offered, then ayarlar
  // (option name -> value) on top. The job starts when the event loop runs next, so
  // the caller connects to it first; failures, opening included, arrive as hata.
  virtual TaramaIsi* Tara(const QString& kaynak, int dpi, const QVariantMap& ayarlar) = 0;

  static Tarayici& instance();
  // Installs a scanner layer; nullptr restores SANE. The caller keeps ownership.
  static void install(Tarayici* tarayici);
};

// The scan with its near-white margins removed: the smallest rectangle holding every
// pixel darker than esik in any channel. An all-white page stays as it is.
QRect IcerikAlani(const QImage& image, int esik = 215);
QImage IcerigeKirp(const QImage& image, int esik = 215);
