#pragma once
// TFSimple: the base of the small editing and input dialogs. A title band with the
// caption and a help button, the client area Panel3 for the descendant's controls and a
// bottom band with "&Kaydet" and "&Vazgeç". Enter moves to the next field and in the last
// field confirms (BtnPostClick); Escape and the close box run BtnVazgecClick, which a
// descendant may refuse by raising. With [Sipmle Formlar] "Yetkilendirme" on, a form
// without the add right (or whose right could not be read) becomes read-only and
// BtnPostClick refuses; the caption is recorded in "Users.Cfg"; a dialog shown
// non-modally is freed on close.
#include <QDialog>
#include <QString>

class QFrame;
class QKeyEvent;
class QPushButton;
class QToolButton;
class TBaslikBandi;
class TFormML;

class TFSimple : public QDialog {
  Q_OBJECT
 public:
  explicit TFSimple(QWidget* parent = nullptr);
  ~TFSimple() override;

  TFormML* ML;        // the form base's behaviour
  bool Modal = false; // opened modally (set by the opener; also when shown modally)
  QString FCSRFilitre;

  TBaslikBandi* Panel2;  // title band showing the caption
  QToolButton* SBHelp;
  QWidget* Panel3;    // client area
  QFrame* Panel1;     // bottom band
  QWidget* Panel44;
  QPushButton* BtnPost;
  QPushButton* BtnVazgec;
  QToolButton* btnStartDesign;

  // Applies the USERD row of (code, caption): BtnPost follows its EKLE flag (no row: the
  // user level above 0), every data control and grid follows BtnPost, BtnVazgec stays on.
  // A query that fails leaves the dialog read-only and is logged and shown.
  void Yetkilendirme(const QString& code, const QString& caption);
  // Rights made the dialog read-only: BtnPostClick refuses.
  bool YetkiIleSaltOkunur() const { return rightsReadOnly_; }
  void CaptionKaydet();
  virtual void FormTasariminiYukle() {}
  virtual void FExcuteScript(const QString& /*routine*/) {}

 public slots:
  virtual void FormShow();
  virtual void FormClose();
  virtual void FormDestroy();
  virtual bool FormKeyDown(QKeyEvent* e);
  // The save: refuses (no-right message, silent abort) on a dialog rights made read-only,
  // else modal result OK. Descendants call it to close with OK.
  virtual void BtnPostClick();
  virtual void BtnVazgecClick();
  virtual void SBHelpClick();

  // Every way to confirm (the button, Enter, accept()) and to cancel (the button, Escape,
  // the close box, reject()) runs the handlers above through the event guard.
  void accept() override;
  void reject() override;

 protected:
  // The dialog's fields in focus order: controls of the form that take focus, without the
  // bands' buttons and the parts of compound controls.
  QList<QWidget*> Alanlar() const;
  // The field holding w (w itself or the compound control it is part of), or nullptr.
  QWidget* AlanOf(QWidget* w) const;

 private:
  void setReadOnly(bool allowed);
  void refuseIfReadOnly();
  bool destroyedDone_ = false;
  bool rightsReadOnly_ = false;
};
