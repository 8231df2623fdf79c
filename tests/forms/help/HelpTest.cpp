// Form help: the two files of a form in the home's "Help" folder, read as the Windows
// programs wrote them, saved without losing anything and closed only when nothing is lost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <unistd.h>

#include "core/dm/LaterServices.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormML.h"
#include "forms/FormlarKur.h"
#include "forms/help/Help.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// Opens the help window through TFHelp::Goster and compares its two pages with the bytes on disk:
// the help text is kept under the form's name, the user's notes under that name with "Ek" added.
// Answers to the window's questions are queued in host before the step that raises them. Saving
// and both ways of closing are judged by what is left in the files and by whether the window is
// still open. The window is found by its object name, and its deletion is deferred, so
// flushDeletes has to run before a test looks for it again.
constexpr int mrYes = 6, mrNo = 7;

class Help : public StdDevFixture {
 protected:
  // A test may leave the window open with changed notes, so the close query is removed before the
  // window is deleted. This comes before the base fixture goes.
  void TearDown() override {
    if (TFHelp* h = acik()) {
      h->ML->OnCloseQuery = nullptr;
      delete h;
    }
    flushDeletes();
    StdDevFixture::TearDown();
  }
  static TFHelp* acik() { return qobject_cast<TFHelp*>(FormBul(QStringLiteral("FHelp"))); }
  // Goster returns no window, so it is looked up afterwards and may be null. It is made active
  // because focus and key events in the tests depend on that.
  TFHelp* goster(const QString& form = QStringLiteral("FKartTanim")) {
    TFHelp::Goster(form);
    TFHelp* h = acik();
    EXPECT_TRUE(h && h->isVisible());
    if (h) {
      h->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(h));
    }
    return h;
  }
  QString yol(const QString& name) const { return home.file(QStringLiteral("Help/") + name); }
  void yaz(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(home.file("Help"));
    QFile f(yol(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A missing file and a folder of that name both give "<yok>", which differs from the empty
  // content of an existing file.
  QByteArray oku(const QString& name) const {
    QFile f(yol(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
  }
};

TEST_F(Help, AFormWithoutFilesShowsEmptyPagesAndWritesNothingUntilSaved) {
  TFHelp* h = goster();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->LDosya->text(), "FKartTanim");
  EXPECT_TRUE(h->HelpText->toPlainText().isEmpty());
  EXPECT_TRUE(h->HelpText->isReadOnly());
  EXPECT_TRUE(h->KullaniciText->toPlainText().isEmpty());
  EXPECT_EQ(h->PageControl1->currentIndex(), 0);
  EXPECT_TRUE(QDir(home.file("Help")).exists());
  // Closing with unchanged notes writes nothing.
  h->BtnKapat->click();
  flushDeletes();
  // Opening created the folder itself, so the check is that no file appeared in it.
  EXPECT_EQ(QDir(home.file("Help")).entryList(QDir::Files), QStringList());
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();

  // Save writes both, as rich text that reopens the same.
  h = goster();
  ASSERT_TRUE(h);
  // The help text opens read-only and this action unlocks it; the notes page needs no such step.
  h->Yazlabilir1->trigger();
  EXPECT_FALSE(h->HelpText->isReadOnly());
  // Line break, tab and Turkish letters here, and the braces in the notes below, all need escaping
  // in RTF, so a plain-text comparison after reopening tests both writing and reading.
  h->HelpText->setPlainText(QString::fromUtf8("Kart tanımı: şğüİı\n\tikinci satır"));
  h->KullaniciText->setPlainText(QString::fromUtf8("Notum {önemli}"));
  host.answer(mrYes);
  EXPECT_TRUE(h->KaydetClick());
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Değişiklikler Kaydedilecektir; Emin misiniz ?"));
  EXPECT_TRUE(oku("FKartTanim").startsWith("{\\rtf1"));
  EXPECT_TRUE(oku("FKartTanimEk").startsWith("{\\rtf1"));
  h->BtnKapat->click();
  flushDeletes();
  h = goster();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->HelpText->toPlainText(), QString::fromUtf8("Kart tanımı: şğüİı\n\tikinci satır"));
  EXPECT_EQ(h->KullaniciText->toPlainText(), QString::fromUtf8("Notum {önemli}"));
}

TEST_F(Help, WindowsFilesReadInTheirCodePage) {
  struct Dosya {
    const char* icerik;
    const char* metin;
  } const dosyalar[] = {
      {"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\\pard\\f0\\fs17 \\'fe\\'f0\\par\r\n}", "şğ"},
      {"{\\rtf1\\ansi\\uc1 \\u351?}", "ş"},
      {"D\xfc\xfeme i\xe7in", "Düşme için"},  // plain text in windows-1254
      {"D\xc3\xbc\xc5\x9f" "en", "Düşen"},           // plain UTF-8
  };
  for (const Dosya& d : dosyalar) {
    yaz("FKasa", d.icerik);
    TFHelp* h = goster("FKasa");
    ASSERT_TRUE(h);
    // The window stays open from one pass to the next, so FormShow is called directly to have the
    // file just written read in.
    h->FormShow();
    EXPECT_EQ(h->HelpText->toPlainText(), QString::fromUtf8(d.metin)) << d.icerik;
  }
}

TEST_F(Help, ANotesFileThatCannotBeReadIsShownReadOnlyAndNeverSavedOver) {
  // Bytes the Turkish code page has no character for (when the converter says so), and a
  // notes "file" that is a folder.
  const QByteArray bozuk("not \x81\x8d\x90 son");
  QStringDecoder cp("windows-1254");
  cp.decode(bozuk);
  for (const bool klasor : {false, true}) {
    // Some converters map these bytes to control characters and report no error; the first case is
    // then left out, while the folder case runs either way.
    if (!klasor && !cp.hasError()) continue;
    // Both kinds of leftover are removed, since the file from the first pass would keep mkpath
    // from making a folder of the same name.
    QDir(yol("FKasaEk")).removeRecursively();
    QFile::remove(yol("FKasaEk"));
    if (klasor) QDir().mkpath(yol("FKasaEk"));
    else yaz("FKasaEk", bozuk);
    TFHelp* h = goster("FKasa");
    ASSERT_TRUE(h);
    h->FormShow();
    EXPECT_TRUE(h->KullaniciText->isReadOnly()) << klasor;
    EXPECT_TRUE(h->LHata->isVisible()) << klasor;
    EXPECT_TRUE(h->LHata->text().contains(yol("FKasaEk"))) << h->LHata->text().toStdString();
    // Marks the notes as changed, so that it is the failed reading that holds the save back and
    // not the lack of a change.
    h->KullaniciText->document()->setModified(true);
    host.answer(mrYes);
    h->KaydetClick();
    EXPECT_TRUE(oku("FKasa").startsWith("{\\rtf1"));  // the help text was fine to save
    h->BtnKapat->click();
    flushDeletes();
    if (klasor) EXPECT_TRUE(QFileInfo(yol("FKasaEk")).isDir());
    else EXPECT_EQ(oku("FKasaEk"), bozuk);
  }
}

TEST_F(Help, AFailedSaveSaysWhyAndClosingKeepsTheNotes) {
  TFHelp* h = goster("FKasa");
  ASSERT_TRUE(h);
  h->KullaniciText->setPlainText(QStringLiteral("yeni not"));
  h->KullaniciText->document()->setModified(true);
  // A folder nothing can be written in; root writes anywhere, so there the names are
  // taken by folders instead.
  const bool root = geteuid() == 0;
  // The obstacle is set up after the window has opened, so loading succeeds and only the save can
  // fail.
  if (root) {
    QDir().mkpath(yol("FKasa"));
    QDir().mkpath(yol("FKasaEk"));
  } else {
    // The execute right stays, because without it the folder could not be entered at all.
    QFile::setPermissions(home.file("Help"), QFile::ReadOwner | QFile::ExeOwner);
  }
  host.answer(mrYes);
  EXPECT_FALSE(h->KaydetClick());
  ASSERT_GE(host.texts().size(), 2);
  EXPECT_TRUE(host.texts()[1].contains(yol("FKasa"))) << host.texts().join(" | ").toStdString();
  host.clear();
  host.answer(mrYes);
  // Yes asks for the notes to be saved; as that fails, the window must stay, being the only place
  // the text still exists. The error names the notes file, as closing saves the notes alone.
  h->BtnKapat->click();
  EXPECT_TRUE(h->isVisible());
  EXPECT_EQ(h->KullaniciText->toPlainText(), "yeni not");
  EXPECT_TRUE(host.texts().value(1).contains(yol("FKasaEk"))) << host.texts().join(" | ").toStdString();
  // Write access is given back so that the temporary home can be cleared away.
  if (!root) QFile::setPermissions(home.file("Help"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Help, ClosingAndEscapeAskBeforeChangedNotesGo) {
  TFHelp* h = goster("FKasa");
  ASSERT_TRUE(h);
  h->PageControl1->setCurrentIndex(1);
  h->KullaniciText->setFocus();
  QTest::keyClicks(h->KullaniciText, "abc");
  // "&Close" and No: the form stays with the notes.
  host.answer(mrNo);
  h->BtnKapat->click();
  EXPECT_EQ(host.texts().value(0),
            QString::fromUtf8("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?"));
  EXPECT_TRUE(h->isVisible());
  EXPECT_EQ(h->KullaniciText->toPlainText(), "abc");
  EXPECT_FALSE(QFile::exists(yol("FKasaEk")));
  // Esc asks; No stays, Yes closes without saving.
  host.clear();
  host.answer(mrNo);
  QTest::keyClick(h->KullaniciText, Qt::Key_Escape);
  EXPECT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(h->isVisible());
  // Yes means the opposite of what it means for the close button: there it saves the notes, after
  // Esc it drops them, so no file may appear.
  host.answer(mrYes);
  QTest::keyClick(h->KullaniciText, Qt::Key_Escape);
  flushDeletes();
  EXPECT_FALSE(acik());
  EXPECT_FALSE(QFile::exists(yol("FKasaEk")));
  // Ctrl+S saves.
  h = goster("FKasa");
  ASSERT_TRUE(h);
  h->KullaniciText->setFocus();
  QTest::keyClicks(h->KullaniciText, "x");
  host.answer(mrYes);
  QTest::keyClick(h->KullaniciText, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFile::exists(yol("FKasaEk")));
}

TEST_F(Help, TheDialogBasesHelpButtonOpensOneHelpForItsForm) {
  // Installs the form hooks anew, so the result does not depend on a test that ran earlier.
  FormlarKur();
  TFSimple dlg;
  dlg.setObjectName(QStringLiteral("FKartTanim"));
  dlg.Modal = true;
  dlg.show();
  QTest::mouseClick(dlg.SBHelp, Qt::LeftButton);
  TFHelp* h = acik();
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->isVisible());
  EXPECT_EQ(h->LDosya->text(), "FKartTanim");
  // The name is read at the moment of the click: after the renaming, the second click moves the
  // same window to the other form's help.
  dlg.setObjectName(QStringLiteral("FBaska"));
  QTest::mouseClick(dlg.SBHelp, Qt::LeftButton);
  EXPECT_EQ(acik(), h);
  EXPECT_EQ(h->LDosya->text(), "FBaska");
}

}  // namespace
