#pragma once
// Installs the report definition tool into the framework's Later() hooks. Called once by
// the program block and by the test support; the tool runs inside the program.
void RaporAraciKur();
