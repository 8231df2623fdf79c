// The settings editor on a company database, driven from the keyboard: an edit reaches the
// store's cache by its rule, secrets stay masked and are saved in their kind's form, and a
// setting never gets a second row.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "core/security/GizliAyarlar.h"
#include "core/security/OperationPasswords.h"
#include "core/util/Scrambler.h"
#include "desk/Config.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

// The same text filters the form and counts the rows in SQL, so both sides of that comparison
// speak of the same rows.
const QString kFiltre = QStringLiteral("PROGNAME='GISEMO' AND SECTIONSTR IN('Gisemo','Sistem')");

class ConfigEditor : public ::testing::Test {
 protected:
  // User, level and the active flag are set by hand in place of a login. The data module has to be
  // created first, and the rows are added after it, so the cache is emptied once they are in.
  void SetUp() override {
    sdm->DataModuleCreate();
    YetkiHafizaTemizle();
    sdm->UserG = QStringLiteral("KASA");
    sdm->User = QStringLiteral("KASA");
    KullaniciSeviyesi = 4;
    MDISistemAktif = true;
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    // Two rows fall inside kFiltre. The third lies in another section, and the fourth has the
    // section and key of the first under another program: an edit that ignored PROGNAME would turn
    // its 999 into something else.
    SqlExec(db(), QString::fromUtf8(
                      "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                      "('GISEMO','Gisemo','Gisemo Oda No','101'),('GISEMO','Sistem','Bekleme','5'),"
                      "('GISEMO','Diğer','Gizli Değil','x'),('BASKA','Gisemo','Gisemo Oda No','999')"));
    ConfigHafizaTemizle();
    ConfigFormuKaydet();
  }
  void TearDown() override {
    // The forms are collected before any is deleted, since a delete can take other widgets with
    // it. A QPointer to a form that is already gone is null, and deleting null does nothing.
    QList<QPointer<TFConfig>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFConfig*>(w)) forms << f;
    for (const auto& f : forms) delete f.data();
    // Objects given to deleteLater are destroyed here, while the data module and the home still
    // exist; those members go only after TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ConfigHafizaTemizle();
    KullaniciSeviyesi = 0;
  }
  QString db() const { return home.companyDb(); }

  // Opens the editor by its name with kFiltre as filter. On failure it records the boxes shown and
  // returns null, so callers assert the result before using it. The window must be active, or
  // there is no focus widget for the keys.
  TFConfig* ac() {
    QPointer<QWidget> w;
    FormAc(QStringLiteral("TFConfig"), w, 0, kFiltre);
    auto* f = qobject_cast<TFConfig*>(w.data());
    EXPECT_TRUE(f) << host.texts().join(" | ").toStdString();
    if (!f) return nullptr;
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  // The key goes to the focused widget when that lies inside the form, else to the form itself, so
  // focus left in another window cannot take it.
  static void tus(QWidget* form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : form;
    QTest::keyClick(target, key, mods);
  }
  // The list row of a key; -1 when not listed.
  static int satir(TFConfig* f, const QString& key) {
    // Only KEYNAME is compared, exactly and with case, and the first match is returned. That is
    // enough under kFiltre; in an unfiltered list the same key in two sections needs SECTIONSTR
    // compared as well.
    TDDSet* ds = f->tGrid;
    for (int r = 0; r < ds->RecordCount(); ++r)
      if (ds->RowValue(r, ds->FieldByName("KEYNAME")->Index()).toString() == key) return r;
    return -1;
  }
  // Every text the grid gives for a row, in any role a view or an export reads.
  static QStringList gridMetinleri(TFConfig* f, int row) {
    QStringList out;
    // The row number comes from the data set through satir, so grid and data set must list the
    // rows in the same order.
    QAbstractItemModel* m = f->cxStdGrid->model();
    for (int c = 0; c < m->columnCount(); ++c)
      for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
        out << m->index(row, c).data(role).toString();
    return out;
  }
  // Opens the row of key on the record page and types value into the value edit.
  void degistir(TFConfig* f, const QString& key, const QString& value) {
    const int r = satir(f, key);
    // A failed assertion leaves this helper only and the calling test goes on, so the callers
    // check the stored value or the state afterwards.
    ASSERT_GE(r, 0) << key.toStdString();
    f->cxStdGrid->setCurrentRow(r);
    tus(f, Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsEdit);
    f->edVALUESTR->setFocus();
    // With the old value selected, typing replaces it; otherwise 101 and 202 would run together.
    f->edVALUESTR->selectAll();
    QTest::keyClicks(f->edVALUESTR, value);
    tus(f, Qt::Key_K, Qt::AltModifier);
  }
  // Reads the table itself and not the settings cache, so it shows what was saved even while
  // ConfigOku still gives the older value. A missing row gives an empty text.
  QString deger(const QString& section, const QString& key) {
    return SqlValue(db(), QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME='GISEMO' AND SECTIONSTR='%1' AND "
                                         "KEYNAME='%2'")
                              .arg(section, key))
        .toString();
  }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

