#pragma once
// TFBelge, the older documents dialog "İlgili Dökümanlar": the files of HedefDizin in the
// same three views; "Ekle" copies a file in (no change-log row). It deletes nothing.
#include <QString>

#include "core/forms/FSimple.h"

class QComboBox;
class QPushButton;
class TBelgeListesi;

class TFBelge : public TFSimple {
  Q_OBJECT
  Q_PROPERTY(QString HedefDizin MEMBER HedefDizin)
 public:
  explicit TFBelge(QWidget* parent = nullptr);

  QString HedefDizin;
  TBelgeListesi* SLV;
  QComboBox* rgtip;
  QPushButton* BBEkle;
  QPushButton* BBSil;  // hidden: it has no action

 public slots:
  void FormShow() override;
  void BtnPostClick() override;  // "Ekle"
  void rgtipClick();
  void BtnVazgecClick() override;
};
