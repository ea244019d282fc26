// Test helper: a stored return (boxes through the return form's GrabarCasilla, detail rows of
// any table, saved or sent) of the demo installation, the run state of its printout, and the
// lines and bytes of the files the printout writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Database.h"
#include "platform/text/Fixed.h"
#include "platform/text/TextFile.h"
#include "printout/Reporte.h"
#include "tests/printout/FilasDetalle.h"
#include "tests/printout/ImpresionBytes.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz::test {

class ImpresionPrueba : public DeclaracionPrueba {
  protected:
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        run.gsRutaRpt = (inst.Carpeta() / "RPT").string();
        run.gsRuc = kRuc;
        run.gsRazonSocial = kRazon;
        run.gsNombreArchivo = "00000001.PRN";
        run.gbImprimirEnviadas = false;
        run.gbConAnexos = false;
    }

    // Boxes of the saved return as the return form stores them.
    void GrabarCasillas(const std::map<std::string, std::string>& valores, const std::string& ruc = kRuc) {
        auto f = Forma(ruc);
        for (const auto& [casilla, valor] : valores)
            ASSERT_TRUE(f->GrabarCasilla(casilla, valor, ruc, "2010"));
    }
    // The saved boxes of the taxpayer copied as the sent return `correl`, with its header.
    void Enviar(const std::string& correl, const Value& norden = Value::Null(),
                const std::string& ruc = kRuc) {
        Cabecera(ruc, "123456", correl);
        db().Execute("UPDATE HCAB SET NORDEN = ? WHERE DOC_ID_D = ? AND CORREL = ?", {norden, ruc, correl});
        db().Execute(
            "INSERT INTO HDET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, CASILLA, i_valor, "
            "idcasilla, "
            "estado, cNumero) SELECT TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, ?, CASILLA, i_valor, "
            "idcasilla, 0, "
            "cNumero FROM DET WHERE DOC_ID_D = ?",
            {correl, ruc});
    }
    void BorrarCasillas(const std::string& ruc = kRuc) {
        db().Execute("DELETE FROM DET WHERE DOC_ID_D = ?", {ruc});
    }

    // `n` rows of the return in a table (the sent copy when `correl` is given): the given
    // columns, and every other one filled so that no two rows share a key.
    void Filas(const std::string& tabla, int n, const std::map<std::string, Value>& fijas = {},
               const std::string& correl = {}, const std::string& ruc = kRuc) {
        LlenarFilas(db(), tabla, n, fijas, ruc, correl);
    }

    // Prints the return with those sections; any message box fails the test.
    void Imprimir(const TablaSecciones& secciones = SeccionesDeclaracion()) {
        const std::size_t antes = inst.desk.Messages().size();
        ImprimeReporte(run, secciones);
        for (std::size_t i = antes; i < inst.desk.Messages().size(); ++i)
            ADD_FAILURE() << inst.desk.Messages()[i].text;
    }
    static std::vector<std::string> Golden(const std::string& nombre) {
        return ReadLines(std::filesystem::path(QZ_TEST_DATA) / "printout" / "golden" / nombre).value();
    }
    // The sheets in the file (one more than its page breaks) and the count of its nHojas tag (-1
    // without one).
    int HojasEnArchivo() const {
        int saltos = 0;
        for (const std::string& l : Lineas()) saltos += l == "pNuevaHoja";
        return saltos + 1;
    }
    int EtiquetaHojas() const {
        for (const std::string& l : Lineas())
            if (l.starts_with("<!nHojas!>")) return std::stoi(l.substr(10));
        return -1;
    }

    // The text written at (x, y) on the sheet, or nothing.
    std::optional<std::string> Texto(int x, int y, int hoja) const {
        const std::string inicio = "pPos|" + std::to_string(x) + "|" + std::to_string(y) + "|";
        const std::string fin = "|" + std::to_string(hoja) + "|";
        for (const std::string& l : Lineas())
            if (l.starts_with(inicio) && l.ends_with(fin)) return Split(l, "|")[3];
        return std::nullopt;
    }
    // The lines that begin so.
    int Cuenta(std::string_view inicio) const {
        int n = 0;
        for (const std::string& l : Lineas()) n += l.starts_with(inicio);
        return n;
    }
    // The lines of the sheets from `desde` to `hasta`, from the page break that opens the first,
    // tags aside; compared with a golden file line by line, so that a difference shows where.
    std::vector<std::string> Hojas(int desde, int hasta) const {
        std::vector<std::string> salida;
        int saltos = 0;
        for (const std::string& l : Lineas()) {
            if (l.starts_with("<!")) continue;
            if (l == "pNuevaHoja" && ++saltos > hasta) break;
            if (saltos >= desde) salida.push_back(l);
        }
        return salida;
    }
    void Compara(int desde, int hasta, const std::string& golden) const {
        const auto lineas = Hojas(desde, hasta);
        const auto esperadas = Golden(golden);
        EXPECT_EQ(lineas.size(), esperadas.size());
        for (std::size_t i = 0; i < std::min(lineas.size(), esperadas.size()); ++i)
            EXPECT_EQ(lineas[i], esperadas[i]) << golden << " line " << i + 1;
    }

    std::filesystem::path Archivo(const std::string& nombre = {}) const {
        return std::filesystem::path(run.gsRutaRpt) / (nombre.empty() ? run.gsNombreArchivo : nombre);
    }
    std::vector<std::string> Lineas(const std::string& nombre = {}) const {
        return ReadLines(Archivo(nombre)).value_or(std::vector<std::string>{});
    }
};

}  // namespace qz::test