TEST_F(ConfigEditor, AnEditIsReadAfterTheEditorClosesAndANewKeyAtOnce) {
  // This read puts 101 in the cache. The test depends on it: after the save the table holds 202,
  // yet ConfigOku keeps giving 101 until the editor is closed.
  EXPECT_EQ(ConfigOku("Gisemo", "Gisemo Oda No"), "101");  // read before: cached
  auto* f = ac();
  ASSERT_TRUE(f);
  // This program's two sections only.
  EXPECT_GE(satir(f, "Gisemo Oda No"), 0);
  EXPECT_GE(satir(f, "Bekleme"), 0);
  EXPECT_EQ(satir(f, QString::fromUtf8("Gizli Değil")), -1);
  EXPECT_EQ(f->tGrid->RecordCount(), SqlCount(db(), "SELECT COUNT(*) FROM CONFIG WHERE " + kFiltre));
  EXPECT_EQ(f->LDB->text(), "GISEMO.sqlite");
  EXPECT_TRUE(f->LDB->isVisible());

  degistir(f, "Gisemo Oda No", "202");
  EXPECT_EQ(deger("Gisemo", "Gisemo Oda No"), "202");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  degistir(f, "Bekleme", "9");  // never read in this run: the saved value is cached as it is
  // The counter of database reads must stand still across the next ConfigOku, which proves that
  // the 9 came from the cache.
  const int before = ConfigVeritabaniOkumaSayisi();
  EXPECT_EQ(ConfigOku("Sistem", "Bekleme"), "9");
  EXPECT_EQ(ConfigVeritabaniOkumaSayisi(), before);
  EXPECT_EQ(ConfigOku("Gisemo", "Gisemo Oda No"), "101");  // the entry read before stays

  tus(f, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
  // Closing the editor drops the cached entry, so this read goes to the table and finds 202.
  EXPECT_EQ(ConfigOku("Gisemo", "Gisemo Oda No"), "202");
  EXPECT_EQ(SqlValue(db(), "SELECT VALUESTR FROM CONFIG WHERE PROGNAME='BASKA'").toString(), "999");
}

TEST_F(ConfigEditor, APasswordIsMaskedAndSavedAsADigest) {
  // One password is stored as a digest, the other is put in as clear text by SQL. The grid must
  // mask both, so neither acik7 nor the start of a digest may appear in any role.
  SifreAyariYaz(QString::fromUtf8("Raporlama Şifresi"), "eski12");
  SqlExec(db(), "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','Sistem','Çocuk Kart Sifresi','acik7')");
  ConfigHafizaTemizle();
  auto* f = ac();
  ASSERT_TRUE(f);
  for (const char* key : {"Raporlama Şifresi", "Çocuk Kart Sifresi"}) {
    const int r = satir(f, QString::fromUtf8(key));
    ASSERT_GE(r, 0) << key;
    const QStringList texts = gridMetinleri(f, r);
    EXPECT_TRUE(texts.contains("*****")) << key;
    for (const QString& t : texts) {
      EXPECT_FALSE(t.contains("acik7")) << key;
      EXPECT_FALSE(t.startsWith("$pbkdf2")) << key;
    }
  }
  const int r = satir(f, QString::fromUtf8("Raporlama Şifresi"));
  f->cxStdGrid->setCurrentRow(r);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  EXPECT_EQ(f->edVALUESTR->echoMode(), QLineEdit::Password);
  // The old secret is not loaded into the edit, so there is nothing to reveal or copy; a new one
  // is typed into an empty field.
  EXPECT_TRUE(f->edVALUESTR->text().isEmpty());
  // During an edit Escape cancels the edit; in browse state, as at the end of this test, it closes
  // the form.
  tus(f, Qt::Key_Escape);

  degistir(f, QString::fromUtf8("Raporlama Şifresi"), "yeni99");
  const QString stored = deger("Sistem", QString::fromUtf8("Raporlama Şifresi"));
  // The digest is checked through SifreEslesir with the new and the old password, since the stored
  // text itself cannot be compared with what was typed.
  EXPECT_TRUE(SifreOzetiMi(stored)) << stored.toStdString();
  EXPECT_TRUE(SifreEslesir(stored, "yeni99"));
  EXPECT_FALSE(SifreEslesir(stored, "eski12"));
  // The row is looked up again after the save, and the password just typed must not linger in the
  // grid either.
  for (const QString& t : gridMetinleri(f, satir(f, QString::fromUtf8("Raporlama Şifresi"))))
    EXPECT_FALSE(t.contains("yeni99"));
  // The operation now asks for the new one.
  tus(f, Qt::Key_Escape);
  EXPECT_TRUE(SifreEslesir(ConfigOku("Sistem", QString::fromUtf8("Raporlama Şifresi")), "yeni99"));
}

TEST_F(ConfigEditor, AnFtpPasswordIsSavedScrambledAndReadBackForThePeer) {
  auto* f = ac();
  ASSERT_TRUE(f);
  // A new row, typed from the keyboard, in the section the FTP client reads.
  f->SetCSRFilitre(QString());
  // kFiltre admits just the sections Gisemo and Sistem. With the filter cleared, the new row can
  // be found in the list whatever its section.
  f->Filitrele();
  tus(f, Qt::Key_E, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  QTest::keyClicks(f->edPROGNAME, "GISEMO");
  QTest::keyClicks(f->edSECTIONSTR, FtpAyarBolumu);
  QTest::keyClicks(f->edKEYNAME, FtpSifreAyari);
  f->edVALUESTR->setFocus();
  QTest::keyClicks(f->edVALUESTR, "Ftp:Pw1");
  // Checked before the save: the section and key typed so far already decide that the value is
  // masked.
  EXPECT_EQ(f->edVALUESTR->echoMode(), QLineEdit::Password);
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse) << host.texts().join(" | ").toStdString();
  const QString stored = deger(FtpAyarBolumu, FtpSifreAyari);
  EXPECT_EQ(stored, MetinKaristir("Ftp:Pw1"));  // the older programs' form, which they read too
  EXPECT_NE(stored, "Ftp:Pw1");
  // Emptying the cache forces the next read to take the scrambled text from the table and turn it
  // back.
  ConfigHafizaTemizle();
  EXPECT_EQ(KimlikAyariOku(FtpAyarBolumu, FtpSifreAyari), "Ftp:Pw1");
  for (const QString& t : gridMetinleri(f, satir(f, FtpSifreAyari)))
    EXPECT_FALSE(t.contains("Ftp:Pw1"));
}

TEST_F(ConfigEditor, ASecondRowOfASettingIsRefusedOnInsertAndOnEdit) {
  auto* f = ac();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_E, Qt::AltModifier);
  QTest::keyClicks(f->edPROGNAME, "GISEMO");
  QTest::keyClicks(f->edSECTIONSTR, "sistem");  // the database compares without case
  QTest::keyClicks(f->edKEYNAME, "BEKLEME");
  f->edVALUESTR->setFocus();
  QTest::keyClicks(f->edVALUESTR, "7");
  // Boxes shown earlier are dropped, so the single text expected after the save is the refusal.
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("zaten kayıtlı"))) << host.texts()[0].toStdString();
  // Both spellings are counted, so a second row would show up whether or not the comparison heeds
  // case.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Bekleme' OR KEYNAME='BEKLEME'"), 1);
  // A refused save leaves the row in insert state with what was typed, so the user can correct it
  // or cancel.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  // The answer is queued before the key press because the question opens while the key is handled.
  host.answer(6);
  tus(f, Qt::Key_Escape);  // cancel, after the question
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse);

  // Renaming another row onto it.
  f->cxStdGrid->setCurrentRow(satir(f, "Gisemo Oda No"));
  tus(f, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  // Section and key are both changed, from Gisemo / Gisemo Oda No to Sistem / Bekleme; the clash
  // arises from the pair, not from the key alone.
  f->edSECTIONSTR->selectAll();
  QTest::keyClicks(f->edSECTIONSTR, "Sistem");
  f->edKEYNAME->selectAll();
  QTest::keyClicks(f->edKEYNAME, "Bekleme");
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QString::fromUtf8("zaten kayıtlı")));
  EXPECT_EQ(deger("Gisemo", "Gisemo Oda No"), "101");
  // Saving the row under its own key again is no clash.
  f->edSECTIONSTR->selectAll();
  QTest::keyClicks(f->edSECTIONSTR, "Gisemo");
  f->edKEYNAME->selectAll();
  QTest::keyClicks(f->edKEYNAME, "Gisemo Oda No");
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
}

