#pragma once
// The data-source dialog and the creation of the setup database, as the data module and
// the schema routines call them. Until the dialog is written these do nothing, except
// that a data-source form registered under "TFDYSec" is opened.
class TNorvaneDB;

// Opens the data-source dialog TFDYSec modally; it sets the connection settings and may
// open DB itself.
void VeriKaynagiSec();
// Prepares the language tables of the setup database (its error box ends the start-up).
void DilDeposunuHazirla();
// Creates the setup database DUDEREVIDO, and its tables.
void KurulumVeritabaniYarat();
void KurulumTabloModulu();
