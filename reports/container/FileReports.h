#pragma once
// The data module's file-report routines: they find a design in the "FR3" folder (fetched
// over FTP when missing or outdated, where that is switched on), check the user's right to
// the report, load it into the report container with the caller's datasets, fill the
// well-known objects (logo, company title, conditions, user name) and preview, print,
// mail or design it. A missing design opens the designer on a new one only for a user
// who passes the design password; a design that cannot be prepared is reported.
#include <QList>
#include <QString>

#include "core/dm/LaterServices.h"

class TDDSet;
class TFFastReport3;
class TfrxDBDataset;

void FR3RaporAl(const QString& fileName, TDDSet* ds);
// Datasets 1 to 6 (dataset 6 defaults to the branch table).
void FR3RaporAlDetay(const QString& fileName, const QList<TDDSet*>& ds, bool printDirectly = false, bool email = false);
// The receipt printer: datasets 1 to 4.
void FR3RaporYazdir(const QString& fileName, const QList<TDDSet*>& ds, bool pageByPage = false,
                    const QString& printer = {});
// Datasets 1 to 7, always with the output question.
void FR3RaporAlDonustur(const QString& fileName, const QList<TDDSet*>& ds);

// A design of the design folder with tFR, tFR2, tFR3 as frDB ... frDB3 and the branch
// table as frDB6, prepared and written without a dialog into the export folder as flName
// (a bare file name, else EError): HTML for exportType "HTML", else PDF. A design that
// cannot be loaded or prepared raises. The file written.
QString FRExport(const QString& frName, const QString& flName, const QString& exportType, TDDSet* tFR, TDDSet* tFR2,
                 TDDSet* tFR3);

// The language copy of a design ("FR3_en\"...) made from the base folder on first use.
void DilTasarimKopyala(const QString& fileName, const QString& base);
// Fetches a report file over FTP when it is missing or its stored version differs;
// whether an update was needed. files may hold several names joined by ";".
bool RaporFtpGuncelle(const QString& files, const QString& folder, const QString& version);
void MenuRaporuCalistir(const QString& file, const QString& version);
void MenuRaporuAc(const QString& file);

// The design file of a report name in the design folder (found ignoring case).
QString FR3TasarimYolu(const QString& fileName);
// A detail query of a loaded design: the variable sqlVar ("SQLD", "SQLD2") becomes q's
// SQL with "MFIELD" and "DFIELD" as its link to the data module's query, and link shows q.
// Nothing when the design has no such variable.
void DetaySorgusu(TFFastReport3* c, const QString& sqlVar, TDDSet* q, TfrxDBDataset& link);
