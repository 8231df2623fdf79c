#pragma once
// Shared utility routines: the program folders in the home, the login line of the status
// bar, file and program routines, file dialogs, host facts, GUIDs, the program version and
// helpers for plain grids.
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QObject;
class QStyleOptionViewItem;

// Program folders: the home + sub + "/", created when missing. An empty sub gives the home
// itself with a trailing "/" (not created). Existing folders are found ignoring case.
QString ProgramKlasoru(const QString& sub);
QString FR3Klasoru();     // FR3KlasorAdi ("FR3", "FR3_en" for a user in English)
QString FRFKlasoru();     // FRFKlasorAdi
QString RPRKlasoru();     // RPRKlasorAdi
QString RPRTSRKlasoru();  // "RPRTSR"
QString TSRKlasoru();     // "TSR"
QString DBSQLKlasoru();   // "DBSQL"
QString OPTKlasoru();     // "OPT": option lists
QString ExportKlasoru();  // "EXPORT"

// The login line (panel 1 of the status bar) and the database picture in "MainImage".
void DurumSatiriniYaz();
QString DurumSatiri();  // the text DurumSatiriniYaz writes
// " Branch : <code> " or " All Branches ", then " Branches : <list>" when the user has one.
QString SubeBolumu();
// The data source of FSDM->DB's connection string; "No Database Selected" without one.
QString VeriKaynagiAdi();

// External programs start from an argument list, never through a shell. The command is a
// program with optional fixed arguments ("gedit --new-window"); args are appended as they
// stand, each one argument. False when nothing could be started.
bool ProgramBaslat(const QString& command, const QStringList& args);
// Text editor: per-computer [Sistem] "Metin Editoru Komutu" (default "xdg-open").
bool NotePadAc(const QString& fileName);
// Calculator: per-computer [Sistem] "Hesap Makinesi Komutu" (default "gnome-calculator").
bool HesapMakinesiAc();
// The same from a user's command: a calculator that does not start is told (HataGoster)
// with the command tried and what to do.
void HesapMakinesiAcYoksaSoyle();
QString MetinEditoruKomutu();
QString HesapMakinesiKomutu();

// Copies source onto target (created or replaced whole; on failure the old target stays).
// An error is shown with MesajGoster; false then.
bool DosyaKopyala(const QString& source, const QString& target);

// Alternating rows of plain grids: rows not selected get the base colour on odd record
// numbers and light grey (230, 230, 230) on even ones, in the text colour.
void GridSatirRenklendir(QStyleOptionViewItem& option, int recordNumber);

// Host name and first IPv4 address; a name that does not resolve gives an empty address.
bool BilgisayarAdiVeIp(QString& hostName, QString& address, QString& error);
// True when the object's class declares that property.
bool OzellikVar(const QObject* component, const QString& propertyName);
// The connection string edited in the connection editor; false when unchanged.
bool BaglantiCumlesiDuzenle(QString& connectionString);
// File dialogs; filter in either "Text (*.txt);;All (*)" or "Text|*.txt|All|*.*" form.
// The name is emptied when cancelled.
void KaydetDosyasiSor(const QString& filter, const QString& title, QString& fileName);
// The same for a file the caller adds to: choosing an existing file asks nothing.
void EkleDosyasiSor(const QString& filter, const QString& title, QString& fileName);
void AcDosyasiSor(const QString& filter, const QString& title, QString& fileName);
// The same with a default extension ("pdf", "*.pdf"): a name typed without one takes it.
// A pattern or "*" sets none.
void AcDosyasiSor(const QString& filter, const QString& title, QString& fileName, const QString& defaultExt);
// The hotel code: this program has none, the text is left as it is.
void OtelKoduGetir(QString& code);
// A new GUID in upper case without braces.
QString GuidMetniUret();
// The program's version "major.minor.release.build"; raises EError when it has none.
QString ProgramSurumu();
// The computer name, "" on failure.
QString BilgisayarAdiAl();
// Texts of one column (negative counts as 0) of the selected rows in selection order; with
// no selection the current row; with neither nothing.
QStringList SeciliSatirDegerleri(const QAbstractItemView* view, int column);
