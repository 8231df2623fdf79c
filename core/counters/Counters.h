#pragma once
// Record numbers from the counter rows of SAYACLAR (one row per table or number series,
// SIRANO = the number the next caller receives). Several desks draw from the same rows at
// once, so every draw is one atomic step on the server, and a missing row is created under
// the same lock: no number is ever handed out twice.
#include <QString>
#include <optional>

class TNorvaneDB;

// The next number of a table or number series. A missing counter starts at 1, or after
// the table's highest keyField when one is given. db null: FSDM->DB. A failure raises
// EError ("Sıradaki Fis No Okunamıyor; ..."); it never yields a made-up number.
int SiradakiNo(const QString& table, TNorvaneDB* db = nullptr, const QString& keyField = {});

// The counter procedure SPREADID2 as the dataset's new keys use it: the next key of
// table.keyField; a missing counter row is rebuilt from the table's highest key (an empty
// keyField or a name that is no table starts at 1). SQL Server runs the stored procedure;
// SQLite runs the same steps in one immediate transaction (or inside the caller's).
// rowFollows: the number keys a row of table on db's own database that is written next
// on the same connection. Drawn outside a transaction, the draw is then committed at once
// (other desks see it) but put on disk with that row's commit, so a row costs one disk
// flush; inside the caller's transaction the draw belongs to that transaction anyway.
int SPREADID2Calistir(TNorvaneDB& db, const QString& table, const QString& keyField, bool rowFollows = false);

// The key to write instead of key, drawn for a row of table whose INSERT found it taken (a
// row another program inserted without the counter after the draw): when table holds key,
// the counter is brought past the table's highest keyField (SayacOnar) and the next key is
// drawn; std::nullopt when table does not hold key (what the INSERT met is another column's).
std::optional<int> SayacAlinanAnahtarYerine(TNorvaneDB& db, const QString& table, const QString& keyField, qint64 key,
                                            bool rowFollows = false);

// Brings the counter of table up to its highest keyField + 1. It never lowers a counter:
// numbers handed out but not yet saved must not come round again.
void SayacOnar(TNorvaneDB& db, const QString& table, const QString& keyField);

// Creates or refreshes SPREADID2 in db's database once per database and connection (gate
// [Guncelleme] "SPREADID2 2 <connection name> Olusturuldu"). SQLite needs no procedure:
// false there. db null: FSDM->DB.
bool SayacProsedurYarat(TNorvaneDB* db = nullptr);

// Statement texts (SQL Server), for the routines above and their tests. On SQL Server
// SiradakiNo runs SPREADID2 too (made first when its gate is not set yet).
namespace CounterSql {
// Parameters and body of SPREADID2, lines separated by carriage returns.
QString SPREADID2Govdesi();
// The dataset's call: "DECLARE @ID INT", "EXEC SPREADID2 'T','F', @ID OUTPUT", "SELECT @ID".
QString SPREADID2Cagrisi(const QString& table, const QString& keyField);
QString SayacOnarBatch(const QString& table, const QString& keyField);
}  // namespace CounterSql

// The failure text of every counter routine.
QString SayacHataMetni(const QString& message);
