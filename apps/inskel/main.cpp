#include <iostream>

#include "common/Settings.h"

int main() {
    // Inskel opens SysPath followed by DBName.
    const std::string sysPath = qz::LeerIni("SysPath");
    std::cout << "inskel: database \"" << sysPath << qz::LeerIni("DBName")
              << "\"; nothing more to do yet\n";
    return 0;
}
