#pragma once
// Installs the standard forms' services into the framework's Later() hooks. Called once
// by the program block and by the test support, before the report library's install.
void FormlarKur();
