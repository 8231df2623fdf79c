// Money on the card desk: loads with the one-time card fee and their receipt, refunds that
// close a card, and what happens when a printer, the database or another desk gets in
// the way.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QProcess>

#include "core/data/NorvaneDB.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "core/dm/SDMState.h"
#include "desk/Config.h"
#include "desk/GisemoAnaliz.h"
#include "reports/dialogs/RSor.h"
#include "tests/desk/DeskFixture.h"

namespace {

// The two closing texts, compared as the last box shown. A test that expects a refusal or an error
// checks that they do not appear.
const QString kTamam = QString::fromUtf8("Para Yükleme Tamamlandı!");
const QString kIade = QString::fromUtf8("Kart İade Edildi!");

// Fixture for the money tests. Answers are queued with Yes, No, Ok and Password in the order the
// boxes will appear, and only then is the button pressed, because the whole dialogue runs inside
// Press. Shown then holds the texts of those boxes in the same order.
class DeskMoney : public DeskFixture {
 protected:
  // Most figures below rest on this fee of 5: a first load of 25 books two rows and leaves 20 on
  // the card.
  void BeforeStart() override { Setting("Gisemo", "Kart Ucreti", "5"); }

  // A new card of type "Ücretsiz" (no password), loaded on the form.
  void MakeCard(const QString& no) {
    Type(k->EKartNo, no);
    Type(k->EAd, "Deniz");
    Type(k->ESoyad, "Su");
    k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
    Ok();
    Press(k->btnKaydet);
    // The record id on the form is the sign that the card was saved and is now the loaded one.
    ASSERT_FALSE(k->LRezKisiId->text().isEmpty()) << Shown().join("|").toStdString();
    // Drops the texts of the saving step, so that a test can count the boxes of its own operation
    // from zero.
    Clear();
  }
  // The amount typed on the number pad, then "Para Yükle".
  void Load(const QString& amount) {
    Type(k->ETutar, amount, Qt::KeypadModifier);
    Press(k->btnParaYukle);
  }
  // Counts the ledger rows of a card. A refund renames the card from 555 to "555.", so both
  // spellings are looked up and the count still works after closing. If both exist, MIN takes the
  // lower id, which is the closed card. The condition is pasted after AND, so one containing OR
  // needs its own brackets.
  int Rows(const QString& no, const QString& where = "1=1") {
    return Count("SELECT COUNT(*) FROM FOLYOISL WHERE RECID=(SELECT MIN(REZKISIID) FROM REZKISI WHERE MKARTNO IN ('" +
                 no + "','" + no + ".')) AND " + where);
  }
  // Adds up BORC, in which a load is negative and a fee positive, so the sum over all rows is the
  // balance with its sign turned. TOTAL yields 0.0 where SUM would yield NULL, so a card without
  // rows gives "0.00". Formatting to two decimals avoids comparing floating-point values.
  QString Sum(const QString& no, const QString& where = "1=1") {
    return Value("SELECT printf('%.2f', TOTAL(BORC)) FROM FOLYOISL WHERE RECID=(SELECT MIN(REZKISIID) FROM REZKISI "
                 "WHERE MKARTNO IN ('" + no + "','" + no + ".')) AND " + where)
        .toString();
  }
};

TEST_F(DeskMoney, LoadFeeReceiptRefundAndTheNumberAgain) {
  ASSERT_TRUE(Start());
  MakeCard("555");
  Yes();  // "555 Nolu Karta #25,00# Yüklenecek, Onaylıyor musunuz?"
  Ok();
  Load("25");
  ASSERT_EQ(Shown().size(), 2) << Shown().join("|").toStdString();
  EXPECT_EQ(Shown()[0], QString::fromUtf8("555 Nolu Karta #25,00# Yüklenecek, Onaylıyor musunuz?"));
  EXPECT_EQ(Shown()[1], kTamam);
  EXPECT_EQ(Rows("555"), 2);
  EXPECT_EQ(Sum("555", "NOTE='Para Yukleme' AND DEPT='90'"), "-25.00");
  EXPECT_EQ(Sum("555", "NOTE='Kart Ucreti' AND DEPT='07' AND GELIRGRUBU='12'"), "5.00");
  // S marks the rows this desk writes; rows planted for other cashiers in later tests carry B or
  // C.
  EXPECT_EQ(Value("SELECT YETKILI FROM FOLYOISL ORDER BY FOLYOISLID DESC LIMIT 1").toString(), "S");
  // The receipt: both rows and the balance.
  ASSERT_EQ(printer->files().size(), 1);
  const QString receipt = PdfText(printer->files()[0]);
  EXPECT_TRUE(receipt.contains("555")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("25,00")) << receipt.toStdString();
  // The receipt turns the ledger's sign: the load booked as -25 prints as 25,00 and the fee booked
  // as 5 prints as -5,00, leaving 20,00.
  EXPECT_TRUE(receipt.contains("-5,00")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("20,00")) << receipt.toStdString();

  // Again: no second fee.
  Clear();
  Yes();
  Ok();
  Load("10,50");
  EXPECT_EQ(Shown().last(), kTamam);
  // Two rows from the first load plus one: a second fee would make it four and the balance 25,50.
  EXPECT_EQ(Rows("555"), 3);
  KartNo("555");
  EXPECT_EQ(k->LBakiye->text(), "30,50");

  // Refund with the fee reversed.
  Clear();
  Yes();  // not through the exit: go on
  Yes();  // the fee is taken back
  Yes();  // "Kartın #35,50# ..."
  Ok();
  Press(k->btnIade);
  ASSERT_EQ(Shown().size(), 4) << Shown().join("|").toStdString();
  EXPECT_EQ(Shown()[0], QString::fromUtf8("Bu Kart CIKIS Yapmamış Yinede Devam Edilsin mi?"));
  EXPECT_EQ(Shown()[1], QString::fromUtf8("Kart Ücreti İade Alınacak Emin misiniz?"));
  // The amount asked about already includes the fee agreed to one question earlier: 30,50 + 5,00 =
  // 35,50.
  EXPECT_EQ(Shown()[2], QString::fromUtf8("Kartın #35,50# Bakiyesi İade Edilip Kart Kullanıma Kapatılacak Emin misiniz?"));
  EXPECT_EQ(Shown()[3], kIade);
  EXPECT_EQ(Sum("555", "DEPT='07'"), "0.00");
  EXPECT_EQ(Sum("555", "IADE='E' AND DEPT='07'"), "-5.00");
  EXPECT_EQ(Sum("555", "NOTE='Para Iade Edildi' AND DEPT='90' AND IADE='E'"), "35.50");
  EXPECT_EQ(Sum("555"), "0.00");
  // The closed card keeps its row and history under the number with a dot added, which is what
  // frees 555 for a new card.
  EXPECT_EQ(Value("SELECT MKARTNO FROM REZKISI WHERE MKARTNO LIKE '555%'").toString(), "555.");
  EXPECT_EQ(Value("SELECT CO FROM REZKISI WHERE MKARTNO='555.'").toInt(), 1);
  // Only that card was closed.
  EXPECT_EQ(Value("SELECT CO FROM REZKISI WHERE MKARTNO='1001'").toInt(), 0);

  // The number is free again.
  Clear();
  KartNo("555");
  EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Kart Sistemde Tanımlı Değil!")});
  Clear();
  MakeCard("555");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='555'"), 1);
  // Its first load charges the fee again.
  Yes();
  Ok();
  Load("5");
  // Counted by the id on the form, because Rows would pick the lower id and count the closed
  // card's rows. Two rows mean a load and a fresh fee: the fee belongs to the card record, not to
  // the number.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM FOLYOISL WHERE RECID=" + k->LRezKisiId->text()), 2);
}

TEST_F(DeskMoney, RefusalsInTheirOrder) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  const int rows = Count("SELECT COUNT(*) FROM FOLYOISL");
  struct Step {
    QString card, amount;
    bool answerNo;
    QString text;
  };
  // Each step names the card number and amount typed, whether the confirmation is reached and
  // answered with No, and the text that must come last.
  const QList<Step> steps = {
      {"1001", "0", false, QString::fromUtf8("Yüklenecek Rakamı Giriniz!")},
      {"1001", "abc", false, QString::fromUtf8("Yüklenecek Rakamı Giriniz!")},
      {"778", "10", false, QString::fromUtf8("Kart Tanımlanmamış! Lütfen, Önce Kartı Tanımlayınız.")},
      {"9001", "10", false, QString::fromUtf8("Anlık Karta Para Yüklenemez!")},
      {"1001", "10", true, QString::fromUtf8("Yükeleme İptal Edildi.")},
  };
  for (const Step& s : steps) {
    // Looking up 1001 first leaves the load button enabled. The step's number is then typed over
    // it without Enter, so for 9001, whose lookup would disable the button, the refusal has to
    // come from the load itself.
    KartNo("1001");
    Type(k->EKartNo, s.card);
    Clear();
    // Just the last step gets as far as the confirmation; a No queued for the others would answer
    // the refusal box instead.
    if (s.answerNo) No();
    Ok();
    Load(s.amount);
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_EQ(Shown().last(), s.text) << s.card.toStdString() << " " << s.amount.toStdString();
  }
  // Compared once after all five steps, so a row written by one of them would show here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM FOLYOISL"), rows);
  // A negative amount is a load too.
  Type(k->EKartNo, "1001");
  Clear();
  Yes();
  Ok();
  Load("-10");
  EXPECT_EQ(Shown().last(), kTamam);
  // Narrowed to the newest row because 1001 already has a load and a fee. The typed -10 is booked
  // as +10, so it lowers the balance by 10.
  EXPECT_EQ(Sum("1001", "FOLYOISLID=(SELECT MAX(FOLYOISLID) FROM FOLYOISL)"), "10.00");
}

