#pragma once
// A SQL Server that takes the connection and never answers holds the driver's version
// negotiation forever; one pre-login exchange with a deadline tells first.
#include <QString>

namespace SunucuYoklama {
// The wait for a server's first answer for a connection time-out (s): the login time-out
// of 15 s at most, whatever the connection allows itself for the rest.
int BeklemeSuresi(int timeoutSec);
// Connects to host:port, sends a TDS pre-login packet and waits for any answer (or the
// server closing) within BeklemeSuresi(timeoutSec). False with the reason when the server stays silent;
// true also when the connection is refused (the driver reports that itself).
bool TdsYanitVeriyor(const QString& host, int port, int timeoutSec, QString* why);
}  // namespace SunucuYoklama
