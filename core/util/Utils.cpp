#include "core/util/Utils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMetaProperty>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyleOptionViewItem>
#include <QUuid>
#include <QVersionNumber>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/TextRoutines.h"
#include "platform/net/Net.h"
#include "platform/os/Host.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "platform/os/DeskLocale.h"

// ---------------------------------------------------------------- folders

QString ProgramKlasoru(const QString& sub) {
  if (sub.isEmpty()) return Paths::home() + QLatin1Char('/');
  const QString dir = Paths::local(sub);
  Paths::ensureFolder(dir);
  return dir + QLatin1Char('/');
}

QString FR3Klasoru() { return ProgramKlasoru(FR3KlasorAdi.isEmpty() ? QStringLiteral("FR3") : FR3KlasorAdi); }
QString FRFKlasoru() { return ProgramKlasoru(FRFKlasorAdi.isEmpty() ? QStringLiteral("FRF") : FRFKlasorAdi); }
QString RPRKlasoru() { return ProgramKlasoru(RPRKlasorAdi.isEmpty() ? QStringLiteral("RPR") : RPRKlasorAdi); }
QString RPRTSRKlasoru() { return ProgramKlasoru(QStringLiteral("RPRTSR")); }
QString TSRKlasoru() { return ProgramKlasoru(QStringLiteral("TSR")); }
QString DBSQLKlasoru() { return ProgramKlasoru(QStringLiteral("DBSQL")); }
QString OPTKlasoru() { return ProgramKlasoru(QStringLiteral("OPT")); }
QString ExportKlasoru() { return ProgramKlasoru(QStringLiteral("EXPORT")); }

// ---------------------------------------------------------------- status line

QString VeriKaynagiAdi() {
  const QString cs = FSDM ? FSDM->DB->ConnectionString : QString();
  const QString key = QStringLiteral("Data Source=");
  const int at = cs.indexOf(key, 0, Qt::CaseInsensitive);
  if (cs.isEmpty() || at < 0) return QStringLiteral("No Database Selected");
  const int from = at + key.size();
  const int end = cs.indexOf(QLatin1Char(';'), from);
  return end < 0 ? cs.mid(from) : cs.mid(from, end - from);
}

QString SubeBolumu() {
  QString s = SubeKodu.isEmpty() ? QStringLiteral(" All Branches ")
                                 : QStringLiteral(" Branch : ") + SubeKodu + QLatin1Char(' ');
  if (!KullaniciSubeleri.isEmpty()) s += QStringLiteral(" Branches : ") + KullaniciSubeleri;
  return s;
}

namespace {

QString sqlServerDatabase() {
  if (!FSDM) return {};
  if (!FSDM->DB->DefaultDatabase.isEmpty()) return FSDM->DB->DefaultDatabase;
  const auto parts = ConnectionString::parse(FSDM->DB->ConnectionString);
  return ConnectionString::value(parts, QStringLiteral("Initial Catalog"));
}

QString pictureName() {
  if (!SecilenVeritabani.isEmpty()) return SecilenVeritabani;
  if (SQLServerModu) return sqlServerDatabase();
  return VeriKaynagiAdi();
}

QDate businessDate() {
  try {
    return ProgramTarihi();
  } catch (const EAbort&) {
    throw;
  } catch (...) {
    return QDate::currentDate();
  }
}

}  // namespace

QString DurumSatiri() {
  const QString user = FSDM ? FSDM->User : QString();
  QString text = DeskLocale().toString(businessDate(), QLocale::ShortFormat) + QStringLiteral(" : ") + user +
                 QStringLiteral(" (") + QString::number(KullaniciSeviyesi) + QStringLiteral(") Logged In ");
  const QString lang = ProgramDili.isEmpty() ? QStringLiteral("tr") : ProgramDili;
  if (!SecilenVeritabani.isEmpty())
    text += SecilenVeritabani + SubeBolumu() + AnaParaBirimi + QLatin1Char(' ') + lang;
  else if (SQLServerModu)
    text += sqlServerDatabase() + SubeBolumu() + QLatin1Char(' ') + AnaParaBirimi + QLatin1Char(' ') + lang.toUpper() +
            QStringLiteral(" Ver : ");
  else
    text += VeriKaynagiAdi() + QLatin1Char(' ') + AnaParaBirimi + QLatin1Char(' ') + lang;
  return text;
}

void DurumSatiriniYaz() {
  DurumYaz(DurumSatiri(), 1);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QString picture = Paths::local(ProgramKlasoru(QString()) + pictureName() + QStringLiteral(".jpg"));
  if (!QFileInfo(picture).isFile()) return;
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() != QLatin1String("MainImage")) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) l->setPixmap(QPixmap(picture));
  }
}

// ---------------------------------------------------------------- external programs

bool ProgramBaslat(const QString& command, const QStringList& args) {
  QStringList parts = QProcess::splitCommand(command);
  if (parts.isEmpty()) return false;
  const QString program = parts.takeFirst();
  return QProcess::startDetached(program, parts + args);
}

QString MetinEditoruKomutu() {
  return PCConfigOku(QStringLiteral("Sistem"), QStringLiteral("Metin Editoru Komutu"), QStringLiteral("xdg-open"));
}

QString HesapMakinesiKomutu() {
  return PCConfigOku(QStringLiteral("Sistem"), QStringLiteral("Hesap Makinesi Komutu"),
                     QStringLiteral("gnome-calculator"));
}

bool NotePadAc(const QString& fileName) {
  // An absolute path never reads as an option of the editor.
  const QString file = fileName.isEmpty() ? QString() : QFileInfo(Paths::local(fileName)).absoluteFilePath();
  return ProgramBaslat(MetinEditoruKomutu(), file.isEmpty() ? QStringList() : QStringList{file});
}