TEST_F(DeskMoney, CreditCardLoadGoesToItsDepartment) {
  ASSERT_TRUE(Start());
  MakeCard("700");
  k->cbOdemeSekli->setCurrentText("Kredi Karti");
  Yes();
  Ok();
  Load("40");
  EXPECT_EQ(Shown().last(), kTamam);
  EXPECT_EQ(Sum("700", "DEPT='91'"), "-40.00");
  // The payment type moves the load to department 91; this makes sure it was not booked under 90
  // as well.
  EXPECT_EQ(Rows("700", "DEPT='90'"), 0);
}

TEST_F(DeskMoney, PrintFailureAfterBookingSaysSoAndTheReceiptPrintsAgain) {
  ASSERT_TRUE(Start());
  MakeCard("800");
  // One print job fails and the next succeeds, so the reprint further down needs no reset of the
  // printer.
  printer->failNext(1, QString::fromUtf8("Yazıcı kağıt bitti"));
  Yes();
  Ok();  // the printer's error
  Ok();  // booked, only the receipt failed
  Load("25");
  // The question, the printer's error and the notice that the money is booked. The usual success
  // text must be absent, since the cashier has no receipt to hand over.
  ASSERT_EQ(Shown().size(), 3) << Shown().join("|").toStdString();
  EXPECT_TRUE(Shown()[1].contains(QString::fromUtf8("kağıt bitti"))) << Shown()[1].toStdString();
  EXPECT_TRUE(Shown()[2].contains(QString::fromUtf8("kaydedildi"))) << Shown()[2].toStdString();
  EXPECT_FALSE(Shown().contains(kTamam));
  // The load and its fee both stay booked: a failed receipt does not undo the money, and loading
  // again to get one would charge the card twice.
  EXPECT_EQ(Rows("800"), 2);
  EXPECT_EQ(k->LBakiye->text(), "20,00");
  EXPECT_TRUE(printer->files().isEmpty());
  // Printed again from the loaded card.
  Clear();
  // Works the report dialog as a user would, with the space bar on the print button, and hands
  // back the result the dialog set itself. Returning 0 for another kind of dialog avoids using a
  // null pointer.
  host->answer([](QDialog* d) {
    auto* r = qobject_cast<TFRSor*>(d);
    EXPECT_NE(r, nullptr) << DialogHost::describe(d).toStdString();
    if (!r) return 0;
    d->show();
    r->btnYazdir->setFocus();
    QTest::keyClick(r->btnYazdir, Qt::Key_Space);
    return d->result();
  });
  k->DekontDizayn1->trigger();
  ASSERT_EQ(printer->files().size(), 1) << Shown().join("|").toStdString();
  EXPECT_TRUE(PdfText(printer->files()[0]).contains("20,00"));
  // Printing again reads the booked rows and adds none.
  EXPECT_EQ(Rows("800"), 2);
}