TEST_F(ConfigEditor, DoubledRowsAreNamedWithTheOneThatIsRead) {
  // The editor would refuse this row, so SQL adds it. SİSTEM / bekleme counts as the same setting
  // as Sistem / Bekleme, dotted capital included.
  SqlExec(db(), QString::fromUtf8("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('GISEMO','SİSTEM','bekleme','8')"));
  const int first = SqlValue(db(), "SELECT MIN(CONFIGID) FROM CONFIG WHERE KEYNAME='Bekleme'").toInt();
  // The warning comes while the form opens, so older texts are cleared before ac() and not after
  // it.
  host.clear();
  auto* f = ac();
  ASSERT_TRUE(f);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains(QStringLiteral("okunan CONFIGID %1").arg(first))) << host.texts()[0].toStdString();
  EXPECT_TRUE(f->LCift->text().contains(QStringLiteral("CONFIGID %1").arg(first)));
  // Of the values 5 and 8 the one with the lowest CONFIGID is read, the same row that the box and
  // the label name.
  EXPECT_EQ(ConfigOku("Sistem", "Bekleme"), "5");
}

// The one list of secret settings, compared as the database compares keys.
TEST(GizliAyarlar, EachSecretKeyHasItsKind) {
  struct Case {
    const char *section, *key;
    // The kind decides the stored form: IslemSifresi becomes a digest that can only be checked,
    // Kimlik is scrambled so that it can be read back and sent, Gizli is masked, and Acik is an
    // ordinary setting.
    GizliAyarTuru kind;
  } cases[] = {
      {"Sistem", "Sistem Şifresi", GizliAyarTuru::IslemSifresi},
      {"SİSTEM", "raporlama şifresi", GizliAyarTuru::IslemSifresi},
      {"Sistem", "Çocuk Kart Sifresi", GizliAyarTuru::IslemSifresi},
      {"Sistem", "Kart Ucreti Iptal Sifresi", GizliAyarTuru::IslemSifresi},
      {"MailServer", "Mail Server Password", GizliAyarTuru::Kimlik},
      {"SMS", "SMS Şifre", GizliAyarTuru::Kimlik},
      {"ftp params", "password II", GizliAyarTuru::Kimlik},
      {"Login", "Login Sifresi", GizliAyarTuru::Gizli},  // a password word, kind unknown: masked only
      {"Sistem", "Güvenlik Karşı Kod Sabiti", GizliAyarTuru::Gizli},
      {"Gisemo", "Gisemo Oda No", GizliAyarTuru::Acik},
      {"Diğer", "Çocuk Kart Sifresi", GizliAyarTuru::Gizli},  // not an operation password outside [Sistem]
  };
  for (const Case& c : cases)
    EXPECT_EQ(GizliAyarTuruBul(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.kind) << c.section << " " << c.key;
  EXPECT_TRUE(GizliAyarSaklanacakDeger("Sistem", "Raporlama Şifresi", QString()).isEmpty());  // open stays open
  EXPECT_EQ(GizliAyarSaklanacakDeger("SMS", QString::fromUtf8("SMS Şifre"), "abc"), MetinKaristir("abc"));
  // Too short for the older form to be told from a typed value: marked.
  EXPECT_EQ(GizliAyarSaklanacakDeger("SMS", QString::fromUtf8("SMS Şifre"), "30"), "~" + MetinKaristir("30"));
  // A character the scrambled form cannot carry raises an error instead of being stored altered.
  // Turkish letters do pass, as the round trip of "Şifre-ığü" below shows.
  EXPECT_THROW(GizliAyarSaklanacakDeger("SMS", QString::fromUtf8("SMS Şifre"), QString(QChar(0x2603))), EError);
}

TEST_F(ConfigEditor, ACredentialStoredInTheClearBeforeIsStillSent) {
  // ConfigYaz stores the text as given, so this row looks like one from before scrambling.
  // KimlikAyariOku has to recognise that and return it unchanged, and the next KimlikAyariYaz
  // replaces it with the scrambled form.
  ConfigYaz("MailServer", "Mail Server Password", "eski-parola");
  ConfigHafizaTemizle();
  EXPECT_EQ(KimlikAyariOku("MailServer", "Mail Server Password"), "eski-parola");
  KimlikAyariYaz("MailServer", "Mail Server Password", "yeni-parola");
  EXPECT_EQ(deger("MailServer", "Mail Server Password"), MetinKaristir("yeni-parola"));
  ConfigHafizaTemizle();
  EXPECT_EQ(KimlikAyariOku("MailServer", "Mail Server Password"), "yeni-parola");
  // Every value comes back as written.
  for (const char* typed : {"30", "abc", "482913", "100100100", "Eski-Parola7", "Şifre-ığü"}) {
    const QString t = QString::fromUtf8(typed);
    // The samples take different stored forms: "30" gets the "~" mark and "abc" does not. The
    // cache is emptied after each write so that the reader has to tell them apart from the table.
    ConfigYaz("SMS", QString::fromUtf8("SMS Şifre"), GizliAyarSaklanacakDeger("SMS", QString::fromUtf8("SMS Şifre"), t));
    ConfigHafizaTemizle();
    EXPECT_EQ(KimlikAyariOku("SMS", QString::fromUtf8("SMS Şifre")), t) << typed;
  }
}

}  // namespace

