// Operation and system passwords against the settings of a real company database, the
// password dialog answered through the scripted host.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "core/config/Config.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/security/OperationPasswords.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Drives the password prompts and the counter-code question against a temporary company database
// and checks the returned verdict, the texts shown and the value left in CONFIG. An answer has to
// be queued on the scripted host before the call that opens the dialog, because the handler runs
// inside that call. Setup goes either through the settings functions or by direct SQL, which
// leaves the settings cache untouched. The digest tests need neither database nor host and call
// the hashing and matching functions directly.
const QString kRefusal = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

class OperationPasswords : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the home exists before the data
  // module and outlives it.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;

  // The value in CONFIG itself, past the store's cache.
  QString storedValue(const QString& key) {
    // Qt treats null and empty strings as equal, so a comparison with QString() cannot tell an
    // empty VALUESTR from a NULL one.
    return SqlValue(home.companyDb(),
                    QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='GISEMO' AND SECTIONSTR='Sistem' "
                                   "AND KEYNAME='%1'")
                        .arg(key))
        .toString();
  }
  void store(const QString& key, const QString& value) {
    // Both texts are pasted between apostrophes, so neither may contain one. The two-argument
    // arg() fills both places in one pass, so a %1 inside the value stays as it is.
    SqlExec(home.companyDb(), QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                             "('GISEMO','Sistem','%1','%2')")
                                  .arg(key, value));
  }
  // Queues the password dialog: types text and confirms (or cancels).
  void typePassword(const QString& text, bool confirm = true, QString* caption = nullptr) {
    // Captures by value because the handler runs after typePassword has returned. For caption only
    // the pointer is copied, so the caller's string must live until the dialog has been answered.
    host.answer([=](QDialog* d) {
      auto* f = qobject_cast<TFSifreGir*>(d);
      EXPECT_NE(f, nullptr);
      // The cast to int keeps both returns of the lambda at one type, which return type deduction
      // requires.
      if (!f) return int(QDialog::Rejected);
      if (caption) *caption = d->windowTitle();
      EXPECT_EQ(f->ESifre->echoMode(), QLineEdit::Password);
      d->findChild<QLineEdit*>(QStringLiteral("ESifre"))->setText(text);
      // Clicking the form's own button lets its handlers decide the outcome; the result is then
      // read from the dialog instead of being set here.
      QTest::mouseClick(d->findChild<QPushButton*>(confirm ? QStringLiteral("BtnPost") : QStringLiteral("BtnVazgec")),
                        Qt::LeftButton);
      return d->result();
    });
  }
  int dialogsShown() const {
    int n = 0;
    for (const auto& s : host.shown())
      if (s.objectName == QLatin1String("FSifreGir")) ++n;
    return n;
  }
};

TEST_F(OperationPasswords, EmptyValueIsOpenWithoutDialog) {
  store("FR Rapor Tasarım", "");
  // The stored empty value wins over the default 1234; had the default applied, a dialog would
  // have been shown.
  EXPECT_TRUE(SifreSor("FR Rapor Tasarım", "1234"));
  EXPECT_TRUE(SifreSor("Raporlama Şifresi"));  // missing, no default
  EXPECT_TRUE(host.shown().empty());
  EXPECT_EQ(storedValue("Raporlama Şifresi"), QString());
}

TEST_F(OperationPasswords, HashedValueAcceptsRightRefusesWrongAndCancel) {
  SifreAyariYaz("FR Rapor Tasarım", "Gizli1");
  const QString digest = storedValue("FR Rapor Tasarım");
  EXPECT_TRUE(SifreOzetiMi(digest));
  EXPECT_FALSE(digest.contains("Gizli1"));

  QString caption;
  typePassword("Gizli1", true, &caption);
  EXPECT_TRUE(SifreSor("FR Rapor Tasarım"));
  EXPECT_EQ(caption, QStringLiteral("FR Rapor Tasarım Giriniz"));
  EXPECT_FALSE(host.texts().contains(kRefusal));

  struct Case {
    const char* typed;
    bool confirm;
  };
  // Wrong case, a mere prefix, an empty entry, and finally the right password with the dialog
  // cancelled: the last shows that the text alone is not enough.
  for (const Case& c : {Case{"gizli1", true}, Case{"Gizli", true}, Case{"", true}, Case{"Gizli1", false}}) {
    // Starting the record afresh makes the expected count of 1 belong to this case alone.
    host.clear();
    typePassword(QString::fromUtf8(c.typed), c.confirm);
    EXPECT_FALSE(SifreSor("FR Rapor Tasarım")) << c.typed << c.confirm;
    EXPECT_EQ(host.texts().count(kRefusal), 1) << c.typed;
  }
  EXPECT_EQ(storedValue("FR Rapor Tasarım"), digest);  // a refusal changes nothing
}

