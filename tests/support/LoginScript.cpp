#include "tests/support/LoginScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/msg/ConfirmMsgForm.h"

namespace {

template <class T>
T* part(QDialog* d, const char* name) {
  T* w = d->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void activate(QDialog* d) {
  d->show();
  d->activateWindow();
  if (!QTest::qWaitForWindowActive(d)) ADD_FAILURE() << "the login dialog did not become active";
}

void type(QLineEdit* e, const QString& text) {
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClicks(e, text);
}

void attempt(QDialog* d, const LoginAttempt& a) {
  auto* code = part<QLineEdit>(d, "EUserKodu");
  auto* pw = part<QLineEdit>(d, "ESifre");
  auto* lang = part<QComboBox>(d, "DBLLang");
  if (!code || !pw || !lang) return;
  type(code, a.code);
  // Enter moves on to the password, as the operator does it; leaving the code field looks
  // the user's language up.
  QTest::keyClick(code, Qt::Key_Return);
  if (!d->isVisible()) return;
  type(pw, a.password);
  if (!a.language.isEmpty()) lang->setCurrentIndex(lang->findData(a.language, Qt::UserRole, Qt::MatchFixedString));
  if (!a.withEnter) {
    QTest::mouseClick(part<QPushButton>(d, "BtnOk"), Qt::LeftButton);
    return;
  }
  // Enter in each field up to the last one, which logs in.
  for (int i = 0; i < 3 && d->isVisible(); ++i) {
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != d || qobject_cast<QPushButton*>(f)) break;
    QTest::keyClick(f, Qt::Key_Return);
    if (f == lang || !lang->isVisible()) break;
  }
}

}  // namespace

void QueueLogin(ScriptedDialogHost& host, const QList<LoginAttempt>& attempts, LoginEnd end) {
  host.answer([attempts, end](QDialog* d) {
    activate(d);
    for (const LoginAttempt& a : attempts) {
      if (!d->isVisible()) break;
      attempt(d, a);
    }
    if (d->isVisible()) {
      switch (end) {
        case LoginEnd::Escape: {
          QWidget* f = QApplication::focusWidget();
          QTest::keyClick(f && f->window() == d ? f : d, Qt::Key_Escape);
          break;
        }
        case LoginEnd::CloseBox: d->close(); break;
        case LoginEnd::Cancel: QTest::mouseClick(part<QPushButton>(d, "btnCancel"), Qt::LeftButton); break;
        case LoginEnd::Leave: break;
      }
    }
    const int r = d->result();
    if (d->isVisible()) d->hide();
    return r;
  });
}

void QueueLogin(ScriptedDialogHost& host, const QString& code, const QString& password, LoginEnd end) {
  QueueLogin(host, QList<LoginAttempt>{{code, password}}, end);
}

void QueuePasswordChange(ScriptedDialogHost& host, const QString& oldPassword, const QString& newPassword,
                         const QString& again) {
  const QString second = again.isEmpty() ? newPassword : again;
  host.answer([=](QDialog* d) {
    d->show();
    part<QLineEdit>(d, "EESifre")->setText(oldPassword);
    part<QLineEdit>(d, "EYSifre")->setText(newPassword);
    part<QLineEdit>(d, "EYSifre2")->setText(second);
    QTest::mouseClick(part<QPushButton>(d, "BtnPost"), Qt::LeftButton);
    const int r = d->result();
    d->hide();
    return r;
  });
  host.answer(TFConfirmMsgForm::mrYes);  // "Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"
  host.answer(TFConfirmMsgForm::mrOk);   // "Şifreniz başarı ile değiştirildi."
}

void QueueFirstLogin(ScriptedDialogHost& host, const QString& newPassword) {
  QueueLogin(host, QStringLiteral("S"), QString());
  host.answer(TFConfirmMsgForm::mrOk);  // the first user was added
  host.answer(TFConfirmMsgForm::mrOk);  // the password must be changed
  QueuePasswordChange(host, QString(), newPassword);
}

void QueueLoginAsS(ScriptedDialogHost& host, const QString& password) {
  QueueLogin(host, QStringLiteral("S"), password);
}
