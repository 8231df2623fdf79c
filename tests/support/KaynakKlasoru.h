#pragma once
// The checkout the tests were built from (scripts and sample files of the tests). One file
// holds the path, so no other object's compile line names the folder and a build in another
// folder reuses the compiler cache.
#include <QString>

QString KaynakKlasoru();
