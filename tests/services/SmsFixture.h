#pragma once
// What the SMS and phone book tests share: a fresh home with its data module, the HTTP/SOAP
// fake on loopback, a scripted dialog host, and an editor command that records the file it
// was asked to open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <memory>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/FakeSoapServer.h"
#include "tests/support/TempHome.h"

class SmsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every file of "Actions/" as one text.
  QString gunlukler() const;
  // The text of one log of "Actions/" (empty when missing).
  QString gunluk(const QString& name) const;
  // The files the editor was asked to open, waiting for the command to finish.
  QStringList editorActi();
  // The form parameters of a body, decoded as a provider reads them.
  static QList<QPair<QString, QString>> formParametreleri(const QByteArray& body);

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  FakeSoapServer fake;
  ScriptedDialogHost host;
  QString script, out;
  int formPostKept_ = 0;
};
