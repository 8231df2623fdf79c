#pragma once
// The data-source dialog and the creation of the setup database, as the data module and
// the schema routines call them. The dialog is TFDYSec (core/setup/DYSec.h); the setup
// database routines live in core/setup/KurulumVeritabani.cpp.
#include <QString>

class TNorvaneDB;
class EDatabaseError;

// Opens the data-source dialog TFDYSec modally; it sets the connection settings and may
// open DB itself. Returns the dialog's result.
int VeriKaynagiSec();
// While the dialog runs: the company connection's handler must not open it again.
bool VeriKaynagiAcik();
// The dialog until the company database db is connected, or the user leaves: closed
// without a connection, "Program Kapanacaktır ; Emin misiniz ?" is asked; yes ends the
// program (exit code 1, neden and the decision in the error log and on stderr) with the
// silent abort, no brings the dialog back. tryAgain, when given, may connect db from
// settings the dialog left behind; true when db can be opened from them now.
void VeriKaynagiSecVeyaCik(TNorvaneDB& db, const QString& neden, bool (*tryAgain)(TNorvaneDB&) = nullptr);
// The company database cannot be used at all (missing, damaged, locked, full, out of
// reach, not a company database): the start-up tells it once and offers another source.
bool SirketVeritabaniKullanilamaz(const EDatabaseError& e);
// A start-up failure reaches the user once: on stderr, in the error log and in one box.
void BaslangicHatasiniBildir(const QString& text);
// Prepares the language tables of the setup database (its error box ends the start-up).
void DilDeposunuHazirla();
// Creates the setup database DUDEREVIDO, and its tables.
void KurulumVeritabaniYarat();
void KurulumTabloModulu();
