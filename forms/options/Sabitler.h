#pragma once
// TFSabitler ("Sabitler"): the option lists of OPTIONS. Each list is a section named after
// the dataset and field whose lookup boxes show it ("TKISI.UYRUK"). Opened by a box's F3
// the form keeps that box's section for every option saved in it; opened from elsewhere
// an option takes the section typed into "Bölüm".
#include "forms/std/StdDev.h"

class FieldBinder;
class QCheckBox;
class QLineEdit;

class TFSabitler : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFSabitler(QWidget* parent = nullptr);

  QLineEdit *edNAME = nullptr, *edVALUE = nullptr, *edSECTION = nullptr;
  QCheckBox* cbACTIVE = nullptr;

  // The section the form was opened for; empty when none.
  QString Bolum;

  void tDBGBeforePost() override;

 private:
  FieldBinder* binder_ = nullptr;
};

// The section a TFSabitler created while it is set is opened for; the lookup boxes' F3
// sets it around the opening (SabitlerBolumuKoru).
QString SabitlerAcilisBolumu();
class SabitlerBolumuKoru {
 public:
  explicit SabitlerBolumuKoru(const QString& section);
  ~SabitlerBolumuKoru();
  SabitlerBolumuKoru(const SabitlerBolumuKoru&) = delete;
  SabitlerBolumuKoru& operator=(const SabitlerBolumuKoru&) = delete;

 private:
  QString previous_;
};
