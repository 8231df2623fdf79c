#pragma once
// TFHelp ("FHelp"): the help of one form and the user's own notes on it, two files named
// after the form in the home's "Help" folder ("<form>" and "<form>Ek"), rich text as the
// Windows programs write it (plain text read too). One window serves every form: the
// help button of a form shows it with that form's files. A file that could not be read is
// shown read-only with the reason and never saved over; a failed save says which file and
// why, and closing then keeps the window with the notes.
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TFormML;

class TFHelp : public QWidget {
  Q_OBJECT
 public:
  explicit TFHelp(QWidget* parent = nullptr);

  TFormML* ML;
  QLabel* LDosya;  // the calling form's name
  QTabWidget* PageControl1;
  QTextEdit* HelpText;        // "Manual"
  QTextEdit* KullaniciText;   // "User Notes"
  QLabel* LHata;              // why a file is shown read-only
  QPushButton* BtnKapat;
  QMenu* PopupMenu1;
  QAction *Kaydet1, *Yazlabilir1;

  // The help window for a form: the one "FHelp" (made when missing), shown non-modally.
  static void Goster(const QString& formName);

  QString YardimDosyasi() const;  // "Help/<form>"
  QString NotDosyasi() const;     // "Help/<form>Ek"

  void FormShow();
  // false when the user refused or a file could not be written (reported).
  bool KaydetClick();
  void Yazlabilir1Click();
  // false keeps the window open.
  bool BtnKapatClick();
  bool FormKeyDown(class QKeyEvent* e);

  // Reads a help file into an editor: RTF, or plain text (UTF-8, else windows-1254). A
  // missing file gives an empty editor; false with the reason when it could not be read.
  static bool DosyaOku(const QString& path, QTextEdit* edit, QString* reason);
  // Writes the editor's text as RTF, whole or not at all.
  static bool DosyaYaz(const QString& path, const QTextEdit* edit, QString* reason);

 private:
  bool notlarDegisti() const;
  // The changed notes asked about and saved; false keeps the window.
  bool kapatilabilir();
  bool notlariKaydet();
  bool yaz(const QString& path, const QTextEdit* edit);
  void kapat();
  bool yardimOkunamadi_ = false, notOkunamadi_ = false;
  bool kapaniyor_ = false;
};
