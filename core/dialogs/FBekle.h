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

// The wait cursor; the text is not used.
void BekleImleci(const QString& text = {});
// The arrow cursor again, and the loading form is closed (TFLoadingForm::CloseWait).
void BeklemeBitir();

// The scopes over these, which most callers reach from here.
#include "core/dialogs/BeklemeImleciKapsami.h"
#include "core/dialogs/BeklemeKapsami.h"
