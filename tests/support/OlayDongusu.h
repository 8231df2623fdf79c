#pragma once
// Once an earlier test's program end has reached QCoreApplication::exit, every event loop
// of this thread returns at once until the main loop has run. A test whose work waits in
// a loop (a job, a network call) clears such an exit first.

// True when an event loop of this thread runs.
bool OlayDongusuCalisiyor();
// Runs one turn of the main loop when an exit is pending; true once loops run again.
bool BekleyenCikisiTemizle();
