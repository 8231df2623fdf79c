/*
 * Presents one folder through a single QFileSystemModel shared by an icon/list view and a detail
 * tree. The two views also share one selection, so the selected files survive a change of view.
 * KokBelirle points the model and both views at a folder, while GorunumBelirle only styles a view
 * and brings it to the front. Activating a file emits Acilsin with its path, and the owner of the
 * list does the opening. The static helpers build the view choice and copy files for the document
 * windows.
 */
#include "forms/belge/BelgeListesi.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"

namespace {

constexpr int kKucukResim = 96;

// Pictures show a thumbnail of themselves; other files the desktop's icon.
class ResimIkonlari : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    // Files of 31,457,280 bytes or more keep the desktop icon, so a huge picture is not decoded
    // for a thumbnail. The suffix is compared in lower case: "FOTO.JPG" is looked up as "jpg".
    if (info.isFile() && info.size() < 30 * 1024 * 1024 &&
        QImageReader::supportedImageFormats().contains(info.suffix().toLower().toLatin1())) {
      QImageReader r(info.filePath());
      const QSize s = r.size();
      // Setting the size beforehand makes the reader deliver the picture already scaled: 4000x3000
      // becomes 96x72. Smaller pictures are enlarged the same way, 48x24 to 96x48. If the size is
      // unknown, the picture is read unscaled.
      if (s.isValid()) r.setScaledSize(s.scaled(kKucukResim, kKucukResim, Qt::KeepAspectRatio));
      const QImage img = r.read();
      // A damaged picture gives a null image and falls through to the desktop icon.
      if (!img.isNull()) return QIcon(QPixmap::fromImage(img));
    }
    return QFileIconProvider::icon(info);
  }
};

}  // namespace

TBelgeListesi::TBelgeListesi(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("SLV"));
  model_ = new QFileSystemModel(this);
  model_->setObjectName(QStringLiteral("SLVModel"));
  model_->setIconProvider(new ResimIkonlari);
  // Without a directory flag the subfolders are not listed.
  model_->setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // Files that miss the mask are hidden; the model's default would show them greyed out.
  model_->setNameFilterDisables(false);
  model_->setReadOnly(true);
  liste_ = new QListView(this);
  liste_->setObjectName(QStringLiteral("SLVListe"));
  detay_ = new QTreeView(this);
  detay_->setObjectName(QStringLiteral("SLVDetay"));
  liste_->setModel(model_);
  detay_->setModel(model_);
  // setModel gives each view its own selection model, so the sharing must come after both setModel
  // calls. SeciliDosyalar relies on it when it asks only liste_.
  detay_->setSelectionModel(liste_->selectionModel());
  detay_->setRootIsDecorated(false);
  detay_->setItemsExpandable(false);
  // Sorting acts on the shared model, so a click on a header of the detail view also reorders the
  // other two views.
  detay_->setSortingEnabled(true);
  detay_->sortByColumn(0, Qt::AscendingOrder);
  detay_->hideColumn(2);  // type: the three columns are name, size and date
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(liste_), static_cast<QAbstractItemView*>(detay_)}) {
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setMouseTracking(true);  // hints on
    // In the detail view the activated cell may be the size or the date, hence the step back to
    // column 0.
    connect(v, &QAbstractItemView::activated, this, [this](const QModelIndex& i) {
      if (i.isValid()) emit Acilsin(model_->filePath(i.siblingAtColumn(0)));
    });
    addWidget(v);
  }
  setFocusProxy(liste_);
  GorunumBelirle(0);
}

void TBelgeListesi::KokBelirle(const QString& folder, const QString& mask) {
  // The folder must exist before setRootPath, which gives no valid index for a missing one.
  QDir().mkpath(folder);
  kok_ = QDir(folder).absolutePath();
  // The selection model outlives the change of root. Uncleared, it could still hold files of the
  // former folder, and SeciliDosyalar would return them.
  liste_->selectionModel()->clear();
  // The mask is passed on as one single pattern; it is not split at separators.
  model_->setNameFilters(mask.isEmpty() ? QStringList() : QStringList{mask});
  const QModelIndex root = model_->setRootPath(kok_);
  liste_->setRootIndex(root);
  detay_->setRootIndex(root);
}

