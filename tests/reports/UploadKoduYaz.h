#pragma once
// The upload access code typed as a user does, and what the box asked: its caption, its
// prompt and whether the typing was masked.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/dialogs/FSifreGir.h"
#include "platform/ui/DialogHost.h"

struct KodKutusu {
  QString baslik, soru;
  bool maskeli = false;
};

inline ScriptedDialogHost::Answer UploadKoduYaz(const QString& code, KodKutusu* seen) {
  return [code, seen](QDialog* d) {
    auto* f = qobject_cast<TFSifreGir*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    if (seen) *seen = {d->windowTitle(), f->Label1->text(), f->ESifre->echoMode() == QLineEdit::Password};
    f->ESifre->setFocus();
    QTest::keyClicks(f->ESifre, code);
    QTest::keyClick(f->ESifre, Qt::Key_Return);
    return d->result();
  };
}
