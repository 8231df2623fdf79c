/*
 * Converts an amount between TL and YTL in the direction given by the edit that has, or last had,
 * the focus. The exact amounts are kept in tl_ and ytl_, and the edits show them rounded to two
 * decimals. BtncevirClick reads the edits the user changed, computes the other amount and writes
 * both back. The event filter notes the focused edit and turns Enter into a conversion.
 */
#include "forms/tools/YTLCevir.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "platform/ui/ActionGuard.h"

namespace {
constexpr qint64 kKur = 1000000;  // TL in one YTL
}

TFYTLCevir::TFYTLCevir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FYTLCevir"));
  setWindowTitle(QStringLiteral("TL-YTL Dönüsüm"));
  auto* root = new QGridLayout(this);
  Label1 = new QLabel(QStringLiteral("TL"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("YTL"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ETL = new QLineEdit(this);
  ETL->setObjectName(QStringLiteral("ETL"));
  EYTL = new QLineEdit(this);
  EYTL->setObjectName(QStringLiteral("EYTL"));
  for (QLineEdit* e : {ETL, EYTL}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->installEventFilter(this);
  }
  Label1->setBuddy(ETL);
  Label2->setBuddy(EYTL);
  root->addWidget(Label1, 0, 0);
  root->addWidget(ETL, 0, 1);
  root->addWidget(Label2, 1, 0);
  root->addWidget(EYTL, 1, 1);
  auto* buttons = new QHBoxLayout;
  Btncevir = new QPushButton(QStringLiteral("&Çevir"), this);
  Btncevir->setObjectName(QStringLiteral("Btncevir"));
  // A click keeps the focus in the edit it converts from.
  Btncevir->setFocusPolicy(Qt::NoFocus);
  // Otherwise QDialog could treat a push button as the default and press it on Enter, which
  // eventFilter handles for the edits.
  Btncevir->setAutoDefault(false);
  BitBtn1 = new QPushButton(QStringLiteral("&Kapat"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(Btncevir);
  buttons->addWidget(BitBtn1);
  root->addLayout(buttons, 2, 0, 1, 2);
  connect(Btncevir, &QPushButton::clicked, this, [this] { Guarded([this] { BtncevirClick(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
  resize(320, 130);

  ML = new TFormML(this);
  ML->OnShow = [this] { FormShow(); };
  ML->OnClose = [this] { FormClose(); };
  // Gives BtncevirClick a direction, TL to YTL, before either edit has had the focus.
  lastEdit_ = ETL;
}

// Both amounts return to zero on showing. setText also clears the modified flag of an edit, so
// readEdit leaves these zeros alone until the user types.
void TFYTLCevir::FormShow() {
  ML->FormShow();
  tl_ = ytl_ = Para();
  ETL->setText(Goster(tl_));
  EYTL->setText(Goster(ytl_));
  ETL->setFocus();
  ETL->selectAll();
}

void TFYTLCevir::FormClose() {}

void TFYTLCevir::BitBtn1Click() { reject(); }

// Rounds in two steps, first to whole TL and then to 10 000 TL. For 1 234 567 TL, a is 4567 and
// the result is 1,23; for 1 235 000 TL, a is 5000 and it becomes 1,24.
Para TFYTLCevir::TLdenYTLye(const Para& tl) {
  // r: the TL amount to a whole number, halves to even.
  const qint64 raw = tl.raw();
  qint64 r = raw / Para::kScale;
  const qint64 rest = raw % Para::kScale;
  const qint64 sign = raw < 0 ? -1 : 1;
  const qint64 half = Para::kScale / 2;
  // Division truncates toward zero and rest keeps the sign of raw. So 2,5 stays 2, 3,5 becomes 4
  // and -3,5 becomes -4.
  if (qAbs(rest) > half || (qAbs(rest) == half && (r % 2) != 0)) r += sign;
  // a: the part below 10 000 TL (0.01 YTL), with r's sign; halves round away from zero.
  const qint64 a = r % 10000;
  // r - a is a multiple of 10 000, so the quotient has no more than two decimals and needs no
  // rounding.
  Para ytl = Para::fromUnits(r - a) / kKur;
  const Para kurus = *Para::parse(u"0.01");
  if (a > 4999) ytl += kurus;
  else if (a < -4999) ytl -= kurus;
  return ytl;
}

// Exact, but not a way back to the original TL: 1 234 567 TL became 1,23 YTL, which gives 1 230
// 000 TL.
Para TFYTLCevir::YTLdenTLye(const Para& ytl) { return ytl * kKur; }

QString TFYTLCevir::Goster(const Para& amount) {
  QString s = amount.rounded(2).format(2, true);  // "1.234,50"
  // "1.000,00" loses three characters and becomes "1.000"; "1.234,50" loses one and becomes
  // "1.234,5". Oku reads both forms back as the same amount.
  if (s.endsWith(QLatin1String(",00"))) s.chop(3);
  else if (s.endsWith(QLatin1Char('0')) && s.contains(QLatin1Char(','))) s.chop(1);
  return s;
}

// Empty text counts as zero; text that Para::parse rejects gives no value, which readEdit reports.
std::optional<Para> TFYTLCevir::Oku(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(' '));
  if (t.isEmpty()) return Para();
  // Matches dots that split the digits into groups of three, so "1.000" loses its dot while "2.5"
  // keeps it as a decimal point.
  static const QRegularExpression groups(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+$"));
  // "1.000" is one thousand as a Turkish user types it, not one.
  if (!t.contains(QLatin1Char(',')) && groups.match(t).hasMatch()) t.remove(QLatin1Char('.'));
  return Para::parse(t);
}

// An unchanged edit is skipped, because its text is rounded and reading it would replace the exact
// stored amount. Bad text is selected for correction, and the code depends on HataGoster not
// returning, as *v has no value then.
bool TFYTLCevir::readEdit(QLineEdit* edit, Para& into) {
  if (!edit->isModified()) return true;
  const std::optional<Para> v = Oku(edit->text());
  if (!v) {
    edit->setFocus();
    edit->selectAll();
    HataGoster(QStringLiteral("Geçersiz tutar: %1").arg(edit->text()));
  }
  into = *v;
  edit->setModified(false);
  return true;
}

void TFYTLCevir::BtncevirClick() {
  QWidget* f = focusWidget();
  // The direction is settled before readEdit, which can move the focus. Both edits are read, so
  // bad text in the target edit stops the conversion too.
  QLineEdit* from = (f == ETL || f == EYTL) ? static_cast<QLineEdit*>(f) : lastEdit_;
  readEdit(ETL, tl_);
  readEdit(EYTL, ytl_);
  if (from == ETL) ytl_ = TLdenYTLye(tl_);
  else tl_ = YTLdenTLye(ytl_);
  ETL->setText(Goster(tl_));
  EYTL->setText(Goster(ytl_));
  from->setFocus();
  from->selectAll();
}

// Return and the keypad's Enter both convert. The true result makes eventFilter consume the key,
// so neither the edit nor the dialog acts on it.
bool TFYTLCevir::ETLKeyDown(QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  Guarded([this] { BtncevirClick(); });
  return true;
}

// The same handler serves both edits, since BtncevirClick finds the direction from the focus.
bool TFYTLCevir::EYTLKeyDown(QKeyEvent* e) { return ETLKeyDown(e); }

bool TFYTLCevir::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && (watched == ETL || watched == EYTL)) lastEdit_ = static_cast<QLineEdit*>(watched);
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == ETL && ETLKeyDown(k)) return true;
    if (watched == EYTL && EYTLKeyDown(k)) return true;
  }
  return QDialog::eventFilter(watched, e);
}
