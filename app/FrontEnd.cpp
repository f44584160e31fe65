// Until the drawing front end lands: no window, no screenshots.
#include <iostream>

#include "app/App.h"

namespace qb {

void InstallFrontEnd(AppContext&, bool) {}

int RunWindow(AppContext&) {
    std::cerr << "quizbox: window mode is not available in this build\n";
    return 2;
}

}  // namespace qb
