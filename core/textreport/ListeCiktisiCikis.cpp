// The outputs of a text report and the public routines.
#include <QFileInfo>
#include <QStringEncoder>

#include "core/config/Config.h"
#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SayfaBasliklari.h"
#include "core/export/ExcelAktarim.h"
#include "core/print/DosCiktisi.h"
#include "core/dm/SDMState.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "core/textreport/ListeCiktisi.h"
#include "core/textreport/TextReport.h"
#include "core/util/Utils.h"
#include "platform/grid/GridXmlWriter.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/os/TextFile.h"
#include "platform/ui/Errors.h"

namespace {

const QString kTasarimSifresi = QStringLiteral("Bmfuc Emhpo Bmqgehat");

}  // namespace

// Picks the route from the output kind and the layout's extension. The kind is copied to K_, which
// cikti relies on later.
bool TListeCiktisi::Calistir() {
  K_ = ListeCiktiTuru;
  // These layouts know only the printer (9) and the screen; any other kind becomes 0, in the
  // shared setting too.
  if (K_ != 9 && U_.contains(QLatin1String(".RPF"))) ListeCiktiTuru = K_ = 0;
  if ((U_.contains(QLatin1String(".RPF")) || U_.contains(QLatin1String(".LST"))) && K_ == 4) {
    // A refused password returns true, since false tells the caller that the layout was opened for
    // design.
    if (!SifreSor(kTasarimSifresi)) return true;
    NotePadAc(Paths::local(TSRKlasoru() + N_));
    return false;
  }
  if (U_.contains(QLatin1String(".RPR"))) {
    if (K_ == 2) {
      // Kinds 1 and 2 of these reports work from the datasets, so Doldur is skipped: out_ stays
      // empty and statements inside the layout are not run.
      excelCiktisi();
      return true;
    }
    if (K_ == 1) {
      ekranIICiktisi();
      return true;
    }
  }
  // Must come before cikti, which sends out_. It also sets the page headings and may replace D2_,
  // and both are used by some outputs.
  Doldur();
  cikti();
  return true;
}