TEST_F(DeskMoney, DatabaseErrorInTheFeeCheckWritesNothing) {
  ASSERT_TRUE(Start());
  MakeCard("810");
  // The hook sees each statement before it runs. The earlier hook is kept and still called first,
  // so the test adds a failure without removing what was installed.
  auto before = FSDM->DB->WillExecute;
  FSDM->DB->WillExecute = [before](TNorvaneDB& db, const QString& sql) {
    if (before) before(db, sql);
    if (sql.contains("SUM(BORC)") && sql.contains("DEPT="))
      throw EDatabaseError(QStringLiteral("disk I/O error"), SqlErrorClass::Other, sql);
  };
  Yes();
  Ok();
  Load("25");
  // Put back before the checks and the second load: the database object is shared, and with the
  // throwing hook in place the next fee check would fail too.
  FSDM->DB->WillExecute = before;
  EXPECT_FALSE(Shown().contains(kTamam)) << Shown().join("|").toStdString();
  // Zero rows rather than one: when the fee cannot be decided, the load itself must not remain
  // booked either.
  EXPECT_EQ(Rows("810"), 0);
  EXPECT_TRUE(printer->files().isEmpty());
  // The next load works and charges the fee once.
  Clear();
  Yes();
  Ok();
  Load("25");
  EXPECT_EQ(Shown().last(), kTamam);
  EXPECT_EQ(Rows("810"), 2);
}

