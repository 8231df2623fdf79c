#pragma once
// TFStdBelge, "İlgili Dökümanlar": the documents of one record, kept as plain files in
// the folder HedefDizin. "&Ekle" copies a file in, "&Sil" deletes the selected ones after
// asking, "&Tara" opens the scan form; each addition and deletion that happened is
// written to the change log under TableName and RecordID. The window is reused: handed
// another folder while open, it shows that folder at once. QrCode shows the folder path.
#include <QPointer>
#include <QString>

#include "core/forms/FSimple.h"

class QComboBox;
class QLabel;
class QPushButton;
class TBelgeListesi;
class TFStdBelgeTara;

class TFStdBelge : public TFSimple {
  Q_OBJECT
  Q_PROPERTY(QString HedefDizin MEMBER HedefDizin NOTIFY KlasorDegisti)
  Q_PROPERTY(QString HdfFilterFileExt MEMBER HdfFilterFileExt NOTIFY KlasorDegisti)
  Q_PROPERTY(QString RecordID MEMBER RecordID)
  Q_PROPERTY(QString TableName MEMBER TableName)
 public:
  explicit TFStdBelge(QWidget* parent = nullptr);

  QString HedefDizin;        // ends with "/"
  QString RecordID, TableName;
  QString HdfFilterFileExt;  // the name mask, empty for none

  TBelgeListesi* SLV;
  QComboBox* rgtip;
  QPushButton* BBEkle;
  QPushButton* BBSil;
  QPushButton* BBTara;
  QLabel* QrCode;
  QPointer<TFStdBelgeTara> FStdBelgeTara;

  // What the QR symbol encodes: the folder's path.
  QString QrMetni() const { return HedefDizin; }

 public slots:
  void FormShow() override;
  void BtnPostClick() override;  // "&Ekle"
  void BBSilClick();
  void BBTaraClick();
  void rgtipClick();
  void BtnVazgecClick() override;
  void BelgeAc(const QString& path);

 signals:
  void KlasorDegisti();

 private:
  void KlasoruGoster();
};
