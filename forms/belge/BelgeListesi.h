#pragma once
// SLV of the documents windows: the files of one folder in three views ("Resim" large
// icons with thumbnails of pictures, "Liste", "Detay" with name, size and date), hidden
// files included, several selectable, an optional name mask. Enter or a double click
// asks for a document to be opened (Acilsin).
#include <QStackedWidget>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QListView;
class QTreeView;
class QComboBox;
class QVBoxLayout;

class TBelgeListesi : public QStackedWidget {
  Q_OBJECT
 public:
  explicit TBelgeListesi(QWidget* parent = nullptr);

  // Roots the list at folder (made when missing); mask: a name filter, empty for none.
  void KokBelirle(const QString& folder, const QString& mask);
  QString Kok() const { return kok_; }
  // 0 "Resim", 1 "Liste", 2 "Detay".
  void GorunumBelirle(int view);
  int Gorunum() const { return view_; }
  // Full paths of the selected files in list order.
  QStringList SeciliDosyalar() const;
  // File names shown, in list order (the folder is read in the background).
  QStringList Dosyalar() const;
  QFileSystemModel* Model() const { return model_; }
  QListView* ListeGorunumu() const { return liste_; }
  QTreeView* DetayGorunumu() const { return detay_; }

  // The view choice rgtip with the three views, bound to list.
  static QComboBox* GorunumSecimi(TBelgeListesi* list, QWidget* parent);
  // The column both document windows show: "Görünüm" with rgtip above the list.
  static QVBoxLayout* GorunumluSutun(TBelgeListesi* list, QComboBox** rgtip, QWidget* parent);

  // The open dialog's filter: [Belge] "Izin Verilen Belge Turleri".
  static QString IzinVerilenTurler();

  // Copies source into folder under its own name; an existing file of that name is
  // replaced only after the user agrees. target gets the new path. False when the user
  // declined or the copy failed (shown).
  static bool Kopyala(const QString& source, const QString& folder, QString& target);

 signals:
  void Acilsin(const QString& path);

 private:
  QFileSystemModel* model_;
  QListView* liste_;
  QTreeView* detay_;
  QString kok_;
  int view_ = 0;
};
