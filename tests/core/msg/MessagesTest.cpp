// The message and question boxes: each wrapper's picture, buttons, caption, result and
// abort through the scripted host; translation; the copy button; sizing to the text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <functional>

#include "core/dm/FSDM.h"
#include "core/lang/LangDict.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/msg/Messages.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "tests/support/TempHome.h"

namespace {

using F = TFConfirmMsgForm;

// What one box looked like when the host ran it.
struct Seen {
  QString picture;  // objectName of the one visible picture
  QString post;     // BtnPost caption
  // red stands for the frame around the box and is true only when all four edges are visible.
  bool no = false, cancel = false, red = false;
  QString noText, text, orgMsg, title;
};

// Copies everything the checks need while the host still has the dialog, because the caller gets
// no access to the form. It relies on isHidden(), which reports an explicit hide even when the
// window itself was never shown; isVisible() would be false for every child then.
Seen look(QDialog* d) {
  Seen s;
  auto* f = qobject_cast<F*>(d);
  if (!f) {
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and an empty Seen goes back.
    ADD_FAILURE() << "not a TFConfirmMsgForm: " << d->metaObject()->className();
    return s;
  }
  // Names are joined and not overwritten, so two visible pictures give "Image1Image2" and fail the
  // comparison.
  for (QLabel* img : {f->Image1, f->Image2, f->Image3, f->Image4})
    if (!img->isHidden()) s.picture += img->objectName();
  s.post = f->BtnPost->text();
  s.no = !f->btnNo->isHidden();
  s.noText = f->btnNo->text();
  s.cancel = !f->btnCancel->isHidden();
  s.red = !f->pTop->isHidden() && !f->pBottom->isHidden() && !f->pLeft->isHidden() && !f->pRight->isHidden();
  s.text = f->lblmsg->text();
  s.orgMsg = f->OrgMsg;
  s.title = f->windowTitle();
  return s;
}

// Each test queues an answer in the host, calls a wrapper, and then compares what look() stored in
// seen with the expected box. The host takes the place of the user: its callback gets the finished
// dialog and returns the result code the wrapper then acts on.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  // The dictionaries and CeviriAktif are global, so a translation left switched on would change
  // the texts of later tests.
  void TearDown() override {
    ClearDictionaries();
    CeviriAktif = false;
  }

  // Queues one answer and records what the box showed.
  void answerAndLook(int result) {
    // The callback runs only when a box opens, after this function has returned, so result has to
    // be captured by value.
    host.answer([this, result](QDialog* d) {
      seen = look(d);
      return result;
    });
  }

  ScriptedDialogHost host;
  Seen seen;
};

struct Case {
  const char* name;
  // Wrappers without a result return false here. The error wrappers need the explicit bool return
  // type, since their lambdas have no return statement: they leave by throwing EAbort.
  std::function<bool()> call;  // the wrapper; its Boolean result where it has one
  int answer;
  const char* picture;
  const char* post;
  bool no, cancel, red;
  // text is what the user reads and orgMsg what the caller passed, so for formatted messages
  // orgMsg keeps the placeholders: "3 kayıt silindi" comes from "%d kayıt %s".
  QString text, orgMsg;
  bool aborts;
  bool result;
};

