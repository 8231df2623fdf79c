#pragma once
// Connection strings that are stored (the company table) carry no password: a company
// connection takes the credentials of the running one.
#include <QString>

// The string without its "Password" and "PWD" parts; the rest as written. A string that
// cannot be read is given back masked (ConnectionString::masked), never with its secret.
QString SifresizBaglantiCumlesi(const QString& connectionString);

// The company connection of a stored string. A string that brings its own password is used
// as written; otherwise the credentials of the running connection (its user and password,
// or its integrated security) take the place of any user the stored one names. A file
// database has no credentials and stays as stored. Earlier "Application Name" and
// "Workstation ID" parts are dropped: the caller adds its own.
QString KimlikBilgileriyle(const QString& stored, const QString& running);
// The string without its "Application Name" and "Workstation ID" parts.
QString UygulamaEkiOlmadan(const QString& connectionString);