TEST_F(DeskMoney, NoAtTheLastRefundQuestionWritesNothing) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  const int rows = Count("SELECT COUNT(*) FROM FOLYOISL");
  Yes();  // exit
  Yes();  // fee back
  No();   // balance refund
  Press(k->btnIade);
  // 200,00 is the balance of 195,00 plus the fee of 5,00 the operator has just agreed to take
  // back.
  EXPECT_EQ(Shown().last(),
            QString::fromUtf8("Kartın #200,00# Bakiyesi İade Edilip Kart Kullanıma Kapatılacak Emin misiniz?"));
  // The fee reversal was already agreed to, yet it leaves no row: a No at the last question
  // cancels the refund as a whole.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM FOLYOISL"), rows);
  EXPECT_EQ(Value("SELECT CO FROM REZKISI WHERE MKARTNO='1001'").toInt(), 0);
}

TEST_F(DeskMoney, KeepingTheFeeNeedsItsPassword) {
  ASSERT_TRUE(Start());
  SifreAyariYaz("Kart Ucreti Iptal Sifresi", "KUI");
  KartNo("1001");
  Clear();
  Yes();             // exit
  No();              // keep the fee
  Password("nope");  // refused
  Ok();              // the password routine's box
  Ok();              // "<Kart Ücreti İptal> Yetkiniz Yok!"
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("<Kart Ücreti İptal> Yetkiniz Yok!"));
  // A refused password ends the refund; it does not fall back to returning the fee, and the card
  // stays open.
  EXPECT_EQ(Value("SELECT CO FROM REZKISI WHERE MKARTNO='1001'").toInt(), 0);
  // With the password: refund of the balance without the fee.
  Clear();
  Yes();
  No();
  Password("KUI");
  Yes();
  Ok();
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(), kIade);
  EXPECT_EQ(Sum("1001", "DEPT='07'"), "5.00");
  // With the fee kept, its 5 stays in department 07 and the payout is 200 - 5 = 195, so the card's
  // ledger still closes at zero.
  EXPECT_EQ(Sum("1001", "NOTE='Para Iade Edildi'"), "195.00");
}

