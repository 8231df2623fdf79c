// TFFastReport3::Duzenle: a fixed-width text layout becomes a tabular band report on the
// template. One column per field slot of the detail line, sized to the page.
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/ErrorRoute.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/os/TextFile.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "reports/container/FileReports.h"
#include "reports/container/RaporSablonu.h"

namespace {

// Upper case of the ASCII letters only: "i" becomes "I", "ı" and "İ" stay.
QString asciiUpper(const QString& s) {
  QString u = s;
  for (QChar& c : u)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return u;
}

bool containsAny(const QString& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.contains(QString::fromUtf8(w))) return true;
  return false;
}

// Gives the expression for one field of the first link: ADI becomes frDB."ADI". Callers add the [
// ] or < > around it themselves.
QString quoted(const QString& field) { return QStringLiteral("frDB.\"") + field + QLatin1Char('"'); }

bool sayiAlani(const TField* f) { return f && (IsFloatFieldType(f->FieldType()) || IsBcdFieldType(f->FieldType())); }

constexpr double kPortraitWidth = 718, kLandscapeWidth = 1060, kGap = 3;

// Full-width objects follow the page to its new width; those at its right edge move.
void refit(rpt::Page* p, double oldWidth, double newWidth) {
  // Edges count as met within half a unit. An object touching both edges is widened; one touching
  // only the right edge keeps its width and moves: with 718 growing to 1047, left 600 and width
  // 118 becomes left 929. Anything else stays.
  auto fit = [&](rpt::Object* o) {
    const bool atLeft = std::abs(o->left) < 0.5, atRight = std::abs(o->left + o->width - oldWidth) < 0.5;
    if (atLeft && atRight) o->width = newWidth;
    else if (atRight) o->left += newWidth - oldWidth;
  };
  for (const auto& o : p->objects()) fit(o.get());
  for (const auto& b : p->bands())
    for (const auto& o : b->objects()) fit(o.get());
}

}  // namespace

// SonAlan must stay Alanlar.size() - 1. At -1 the loops up to SonAlan in AlanlariYarat do not run,
// which leaves S at 0 and raises its error for a layout without slots.
void TFFastReport3::AlanlariSifirla() {
  Alanlar.clear();
  SonAlan = -1;
}

void TFFastReport3::Duzenle() {
  // The guard clears both texts on every way out, also when a step raises EError, so they cannot
  // turn up in the next report. It has to wait for the end because AlanlariYarat still reads
  // RaporKosullari.
  struct Sonunda {
    ~Sonunda() {
      RaporKosullari.clear();
      RaporBasligi.clear();
    }
  } sonunda;
  DizayniOku();
  AlanlariBelirle();
  AlanlariYarat();
}

void TFFastReport3::DizayniOku() {
  const QString path = Paths::local(TSRKlasoru() + TSRFile);
  TextFile::Content c;
  if (TextFile::read(path, c) != TextFile::Read::Ok) throw EError(path + DilCevir(QStringLiteral(" Form Dosyasi Bulunamadi")));
  DizaynSatirlari = TextFile::lines(c.text);
}

