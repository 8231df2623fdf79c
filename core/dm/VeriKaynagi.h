#pragma once
// The data-source dialog and the creation of the setup database, as the data module and
// the schema routines call them. The dialog is TFDYSec (core/setup/DYSec.h); the setup
// database routines live in core/setup/KurulumVeritabani.cpp.
class TNorvaneDB;

// Opens the data-source dialog TFDYSec modally; it sets the connection settings and may
// open DB itself.
void VeriKaynagiSec();
// Prepares the language tables of the setup database (its error box ends the start-up).
void DilDeposunuHazirla();
// Creates the setup database DUDEREVIDO, and its tables.
void KurulumVeritabaniYarat();
void KurulumTabloModulu();