TEST_F(Messages, EveryWrapperShowsItsBoxAndEndsAsSpecified) {
  // Stands in for an empty message in HataGoster and HataGosterFmt. HataKutusuGoster leaves the
  // text empty.
  const QString akis = QStringLiteral("Program Akışı Durduruldu");
  // The error rows differ in small ways that callers can notice: HataGoster has the red frame and
  // aborts, HataGosterFmt aborts without the frame, and HataMesaji has the frame but returns. For
  // Confirm, mrCancel aborts only when the box was opened as cancellable.
  const std::vector<Case> cases = {
      {"MesajGoster", [] { MesajGoster("Kayıt bulundu"); return false; }, F::mrOk, "Image2", "&Tamam", false, false,
       false, "Kayıt bulundu", "Kayıt bulundu", false, false},
      {"MesajGosterFmt", [] { MesajGosterFmt("%d kayıt %s", {3, "silindi"}); return false; }, F::mrOk, "Image2",
       "&Tamam", false, false, false, "3 kayıt silindi", "%d kayıt %s", false, false},
      {"UyariGoster", [] { UyariGoster("Dikkat"); return false; }, F::mrOk, "Image4", "&Tamam", false, false, false,
       "Dikkat", "Dikkat", false, false},
      {"HataGoster", []() -> bool { HataGoster("Olmaz"); }, F::mrOk, "Image3", "&Tamam", false, false, true, "Olmaz", "Olmaz",
       true, false},
      {"HataGoster empty", []() -> bool { HataGoster(""); }, F::mrOk, "Image3", "&Tamam", false, false, true, akis, akis, true,
       false},
      {"HataGosterFmt", []() -> bool { HataGosterFmt("%s Dosyası Bulunamadı", {"a.rpr"}); }, F::mrOk, "Image3", "&Tamam", false,
       false, false, "a.rpr Dosyası Bulunamadı", "%s Dosyası Bulunamadı", true, false},
      {"HataGosterFmt empty", []() -> bool { HataGosterFmt("", {}); }, F::mrOk, "Image3", "&Tamam", false, false, false, akis,
       akis, true, false},
      {"HataKutusuGoster empty", []() -> bool { HataKutusuGoster(""); }, F::mrOk, "Image3", "&Tamam", false, false, true, "", "",
       true, false},
      {"HataMesaji", [] { HataMesaji("Bilgi hatası"); return false; }, F::mrOk, "Image3", "&Tamam", false, false, true,
       "Bilgi hatası", "Bilgi hatası", false, false},
      {"Onayla Evet", [] { return Onayla("Silinsin mi?"); }, F::mrOk, "Image1", "&Evet", true, false, false,
       "Silinsin mi?", "Silinsin mi?", false, true},
      {"Onayla mrYes", [] { return Onayla("Silinsin mi?"); }, F::mrYes, "Image1", "&Evet", true, false, false,
       "Silinsin mi?", "Silinsin mi?", false, true},
      {"Onayla Hayir", [] { return Onayla("Silinsin mi?"); }, F::mrNo, "Image1", "&Evet", true, false, false,
       "Silinsin mi?", "Silinsin mi?", false, false},
      {"OnaylaFmt", [] { return OnaylaFmt("\"%s\" silinsin mi?", {"Rapor"}); }, F::mrOk, "Image1", "&Evet", true,
       false, false, "\"Rapor\" silinsin mi?", "\"%s\" silinsin mi?", false, true},
      {"Confirm cancellable Evet", [] { return F::Confirm("Devam?", true); }, F::mrOk, "Image1", "&Evet", true, true,
       false, "Devam?", "Devam?", false, true},
      {"Confirm cancellable Hayir", [] { return F::Confirm("Devam?", true); }, F::mrNo, "Image1", "&Evet", true, true,
       false, "Devam?", "Devam?", false, false},
      {"Confirm cancellable Vazgec", [] { return F::Confirm("Devam?", true); }, F::mrCancel, "Image1", "&Evet", true,
       true, false, "Devam?", "Devam?", true, false},
      {"Confirm cancellable formatted", [] { return F::Confirm("%d satır?", true, QVariantList{2}); }, F::mrCancel,
       "Image1", "&Evet", true, true, false, "2 satır?", "%d satır?", true, false},
      // Without the Vazgeç button a cancel code is just "not yes".
      {"Confirm plain cancel code", [] { return F::Confirm("Devam?"); }, F::mrCancel, "Image1", "&Evet", true, false,
       false, "Devam?", "Devam?", false, false},
      {"ShowWarning formatted", [] { F::ShowWarning("%.2f TL", {12.5}); return false; }, F::mrOk, "Image4", "&Tamam",
       false, false, false, "12.50 TL", "%.2f TL", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the boxes of the previous case, so that exactly one box is expected each time.
    host.clear();
    answerAndLook(c.answer);
    bool aborted = false, result = false;
    try {
      result = c.call();
    } catch (const EAbort&) {
      aborted = true;
    }
    ASSERT_EQ(host.shown().size(), 1u);
    EXPECT_EQ(host.shown()[0].className, "TFConfirmMsgForm");
    EXPECT_EQ(host.shown()[0].text, c.text);  // the "hostText" the host records
    EXPECT_EQ(seen.title, "GISEMO Message");
    EXPECT_EQ(seen.picture, c.picture);
    EXPECT_EQ(seen.post, c.post);
    EXPECT_EQ(seen.no, c.no);
    // The No caption counts only where the button is visible.
    if (c.no) {
      EXPECT_EQ(seen.noText, "&Hayır");
    }
    EXPECT_EQ(seen.cancel, c.cancel);
    EXPECT_EQ(seen.red, c.red);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.orgMsg, c.orgMsg);
    EXPECT_EQ(aborted, c.aborts);
    // After an abort there is no returned value to compare; result still holds its initial false.
    if (!c.aborts) {
      EXPECT_EQ(result, c.result);
    }
  }
}

