#pragma once
// The login's temporary password (a setting of the installation, set by the login): a
// login with it forces a password change, and the change refuses it as the new password.
// Empty until the login has set it.
#include <QString>

extern QString GeciciSifre;
