// TFRaporTas: the layout template (F3), the trial in the runner (F4), the report files
// (F1, F5) and the SQL wizard.
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QPlainTextEdit>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/designer/AlanSec.h"
#include "reports/runner/Filitre.h"
#include "reports/designer/RaporTas.h"

namespace {

// A negative count is raised to zero, so the result is then an empty string.
QString bosluk(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

// The slot of a field in the layout grammar: ">" whole numbers, "$" decimals, ":D" dates.
QString yuvaAdi(const TField* f, const QString& name) {
  // Without a field the type is unknown, so the bare column name is used, as for text.
  if (!f) return name;
  const TFieldType t = f->FieldType();
  // Booleans go with the whole numbers. An integer field ADET becomes >ADET:N, seven characters,
  // and that decorated length is what the column width is later checked against.
  if (IsIntegerFieldType(t) || t == ftBoolean) return QLatin1Char('>') + name + QStringLiteral(":N");
  if (IsFloatFieldType(t) || IsBcdFieldType(t)) return QLatin1Char('$') + name + QStringLiteral(":N");
  if (IsDateTimeFieldType(t)) return name + QStringLiteral(":D");
  return name;
}

}  // namespace

// Returns twelve lines: nine of fixed heading, then captions, dashes and slots built side by side
// in one pass over the visible columns. The three strings must grow by the same number of
// characters per column, or the printed values no longer stand under their captions.
QStringList TFRaporTas::SablonSatirlari() const {
  QStringList out{QString(), QStringLiteral("Norvane"),
                  bosluk(78) + QStringLiteral("Tarih       : ") + QStringLiteral("[BUGUN   ]"),
                  bosluk(78) + QStringLiteral("Saat        :   ") + QStringLiteral("[BUSAAT]"),
                  bosluk(78) + QString::fromUtf8("Alındığı T. : ") + QStringLiteral("[GTARIH  ]"),
                  QString(),
                  bosluk(25) + QString::fromUtf8("............      LİSTESİ") + bosluk(2),
                  QString(),
                  QString()};
  QString captions, dashes, yuvalar;
  for (const GridColumn& c : DBG->visibleColumns()) {
    // A width of 7 or less would come to zero characters in the division by eight, so such a
    // column is left out.
    if (c.width <= 7) continue;
    // Eight units of grid width make one character, rounded down, with a ceiling of 20: width 100
    // gives 12, 167 gives 20, and 400 stays at 20.
    int w = c.width > 167 ? 20 : c.width / 8;
    const QString slot = yuvaAdi(q ? q->FindField(c.fieldName) : nullptr, c.fieldName);
    // The slot needs room for its two brackets, and this may exceed the ceiling above. A column of
    // width 60 starts at 7 characters; with the slot $TUTAR:N, which has 8, it is widened to 10.
    if (w < slot.size() + 2) w = int(slot.size()) + 2;
    // A long caption is cut to the column width. The slot is never cut, since its name must stay
    // whole.
    captions += QLatin1Char(' ') + c.displayCaption().leftJustified(w, QLatin1Char(' '), true);
    dashes += QLatin1Char(' ') + QString(w, QLatin1Char('-'));
    // Padding to w - 2 and adding the brackets gives exactly w characters, the same as the caption
    // and the dashes.
    yuvalar += QLatin1Char(' ') + (QLatin1Char('[') + slot.leftJustified(w - 2, QLatin1Char(' ')) + QLatin1Char(']'));
  }
  // The opening brace takes the place of the leading blank on the other two lines, which keeps the
  // columns aligned.
  out << QLatin1Char(' ') + captions << QLatin1Char(' ') + dashes << QLatin1Char('{') + yuvalar + QLatin1Char('}');
  return out;
}

void TFRaporTas::SablonOlustur() {
  if (!q || !q->Active()) HataGoster(QString::fromUtf8("Önce SQL i Yazıp, Çalıştırmalısınız."));
  // Up to three lines pass without a question; from four lines on the text may already hold a
  // layout.
  if (Satirlar().size() >= 4 && !Onayla(QString::fromUtf8("Önceki Tasarım Silinmemiş ; Emin misiniz ?  "))) return;
  // The template is added after the present lines and replaces nothing, so a second run leaves two
  // templates in the text.
  QStringList lines = Satirlar();
  lines << SablonSatirlari();
  SetSatirlar(lines);
}

// Tries the text as it stands, saved or not: it is written under a name of its own in the report
// folder and the runner is given that name. DosyaAdi and dosya_ are not touched, so a later save
// still goes by the file that was opened.
void TFRaporTas::RaporuGoster() {
  // The user code names the trial file; without one the file is "Rapor" and the code stays empty.
  const QString code = FSDM ? FSDM->User : QString();
  QString name = code.isEmpty() ? QStringLiteral("Rapor") : BenzersizDosya::Temizle(code.left(8), QStringLiteral("Rapor"));
  if (name.trimmed().isEmpty()) name = QStringLiteral("Rapor");
  const QString path = RPRKlasoru() + name;
  TextFile::Content c;
  c.encoding = dosyaOkundu_ ? dosya_.encoding : QStringLiteral("UTF-8");
  // The trial copy always gets CRLF line ends, whereas TasarimKaydet keeps those of the file that
  // was read.
  c.text = TextFile::join(Satirlar(), QStringLiteral("\r\n"));
  QString reason;
  if (!TextFile::write(path, c, &reason)) throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(path, reason));
  TFFilitre runner;
  runner.RaporAdi = name;
  DialogHost::instance().exec(&runner);
}