void TListeCiktisi::cikti() {
  const bool rpf = U_.contains(QLatin1String(".RPF"));
  if (U_.contains(QLatin1String("TCIN.RPF")) || U_.contains(QLatin1String("FFATURA.RPF")) ||
      U_.contains(QLatin1String("OZFAT.RPF"))) {
    // These forms ignore K_ and follow a setting with its own numbering: here 3 is Excel and 4 a
    // file, while in K_ 2 is Excel and 3 a file. Any number but 1, 3 and 4 goes to the screen.
    const int k = PCConfigOku(QStringLiteral("Printer"),
                              QString::fromUtf8("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
                              QStringLiteral("0"))
                      .trimmed()
                      .toInt();
    switch (k) {
      case 1: return dosCiktisi();
      case 3: return excelCiktisi();
      case 4: return dosyaCiktisi();
      default: return ekranCiktisi();
    }
  }
  if (rpf) return K_ == 9 ? dosCiktisi() : ekranCiktisi();
  if (!U_.contains(QLatin1String(".LST"))) {
    switch (K_) {
      case 0: return ekranCiktisi();
      case 1: return ekranIICiktisi();
      case 2: return excelCiktisi();
      case 3: return dosyaCiktisi();
      case 5: return xmlCiktisi();
      case 9: return dosCiktisi();
      default: return;
    }
  }
  switch (K_) {
    case 0: return ekranCiktisi();
    case 1: return ekranIICiktisi();
    case 2: return excelCiktisi();
    case 3: return dosyaCiktisi();
    case 5: {
      QString fr3 = N_;
      // The extension is certain to be found, as names without it were handled above. The last
      // match is taken so that only the ending changes: "Stok.lst" becomes "STOK.FR3".
      const qsizetype at = fr3.toUpper().lastIndexOf(QLatin1String(".LST"));
      fr3.replace(at, 4, QStringLiteral(".FR3"));
      fr3 = fr3.toUpper();
      if (!Later().FR3RaporAl) return KuruluDegil(QStringLiteral("Dosya raporu"));
      Later().FR3RaporAl(fr3, D2_);
      return;
    }
    case 9:
      MesajGoster(QString::fromUtf8("Liste tasarımları (%1) yazıcıya gönderilmez; ekran, dosya veya Excel çıktısı "
                                    "seçiniz.")
                      .arg(N_));
      return;
    default: return;
  }
}

void TListeCiktisi::ekranCiktisi() {
  // Outputs reached through Later() may not be installed, so the entry is tested before it is
  // called.
  if (!Later().MetinRaporuGoster) return KuruluDegil(QString::fromUtf8("Ekran çıktısı"));
  Later().MetinRaporuGoster(N_, out_);
}

void TListeCiktisi::dosCiktisi() {
  QString printer = P_;
  // Without a chooser the printer given to the constructor is used. A chooser may replace it, and
  // when it returns false nothing is printed.
  if (Later().DosCiktiYaziciSec && !Later().DosCiktiYaziciSec(P_, printer)) return;
  DosCiktisiYazdir(out_, SayfaBasligi1, SayfaBasligi2, printer);
}

void TListeCiktisi::dosyaCiktisi() {
  // Only a suggestion: "Stok.lst" proposes "Stok.Txt" in the Text folder. The question may change
  // the name, and an empty one ends the output.
  QString name = ProgramKlasoru(QStringLiteral("Text")) + QFileInfo(N_).completeBaseName() + QStringLiteral(".Txt");
  // "Dosyaya Ekle": the report goes at the end of the chosen file, in the file's own
  // encoding and line ends; an earlier report in it stays.
  EkleDosyasiSor(QStringLiteral("Text|*.txt"), DilCevir(QStringLiteral("Kaydet")), name);
  if (name.isEmpty()) return;
  // Done before reading, so that the file examined is the same one that is appended to.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".Txt");
  TextFile::Content was;
  QString reason;
  const TextFile::Read r = TextFile::read(name, was, &reason);
  if (r == TextFile::Read::Failed) HataGoster(SafeFile::message(name, reason));
  // An empty file is treated like a new one: UTF-8 with plain line feeds.
  const bool dolu = r == TextFile::Read::Ok && !was.text.isEmpty();
  const QString eol = dolu ? TextFile::lineEnd(was.text) : QStringLiteral("\n");
  QString out;
  // Without this, the first report line would continue the file's unfinished last line.
  if (dolu && !was.text.endsWith(QLatin1Char('\n')) && !was.text.endsWith(QLatin1Char('\r'))) out += eol;
  out += TextFile::join(out_, eol);
  QByteArray bytes;
  // Only the new bytes are appended, so they must match the encoding of what is already there; a
  // file in two encodings could not be read as one text.
  if (dolu && was.encoding != QLatin1String("UTF-8")) {
    QStringEncoder enc(was.encoding.toLatin1().constData());
    bytes = enc.encode(out);
  } else {
    bytes = out.toUtf8();
  }
  if (!SafeFile::append(name, bytes, &reason)) HataGoster(SafeFile::message(name, reason));
}

// Exports the rows and fields of D2_, not the filled lines in out_.
void TListeCiktisi::xmlCiktisi() {
  if (!D2_ || !D2_->Active()) return MesajGoster(QString::fromUtf8("XML çıktısı için veri yok."));
  const QString path = ExportKlasoru() + QStringLiteral("XMLDosya.XML");
  QList<GridColumn> cols;
  for (int k = 0; k < D2_->FieldCount(); ++k) {
    GridColumn c;
    c.fieldName = D2_->Fields(k)->FieldName();
    c.caption = c.fieldName;
    // Columns are built in field order, so value k of each row belongs to column k.
    c.kind = AlanSutunTuru(D2_->Fields(k)->FieldType());
    cols << c;
  }
  GridExportOptions opt;
  opt.title = N_;
  GridXmlWriter w(path);
  QString err;
  bool ok = w.begin(cols, opt, &err);
  D2_->DisableControls();
  // Remembers the current row so that it can be restored on the normal path and after an
  // exception.
  const TDDSet::TBookmark bm = D2_->GetBookmark();
  try {
    // A failed begin or row ends the loop through ok, and finish is then skipped.
    for (D2_->First(); ok && !D2_->Eof(); D2_->Next()) {
      QVariantList row;
      row.reserve(cols.size());
      for (int k = 0; k < cols.size(); ++k) row << D2_->value(k);
      ok = w.row(row, &err);
    }
    if (ok) ok = w.finish(&err);
  } catch (...) {
    // The unfinished output is given up and the dataset restored before the exception goes on to
    // the caller.
    w.abort();
    if (bm && D2_->BookmarkValid(bm)) D2_->GotoBookmark(bm);
    D2_->EnableControls();
    throw;
  }
  // Done before the result is examined, so a failed export also leaves the dataset on its row with
  // its controls working.
  if (bm && D2_->BookmarkValid(bm)) D2_->GotoBookmark(bm);
  D2_->EnableControls();
  if (!ok) {
    w.abort();
    HataGoster(SafeFile::message(path, err));
  }
  MesajGoster(QString::fromUtf8("XML dosyası yazıldı: %1").arg(path));
}

void TListeCiktisi::ekranIICiktisi() {
  if (!Later().EkranIICiktisi) return KuruluDegil(QString::fromUtf8("Ekran II çıktısı"));
  // Gets the layout name and D1_; neither D2_ nor the filled lines are passed.
  Later().EkranIICiktisi(N_, D1_);
}

void TListeCiktisi::excelCiktisi() {
  ListeExceleAktar(D2_, N_);
}

// ---------------------------------------------------------------- public routines

bool ListeCiktisiAl(const QString& layoutName, TDDSet* d1, TDDSet* d2, const QString& printer) {
  // A new object for each call, so totals, D2_ and the questions already asked do not carry over
  // to the next report.
  TListeCiktisi run(layoutName, d1, d2, printer);
  return run.Calistir();
}

QStringList ListeDoldur(const QString& layoutName, TDDSet* d1, TDDSet* d2) {
  // No printer is needed, because nothing is sent to an output and the output kind is not looked
  // at.
  TListeCiktisi run(layoutName, d1, d2, QString());
  return run.Doldur();
}

// Writes a starter layout with one line per field. An existing file is left as it is, so edited
// layouts survive.
void RPFSablonuYarat(TDDSet* ds, const QString& formName) {
  if (!ds) return;
  try {
    // Only the first eight characters count: "MUSTERI_LISTE" uses "MUSTERI_.Rpf", as does any
    // other form whose name begins that way.
    const QString path = Paths::local(TSRKlasoru() + formName.left(8) + QStringLiteral(".Rpf"));
    if (QFileInfo::exists(path)) return;
    QString text;
    for (int k = 0; k < ds->FieldCount(); ++k) {
      const QString f = ds->Fields(k)->FieldName();
      // The slot is as wide as the field name and its brackets: "[KODU]" has room for 6 characters
      // and a longer value is cut until the slot is widened.
      text += f + QStringLiteral("       :        [") + f + QStringLiteral("]\n");
    }
    QString reason;
    // The folder is made first, and the file is not attempted if that fails. Either failure ends
    // in the message below and does not reach the caller.
    if (!SafeFile::makeFolder(QFileInfo(path).absolutePath(), &reason) || !SafeFile::replace(path, text.toUtf8(), &reason))
      throw EError(SafeFile::message(path, reason));
  } catch (const EError& e) {
    MesajGoster(e.message());
  }
}
