#pragma once
// The "please wait" form shown (not modal) during long work, and the wait cursor. The
// form is painted before BekleGoster and BekleMesajiDegistir return.
#include <QDialog>
#include <QPointer>

class QLabel;
class TFormML;

class TFBekle : public QDialog {
  Q_OBJECT
 public:
  explicit TFBekle(QWidget* parent = nullptr);
  TFormML* ML;
  QLabel* Image1;
  QLabel* Lmsg;

  // Escape and the close box take a box away that was left up: it is only reachable
  // while no work runs, since the work shuts out input.
  void reject() override;
};

// The one wait form of the program while it is up.
extern QPointer<TFBekle> FBekle;

// Shows the wait form (created when missing) with the translated text; never throws.
void BekleGoster(const QString& text);
// Changes the text of a shown wait form (untranslated).
void BekleMesajiDegistir(const QString& text);
// Frees the wait form, then BeklemeBitir.
void BekleKapat();

// The wait form for one piece of work: shown with the text (an empty text shows nothing),
// and closed when the scope ends, also on an error, unless it was up before the scope began
// (an outer piece of work shows it and closes it).
class BeklemeKapsami {
 public:
  explicit BeklemeKapsami(const QString& text = {});
  ~BeklemeKapsami();
  BeklemeKapsami(const BeklemeKapsami&) = delete;
  BeklemeKapsami& operator=(const BeklemeKapsami&) = delete;

 private:
  bool oncedenVardi_;
};

// The wait cursor; the text is not used.
void BekleImleci(const QString& text = {});
// The arrow cursor again, and the loading form is closed (TFLoadingForm::CloseWait).
void BeklemeBitir();

// The wait cursor for one piece of work: set when the scope begins, the arrow again when
// it ends, also on an error.
class BeklemeImleciKapsami {
 public:
  BeklemeImleciKapsami() { BekleImleci(); }
  ~BeklemeImleciKapsami() { BeklemeBitir(); }
  BeklemeImleciKapsami(const BeklemeImleciKapsami&) = delete;
  BeklemeImleciKapsami& operator=(const BeklemeImleciKapsami&) = delete;
};
