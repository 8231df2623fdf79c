/*
 * Turns a text layout into finished report lines in out_. Doldur reads the layout and walks it
 * once from the top: a marker line runs the statement below it and replaces D2_, a line with
 * braces goes to bantIsle, and the rest get printer codes converted and their slots filled from
 * program values or the fields of D1_. Order in the layout matters, because a band prints whatever
 * D2_ holds when it is reached. A slot value is fetched as plain text by sabitDeger, then scaled,
 * formatted or spelled out by its caller and written back at the slot's own width.
 */
#include "core/textreport/ListeCiktisi.h"

#include <QLocale>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/EkKosul.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/textreport/PrinterCodes.h"
#include "core/textreport/TextNumbers.h"
#include "core/util/Utils.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/os/TextFile.h"
#include "platform/ui/Errors.h"
#include "platform/os/DeskLocale.h"

namespace {

// Fifteen in a row, so the single ">" that marks a right-aligned slot is not taken for the marker.
const QString kSqlIsareti = QString(15, QLatin1Char('>'));

// A "}" before the "{" does not close a band.
bool bantSatiri(const QString& line) {
  // The test for open must come first: with -1 as its start, indexOf would search from the last
  // character.
  const qsizetype open = line.indexOf(QLatin1Char('{'));
  return open >= 0 && line.indexOf(QLatin1Char('}'), open) > open;
}

bool sayiAlani(TFieldType t) { return IsFloatFieldType(t) || IsBcdFieldType(t); }

QString kisaTarih(const QDate& d) { return DeskLocale().toString(d, QLocale::ShortFormat); }

}  // namespace

TListeCiktisi::TListeCiktisi(const QString& layoutName, TDDSet* d1, TDDSet* d2, const QString& printer)
    : N_(layoutName), U_(layoutName.toUpper()), P_(printer), D1_(d1), D2_(d2) {}

QStringList TListeCiktisi::ListeDizayniOku(const QString& layoutName) {
  const QString path = Paths::local(TSRKlasoru() + layoutName);
  TextFile::Content c;
  QString reason;
  if (TextFile::read(path, c, &reason) != TextFile::Read::Ok)
    throw EError(MetinFormatla(QStringLiteral("%s Form Dosyasi Bulunamadi"), {path}));
  return TextFile::lines(c.text);
}

// out_ starts empty on each call, but D2_ keeps the dataset that the last statement put there.
QStringList TListeCiktisi::Doldur() {
  const QStringList L = ListeDizayniOku(N_);
  out_.clear();
  out_.reserve(L.size() + (D2_ && D2_->Active() ? D2_->RecordCount() : 0) + 16);
  for (qsizetype i = 0; i < L.size(); ++i) {
    // The marker's next line is the statement whose rows the band repeats over.
    while (i < L.size() && L[i].contains(kSqlIsareti)) {
      ++i;
      if (i < L.size()) sqlCalistir(L[i]);
      ++i;
    }
    if (i >= L.size()) break;
    satirIsle(L[i]);
  }
  return out_;
}

void TListeCiktisi::satirIsle(QString line) {
  if (bantSatiri(line)) {
    bantIsle(line);
    return;
  }
  bool bad = false;
  // Codes are converted before the slots are filled, so field text does not pass through this
  // conversion and the slot positions belong to the converted line.
  line = YaziciKomutlariniCevir(line, &bad);
  if (bad && !yaziciHatasiGosterildi_) {
    yaziciHatasiGosterildi_ = true;
    MesajGoster(YaziciKomutuHataMetni());
  }
  out_ << sabitAlanlariDoldur(line);
}

void TListeCiktisi::sqlCalistir(const QString& statement) {
  // The date word is replaced in the layout's own statement first, and the extra condition is
  // added to the result.
  QString s = SQLKelimeDegistir(statement, QStringLiteral("BUGUN"), SQLProgramTarihi());
  if (Later().FiltreEkSQL) s = EkKosulEkle(s, Later().FiltreEkSQL());
  SQLCalistir(s);
  D2_ = FSDM ? FSDM->q : nullptr;
}

// ---------------------------------------------------------------- ordinary lines

