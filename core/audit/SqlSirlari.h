#pragma once
// A statement text as the logs may keep it (the transaction log, error texts): every literal
// the statement writes into or compares with a secret column is "*****" by the change log's
// own rule (LogDegerMaskele): password columns, connection strings with a password, and
// VALUESTR of a secret CONFIG setting (the section and key read from the same statement; a
// key the statement does not name hides the value). Everything else stays as written.
#include <QString>

QString SQLSirlariMaskele(const QString& sql);
