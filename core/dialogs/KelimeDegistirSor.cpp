#include "core/dialogs/KelimeDegistirSor.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/forms/FormML.h"
#include "platform/ui/DialogHost.h"

namespace {
// Dialog units of a font: horizontal = average letter width / 4, vertical = height / 8.
struct KelimeDlgUnits {
  int x, y;
  explicit KelimeDlgUnits(const QFont& font) {
    const QFontMetrics fm(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    x = fm.horizontalAdvance(letters) / 52;
    y = fm.height();
  }
  int h(int units) const { return units * x / 4; }
  int v(int units) const { return units * y / 8; }
};
}  // namespace

bool KelimeDegistirSor(const QString& caption, const QString& prompt, QString& text, bool& replaceAll) {
  QDialog dlg;
  dlg.setObjectName(QStringLiteral("KelimeDegistirSor"));
  dlg.setWindowTitle(caption);
  dlg.setProperty("hostText", prompt);
  dlg.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                     Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const KelimeDlgUnits u(dlg.font());

  auto* label = new QLabel(prompt, &dlg);
  label->setObjectName(QStringLiteral("Prompt"));
  label->setWordWrap(true);
  const int maxW = u.h(164);
  const int labelW = qMin(maxW, label->fontMetrics().horizontalAdvance(prompt) + 1);
  label->setGeometry(u.h(8), u.v(8), qMax(labelW, 1), label->heightForWidth(qMax(labelW, 1)));
  if (label->height() <= 0) label->resize(label->width(), label->sizeHint().height());

  auto* edit = new QLineEdit(&dlg);
  edit->setObjectName(QStringLiteral("Edit"));
  edit->setMaxLength(255);
  edit->setText(text);
  edit->selectAll();
  edit->setGeometry(u.h(8), label->geometry().bottom() + 1 + 5, maxW, edit->sizeHint().height());

  auto* check = new QCheckBox(QStringLiteral("Tüm aynı kelimeleri değiştir."), &dlg);
  check->setObjectName(QStringLiteral("TumKelimeler"));
  check->setChecked(replaceAll);
  check->setGeometry(u.h(8), edit->geometry().bottom() + 1 + 5, maxW, check->sizeHint().height());

  const int buttonTop = check->geometry().bottom() + 1 + 15;
  auto* ok = new QPushButton(QStringLiteral("Tamam"), &dlg);
  ok->setObjectName(QStringLiteral("Tamam"));
  ok->setDefault(true);
  ok->setGeometry(u.h(38), buttonTop, u.h(50), u.v(14));
  auto* cancel = new QPushButton(QStringLiteral("İptal"), &dlg);
  cancel->setObjectName(QStringLiteral("Iptal"));
  cancel->setAutoDefault(false);
  cancel->setGeometry(u.h(92), buttonTop, u.h(50), u.v(14));
  QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);

  dlg.setFixedSize(u.h(180), ok->geometry().bottom() + 1 + 13);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    dlg.move(r.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
  }
  edit->setFocus();
  // Enter is "Tamam" (the default), Escape "İptal".
  auto* ml = new TFormML(&dlg);
  ml->CagiranSerbestBirakir = true;

  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  text = edit->text();
  replaceAll = check->isChecked();
  return true;
}
