#pragma once
// TFStdBelgeTara, "Belge Tara": takes a page from a scanner or camera of this computer and
// saves it as a JPEG document of the documents window that opened it. The scan runs off
// the user-interface thread behind a progress dialog that can cancel it; the page is
// cropped to its content. Non-modal, freed on close.
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVariantMap>

#include "platform/scan/Tarayici.h"

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TFStdBelge;
class TFormML;

class TFStdBelgeTara : public QDialog {
  Q_OBJECT
 public:
  explicit TFStdBelgeTara(TFStdBelge* owner);
  ~TFStdBelgeTara() override;

  TFormML* ML;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // "Taranan Belge"
  QScrollArea* HedefAlan;
  QLabel* Hedef;       // the page, fitted to the view
  QToolButton* Label7; // "Tarayıcı": reloads the sources
  QComboBox* CB_TARAYICISec;
  QPushButton* btntara;
  QPushButton* BtnAyar;
  QLineEdit* EFormAdi;
  QPushButton* btnkaydet;
  QPushButton* btnKapat;
  QProgressDialog* Ilerleme = nullptr;  // while a scan runs

  // The page scanned last (cropped), null before.
  QImage Resim() const { return resim_; }
  bool TaramaSuruyor() const { return job_ != nullptr; }
  // The per-source choices of "Ayar".
  QVariantMap Ayarlar(const QString& source) const { return ayarlar_.value(source); }
  void SetAyarlar(const QString& source, const QVariantMap& values) { ayarlar_.insert(source, values); }

 public slots:
  void FormShow();
  void RefreshScanners();
  void Label7Click();
  void btntaraClick();
  void BtnAyarClick();
  void btnkaydetClick();
  void btnKapatClick();
  void FormClose();
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 signals:
  // A scan ended: true with a page, false when cancelled or failed.
  void TaramaBitti(bool ok);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QString secilenKaynak() const;
  void taramaSonu();
  void goster();
  QPointer<TFStdBelge> owner_;
  QPointer<TaramaIsi> job_;
  QImage resim_;
  QHash<QString, QVariantMap> ayarlar_;
  bool kapaniyor_ = false;  // inside closeEvent: reject only hides
};
