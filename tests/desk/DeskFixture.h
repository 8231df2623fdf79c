#pragma once
// The desk on a fresh demo home, logged in as "S", driven from the keyboard; boxes and
// password dialogs are answered through the scripted host, prints land in PDF files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "desk/GisemoKart.h"
#include "desk/ProgramBlock.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

class DeskFixture : public ::testing::Test {
 protected:
  // Runs before the desk starts: settings and rows the start must find.
  virtual void BeforeStart() {}
  void SetUp() override;
  void TearDown() override;

  // Starts the program block and logs "S" in; false when the desk did not come up.
  // firstLogin: "S" chooses its password "S1" (a fresh home); else logs in with it.
  bool Start(bool firstLogin = true);

  // Keyboard work on the desk.
  static void Type(QLineEdit* e, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier);
  static void Press(QPushButton* b);       // focus and Space
  void KartNo(const QString& text);        // typed into EKartNo, then Enter ("Kontrol Et")

  // Answers queued on the host, in the order the dialogs come.
  void Yes();    // Enter on a question (or on "&Tamam")
  void No();     // the "&Hayır" button from the keyboard
  void Ok() { Yes(); }
  void Password(const QString& text);  // typed into the password dialog, Enter
  // Every box still to come is acknowledged; the default once the queue is empty.
  size_t Pending() const { return host->pending(); }

  // Texts shown since the last Clear().
  QStringList Shown() const { return host->texts(); }
  void Clear() { host->clear(); }
  QString Last() const { return host->texts().isEmpty() ? QString() : host->texts().last(); }

  QString Db() const { return home->companyDb(); }
  int Count(const QString& sql) const { return SqlCount(Db(), sql); }
  QVariant Value(const QString& sql) const { return SqlValue(Db(), sql); }
  // Sets a CONFIG value of this program (before the start: the desk reads it then).
  void Setting(const QString& section, const QString& key, const QString& value) const;

  std::unique_ptr<TempHome> home;
  std::unique_ptr<ScriptedDialogHost> host;
  QTemporaryDir prints;
  std::unique_ptr<PdfFilePrinterBackend> printer;
  std::unique_ptr<ProgramBlock> program;
  TFGisemoKart* k = nullptr;
};

// The text of a PDF (pdftotext).
QString PdfText(const QString& file);
