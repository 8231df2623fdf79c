#pragma once
// The indexes of the change log.
class TNorvaneDB;

// The indexes behind the newest-first list (TARIH, SAAT) and a record's history (KAYITNO,
// TABLE), made once through the versioned gate. On SQLite they order by built-in collations
// only, so a program without our extensions can still write LOG rows.
void LogIndexleriYarat(TNorvaneDB& db);
