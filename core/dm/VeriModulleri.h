#pragma once
// The program's data modules (FSDM and the desk's FDM) by name: the login translates them
// after the main form, and they have no window for FormBul to find.
#include <QList>
#include <QObject>

void VeriModuluKaydet(QObject* module);
// Registered modules still alive, in the order they registered.
QList<QObject*> VeriModulleri();
