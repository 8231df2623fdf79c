// The output dialogs worked by keys through the scripted host: the output kind of a list,
// the print form chooser and the report output question with its FTP buttons.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cfenv>

#include "core/config/Config.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "platform/ui/ActionGuard.h"
#include "reports/dialogs/LCTuru.h"
#include "reports/dialogs/RPFSec.h"
#include "reports/dialogs/RSor.h"
#include "core/dm/TimingTrace.h"
#include "core/dm/TimingTrace.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/reports/UploadKoduYaz.h"
#include "tests/support/SifreYaz.h"

namespace {

// Shows the dialog, types the keys into the focused control and answers what it answered.
ScriptedDialogHost::Answer keys(std::vector<Qt::Key> ks, std::function<void(QDialog*)> before = {}) {
  return [ks, before](QDialog* d) {
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    if (before) before(d);
    for (Qt::Key k : ks) {
      QWidget* w = QApplication::focusWidget();
      QTest::keyClick(w && w->window() == d ? w : d, k);
      if (!d->isVisible()) break;
    }
    return d->result();
  };
}


}  // namespace

using OutputDialogs = ReportsFixture;

TEST_F(OutputDialogs, KindChooserShowsTheStoredKindAndAnswersByKeys) {
  ASSERT_TRUE(FormKayitli("TFLCTuru"));
  QPointer<QWidget> ref;
  ListeCiktiTuru = 4;
  int shownKind = -1;
  QString caption;
  host.answer(keys({Qt::Key_3, Qt::Key_Return}, [&](QDialog* d) {
    shownKind = static_cast<TFLCTuru*>(d)->Secili();
    caption = d->windowTitle();
  }));
  EXPECT_EQ(FormModalAc("TFLCTuru", ref), 1);
  EXPECT_EQ(shownKind, 4);
  EXPECT_EQ(caption, QString::fromUtf8("Çıktı Türünü Seçiniz"));
  EXPECT_EQ(ListeCiktiTuru, 2);
  // Escape answers cancel and keeps the kind.
  host.answer(keys({Qt::Key_6, Qt::Key_Escape}));
  EXPECT_EQ(FormModalAc("TFLCTuru", ref), 2);
  EXPECT_EQ(ListeCiktiTuru, 2);
  // Arrows move the choice around the group.
  host.answer(keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}));
  EXPECT_EQ(FormModalAc("TFLCTuru", ref), 1);
  EXPECT_EQ(ListeCiktiTuru, 5);
  host.answer(keys({Qt::Key_Down, Qt::Key_Enter}));
  EXPECT_EQ(FormModalAc("TFLCTuru", ref), 1);
  EXPECT_EQ(ListeCiktiTuru, 0);
  QStringList items;
  host.answer([&](QDialog* d) {
    for (QRadioButton* b : d->findChildren<QRadioButton*>()) items << b->text();
    return 2;
  });
  FormModalAc("TFLCTuru", ref);
  EXPECT_EQ(items, QStringList({"&1-Ekran I", "&2-Ekran II", QString::fromUtf8("&3-Excel Çıktısı"), "&4-Dosyaya Ekle",
                                QString::fromUtf8("&5-Tasarımı Göster"), "&6-Fast Report 3"}));
}

TEST_F(OutputDialogs, PrintFormChooserPreparesOrCancelsAndAddsPastThePassword) {
  ASSERT_TRUE(FormKayitli("TFRPFSec"));
  auto make = [] {
    auto* f = new TFRPFSec;
    f->LB->addItems({"Fatura", "Dekont", "Makbuz"});
    return f;
  };
  int row = -1;
  {
    std::unique_ptr<TFRPFSec> f(make());
    host.answer(keys({Qt::Key_Down, Qt::Key_Return}, [&](QDialog* d) {
      EXPECT_EQ(QApplication::focusWidget(), static_cast<TFRPFSec*>(d)->LB);
    }));
    EXPECT_EQ(DialogHost::instance().exec(f.get()), 11);
    row = f->LB->currentRow();
  }
  EXPECT_EQ(row, 1);
  {
    std::unique_ptr<TFRPFSec> f(make());
    host.answer(keys({Qt::Key_Escape}));
    EXPECT_EQ(DialogHost::instance().exec(f.get()), 10);
  }
  // "+" opens the named file in the editor only after the system password.
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), "Sys!9");
  const QString mark = home.file("editor.txt");
  const QString script = home.file("editor.sh");
  {
    QFile sh(script);
    ASSERT_TRUE(sh.open(QIODevice::WriteOnly));
    sh.write(QString("printf '%s\\n' \"$1\" >> '%1'\n").arg(mark).toUtf8());
  }
  PCConfigYaz("Sistem", "Metin Editoru Komutu", "/bin/sh " + script);
  std::unique_ptr<TFRPFSec> f(make());
  // The refused click names one file and the accepted one another: an editor started by
  // the refused click would have been started first, so its line would stand before the
  // accepted one's once that is written.
  f->LDosya->setText(home.file("RPF/REDDEDILEN.Rpf"));
  EXPECT_FALSE(f->LDosya->isVisibleTo(f.get()));
  host.answer(SifreCevabi("yanlis"));
  f->btnYeni->click();
  f->LDosya->setText(home.file("RPF/YENI.Rpf"));
  host.answer(SifreCevabi("Sys!9"));
  f->btnYeni->click();
  const auto lines = [&] {
    QFile m(mark);
    return m.open(QIODevice::ReadOnly) ? QString::fromUtf8(m.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lines().isEmpty(); }, 10000));
  EXPECT_EQ(lines(), QStringList({home.file("RPF/YENI.Rpf")}));
  EXPECT_EQ(f->btnYeni->toolTip(), "Yeni Rapor Ekle");
}

