#pragma once
// Several INI settings read in a row: while one of these lives, the defaults of keys an
// INI read found missing are written back once, when the outermost one ends (one save of
// the file, not one per key). A write through IniYaz in between writes them first; keys
// another writer added meanwhile are kept.
class IniVarsayilanKapsami {
 public:
  IniVarsayilanKapsami();
  ~IniVarsayilanKapsami();
  IniVarsayilanKapsami(const IniVarsayilanKapsami&) = delete;
  IniVarsayilanKapsami& operator=(const IniVarsayilanKapsami&) = delete;
};

// Writes the defaults held so far now (before a dialog that reads or writes the file).
void IniVarsayilanlariniSimdiYaz();
