// The desk as a cashier works it: amounts typed the Turkish way, a scanner reading one card
// after another, the balance on screen after every money operation, and rows another
// program of the front office inserts between the desk's own.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>

#include "core/security/OperationPasswords.h"
#include "desk/Config.h"
#include "desk/DemoHome.h"
#include "forms/std/StdDev.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/desk/DeskFixture.h"

#include <QRegularExpression>

namespace {

const QString kTamam = QString::fromUtf8("Para Yükleme Tamamlandı!");
const QString kRakam = QString::fromUtf8("Yüklenecek Rakamı Giriniz!");

class Kasiyer : public DeskFixture {
 protected:
  void BeforeStart() override { Setting("Gisemo", "Kart Ucreti", "5"); }

  void Load(const QString& amount) {
    Type(k->ETutar, amount, Qt::KeypadModifier);
    Press(k->btnParaYukle);
  }
  // A scanner: digits into the number field as it stands, then Enter.
  void Scan(const QString& no) {
    QTest::keyClicks(k->EKartNo, no);
    QTest::keyClick(k->EKartNo, Qt::Key_Return);
  }
  QString Balance(const QString& id) {
    return Value("SELECT printf('%.2f', -TOTAL(BORC)) FROM FOLYOISL WHERE RECID=" + id).toString();
  }
  int Folyo() { return Count("SELECT COUNT(*) FROM FOLYOISL"); }
};

TEST_F(Kasiyer, TypedAmountsAreReadTheTurkishWay) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  struct Case {
    QString typed;
    QString booked;    // BORC of the load row; empty: refused as no number
    QString question;  // the amount the confirmation names
  };
  const QList<Case> cases = {
      {"1.000", "-1000.00", "1.000,00"},   {"1.000,50", "-1000.50", "1.000,50"}, {"12.500", "-12500.00", "12.500,00"},
      {"-10", "10.00", "-10,00"},          {"25", "-25.00", "25,00"},            {"12.34", "", ""},
      {"1,005", "", ""},                   {"1.00.0", "", ""},                   {"12,3,4", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const int before = Folyo();
    Clear();
    if (!c.booked.isEmpty()) Yes();
    Ok();
    Load(c.typed);
    if (c.booked.isEmpty()) {
      EXPECT_EQ(Shown(), QStringList{kRakam});
      EXPECT_EQ(Folyo(), before);
      continue;
    }
    ASSERT_EQ(Shown().size(), 2) << Shown().join("|").toStdString();
    EXPECT_EQ(Shown()[0], "1001 Nolu Karta #" + c.question + QString::fromUtf8("# Yüklenecek, Onaylıyor musunuz?"));
    EXPECT_EQ(Shown()[1], kTamam);
    EXPECT_EQ(Folyo(), before + 1);
    EXPECT_EQ(Value("SELECT printf('%.2f', BORC) FROM FOLYOISL ORDER BY FOLYOISLID DESC LIMIT 1").toString(), c.booked);
  }
}

TEST_F(Kasiyer, EveryLookupSelectsTheNumberForTheNextScan) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  EXPECT_EQ(k->LRezKisiId->text(), "2");
  // The scanner's next digits replace the number instead of being appended to it.
  Scan("9001");
  EXPECT_EQ(k->EKartNo->text(), "9001");
  EXPECT_EQ(k->LRezKisiId->text(), "4");
  Clear();
  Ok();
  Scan("4444");
  EXPECT_EQ(k->EKartNo->text(), "4444");
  EXPECT_EQ(Shown(), QStringList{QString::fromUtf8("Kart Sistemde Tanımlı Değil!")});
  Scan("1001");
  EXPECT_EQ(k->EKartNo->text(), "1001");
  EXPECT_EQ(k->LRezKisiId->text(), "2");
  EXPECT_EQ(k->EKartNo->selectedText(), "1001");
}

