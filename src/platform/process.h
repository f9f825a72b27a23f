// The program's own command line, the same on every system.
//
// Utf8Arguments replaces argc and argv, as main received them, with the command line in UTF-8
// where the system hands main another encoding (Windows: the command line as the system holds
// it, in UTF-16); elsewhere it leaves them as they are. Call it once, first thing in main; the
// strings live until the program ends. Raises nothing.
#pragma once

void Utf8Arguments(int& argc, char**& argv);
