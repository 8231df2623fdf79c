// Reading a ".RPR" file into the runner: its SQL, output kind, layout, title and fields.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"
#include "reports/container/FileReports.h"
#include "reports/runner/Filitre.h"

namespace {

// Both braces must be present, in either order and anywhere in the line; grupla finds band lines
// by the same test.
bool bantSatiri(const QString& l) { return l.contains(QLatin1Char('{')) && l.contains(QLatin1Char('}')); }

bool baslikSatiri(const QString& line) {
  const QString u = line.toUpper();
  for (const char* w : {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T", "LIST", "R E P O R T", "REPORT"})
    if (u.contains(QString::fromUtf8(w))) return true;
  return false;
}

// The field names of a band line's slots.
QStringList yuvaAlanlari(const QString& line) {
  // Fields keep their order of first appearance, without duplicates. "[~TUTAR:N+]" loses "~" and
  // "+", then ":N", and gives "TUTAR". Slots that end up empty or hold "#" are skipped, and a "["
  // without a closing "]" ends the scan.
  QStringList out;
  qsizetype from = 0;
  while (true) {
    const qsizetype a = line.indexOf(QLatin1Char('['), from);
    if (a < 0) break;
    const qsizetype b = line.indexOf(QLatin1Char(']'), a + 1);
    if (b < 0) break;
    QString s = line.mid(a + 1, b - a - 1);
    for (const char* c : {"~", ">", "+", "^", " ", "$", "|", "_", ":"}) {
      if (QLatin1String(c) == QLatin1String(":")) {
        const qsizetype k = s.indexOf(QLatin1Char(':'));
        // Takes the colon and the one character after it, the ":N" or ":D" mark that degerLiterali
        // looks up in the layout.
        if (k >= 0) s.remove(k, 2);
      } else {
        s.remove(QLatin1String(c));
      }
    }
    if (!s.isEmpty() && !s.contains(QLatin1Char('#')) && !out.contains(s)) out << s;
    from = b + 1;
  }
  return out;
}

}  // namespace

void TFFilitre::RaporuOku() {
  // PCChange skips the design page's password and setup while this is set; Son clears it on every
  // way out, exceptions included.
  okunuyor_ = true;
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{okunuyor_};
  QString name = RaporAdi;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A name with a folder is used as the path itself, and RaporAdi is cut down to its file name for
  // the steps below.
  if (name.contains(QLatin1Char('/'))) {
    tamYol_ = Paths::local(name);
    RaporAdi = QFileInfo(name).fileName();
  } else {
    tamYol_ = Paths::local(RPRKlasoru() + RaporAdi);
    // In SQL Server mode a file of the same name under RprSS takes precedence, if there is one.
    if (SQLServerModu) {
      const QString ss = Paths::local(QStringLiteral("RprSS/") + RaporAdi);
      if (QFileInfo::exists(ss)) tamYol_ = ss;
    }
  }
  RPRKlasoru();
  QString reason;
  if (TextFile::read(tamYol_, dosya_, &reason) != TextFile::Read::Ok)
    throw EError(tamYol_ + QLatin1Char(' ') + DilCevir(QStringLiteral("Rapor Dosyasi Bulunamadi")));
  // A copy of every report read.
  {
    const QString copy = ProgramKlasoru(QStringLiteral("Rprs")) + RaporAdi;
    QByteArray bytes;
    // The result of the copy is not checked, so a failed copy does not stop the report from
    // opening.
    if (SafeFile::read(tamYol_, bytes) == SafeFile::Read::Ok) SafeFile::replace(copy, bytes);
  }
  QStringList lines = TextFile::lines(dosya_.text);
  // value(0) gives an empty SQL text for an empty file, where first() would not be allowed.
  sql_ = lines.value(0);
  if (!lines.isEmpty()) lines.removeFirst();
  if (!lines.isEmpty()) {
    QString l2 = lines.first();
    l2.remove(QLatin1Char(' '));
    bool ok = false;
    const int k = l2.toInt(&ok);
    // A number from 0 to kTur - 1 is the output kind and leaves the list. Other text stays as the
    // first layout line, and tur_ keeps its earlier value.
    if (ok && k >= 0 && k < kTur) {
      tur_ = k;
      // Kind 7 needs a design of the same base name, "STOK.FR3" for "STOK.RPR"; without it the
      // report falls back to kind 2.
      if (tur_ == 7 && !QFileInfo::exists(FR3TasarimYolu(RaporAdi.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".FR3"))))
        tur_ = 2;
      lines.removeFirst();
    }
  }
  BtnDizayn->setVisible(tur_ == 7);

  // The branch row: locked to the user's branch when the SQL names SUBEID.
  const QString sube = (FSDM && FSDM->DB) ? FSDM->DB->eSUBEID : QString();
  if (sql_.toUpper().contains(QLatin1String("SUBEID")) && !sube.isEmpty()) {
    bool locked = false;
    // A row locked by an earlier read counts, so reading again does not use up a second row.
    for (int i = 0; i < kSatir; ++i)
      if (!TableCB[i]->isEnabled() && TableCB[i]->currentText() == QLatin1String("SUBEID")) locked = true;
    for (int i = 0; i < kSatir && !locked; ++i) {
      if (!TableCB[i]->isEnabled()) continue;
      TableCB[i]->clear();
      TableCB[i]->addItem(QStringLiteral("SUBEID"));
      EDeger[i]->setText(sube);
      EDegers[i]->setText(sube);
      // Disabling also protects the row: the field fill further down skips disabled rows.
      for (QWidget* w : {static_cast<QWidget*>(TableCB[i]), static_cast<QWidget*>(EDeger[i]),
                         static_cast<QWidget*>(EDegers[i])})
        w->setEnabled(false);
      locked = true;
    }
  }

  layout_ = lines;
  {
    TextFile::Content tsr = dosya_;
    tsr.text = TextFile::join(layout_, TextFile::lineEnd(dosya_.text));
    // The layout is written without the SQL and kind lines, but with the file's own line ends.
    const QString target = Paths::local(TSRKlasoru() + RaporAdi);
    QString why;
    if (!TextFile::write(target, tsr, &why)) throw EError(SafeFile::message(target, why));
  }
  baslik_.clear();
  alanlar_.clear();
  const bool sbl = RaporAdi.toUpper().endsWith(QLatin1String(".SBL"));
  for (const QString& l : layout_) {
    // A later match replaces an earlier one, so the last title line wins.
    if (baslikSatiri(l)) baslik_ = l;
    // In an ".SBL" report every line is searched for slots, in others the band lines alone.
    if (sbl || bantSatiri(l))
      for (const QString& f : yuvaAlanlari(l))
        if (!alanlar_.contains(f)) alanlar_ << f;
  }
  for (int i = 0; i < kSatir; ++i) {
    if (!TableCB[i]->isEnabled()) continue;
    TableCB[i]->clear();
    TableCB[i]->addItem(QString());
    TableCB[i]->addItems(alanlar_);
  }
  // The editor gets the whole file, SQL and kind lines included, because saving writes its text
  // back over the file.
  MMTasarim->setPlainText(dosya_.text);
  NRaporAdi->setText(tamYol_);
  LBaslik->setText(baslik_.trimmed().isEmpty() ? QStringLiteral("Alinacak Rapor Adi") : baslik_.trimmed());
  PC->setCurrentWidget(TSRapor);
  BtnRaporla->setText(DilCevir(QStringLiteral("&Raporla")));
  SetCiktiTuru(tur_);

  // Stock-count reports start on the last count's date.
  const qsizetype tarih = alanlar_.indexOf(QStringLiteral("TARIH"));
  if (sql_.toUpper().contains(QLatin1String("QMUH_SAYIM2")) && tarih > 0 && TableCB[1]->isEnabled()) {
    // The date is only a convenience: if the query fails, the report still opens.
    try {
      SQLCalistir2(QStringLiteral("SELECT MAX(TARIH) AS MAXTAR FROM SAYIM2 WHERE SUBEID=0") + SubeID);
      const QString d = FSDM->q2->Fields(0)->DisplayText().left(10);
      TableCB[1]->setCurrentText(QStringLiteral("TARIH"));
      EDeger[1]->setText(d);
      EDegers[1]->setText(d);
    } catch (...) {
    }
  }
}
