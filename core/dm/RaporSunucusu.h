#pragma once
// The connection to the family's central report store.
#include <QString>

class TNorvaneDB;

// Sites without a central server keep the central report store in an SQLite file: the
// "Veri Tabanı Dosyası" of [NORVANE Rapor Sunucusu], used while that section names no
// server ("" otherwise).
QString NorvaneRaporSunucusuDosyasi();
// Prepares a connection to the central report store: the server's connection string, or
// for the file an in-memory main database with the file attached as STD_REPORTS, so the
// store's three-part names (STD_REPORTS..RT_REPORTS) reach it. Call before opening.
void NorvaneRaporSunucusuAyarla(TNorvaneDB& db);
