/*
 * Writes an open dataset into an xlsx workbook with a heading, one row per record and a totals
 * row. ExceleAktar and ListeExceleAktar fill a Secenekler and hand it to aktar, which reserves a
 * file name and runs one ExcelYazici. Its yaz picks the columns, writes rows strictly downwards
 * because the workbook keeps only the current row in memory, and gathers sums and text widths in
 * each Sutun on the way, for the totals and the column widths at the end. The workbook is built in
 * a .part file that replaces the reserved one only after it was closed without error.
 */
#include "core/export/ExcelAktarim.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <optional>
#include <vector>

#include "core/config/Config.h"
#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/StoredDate.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/export/CSVKaydet.h"
#include "core/export/Gezinti.h"
#include "core/msg/Messages.h"
#include "platform/decimal/Para.h"
#include "core/util/Utils.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridXlsxWriter.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace {

const QString kNorvane = QStringLiteral("Norvane");
constexpr int kIlkVeriSatiri = 5;  // row 6, counted from 0
constexpr int kIlerlemeAdimi = 10000;
constexpr int kSatirSiniri = 1'048'576;

// One exported field and what its column needs while the rows stream by.
struct Sutun {
  TField* field = nullptr;
  GridColumn col;
  lxw_format* fmt = nullptr;
  lxw_format* kalin = nullptr;
  bool sayisal = false;
  Para paraToplam;
  double toplam = 0;
  int genislik = 0;  // longest text, in characters
};

// What the two entry points choose differently. mizan is only pointed to, so the caller's object
// must live until yaz returns.
struct Secenekler {
  QString sayfa;
  QString baslik;
  bool gorunenler = false;
  bool genislikUydur = false;
  const MizanExcelBicimle* mizan = nullptr;
};

// Good for one file: the columns, totals and formats gathered by yaz stay in the members and are
// not reset, so a second export needs a new object.
class ExcelYazici {
 public:
  explicit ExcelYazici(const QString& path) : path_(path) {}
  // When yaz throws midway, this frees the unclosed workbook and deletes the .part file; after a
  // completed yaz both members are empty and nothing is left to do.
  ~ExcelYazici() {
    if (book_) lxw_workbook_free(book_);
    if (!tmp_.isEmpty()) QFile::remove(tmp_);
  }

  void yaz(TDDSet* ds, const Secenekler& s);

 private:
  // Each call adds another format to the workbook, so formats are made once per column or kind and
  // kept, not once per cell. Empty or zero arguments leave the library's default.
  lxw_format* bicim(const QString& numFormat, bool bold, int align, double size = 0, lxw_color_t color = 0) {
    lxw_format* f = workbook_add_format(book_);
    if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.toUtf8().constData());
    if (bold) format_set_bold(f);
    if (align) format_set_align(f, uint8_t(align));
    if (size > 0) format_set_font_size(f, size);
    if (color) format_set_font_color(f, color);
    return f;
  }
  void kontrol(int err) {
    if (err == LXW_NO_ERROR) return;
    throw EError(QString::fromUtf8("Excel dosyası yazılamadı: %1 (%2)")
                     .arg(QDir::toNativeSeparators(path_), QString::fromUtf8(lxw_strerror(lxw_error(err)))));
  }
  void metin(int row, int col, const QString& text, lxw_format* f) {
    if (!text.isEmpty()) kontrol(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), f));
  }
  void basliklar(const Secenekler& s, int xcol);
  void satir(const TGezinti& g, int row);
  bool sayi(Sutun& c, int row, int col, const QVariant& v, lxw_format* f);
  static int genislik(const Sutun& c, const QVariant& v);
  void toplamSatiri(int row);
  bool tarih(Sutun& c, int row, int col, const QVariant& v);

  QString path_, tmp_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  std::vector<Sutun> sutunlar_;
  const MizanExcelBicimle* mizan_ = nullptr;
  lxw_format* gun_ = nullptr;
  lxw_format* gunSaat_ = nullptr;
};

