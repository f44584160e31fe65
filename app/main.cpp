// quizbox: the game in a window, or headless under the scenario driver.
#include "app/App.h"

int main(int argc, char** argv) {
    return qb::RunApp(argc, argv, [](qb::Engine&, qb::AppContext&) {});
}