void TFFastReport3::AlanlariBelirle() {
  Baslik.clear();
  QString header;
  TDDSet* ds = frDB.DataSet();

  // The detail line's slots: one entry each, captions from the header line above.
  auto yuvalar = [&](const QString& line) {
    // The part from "{" to "}" is cut out of both lines at the same offsets, so a position in seg
    // is the same column in hdr. Padding hdr to the length of seg keeps hdr[s - 1] in range when
    // the header line is shorter.
    const qsizetype open = line.indexOf(QLatin1Char('{')), close = line.indexOf(QLatin1Char('}'));
    QString seg = close > open ? line.mid(open, close - open + 1) : QString();
    QString hdr = header.mid(open, seg.size()).leftJustified(seg.size(), QLatin1Char(' '));
    // Starting afresh means that, with several detail lines, the last one read supplies the
    // columns.
    AlanlariSifirla();
    GrupAlani.clear();
    for (;;) {
      const qsizetype p = seg.indexOf(QLatin1Char('[')), q = seg.indexOf(QLatin1Char(']'));
      if (p < 0 || q < 0) break;
      if (q < p) {  // a "]" before any "[" is text
        seg[q] = QLatin1Char(' ');
        continue;
      }
      AlanR a;
      // A caption may begin left of its slot, so the start moves back to the blank before the
      // word; its end stays at the slot's "]".
      qsizetype s = p;
      while (s > 0 && hdr[s - 1] != u' ') --s;
      a.KolonBaslik = hdr.mid(s, q - s + 1);
      QString slot = seg.mid(p, q - p + 1);
      const QChar mark = slot.size() > 1 ? slot[1] : QChar();
      const QChar third = slot.size() > 2 ? slot[2] : QChar();
      const QString m(mark);
      // The mark right after "[" sets the look of the column: "[~3MIKTAR ]" is right-aligned,
      // wants a total and gets "###,###.###". With "+" the format is "###,###", and a plain "[ADI
      // ]" stays left-aligned without one.
      if (!mark.isNull() && QStringLiteral(">+~$€|").contains(mark)) a.Alignment = QStringLiteral("Right");
      if (!mark.isNull() && QStringLiteral(">+~|").contains(mark)) a.DFormat = QStringLiteral("###,###");
      const bool grup = mark == u'^';
      a.AltToplam = mark == u'+' || mark == u'~' || mark == u'$';
      if (mark == u'~' || mark == u'|') {
        a.DFormat = QStringLiteral("###,###.##");
        if (third == u'1') a.DFormat = QStringLiteral("###,###.#");
        else if (third == u'3') a.DFormat = QStringLiteral("###,###.###");
        else if (third == u'4') a.DFormat = QStringLiteral("###,###.####");
      } else if (mark == u'$' || mark == QChar(0x20AC)) {
        a.DFormat = QStringLiteral("###,###.##");
      }
      // Measured before the cleaning below shortens slot: "[~3MIKTAR ]" counts 11 although its
      // name ends up with 6 characters.
      a.GenisLik = int(q - p + 1);
      if ((slot.contains(u'~') || slot.contains(u'|')) && third.isDigit() && third != u'0') slot.remove(2, 1);
      // Cleaning: leading "_", money signs, ":" with its letter, the marks and blanks.
      while ((slot.size() > 0 && slot[0] == u'_') || (slot.size() > 1 && slot[1] == u'_'))
        slot.remove(slot[0] == u'_' ? 0 : 1, 1);
      slot.remove(u'$');
      slot.remove(QChar(0x20AC));
      // ":D" and ":N" after the name tell a date or a number a text column holds (SQLite's
      // dates are text); a ":" right after "[" is the centring mark.
      if (const qsizetype k = slot.indexOf(u':', 2); k > 1 && k + 1 < slot.size()) a.Tur = slot[k + 1].toUpper();
      // Has to follow the reading of Tur, because it removes each ":" together with the character
      // behind it: "[TARIH:D ]" has given 'D' above and is "[TARIH ]" afterwards.
      for (qsizetype k = slot.indexOf(u':'); k >= 0; k = slot.indexOf(u':')) slot.remove(k, 2);
      for (const QChar c : QStringLiteral(">~|^+ []")) slot.remove(c);
      QString name = slot;
      // A name such as ".3" picks a field by its zero-based position, with at most two digits
      // read. Text that is no number counts as 0; without a dataset, or past its last field, the
      // name stays empty and AlanlariYarat skips the column.
      if (name.startsWith(u'.')) {
        bool ok = false;
        int n = name.mid(1, 2).toInt(&ok);
        if (!ok) n = 0;
        name = ds && n >= 0 && n < ds->FieldCount() ? ds->Fields(n)->FieldName() : QString();
      }
      a.AlanAdi = name;
      if (grup) GrupAlani = name;
      // The cleaned name over the slot keeps the next slots' positions.
      const QString over = slot.left(a.GenisLik).leftJustified(a.GenisLik, QLatin1Char(' '));
      // No bracket is left in over, so the next pass finds the following slot at its old position.
      // It also ends in at least two blanks, where the backward search for the next caption stops.
      seg.replace(p, a.GenisLik, over);
      hdr.replace(p, a.GenisLik, over);
      Alanlar.append(a);
      SonAlan = int(Alanlar.size()) - 1;
    }
  };

  for (qsizetype i = 0; i < DizaynSatirlari.size(); ++i) {
    const QString& line = DizaynSatirlari[i];
    // The captions stand two lines above the detail line, not directly over it.
    if (i > 2) header = DizaynSatirlari[i - 2];
    // Only ASCII letters are raised, so "Listesi" becomes "LISTESI" and is found through "LIST",
    // while the Turkish letters must match as written. The last matching line is the title.
    const QString up = asciiUpper(line);
    const bool detail = line.contains(u'{') && line.contains(u'}');
    if (!detail && containsAny(up, {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T", "LIST",
                                    "R E P O R T", "REPORT"}))
      Baslik = line;
    if (containsAny(up, {"A N A L İ Z İ", "ANALİZİ", "A N A L Y ", "ANALY"})) Baslik = line;
    Baslik = Baslik.trimmed();
    if (detail) yuvalar(line);
    if (line.contains(QStringLiteral(">>>>>>>>>"))) break;
  }
}

