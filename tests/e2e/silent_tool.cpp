// A report tool that never writes a report: keeps hwcheck holding at 80.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
