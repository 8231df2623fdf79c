#pragma once
// Installs the services library (web-service clients, FTP transfer of report files) into
// the framework's Later() hooks.
// Called once by the program block and by the test support.
void ServislerKur();
