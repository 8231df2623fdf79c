#pragma once
// Changes to a statement a person wrote (a report's SQL), made only where the SQL itself
// has the word: never inside quotes, bracketed names or comments, never inside a longer
// name.
#include <QList>
#include <QString>

// The extra condition added to a statement so that it restricts all of it: after every
// keyword WHERE "WHERE (kosul) AND <rest>", the rest in parentheses up to the end of its
// clause when it holds an OR of its own; a statement with no WHERE gets "WHERE kosul" before
// its GROUP BY, HAVING, ORDER BY ... or at its end. Only the WHEREs of the original text
// count; an empty condition leaves sql as it is. Raises EError for a condition that is not
// one balanced expression and for a part of a UNION without a WHERE.
QString EkKosulEkle(const QString& sql, const QString& kosul);

// One expression as far as the statement around it can tell: quotes, bracketed names and
// parentheses closed (read as the engines read them, a doubled closer inside), no comment,
// no ';'. A fragment that passes stays inside the parentheses it is put in.
bool SQLDengeliMi(const QString& parca);

// Every whole word `word` (compared without case) of sql outside quotes, bracketed names
// and comments replaced by `with`.
QString SQLKelimeDegistir(const QString& sql, const QString& word, const QString& with);

// Index of each whole word `word` (without case) outside quotes and comments.
QList<qsizetype> SQLKelimeYerleri(const QString& sql, const QString& word);
// The same, only outside every parenthesis (the statement's own clauses, no sub-query's).
QList<qsizetype> SQLUstDuzeyKelimeYerleri(const QString& sql, const QString& word);
