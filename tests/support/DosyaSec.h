#pragma once
// The file dialog answered with a chosen file; a dialog of another kind fails the test.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>

#include "platform/ui/DialogHost.h"

inline void DosyaSec(ScriptedDialogHost& host, const QString& path) {
  host.answer([path](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(fd, nullptr);
    if (!fd) return int(QDialog::Rejected);
    fd->selectFile(path);
    return int(QDialog::Accepted);
  });
}