TEST_F(Kasiyer, ASecondEnterDoesNotBookTheLoadAgain) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  const int before = Folyo();
  Yes();
  Ok();
  Load("40");
  EXPECT_EQ(Shown().last(), kTamam);
  EXPECT_TRUE(k->ETutar->text().isEmpty());
  Clear();
  Ok();
  k->ETutar->setFocus();
  QTest::keyClick(k->ETutar, Qt::Key_Return);
  EXPECT_EQ(Shown(), QStringList{kRakam});
  EXPECT_EQ(Folyo(), before + 1);
}

TEST_F(Kasiyer, TheBalanceOnScreenIsTheDatabasesAfterEveryOperation) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  EXPECT_EQ(k->LBakiye->text(), "195,00");
  // After a booked load.
  Yes();
  Ok();
  Load("1.000");
  EXPECT_EQ(Balance("2"), "1195.00");
  EXPECT_EQ(k->LBakiye->text(), "1.195,00");
  // After a refund cancelled at its last question (the question named the fee back too).
  Clear();
  Yes();  // not through the exit: go on
  Yes();  // the fee back
  No();   // but not the refund
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(),
            QString::fromUtf8("Kartın #1.200,00# Bakiyesi İade Edilip Kart Kullanıma Kapatılacak Emin misiniz?"));
  EXPECT_EQ(k->LBakiye->text(), "1.195,00");
  // After a cancelled load.
  Clear();
  No();
  Ok();
  Load("10");
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Yükeleme İptal Edildi."));
  EXPECT_EQ(k->LBakiye->text(), "1.195,00");
  // After a refund that closed the card: no card stays on the form.
  Clear();
  Yes();
  Yes();
  Yes();
  Ok();
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Kart İade Edildi!"));
  EXPECT_TRUE(k->LRezKisiId->text().isEmpty());
  EXPECT_TRUE(k->LBakiye->text().isEmpty());
  EXPECT_TRUE(k->EAd->text().isEmpty());
  EXPECT_FALSE(k->btnParaYukle->isEnabled());
  EXPECT_FALSE(k->btnIade->isEnabled());
  EXPECT_FALSE(k->btnHarcamalar->isEnabled());
  EXPECT_TRUE(k->btnKaydet->isEnabled());
}

TEST_F(Kasiyer, AnInstantCardOffersNoLoad) {
  ASSERT_TRUE(Start());
  KartNo("9001");
  EXPECT_EQ(k->LAnlikKart->text(), QString::fromUtf8("Bu Bir ANLIK KARTtır."));
  EXPECT_FALSE(k->btnParaYukle->isEnabled());
  EXPECT_TRUE(k->btnIade->isEnabled());
  KartNo("1001");
  EXPECT_TRUE(k->btnParaYukle->isEnabled());
}

// Another program of the front office inserts money rows and guest rows without naming
// their keys; the desk's next loads, refunds and cards go on with keys of their own.
TEST_F(Kasiyer, RowsOfAnotherWriterBetweenTheDesksOwn) {
  ASSERT_TRUE(Start());
  auto other = [&](const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {"-c",
             "import sqlite3,sys\n"
             "c=sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)\n"
             "c.create_collation('TURKISH_CI_AS', lambda a,b: (a.casefold()>b.casefold())-(a.casefold()<b.casefold()))\n"
             "for s in sys.argv[2].split(';;'): c.execute(s)\n",
             Db(), sql});
    ASSERT_TRUE(p.waitForFinished(15000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  };
  const QString foreignRow =
      "INSERT INTO FOLYOISL (FOLYONO,ILKKNO,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,RECID,NOTE) "
      "VALUES(1,1,'10','2026-01-12 00:00:00','12:00:00',30,30,1,'Restoran')";
  KartNo("1001");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    other(foreignRow + ";;" + foreignRow);
    Clear();
    Yes();
    Ok();
    Load("10");
    EXPECT_EQ(Shown().last(), kTamam) << Shown().join("|").toStdString();
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM FOLYOISL WHERE NOTE='Restoran'"), 6);
  EXPECT_EQ(Balance("2"), "225.00");
  // A refund's rows after the other program's rows.
  other(foreignRow);
  Clear();
  Yes();
  Yes();
  Yes();
  Ok();
  Press(k->btnIade);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Kart İade Edildi!")) << Shown().join("|").toStdString();
  EXPECT_EQ(Balance("2"), "0.00");
  // A new card after a guest row the other program inserted.
  other("INSERT INTO REZKISI (KNO,AD,SOYAD) VALUES(1,'Misafir','Bir')");
  Type(k->EKartNo, "5151");
  Type(k->EAd, "Deniz");
  Type(k->ESoyad, "Su");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  Clear();
  Ok();
  Press(k->btnKaydet);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Hesap Oluşturuldu. Para Yükleyebilirsiniz.")) << Shown().join("|").toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='5151'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI WHERE AD='Misafir'"), 1);
}

