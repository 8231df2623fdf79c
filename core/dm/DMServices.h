#pragma once
// Small services of the data module: the status bar, the hint balloon, access tracking,
// the form-name list, form sizes, balance sums, the MDI tab handlers, option lists, the
// branch chooser and the handlers of the data module's shared datasets.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/decimal/Para.h"

class QComboBox;
class QTabBar;
class QTimer;
class QWidget;
class TDDSet;

// The computer name (at most 50 characters); errors give "".
QString BilgisayarAdi();

// Object name of the application's main form. The status line and the hint balloon go
// to the top-level forms named "FMain" and "FMainS" and to this one.
extern QString AnaFormAdi;
// Those forms that exist, without repeats.
QList<QWidget*> AnaFormlar();
// The first of them (nullptr when none is open).
QWidget* AnaForm();

// Writes text into panel `panel` of the status bar "SB" of every main form. The panels are
// labels named "SBPanel" + index inside the bar, made on first use. With CeviriAktif a
// text for panel 0 is emptied. Errors are ignored.
void DurumYaz(const QString& text, int panel);

// Shows the hint balloon at (x, y) (screen; -1 places it 220 left of the main form's right
// edge and 100 above its bottom) for `seconds`; a further call restarts the timer.
void IpucuGoster(int x, int y, const QString& caption, const QString& text, const QString& unused, int seconds,
                 int maxWidth);
void HintTimerTimer();
// The balloon (nullptr before the first IpucuGoster) and its timer.
QWidget* IpucuBalonu();
QTimer* HintTimer();

// True when the default locale's language or country name is Turkish.
bool DilTurkceMi();
// "dd.mm.yyyy" -> date; an invalid text gives an invalid date.
QDate MetniTariheCevir(const QString& text);

// Tables ERISIM and OTEL, created when missing (start-up and access tracking).
void ErisimVeOtelTablolariniYarat();
// Last access of the user in ERISIM ("P" login form open, "A" logged in). Only in SQL Server
// mode and with [Sistem] "Erisimleri izle" = "1".
void ErisimleriIzle(const QString& status);
// The same on any engine, without the mode and setting checks.
void ErisimKaydet(const QString& status);

// "Users.Cfg" in the program folder: the caption is appended unless already listed
// (compared ignoring case). True when the file was changed.
bool FormAdiListesineEkle(const QString& caption);
// FormAdiListesineEkle when FormAdiKaydetModu is set.
void FormAdiKaydet(const QString& caption);

// The FORMLAR key of a form: its object name in upper case (the standard form reads its
// row by that name, so stored sizes are found again).
QString FormKayitAdi(const QWidget* form);
// Stores window state (0 normal, 1 minimised, 2 maximised), size and position in FORMLAR.
void FormBoyutlariniKaydet(QWidget* form);
// Applies a stored size: WSTATE 2 maximises, otherwise a non-zero WIDTH/HEIGHT (kept inside
// the screen's work area) and the position. False when the form has no row.
bool FormBoyutlariniYukle(QWidget* form);

// Sum of the debit column minus sum of the credit column (an empty name counts 0).
Para SQLBakiyeHesapla(const QString& TableName, const QString& BorcField, const QString& AlacakField,
                      const QString& WhereStr);
// The balance's absolute value with thousands separators and two decimals, then " (B)",
// " (A)" or " " for zero.
QString SQLBakiyeHesaplaBA(const QString& TableName, const QString& BorcField, const QString& AlacakField,
                           const QString& WhereStr);
QString SQLBakiyeMetni(const Para& balance);
// An amount grouped with the locale's separators, exact to the given decimals (0..4).
QString YerelTutarMetni(const Para& amount, int decimals);

// MDI tab bar "PCForms": each tab's data holds its form (QObject*). The close request
// closes the form (its destruction removes the tab); the hint is the form's caption.
void SekmeKapatmaIstegi(QTabBar* tabs, int index);
QString SekmeIpucuVer(QTabBar* tabs, int index);

// Fills the combo from an option list in OPT\ (file empty: the combo's name + ".txt");
// a missing list is written from the combo's designed items.
void ComboListesiYukle(QComboBox* combo, const QString& file = {});
// Branch chooser over SUBELER (limited to the user's branch list when set).
void SubeSec(const QString& current, QString& chosen);
// The SQL for SubeSec.
QString SubeSecSQL();
// Check-list chooser of codes: field 0 of every row; current and chosen as ",A,C,".
void KodSecimListesi(const QString& sql, const QString& current, QString& chosen);

// False for the forms drawn without the skin.
bool dxSkinCSkinForm(const QString& formClassName);
void ExcelRprGetFieldCount(int count);

// Handlers of the data module's shared datasets.
// Asks before a user row goes ("İşlem iptal Edildi" and the silent abort on "&Hayır");
// the user's USERD rows are then deleted with the row, in its transaction.
void tUserBeforeDelete(TDDSet& ds);
void tMesajNewRecord(TDDSet& ds);
void tDovizDNewRecord(TDDSet& ds);
void tKurGirNewRecord(TDDSet& ds);
void tDovizAfterOpen(TDDSet& ds);
// Only this program's companies: eFilter "MODUL IS NULL OR MODUL=0".
void tSIRKETLERBeforeOpen(TDDSet& ds);
struct SubeSecenegi {
  QString SUBEADI;   // description
  QString SUBEKODU;  // short description
  int SUBEID = 0;    // tag
};
// Items of the branch check combo repSubeSec, from an open tSube, in table order.
QList<SubeSecenegi> tSubeAfterOpen(TDDSet& ds);
// tag: the dataset's tag (location level 1 to 5).
void LocationOnNewRecord(TDDSet& ds, int tag);
void ForeignCheck(TDDSet& ds, int tag);