void TBelgeListesi::GorunumBelirle(int view) {
  // Values out of range are clamped: -1, the index of a combo box without a choice, becomes 0, and
  // 7 becomes 2.
  view = qBound(0, view, 2);
  view_ = view;
  if (view == 0) {
    liste_->setViewMode(QListView::IconMode);
    liste_->setIconSize(QSize(kKucukResim, kKucukResim));
    liste_->setGridSize(QSize(kKucukResim + 40, kKucukResim + 40));
    liste_->setResizeMode(QListView::Adjust);
    liste_->setWordWrap(true);
  } else if (view == 1) {
    liste_->setViewMode(QListView::ListMode);
    liste_->setIconSize(QSize(16, 16));
    // An empty size switches off the fixed 136x136 grid that the icon view sets.
    liste_->setGridSize(QSize());
    liste_->setFlow(QListView::TopToBottom);
    liste_->setWrapping(true);
  }
  QWidget* w = view == 2 ? static_cast<QWidget*>(detay_) : liste_;
  // Focus is noted before the switch, because the page being hidden loses it and the new one would
  // not receive it.
  const bool focus = currentWidget() && currentWidget()->hasFocus();
  setCurrentWidget(w);
  setFocusProxy(w);
  if (focus) w->setFocus();
}

QStringList TBelgeListesi::SeciliDosyalar() const {
  QModelIndexList rows = liste_->selectionModel()->selectedRows(0);
  // selectedRows returns only rows selected in every column. The icon and list views select column
  // 0 alone, so their files are collected here instead.
  if (rows.isEmpty()) {
    for (const QModelIndex& i : liste_->selectionModel()->selectedIndexes())
      if (i.column() == 0) rows << i;
  }
  // The selection follows the order of the user's clicks. All files share one parent, so the row
  // number alone restores the list order.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList out;
  for (const QModelIndex& i : rows) out << model_->filePath(i);
  return out;
}

QStringList TBelgeListesi::Dosyalar() const {
  QStringList out;
  const QModelIndex root = liste_->rootIndex();
  for (int r = 0; r < model_->rowCount(root); ++r) out << model_->fileName(model_->index(r, 0, root));
  return out;
}

// The box only starts at the list's current view. Passing later choices to GorunumBelirle is left
// to the caller, which must connect it.
QComboBox* TBelgeListesi::GorunumSecimi(TBelgeListesi* list, QWidget* parent) {
  auto* cb = new QComboBox(parent);
  cb->setObjectName(QStringLiteral("rgtip"));
  cb->addItems({QStringLiteral("Resim"), QStringLiteral("Liste"), QStringLiteral("Detay")});
  cb->setCurrentIndex(list->Gorunum());
  return cb;
}

QVBoxLayout* TBelgeListesi::GorunumluSutun(TBelgeListesi* list, QComboBox** rgtip, QWidget* parent) {
  auto* column = new QVBoxLayout;
  *rgtip = GorunumSecimi(list, parent);
  auto* top = new QHBoxLayout;
  auto* lbl = new QLabel(QString::fromUtf8("Görünüm"), parent);
  lbl->setBuddy(*rgtip);
  top->addWidget(lbl);
  top->addWidget(*rgtip);
  top->addStretch(1);
  column->addLayout(top);
  column->addWidget(list, 1);
  return column;
}

QString TBelgeListesi::IzinVerilenTurler() {
  return ConfigOku(QStringLiteral("Belge"), QStringLiteral("Izin Verilen Belge Turleri"),
                   QStringLiteral("Word Belge|*.doc*|Excel Belge|*.xls*|Resim Belge|*.jpg|Resim Belge|*.png|"
                                  "Text Belge|*.txt|PDF|*.pdf"));
}

// target is emptied first and set only after a successful copy, so it stays empty on every false
// return. Copying "D:/x/a.pdf" into "C:/Belge/" gives "C:/Belge/a.pdf".
bool TBelgeListesi::Kopyala(const QString& source, const QString& folder, QString& target) {
  target.clear();
  const QString name = QFileInfo(source).fileName();
  // A chosen file's own name never holds a separator; only the names of folders lead elsewhere.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\')) ||
      !QFileInfo(source).isFile()) {
    MesajGoster(QString::fromUtf8("Geçersiz dosya adı: ") + name);
    return false;
  }
  QString dir = QDir(folder).absolutePath();
  QDir().mkpath(dir);
  const QString path = dir + QLatin1Char('/') + name;
  // This test precedes the overwrite question, which would otherwise offer to replace a file with
  // itself.
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
    MesajGoster(QString::fromUtf8("Dosya zaten bu klasörde: ") + name);
    return false;
  }
  if (QFileInfo::exists(path) && !Onayla(name + QString::fromUtf8(" zaten var; değiştirilsin mi?"))) return false;
  if (!DosyaKopyala(source, path)) return false;
  target = path;
  return true;
}
