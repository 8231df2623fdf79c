// The detail band: rows of D2, group and subgroup breaks, the three total levels.
#include <QSet>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/StoredDate.h"
#include "core/dm/SDMState.h"
#include "core/dm/SayfaBasliklari.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "core/textreport/ListeCiktisi.h"
#include "core/textreport/TextNumbers.h"
#include "platform/ui/Errors.h"

namespace {

const QChar kE(0x00E9);  // "é" splits a printed row in two
const QChar kEuro(0x20AC);

// Expects an upper-case name. It matches the whole name or the part after a "/", so "X/FMIZAN.LST"
// is a ledger and "XFMIZAN.LST" is not.
bool ledgerLayout(const QString& u) {
  static const QStringList names = {"FMIZAN.LST",  "FMIZAN0.LST", "FMIZAN1.LST",  "FMIZANKUM0.LST", "FMIZAN2.LST",
                                    "FMIZAN3.LST", "FMIZANX.LST", "FMUHFISI.RPF", "YEVDEF.RPR"};
  for (const QString& n : names)
    if (u.endsWith(n) && (u.size() == n.size() || u.at(u.size() - n.size() - 1) == QLatin1Char('/'))) return true;
  return false;
}

// Compares the complete name, so a folder in front of it prevents a match here.
bool balanceLayout(const QString& u) {
  static const QStringList names = {"FMIZAN.LST", "FMIZAN2.LST", "FMIZANKUM0.LST", "FMIZAN3.LST", "FMIZANX.LST"};
  return names.contains(u);
}

// Restores the dataset's position and bound controls whatever way the band ends.
struct BantKapsami {
  // May be null for a band without an open dataset; both ends then do nothing.
  TDDSet* ds;
  explicit BantKapsami(TDDSet* d) : ds(d) {
    if (!ds) return;
    ds->DisableControls();
    ds->First();
  }
  // Leaves the dataset on its first row. An exception from First is swallowed because one leaving
  // a destructor would end the program, and EnableControls must still balance the constructor's
  // call.
  ~BantKapsami() {
    if (!ds) return;
    try {
      ds->First();
    } catch (...) {
    }
    ds->EnableControls();
  }
};

QString baMarker(Para v) {
  if (v.isZero()) return QStringLiteral(" (-)");
  return v < Para() ? QStringLiteral(" (A)") : QStringLiteral(" (B)");
}

}  // namespace

// Width of the first printed row, which group headings and lines are measured against when "é"
// splits the band.
int TListeCiktisi::sablonUzunlugu() const {
  const qsizetype e = T_.indexOf(kE);
  return int(e >= 0 ? e : T_.size());
}

// The "é" itself is dropped. A band without one is not split, even when a value contains that
// letter.
void TListeCiktisi::ekle(const QString& line) {
  const qsizetype e = e_ ? line.indexOf(kE) : -1;
  if (e < 0) {
    out_ << line;
    return;
  }
  out_ << line.left(e) << line.mid(e + 1);
}

// Sizes the levels from yuvalar_, so it must run after bantYuvalariniHazirla; satirDegeri indexes
// them by slot number. The cleared previous values let the first row print a heading without a
// footer above it.
void TListeCiktisi::toplamlariSifirla() {
  for (Seviye* s : {&genel_, &grup_, &alt_, &satir_}) s->v.assign(yuvalar_.size(), Para());
  sayac_ = grupSayac_ = altSayac_ = 0;
  oncekiGrup_.clear();
  oncekiAlt_.clear();
}

