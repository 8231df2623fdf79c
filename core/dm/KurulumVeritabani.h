#pragma once
// Whether the setup database (DUDEREVIDO) can be used. Features that the family gives to
// "SQL Server mode" because the setup database exists there (the language list of the
// login, ...) ask this instead: on SQL Server it is there, on SQLite when its file lies
// beside the company file.
bool KurulumVeritabaniKullanilir();