TEST_F(DeskMoney, EmptyCardIsClosedWithoutMoneyRows) {
  ASSERT_TRUE(Start());
  MakeCard("820");
  // Two questions are enough here, the missing exit and the closing of an empty card. No load
  // means no fee was charged, so the fee question does not come up.
  Yes();
  Yes();
  Ok();
  Press(k->btnIade);
  EXPECT_TRUE(Shown()[1].startsWith(QString::fromUtf8("Kart Hesabında Para Yok.")));
  EXPECT_TRUE(Shown()[1].endsWith(QString::fromUtf8("Kart İade Ediliyor Emin misiniz?")));
  EXPECT_EQ(Shown().last(), kIade);
  EXPECT_EQ(Rows("820"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='820.' AND CO=1"), 1);
}

// The fee rows of 1001 add up to 5 - 5 + 5 = 5. The refund must reverse that open 5, not the 10
// charged in total, and must not take the earlier reversal as proof that nothing is open.
TEST_F(DeskMoney, AFeeAlreadyReversedIsNotReversedAgain) {
  ASSERT_TRUE(Start());
  // Card 1001's fee, reversed once by another cashier but the card left open.
  SqlExec(Db(), "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,RECID,DEPT,GELIRGRUBU,TARIH,SAAT,IADE,BORC,DOVIZTUTAR,DOVIZKODU,"
                "ENO,NOTE,YETKILI) VALUES(2,2,2,'07','12','2026-01-12 00:00:00','09:00:00','E',-5,-5,'','1001',"
                "'Kart Ucreti','B')");
  SqlExec(Db(), "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,RECID,DEPT,GELIRGRUBU,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,"
                "ENO,NOTE,YETKILI) VALUES(2,2,2,'07','12','2026-01-12 00:00:00','09:10:00',5,5,'','1001',"
                "'Kart Ucreti','C')");
  KartNo("1001");
  Clear();
  Yes();
  Yes();
  Yes();
  Ok();
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(), kIade);
  // One reversal row of the open 5, by the cashier who reversed.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM FOLYOISL WHERE RECID=2 AND DEPT='07' AND IADE='E' AND YETKILI='S'"), 1);
  // The filter on S leaves out the reversal planted for B, which would otherwise make this -10.00.
  EXPECT_EQ(Sum("1001", "DEPT='07' AND IADE='E' AND YETKILI='S'"), "-5.00");
  EXPECT_EQ(Sum("1001"), "0.00");
}

// ---------------------------------------------------------------- two desks

const char* const kPython = "/usr/bin/python3";

// Another desk on its own connection: holds the writer lock while it books rows for a
// card, then lets go after a while.
class OtherDesk {
 public:
  // Runs the statements, separated by a double semicolon, in a separate process, so the lock is
  // contended between real connections. With isolation_level None the script sets BEGIN IMMEDIATE
  // and COMMIT itself. It registers the collation because SQLite keeps collations per connection.
  OtherDesk(const QString& file, const QString& sql, int holdMs) {
    p_.start(QString::fromLatin1(kPython),
             {"-c",
              "import sqlite3,sys,time\n"
              "c=sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)\n"
              "c.create_collation('TURKISH_CI_AS', lambda a,b: (a.casefold()>b.casefold())-(a.casefold()<b.casefold()))\n"
              "c.execute('BEGIN IMMEDIATE')\n"
              "for s in sys.argv[2].split(';;'): c.execute(s)\n"
              "print('locked', flush=True)\n"
              "time.sleep(int(sys.argv[3])/1000.0)\n"
              "c.execute('COMMIT')\n",
              file, sql, QString::number(holdMs)});
    // The script prints its word after writing the rows and before committing. Once this wait
    // succeeds with a hold time, the rows are written, the writer lock is held and the desk under
    // test can start.
    ok_ = p_.waitForReadyRead(15000) && p_.readAll().contains("locked");
  }
  // Gives the process time to commit before the object goes. For a process that has already ended
  // the wait also returns false, and kill then has nothing to do.
  ~OtherDesk() {
    if (!p_.waitForFinished(15000)) p_.kill();
  }
  bool ok() const { return ok_; }
  // Waits up to 15 seconds instead of just looking. True means the script reached its end, commit
  // included, since a Python exception would give a nonzero exit code.
  bool finished() {
    if (p_.state() != QProcess::NotRunning) p_.waitForFinished(15000);
    return p_.state() == QProcess::NotRunning && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
  }
  QString error() { return QString::fromUtf8(p_.readAllStandardError()); }

 private:
  QProcess p_;
  bool ok_ = false;
};

// A load of 30 with its fee of 5 as the other desk would book them, joined by the double semicolon
// that OtherDesk splits on.
QString feeAndLoad(const QString& id, const QString& no) {
  return "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE,YETKILI) "
         "VALUES(2,2,'90','2026-01-12 00:00:00','12:00:00',-30,-30,''," + id + ",'" + no + "','Para Yukleme','B');;"
         "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,DEPT,GELIRGRUBU,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE,"
         "YETKILI) VALUES(2,2,'07','12','2026-01-12 00:00:00','12:00:00',5,5,''," + id + ",'" + no +
         "','Kart Ucreti','B')";
}

TEST_F(DeskMoney, TwoDesksLoadingANewCardAtOnceChargeOneFee) {
  ASSERT_TRUE(Start());
  MakeCard("900");
  const QString id = k->LRezKisiId->text();
  // The other desk is inside its load (its fee written, not yet committed) when ours starts.
  Yes();
  Ok();
  {
    // The lock is held for 1.5 seconds, so our load starts while the other fee is written but not
    // yet visible to it. The desk has to wait for the writer lock before it decides whether a fee
    // is due.
    OtherDesk other(Db(), feeAndLoad(id, "900"), 1500);
    ASSERT_TRUE(other.ok()) << other.error().toStdString();
    Load("25");
    EXPECT_TRUE(other.finished()) << other.error().toStdString();
  }
  EXPECT_EQ(Shown().last(), kTamam) << Shown().join("|").toStdString();
  EXPECT_EQ(Rows("900", "DEPT='07'"), 1);
  EXPECT_EQ(Rows("900", "NOTE='Para Yukleme'"), 2);
  // -30 + 5 from the other desk and -25 from ours give -50; a second fee would make it -45.
  EXPECT_EQ(Sum("900"), "-50.00");
}

TEST_F(DeskMoney, ALoadFromAnotherDeskDuringTheRefundQuestionsIsNotLost) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  Clear();
  Yes();  // exit
  Yes();  // fee back
  // While the operator reads the balance question another desk loads 30 on the card.
  std::unique_ptr<OtherDesk> other;
  // Runs while the balance question is open, that is, after the desk has read the balance and
  // before it writes. With a hold time of 0 the other load is committed before the Yes goes back.
  host->answer([&](QDialog* d) {
    other = std::make_unique<OtherDesk>(Db(),
                                        "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,"
                                        "RECID,ENO,NOTE,YETKILI) VALUES(2,2,'90','2026-01-12 00:00:00','12:00:00',-30,"
                                        "-30,'',2,'1001','Para Yukleme','B')",
                                        0);
    EXPECT_TRUE(other->finished());
    (void)d;
    return TFConfirmMsgForm::mrYes;
  });
  Ok();
  Press(k->btnIade);
  // Nothing refunded on the old balance: the card stays open with all its money.
  EXPECT_NE(Shown().last(), kIade);
  EXPECT_TRUE(Shown().last().contains(QString::fromUtf8("değişti"))) << Shown().last().toStdString();
  EXPECT_EQ(Value("SELECT CO FROM REZKISI WHERE MKARTNO='1001'").toInt(), 0);
  // -200 + 5 from before and -30 from the other desk. Paying out the 200 named in the question
  // would have closed the card with 30 still on it.
  EXPECT_EQ(Sum("1001"), "-225.00");
  EXPECT_EQ(Rows("1001", "IADE='E'"), 0);
}