// Fills the first five rows of the sheet: name and date, code and time, the title, an empty row,
// then the captions directly above the data. xcol is the last column the heading reaches, counted
// from 0.
void ExcelYazici::basliklar(const Secenekler& s, int xcol) {
  lxw_format* kucuk = bicim({}, false, 0, 8);
  lxw_format* sagKucuk = bicim({}, false, LXW_ALIGN_RIGHT, xcol <= 25 ? 8 : 0);
  metin(0, 0, kNorvane, kucuk);
  metin(0, xcol, Clock::today().toString(QStringLiteral("dd.MM.yyyy")), xcol == 0 ? kucuk : sagKucuk);
  metin(1, 0, OtelKodu, kucuk);
  metin(1, xcol, Clock::now().time().toString(QStringLiteral("HH:mm:ss")), xcol == 0 ? kucuk : sagKucuk);
  lxw_format* baslik = bicim({}, false, LXW_ALIGN_CENTER, 14, 0x000080);
  // A merge needs at least two cells, so a single column gets the title as a plain text.
  const QByteArray t = s.baslik.trimmed().toUtf8();
  if (xcol > 0) kontrol(worksheet_merge_range(sheet_, 2, 0, 2, lxw_col_t(xcol), t.constData(), baslik));
  else metin(2, 0, s.baslik.trimmed(), baslik);
  lxw_format* alanBasligi = bicim({}, true, 0);
  for (size_t k = 0; k < sutunlar_.size(); ++k) metin(4, int(k), sutunlar_[k].col.displayCaption(), alanBasligi);
}

void ExcelYazici::satir(const TGezinti& g, int row) {
  bool kalin = false;
  if (mizan_ && !sutunlar_.empty()) {
    const Sutun& a = sutunlar_[0];
    const QVariant v = g.deger(a.field->Index());
    kalin = MizanExcelBicimle::kalin(a.col.kind == GridColumnKind::Text ? v.toString()
                                                                        : GridFormat::displayText(v, a.col.kind, {}));
  }
  for (size_t k = 0; k < sutunlar_.size(); ++k) {
    Sutun& c = sutunlar_[k];
    QVariant v = g.deger(c.field->Index());
    // sayi and tarih have written and measured the cell when they return true, and sayi has summed
    // it too; going on would count the amount twice.
    if (sayi(c, row, int(k), v, kalin && mizan_ && k < 7 ? c.kalin : c.fmt)) continue;
    if (tarih(c, row, int(k), v)) continue;
    // Exact decimals go as their decimal text (a Para is no number to the cell writer).
    if (c.col.kind == GridColumnKind::Money && Para::isPara(v)) v = v.value<Para>().toSql();
    const bool balance = mizan_ && k < 7;
    lxw_format* f = kalin && balance ? c.kalin : c.fmt;
    // The balance columns keep their alignment and bold on texts and empty cells too.
    kontrol(GridXlsxWriter::writeCell(sheet_, row, int(k), v, c.col, f, balance ? f : nullptr));
    if (balance && f && (TField::VariantIsNull(v) || v.toString().isEmpty()))
      kontrol(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(k), f));
    if (c.sayisal && !TField::VariantIsNull(v)) {
      if (c.col.kind == GridColumnKind::Money) {
        if (const auto p = Para::fromVariant(v)) c.paraToplam = c.paraToplam + *p;
      } else {
        bool ok = false;
        const double d = GridFormat::decimalText(v).toDouble(&ok);
        if (ok) c.toplam += d;
      }
    }
    // 80 is the widest column yaz sets, so beyond it nothing more needs measuring.
    if (c.genislik < 80) {
      const int n = c.col.kind == GridColumnKind::Text ? int(v.toString().size()) : genislik(c, v);
      if (n > c.genislik) c.genislik = n;
    }
  }
}