// Turns each slot's marks into settings and looks its field up once, so rows need no lookup by
// name. D2_ must already be the dataset that the band prints, because field indexes are stored.
void TListeCiktisi::bantYuvalariniHazirla(const QString& tmpl) {
  const QList<TYuva> bulunan = YuvalariBul(tmpl);
  if (bulunan.size() > kEnFazlaYuva)
    throw EError(QStringLiteral("%1: bantta %2 alan var, en fazla %3 alan olabilir.")
                     .arg(N_)
                     .arg(bulunan.size())
                     .arg(kEnFazlaYuva));
  yuvalar_.clear();
  grupYuva_ = altGrupYuva_ = -1;
  QStringList missing;
  for (const TYuva& y : bulunan) {
    BantYuvasi b;
    b.y = y;
    const QChar c1 = y.c1, c2 = y.c2;
    int mark = 0;
    bool explicitDecimals = false;
    // A field name such as BAKIYE sets this too, without effect: the marker is not printed for
    // field slots.
    b.ba = y.sade.contains(QLatin1String("BA"));
    if (c2 == QLatin1Char('#')) {
      b.tur = BantYuvasi::SiraNo;
    } else if (c1 == QLatin1Char('^')) {
      b.grup = true;
      mark = 1;
    } else if (c1 == QLatin1Char('_')) {
      b.altGrup = true;
      mark = 1;
    }
    if (b.tur != BantYuvasi::SiraNo && c2 == QLatin1Char('&')) {
      // "&01+02" or "&&01-02" after the alignment or total mark.
      const QString s = y.sade.mid(1);
      // Operands have fixed places of two digits. "[+&01+02]" leaves "01+02", giving slots 1 and 2
      // with "+" between them; "1+2" fails because its first two characters are not a number.
      const bool twice = s.startsWith(QLatin1String("&&"));
      const QString f = s.mid(twice ? 2 : 1);
      bool ok1 = false, ok2 = false;
      b.f1 = f.mid(0, 2).toInt(&ok1);
      b.op = f.size() > 2 ? f.at(2) : QChar();
      b.f2 = f.mid(3, 2).toInt(&ok2);
      // Checked against the general limit only. An operand beyond this band's own slots is dealt
      // with in satirDegeri.
      if (!ok1 || !ok2 || b.f1 < 1 || b.f2 < 1 || b.f1 > kEnFazlaYuva || b.f2 > kEnFazlaYuva)
        throw EError(QStringLiteral("%1: formül alanı hatalı [%2]").arg(N_, y.ic));
      b.tur = twice ? BantYuvasi::CiftFormul : BantYuvasi::Formul;
      b.ondalik = 2;
      explicitDecimals = true;
    }
    // "|" formats rows just as "~" does, but its slot stays blank in the total lines.
    if (c1 == QLatin1Char('~') || c1 == QLatin1Char('|')) {
      if (c2.isDigit()) {
        b.ondalik = c2.digitValue();
        mark = qMax(mark, 2);
      } else {
        b.ondalik = 2;
        mark = qMax(mark, 1);
      }
      explicitDecimals = true;
    } else if (c1 == QLatin1Char('$') || c1 == kEuro) {
      b.ondalik = 2;
      explicitDecimals = true;
      mark = qMax(mark, 1);
    } else if (c1 == QLatin1Char('>')) {
      // Fixes the decimals at 0 for a field, whereas "+" leaves them open so that a decimal
      // field's own size applies. A formula keeps the 2 set above.
      explicitDecimals = true;
      mark = qMax(mark, 1);
    } else if (c1 == QLatin1Char('+') || c1 == QLatin1Char(':')) {
      mark = qMax(mark, 1);
    }
    if (c1 == QLatin1Char('>') || c1 == QLatin1Char('+') || c1 == QLatin1Char('$') || c1 == kEuro ||
        c1 == QLatin1Char('~') || c1 == QLatin1Char('|'))
      b.hiza = THiza::Sag;
    else if (c1 == QLatin1Char(':'))
      b.hiza = THiza::Orta;
    b.toplamGoster = c1 == QLatin1Char('+') || c1 == QLatin1Char('~') || c1 == QLatin1Char('$') || c1 == kEuro;
    b.genelGoster = c1 == QLatin1Char('+') || c1 == QLatin1Char('~') || c1 == QLatin1Char('$');
    if (b.tur == BantYuvasi::Alan) {
      b.ad = y.adi(mark);
      const QString upper = b.ad.toUpper();
      b.saat = upper.contains(QLatin1String("SAAT")) || upper.contains(QLatin1String("TIME"));
      b.gunAlani = y.sade.toUpper().contains(QLatin1String(":D"));
      b.tarihAlani = b.gunAlani;
      TField* f = nullptr;
      if (D2_ && D2_->Active()) {
        if (b.ad.contains(QLatin1Char('.'))) {
          bool ok = false;
          const int pos = QString(b.ad).remove(QLatin1Char('.')).toInt(&ok);
          // A position out of range leaves the slot without a field, so it prints blank instead of
          // raising an error as in an ordinary line.
          if (ok && pos >= 0 && pos < D2_->FieldCount()) f = D2_->Fields(pos);
        } else {
          f = D2_->FindField(b.ad);
        }
      }
      if (f) {
        const TFieldType t = f->FieldType();
        b.alan = f->Index();
        b.alanSayi = IsIntegerFieldType(t) || IsFloatFieldType(t) || IsBcdFieldType(t);
        b.alanPara = t == ftCurrency || b.ad.contains(QLatin1Char('$')) || b.ad.contains(kEuro);
        // Size 6 is held to 4 decimals and size 3 stays 3; a money field of size 0 is then raised
        // to 2.
        if (!explicitDecimals && IsBcdFieldType(t)) b.ondalik = qBound(0, f->Size, 4);
        if (b.alanPara) b.ondalik = qMax(b.ondalik, 2);
        b.tarihAlani = b.gunAlani || IsDateTimeFieldType(t);
      } else if (!b.ad.startsWith(QLatin1Char('3')) && !missing.contains(b.ad)) {
        // Held once per name, so two slots on the same missing field ask one question. Names that
        // begin with "3" are not asked about.
        missing << b.ad;
      }
    }
    b.toplamOndalik = b.ondalik;
    if (b.grup) grupYuva_ = int(yuvalar_.size());
    if (b.altGrup) altGrupYuva_ = int(yuvalar_.size());
    yuvalar_.push_back(b);
  }
  // A missing field is asked about once, when there are rows to print.
  if (sorulmadi_ && D2_ && D2_->Active() && !D2_->IsEmpty()) {
    // The flag lasts for the whole run: once a band had missing names, later bands print theirs
    // blank without asking.
    sorulmadi_ = missing.isEmpty();
    for (const QString& name : missing)
      if (!EvetHayirSor(name + DilCevir(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?")))) Abort();
  }
}

// Besides returning the text, this adds the row's number to the totals, so it must run once per
// slot and row, from left to right. A formula sees only what the slots to its left have stored in
// satir_.
QString TListeCiktisi::satirDegeri(int k, bool /*ilkSatir*/) {
  BantYuvasi& b = yuvalar_[size_t(k)];
  auto total = [&](Para v) {
    // Stored even when a ledger row is not counted, so formulas on that row still find their
    // operands.
    satir_.v[size_t(k)] = v;
    if (mizan_) {
      // In a ledger, only rows with a 3-character code add to the totals, and the subgroup level
      // is left out.
      if (!mizanSatiri_) return;
      genel_.v[size_t(k)] = MetinTopla(genel_.v[size_t(k)], v);
      grup_.v[size_t(k)] = MetinTopla(grup_.v[size_t(k)], v);
      return;
    }
    for (Seviye* s : {&genel_, &grup_, &alt_}) s->v[size_t(k)] = MetinTopla(s->v[size_t(k)], v);
  };
  // Applied before total, so the sums are in the same scaled unit as the printed rows.
  auto scaled = [&](Para v) {
    if (b.y.carpM) v = MetinIslem(v, QLatin1Char('*'), Para::fromUnits(1000000));
    if (b.y.bolM) v = MetinIslem(v, QLatin1Char('/'), Para::fromUnits(1000000));
    return v;
  };
  switch (b.tur) {
    case BantYuvasi::SiraNo: return QString::number(sayac_ + 1);
    case BantYuvasi::Formul: {
      // Slot numbers start at 1: "&01+02" reads entries 0 and 1. An operand beyond the band's
      // slots counts as zero.
      const Para a = size_t(b.f1) <= satir_.v.size() ? satir_.v[size_t(b.f1 - 1)] : Para();
      const Para c = size_t(b.f2) <= satir_.v.size() ? satir_.v[size_t(b.f2 - 1)] : Para();
      const Para r = scaled(MetinIslem(a, b.op, c));
      // The result is stored like a field's number, so it has a total and a formula further right
      // can use it.
      total(r);
      return MetinSayiYaz(r, b.ondalik) + (b.ba ? baMarker(r) : QString());
    }
    case BantYuvasi::CiftFormul: {
      if (size_t(b.f1) > yuvalar_.size() || size_t(b.f2) > yuvalar_.size()) return {};
      // Works on running totals, not on the row, and overwrites its own entry each time. With
      // debit in slot 1 and credit in slot 2, a row of 100 and 30 shows 70, and a next row of 0
      // and 20 shows 50.
      for (Seviye* s : {&genel_, &grup_, &alt_})
        s->v[size_t(k)] = MetinCikar(s->v[size_t(b.f1 - 1)], s->v[size_t(b.f2 - 1)]);
      // The innermost level present is shown, so the balance starts again with each subgroup, or
      // with each group if there are no subgroups.
      const Seviye& shown = altGrupYuva_ >= 0 ? alt_ : (grupYuva_ >= 0 ? grup_ : genel_);
      const Para r = shown.v[size_t(k)];
      return MetinSayiYaz(r, b.ondalik) + (b.ba ? baMarker(r) : QString());
    }
    case BantYuvasi::Alan: break;
  }
  if (b.alan < 0) return {};
  const QVariant v = D2_->value(b.alan);
  sonAlanPara_ = b.alanPara;
  QDate day;
  QTime time;
  // A number is read as a stored date only in a time slot. With ":D" alone it is treated as an
  // ordinary number.
  const bool stored = b.tarihAlani && (b.saat || !b.alanSayi) && StoredDate::Parts(v, &day, &time);
  // Comes before the numeric branch so that times are not added to the totals.
  if (b.saat) {
    if (stored) return QString::asprintf("%02d:%02d", time.hour(), time.minute());
    if (b.tarihAlani && !TField::VariantIsNull(v)) {
      const QDateTime dt = TField::ToDateTime(v);
      if (dt.isValid()) return dt.toString(QStringLiteral("HH:mm"));
    }
    const QString s = TField::ToText(v);
    const qsizetype c = s.indexOf(QLatin1Char(':'));
    return c >= 0 ? s.mid(qMax<qsizetype>(0, c - 2), 5) : s;
  }
  if (b.alanSayi) {
    const auto d = MetinSayisi(v);
    // A value that gives no number prints blank and adds nothing; its entry in satir_ stays zero.
    if (!d) return {};
    const Para r = scaled(*d);
    total(r);
    return MetinSayiYaz(r, b.ondalik);
  }
  if (stored) return b.gunAlani ? StoredDate::DayText(day) : StoredDate::DateTimeText(day, time);
  if (b.tarihAlani && !TField::VariantIsNull(v)) {
    const QDateTime dt = TField::ToDateTime(v);
    // A slot marked ":D" shows the day; a date-time field its whole value.
    if (dt.isValid() && b.gunAlani) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (dt.isValid()) return TField::ToDisplayText(dt);
  }
  return TField::ToDisplayText(v);
}

QString TListeCiktisi::toplamYaz(int k, Para v) const {
  const BantYuvasi& b = yuvalar_[size_t(k)];
  int dec = b.toplamOndalik;
  if (b.y.c1 == QLatin1Char('~')) dec = b.y.c2.isDigit() ? b.y.c2.digitValue() : 2;
  if (b.y.c1 == QLatin1Char('$') || b.y.c1 == kEuro || (b.ba && b.tur != BantYuvasi::Alan) || sonAlanPara_)
    dec = qMax(dec, 2);
  return MetinSayiYaz(v, dec) + (b.ba && b.tur != BantYuvasi::Alan ? baMarker(v) : QString());
}

// Starts from the template, so the text between slots is repeated. Slots without a total are
// written as blanks, since otherwise their brackets and names would print.
QString TListeCiktisi::toplamSatiri(const std::vector<Para>& toplam, bool grand, bool eksiSatir) const {
  QString r = T_;
  for (size_t k = 0; k < yuvalar_.size(); ++k) {
    const BantYuvasi& b = yuvalar_[k];
    const bool show = grand ? b.genelGoster : b.toplamGoster;
    QString text;
    if (show) {
      // The row that causes a break may already be added. With 10 and 20 in the old group and 5 in
      // the new, an amount left of the group slot has made 35, so 5 is taken off. An amount to its
      // right is not read yet: the sum is 30 and satir_ holds 0.
      const Para v = eksiSatir ? MetinCikar(toplam[k], satir_.v[k]) : toplam[k];
      text = toplamYaz(int(k), v);
    }
    YuvayaYaz(r, b.y.bas, b.y.genislik, text, THiza::Sag);
  }
  return r;
}

// Closes the previous group and, unless the report is ending, opens the next one. Without a
// previous group, no footer is written.
void TListeCiktisi::grupSonuYaz(bool sonunda) {
  const int len = sablonUzunlugu();
  if (!oncekiGrup_.isEmpty()) {
    out_ << QLatin1Char(' ') + QString(qMax(0, len - 3), QLatin1Char('_')) + QLatin1Char('_');
    QString t = toplamSatiri(grup_.v, false, true);
    // The label's 8 characters and the count's 4 replace the first 12 columns, so the totals
    // further right keep their places.
    t.replace(0, qMin<qsizetype>(12, t.size()), QStringLiteral(" Adet : ") + QString::number(grupSayac_).rightJustified(4));
    ekle(t);
    out_ << QString();
  }
  if (!sonunda) {
    QString header;
    if (U_.contains(QLatin1String("YEVDEF"))) {
      const QString v = grupDegeri_.left(qMax(0, len - 4));
      header = koyu_ ? QString(koyuAc_ + v + koyuKapa_) : QString(QLatin1Char(' ') + v);
    } else {
      header = QStringLiteral(" Grup : ") + grupDegeri_.left(qMax(0, len - 6));
    }
    out_ << header;
    out_ << QLatin1Char(' ') + QString(qMax<qsizetype>(0, header.size() - 1), QLatin1Char('.'));
  }
  // Restarts with what the current row has added so far, not with zero, because those amounts
  // belong to the new group. Slots still to be read add themselves afterwards.
  grup_.v = satir_.v;
  grupSayac_ = 0;
}

// kelime leaves out one half: "No Toplam" skips the footer and "No Baslik" the heading. The level
// restarts in both cases.
void TListeCiktisi::altGrupSonuYaz(bool sonunda, const QString& kelime) {
  const int len = sablonUzunlugu();
  if (!oncekiAlt_.isEmpty() && kelime != QLatin1String("No Toplam")) {
    out_ << QStringLiteral("   ") + QString(qMax(0, len - 1 - 3), QLatin1Char('.'));
    QString t = toplamSatiri(alt_.v, false, true);
    t.replace(0, qMin<qsizetype>(12, t.size()), QStringLiteral("   Adet:") + QString::number(altSayac_).rightJustified(4));
    ekle(t);
    out_ << QString();
  }
  if (!sonunda && kelime != QLatin1String("No Baslik")) {
    QString header = QStringLiteral("   Alt Grup : ") + altDegeri_.left(qMax(0, len - 6));
    while (header.size() < len - 1) header += QLatin1Char('.');
    out_ << header;
  }
  alt_.v = satir_.v;
  altSayac_ = 0;
}

void TListeCiktisi::bantIsle(const QString& bandLine) {
  QString band = bandLine;
  const qsizetype close = band.indexOf(QLatin1Char('}'), band.indexOf(QLatin1Char('{')));
  bool ok = false;
  // Up to two characters after "}" give the least number of rows, as in "}20"; without a number it
  // is 0. Whatever follows the brace is then cut off.
  const int minimum = band.mid(close + 1, 2).trimmed().toInt(&ok);
  const int M = ok ? minimum : 0;
  band.truncate(close + 1);

  // The two lines just above the band are kept as page headings for the printer output.
  SayfaBasligi1 = out_.size() >= 2 ? out_[out_.size() - 2] : QString();
  SayfaBasligi2 = out_.size() >= 1 ? out_[out_.size() - 1] : QString();
  if ((U_.contains(QLatin1String(".RPR")) || U_.contains(QLatin1String(".LST"))) && !RaporKosullari.isEmpty()) {
    RaporKosullari = (QLatin1Char(' ') + RaporKosullari.trimmed()).left(qMax<qsizetype>(0, band.size() - 1));
    const qsizetype at = qMax<qsizetype>(0, out_.size() - 2);
    // Both inserts use the same index, so the conditions end up above the blank line and the two
    // headings stay next to the band.
    out_.insert(at, QString());
    out_.insert(at, RaporKosullari);
  }

  T_ = band;
  suslu_ = int(band.indexOf(QLatin1Char('{')));
  // Blanks replace the braces instead of removing them, so every slot keeps its column.
  T_[suslu_] = QLatin1Char(' ');
  T_[close] = QLatin1Char(' ');
  e_ = T_.contains(kE);
  mizan_ = ledgerLayout(U_);
  koyu_ = PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("FONT Alanina Göre Koyu Yaz"), QStringLiteral("0")) ==
          QLatin1String("1");
  koyuAc_ = QString(QChar(27)) +
            QChar(PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")).toInt());
  koyuKapa_ = QString(QChar(27)) + QChar(PCConfigOku(QStringLiteral("Printer"),
                                                     QString::fromUtf8("Dos Çıktısında Koyu Yazı Modu İptali"),
                                                     QStringLiteral("72"))
                                             .toInt());
  bantYuvalariniHazirla(T_);
  toplamlariSifirla();

  // A closed dataset counts as having no rows; the rule and the total line are still printed.
  TDDSet* d2 = (D2_ && D2_->Active()) ? D2_ : nullptr;
  {
    BantKapsami kapsam(d2);
    const int fontField = d2 && koyu_ && d2->FindField(QStringLiteral("Font")) ? d2->FindField(QStringLiteral("Font"))->Index() : -1;
    const int koduField = d2 && mizan_ && d2->FindField(QStringLiteral("KODU")) ? d2->FindField(QStringLiteral("KODU"))->Index() : -1;
    while (d2 && !d2->Eof()) {
      // Must precede the slots: otherwise a formula with an operand to its right would read the
      // previous row's number.
      for (auto& v : satir_.v) v = Para();
      // Without a KODU field this stays false, and a ledger's totals remain zero.
      mizanSatiri_ = koduField >= 0 && TField::ToText(d2->value(koduField)).trimmed().size() == 3;
      QString R = T_;
      for (size_t k = 0; k < yuvalar_.size(); ++k) {
        const BantYuvasi& b = yuvalar_[k];
        if (int(k) != grupYuva_ && int(k) != altGrupYuva_) {  // no text of its own needed
          YuvayaYaz(R, b.y.bas, b.y.genislik, satirDegeri(int(k), sayac_ == 0), b.hiza);
          continue;
        }
        // Groups are compared as printed, so values that differ only beyond the slot's width form
        // one group. A blank value is still padded to that width and so differs from the empty
        // text that means no group yet.
        const QString printed = YuvayaSigdir(satirDegeri(int(k), sayac_ == 0), b.y.genislik, b.hiza);
        R.replace(b.y.bas, b.y.genislik, printed);
        if (int(k) == grupYuva_ && printed != oncekiGrup_) {
          grupDegeri_ = printed;
          // The old subgroup's footer must stand above the group's footer. Its heading is held
          // back because it belongs below the new group's heading.
          if (altGrupYuva_ >= 0 && altSayac_ > 0) altGrupSonuYaz(false, QStringLiteral("No Baslik"));
          grupSonuYaz(false);
          // Forces a new subgroup heading even when the new group begins with the same subgroup
          // value.
          if (altGrupYuva_ >= 0) oncekiAlt_.clear();
          oncekiGrup_ = printed;
        }
        if (int(k) == altGrupYuva_) altDegeri_ = printed;
      }
      if (altGrupYuva_ >= 0 && altDegeri_ != oncekiAlt_) {
        // Right after a group break the subgroup's footer has been written already, so only the
        // heading is due. At this point all slots are read and satir_ holds the complete row.
        altGrupSonuYaz(false, grupSayac_ == 0 ? QStringLiteral("No Toplam") : QString());
        oncekiAlt_ = altDegeri_;
      }
      // Added after the slots are filled, because the extra characters in front would shift their
      // positions.
      if (fontField >= 0 && TField::ToLargeInt(d2->value(fontField)) == 1) R = koyuAc_ + R + koyuKapa_;
      // The row is held back until now, so the footers and headings that its own slots cause
      // appear above it.
      ekle(R);
      // Counted after printing, so a footer written at a break does not count the row that caused
      // it.
      ++sayac_;
      ++grupSayac_;
      ++altSayac_;
      d2->Next();
    }
  }
  // The footers after the last row hold every row: nothing of a next row to take away.
  for (auto& v : satir_.v) v = Para();
  // Subgroup before group, in the same order as at a break inside the rows.
  if (altGrupYuva_ >= 0 && altSayac_ > 0) altGrupSonuYaz(true, QString());
  if (grupYuva_ >= 0) grupSonuYaz(true);

  const qsizetype e = band.indexOf(kE);
  const int bandLen = int(e >= 0 ? e : band.size());
  // Without "é" the rule starts under "{" and stops one column before "}": with the braces at 3
  // and 19, the signs fill columns 3 to 18.
  QString rule = e >= 0 ? QString() : QString(qMax(0, suslu_ - 1), QLatin1Char(' '));
  rule += QLatin1Char(' ');
  while (rule.size() < bandLen - 2) rule += QLatin1Char('=');
  rule += QLatin1Char('=');
  out_ << rule;

  if (balanceLayout(U_) && MizanBakiyeFarkli && yuvalar_.size() >= 6) {
    // Nets the totals of slots 3 and 4 into slots 5 and 6, with the negative side shown as zero:
    // 500 and 420 give 80 and 0. The slot count tested above keeps these indexes in range.
    const Para d34 = MetinCikar(genel_.v[2], genel_.v[3]);
    const Para d43 = MetinCikar(genel_.v[3], genel_.v[2]);
    genel_.v[4] = d34 < Para() ? Para() : d34;
    genel_.v[5] = d43 < Para() ? Para() : d43;
  }
  ekle(toplamSatiri(genel_.v, true, false));
  // Only data rows count towards the minimum, not headings or footers: 14 rows with a minimum of
  // 20 add 6 blank lines.
  for (int k = sayac_; k < M; ++k) out_ << QString();
  if (PCConfigOku(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("1")) ==
          QLatin1String("1") &&
      !U_.contains(QLatin1String(".RPF"))) {
    out_ << QString() << QStringLiteral(" _______________")
         << DilCevir(QStringLiteral(" Listelenen")) + QString::asprintf("%5d", sayac_);
  }
  out_ << QStringLiteral(" ");
}
