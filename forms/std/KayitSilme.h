#pragma once
// What both standard forms do when rows of their list are deleted.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <exception>

class TDDSet;

// The message of a delete a foreign key refused, naming the referencing table (from the
// SQL Server text, or on SQLite the table that holds a row of one of the keys); empty when
// the failure is another one.
QString SilmeHataMetni(TDDSet* ds, const std::exception& e, const QVariantList& keys);

// Deletes the rows of the ranges (grid rows of ds): all or none in one transaction. On a
// failure the list is read again with every row and the failure is shown (a foreign key
// as SilmeHataMetni says), ending the operation.
void SecilenSatirlariSil(TDDSet* ds, const QList<QPair<int, int>>& ranges);
