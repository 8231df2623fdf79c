#pragma once
// Opening a form that comes with another part of the program: through the form registry,
// or the message that it is not in this program when its form is not registered.
#include <QString>

class QObject;

void FormAcYoksaSoyle(const QString& formClass, const QString& what, int mode = 0, const QString& filter = {},
                      QObject* sender = nullptr);
// Modal; 0 when the form is not there.
int FormModalAcYoksaSoyle(const QString& formClass, const QString& what, QObject* sender = nullptr);
// The configuration editor's condition for the sections of a form caption.
QString FormParametreFiltresi(const QString& caption);