// The texts a list shows in a column, read off the view as the cashier sees them.
struct Sutun {
  QStringList texts;
  bool right = true;
};
Sutun ListeSutunu(QWidget* d, const QString& field) {
  Sutun s;
  auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("DBG"));
  if (!view) return s;
  QAbstractItemModel* m = view->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (m->headerData(c, Qt::Horizontal).toString() != field) continue;
    for (int r = 0; r < m->rowCount(); ++r) {
      s.texts << m->index(r, c).data().toString();
      if (!(m->index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)) s.right = false;
    }
  }
  return s;
}

TEST_F(Kasiyer, TheSpendingsListShowsDatesAndMoneyTheTurkishWay) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  Yes();
  Ok();
  Load("1.000,50");
  Sutun tarih, tutar;
  host->answer([&](QDialog* d) {
    d->show();
    tarih = ListeSutunu(d, "TARIH");
    tutar = ListeSutunu(d, "TUTAR");
    return 0;
  });
  Press(k->btnHarcamalar);
  ASSERT_EQ(tarih.texts.size(), 3);
  EXPECT_TRUE(tarih.texts.contains("10.01.2026")) << tarih.texts.join("|").toStdString();
  for (const QString& t : tarih.texts)
    EXPECT_TRUE(QRegularExpression("^\\d{2}\\.\\d{2}\\.\\d{4}$").match(t).hasMatch()) << t.toStdString();
  EXPECT_TRUE(tutar.texts.contains("200,00")) << tutar.texts.join("|").toStdString();
  EXPECT_TRUE(tutar.texts.contains("1.000,50")) << tutar.texts.join("|").toStdString();
  EXPECT_TRUE(tutar.texts.contains("-5,00")) << tutar.texts.join("|").toStdString();
  EXPECT_TRUE(tutar.right);
}

// Neither the spendings list (a view) nor the search list (a statement whose key is no
// column of a table it could write) deletes, adds or changes a row; their keys say why.
TEST_F(Kasiyer, ListsOfTheDeskDeleteNothing) {
  ASSERT_TRUE(Start());
  KartNo("1001");
  const int rows = Folyo();
  const int cards = Count("SELECT COUNT(*) FROM REZKISI");
  struct Seen {
    bool sil = true, ekle = true, yenile = true;
    QStringList texts;
  };
  auto tryList = [&](QPushButton* button) {
    Seen seen;
    host->answer([&](QDialog* d) {
      d->show();
      auto* f = qobject_cast<TFStdDev*>(d);
      if (!f) f = d->findChild<TFStdDev*>();
      EXPECT_TRUE(f) << DialogHost::describe(d).toStdString();
      if (!f) return 0;
      seen.sil = f->ASil->isEnabled();
      seen.ekle = f->AEkle->isEnabled();
      seen.yenile = f->AYenile->isEnabled();
      const int before = int(host->texts().size());
      Ok();
      Guarded([&] { f->ASilExecute(); });  // the delete key's handler
      seen.texts = host->texts().mid(before);
      return 0;
    });
    Press(button);
    return seen;
  };
  const Seen harcama = tryList(k->btnHarcamalar);
  EXPECT_FALSE(harcama.sil);
  EXPECT_FALSE(harcama.ekle);
  EXPECT_FALSE(harcama.yenile);
  ASSERT_FALSE(harcama.texts.isEmpty());
  EXPECT_TRUE(harcama.texts.last().contains(QString::fromUtf8("yalnızca okunur"))) << harcama.texts.join("|").toStdString();
  for (const QString& t : harcama.texts) EXPECT_FALSE(t.contains("view")) << t.toStdString();

  Type(k->EAd, QString::fromUtf8("Ayşe"));
  Type(k->ESoyad, QString::fromUtf8("Yılmaz"));
  const Seen bul = tryList(k->btnBul);
  EXPECT_FALSE(bul.sil);
  EXPECT_FALSE(bul.ekle);
  ASSERT_FALSE(bul.texts.isEmpty());
  EXPECT_TRUE(bul.texts.last().contains(QString::fromUtf8("yalnızca okunur"))) << bul.texts.join("|").toStdString();
  EXPECT_EQ(Folyo(), rows);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM REZKISI"), cards);
}

