// Deleting a user through the data module's handler: the question first, then the user
// row and its rights rows in one transaction, the rights after the row. Whatever fails,
// both stay.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/msg/ConfirmMsgForm.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

class UserDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DataModuleCreate();
    prepare();
  }
  void prepare() {
    SqlExec(db(), "DROP TRIGGER IF EXISTS USER_KILIT");
    SqlExec(db(), "DROP TRIGGER IF EXISTS USERD_KILIT");
    SqlExec(db(), "DROP TRIGGER IF EXISTS USERD_SIRA");
    SqlExec(db(), "DROP TABLE IF EXISTS SIRA");
    SqlExec(db(), "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY, KODU TEXT)");
    SqlExec(db(), "DELETE FROM [USER]");
    SqlExec(db(), "DELETE FROM USERD");
    SqlExec(db(), "INSERT INTO [USER] (USERID, KODU) VALUES (1, 'O''Neil'), (2, 'S')");
    SqlExec(db(), "INSERT INTO USERD (KODU, FORM) VALUES ('O''Neil', 'A'), ('O''Neil', 'B'), ('S', 'A')");
    // What a rights row saw of its user when it went: the order of the two deletes.
    SqlExec(db(), "CREATE TABLE SIRA (KULLANICI_VAR INTEGER)");
    SqlExec(db(),
            "CREATE TRIGGER USERD_SIRA AFTER DELETE ON USERD BEGIN "
            "INSERT INTO SIRA VALUES ((SELECT COUNT(*) FROM [USER] WHERE KODU = OLD.KODU)); END");
    ds = std::make_unique<TDDSet>();
    ds->SetConnection(sdm->DB);
    ds->CommandText = QStringLiteral("SELECT USERID, KODU FROM [USER] ORDER BY USERID");
    ds->BeforeDelete = tUserBeforeDelete;
    ds->Open();
    ASSERT_EQ(ds->FieldByName("KODU")->AsString(), "O'Neil");
  }
  QString db() const { return home.companyDb(); }
  int users() const { return SqlCount(db(), "SELECT COUNT(*) FROM [USER] WHERE KODU = 'O''Neil'"); }
  int rights() const { return SqlCount(db(), "SELECT COUNT(*) FROM USERD WHERE KODU = 'O''Neil'"); }
  int others() const { return SqlCount(db(), "SELECT COUNT(*) FROM USERD WHERE KODU = 'S'"); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
  std::unique_ptr<TDDSet> ds;
};

TEST_F(UserDelete, RightsGoWithTheUserAfterIt) {
  host.answer(TFConfirmMsgForm::mrYes);
  ds->Delete();
  EXPECT_EQ(host.texts(), QStringList({"Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?"}));
  EXPECT_EQ(users(), 0);
  EXPECT_EQ(rights(), 0);
  EXPECT_EQ(others(), 1);
  // Both rights rows went when their user was already gone.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM SIRA WHERE KULLANICI_VAR = 0"), 2);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM SIRA"), 2);
  EXPECT_FALSE(sdm->DB->InTransaction());
  EXPECT_EQ(ds->FieldByName("KODU")->AsString(), "S");
}

// Each way the delete can fail leaves the user and the rights as they were.
TEST_F(UserDelete, AFailedDeleteLeavesBoth) {
  struct Case {
    const char* name;
    int answer;           // to the question
    const char* prepare;  // SQL run on another connection before the delete
    bool raises;          // an error (not the silent abort) reaches the caller
  };
  const Case cases[] = {
      {"refused", TFConfirmMsgForm::mrNo, nullptr, false},
      {"user row refused by the server",
       TFConfirmMsgForm::mrYes,
       "CREATE TRIGGER USER_KILIT BEFORE DELETE ON [USER] BEGIN SELECT RAISE(ABORT, 'kullanici kilitli'); END",
       true},
      {"rights rows refused by the server",
       TFConfirmMsgForm::mrYes,
       "CREATE TRIGGER USERD_KILIT BEFORE DELETE ON USERD BEGIN SELECT RAISE(ABORT, 'yetki kilitli'); END",
       true},
      {"user row changed by another desk meanwhile", TFConfirmMsgForm::mrYes,
       "UPDATE [USER] SET KODU = 'O''Neil' || '' , USERID = 11 WHERE USERID = 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ds.reset();
    prepare();
    if (c.prepare) SqlExec(db(), QString::fromUtf8(c.prepare));
    host.clear();
    host.answer(c.answer);
    if (c.raises) {
      EXPECT_THROW(ds->Delete(), EError);
    } else {
      EXPECT_THROW(ds->Delete(), EAbort);
      EXPECT_EQ(host.texts().last(), "İşlem iptal Edildi");
    }
    EXPECT_EQ(users(), 1);
    EXPECT_EQ(rights(), 2);
    EXPECT_EQ(others(), 1);
    EXPECT_FALSE(sdm->DB->InTransaction());
    // The dataset still shows the user.
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->FieldByName("KODU")->AsString(), "O'Neil");
  }
}

}  // namespace
