#pragma once
// The first report designer: the tree of pages, bands and objects, the page drawn band by
// band, the properties of what is selected, the data fields to drop on a band, the
// functions the expressions may call, and a live preview on the host's data. Saving goes
// through the host's callback; the edited design is written back into the caller's
// design when the save succeeds.
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/report/Report.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace rpt {

class DesignCanvas;
class PreparedReport;

class ReportDesigner : public QDialog {
  Q_OBJECT
 public:
  explicit ReportDesigner(Report* design, QWidget* parent = nullptr);
  ~ReportDesigner() override;

  // Data sources and their fields, offered for dropping.
  void setDataFields(const QList<QPair<QString, QStringList>>& fields);
  void setFunctions(const QStringList& declarations);

  // Prepares the working design for the preview tab.
  std::function<bool(const Report& r, PreparedReport* out, QString* error)> previewer;
  // Stores the design; false with *error keeps the designer open with the changes (false
  // with an empty *error: the host's own question was cancelled, nothing to show).
  std::function<bool(const Report& r, QString* error)> onSave;
  // Offers "Farklı Kaydet": the host stores the design under a new name it asks for.
  void allowSaveAs(std::function<bool(const Report& r, QString* error)> fn);

  // The design being edited (the caller's stays untouched until a save).
  Report& working() { return work_; }
  bool modified() const { return modified_; }
  bool saved() const { return saved_; }

  // Operations of the tool bar, for the keyboard and for tests.
  bool save(QString* error);
  bool saveAs(QString* error);
  Band* addBand(BandKind kind);
  Text* addText(Band* b, double left, double top, const QString& text);
  Object* addLine(Band* b);
  void addField(Band* b, double left, double top, const QString& sourceAndField);
  bool deleteSelected();
  void select(Band* b, Object* o);
  bool refreshPreview(QString* error);
  const PreparedReport* previewReport() const { return preview_.get(); }

  void reject() override;

 private:
  void build();
  bool store(const std::function<bool(const Report&, QString*)>& fn, QString* error);
  void saveClicked(bool as);
  void rebuildTree();
  void showProperties();
  void setModified();
  void currentPageChanged();
  Page* currentPage() const;

  Report* design_;
  Report work_;
  std::function<bool(const Report& r, QString* error)> onSaveAs_;
  QToolButton* btnFarkliKaydet_ = nullptr;
  bool modified_ = false;
  bool saved_ = false;
  int pageIndex_ = 0;
  Band* band_ = nullptr;
  Object* object_ = nullptr;

  QTreeWidget* tree_ = nullptr;
  QTreeWidget* fields_ = nullptr;
  QTreeWidget* functions_ = nullptr;
  DesignCanvas* canvas_ = nullptr;
  QWidget* props_ = nullptr;
  QFormLayout* propsForm_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* previewError_ = nullptr;
  QPrintPreviewWidget* previewWidget_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  std::shared_ptr<PreparedReport> preview_;
};

}  // namespace rpt
