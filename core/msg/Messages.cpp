#include "core/msg/Messages.h"

#include <QApplication>
#include <QMessageBox>

#include "core/msg/ConfirmMsgForm.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "platform/value/NumberValue.h"

namespace {

const QString kAkisDurdu = QStringLiteral("Program Akışı Durduruldu");

[[noreturn]] void badFormat(const QString& format) {
  throw EError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}


QString withThousands(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += u',';
    out += digits.at(i);
  }
  return out;
}

// Scientific notation with prec significant digits and a three-digit exponent.
QString scientific(double v, int prec) {
  if (prec < 1) prec = 1;
  QString s = QString::number(v, 'E', prec - 1);  // d.dddE+xx
  const qsizetype e = s.indexOf(u'E');
  if (e < 0) return s;
  QString mant = s.left(e);
  QString exp = s.mid(e + 1);
  const QChar sign = exp.startsWith(u'-') ? u'-' : u'+';
  if (exp.startsWith(u'-') || exp.startsWith(u'+')) exp.remove(0, 1);
  while (exp.size() < 3) exp.prepend(u'0');
  return mant + u'E' + sign + exp;
}

}  // namespace

QString MetinFormatla(const QString& format, const QVariantList& args) {
  QString out;
  qsizetype argIndex = 0;
  const qsizetype n = format.size();
  auto nextArg = [&]() -> const QVariant& {
    if (argIndex >= args.size()) badFormat(format);
    return args.at(argIndex++);
  };
  // Digits or "*" (taken from the arguments); -1 when absent.
  auto number = [&](qsizetype& i) -> int {
    if (i < n && format.at(i) == u'*') {
      ++i;
      const QVariant& v = nextArg();
      if (!IsIntegerValue(v)) badFormat(format);
      return v.toInt();
    }
    const qsizetype start = i;
    while (i < n && format.at(i).isDigit()) ++i;
    if (i == start) return -1;
    return format.mid(start, i - start).toInt();
  };

  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = format.at(i);
    if (c != u'%') {
      out += c;
      continue;
    }
    if (++i >= n) badFormat(format);
    if (format.at(i) == u'%') {
      out += u'%';
      continue;
    }
    // [index:]
    {
      qsizetype j = i;
      while (j < n && format.at(j).isDigit()) ++j;
      if (j < n && j > i && format.at(j) == u':') {
        argIndex = format.mid(i, j - i).toInt();
        i = j + 1;
      }
    }
    bool left = false;
    if (i < n && format.at(i) == u'-') {
      left = true;
      ++i;
    }
    const int width = number(i);
    int prec = -1;
    if (i < n && format.at(i) == u'.') {
      ++i;
      prec = number(i);
      if (prec < 0) prec = 0;
    }
    if (i >= n) badFormat(format);
    const QChar type = format.at(i).toLower();
    const QVariant& v = nextArg();
    QString piece;
    switch (type.unicode()) {
      case 'd':
      case 'u': {
        if (!IsIntegerValue(v)) badFormat(format);
        const qlonglong x = v.toLongLong();
        QString digits = type == u'u' ? QString::number(qulonglong(x)) : QString::number(x < 0 ? -x : x);
        if (prec > 0) digits = digits.rightJustified(prec, u'0');
        piece = (type == u'd' && x < 0 ? QStringLiteral("-") : QString()) + digits;
        break;
      }
      case 'x': {
        if (!IsIntegerValue(v)) badFormat(format);
        piece = QString::number(qulonglong(v.toLongLong()), 16).toUpper();
        if (prec > 0) piece = piece.rightJustified(prec, u'0');
        break;
      }
      case 'f':
      case 'n':
      case 'm': {
        if (!IsNumberValue(v)) badFormat(format);
        const double x = v.toDouble();
        piece = QString::number(x, 'f', prec < 0 ? 2 : prec);
        if (type != u'f') {
          const bool neg = piece.startsWith(u'-');
          if (neg) piece.remove(0, 1);
          const qsizetype dot = piece.indexOf(u'.');
          const QString whole = dot < 0 ? piece : piece.left(dot);
          const QString frac = dot < 0 ? QString() : piece.mid(dot);
          piece = (neg ? QStringLiteral("-") : QString()) + withThousands(whole) + frac;
        }
        break;
      }
      case 'e': {
        if (!IsNumberValue(v)) badFormat(format);
        piece = scientific(v.toDouble(), prec < 0 ? 15 : prec);
        break;
      }
      case 'g': {
        if (!IsNumberValue(v)) badFormat(format);
        const double x = v.toDouble();
        piece = QString::number(x, 'g', prec <= 0 ? 15 : prec);
        break;
      }
      case 's': {
        if (!v.canConvert<QString>()) badFormat(format);
        piece = v.toString();
        if (prec >= 0 && piece.size() > prec) piece.truncate(prec);
        break;
      }
      default:
        badFormat(format);
    }
    if (width > piece.size()) piece = left ? piece.leftJustified(width, u' ') : piece.rightJustified(width, u' ');
    out += piece;
  }
  return out;
}

void MesajGoster(const QString& text) { TFConfirmMsgForm::ShowMsg(text); }

void MesajGosterFmt(const QString& format, const QVariantList& args) { TFConfirmMsgForm::ShowMsg(format, args); }

void UyariGoster(const QString& text) { TFConfirmMsgForm::ShowWarning(text); }

void HataGoster(const QString& text) { TFConfirmMsgForm::ShowError(text.isEmpty() ? kAkisDurdu : text); }

void HataGosterFmt(const QString& format, const QVariantList& args) {
  if (format.isEmpty()) TFConfirmMsgForm::ShowError(kAkisDurdu, args);
  TFConfirmMsgForm::ShowError(format, args);
}

void HataKutusuGoster(const QString& text) { TFConfirmMsgForm::ShowError(text); }

void HataMesaji(const QString& text) { TFConfirmMsgForm::ShowErrorBox(text); }

bool Onayla(const QString& text) { return TFConfirmMsgForm::Confirm(text); }

bool OnaylaFmt(const QString& format, const QVariantList& args) { return TFConfirmMsgForm::Confirm(format, args); }

bool EvetHayirSor(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setObjectName(QStringLiteral("EvetHayirSor"));
  return DialogHost::instance().exec(&box) == QMessageBox::Yes;
}

void InstallMessageDialogs() {
  SetErrorBox([](const QString& text) { HataMesaji(text); });
}