// ---------------------------------------------------------------- report files

void TFRaporTas::RaporSec(const QString& given) {
  QString path = given;
  if (path.isEmpty()) {
    path = ProgramKlasoru(QStringLiteral("Rpr"));
    AcDosyasiSor(QString::fromUtf8("Rapor Dosyaları|*.*"), QString::fromUtf8("Raporu Seç"), path);
    if (path.isEmpty()) return;
  }
  TextFile::Content c;
  QString reason;
  // Reading goes into a local, so a failure leaves the open design, its name and its text as they
  // were.
  if (TextFile::read(path, c, &reason) != TextFile::Read::Ok)
    throw EError(QString::fromUtf8("Dosya okunamadı: %1\n%2").arg(path, reason));
  // The content is kept whole because TasarimKaydet later takes the encoding, the line ends and
  // the presence of a final line end from it.
  dosya_ = c;
  dosyaOkundu_ = true;
  DosyaAdi = path;
  SetSatirlar(TextFile::lines(c.text));
  QFont f = MM->font();
  f.setFamily(QStringLiteral("Lucida Console"));
  // The layout is placed by character columns, so it needs a fixed-pitch font; Monospace is the
  // fallback when the first family resolves to something proportional.
  if (!QFontInfo(f).fixedPitch()) f.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Monospace")});
  f.setStyleHint(QFont::TypeWriter);
  MM->setFont(f);
}

void TFRaporTas::TasarimKaydet(const QString& given) {
  QString path = given;
  if (path.isEmpty()) {
    path = RPRKlasoru() + QFileInfo(DosyaAdi).fileName();
    KaydetDosyasiSor(QString::fromUtf8("Rapor Dosyaları|*.*"), QString::fromUtf8("Tasarımı Kaydet"), path);
    if (path.isEmpty()) return;
  }
  // Written in the encoding and with the line ends it was read in; a file that could not be
  // decoded is not saved over.
  TextFile::Content c = dosyaOkundu_ ? dosya_ : TextFile::Content{};
  const bool ayniDosya = dosyaOkundu_ && QFileInfo(path) == QFileInfo(DosyaAdi);
  // The undecoded mark protects just the file it was read from; saving under another path is
  // allowed.
  if (!ayniDosya) c.decoded = true;
  const QString le = dosyaOkundu_ ? TextFile::lineEnd(dosya_.text) : QStringLiteral("\r\n");
  c.text = TextFile::join(Satirlar(), le);
  // A file that had no final line end is written back without one, so an unchanged design does not
  // differ at its last line.
  if (dosyaOkundu_ && !dosya_.text.isEmpty() && !dosya_.text.endsWith(QLatin1Char('\n')) &&
      !dosya_.text.endsWith(QLatin1Char('\r')))
    c.text.chop(le.size());
  QString reason;
  if (!TextFile::write(path, c, &reason)) throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(path, reason));
  // The new name and content are taken over after the write has succeeded; a failed save keeps the
  // old ones.
  DosyaAdi = path;
  dosya_ = c;
  dosyaOkundu_ = true;
}

// ---------------------------------------------------------------- wizard

void TFRaporTas::SQLSihirbazi() {
  // Runs the whole way from table to trial report, with a question before each further step. The
  // list is filled first because the typed table name is checked against it.
  tabloListesiniDoldur();
  const QString table = tableCB->currentText().trimmed();
  if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0) return;
  if (!MM->toPlainText().trimmed().isEmpty() && !Onayla(QString::fromUtf8("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
    return;
  // The old text goes before the chooser opens, so that a blank first line afterwards means
  // nothing was chosen.
  MM->clear();
  {
    TFAlanSec sec(this);
    sec.Tasarim = this;
    // The match ignores case, so the name is taken from the list: typing stok picks the entry STOK
    // in its own spelling.
    sec.Tablo = tableCB->itemText(tableCB->findText(table, Qt::MatchFixedString));
    DialogHost::instance().exec(&sec);
  }
  // A chooser closed without a choice leaves nothing to run.
  if (IlkSatir().trimmed().isEmpty()) return;
  if (!Onayla(QString::fromUtf8("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?"))) return;
  // The SQL has to run before the template is made, since SablonOlustur asks for an active dataset
  // and takes the slot types from its fields.
  SQLCalistir();
  if (!Onayla(QString::fromUtf8("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?"))) return;
  SablonOlustur();
  if (!Onayla(QString::fromUtf8("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?"))) return;
  RaporuGoster();
  MesajGoster(QString::fromUtf8("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}
