// The partners import end to end: a file of three lines, one refused, read into the working
// table, its report registered and shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "details/registers/frmImportarSocios.h"
#include "platform/text/TextFile.h"
#include "printout/frmPreview.h"
#include "tests/details/RegistroPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Runs the partners import through its form as a user would and then reads the result from the
// labels, the working table, the spool and the report preview. The return has to be opened and the
// report folder set before the form loads, and the input file has to exist before its folder is
// chosen, since the file list is checked straight afterwards.
class ImportarSociosHumo : public test::RegistroPrueba {};

TEST_F(ImportarSociosHumo, ImportsTheValidLinesAndShowsTheReport) {
    DeclaracionAbierta();
    run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
    const std::filesystem::path carpeta = inst.Carpeta() / "entrada";
    std::filesystem::create_directories(carpeta);
    // The name is 0951, the return's RUC and "socios.txt", and the form must list exactly one file
    // under it.
    WriteLines(carpeta / ("0951" + std::string(kRuc) + "socios.txt"),
               {"1|1|40112233|Pérez Rojas Juan|15/03/1970||50|01/02/2001|",
                "2|6|20100070970|Inversiones Beta SA|||30.5|01/01/2005|",
                "7|1|4011|X||||||"});
    RegistrarForma<frmPreview>(run, "frmPreview");
    std::vector<std::string> vistos;
    // The preview is closed from here, and the entry it leaves in vistos proves the report was
    // shown once.
    inst.desk.OnModal("frmPreview", [&](Form& f) {
        vistos.push_back("preview");
        f.Unload();
    });
    Abrir<frmImportarSocios>("frmImportarSocios", 1, {"0"}, [&](frmImportarSocios& f) {
        f.DirDirectorio.Path = carpeta.string();
        ASSERT_EQ(f.flFiles.ListCount(), 1);
        f.cmdTransferir.UserClick();
        EXPECT_EQ(f.lblTransferidos.Caption.get(), "2  Registros Adicionados.");
        EXPECT_EQ(f.lblRechazados.Caption.get(), "1  Registros Rechazados.");
        EXPECT_EQ(f.sRegActuales, "2");
        f.cmCancelar.UserClick();
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Filas("SELECT count(*) FROM TMPF935SOCIOS"), 2);
    // The file's 1 is stored as '01' and the name in capitals, accent included.
    EXPECT_EQ(db().Scalar("SELECT des_nom_razon FROM TMPF935SOCIOS WHERE tipo_socio = '01'").Text(),
              "PÉREZ ROJAS JUAN");
    EXPECT_EQ(Filas("SELECT count(*) FROM SPOOL WHERE CodRep = 'RPJ047'"), 1);
    EXPECT_EQ(vistos, std::vector<std::string>{"preview"});
}

}  // namespace
}  // namespace qz
