#pragma once
// The raw output of text reports to dot-matrix and receipt printers: the lines get the
// condensed-print code, page breaks with the page headings repeated, a closing form feed,
// are encoded once into the printer's DOS code page and go through a spool file in
// "Temp/" to the data module's raw printer component.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

// What the per-computer [Printer] settings ask for.
struct DosCiktisiAyarlari {
  bool darYazi = true;         // "DOS Çıktısında Dar Yazı Komutu Gönder"
  int satirSayisi = 55;        // "DOS Çıktı Satır Sayısı"; below 2: no page breaks
  bool sayfaSonu = true;       // "Sayfa Sonu Komutu Gonder"
  QString kodSayfasi = QStringLiteral("IBM857");  // "DOS Çıktı Kod Sayfası"
  static DosCiktisiAyarlari Oku();
};

// Prints the lines on the printer chosen in the open chooser "FDosCikti" (its list "PCB");
// without one the error "Yazıcı seçilmedi". The list is changed in place (page breaks,
// headings, control codes); an empty list prints nothing. h1 and h2 are the page headings;
// with h1 empty they are looked for in the text.
void DosCiktisiYazdir(QStringList& lines, const QString& h1, const QString& h2);
// The same on a named printer (an empty name: the chooser's, as above).
void DosCiktisiYazdir(QStringList& lines, const QString& h1, const QString& h2, const QString& printer);

// The steps without the printer, for the routine above and its tests: the lines laid out
// into pages in place, then encoded as the spool file holds them (CR LF after every line).
void DosCiktisiDuzenle(QStringList& lines, QString h1, QString h2, const DosCiktisiAyarlari& ayar);
QByteArray DosCiktisiKodla(const QStringList& lines, const QString& codePage);

// A spool file "Dokum<n>.Txt" of folder not used by another print: its lock file
// (spool + ".lock") is held by the returned object until it is destroyed.
class DokumDosyasi {
 public:
  explicit DokumDosyasi(const QString& folder);
  ~DokumDosyasi();
  DokumDosyasi(const DokumDosyasi&) = delete;
  DokumDosyasi& operator=(const DokumDosyasi&) = delete;
  const QString& path() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};