// The shown text's length; a date in the default forms has it without being formatted.
int ExcelYazici::genislik(const Sutun& c, const QVariant& v) {
  const GridColumnKind kind = c.col.kind;
  if (c.col.displayFormat.isEmpty() &&
      (kind == GridColumnKind::Date || kind == GridColumnKind::DateTime || kind == GridColumnKind::Time)) {
    const QDateTime dt = GridFormat::toDateTime(v);
    const int year = dt.date().year();
    if (dt.isValid() && year >= 1 && year <= 9999)  // "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "HH:mm"
      return kind == GridColumnKind::DateTime ? 16 : kind == GridColumnKind::Date ? 10 : 5;
  }
  return int(GridFormat::displayText(v, kind, c.col.displayFormat).size());
}

// The usual numbers of a list (an amount, an integer, a double) written, summed and measured
// from one reading of the value: the same cell, total and width the general path below
// gives through the decimal text, without making and parsing that text up to three times.
// False for every other value, which takes the general path.
bool ExcelYazici::sayi(Sutun& c, int row, int col, const QVariant& v, lxw_format* f) {
  // Each return of false comes before a total is changed, because satir then takes the general
  // path, which adds the value itself.
  if (!c.col.displayFormat.isEmpty() || !c.sayisal) return false;
  double d = 0;
  int n = 0;
  const int type = v.typeId();
  if (c.col.kind == GridColumnKind::Money) {
    if (!Para::isPara(v)) return false;
    const Para p = v.value<Para>();
    constexpr qint64 kTam = qint64(1) << 53;  // a double holds the count exactly: one rounding, as the text's
    if (p.raw() >= kTam || p.raw() <= -kTam) return false;
    d = p.toDouble();
    c.paraToplam = c.paraToplam + p;
    if (c.genislik < 80) n = int(p.format(2, true).size());  // "#,##0.00"
  } else if (c.col.kind == GridColumnKind::Number && (type == QMetaType::LongLong || type == QMetaType::Int)) {
    const qint64 i = v.toLongLong();
    d = double(i);
    c.toplam += d;
    if (c.genislik < 80) {
      // Counts digits without making text: -1234 starts at 2 for the sign and first digit, and
      // three divisions bring it to 5. Negating in quint64 keeps the smallest 64-bit integer from
      // overflowing.
      n = i < 0 ? 2 : 1;
      for (quint64 a = i < 0 ? 0 - quint64(i) : quint64(i); a >= 10; a /= 10) ++n;
    }
  } else if (c.col.kind == GridColumnKind::Number && type == QMetaType::Double) {
    const QString dec = GridFormat::decimalText(v);
    bool ok = false;
    d = dec.toDouble(&ok);
    if (!ok) return false;
    c.toplam += d;
    n = int(dec.size());  // the shown text is the decimal text with a comma
  } else {
    return false;
  }
  kontrol(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), d, f));
  if (n > c.genislik) c.genislik = n;
  return true;
}

// A text column holding the stored date form (SQLite's dates) gets date cells, as a date
// column does: the day, or the day and time when the time is not midnight.
bool ExcelYazici::tarih(Sutun& c, int row, int col, const QVariant& v) {
  if (c.col.kind != GridColumnKind::Text || !c.col.displayFormat.isEmpty()) return false;
  QDate day;
  QTime time;
  // Spreadsheets count a 29 February 1900 that never was, so day numbers before 1 March 1900 are
  // off by one; such dates stay text.
  if (!StoredDate::Parts(v, &day, &time) || day < QDate(1900, 3, 1)) return false;
  const bool saatli = time.isValid() && time != QTime(0, 0);
  GridColumn dc = c.col;
  dc.kind = saatli ? GridColumnKind::DateTime : GridColumnKind::Date;
  // f is a reference to the member, so the format made at the first such cell serves all later
  // ones.
  lxw_format*& f = saatli ? gunSaat_ : gun_;
  if (!f) f = bicim(GridFormat::spreadsheetFormat(dc.kind, {}, false), false, 0);
  kontrol(GridXlsxWriter::writeCell(sheet_, row, col, QVariant(QDateTime(day, saatli ? time : QTime(0, 0))), dc, f));
  if (c.genislik < 80) c.genislik = qMax(c.genislik, saatli ? 16 : 10);
  return true;
}

