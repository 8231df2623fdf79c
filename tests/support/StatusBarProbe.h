#pragma once
// A main form with the status bar "SB" the data module writes into, for tests that read
// what the user was told on the status line.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

struct StatusBarProbe {
  explicit StatusBarProbe(const QString& name = QStringLiteral("FMain")) {
    w.setObjectName(name);
    auto* sb = new QStatusBar(&w);
    sb->setObjectName(QStringLiteral("SB"));
    w.setStatusBar(sb);
  }
  QString panel(int i) const {
    auto* l = w.findChild<QLabel*>(QStringLiteral("SBPanel%1").arg(i));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QMainWindow w;
};
