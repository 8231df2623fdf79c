// The text an exception is shown and logged with: one rule for the error box, the logs and
// the messages that quote a failure.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

TEST(ErrorText, AnErrorShowsItsMessageAndAnyOtherExceptionItsWhat) {
  EXPECT_EQ(HataMetni(EError(QString::fromUtf8("Kayıt bulunamadı: Çağrı"))), QString::fromUtf8("Kayıt bulunamadı: Çağrı"));
  EXPECT_EQ(HataMetni(std::runtime_error("disk dolu")), QStringLiteral("disk dolu"));
  EXPECT_EQ(HataMetni(std::runtime_error("Çalışmadı")), QString::fromUtf8("Çalışmadı"));
  // The error box of the event boundary says the same; the silent abort says nothing.
  QStringList shown;
  SetErrorBox([&](const QString& t) { shown << t; });
  Guarded([] { throw EError(QString::fromUtf8("Tutar sınırı aşıldı")); });
  Guarded([] { throw std::runtime_error("disk dolu"); });
  Guarded([] { Abort(); });
  SetErrorBox(nullptr);
  EXPECT_EQ(shown, QStringList({QString::fromUtf8("Tutar sınırı aşıldı"), QStringLiteral("disk dolu")}));
}