namespace {

// Every text of every LOG row, read on a connection of its own.
QString logMetni(const QString& db) {
  // Joining with NULL gives NULL, and GROUP_CONCAT skips such a row. COALESCE keeps it in, so a
  // secret beside an empty column is not overlooked.
  return SqlValue(db, "SELECT GROUP_CONCAT(COALESCE(DEGISIKLIK,'') || '|' || COALESCE(ICERIK1,'') || '|' || "
                      "COALESCE(KAYITNO,''), char(10)) FROM LOG")
      .toString();
}

}  // namespace

TEST_F(ConfigEditor, NoSecretSettingReachesTheChangeLogInAnyForm) {
  sdm->DB->eUserCode = QStringLiteral("KASA");
  QList<QPair<QString, QString>> secrets = BilinenGizliAyarlar();
  secrets.append(qMakePair(QStringLiteral("Sistem"), QString::fromUtf8("Çocuk Kart Sifresi")));  // a card type's own
  secrets.append(qMakePair(QStringLiteral("Login"), QStringLiteral("Login Sifresi")));  // a password word only
  // A row left in place would make the insert below a duplicate, which the editor refuses.
  for (const auto& [section, key] : secrets)  // the start-up made some of them
    SqlExec(db(), QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR='%1' AND KEYNAME='%2'").arg(section, key));
  // Emptied after the deletes above, so the log holds what the editor does from here on.
  SqlExec(db(), "DELETE FROM LOG");
  auto* f = ac();
  ASSERT_TRUE(f);
  f->SetCSRFilitre(QString());
  f->Filitrele();
  // Unlike satir it compares the section too, because the filter is cleared and the same key may
  // stand in several sections.
  auto row = [&](const QString& section, const QString& key) {
    TDDSet* ds = f->tGrid;
    for (int r = 0; r < ds->RecordCount(); ++r)
      if (ds->RowValue(r, ds->FieldByName("SECTIONSTR")->Index()).toString() == section &&
          ds->RowValue(r, ds->FieldByName("KEYNAME")->Index()).toString() == key)
        return r;
    return -1;
  };
  QStringList forms;  // what was typed and what was stored, for every secret
  int n = 0;
  for (const auto& [section, key] : secrets) {
    SCOPED_TRACE(QString(section + " / " + key).toStdString());
    // n is raised in the first text and reused in the second, so the first secret gets Q1-ilk-Zx
    // and W1-yeni-Jq. A text found in the log thus names its secret and step.
    const QString first = QStringLiteral("Q%1-ilk-Zx").arg(++n), second = QStringLiteral("W%1-yeni-Jq").arg(n);
    // Inserted from the keyboard.
    tus(f, Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsInsert);
    // The names hold letters a test keyboard cannot type; the value is typed.
    f->tGrid->FieldByName("PROGNAME")->SetValue(QStringLiteral("GISEMO"));
    f->tGrid->FieldByName("SECTIONSTR")->SetValue(section);
    f->tGrid->FieldByName("KEYNAME")->SetValue(key);
    f->edVALUESTR->setFocus();
    QTest::keyClicks(f->edVALUESTR, first);
    tus(f, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse) << host.texts().join(" | ").toStdString();
    // The stored form is read right after each save, before the next step overwrites or deletes
    // it; the log may hold neither form.
    forms << first << deger(section, key);
    // Edited.
    const int r = row(section, key);
    ASSERT_GE(r, 0);
    f->cxStdGrid->setCurrentRow(r);
    tus(f, Qt::Key_Y, Qt::AltModifier);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsEdit);
    f->edVALUESTR->setFocus();
    // Nothing is selected first, since the field of a secret starts empty when an edit begins.
    QTest::keyClicks(f->edVALUESTR, second);
    tus(f, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(f->tGrid->state(), TDDSet::dsBrowse) << host.texts().join(" | ").toStdString();
    forms << second << deger(section, key);
    // Deleted.
    f->cxStdGrid->setCurrentRow(row(section, key));
    f->tGrid->Delete();
    EXPECT_EQ(row(section, key), -1);
  }
  const QString log = logMetni(db());
  // Proves that the steps were logged at all, at least two entries for each secret; with an empty
  // log the searches below would pass without meaning.
  EXPECT_GE(SqlCount(db(), "SELECT COUNT(*) FROM LOG WHERE [TABLE]='CONFIG'"), 2 * secrets.size());
  EXPECT_TRUE(log.contains("*****")) << log.toStdString();
  for (const QString& s : forms) {
    // An empty entry would mean that deger found no saved row, and searching for it would say
    // nothing about the secret.
    ASSERT_FALSE(s.isEmpty());
    EXPECT_FALSE(log.contains(s)) << s.toStdString();
  }
  // A setting that is no secret keeps its values in the log.
  degistir(f, "Bekleme", "Acik-77");
  // The counterpart to the searches above: the log does record values, so the secrets are missing
  // because they are masked.
  EXPECT_TRUE(logMetni(db()).contains("Acik-77"));
}
