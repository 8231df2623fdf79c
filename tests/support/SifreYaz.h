#pragma once
// The password dialog answered as a cashier does: the text typed, then Enter.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "core/dialogs/FSifreGir.h"
#include "platform/ui/DialogHost.h"

inline void SifreYaz(ScriptedDialogHost& host, const QString& text) {
  host.answer([text](QDialog* d) {
    auto* f = qobject_cast<TFSifreGir*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    f->ESifre->setFocus();
    QTest::keyClicks(f->ESifre, text);
    QTest::keyClick(f->ESifre, Qt::Key_Return);
    return d->result();
  });
}
