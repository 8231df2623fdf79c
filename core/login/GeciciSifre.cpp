/*
 * Holds the single definition of the string declared in the header.
 */
#include "core/login/GeciciSifre.h"

QString GeciciSifre;
