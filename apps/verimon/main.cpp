#include <iostream>

#include "common/Settings.h"

int main() {
    const std::string sysPath = qz::LeerIni("SysPath");
    std::cout << "verimon: program folder \"" << sysPath << "\", database \"" << qz::LeerIni("DBPath")
              << qz::LeerIni("DBName") << "\"; nothing more to do yet\n";
    return 0;
}
