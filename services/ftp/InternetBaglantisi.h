#pragma once
// Whether the machine is connected before an FTP transfer: the system's reachability
// where a network-information backend loads, else "a non-loopback interface is up". A
// host on loopback is always reachable.
#include <QString>
#include <optional>

bool InternetBagliMi();
// The same for a connection to host (a loopback host counts as connected).
bool InternetBagliMi(const QString& host);

// Test seam: a forced answer (std::nullopt: ask the system).
void InternetBaglantisiZorla(std::optional<bool> answer);