void TFFastReport3::AlanlariYarat() {
  // Template: the user's "Sablon.FR3", else the built-in one written there.
  const QString sablon = FR3TasarimYolu(QStringLiteral("Sablon.FR3"));
  QString err;
  if (QFileInfo::exists(sablon)) {
    if (!rpt::ReportXml::load(sablon, &fr, &err)) {
      static QSet<QString> logged;
      if (!logged.contains(sablon)) {
        logged.insert(sablon);
        HataKaydet(sablon + QStringLiteral(" okunamadı, yerleşik şablon kullanıldı: ") + err);
      }
      VarsayilanRaporSablonu(fr);
    }
  } else {
    VarsayilanRaporSablonu(fr);
    if (rpt::ReportXml::save(fr, sablon, &err)) rpt::ReportXml::load(sablon, &fr, &err);
  }
  fr.name = QFileInfo(TSRFile).fileName();

  // Grouping needs a "^" slot. Without one the template's group bands are removed from each page,
  // as there is no field to set their condition.
  if (!GrupAlani.isEmpty()) {
    if (rpt::Band* g = fr.findBand(QStringLiteral("GroupHeader1"))) g->condition = quoted(GrupAlani);
    if (auto* m = fr.find<rpt::Text>(QStringLiteral("GMemo"))) m->text = QLatin1Char('[') + quoted(GrupAlani) + QLatin1Char(']');
  } else {
    for (const auto& p : fr.pages()) {
      p->removeBand(QStringLiteral("GroupHeader1"));
      p->removeBand(QStringLiteral("GroupFooter1"));
    }
  }

  // S adds the slot widths, in characters, of the columns that have a field. The scale below
  // divides by it, so a layout with none must stop here.
  int S = 0;
  for (int i = 0; i <= SonAlan; ++i)
    if (!Alanlar[i].AlanAdi.isEmpty()) S += Alanlar[i].GenisLik;
  if (S <= 0) throw EError(TSRFile + DilCevir(QStringLiteral(" düzeninde rapora alınacak alan yok")));
  rpt::Page* page = fr.findPage(QStringLiteral("Page1"));
  if (S > 139 && page && page->orientation != QPageLayout::Landscape) {
    // The old width must be taken before the page turns, as refit recognises objects at the right
    // edge by it.
    const double before = page->printableWidth();
    page->setOrientation(QPageLayout::Landscape);
    refit(page, before, page->printableWidth());
  }
  rpt::Page* first = page ? page : fr.page(0);
  // Never wider than the page allows; many columns take smaller gaps.
  double W = S < 140 ? kPortraitWidth : kLandscapeWidth;
  if (first) W = std::min(W, std::floor(first->printableWidth()));
  // The gaps together take at most a quarter of W: at 718 they shrink below 3 from 61 columns on.
  // A single column has no gap to divide by, hence the test.
  const double gap = SonAlan > 0 ? std::min(kGap, W / 4 / SonAlan) : kGap;
  // Slots of 20, 30 and 10 characters on 718: two gaps leave 712, the scale is 712 / 60, the
  // widths round to 237, 356 and 119, and the columns start at 0, 240 and 599, ending exactly at
  // 718.
  const double scale = (W - gap * SonAlan) / S;

  const QString yetkili = DilCevir(QStringLiteral("Yetkili:"));
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Memo1"))) t->text = Baslik;
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Yetkili"))) t->text = yetkili + (FSDM ? FSDM->User : QString());
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("YetkiliAdi"))) t->text = yetkili + (FSDM ? FSDM->UserName : QString());
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Kosullar")); t && !RaporKosullari.isEmpty()) t->text = RaporKosullari;

  auto* unvan = fr.find<rpt::Text>(QStringLiteral("Unvan1"));
  if (!unvan) {
    if (rpt::Band* b = fr.findBand(QStringLiteral("ReportTitle1"))) {
      unvan = b->addText(QStringLiteral("Unvan1"), 0, 0, 400, 32);
      unvan->font.size = 8;
      unvan->wordWrap = false;
    }
  }
  if (unvan) {
    QString otel;
    OtelKoduGetir(otel);
    unvan->text = QStringLiteral("Norvane \n") + otel;
  }

  rpt::Band* header = fr.findBand(QStringLiteral("Header1"));
  rpt::Band* data = fr.findBand(QStringLiteral("MasterData1"));
  rpt::Band* footer = fr.findBand(QStringLiteral("Footer1"));
  rpt::Band* groupFooter = GrupAlani.isEmpty() ? nullptr : fr.findBand(QStringLiteral("GroupFooter1"));
  TDDSet* ds = frDB.DataSet();
  auto cell = [this](rpt::Band* b, double left, double top, double w, double h, const QString& text) {
    rpt::Text* t = b->addText(fr.uniqueName(QStringLiteral("Memo")), left, top, w, h, text);
    t->font.size = 8;
    t->wordWrap = false;
    return t;
  };
  double left = 0;
  for (int i = 0; i <= SonAlan; ++i) {
    AlanR& a = Alanlar[i];
    if (a.AlanAdi.isEmpty()) continue;
    double w = std::round(a.GenisLik * scale);
    // Rounding can add up to half a unit per column, so the width is cut to what is left of W; it
    // never falls below 1.
    w = std::max(1.0, std::min(w, W - left));
    const rpt::HAlign align = a.Alignment == QLatin1String("Right") ? rpt::HAlign::Right : rpt::HAlign::Left;
    if (header) {
      rpt::Text* t = cell(header, left, 1, w, 16, a.KolonBaslik);
      t->fill = QColor(128, 0, 0);
      t->font.color = QColor(Qt::white);
    }
    // "#" is no field, so f stays null, as for a name the dataset lacks; such cells are still
    // printed but get no date or number format.
    const TField* f = ds && a.AlanAdi != QLatin1String("#") ? ds->FindField(a.AlanAdi) : nullptr;
    if (data) {
      QString expr;
      if (a.AlanAdi == QLatin1String("#")) {
        // The text layouts' line-number column.
        a.AlanAdi = QStringLiteral("LINE#");
        expr = QStringLiteral("[Line#]");
      } else {
        expr = QLatin1Char('[') + quoted(a.AlanAdi) + QLatin1Char(']');
      }
      rpt::Text* t = cell(data, left, 2, w, 15, expr);
      t->hAlign = align;
      const QString& n = a.AlanAdi;
      // A time is recognised by the field's name: "CheckInTime" counts, "DateTime" does not
      // because of "Date".
      const bool saat =
          (n.contains(QLatin1String("TIME")) || n.contains(QLatin1String("Time")) || n.contains(QLatin1String("SAAT"))) &&
          !n.contains(QLatin1String("Date")) && !n.contains(QLatin1String("Tarih")) && !n.contains(QString::fromUtf8("Tarıh"));
      // Dates and times as the desk writes them, also where the engine hands them over as
      // text; a text that is no date prints as it stands.
      const bool metin = f && IsStringFieldType(f->FieldType());
      if (f && (IsDateTimeFieldType(f->FieldType()) || (metin && (a.Tur == u'D' || saat)))) {
        t->format.kind = rpt::DisplayFormat::DateTime;
        if (saat) t->format.format = QStringLiteral("HH:MM");
        else if (a.Tur == u'D') t->format.format = QStringLiteral("dd.mm.yyyy");
      }
      if (!a.DFormat.isEmpty() && (sayiAlani(f) || (f && a.Tur == u'N'))) {
        t->format.kind = rpt::DisplayFormat::Numeric;
        t->format.format = a.DFormat.contains(u'.') ? QStringLiteral("%2.2n") : QStringLiteral("%2.0n");
      }
    }
    if (a.AltToplam) {
      const QString sum = QStringLiteral("[SUM(<") + quoted(a.AlanAdi) + QStringLiteral(">,MasterData1)]");
      // Group totals pass true and show two decimals even for a "+" slot, whose rows and final
      // total have none.
      auto total = [&](rpt::Band* b, bool alwaysDecimals) {
        rpt::Text* t = cell(b, left, 2, w, 16, sum);
        t->hAlign = align;
        if (!a.DFormat.isEmpty() && (sayiAlani(f) || (f && a.Tur == u'N'))) {
          // Totals with thousands, as the rows above them and the desk write amounts.
          t->format.kind = rpt::DisplayFormat::Numeric;
          t->format.format = alwaysDecimals || a.DFormat.contains(u'.') ? QStringLiteral("%2.2n") : QStringLiteral("%2.0n");
        }
      };
      if (footer) total(footer, false);
      if (groupFooter) total(groupFooter, true);
    }
    left += w + gap;
  }
}
