#include "platform/ui/DialogHost.h"

#include "platform/ui/RealDialogHost.h"

#include <QDialog>
#include <QMessageBox>

namespace {
RealDialogHost g_real;
DialogHost* g_host = nullptr;
}  // namespace

DialogHost& DialogHost::instance() { return g_host ? *g_host : g_real; }

void DialogHost::install(DialogHost* host) { g_host = host; }

QString DialogHost::describe(const QDialog* dlg) {
  const QVariant t = dlg->property("hostText");
  if (t.isValid()) return t.toString();
  if (auto* mb = qobject_cast<const QMessageBox*>(dlg)) return mb->text();
  return dlg->windowTitle();
}

int RealDialogHost::exec(QDialog* dlg) { return dlg->exec(); }
