#pragma once
// The install functions of the libraries above core, called once by the program block
// and by the test support: each fills its Later() hooks (FormsKur(), RaporlarKur(), ...).
#include <QStringList>

void KutuphaneleriKur();
// The libraries the program links ("core", "forms", "reports", ...), from the build.
QStringList BagliKutuphaneler();
