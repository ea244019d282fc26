#include <iostream>

#include "shell/RunState.h"

int main() {
    qz::RunState& run = qz::App();
    qz::LeerConfiguracion(run);
    std::cout << "dorvane: database " << run.gsBaseDatos << ", user \"" << run.gsSysUser
              << "\"; the main window comes next\n";
    return 0;
}
