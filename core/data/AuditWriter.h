#pragma once
// The change-log rows of a dataset's edits and deletes (table LOG): which fields are
// listed, how old and new values are written, which values are masked. The rows are
// composed from the values about to be written and written by the change's own unit of
// writing, so a change and its log row exist together or not at all. Shared by immediate
// posting, cached updates and TDDTransaction.
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

#include "core/audit/AuditLog.h"

class TField;
class TNorvaneDB;

class TAuditWriter {
 public:
  // The row of an edit: table as TableNameFind gives it, the fields in order and per field
  // the old (as read) and current (about to be written) values, converted. Nothing when
  // userCode is empty or no data field other than a blob changed.
  static std::optional<LogSatiri> EditRow(const QString& userCode, const QString& table,
                                          const std::vector<const TField*>& fields, const QVector<QVariant>& old,
                                          const QVector<QVariant>& cur);
  // The row of a delete: the row's current values (orig: as read, for the secret keys).
  static std::optional<LogSatiri> DeleteRow(const QString& userCode, const QString& table,
                                            const std::vector<const TField*>& fields, const QVector<QVariant>& cur,
                                            const QVector<QVariant>& orig);
  // Writes a row on db inside the caller's unit; a failure fails the change it belongs to
  // ("Log Kaydedilemedi; ...").
  static void Write(TNorvaneDB& db, const LogSatiri& row);
  // Whether the content of a row lists the field's value: data fields other than blobs and
  // memos, except SIFRESI. A line of any other field in a content is none of this log's.
  static bool Listed(const TField& f);
};
