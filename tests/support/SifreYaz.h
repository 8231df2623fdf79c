#pragma once
// A password asked in a dialog (the password form, or a masked input box) answered as a
// cashier does: the field "ESifre" shows no letters, the text is typed into it, then Enter.
// The dialog's own result is the answer, so a dialog that refuses the text says so.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/ui/DialogHost.h"

// masked, when given, tells whether the field hid the text (else that is expected).
inline ScriptedDialogHost::Answer SifreCevabi(const QString& text, bool* masked = nullptr) {
  return [text, masked](QDialog* d) {
    auto* e = d->findChild<QLineEdit*>(QStringLiteral("ESifre"));
    EXPECT_NE(e, nullptr) << "not a password dialog: " << DialogHost::describe(d).toStdString();
    if (!e) return int(QDialog::Rejected);
    if (masked) *masked = e->echoMode() == QLineEdit::Password;
    else EXPECT_EQ(e->echoMode(), QLineEdit::Password) << "the password is shown";
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    return d->result();
  };
}

inline void SifreYaz(ScriptedDialogHost& host, const QString& text) { host.answer(SifreCevabi(text)); }
