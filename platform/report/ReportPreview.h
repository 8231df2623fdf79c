#pragma once
// The preview window of a prepared report: paging, zoom, printing, export to the file
// kinds the engine writes, mail and (when the host allows it) the designer.
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

namespace rpt {

class PreparedReport;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPreview(std::shared_ptr<const PreparedReport> report, QWidget* parent = nullptr);
  ~ReportPreview() override;

  // Host actions; the mail and design buttons show only while theirs is set. Without
  // onPrint the print dialog asks for the printer and the report prints through the
  // printer backend.
  std::function<void()> onPrint;
  std::function<void()> onMail;
  std::function<void()> onDesign;
  void updateButtons();

  int pageCount() const;
  int currentPage() const;  // 1-based
  void setCurrentPage(int page);
  double zoom() const;

  // kind: "pdf", "xlsx", "html", "csv", "txt", "png", "jpg"; false with *error.
  bool exportTo(const QString& kind, const QString& path, QString* error);
  // Asks for the file through the dialog host, writes it and reports a failure.
  void exportAs(const QString& kind);
  void printWithDialog();

  QPrintPreviewWidget* previewWidget() const { return preview_; }

 private:
  void paintRequested(QPrinter* printer);
  void showError(const QString& text);
  void pageChanged();

  std::shared_ptr<const PreparedReport> report_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* preview_ = nullptr;
  QLabel* lblSayfa_ = nullptr;
  QToolButton* btnMail_ = nullptr;
  QToolButton* btnTasarla_ = nullptr;
};

}  // namespace rpt
