// The console program: everything from the start-up to the last unload step
// lives in ConsoleApp.
#include "console/main/console_app.h"

int main(int argc, char* argv[])
{
    return vanta::runConsole(argc, argv);
}
