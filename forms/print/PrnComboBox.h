#pragma once
// A drop-down of the raw printers (CUPS queues): the default printer selected when it is
// listed, else the first; empty text and index -1 when there is none.
#include <QComboBox>

class TCustomPrnComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TCustomPrnComboBox(QWidget* parent = nullptr);
  // Lists the printers anew and selects as on creation.
  void Yenile();
  // The default printer's name; empty when there is none.
  static QString GetDefaultPrinter();
};

class TPrnComboBox : public TCustomPrnComboBox {
  Q_OBJECT
 public:
  explicit TPrnComboBox(QWidget* parent = nullptr) : TCustomPrnComboBox(parent) {}
};
