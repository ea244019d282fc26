// A return with every box, register, list, annex and assistant schedule filled with texts and
// amounts as long as the windows and the imports take them, printed to PDF without and with its
// annexes: no two words of a line overlap, no word crosses a frame line of its sheet (read from
// the markup file) or its page's edge, and every amount reads back whole. Pictures of the pages
// are kept in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtDesktop.h"
#include "platform/text/Fixed.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/FaltasPdf.h"
#include "tests/gui/PreviaEnQt.h"
#include "tests/platform/system/VirtualDisplay.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

// The longest amount a box takes.
const std::string kMonto12(12, '9');
// 45 characters of e-mail, the window's limit, stored 15 to a box.
const std::string kCorreo = "CONTABILIDAD.GENERAL.2010@EMPRESAEJEMPLO.COM.P";

// Boxes kept out of the amounts: the answers that choose the printed sections and the texts.
bool EsRespuesta(int casilla) {
    return casilla < 100 || casilla >= 800 || (casilla >= 200 && casilla < 300) || casilla == 137 ||
           (casilla >= 580 && casilla <= 582);
}

class TextosImpresos : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<test::VirtualDisplay>();
        if (!display_->Ok()) QZ_SIN_HERRAMIENTA() << "Xvfb is not available";
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is configured here";
        ImpresionPrueba::SetUp();
        Sembrar();
        previa_ = std::make_unique<test::PreviaEnQt>(run, inst.desk, display_->Name());
    }
    void TearDown() override { previa_.reset(); }

    void Sembrar() {
        std::map<std::string, std::string> casillas{{"461", "100000"},
                                                    {"819", "1"},
                                                    {"822", "1"},
                                                    {"815", "PEREZ"},
                                                    {"870", "1"},
                                                    {"580", kCorreo.substr(0, 15)},
                                                    {"581", kCorreo.substr(15, 15)},
                                                    {"582", kCorreo.substr(30)}};
        const auto forma = Forma();
        for (int c = 100; c < 800; ++c)
            if (forma->txtValor.Exists(c) && !EsRespuesta(c)) casillas[std::to_string(c)] = kMonto12;
        GrabarCasillas(casillas);

        // Every text column as wide as it is declared, every amount column of 12 digits.
        test::RegistrosImpresos tablas{{"F951DONAC", {}}};
        tablas.insert(tablas.end(), test::kAnexosImpresos.begin(), test::kAnexosImpresos.end());
        tablas.insert(tablas.end(), test::kListasImpresas.begin(), test::kListasImpresas.end());
        tablas.push_back({"F935NODOMIC", {}});
        tablas.push_back({"F935VEHIC", {{"cod_categ", "A3"}}});
        for (const auto& [tabla, fijas] : tablas) AlLimite(tabla, 60, fijas);
        // The fixed-asset schedules of boxes 317 and 328, every class.
        for (const char* casilla : {"317", "328"})
            for (int clase = 1; clase <= 9; ++clase)
                AlLimite(casilla[1] == '1' ? "F935MOV_IME" : "F935MOVDA_IME", 1,
                         {{"casilla", casilla}, {"claseact", std::to_string(clase)}});
        // The monthly schedules of boxes 126, 128, 130 and 131, each month.
        for (const char* tipo : {"4", "7", "8", "9"})
            for (int mes = 1; mes <= 16; ++mes) {
                const int ano = mes <= 12 ? 2010 : 2011, m = mes <= 12 ? mes : mes - 12;
                AlLimite("ACTA", 1,
                         {{"per_pag", std::to_string(ano) + (m < 10 ? "0" : "") + std::to_string(m)},
                          {"tipo_asist", tipo},
                          {"factor", 1}});
            }
    }

    // `n` rows whose texts of 12 characters or more fill their width (an import's field) with
    // digits, the row number at their end, and whose number columns hold 12 digits; the shorter
    // codes and the dates numbered by the row as LlenarFilas numbers them.
    void AlLimite(const std::string& tabla, int n, const std::map<std::string, Value>& fijas) {
        for (int i = 0; i < n; ++i) {
            std::map<std::string, Value> fila = fijas;
            for (const auto& f : db().Fields(tabla)) {
                const std::string c = UCase(f.name);
                bool fija = false;
                for (const auto& [nombre, v] : fijas) fija |= UCase(nombre) == c;
                if (fija || c == "TIP_DOC_D" || c == "DOC_ID_D" || c == "PERIODO" || c == "FORMULARIO" ||
                    c == "CORREL")
                    continue;
                const std::string numero = std::to_string(i + 1);
                if (f.type == FieldType::Double || f.type == FieldType::Currency)
                    fila[f.name] = Value(999999999999.0);
                else if (f.type == FieldType::Text && f.size >= 12)
                    fila[f.name] =
                        std::string(static_cast<std::size_t>(f.size) - numero.size(), '9') + numero;
                else if (f.type == FieldType::Text)
                    fila[f.name] = Right(std::to_string(100000 + i), f.size);
                else if (f.type == FieldType::Date)
                    fila[f.name] = Date{2010, 1 + i % 12, 1 + i % 28};
                else if (f.type == FieldType::Byte)
                    fila[f.name] = i % 200;
                else
                    fila[f.name] = i + 1;
            }
            Filas(tabla, 1, fila);
        }
    }

    // The printout written, then printed to PDF.
    std::filesystem::path ImprimirEnPdf(const std::string& nombre) {
        run.desktop = &inst.desk;
        Imprimir();
        run.desktop = &previa_->qt;
        return test::ImprimirEnPdf(run, run.gsNombreArchivo, nombre, avisos_);
    }

    std::filesystem::path carpeta_;
    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<test::PreviaEnQt> previa_;
    std::shared_ptr<std::vector<std::string>> avisos_;
};

TEST_F(TextosImpresos, NoWordOfTheReturnRunsIntoAnotherOrAcrossAFrameAndEveryAmountReadsWhole) {
    for (const bool anexos : {false, true}) {
        SCOPED_TRACE(anexos ? "with annexes" : "without annexes");
        run.gbConAnexos = anexos;
        const std::string nombre = anexos ? "declaracion_con_anexos" : "declaracion_sin_anexos";
        const auto pdf = ImprimirEnPdf(nombre);
        test::SinFaltas(pdf, Lineas());
        test::FotosPdf(pdf, carpeta_, "TextosImpresos_" + nombre);
    }
}

}  // namespace
}  // namespace qz