TEST_F(Messages, CaptionFollowsTheProgramCode) {
  // The same code read GISEMO in the table above, where nothing had changed it after the reset.
  ProgramKodu = "KASA";
  answerAndLook(F::mrOk);
  MesajGoster("x");
  EXPECT_EQ(seen.title, "KASA Message");
}

TEST_F(Messages, BadFormatRaisesBeforeAnyBoxIsShown) {
  // One call passes a word for a number, the other one argument for two placeholders. Formatting
  // comes before the dialog, so the caller gets EError and the user sees no half-filled text.
  EXPECT_THROW(MesajGosterFmt("%d kayıt", {"üç"}), EError);
  EXPECT_THROW(OnaylaFmt("%s ve %s", {"bir"}), EError);
  EXPECT_TRUE(host.shown().empty());
}

// Needs no fixture, as no dialog is involved. Some rows are easy to break: "%*d" takes its width 4
// from the arguments before the value 7, "%1:s" picks an argument by index, and a precision pads
// integers with zeros but cuts strings. 1.005 gives 1.00 because the stored double lies just below
// it, while -9876.5 rounds away from zero to -9,877.
TEST(MetinFormatla, FillsLikeTheMessageRoutines) {
  struct C {
    const char* fmt;
    QVariantList args;
    const char* want;
  } cases[] = {
      {"%s/%d", {"a", 5}, "a/5"},
      {"%5d|%-5s|%.3d", {42, "ab", 7}, "   42|ab   |007"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%*d", {4, 7}, "   7"},
      {"%.2f %n %.0n", {1.005, 1234567.891, -9876.5}, "1.00 1,234,567.89 -9,877"},
      {"%x %.4x", {255, 10}, "FF 000A"},
      {"100%% %.3s", {"abcdef"}, "100% abc"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%u", {qlonglong(3)}, "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(MetinFormatla(c.fmt, c.args), QString::fromUtf8(c.want)) << c.fmt;
  // In turn: nothing after the percent sign, no argument for the placeholder, an unknown type
  // letter, and a width without a type.
  for (const char* bad : {"%", "%d", "%q", "%5"}) EXPECT_THROW(MetinFormatla(bad, {}), EError) << bad;
  // A fraction is refused for %d and not cut to 1, and text is refused for %f.
  EXPECT_THROW(MetinFormatla("%d", {1.5}), EError);
  EXPECT_THROW(MetinFormatla("%f", {"x"}), EError);
}

TEST_F(Messages, EvetHayirSorIsThePlatformBoxAndTrueOnlyForYes) {
  CeviriAktif = true;
  // Both dictionary numbers get an entry and translation is on, so the unchanged text below shows
  // that this box does not look its message up.
  AddOrUpdateWord(QStringLiteral("Kaydedilsin mi ?"), 1, QStringLiteral("TRANSLATED"));
  AddOrUpdateWord(QStringLiteral("Kaydedilsin mi ?"), 0, QStringLiteral("TRANSLATED"));
  struct C {
    // Cancel counts as a plain no here and throws nothing, unlike the cancellable Confirm.
    int answer;
    bool want;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::Cancel, false}};
  for (const auto& c : cases) {
    host.answer([&](QDialog* d) {
      auto* mb = qobject_cast<QMessageBox*>(d);
      // The lambda returns an int, which rules out ASSERT, so the null case is guarded by hand.
      EXPECT_TRUE(mb);
      if (mb) {
        EXPECT_EQ(mb->windowTitle(), QApplication::applicationDisplayName());
        EXPECT_EQ(mb->icon(), QMessageBox::Question);
        EXPECT_EQ(mb->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(mb->text(), "Kaydedilsin mi ?");  // never translated
      }
      return c.answer;
    });
    EXPECT_EQ(EvetHayirSor("Kaydedilsin mi ?"), c.want) << c.answer;
  }
}

TEST_F(Messages, TranslationChangesTextAndButtonsOnlyWhenSwitchedOn) {
  for (const auto& [tr, en] : {std::pair{"Kayıt silinsin mi?", "Delete the record?"},
                                 std::pair{"%d kayıt silindi", "%d records deleted"}, std::pair{"İşlem tamam", "Done"}})
    AddOrUpdateWord(QString::fromUtf8(tr), 1, QString::fromUtf8(en));

  // Turkish user: nothing is looked up.
  answerAndLook(F::mrOk);
  // The entry is already in the dictionary, so it is the switch alone that keeps the Turkish text.
  EXPECT_TRUE(Onayla("Kayıt silinsin mi?"));
  EXPECT_EQ(seen.text, "Kayıt silinsin mi?");
  EXPECT_EQ(seen.post, "&Evet");

  CeviriAktif = true;
  answerAndLook(F::mrNo);
  EXPECT_FALSE(Onayla("Kayıt silinsin mi?"));
  EXPECT_EQ(seen.text, "Delete the record?");
  // orgMsg keeps the untranslated message, while the label and the text recorded by the host carry
  // the translation.
  EXPECT_EQ(seen.orgMsg, "Kayıt silinsin mi?");
  EXPECT_EQ(seen.post, "&Yes");
  EXPECT_EQ(seen.noText, "&No");
  EXPECT_EQ(host.shown().back().text, "Delete the record?");

  answerAndLook(F::mrOk);
  // The dictionary holds the message with its %d, so the lookup has to come before the number is
  // filled in. Looking up "4 kayıt silindi" would find nothing.
  MesajGosterFmt("%d kayıt silindi", {4});
  EXPECT_EQ(seen.text, "4 records deleted");
  EXPECT_EQ(seen.post, "&OK");

  // No entry: the text stays as given.
  answerAndLook(F::mrOk);
  MesajGoster("Sözlükte yok");
  EXPECT_EQ(seen.text, "Sözlükte yok");
}

TEST_F(Messages, CopyButtonPutsTheShownTextOnTheClipboard) {
  CeviriAktif = true;
  AddOrUpdateWord(QString::fromUtf8("Kayıt silinsin mi?"), 1, QStringLiteral("Delete the record?"));
  // A known old content shows whether the click replaced it.
  QApplication::clipboard()->setText("eski");
  QString tip;
  host.answer([&](QDialog* d) {
    auto* f = qobject_cast<F*>(d);
    tip = f->BitBtn1->toolTip();
    // Clicked while the box is still open. Copying must not answer the question; the result comes
    // from the return below.
    f->BitBtn1->click();
    return F::mrOk;
  });
  Onayla("Kayıt silinsin mi?");
  EXPECT_EQ(tip, "") << "a translated box shows no Turkish tips";
  EXPECT_EQ(QApplication::clipboard()->text(), "Delete the record?");

  CeviriAktif = false;
  host.answer([&](QDialog* d) {
    tip = qobject_cast<F*>(d)->BitBtn1->toolTip();
    qobject_cast<F*>(d)->BitBtn1->click();
    return F::mrOk;
  });
  // The bare CR has to arrive on the clipboard as LF, so that pasted text breaks into lines.
  MesajGoster("Satır 1\rSatır 2");
  EXPECT_EQ(tip, "Mesajı clipboarda kopyalar.");
  EXPECT_EQ(QApplication::clipboard()->text(), "Satır 1\nSatır 2");
}

TEST_F(Messages, EscapeAndCloseDoNotAnswerTheQuestion) {
  // Works on the form directly, without the host. Qt turns both Escape and closing the window into
  // reject(), so a result that stays mrNone means the question is still open. The click afterwards
  // shows that the form can still be answered.
  F f;
  f.Fill(F::Kind::Question, "Devam?", "Devam?");
  f.setResult(F::mrNone);
  f.reject();
  EXPECT_EQ(f.result(), F::mrNone);
  f.BtnPost->click();
  EXPECT_EQ(f.result(), F::mrOk);
}

TEST_F(Messages, InstalledAsTheApplicationsErrorBox) {
  // The home has to be there before TFSDM is constructed.
  TempHome home(false);
  TFSDM sdm;  // its constructor installs the dialog
  answerAndLook(F::mrOk);
  // Guarded turns the exception into a false return and hands its message to the installed error
  // box.
  EXPECT_FALSE(Guarded([] { throw EError("Bozuk kayıt"); }));
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(seen.picture, "Image3");
  EXPECT_EQ(seen.text, "Bozuk kayıt");
  EXPECT_TRUE(seen.red);
  // The silent abort stays silent.
  EXPECT_FALSE(Guarded([] { throw EAbort(); }));
  EXPECT_EQ(host.shown().size(), 1u);
}

// ---- sizing

class Sizing : public Messages {
 protected:
  // Shows a box through the host and hands the sized form to check().
  void box(const QString& text, const std::function<void(F*)>& check) {
    // Capturing by reference is fine, because the host runs this inside the MesajGoster call
    // below.
    host.answer([&](QDialog* d) {
      check(qobject_cast<F*>(d));
      return F::mrOk;
    });
    MesajGoster(text);
  }
  // Measures with the form's own label, so expected sizes follow the font of the machine and need
  // no fixed pixel numbers.
  static int labelWidth(const QString& text) {
    F f;
    f.Fill(F::Kind::Information, text, text);
    return f.lblmsg->width();
  }
  // The longest run of 'a' whose label is at most px wide.
  static QString lineOfWidth(int px) {
    // Adds one letter at a time until the next would pass px. The first letter is not checked
    // against px, so callers assert the width where it matters.
    QString s = "a";
    while (labelWidth(s + 'a') <= px) s += 'a';
    return s;
  }
  QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(Sizing, ShortTextKeepsDesignWidthAndGrowsByItsLine) {
  // 348 is the widest label that leaves the box at its design width: 49 + 348 + 3 + 50 = 450, and
  // the box widens only beyond 450.
  const QString up348 = lineOfWidth(348);
  ASSERT_LE(labelWidth(up348), 348);
  for (const QString& text : {QString("Tamam"), up348}) {
    box(text, [&](F* f) {
      EXPECT_EQ(f->width(), 424) << text.size();
      EXPECT_EQ(f->height(), 120 + f->lineHeight() + 2);
      EXPECT_EQ(f->lblmsg->y(), 17);  // a label at 16 or above moves to 17
      // Buttons and pictures rescaled by the truncated design ratios.
      EXPECT_EQ(f->ratios().btnW, 424 / 96);
      // The divisions are integer divisions, so sizes drift a little from the design: 424 / 96 is
      // 4 and the button becomes 424 / 4 = 106 wide, not 96. In the same way the picture becomes
      // 38 wide and the panel 42.
      EXPECT_EQ(f->BtnPost->width(), 424 / (424 / 96));
      EXPECT_EQ(f->Image2->width(), 424 / (424 / 37));
      EXPECT_EQ(f->Image2->height(), f->height() / (120 / 40));
      EXPECT_EQ(f->Panel1->width(), 424 / (424 / 41));
      // Centred on the screen.
      EXPECT_EQ(f->x(), screen().x() + (screen().width() - f->width()) / 2);
    });
  }
}

TEST_F(Sizing, LongerLineWidensTheBoxToTheLabel) {
  const QString text = lineOfWidth(450);
  const int lw = labelWidth(text);
  ASSERT_GT(49 + lw + 3 + 50, 450);
  // Left edge of the box at design width, centred. The widened box has to fit between there and
  // the right edge of the screen, or the screen limit would apply instead. QRect::right() is the
  // last pixel inside, hence the + 1.
  const int left0 = screen().x() + (screen().width() - 424) / 2;
  ASSERT_LE(left0 + 49 + lw + 3 + 50, screen().right() + 1) << "screen too narrow for this case";
  box(text, [&](F* f) {
    EXPECT_EQ(f->width(), 49 + lw + 3 + 50);
    // The whole label fits into the view, so no sideways scrolling is needed.
    EXPECT_GE(f->cxScrollBox2->width(), f->lblmsg->x() + f->lblmsg->width());
  });
}

TEST_F(Sizing, LineWiderThanTheScreenScrollsInsideTheBox) {
  const QString text = QString(400, 'W');
  box(text, [&](F* f) {
    // The width stops at 100 pixels less than the screen, however long the line is.
    EXPECT_EQ(f->width(), screen().width() - 100);
    // The label can be scrolled into view.
    EXPECT_GE(f->cxScrollBox2Content->width(), f->lblmsg->x() + f->lblmsg->width());
    // Content wider than its view is what makes the scroll area scroll.
    EXPECT_GT(f->cxScrollBox2Content->width(), f->cxScrollBox2->width());
    EXPECT_EQ(f->ScrollBox1Content->width(), f->Panel1->width() + f->lblmsg->width());
  });
}

// However wide the box, its icon is whole: left of the text box that would cover it.
TEST_F(Sizing, TheIconIsWholeInAWideBox) {
  // The three texts cover the design width, a box widened to its label and one held back by the
  // screen.
  for (const QString& text : {QString("Tamam"), lineOfWidth(450), QString(400, 'W')}) {
    box(text, [&](F* f) {
      QLabel* img = nullptr;
      for (QLabel* l : {f->Image1, f->Image2, f->Image3, f->Image4})
        if (!l->isHidden()) img = l;
      ASSERT_TRUE(img);
      const QPixmap pm = img->pixmap();
      ASSERT_FALSE(pm.isNull());
      // Pixmap sizes are in device pixels and widget sizes in logical ones. On a screen with ratio
      // 2, a pixmap 64 wide takes up 32.
      const int w = qRound(pm.width() / pm.devicePixelRatio());
      const int h = qRound(pm.height() / pm.devicePixelRatio());
      EXPECT_GT(w, 16);
      EXPECT_EQ(w, h);
      EXPECT_LE(img->x() + w, f->cxScrollBox2->x()) << f->width();
      EXPECT_LE(w, img->width());
      EXPECT_LE(h, img->height());
    });
  }
}

TEST_F(Sizing, EachLineAddsOneLineHeight) {
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << QString("Satır %1").arg(i);
  // A bare CR counts as a line break, and the test with 100 lines uses CR LF, which must count as
  // one break and not two.
  box(lines.join('\r'), [&](F* f) {
    EXPECT_EQ(f->lineCount(), 10);
    EXPECT_EQ(f->height(), 120 + 10 * f->lineHeight() + 2);
    EXPECT_LE(f->lblmsg->y() + f->lblmsg->height(), f->cxScrollBox2->height());
  });
}

TEST_F(Sizing, TextTallerThanTheScreenGivesScreenHighBoxWithVerticalScroll) {
  QStringList lines;
  for (int i = 1; i <= 100; ++i) lines << QString("Satır %1").arg(i);
  box(lines.join("\r\n"), [&](F* f) {
    EXPECT_EQ(f->lineCount(), 100);
    // The box stops at the screen height while the label keeps its full height, so the rest has to
    // be reachable by scrolling.
    EXPECT_EQ(f->height(), screen().height());
    EXPECT_EQ(f->lblmsg->height(), 100 * f->lineHeight());
    EXPECT_GE(f->cxScrollBox2Content->height(), f->lblmsg->y() + f->lblmsg->height());
    // The scroll bar gets its range when the shown window is laid out, so the form is shown and
    // the events are run before its maximum is read.
    f->show();
    QApplication::processEvents();
    EXPECT_GT(f->cxScrollBox2->verticalScrollBar()->maximum(), 0);
    f->hide();
  });
}

}  // namespace
