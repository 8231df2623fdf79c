// Composing and running the runner's report.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "core/config/Config.h"
#include "core/data/AlanSutunTuru.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/textreport/TextReport.h"
#include "core/util/Utils.h"
#include "forms/analysis/AnalizDosyaAdi.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridRowSource.h"
#include "platform/os/FileOpener.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"
#include "reports/runner/FiltreSQL.h"
#include "reports/runner/Filitre.h"

namespace {

// The rows the query holds, walked in place: the export reads no second copy from the server.
class SorguSatirlari : public GridRowSource {
 public:
  // Borrows q without owning it; the query must stay open as long as this object is read.
  explicit SorguSatirlari(TDDSet* q) : q_(q) {}
  qint64 count() const override { return q_->RecordCount(); }
  // The first call rewinds with First(), so the export starts at the top wherever the cursor
  // stood. True means the cursor is on a row that value() can read; an empty result gives false at
  // once.
  bool next() override {
    if (first_) {
      first_ = false;
      q_->First();
    } else {
      q_->Next();
    }
    return !q_->Eof();
  }
  QVariant value(int i) const override { return q_->value(i); }

 private:
  TDDSet* q_;
  bool first_ = true;
};

}  // namespace

// Copies the state of the controls into plain data, so FiltreSQLHazirla can compose the SQL from
// its argument.
FiltreGirdisi TFFilitre::Girdi() const {
  FiltreGirdisi in;
  in.sql = sql_;
  in.layout = layout_.join(QLatin1Char('\n'));
  in.layoutLines = layout_;
  for (int i = 0; i < kSatir; ++i) {
    FiltreSatiri r;
    r.alan = TableCB[i]->currentText();
    r.ilk = EDeger[i]->text();
    r.son = EDegers[i]->text();
    r.veya = RGBaglacVeya[i]->isChecked();
    // Set only for a locked combo that shows SUBEID; a row where the user picked SUBEID is an
    // ordinary criterion.
    r.sube = !TableCB[i]->isEnabled() && r.alan == QLatin1String("SUBEID");
    // Blank rows are passed too, so the list has kSatir entries and its index matches the row on
    // the form.
    in.satirlar << r;
  }
  in.ekWhere = EkWhere->text();
  in.siralama = OrderByEdit->text();
  in.grupla = GruplaE->text();
  in.sqlServer = SQLServerModu;
  in.dialect = &LiteralDialect();
  in.bugun = SQLProgramTarihi();
  // The group is copied into the check below; without FSDM it is empty.
  const QString group = FSDM ? FSDM->UserG : QString();
  in.listeYetkisi = [group](const QString& name) { return ListeYetkisiVar(group, name); };
  return in;
}

// The shared title and conditions are emptied before composing, so a composition that throws
// leaves nothing of the previous run in them.
void TFFilitre::FiltreRaporuCalistir() {
  FiltreGirdisi in = Girdi();
  RaporKosullari.clear();
  RaporBasligi.clear();
  const FiltreSonucu out = FiltreSQLHazirla(in);
  EkSQL = out.ekSQL;
  if (out.layoutDegisti) {
    // Works on a copy: dosya_ stays as read, while the changed layout takes over its encoding and
    // line ends. The file must be written before calistir, which hands the report's name to the
    // output.
    TextFile::Content tsr = dosya_;
    tsr.text = TextFile::join(out.layoutLines, TextFile::lineEnd(dosya_.text));
    const QString target = Paths::local(TSRKlasoru() + RaporAdi);
    QString why;
    if (!TextFile::write(target, tsr, &why)) throw EError(SafeFile::message(target, why));
    QString order = OrderByEdit->text().trimmed();
    const QString g = GruplaE->text().trimmed();
    // Puts the group field first in the sort box: order "KODU" with group "SUBE" becomes
    // "SUBE,KODU", and an empty order becomes "SUBE". An empty group counts as contained and
    // changes nothing. The SQL of this run is already composed, so only the box and later runs see
    // the change.
    if (!order.contains(g, Qt::CaseInsensitive)) OrderByEdit->setText(order.isEmpty() ? g : g + QLatin1Char(',') + order);
  }
  RaporKosullari = out.kosullar;
  calistir(out.sql);
}