TEST_F(OperationPasswords, LegacyClearValueIsReplacedByHashAfterOneSuccess) {
  store("İnternetten Güncelleme Şifreniz", "eski123");
  // The wrong entry has to come first: the first success replaces the clear text, and then it
  // could no longer be shown that a refusal leaves it as it was.
  typePassword("yanlis");
  EXPECT_FALSE(SifreSor("İnternetten Güncelleme Şifreniz"));
  EXPECT_EQ(storedValue("İnternetten Güncelleme Şifreniz"), QStringLiteral("eski123"));

  typePassword("eski123");
  EXPECT_TRUE(SifreSor("İnternetten Güncelleme Şifreniz"));
  const QString now = storedValue("İnternetten Güncelleme Şifreniz");
  EXPECT_TRUE(SifreOzetiMi(now));
  EXPECT_FALSE(now.contains("eski123"));

  // From now on the digest decides, also after the cache is gone.
  ConfigHafizaTemizle();
  typePassword("eski123");
  EXPECT_TRUE(SifreSor("İnternetten Güncelleme Şifreniz"));
  typePassword(now);  // the stored text itself is no password
  EXPECT_FALSE(SifreSor("İnternetten Güncelleme Şifreniz"));
}

TEST_F(OperationPasswords, BuiltInDefaultIsStoredAsDigest) {
  typePassword("9876");
  EXPECT_TRUE(SifreSor("Kart İptal Şifresi", "9876"));
  const QString v = storedValue("Kart İptal Şifresi");
  EXPECT_TRUE(SifreOzetiMi(v));
  EXPECT_FALSE(v.contains("9876"));
  // Typing 1111 matches the default passed in this call but not the digest of 9876 stored by the
  // first one, so it is refused.
  typePassword("1111");
  EXPECT_FALSE(SifreSor("Kart İptal Şifresi", "1111"));  // the stored value wins over a new default
}

TEST_F(OperationPasswords, SystemPassword) {
  // Not set: an empty entry passes, anything else is refused.
  typePassword("");
  EXPECT_TRUE(SistemSifresiSor());
  typePassword("x");
  EXPECT_FALSE(SistemSifresiSor());
  // Two prompts but one refusal: the accepted empty entry must not produce the message.
  EXPECT_EQ(host.texts().count(kRefusal), 1);
  EXPECT_EQ(host.shown().front().title, QStringLiteral("Please Enter System Password"));
  EXPECT_EQ(storedValue("Sistem Şifresi"), QString());  // an empty password is not hashed

  // UPDATE changes only a row that already exists, so this relies on CONFIG holding one for the
  // key by now. Without it the password would stay unset and the later entry of Sys!9 would be
  // refused.
  SqlExec(home.companyDb(), "UPDATE CONFIG SET VALUESTR='Sys!9' WHERE KEYNAME='Sistem Şifresi'");
  ConfigHafizaTemizle();
  typePassword("Sys!9", false);  // cancelled
  EXPECT_FALSE(SistemSifresiSor());
  typePassword("Sys!9");
  EXPECT_TRUE(SistemSifresiSor());
  EXPECT_TRUE(SifreOzetiMi(storedValue("Sistem Şifresi")));
  // Once a password is set, the empty entry that passed at the start of this test is refused.
  typePassword("");
  EXPECT_FALSE(SistemSifresiSor());
  typePassword("Sys!9");
  EXPECT_TRUE(SistemSifresiSor());
}

TEST_F(OperationPasswords, SettingWriterStoresDigestOrEmpty) {
  SifreAyariYaz("Raporlama Şifresi", "abc");
  const QString a = storedValue("Raporlama Şifresi");
  // The same password is written twice so that the two digests can be compared: they differ, yet
  // both must match abc.
  SifreAyariYaz("Raporlama Şifresi", "abc");
  const QString b = storedValue("Raporlama Şifresi");
  EXPECT_TRUE(SifreOzetiMi(a));
  EXPECT_NE(a, b);  // salted
  EXPECT_TRUE(SifreEslesir(a, "abc"));
  EXPECT_TRUE(SifreEslesir(b, "abc"));
  SifreAyariYaz("Raporlama Şifresi", "");
  EXPECT_EQ(storedValue("Raporlama Şifresi"), QString());
  // The emptied setting counts as open, and the default passed here does not bring a password
  // back.
  EXPECT_TRUE(SifreSor("Raporlama Şifresi", "ignored"));
  EXPECT_TRUE(host.shown().empty());
}