// Closing the settings editor gives the desk its room back: the money buttons stay put.
TEST_F(Kasiyer, ClosingTheSettingsLeavesTheDeskAsItWas) {
  ASSERT_TRUE(Start());
  k->resize(1024, 700);
  QCoreApplication::processEvents();
  const QPoint before = k->btnParaYukle->mapTo(k, QPoint(0, 0));
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("SYS"));
  Password(QStringLiteral("SYS"));
  k->Parametreler1->trigger();
  TFConfig* editor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TFConfig*>(w)) editor = f;
  ASSERT_TRUE(editor) << Shown().join("|").toStdString();
  editor->close();
  delete editor;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(k->btnParaYukle->mapTo(k, QPoint(0, 0)), before);
}

// Each search's list is captioned by what it looks for, not by the first search.
TEST_F(Kasiyer, TheSearchListNamesEachSearch) {
  ASSERT_TRUE(Start());
  for (const auto& [ad, soyad] : {std::pair<QString, QString>{QString::fromUtf8("Ayşe"), QString::fromUtf8("Yılmaz")},
                                  std::pair<QString, QString>{"Mehmet", "Demir"}}) {
    Type(k->EAd, ad);
    Type(k->ESoyad, soyad);
    QString title, caption;
    host->answer([&](QDialog* d) {
      d->show();
      auto* f = qobject_cast<TFStdDev*>(d);
      if (!f) f = d->findChild<TFStdDev*>();
      title = d->windowTitle();
      if (f) caption = f->mnuFormCaption->text();
      return 0;
    });
    Press(k->btnBul);
    EXPECT_EQ(title, ad + " " + soyad + " ");
    EXPECT_EQ(caption, ad + " " + soyad + " ");
  }
}

// A new demo home never leaves the settings table open: its system password is the one
// named in the environment or random letters handed back once; only a digest is stored.
TEST(DemoHomeSystemPassword, IsSetAndStoredAsADigest) {
  for (const QString& env : {QString(), QStringLiteral("Kasa!42")}) {
    SCOPED_TRACE(env.toStdString());
    QTemporaryDir dir;
    if (env.isEmpty()) qunsetenv("GISEMO_SISTEM_SIFRESI");
    else qputenv("GISEMO_SISTEM_SIFRESI", env.toUtf8());
    QString error, fee, system;
    ASSERT_TRUE(DemoHome::Make(dir.path(), &error, nullptr, &fee, false, &system)) << error.toStdString();
    qunsetenv("GISEMO_SISTEM_SIFRESI");
    if (env.isEmpty()) EXPECT_EQ(system.size(), 6);
    else EXPECT_EQ(system, env);
    const QString stored =
        SqlValue(dir.filePath("DB/GISEMO.sqlite"),
                 QString::fromUtf8("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='Sistem Şifresi'"))
            .toString();
    EXPECT_TRUE(SifreOzetiMi(stored)) << stored.toStdString();
    EXPECT_TRUE(SifreEslesir(stored, system));
    EXPECT_FALSE(stored.contains(system));
  }
}

}  // namespace