void TFFilitre::calistir(const QString& sql) {
  if (RaporSQLFiltreliGoster) MesajGoster(sql);
  // A statement that is not a query has no rows to output, so it ends inside this block, run or
  // declined.
  if (!FiltreSorguMu(sql)) {
    // Files may come from elsewhere: a statement that changes data runs only when confirmed.
    if (!EvetHayirSor(sql + QStringLiteral("\n\n") +
                      DilCevir(QString::fromUtf8("Bu rapor bir sorgu değil, verileri değiştiren bir komut. "
                                                 "Çalıştırılsın mı ?"))))
      return;
    SQLCalistir(sql);
    return;
  }
  BekleImleci();
  TDDSet* q = FSDM->q;
  const int timeout = q->CommandTimeout;
  // Restores the timeout and closes the shared query on every way out, early returns and
  // exceptions included. Each output below must therefore be done with q before it returns.
  struct Son {
    TDDSet* q;
    int t;
    ~Son() {
      q->CommandTimeout = t;
      q->Close();
    }
  } son{q, timeout};
  SQLCalistir(sql);
  // Put back here already, so the outputs work with the earlier timeout and not just the code
  // after them.
  q->CommandTimeout = timeout;
  if (QWidget* w = window()) w->activateWindow();

  const int kind = CiktiTuru();
  // ListeCiktisiAl is given no kind as an argument, so the choice is published here before any
  // output starts.
  ListeCiktiTuru = kind;
  const QString fr3 = RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3");
  // Kind 4 draws a chart, 6 and 7 use the FR3 design, and 2 writes a workbook if the setting is
  // "1". The remaining kinds, and 2 without that setting, fall through to the list output at the
  // end.
  if (kind == 4) {
    if (!FormKayitli(QStringLiteral("TFGrafik"))) return KuruluDegil(QString::fromUtf8("Grafik çizimi"));
    QPointer<QWidget> ref;
    FormModalAc(QStringLiteral("TFGrafik"), ref, 0, q);
    return;
  }
  if (kind == 6 || kind == 7) {
    RaporBasligi = baslik_;
    if (!Later().FR3RaporAl) return KuruluDegil(QStringLiteral("Fast Report"));
    Later().FR3RaporAl(fr3, q);
    return;
  }
  if (kind == 2 && PCConfigOku(QStringLiteral("Excel"), QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster")) ==
                       QLatin1String("1")) {
    RaporBasligi = baslik_;
    exceleKaydet(q);
    return;
  }
  // The field is stored before the list output and read back after it, so the box ends up showing
  // the stored value.
  PCConfigYaz(QStringLiteral("Printer"), QString::fromUtf8("Windows Çıktısında Satır Sayısı"), ESS->text());
  if (RaporAdi.toUpper().endsWith(QLatin1String(".SBL"))) {
    const QString printer = ConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Şablon Standart Printer"));
    // A .SBL report is output once per row. The output receives q itself and can move its cursor,
    // so the row number is kept and restored; otherwise the loop could skip rows or stop early.
    for (q->First(); !q->Eof(); q->Next()) {
      const int at = q->RecNo();
      ListeCiktisiAl(RaporAdi, q, q, printer);
      q->SetRecNo(at);
    }
  } else {
    ListeCiktisiAl(RaporAdi, q, q);
  }
  ESS->setText(PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
}

QString TFFilitre::exceleKaydet(TDDSet* q) {
  // Must come before the test below, which relies on the folder it prepares.
  KullaniciKlasoruHazirla();
  if (KullaniciKlasoru.isEmpty()) throw EError(QString::fromUtf8("Kullanıcı klasörü bulunamadı"));
  QList<GridColumn> cols;
  for (int k = 0; k < q->FieldCount(); ++k) {
    TField* f = q->Fields(k);
    GridColumn c;
    c.fieldName = f->FieldName();
    c.caption = f->DisplayName();
    c.kind = AlanSutunTuru(f->FieldType());
    cols << c;
  }
  // The report's own name, kept inside the user's folder and never over an earlier file.
  const QString base = BenzersizDosya::Temizle(QFileInfo(RaporAdi).completeBaseName(), QStringLiteral("Rapor"));
  const QString path = AnalizDosyaAdi::BenzersizAyir(KullaniciKlasoru, base, QStringLiteral("xlsx"));
  GridExportOptions options;
  options.title = baslik_.trimmed();
  SorguSatirlari rows(q);
  QString error;
  bool ok = false;
  {
    BekleGoster(QString::fromUtf8("Liste aktarılıyor"));
    q->DisableControls();
    // Runs at the end of the inner block, so the wait window is gone before an error is raised or
    // the file is opened. ok is held by reference and read only then: if exportFile throws, it is
    // still false and the file is removed.
    struct Son {
      TDDSet* q;
      const QString& path;
      const bool& ok;
      ~Son() {
        q->EnableControls();
        BekleKapat();
        if (!ok) QFile::remove(path);  // the reserved name goes with a failed export
      }
    } son{q, path, ok};
    ok = GridExporter::exportFile(GridExportFormat::Xlsx, path, cols, rows, options, {}, &error);
  }
  if (!ok) {
    throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), error));
  }
  FileOpener::instance().open(path);
  return path;
}
