#pragma once
// Keeps a grid's focused row and the current row of the model under it (a CurrentRowModel,
// directly or below proxies that keep its rows) one row in both directions: a row the user
// moves to becomes the model's current row, and a move of the model's own (a row saved into
// its place, a refresh, a delete, a command walking the rows) becomes the grid's focused and
// only highlighted row. While the rows themselves change, the view's passing moves are not
// handed down: the model tells where its row is once the change is over.
#include <QList>
#include <functional>
#include <QObject>
#include <QPointer>

class CurrentRowModel;
class GridRowModel;
class GridView;
class QAbstractItemModel;
class QAbstractProxyModel;

class CurrentRowLink : public QObject {
  Q_OBJECT
 public:
  CurrentRowLink(GridView* view, GridRowModel* rows, QObject* parent = nullptr);

  // The grid's model changes: attach gives the grid's rows the new model. A model without a
  // current row of its own is left alone.
  void setModel(QAbstractItemModel* model, const std::function<void()>& attach);
  // The view's focused row went to a row of the grid's model (-1: none or a group row).
  // False while the rows change, when the move is no news for the grid's listeners.
  bool viewMoved(int modelRow);
  // Puts the view on the model's current row when it is elsewhere.
  void follow();

 signals:
  // The model's row is in view already: news for the grid's listeners all the same.
  void followed(int modelRow);

 private:
  int toCurrent(int modelRow) const;
  int fromCurrent(int row) const;
  bool apart() const;

  GridView* view_;
  GridRowModel* rows_;
  QPointer<CurrentRowModel> current_;
  QList<QPointer<QAbstractProxyModel>> proxies_;  // the grid's model first
  QPointer<QAbstractItemModel> model_;
  int changing_ = 0;
  bool driving_ = false;
  bool following_ = false;
  bool followQueued_ = false;
};
