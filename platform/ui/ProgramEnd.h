#pragma once
// "The application terminates": code that wants the program to end asks here instead of
// exiting. The program block honours the request (it leaves the message loop, or never
// enters it when the request came during start-up) and every later start-up step checks
// it, so nothing runs after the decision; tests observe the request instead of losing
// their process.
#include <QString>

namespace ProgramEnd {
void request(const QString& reason = {});
bool requested();
QString reason();
// Clears the request (a test's fresh start).
void reset();
}  // namespace ProgramEnd