// ---------------------------------------------------------------- menus

TEST_F(DeskMoney, FormsNotYetRegisteredAreNamed) {
  ASSERT_TRUE(Start());
  // The menu's own forms are registered by now; a class no library registered stands for them.
  const QString cls = QStringLiteral("TFNoLibraryHasThis");
  // The test means something only while no form is registered under this name.
  ASSERT_FALSE(FormKayitli(cls));
  Clear();
  Ok();
  // An exception may leave the call after the message was shown; what counts here is the text the
  // user saw.
  try {
    k->FormunuAc(cls);
  } catch (...) {
  }
  ASSERT_FALSE(Shown().isEmpty());
  EXPECT_TRUE(Shown()[0].contains(cls)) << Shown()[0].toStdString();
}

namespace {
// Collects the open top-level windows of one form class. QPointer turns null when a form is
// deleted elsewhere, so a list kept for a while holds no dangling pointers.
template <class F>
QList<QPointer<F>> OpenForms() {
  QList<QPointer<F>> l;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<F*>(w)) l << f;
  return l;
}
// Deletes from a copy of the window list, so the deletions do not disturb the loop. Objects
// released with deleteLater are then destroyed at once, because no event loop runs here to do it
// before the next check.
template <class F>
void CloseForms() {
  for (const auto& f : OpenForms<F>()) delete f.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

TEST_F(DeskMoney, TheMenuOpensTheSettingsEditorOnTheDesksSectionsAndTheAnalysis) {
  ASSERT_TRUE(Start());
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("SYS"));
  // A wrong system password opens nothing.
  Clear();
  Password(QStringLiteral("nope"));
  k->Parametreler1->trigger();
  EXPECT_TRUE(OpenForms<TFConfig>().isEmpty());
  EXPECT_FALSE(Shown().isEmpty());
  // The right one opens the editor on this program's "Gisemo" and "Sistem" rows only.
  Clear();
  Password(QStringLiteral("SYS"));
  k->Parametreler1->trigger();
  const auto editors = OpenForms<TFConfig>();
  ASSERT_EQ(editors.size(), 1) << Shown().join(QStringLiteral(" | ")).toStdString();
  TDDSet* list = editors[0]->tDBG;
  ASSERT_TRUE(list->Active());
  const int expected = Count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME='") + ProgramKodu +
                             QStringLiteral("' AND SECTIONSTR IN('Gisemo','Sistem')"));
  // Without this an empty settings table would let the comparison below pass as 0 against 0.
  EXPECT_GT(expected, 0);
  EXPECT_EQ(list->RecordCount(), expected);
  CloseForms<TFConfig>();

  Clear();
  k->mAnalizler->trigger();
  EXPECT_EQ(OpenForms<TFGisemoAnaliz>().size(), 1) << Shown().join(QStringLiteral(" | ")).toStdString();
  CloseForms<TFGisemoAnaliz>();
}