bool HesapMakinesiAc() { return ProgramBaslat(HesapMakinesiKomutu(), {}); }

void HesapMakinesiAcYoksaSoyle() {
  if (HesapMakinesiAc()) return;
  HataGoster(DilCevir(QString::fromUtf8("Hesap makinesi başlatılamadı: ")) + HesapMakinesiKomutu() +
             DilCevir(QString::fromUtf8(". Bu bilgisayara bir hesap makinesi kurunuz ya da kurulu olanın komutunu "
                                        "\"Hesap Makinesi Komutu\" ayarına yazınız.")));
}

// ---------------------------------------------------------------- files

bool DosyaKopyala(const QString& source, const QString& target) {
  QFile in(source);
  QString error;
  if (!in.open(QIODevice::ReadOnly)) {
    error = in.errorString();
  } else {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
      error = out.errorString();
    } else {
      char buf[64 * 1024];
      qint64 n;
      while ((n = in.read(buf, sizeof buf)) > 0) {
        if (out.write(buf, n) != n) break;
      }
      if (n < 0) {
        error = in.errorString();
        out.cancelWriting();
        out.commit();
      } else if (!out.commit()) {
        error = out.errorString();
      } else {
        return true;
      }
    }
  }
  MesajGoster(error.isEmpty() ? QStringLiteral("Dosya kopyalanamadı: ") + source : error);
  return false;
}

// ---------------------------------------------------------------- grids

void GridSatirRenklendir(QStyleOptionViewItem& option, int recordNumber) {
  if (option.state & QStyle::State_Selected) return;
  const QColor back = (recordNumber % 2 != 0) ? option.palette.color(QPalette::Base) : QColor(230, 230, 230);
  option.backgroundBrush = back;
  option.palette.setColor(QPalette::Text, option.palette.color(QPalette::WindowText));
}

QStringList SeciliSatirDegerleri(const QAbstractItemView* view, int column) {
  QStringList out;
  if (!view || !view->model()) return out;
  const int col = qMax(0, column);
  const QAbstractItemModel* m = view->model();
  QList<int> rows;
  if (const QItemSelectionModel* sel = view->selectionModel()) {
    // Ranges keep the order the user made them in.
    for (const QItemSelectionRange& r : sel->selection())
      for (int row = r.top(); row <= r.bottom(); ++row)
        if (!rows.contains(row)) rows << row;
  }
  if (rows.isEmpty() && view->currentIndex().isValid()) rows << view->currentIndex().row();
  for (int row : rows) out << m->data(m->index(row, col, view->rootIndex())).toString();
  return out;
}

// ---------------------------------------------------------------- host, objects, dialogs

bool BilgisayarAdiVeIp(QString& hostName, QString& address, QString& error) {
  hostName.clear();
  address.clear();
  error.clear();
  hostName = Net::hostName().left(100);
  if (hostName.isEmpty()) {
    error = QStringLiteral("WSAENetDown");
    return false;
  }
  address = Net::ilkIpv4(hostName);
  return true;
}

bool OzellikVar(const QObject* component, const QString& propertyName) {
  if (!component || propertyName.isEmpty()) return false;
  return component->metaObject()->indexOfProperty(propertyName.toLatin1().constData()) >= 0;
}

bool BaglantiCumlesiDuzenle(QString& connectionString) {
  // The platform has no connection-string editor yet: nothing changes.
  (void)connectionString;
  return false;
}

namespace {

QString qtFilter(const QString& filter) {
  if (!filter.contains(QLatin1Char('|'))) return filter;
  const QStringList p = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < p.size(); i += 2) {
    QString patterns = p[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << p[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

void fileDialog(QFileDialog::AcceptMode mode, const QString& filter, const QString& title, QString& fileName,
                bool adds = false, const QString& defaultExt = QString()) {
  QFileDialog dlg(nullptr, title, fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath(), qtFilter(filter));
  QString ext = defaultExt.trimmed();
  while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
  if (plain.match(ext).hasMatch()) dlg.setDefaultSuffix(ext);
  dlg.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SD") : QStringLiteral("FOD"));
  dlg.setAcceptMode(mode);
  dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setOption(QFileDialog::DontConfirmOverwrite, adds);
  if (!fileName.isEmpty()) dlg.selectFile(fileName);
  const int r = DialogHost::instance().exec(&dlg);
  const QStringList files = dlg.selectedFiles();
  fileName = (r == QDialog::Accepted && !files.isEmpty()) ? files.first() : QString();
}

}  // namespace

void KaydetDosyasiSor(const QString& filter, const QString& title, QString& fileName) {
  fileDialog(QFileDialog::AcceptSave, filter, title, fileName);
}

void EkleDosyasiSor(const QString& filter, const QString& title, QString& fileName) {
  fileDialog(QFileDialog::AcceptSave, filter, title, fileName, true);
}

void AcDosyasiSor(const QString& filter, const QString& title, QString& fileName) {
  fileDialog(QFileDialog::AcceptOpen, filter, title, fileName);
}

void AcDosyasiSor(const QString& filter, const QString& title, QString& fileName, const QString& defaultExt) {
  fileDialog(QFileDialog::AcceptOpen, filter, title, fileName, false, defaultExt);
}

void OtelKoduGetir(QString& /*code*/) {}

QString GuidMetniUret() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

QString ProgramSurumu() {
  const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  if (v.isNull()) throw EError(QStringLiteral("Program sürüm bilgisi bulunamadı"));
  QStringList parts;
  for (int i = 0; i < 4; ++i) parts << QString::number(v.segmentAt(i));
  return parts.join(QLatin1Char('.'));
}

QString BilgisayarAdiAl() {
  try {
    return Host::computerName();
  } catch (...) {
    return {};
  }
}
