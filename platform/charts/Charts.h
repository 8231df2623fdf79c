#pragma once
// Qt Charts, and the OpenGL libraries it brings, are loaded only when a chart is first
// drawn: the Qt Charts code lives in a module of our own (libgisemo_charts.so, built from
// module/) opened then. What the callers need of a chart goes through the small interface
// below; the module links nothing of ours, only Qt.
#include <QLocale>
#include <QStringList>
#include <memory>

#include "platform/charts/Canvas.h"

class QWidget;

namespace Charts {

inline constexpr char kModuleFile[] = "libgisemo_charts.so";

class Module {
 public:
  virtual ~Module() = default;
  // Numbers on axes, bars and slices are written in `numbers` (the desk's locale). The
  // view is a child of parent and belongs to the caller: kept in a member of parent (or of
  // a widget above it), it goes with the members, before parent deletes its children.
  virtual std::unique_ptr<Canvas> newCanvas(QWidget* parent, const QLocale& numbers) = 0;
};

// The module, opened on the first call from beside the program or from the build folder;
// raises EError naming it when it cannot be opened.
Module& module();
// Opens the module from the first of the files that exists (for tests of the failure).
Module& moduleFrom(const QStringList& files);

}  // namespace Charts

// The module's one exported function.
extern "C" Charts::Module* gisemo_charts_module();
