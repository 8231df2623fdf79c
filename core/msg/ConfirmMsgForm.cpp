/*
 * Shows the program's message boxes: questions, information, warnings and errors. The static
 * methods go through runBox, which makes a form, fills it, swaps in a translation and runs it
 * modally; the button's code is then turned into a bool or an abort. The box starts at its design
 * size, and FormShow enlarges it once to fit the text. arrange() derives the place of each part
 * from the current size and the stored widths and ranges, so it has to run again after any of
 * these change.
 */
#include "core/msg/ConfirmMsgForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

#include "core/sql/TextRoutines.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// Design of the form (client area 424 x 120).
constexpr int kDesignW = 424;
constexpr int kDesignH = 120;
constexpr int kBottomH = 40;   // bottom panel with the buttons
constexpr int kSpacer = 4;     // thin panels between the buttons
constexpr int kInnerLeft = 49, kInnerTop = 10, kInnerW = 366, kInnerH = 64;
constexpr int kImageLeft = 12, kImageTop = 17;

// The comparison key of a message: the folded caption key, then upper case.
QString messageKey(const QString& text) { return TurkceSadelestir(text).toUpper(); }

// A message is never lost to the dictionary: a failing look-up goes to the error log and
// the text shows as written.
QString translate(const QString& text, bool phrase) {
  try {
    return DilCevir(text, phrase);
  } catch (const EAbort&) {
    // An abort ends the caller's operation and must pass; the handler below would otherwise log it
    // as a dictionary error and go on.
    throw;
  } catch (const std::exception& e) {
    HataKaydet(QStringLiteral("Dil sözlüğü: ") + QString::fromUtf8(e.what()));
    return text;
  }
}

// The label shows one kind of line break whatever the caller used.
QString normalizeBreaks(QString s) {
  // The pair goes first; otherwise "\r\n" would turn into two breaks and the line count in
  // FormShow would be too high.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

QWidget* redPanel(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::red);
  w->setPalette(p);
  // Hidden until Fill asks for the red frame.
  w->hide();
  return w;
}

QLabel* makePicture(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->hide();
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Keeps a focused button from taking over the default role, which belongs to BtnPost.
  b->setAutoDefault(false);
  return b;
}

// The style's icons, made once per style: every box asks for them, and a style builds
// each from its image files anew.
const QIcon& styleIcon(QStyle* style, QStyle::StandardPixmap sp) {
  // A QPointer turns null when the style is destroyed, so a new style made at the same address is
  // not mistaken for the old one.
  static QPointer<QStyle> of;
  static QHash<int, QIcon> icons;
  if (of.data() != style) {
    icons.clear();
    of = style;
  }
  auto it = icons.find(int(sp));
  if (it == icons.end()) it = icons.insert(int(sp), style->standardIcon(sp));
  // Refers into the hash: use or copy it before the next call, which may insert or clear.
  return *it;
}

const QIcon& copyIcon(QStyle* style) {
  static QPointer<QStyle> of;
  static QString theme;
  static QIcon icon;
  // Made again when the style or the icon theme has changed, or when the last attempt gave no
  // icon.
  if (of.data() != style || theme != QIcon::themeName() || icon.isNull()) {
    icon = QIcon::fromTheme(QStringLiteral("edit-copy"), styleIcon(style, QStyle::SP_FileDialogContentsView));
    of = style;
    theme = QIcon::themeName();
  }
  return icon;
}

