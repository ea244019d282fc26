#include "shell/RunState.h"

#include <filesystem>
#include <system_error>

#include "common/Settings.h"
#include "platform/data/Database.h"
#include "platform/forms/Form.h"
#include "platform/print/Canvas.h"
#include "platform/system/DatabaseLock.h"
#include "platform/text/TextFile.h"

namespace qz {

std::string& DistributionTable::operator()(int row, int column) {
    return cells_.at(static_cast<std::size_t>((row - kFirstRow) * 11 + (column - kFirstColumn)));
}

const std::string& DistributionTable::operator()(int row, int column) const {
    return cells_.at(static_cast<std::size_t>((row - kFirstRow) * 11 + (column - kFirstColumn)));
}

void DistributionTable::Clear() {
    for (auto& cell : cells_) cell.clear();
}

RunState::RunState() = default;
RunState::~RunState() {
    // The connection goes before the lock: closing the lock's descriptor of the file would end
    // the connection's own locks on it.
    gdbBase.reset();
}

RunState& App() {
    static RunState state;
    return state;
}

void LeerConfiguracion(RunState& run) {
    run.gsSysPath = LeerIni("SysPath");
    // A SysPath that names no folder leaves the current folder as it is; the connection
    // that follows reports the missing database.
    std::error_code ignored;
    if (!run.gsSysPath.empty()) std::filesystem::current_path(run.gsSysPath, ignored);
    run.gsRutaTmp = run.gsSysPath + "TMP/";
    const std::string dbPath = LeerIni("DBPath");
    const std::string dbName = LeerIni("DBName");
    run.gsBaseDatos = dbPath + dbName;
    run.gsRutaRpt = run.gsSysPath + "RPT";
    run.gsSysUser = LeerIni("SysUser");
    // What a program killed while it wrote left aside there goes; a live writer's file stays.
    RemoveLeftAsideFiles(run.gsRutaRpt);
    RemoveLeftAsideFiles(run.gsRutaTmp);
}

std::string ArchivoPdf(const std::string& carpeta, const std::string& impreso) {
    std::string nombre = std::filesystem::path(impreso).stem().string();
    if (nombre.empty()) nombre = "QZ900";
    std::filesystem::path pdf = std::filesystem::path(carpeta) / (nombre + ".pdf");
    // Any entry holds its name, a link that points nowhere too.
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(pdf, ec)); ++n)
        pdf = std::filesystem::path(carpeta) / (nombre + "_" + std::to_string(n) + ".pdf");
    return pdf.string();
}

}  // namespace qz