QString TListeCiktisi::sabitAlanlariDoldur(const QString& line) {
  // The slots are located once. Each write keeps the line's length, so the positions of the later
  // slots stay valid.
  const QList<TYuva> bulunan = YuvalariBul(line);
  if (bulunan.isEmpty()) return line;
  QString out = line;
  for (const TYuva& y : bulunan) {
    THiza hiza = THiza::Sol;
    // -1 means that no mark chose the decimals; sabitDeger then takes them from the field.
    int mark = 0, decimals = -1;
    bool words = false;
    switch (y.c1.unicode()) {
      case '%': words = true; mark = 1; break;
      case '>': hiza = THiza::Sag; decimals = 0; mark = 1; break;
      case '~':
        hiza = THiza::Sag;
        // "[~3TUTAR]" gives 3 decimals and skips two characters to reach the name; "[~TUTAR]"
        // gives 2 decimals and skips one.
        if (y.c2.isDigit()) {
          decimals = y.c2.digitValue();
          mark = 2;
        } else {
          decimals = 2;
          mark = 1;
        }
        break;
      case '$': case 0x20AC: hiza = THiza::Sag; decimals = 2; mark = 1; break;
      case ':': hiza = THiza::Orta; mark = 1; break;
      default: break;
    }
    bool numeric = false, money = false;
    int fieldDecimals = decimals;
    QString value = sabitDeger(y, mark, &numeric, &fieldDecimals, &money);
    if (words) {
      // Text that is not a number is spelled out as zero.
      const auto d = MetinSayisi(value);
      value = Yaziyla(d ? d->toDouble() : 0.0);
    } else if (y.carpM || y.bolM) {
      // An unreadable value counts as zero here. With "/M" a value of 2500000 becomes 2.5 before
      // it is formatted; a value not flagged numeric is printed unrounded.
      const Para n = MetinSayisi(value).value_or(Para());
      const Para scaled = MetinIslem(n, y.carpM ? QLatin1Char('*') : QLatin1Char('/'),
                                             Para::fromUnits(1000000));
      value = numeric ? MetinSayiYaz(scaled, fieldDecimals) : scaled.toSql();
    } else if (numeric) {
      if (const auto d = MetinSayisi(value)) value = MetinSayiYaz(*d, fieldDecimals);
    }
    YuvayaYaz(out, y.bas, y.genislik, value, hiza);
  }
  return out;
}

// The raw value of an ordinary slot; numeric fields come back in their plain form with
// *numeric set and *decimals the ones to print.
QString TListeCiktisi::sabitDeger(const TYuva& y, int markLength, bool* numeric, int* decimals, bool* money) {
  // Program names are tried before the dataset, so a field called GTARIH cannot be reached by its
  // name here.
  const QString ad = y.adi(markLength);
  const QString upper = ad.toUpper();
  if (ad == QLatin1String("PYETKILI")) return FSDM ? FSDM->User : QString();
  if (ad == QLatin1String("GTARIH")) return kisaTarih(Clock::today());
  if (ad == QLatin1String("BUGUN")) return kisaTarih(ProgramTarihi());
  if (ad.startsWith(QLatin1String("BUGUN+"))) {
    bool ok = false;
    // "BUGUN+7" is the program date plus seven days. If no whole number follows the plus, the name
    // is looked up as a field.
    const int n = ad.mid(6).toInt(&ok);
    if (ok) return kisaTarih(ProgramTarihi().addDays(n));
  }
  if (ad == QLatin1String("FILITRE")) return {};
  if (upper == QLatin1String("UNVAN1")) return OtelKodu;
  if (ad == QLatin1String("UNVAN2")) return RaporStandartUnvan2;
  if (ad == QLatin1String("BUSAAT")) return Clock::time().toString(QStringLiteral("HH:mm"));
  if (upper == QLatin1String("NORVANE")) {
    const QString db = (FSDM && FSDM->DB) ? BaglantiVeritabaniAdi(*FSDM->DB) : QString();
    return ConfigOku(QStringLiteral("Rapor Baslik"), db, db);
  }
  TField* f = nullptr;
  if (ad.contains(QLatin1Char('.'))) {
    bool ok = false;
    // A name with a dot is a zero-based field position with the dots removed: "12." is field 12. A
    // bad position raises an error, while an unknown name prints UNDEFINED.
    const int pos = QString(ad).remove(QLatin1Char('.')).toInt(&ok);
    if (!ok || !D1_ || pos < 0 || pos >= D1_->FieldCount())
      throw EError(QStringLiteral("%1: alan sırası hatalı (%2)").arg(N_, y.ic));
    f = D1_->Fields(pos);
  } else if (D1_) {
    f = D1_->FindField(ad);
  }
  if (!f) return QStringLiteral("UNDEFINED");
  if (upper.contains(QLatin1String("SAAT")) || upper.contains(QLatin1String("TIME"))) {
    if (IsDateTimeFieldType(f->FieldType()) && !f->IsNull()) return f->AsDateTime().toString(QStringLiteral("HH:mm"));
    const QString s = f->AsString();
    const qsizetype c = s.indexOf(QLatin1Char(':'));
    // Keeps two characters before the first colon and two after it: "14:35:20" gives "14:35", and
    // "9:05" stays whole because the start is held at 0.
    return c >= 0 ? s.mid(qMax<qsizetype>(0, c - 2), 5) : s;
  }
  const TFieldType t = f->FieldType();
  if (sayiAlani(t) && !f->IsNull()) {
    *numeric = true;
    *money = t == ftCurrency || ad.contains(QLatin1Char('$')) || ad.contains(QChar(0x20AC));
    // A decimal field of size 6 prints 4 decimals. Money then gets at least 2, even in a ">" slot
    // that asked for 0.
    if (*decimals < 0) *decimals = IsBcdFieldType(t) ? qBound(0, f->Size, 4) : 0;
    if (*money) *decimals = qMax(*decimals, 2);
    const QVariant v = f->Value();
    if (const auto d = MetinSayisi(v)) return d->toSql();
    return f->AsString();
  }
  if (IsDateTimeFieldType(t)) return f->DisplayText();
  return f->AsString();
}
