// The first designer offscreen: bands and fields added through its tool bar and by
// dropping a field on a band, properties edited, the live preview on the host's data with
// its errors shown, saving through the host, and the question when closing unsaved work.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/report/detail/DesignCanvas.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "platform/report/ReportDesigner.h"
#include "platform/ui/DialogHost.h"

using namespace rpt;

namespace {

struct Host {
  Host() {
    ds.addRow({QStringLiteral("Ayşe"), 12.5});
    ds.addRow({QStringLiteral("Can"), 7});
    engine.setDataSource(QStringLiteral("frDB"), &ds);
  }
  void attach(ReportDesigner& d) {
    d.setDataFields({{QStringLiteral("frDB"), ds.fieldNames()}});
    d.previewer = [this](const Report& r, PreparedReport* out, QString* err) { return engine.prepare(r, out, err); };
    d.onSave = [this](const Report& r, QString* err) {
      if (failSave) {
        *err = QStringLiteral("Disk dolu");
        return false;
      }
      saved.push_back(r);
      return true;
    };
  }
  MemoryDataSource ds{{QStringLiteral("AD"), QStringLiteral("TUTAR")}};
  Engine engine;
  std::vector<Report> saved;
  bool failSave = false;
};

}  // namespace

TEST(ReportDesigner, BuildsADesignAndPreviewsItOnTheHostsData) {
  Report design;
  design.makeEmpty();
  Host host;
  ReportDesigner d(&design);
  host.attach(d);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  Band* md = d.addBand(BandKind::MasterData);
  EXPECT_EQ(md->dataSet, QStringLiteral("frDB"));
  // A field dropped on the band becomes a text object showing it.
  auto* canvas = d.findChild<DesignCanvas*>(QStringLiteral("canvas"));
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(canvas->onDropField);
  canvas->onDropField(md, 10, 0, QStringLiteral("frDB.AD"));
  auto* t = dynamic_cast<Text*>(d.working().findObject(QStringLiteral("Memo1")));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, QStringLiteral("[frDB.\"AD\"]"));
  // Double-clicking a field adds it to the selected band.
  auto* fields = d.findChild<QTreeWidget*>(QStringLiteral("tvAlanlar"));
  QTreeWidgetItem* tutar = fields->topLevelItem(0)->child(1);
  emit fields->itemDoubleClicked(tutar, 0);
  auto* amount = dynamic_cast<Text*>(d.working().findObject(QStringLiteral("Memo2")));
  ASSERT_TRUE(amount);
  // The property panel edits the selected object.
  auto* left = d.findChild<QDoubleSpinBox*>(QStringLiteral("edSol"));
  ASSERT_TRUE(left);
  left->setValue(300);
  EXPECT_DOUBLE_EQ(amount->left, 300);
  auto* format = d.findChild<QLineEdit*>(QStringLiteral("edBicim"));
  ASSERT_TRUE(format);
  amount->format.kind = DisplayFormat::Numeric;
  format->setText(QStringLiteral("#,##0.00"));
  emit format->editingFinished();
  EXPECT_EQ(amount->format.format, QStringLiteral("#,##0.00"));
  // Live preview on the host's rows.
  QString err;
  ASSERT_TRUE(d.refreshPreview(&err)) << err.toStdString();
  const QString text = Export::plainText(*d.previewReport());
  EXPECT_TRUE(text.contains(QStringLiteral("Ayşe"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("12,50")));
  EXPECT_TRUE(text.contains(QStringLiteral("7,00")));
  // A broken expression shows in the preview tab instead of a preview.
  t->text = QStringLiteral("[frDB.\"YOK\"]");
  EXPECT_FALSE(d.refreshPreview(&err));
  EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("lblOnizlemeHatasi"))->text().contains(QStringLiteral("YOK")));
  // The caller's design changes only with a save.
  EXPECT_EQ(design.findObject(QStringLiteral("Memo1")), nullptr);
  t->text = QStringLiteral("[frDB.\"AD\"]");
  QTest::mouseClick(d.findChild<QToolButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_TRUE(d.saved());
  EXPECT_FALSE(d.modified());
  EXPECT_TRUE(design.findObject(QStringLiteral("Memo2")));
  EXPECT_TRUE(design.dataSets.contains(QStringLiteral("frDB")));
}

TEST(ReportDesigner, ClosingUnsavedWorkAsks) {
  Report design;
  design.makeEmpty();
  Host host;
  ScriptedDialogHost dialogs;
  {
    ReportDesigner d(&design);
    host.attach(d);
    d.addBand(BandKind::ReportTitle);
    // Cancel keeps the designer open; a failing save is reported and keeps it open too.
    dialogs.answer(int(QMessageBox::Cancel));
    d.reject();
    EXPECT_EQ(d.result(), 0);
    host.failSave = true;
    dialogs.answer(int(QMessageBox::Yes));
    dialogs.answer(int(QMessageBox::Ok));
    d.reject();
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("Disk dolu"));
    EXPECT_TRUE(design.page(0)->bands().empty());
    // "No" closes without saving.
    dialogs.answer(int(QMessageBox::No));
    d.reject();
    EXPECT_TRUE(host.saved.empty());
  }
  EXPECT_TRUE(design.page(0)->bands().empty());
}

TEST(ReportDesigner, SaveUnderANewNameOnlyWhereTheHostOffersIt) {
  Report design;
  design.makeEmpty();
  Host host;
  ScriptedDialogHost dialogs;
  ReportDesigner plain(&design);
  host.attach(plain);
  EXPECT_TRUE(plain.findChild<QToolButton*>(QStringLiteral("btnFarkliKaydet"))->isHidden());
  QString err;
  EXPECT_FALSE(plain.saveAs(&err));

  ReportDesigner d(&design);
  host.attach(d);
  std::vector<Report> savedAs;
  bool cancel = true;
  d.allowSaveAs([&](const Report& r, QString* e) {
    if (cancel) {
      e->clear();  // the host's name question was cancelled
      return false;
    }
    savedAs.push_back(r);
    return true;
  });
  auto* b = d.findChild<QToolButton*>(QStringLiteral("btnFarkliKaydet"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->isHidden());
  d.addBand(BandKind::ReportTitle);
  // Cancelled: no error box, the work stays unsaved.
  b->click();
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(d.modified());
  EXPECT_TRUE(design.page(0)->bands().empty());
  cancel = false;
  b->click();
  ASSERT_EQ(savedAs.size(), 1u);
  EXPECT_TRUE(host.saved.empty());
  EXPECT_FALSE(d.modified());
  EXPECT_FALSE(design.page(0)->bands().empty());
}