void ExcelYazici::toplamSatiri(int row) {
  // With three records the data fill sheet rows 6 to 8 and row is 8 counted from 0, so the totals
  // go to sheet row 9 and column D sums D6:D8.
  const int son = row;  // the data end one row above (1-based: row)
  for (size_t k = 0; k < sutunlar_.size(); ++k) {
    Sutun& c = sutunlar_[k];
    // Columns D to G map to entries 0 to 3 of mizan_->toplam; where one is present it is written
    // as a fixed number in place of a formula.
    const int d = int(k) - 3;
    if (mizan_ && d >= 0 && d < 4 && mizan_->toplamVar[d]) {
      kontrol(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(k), mizan_->toplam[d], c.kalin));
      continue;
    }
    if (!c.sayisal) {
      if (mizan_ && k < 7) kontrol(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(k), c.fmt));
      continue;
    }
    const double value = c.col.kind == GridColumnKind::Money ? c.paraToplam.toDouble() : c.toplam;
    const QString letter = ExcelKolonAdi(int(k) + 1);
    // Without records the totals sit in sheet row 6 itself, and a range D6:D5 would take in its
    // own cell, so the formula is =0.
    const QString formula = row > kIlkVeriSatiri
                                ? QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(kIlkVeriSatiri + 1).arg(son)
                                : QStringLiteral("=0");
    // The sum gathered while streaming is stored as the formula's result, for programs that show
    // the file without calculating it.
    kontrol(worksheet_write_formula_num(sheet_, lxw_row_t(row), lxw_col_t(k), formula.toUtf8().constData(), c.kalin,
                                        value));
  }
  if (!mizan_) return;
  // Below the totals the balance columns keep their alignment for what the user adds.
  for (int r = row + 1; r <= row + 4; ++r)
    for (size_t k = 0; k < sutunlar_.size() && k < 7; ++k)
      kontrol(worksheet_write_blank(sheet_, lxw_row_t(r), lxw_col_t(k), sutunlar_[k].fmt));
}

