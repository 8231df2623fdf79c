#pragma once
// Connection strings that are stored (the company table) carry no password: a company
// connection takes the credentials of the running one.
#include <QString>

// The string without its "Password" and "PWD" parts; the rest as written. A string that
// cannot be read is given back masked (ConnectionString::masked), never with its secret.
QString SifresizBaglantiCumlesi(const QString& connectionString);
