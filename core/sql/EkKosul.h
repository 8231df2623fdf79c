#pragma once
// Changes to a statement a person wrote (a report's SQL), made only where the SQL itself
// has the word: never inside quotes, bracketed names or comments, never inside a longer
// name.
#include <QList>
#include <QString>

// The extra condition after every keyword WHERE of sql: "WHERE (kosul) AND <rest>", so an
// OR in the condition cannot widen the statement's own. Only the WHEREs of the original
// text count; an empty condition leaves sql as it is.
QString EkKosulEkle(const QString& sql, const QString& kosul);

// Every whole word `word` (compared without case) of sql outside quotes, bracketed names
// and comments replaced by `with`.
QString SQLKelimeDegistir(const QString& sql, const QString& word, const QString& with);

// Index of each whole word `word` (without case) outside quotes and comments.
QList<qsizetype> SQLKelimeYerleri(const QString& sql, const QString& word);
// The same, only outside every parenthesis (the statement's own clauses, no sub-query's).
QList<qsizetype> SQLUstDuzeyKelimeYerleri(const QString& sql, const QString& word);