void ExcelYazici::yaz(TDDSet* ds, const Secenekler& s) {
  mizan_ = s.mizan && s.mizan->active ? s.mizan : nullptr;
  for (int k = 0; k < ds->FieldCount(); ++k) {
    TField* f = ds->Fields(k);
    if (s.gorunenler && !f->Visible) continue;
    Sutun c;
    c.field = f;
    c.col.fieldName = f->FieldName();
    c.col.caption = f->DisplayLabel;
    c.col.kind = AlanSutunTuru(f->FieldType());
    c.sayisal = gridColumnKindIsNumeric(c.col.kind);
    c.genislik = int(c.col.displayCaption().size());
    sutunlar_.push_back(c);
  }
  if (sutunlar_.size() > size_t(LXW_COL_MAX))
    throw EError(QString::fromUtf8("Excel bir sayfada en çok %1 kolon alır.").arg(LXW_COL_MAX));
  const int count = ds->RecordCount();
  // The 6 extra rows are the five above the data and the totals row, so 1,048,570 records are the
  // most that pass.
  if (count + kIlkVeriSatiri + 1 > kSatirSiniri)
    throw EError(QString::fromUtf8("Liste %1 satır; Excel sayfasına sığmaz. CSV olarak kaydediniz.").arg(count));

  const QFileInfo fi(path_);
  // The temporary file lies in the target's folder, so the final replacement stays within one
  // folder; eight random hex digits keep two exports apart, as in .Liste.xlsx.1a2b3c4d.part.
  tmp_ = fi.absoluteDir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".") +
                                   QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part"));
  const QByteArray tmpDir = QDir::tempPath().toUtf8();
  lxw_workbook_options opt{};
  opt.constant_memory = LXW_TRUE;  // rows go to disk as they are written
  opt.tmpdir = const_cast<char*>(tmpDir.constData());
  opt.use_zip64 = LXW_TRUE;
  book_ = workbook_new_opt(tmp_.toUtf8().constData(), &opt);
  if (!book_) throw EError(QString::fromUtf8("Excel dosyası açılamadı: ") + QDir::toNativeSeparators(path_));
  sheet_ = workbook_add_worksheet(book_, s.sayfa.toUtf8().constData());
  if (!sheet_) throw EError(QString::fromUtf8("Excel sayfası eklenemedi: ") + s.sayfa);

  for (size_t k = 0; k < sutunlar_.size(); ++k) {
    Sutun& c = sutunlar_[k];
    QString nf = c.col.kind == GridColumnKind::Money ? QStringLiteral("#,##0.00")
                                                     : GridFormat::spreadsheetFormat(c.col.kind, {}, false);
    int align = 0;
    if (mizan_ && k < 3) align = LXW_ALIGN_LEFT;
    if (mizan_ && k >= 3 && k < 7) {
      align = LXW_ALIGN_RIGHT;
      nf = mizan_->sayiFormati;
    }
    c.fmt = nf.isEmpty() && !align ? nullptr : bicim(nf, false, align);
    c.kalin = bicim(nf, true, align);
  }
  const int n = int(sutunlar_.size());
  const int xcol = qBound(1, n, 702) - 1;  // the column of ExcelKolonAdi(n)
  basliklar(s, xcol);

  TGezinti gezinti(ds, QString::fromUtf8("Excel'e aktarılıyor"), kIlerlemeAdimi);
  int row = kIlkVeriSatiri;
  // Row numbers only rise here: in constant-memory mode a row can no longer be written once a
  // later one has begun.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    satir(gezinti, row++);
    gezinti.ilerle();
  }
  toplamSatiri(row);
  // Widths wait until here because only now have all rows been measured; two characters are added,
  // within 4 to 80.
  if (s.genislikUydur)
    for (size_t k = 0; k < sutunlar_.size(); ++k)
      kontrol(worksheet_set_column(sheet_, lxw_col_t(k), lxw_col_t(k), qBound(4, sutunlar_[k].genislik + 2, 80),
                                   nullptr));
  const lxw_error err = workbook_close(book_);
  // workbook_close frees the workbook even when it fails, so the pointer is cleared before kontrol
  // may throw; otherwise the destructor would free it again.
  book_ = nullptr;
  kontrol(err);
  // The whole file takes the reserved name at once.
  QString why;
  const bool ok = SafeFile::commit(tmp_, path_, &why, SafeFile::Durability::Unsynced);
  tmp_.clear();
  if (!ok) throw EError(QString::fromUtf8("Excel dosyası yazılamadı: ") + QDir::toNativeSeparators(path_) + QStringLiteral(" (") + why + QLatin1Char(')'));
}

// Writes the workbook into the export folder under the sheet's name; the reserved name is
// given back when the export fails.
QString aktar(TDDSet* ds, const Secenekler& s, bool ac) {
  if (!ds || !ds->Active()) HataGoster(QString::fromUtf8("Aktarılacak liste açık değil."));
  const QString path = BenzersizDosya::Ayir(
      ExportKlasoru(), BenzersizDosya::Temizle(DisaAktarimKoku(s.sayfa), kNorvane), QStringLiteral("xlsx"));
  try {
    ExcelYazici w(path);
    w.yaz(ds, s);
  } catch (...) {
    // The writer is already destroyed here, with its .part file, and only the reserved file
    // remains to delete.
    QFile::remove(path);
    throw;
  }
  if (ac) FileOpener::instance().open(path);
  return path;
}

