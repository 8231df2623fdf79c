#pragma once
// The front-office database at the scale of a busy site, made once into a cache folder
// and reused by every bench run: the demo home (front-office schema, demo rows, the
// framework's tables) filled with 100,000 guest rows over their stays and 1,000,000
// folio transactions spread over three years, with the demo's indexes.
//
// The rows follow fixed rules (a seeded generator), so a benchmark can name a card by its
// number: desk card i (1..kDeskCards) has REZKISIID i and card number 1000000 + i.
#include <QString>

namespace ScaledDatabase {

constexpr int kDeskCards = 80000;    // under the desk's pseudo stay
constexpr int kHotelStays = 10000;   // two guests each
constexpr int kGuests = 2 * kHotelStays;
constexpr int kCards = kDeskCards + kGuests;  // REZKISI rows
constexpr int kMoneyRows = 1000000;  // FOLYOISL rows
constexpr int kDays = 1096;          // 2022-01-01 .. 2024-12-31, the last is the business date

// The cache folder: $GISEMO_BENCH_CACHE, else $XDG_CACHE_HOME/norvane-gisemo-bench.
QString CacheFolder();
// The home holding the scaled database; made when missing or made from an older schema
// or generator. Raises EError when it cannot be made.
QString EnsureHome();

// Desk cards that are neither closed nor instant carry money rows.
bool DeskCardClosed(int i);
bool DeskCardInstant(int i);
// The n-th open regular desk card counted from the middle of the range (n >= 0).
int RegularDeskCard(int n = 0);
inline QString CardNumber(int i) { return QString::number(1000000 + i); }

}  // namespace ScaledDatabase
