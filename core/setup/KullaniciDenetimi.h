#pragma once
// After the company database changed under a logged-in user: is the same user, with the
// same password, in the new database?
#include <QString>

// Looks the user of FSDM up in [USER] of DB by exactly its code. A row whose stored
// password matches the one of the login refreshes the user's group (the code when empty),
// name, level, user id (also the connection's), and branch, and gives true. No such row,
// no USER table, or another password gives false and changes nothing. A query that fails
// raises.
bool KullaniciYenidenDenetle();
// The password stored in the new database matches the one stored where the user logged in
// (UserSifre): the same stored text, or one a digest that the other, a clear password,
// verifies. A missing password never matches a password.
bool KayitliSifrelerUyar(const QString& stored, const QString& loginStored);