// Ties the wait cursor to a scope, so BeklemeBitir runs also when the export throws.
struct Imlec {
  Imlec() { BekleImleci(); }
  ~Imlec() { BeklemeBitir(); }
};

}  // namespace

QString ExcelKolonAdi(int n) {
  if (n <= 0) return QStringLiteral("A");
  if (n >= 703) return QStringLiteral("ZZ");
  if (n <= 26) return QString(QChar(64 + n));
  // Multiples of 26 end in Z and take one off the first letter: 52 gives AZ and 702 gives ZZ,
  // while 53 goes to the last line and gives BA.
  if (n % 26 == 0) return QString(QChar(63 + n / 26)) + QLatin1Char('Z');
  return QString(QChar(64 + n / 26)) + QChar(64 + n % 26);
}

// Removes characters first and shortens afterwards, so the 30 counts only what is kept and stays
// inside the 31 Excel allows: "Kasa: [Ocak]" gives "Kasa Ocak". A title with nothing but blanks
// left gives kNorvane.
QString ExcelSayfaAdi(const QString& title) {
  static const QString stripped = QStringLiteral(",\\/*[]?():\"'");
  QString s;
  for (QChar c : title)
    if (!stripped.contains(c)) s += c;
  s.truncate(30);
  return s.trimmed().isEmpty() ? kNorvane : s;
}

// Takes the totals from the row q5 stands on at construction; later moves of q5 are not followed.
// With q5 null or closed nothing is read.
MizanExcelBicimle::MizanExcelBicimle(TDDSet* q5) {
  if (!q5 || !q5->Active()) return;
  active = true;
  sayiFormati = PCConfigOku(QString::fromUtf8("Excele Aktarım"), QString::fromUtf8("Sayı Formatı"), QStringLiteral("#,##0.00"));
  // Both sets fill the same four slots, in the order of columns D to G; when q5 has both, the
  // second set's value replaces the first's.
  const char* names[2][4] = {{"TBORC", "TALACAK", "TBORCB", "TALACAKB"}, {"KTBORC", "KTALACAK", "KTBORCB", "KTALACAKB"}};
  for (auto& set : names)
    for (int d = 0; d < 4; ++d)
      if (TField* f = q5->FindField(QString::fromLatin1(set[d]))) {
        toplamVar[d] = true;
        toplam[d] = f->AsFloat();
      }
}

QString ExceleAktar(TDDSet* ds, const QString& title) {
  Imlec imlec;
  struct QKapat {
    ~QKapat() {
      if (FSDM && FSDM->q) FSDM->q->Close();
    }
  } qKapat;
  Secenekler s;
  s.sayfa = kNorvane;
  s.baslik = title;
  // Only the value 0, which is also the default, opens the workbook afterwards; the setting asks
  // for the reverse, saving without opening.
  return aktar(ds, s, ConfigOku(QStringLiteral("Excel"), QString::fromUtf8("Exceli Açmadan Kaydet"), QStringLiteral("0")) ==
                          QLatin1String("0"));
}

QString ListeExceleAktar(TDDSet* ds, const QString& title) {
  const QString sayfa = ExcelSayfaAdi(title);
  // The CSV branch leaves before the cursor and mizan are set up, and CSVKaydet writes every field
  // where the workbook takes the visible ones.
  if (PCConfigOku(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("0")) == QLatin1String("1"))
    return CSVKaydet(CSVBenzersizAd(ExportKlasoru() + BenzersizDosya::Temizle(DisaAktarimKoku(sayfa), kNorvane)), ds);
  Imlec imlec;
  const MizanExcelBicimle mizan(FSDM ? FSDM->q5 : nullptr);
  Secenekler s;
  s.sayfa = sayfa;
  s.baslik = title;
  s.gorunenler = true;
  s.genislikUydur = true;
  s.mizan = &mizan;
  return aktar(ds, s, PCConfigOku(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("0")) ==
                          QLatin1String("0"));
}
