#pragma once
// The title band of the dialogs (Panel2 of TFSimple): the caption in the band's large
// bold font, centred and cut short with "…" where it would run under the buttons the
// band holds (the help button); the buttons keep the dialog's normal font.
#include <QLabel>

class TBaslikBandi : public QLabel {
  Q_OBJECT
 public:
  explicit TBaslikBandi(QWidget* parent = nullptr);

  // Where the caption is drawn: the band less the room its buttons take, kept the same on
  // both sides so the caption stays centred.
  QRect BaslikAlani() const;
  // The caption as drawn (elided to BaslikAlani).
  QString GorunenBaslik() const;

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
};