QRect screenRect(const QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  // Without any screen a size of 1024 x 768 is assumed, so that the centring still has numbers to
  // work with.
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TFConfirmMsgForm::TFConfirmMsgForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FConfirmMsgForm"));
  setWindowTitle(QStringLiteral("Message"));
  // Dialog border without border icons, above every form.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setModal(true);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // The content keeps the size arrange() gives it; that size alone decides whether there is
  // something to scroll.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1Content = new QWidget;
  ScrollBox1Content->setObjectName(QStringLiteral("ScrollBox1Content"));
  ScrollBox1->setWidget(ScrollBox1Content);

  Image1 = makePicture(ScrollBox1Content, "Image1");
  Image2 = makePicture(ScrollBox1Content, "Image2");
  Image3 = makePicture(ScrollBox1Content, "Image3");
  Image4 = makePicture(ScrollBox1Content, "Image4");

  cxScrollBox2 = new QScrollArea(ScrollBox1Content);
  cxScrollBox2->setObjectName(QStringLiteral("cxScrollBox2"));
  cxScrollBox2->setFrameShape(QFrame::NoFrame);
  cxScrollBox2->setWidgetResizable(false);
  cxScrollBox2Content = new QWidget;
  cxScrollBox2Content->setObjectName(QStringLiteral("cxScrollBox2Content"));
  cxScrollBox2->setWidget(cxScrollBox2Content);

  lblmsg = new QLabel(cxScrollBox2Content);
  lblmsg->setObjectName(QStringLiteral("lblmsg"));
  // A message is text, never markup.
  lblmsg->setTextFormat(Qt::PlainText);
  lblmsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblmsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblmsg->move(3, 10);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  btnCancel = button(pnlBottom, "btnCancel", QStringLiteral("&Vazgeç"));
  btnCancel->hide();
  btnNo = button(pnlBottom, "btnNo", QStringLiteral("&Hayır"));
  BtnPost = button(pnlBottom, "BtnPost", QStringLiteral("&Evet"));
  // Enter answers with this button: yes for a question, OK for the other kinds.
  BtnPost->setDefault(true);
  // mrOk stands for "Evet" as well as "Tamam"; isYes() accepts it for both.
  connect(BtnPost, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnNo, &QPushButton::clicked, this, [this] { done(mrNo); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  Panel1 = new QWidget(pnlBottom);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  BitBtn1 = new QToolButton(Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoRaise(true);
  // Copying the text leaves the keyboard focus on the answer buttons.
  BitBtn1->setFocusPolicy(Qt::NoFocus);
  BitBtn1->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
  BitBtn1->setIcon(copyIcon(style()));
  connect(BitBtn1, &QToolButton::clicked, this, &TFConfirmMsgForm::BitBtn1Click);

  pTop = redPanel(this, "pTop");
  pBottom = redPanel(this, "pBottom");
  pLeft = redPanel(this, "pLeft");
  pRight = redPanel(this, "pRight");

  ML = new TFormML(this);
  ML->NoShowInWindowList = true;
  ML->CagiranSerbestBirakir = true;
  // The box sizes itself to its text and reports lost or broken databases: it neither
  // reads nor stores a size.
  ML->BoyutlariHatirla = false;
  // FormShow also calls ML->FormShow(), so the two can call each other; shownOnce_ stops the
  // second round.
  ML->OnShow = [this] { FormShow(); };

  // The design size must be in place before FormShow takes its ratios and adds the height of the
  // text to it.
  setFixedSize(kDesignW, kDesignH);
  // Centred on the screen.
  const QRect scr = screenRect(this);
  move(scr.x() + (scr.width() - width()) / 2, scr.y() + (scr.height() - height()) / 2);
  arrange();
}

int TFConfirmMsgForm::lineHeight() const { return QFontMetrics(font()).height(); }

QLabel* TFConfirmMsgForm::picture() const {
  switch (kind_) {
    case Kind::Question: return Image1;
    case Kind::Information: return Image2;
    case Kind::Error: return Image3;
    case Kind::Warning: return Image4;
  }
  return Image2;
}

void TFConfirmMsgForm::setLabelText(const QString& text) {
  const QString t = normalizeBreaks(text);
  lblmsg->setText(t);
  // The label has to have its real size at once, because FormShow measures the box from the
  // label's width.
  lblmsg->adjustSize();
  setProperty("hostText", t);
}

// Must run before Run(), as FormShow measures the text a single time. orgMsg is the message before
// formatting and serves as the key for the dictionary. canCancel has an effect for questions
// alone.
void TFConfirmMsgForm::Fill(Kind kind, const QString& text, const QString& orgMsg, bool canCancel, bool redFrame) {
  kind_ = kind;
  setLabelText(text);
  OrgMsg = orgMsg;
  ML->OrgMsg = orgMsg;
  for (QLabel* img : {Image1, Image2, Image3, Image4}) img->hide();
  picture()->show();
  const bool question = kind == Kind::Question;
  BtnPost->setText(question ? QStringLiteral("&Evet") : QStringLiteral("&Tamam"));
  btnNo->setVisible(question);
  btnCancel->setVisible(question && canCancel);
  for (QWidget* p : {pTop, pBottom, pLeft, pRight}) p->setVisible(redFrame);
  // Showing or hiding a button shifts its neighbours, so the row is laid out again.
  arrange();
}

void TFConfirmMsgForm::Translate(const QVariantList* args) {
  if (!CeviriAktif) return;
  // The look-up uses the unformatted message: a text with its values already filled in would
  // differ from call to call and not be found.
  const QString key = messageKey(OrgMsg);
  const QString tr = translate(key, true);
  // The dictionary gave back the key itself, so there is no translation. The text stays as
  // written; setting tr would show the folded upper-case key.
  if (messageKey(tr) == key) return;
  // The values go into the translated pattern anew, so it needs placeholders that fit args.
  setLabelText(args ? MetinFormatla(tr, *args) : tr);
}

int TFConfirmMsgForm::Run() {
  // Sizes the box before it appears; the call from showEvent then returns at once.
  FormShow();
  return DialogHost::instance().exec(this);
}

// QDialog sends Escape and a close request here. Doing nothing forces an answer through a button,
// each of which calls done() directly.
void TFConfirmMsgForm::reject() {}

void TFConfirmMsgForm::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TFConfirmMsgForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  arrange();
}

// Copies what the user sees, so the translated text if there is one.
void TFConfirmMsgForm::BitBtn1Click() { QGuiApplication::clipboard()->setText(lblmsg->text()); }

void TFConfirmMsgForm::FormShow() {
  if (shownOnce_) return;
  // Set before the work starts, since ML->FormShow() below can lead back here. A second pass would
  // also add the text height again.
  shownOnce_ = true;

  // 1. design ratios, before anything moves
  ratios_.btnW = width() / btnW_;
  // Box size divided by part size, taken at the design size. Step 9 divides the new size by it, so
  // a box twice as high gets a button height about twice as large.
  ratios_.btnH = height() / btnH_;
  ratios_.panel1W = width() / panel1W_;
  ratios_.imageW = width() / imageW_;
  ratios_.imageH = height() / imageH_;

  // 2
  ML->FormShow();

  // 3. button captions in the user's language
  if (CeviriAktif) {
    // Replaces the two captions Fill sets; any other caption on this button stays.
    if (BtnPost->text() == QLatin1String("&Evet")) BtnPost->setText(QStringLiteral("&Yes"));
    else if (BtnPost->text() == QLatin1String("&Tamam")) BtnPost->setText(QStringLiteral("&OK"));
    btnNo->setText(QStringLiteral("&No"));
  }

  // 4
  setWindowTitle(ProgramKodu + QStringLiteral(" Message"));

  const QRect scr = screenRect(this);
  int w = width();
  int h = height();

  // 5. width
  const int want = cxScrollBox2->x() + lblmsg->width() + lblmsg->x() + 50;
  // A label 300 wide needs 49 + 300 + 3 + 50 = 402, so the box keeps its 424. A label 500 wide
  // needs 602, and the box takes that width.
  if (want > 450) w = want;
  // x() is still the place of the design-size box. On a screen 1920 wide it is 748, so a width of
  // 1202 would end at 1950; the box then becomes 1820 wide and the text scrolls.
  if (x() + w > scr.right() + 1) w = scr.width() - 100;

  // 6. height
  lines_ = int(lblmsg->text().count(u'\n')) + 1;
  const int lh = lineHeight();
  // The text height is added to the full design height: three lines of 16 pixels give 120 + 48 + 2
  // = 170. The label does not wrap, so the line breaks alone give the number of lines.
  h += lines_ * lh + 2;
  if (h > scr.height()) {
    // A text higher than the screen fills the screen and scrolls; innerVRange_ tells arrange() how
    // high the content must be.
    h = scr.height();
    lblmsg->resize(lblmsg->width(), lines_ * lh);
    innerVRange_ = lblmsg->height();
  }
  setFixedSize(w, h);
  // A hidden widget gets its resize event when it is shown, so the layout is done by hand here.
  // Step 7 compares with the new width of cxScrollBox2.
  arrange();

  // 7
  if (cxScrollBox2->width() < lblmsg->x() + lblmsg->width()) innerHRange_ = lblmsg->width();

  // 8
  if (lblmsg->y() <= 16) lblmsg->move(lblmsg->x(), 17);

  // 9. rescale from the ratios
  if (ratios_.btnW > 0) btnW_ = cancelW_ = width() / ratios_.btnW;
  if (ratios_.btnH > 0) btnH_ = height() / ratios_.btnH;
  if (ratios_.imageW > 0) imageW_ = width() / ratios_.imageW;
  if (ratios_.imageH > 0) imageH_ = height() / ratios_.imageH;
  if (ratios_.panel1W > 0) panel1W_ = width() / ratios_.panel1W;
  outerRange_ = panel1W_ + lblmsg->width();

  // The box has grown from its top left corner, so it is centred again with its final size.
  move(scr.x() + (scr.width() - width()) / 2, scr.y() + (scr.height() - height()) / 2);
  arrange();
}

// Can be called at any time and any number of times: it changes positions and sizes of the parts,
// not the stored widths and ranges it reads.
void TFConfirmMsgForm::arrange() {
  const int W = width();
  const int H = height();

  pnlBottom->setGeometry(0, H - kBottomH, W, kBottomH);
  // The buttons sit aligned in the bottom panel: their width follows the ratios, their
  // height the panel.
  const int bh = kBottomH - 6;
  int x = W - kSpacer;
  // Laid out from the right edge inwards, so on screen the order is BtnPost, btnNo, btnCancel.
  for (QPushButton* b : {btnCancel, btnNo, BtnPost}) {
    // isHidden() and not isVisible(): before the dialog is shown, isVisible() is false for each
    // button and none would be placed.
    if (b->isHidden()) continue;
    const int bw = b == btnCancel ? cancelW_ : btnW_;
    x -= bw;
    b->setGeometry(x, 3, bw, bh);
    x -= kSpacer;
  }
  Panel1->setGeometry(0, 0, panel1W_, kBottomH);
  BitBtn1->setGeometry(3, 3, qMax(1, panel1W_ - 6), bh);

  const int outerH = H - kBottomH;
  ScrollBox1->setGeometry(0, 0, W, outerH);
  // Wider than the view when outerRange_ asks for it, which makes the outer box scroll sideways.
  ScrollBox1Content->resize(qMax(W, outerRange_), outerH);

  // Anchored on all sides: the design margins stay.
  const int innerW = qMax(1, W - kInnerLeft - (kDesignW - kInnerLeft - kInnerW));
  // The design leaves 424 - 49 - 366 = 9 pixels on the right and 80 - 10 - 64 = 6 below. A box of
  // 602 x 170 thus gets an inner area of 544 x 114.
  const int innerH = qMax(1, outerH - kInnerTop - (kDesignH - kBottomH - kInnerTop - kInnerH));
  cxScrollBox2->setGeometry(kInnerLeft, kInnerTop, innerW, innerH);
  // Ranges cover the label where it sits, so its last line and column stay reachable.
  const int cw = innerHRange_ > 0 ? lblmsg->x() + innerHRange_ : 0;
  const int ch = innerVRange_ > 0 ? lblmsg->y() + innerVRange_ : 0;
  // A range of 0 means the text fits: the content is then as large as the view and does not
  // scroll.
  cxScrollBox2Content->resize(qMax(innerW, cw), qMax(innerH, ch));

  for (QLabel* img : {Image1, Image2, Image3, Image4}) {
    img->setGeometry(kImageLeft, kImageTop, imageW_, imageH_);
    img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  // The picture's place grows with the box; the icon itself stays left of the text box,
  // which would cover its right part.
  const int room = kInnerLeft - kImageLeft - 1;
  if (QLabel* img = picture()) {
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (kind_) {
      case Kind::Question: sp = QStyle::SP_MessageBoxQuestion; break;
      case Kind::Information: sp = QStyle::SP_MessageBoxInformation; break;
      case Kind::Error: sp = QStyle::SP_MessageBoxCritical; break;
      case Kind::Warning: sp = QStyle::SP_MessageBoxWarning; break;
    }
    // The room is 49 - 12 - 1 = 36 pixels, so the icon stays at 36 or less however large the box
    // becomes.
    const int side = qMax(1, qMin(room, qMin(imageW_, imageH_)));
    img->setPixmap(styleIcon(style(), sp).pixmap(side, side));
  }

  pTop->setGeometry(0, 0, W, 1);
  pBottom->setGeometry(0, H - 1, W, 1);
  pLeft->setGeometry(0, 0, 1, H);
  pRight->setGeometry(W - 1, 0, 1, H);
  // The frame lines share their pixels with the scroll area and the bottom panel and would be
  // covered without this.
  for (QWidget* p : {pTop, pBottom, pLeft, pRight}) p->raise();
}

// ---- class methods

namespace {

int runBox(TFConfirmMsgForm::Kind kind, const QString& text, const QString& org, const QVariantList* args,
           bool canCancel, bool redFrame) {
  TFConfirmMsgForm f;
  f.Fill(kind, text, org, canCancel, redFrame);
  // After Fill, which sets the text and key it replaces, and before Run, which sizes the box to
  // the final text.
  f.Translate(args);
  return f.Run();
}

bool isYes(int r) { return r == TFConfirmMsgForm::mrOk || r == TFConfirmMsgForm::mrYes; }

bool answer(int r, bool canCancel) {
  // Cancel ends the caller's operation instead of returning false, so a caller can take false as
  // "no".
  if (canCancel && r == TFConfirmMsgForm::mrCancel) Abort();
  return isYes(r);
}

}  // namespace

bool TFConfirmMsgForm::Confirm(const QString& Msg) { return Confirm(Msg, false); }

bool TFConfirmMsgForm::Confirm(const QString& Msg, const QVariantList& Args) { return Confirm(Msg, false, Args); }

bool TFConfirmMsgForm::Confirm(const QString& Msg, bool CanCancel) {
  return answer(runBox(Kind::Question, Msg, Msg, nullptr, CanCancel, false), CanCancel);
}

bool TFConfirmMsgForm::Confirm(const QString& Msg, bool CanCancel, const QVariantList& Args) {
  const QString text = MetinFormatla(Msg, Args);
  // The formatted text is shown if there is no translation; the pattern and its values go along so
  // that Translate can format again.
  return answer(runBox(Kind::Question, text, Msg, &Args, CanCancel, false), CanCancel);
}

void TFConfirmMsgForm::ShowMsg(const QString& Msg) { runBox(Kind::Information, Msg, Msg, nullptr, false, false); }

void TFConfirmMsgForm::ShowMsg(const QString& Msg, const QVariantList& Args) {
  runBox(Kind::Information, MetinFormatla(Msg, Args), Msg, &Args, false, false);
}

void TFConfirmMsgForm::ShowWarning(const QString& Msg) { runBox(Kind::Warning, Msg, Msg, nullptr, false, false); }

void TFConfirmMsgForm::ShowWarning(const QString& Msg, const QVariantList& Args) {
  runBox(Kind::Warning, MetinFormatla(Msg, Args), Msg, &Args, false, false);
}

void TFConfirmMsgForm::ShowError(const QString& Msg) {
  ShowErrorBox(Msg);
  // Does not return to the caller: code after ShowError is not reached.
  Abort();
}

void TFConfirmMsgForm::ShowError(const QString& Msg, const QVariantList& Args) {
  runBox(Kind::Error, MetinFormatla(Msg, Args), Msg, &Args, false, false);
  Abort();
}

// The error box without the abort, for callers that must go on after it; it carries the red frame.
void TFConfirmMsgForm::ShowErrorBox(const QString& Msg) { runBox(Kind::Error, Msg, Msg, nullptr, false, true); }