TEST(PasswordDigest, FormAndMatching) {
  const QString d = SifreOzeti(QStringLiteral("ş1frE"), 1000);
  // After the round count come 32 hex digits of salt (16 bytes) and 64 of hash (32 bytes),
  // lowercase only.
  static const QRegularExpression form(QStringLiteral("^\\$pbkdf2-sha256\\$1000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
  EXPECT_TRUE(form.match(d).hasMatch()) << d.toStdString();
  EXPECT_TRUE(SifreEslesir(d, QStringLiteral("ş1frE")));
  EXPECT_FALSE(SifreEslesir(d, QStringLiteral("ş1fre")));
  EXPECT_FALSE(SifreEslesir(d, QString()));
  // Clear values compare exactly.
  EXPECT_TRUE(SifreEslesir(QStringLiteral("Abc"), QStringLiteral("Abc")));
  EXPECT_FALSE(SifreEslesir(QStringLiteral("Abc"), QStringLiteral("abc")));
  EXPECT_TRUE(SifreEslesir(QString(), QString()));
  // Texts that only look like a digest are clear values.
  for (const char* s : {"$pbkdf2-sha256$", "$pbkdf2-sha256$0$00$" , "$pbkdf2-sha256$10$zz$00",
                        "$pbkdf2-sha256$10$0011$0011", "$pbkdf2-sha256$x$0011$0011"})
    EXPECT_FALSE(SifreOzetiMi(QString::fromLatin1(s))) << s;
}

// Digests stored before keep matching: the standard PBKDF2-HMAC-SHA256 (digests made by
// Python's hashlib).
TEST(PasswordDigest, StoredDigestsOfTheStandardDerivationMatch) {
  // The round counts 1, 4096 and 1000 and the salts of 4 and 16 bytes show that matching takes
  // both from the stored text instead of assuming the current settings.
  struct Case {
    const char* stored;
    const char* plain;
  } cases[] = {
      {"$pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b", "password"},
      {"$pbkdf2-sha256$4096$73616c74$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a", "password"},
      {"$pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$"
       "110d134b29df01ae27ae162d4edd732501e8eb6100c5be0453d7289f37f93560",
       "ş1frE"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SifreEslesir(QString::fromLatin1(c.stored), QString::fromUtf8(c.plain))) << c.stored;
    // One extra character must break the match, so a comparison that accepts everything would fail
    // here.
    EXPECT_FALSE(SifreEslesir(QString::fromLatin1(c.stored), QString::fromUtf8(c.plain) + QLatin1Char('x'))) << c.stored;
  }
}

// ---------------------------------------------------------------- counter code

class CounterCode : public OperationPasswords {
 protected:
  // Answers the question with f(n) where n is the number shown in the title.
  void answerWith(std::function<QString(int n)> f) {
    // Copies f, since the caller's lambda is gone by the time the dialog opens.
    host.answer([f](QDialog* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      EXPECT_NE(in, nullptr);
      if (!in) return int(QDialog::Rejected);
      EXPECT_EQ(in->labelText(), QStringLiteral("Lütfen Karşı Kodu Giriniz"));
      EXPECT_TRUE(in->textValue().isEmpty());
      const QString title = d->windowTitle();
      EXPECT_TRUE(title.startsWith(QStringLiteral("Guvenlik Kodu:"))) << title.toStdString();
      // The prefix "Guvenlik Kodu:" is 14 characters long, so mid(14) leaves the number. toInt
      // gives 0 if the rest is not a number.
      in->setTextValue(f(title.mid(14).toInt()));
      return int(QDialog::Accepted);
    });
  }
};

TEST_F(CounterCode, AnswerPlusShownNumberMustMeetTheConstant) {
  answerWith([](int n) { return QString::number(KarsiKodVarsayilan - n); });
  EXPECT_TRUE(KarsiKodSor());
  EXPECT_EQ(ConfigOku("Sistem", KarsiKodAyari), QString::number(KarsiKodVarsayilan));
  // One too many: the sum becomes the constant plus 1, so the match has to be exact, not merely
  // large enough.
  answerWith([](int n) { return QString::number(KarsiKodVarsayilan - n + 1); });
  EXPECT_FALSE(KarsiKodSor());
  for (const char* bad : {"", "abc", "12x"}) {
    answerWith([bad](int) { return QString::fromLatin1(bad); });
    EXPECT_FALSE(KarsiKodSor()) << bad;
  }
  host.answer(QDialog::Rejected);
  EXPECT_FALSE(KarsiKodSor());
  // No error or refusal box on any of these.
  for (const auto& s : host.shown()) EXPECT_EQ(s.objectName, QStringLiteral("KarsiKodSor"));
}

TEST_F(CounterCode, ConstantComesFromTheSetting) {
  ConfigYaz("Sistem", KarsiKodAyari, "50000");
  answerWith([](int n) {
    // The shown number has to stay below the configured constant, which keeps the expected answer
    // positive: for n = 12345 it is 37655.
    EXPECT_LT(n, 50000);
    return QString::number(50000 - n);
  });
  EXPECT_TRUE(KarsiKodSor());
  // An answer worked out from the built-in constant misses 50000 by the difference between the
  // two, so the setting must have replaced the default.
  answerWith([](int n) { return QString::number(KarsiKodVarsayilan - n); });
  EXPECT_FALSE(KarsiKodSor());
}

}  // namespace