TEST_F(DeskMoney, SpendingsListTheCardsRows) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  // Stays -1 if the dialog has no view named DBG, which tells a missing list from an empty one.
  int rows = -1;
  QString title;
  host->answer([&](QDialog* d) {
    d->show();  // the standard list opens its rows when shown
    title = d->windowTitle();
    auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("DBG"));
    if (view) rows = view->model()->rowCount();
    return 0;
  });
  Press(k->btnHarcamalar);
  EXPECT_EQ(title, QString::fromUtf8("Gisemo Kart Ver Kart İşlemleri"));
  // The load of 200 and the card fee of 5 that 1001 starts with.
  EXPECT_EQ(rows, 2);
}

TEST_F(DeskMoney, CashReportOpensOnTheBusinessDate) {
  ASSERT_TRUE(Start());
  // A default rather than a queued answer, because the output question may or may not be asked;
  // either way the report goes to the screen.
  host->setDefaultResult(TFRSor::Ekran);
  Press(k->btnKasaHesap);
  // The output question where the user's level asks it, then the preview of the report.
  ASSERT_FALSE(Shown().isEmpty());
  EXPECT_EQ(Shown().last(), "KasaHesapGisemo.fr3") << Shown().join("|").toStdString();
  // The field is cut to its first ten characters to compare the day without its time; in the
  // test's data the business date is today.
  EXPECT_EQ(FSDM->q->FieldByName("TARIH")->AsString().left(10), QDate::currentDate().toString("yyyy-MM-dd"));
}

}  // namespace
