/*
 * Builds a throwaway installation by running the make-installation script, and turns field lists
 * into strings that tests can compare. The constructor saves QZ900_INI_DIR and points it at the
 * new folder; the destructor restores it and then deletes the folder. That variable belongs to the
 * whole process, so overlapping instances must end in reverse order of creation.
 */
#include "InstalacionPrueba.h"

#include <cstdlib>
#include <fstream>

#include "installer/Inskel.h"

namespace qz::test {

namespace fs = std::filesystem;

std::vector<std::string> Describir(const std::vector<FieldInfo>& campos) {
    std::vector<std::string> r;
    for (const auto& f : campos) {
        std::string d = f.name + " " + std::to_string(static_cast<int>(f.type));
        if (f.type == FieldType::Text) d += "(" + std::to_string(f.size) + ")";
        if (f.required) d += " required";
        r.push_back(d);
    }
    return r;
}

Instalacion::Instalacion() {
    std::string plantilla = (fs::temp_directory_path() / "inskel-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so raiz_ can be set from it only afterwards.
    if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
    raiz_ = plantilla;
    carpeta_ = raiz_ / "inst";
    const std::string orden = "QZ_RUN_INSKEL=0 bash '" + std::string(QZ_SOURCE_DIR) +
                              "/install/make-installation' '" + carpeta_.string() + "' >/dev/null";
    // If this throws, the destructor will not run, so the environment must not be touched before
    // this point.
    if (std::system(orden.c_str()) != 0) throw std::runtime_error("make-installation failed");
    if (const char* v = std::getenv("QZ900_INI_DIR")) {
        habiaIni_ = true;
        iniAnterior_ = v;
    }
    setenv("QZ900_INI_DIR", carpeta_.c_str(), 1);
}

Instalacion::~Instalacion() {
    if (habiaIni_) {
        setenv("QZ900_INI_DIR", iniAnterior_.c_str(), 1);
    } else {
        unsetenv("QZ900_INI_DIR");
    }
    std::error_code ec;
    fs::remove_all(raiz_, ec);
}

void Instalacion::EscribirIni(const std::vector<std::string>& lineas) const {
    std::ofstream f(Ini(), std::ios::binary | std::ios::trunc);
    f << "[Options]\r\n";
    for (const auto& l : lineas) f << l << "\r\n";
}

int Instalacion::Ejecutar(DesktopGrabador& desktop) const {
    return EjecutarInskel(desktop);
}

}  // namespace qz::test
