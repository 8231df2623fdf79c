// What the logs keep of a statement: literals written into or compared with a secret are
// masked by the change log's rule, everything else stays as written.
#include <gtest/gtest.h>

#include "core/audit/SqlSirlari.h"

TEST(SqlSirlari, SecretLiteralsAreMaskedWhereverTheyStand) {
  const struct {
    const char* sql;
    const char* logged;
  } cases[] = {
      // settings: VALUESTR of a secret, by the section and key of the same statement
      {"INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','MailServer','Mail Server Password','~123')",
       "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','MailServer','Mail Server Password','*****')"},
      {"INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT N'GISEMO',N'SMS',N'SMS Şifre',N'x''y' WHERE NOT "
       "EXISTS (SELECT 1 FROM CONFIG WHERE PROGNAME=N'GISEMO' AND SECTIONSTR=N'SMS' AND KEYNAME=N'SMS Şifre')",
       "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT N'GISEMO',N'SMS',N'SMS Şifre','*****' WHERE NOT "
       "EXISTS (SELECT 1 FROM CONFIG WHERE PROGNAME=N'GISEMO' AND SECTIONSTR=N'SMS' AND KEYNAME=N'SMS Şifre')"},
      {"UPDATE dbo.CONFIG SET VALUESTR = 'abc' WHERE SECTIONSTR='Sistem' AND KEYNAME='Upload Erisim Kodu'",
       "UPDATE dbo.CONFIG SET VALUESTR = '*****' WHERE SECTIONSTR='Sistem' AND KEYNAME='Upload Erisim Kodu'"},
      // a key the statement does not name: hidden
      {"UPDATE CONFIG SET VALUESTR='abc' WHERE ID=5", "UPDATE CONFIG SET VALUESTR='*****' WHERE ID=5"},
      // plain settings stay
      {"INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Gisemo','Gisemo Oda No','GISEMO')",
       "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Gisemo','Gisemo Oda No','GISEMO')"},
      // password columns of any table, written or compared, numbers too; several rows
      {"UPDATE [USER] SET SIFRESI='d1g3st', ADI='Ali' WHERE KODU='S'", "UPDATE [USER] SET SIFRESI='*****', ADI='Ali' WHERE KODU='S'"},
      {"SELECT KODU FROM [USER] WHERE KODU='S' AND SIFRESI=12345", "SELECT KODU FROM [USER] WHERE KODU='S' AND SIFRESI='*****'"},
      {"INSERT INTO T (AD,PAROLA) VALUES ('a','p1'),('b','p2')", "INSERT INTO T (AD,PAROLA) VALUES ('a','*****'),('b','*****')"},
      // an empty secret stays empty; what is no literal is left alone
      {"UPDATE [USER] SET SIFRESI='' WHERE KODU='S'", "UPDATE [USER] SET SIFRESI='' WHERE KODU='S'"},
      {"UPDATE CONFIG SET VALUESTR=VALUESTR WHERE 1=0", "UPDATE CONFIG SET VALUESTR=VALUESTR WHERE 1=0"},
      {"SELECT 'SIFRESI=x' FROM T -- SIFRESI='y'", "SELECT 'SIFRESI=x' FROM T -- SIFRESI='y'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SQLSirlariMaskele(QString::fromUtf8(c.sql)).toStdString(), c.logged) << c.sql;
}

TEST(SqlSirlari, AConnectionStringKeepsAllButItsPassword) {
  const QString logged = SQLSirlariMaskele(
      "INSERT INTO SIRKETLER (KODU,BAGLANTI) VALUES ('A','DRIVER={FreeTDS};SERVER=s;UID=sa;PWD=topsecret')");
  EXPECT_FALSE(logged.contains("topsecret")) << logged.toStdString();
  EXPECT_TRUE(logged.contains("SERVER=s")) << logged.toStdString();
}
