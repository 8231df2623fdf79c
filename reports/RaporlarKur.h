#pragma once
// Installs the report library's services into the framework's Later() hooks. Called once
// by the program block and by the test support before anything reports.
void RaporlarKur();
