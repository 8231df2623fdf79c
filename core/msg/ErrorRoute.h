#pragma once
// The error route of the shared SQL routines and the error log "Errors\ErrorLog.Txt".
// The log is an INI file: section = date (dd.MM.yyyy), key = time (HH:mm:ss) + " : " +
// user, value = the message encoded by HataLogKodla. A second entry for the same key
// gets " (2)", " (3)", ... so none replaces another.
#include <QDateTime>
#include <QString>
#include <functional>

// Logs the text when CONFIG "Error Handling" / "Error Mesajlarini Kaydet" is "1" and
// shows the error box when "Error Mesajlarini Goster" is "1"; the box ends the current
// operation with the silent abort. With the box off the caller carries on.
void HataIsle(const QString& text);

// Appends one entry to the error log; the log is never rewritten, so a failed write costs
// this entry only. Never raises: on a full disk the log stays as it was and the failure is
// told ("Disk dolu: ... yazılamadı" on stderr and the status line); a log that cannot be
// written for another reason is moved aside to <date>ErrorLog.Txt (the next error starts a
// fresh one) and the entry is lost.
void HataKaydet(const QString& text);

// The error log file in the home.
QString HataLogDosyasi();

// A message as it is stored in one INI value: CR and LF become the two characters "\r"
// and "\n"; a backslash is doubled only where it would otherwise be read as the start of
// such a pair (before 'n', 'r', a backslash or a line break), so paths stay readable.
// A message that starts and ends with the same quote is put in double quotes, which an INI
// reader removes. HataLogCoz reverses it exactly on the value such a reader gives back; an
// unknown "\x" reads as written.
QString HataLogKodla(const QString& text);
QString HataLogCoz(const QString& value);

// Clock of the log entries; an empty function restores the real one.
void SetErrorLogClock(std::function<QDateTime()> clock);
