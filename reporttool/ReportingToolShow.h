#pragma once
// The report tool's entry points for the rest of the program: run a stored report by its
// GUID, find the definition standing for a text-report file, open the tool.
#include <QString>
#include <memory>

class TNorvaneDB;
class TNrvReportDesigner;

// Loads the definition of the GUID, asks its filter and output kind and runs it. No
// connection: the data module's company connection; a list connection on another
// database reads the definition from the central store ("STD_REPORTS").
void ShowReport(const QString& guid, TNorvaneDB* connection = nullptr, TNorvaneDB* listConnection = nullptr);
// The definition stored for a text-report file name, from the local store; with ACopy,
// else from the central store (when one is configured), copied into the local store.
// nullptr when there is none; a central store that cannot be reached is said once and
// counts as none.
std::unique_ptr<TNrvReportDesigner> GetReportDesignerByRprName(const QString& rprName, bool ACopy);
void ShowReportingTool();
// Whether Database.ini names a central report store (a server or an SQLite file).
bool NorvaneRaporSunucusuTanimli();
// The text report runner's "Yeni Rapor Formatı" on a ".RPR" file (its full path).
void YeniRaporFormati(const QString& rprFullPath);
