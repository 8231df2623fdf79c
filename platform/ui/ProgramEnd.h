#pragma once
// "The application terminates": code that wants the program to end asks here instead of
// exiting. The program block honours the request (it leaves the message loop, or never
// enters it when the request came during start-up) and every later start-up step checks
// it, so nothing runs after the decision; tests observe the request instead of losing
// their process.
#include <QString>

namespace ProgramEnd {
void request(const QString& reason = {});
// The same with the code the process ends with (non-zero: the program could not work).
void request(const QString& reason, int exitCode);
bool requested();
QString reason();
// The code of the first request; 0 when none was given.
int exitCode();
// Clears the request (a test's fresh start).
void reset();
// The program's message loop (QApplication::exec). A request leaves only this loop, with
// every loop nested in it; outside it (start-up, tests) a request is only recorded, so no
// later event loop of the process is cut short by it.
int runMessageLoop();
}  // namespace ProgramEnd