TEST_F(OutputDialogs, ReportQuestionAnswersByKeysAndTheCloseBoxCancels) {
  struct Case {
    std::vector<Qt::Key> keys;
    int result;
  };
  const Case cases[] = {{{Qt::Key_Return}, 11}, {{Qt::Key_Escape}, 12}, {{Qt::Key_Y}, 14}, {{Qt::Key_M}, 15},
                        {{Qt::Key_D}, 13},      {{Qt::Key_V}, 12},      {{Qt::Key_Tab, Qt::Key_Return}, 14}};
  for (const Case& k : cases) {
    host.answer(keys(k.keys));
    EXPECT_EQ(RaporCiktisiSor(), k.result);
  }
  // The close box answers cancel, never a result the callers would act on.
  host.answer([](QDialog* d) {
    d->show();
    d->close();
    return d->result();
  });
  EXPECT_EQ(RaporCiktisiSor(), TFRSor::Vazgec);
}

TEST_F(OutputDialogs, FtpButtonsCallTheirHooksOnlyPastThePasswordOrTheCode) {
  QStringList downloads, uploads;
  LaterServices kept = Later();
  Later().FtpDosyaIndir = [&](const QString& files) {
    downloads << files;
    return true;
  };
  Later().FtpDosyaYukle = [&](const QString& files, const QString& folder) {
    uploads << files + "@" + folder;
    return true;
  };
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), "Sys!9");
  UploadErisimKoduYaz("4321");
  // A path in the active design's name stays out of the transfer.
  AktifRaporDosyasi = QStringLiteral("../../etc/GisemoDekont.fr3");
  KodKutusu asked;
  host.answer([&](QDialog* d) {
    auto* r = qobject_cast<TFRSor*>(d);
    EXPECT_TRUE(r);
    d->show();
    EXPECT_EQ(r->btnFtp->toolTip(), "FTP den Güncelle");
    host.answer(SifreCevabi("yanlis"));
    r->btnFtp->click();
    host.answer(SifreCevabi("Sys!9"));
    r->btnFtp->click();
    host.answer(SifreCevabi("1111"));
    QTest::keyClick(d, Qt::Key_U);
    host.answer(UploadKoduYaz("4321", &asked));
    QTest::keyClick(d, Qt::Key_U);
    EXPECT_TRUE(d->isVisible());  // stays open after both
    QTest::keyClick(d, Qt::Key_Escape);
    return d->result();
  });
  EXPECT_EQ(RaporCiktisiSor(), TFRSor::Vazgec);
  EXPECT_EQ(downloads, QStringList({"FR3\\GisemoDekont.fr3"}));
  EXPECT_EQ(uploads, QStringList({"FR3\\GisemoDekont.fr3@FR3"}));
  // The upload code is asked in its own words, masked: not as the system password.
  EXPECT_EQ(asked.baslik, "Kavro");
  EXPECT_EQ(asked.soru, QString::fromUtf8("ftp upload şifresi"));
  EXPECT_TRUE(asked.maskeli);
  Later() = kept;
}

TEST_F(OutputDialogs, TimingTraceIsOffAndFloatingPointStaysMasked) {
  EXPECT_FALSE(TimingTraceAcik);
  TimingTrace("Grid After Open", 0);
  TimingTraceSQL("SELECT 1");
  EXPECT_TRUE(LaterEksikleri({"reports"}).isEmpty()) << LaterEksikleri({"reports"}).join("; ").toStdString();
  EXPECT_EQ(fegetexcept(), 0);
}
