// Alarmpane <list file> <language value>
// Started by Watchpost for each report; shows the list and ends when its one
// dialog closes.
#include "watch/alarmpane/alarm_window.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // takes Qt's own options out of argv
    const std::vector<std::string> params(argv + 1, argv + argc);
    alarmpane::AlarmDialog dialog(alarmpane::parseArguments(params));
    dialog.exec();
    return 0;
}
