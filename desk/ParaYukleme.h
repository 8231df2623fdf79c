#pragma once
// A load's database work, apart from the form's questions and its receipt: the card the
// money goes onto, and the booking of the load row with the one-time card fee.
#include <QString>
#include <optional>

class Para;

struct YuklenecekKart {
  qint64 id = 0;
  bool anlik = false;  // an instant card takes no money
};

// The card of the desk's stay carrying the number; nullopt without one. A failing query
// raises.
std::optional<YuklenecekKart> YuklenecekKartiBul(const QString& no);

// The load row on department dept and, when a fee is set and the card has none yet, the
// fee row: one unit under the writer lock, so two desks loading a new card at once charge
// one fee and a failure leaves nothing behind. True when the fee was charged.
bool ParaYuklemesiYaz(qint64 id, const QString& no, const QString& dept, const Para& tutar, const Para& ucret);
