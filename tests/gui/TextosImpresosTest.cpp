// A return with every box, register, list, annex and assistant schedule filled with texts and
// amounts as long as the windows and the imports take them, printed to PDF without and with its
// annexes: no two words of a line overlap, no word crosses a frame line of its sheet (read from
// the markup file) or its page's edge, and every amount reads back whole. Pictures of the pages
// are kept in the test's working folder of the build.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QProcess>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/QtCanvas.h"
#include "gui/QtDesktop.h"
#include "platform/text/Fixed.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"
#include "tests/gui/PaginasPdf.h"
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

// A vertical frame side of a sheet, in points of its page.
struct Lado {
    double x, arriba, abajo;
};
// Where a text of the markup starts its letters and the height of its line, in points.
struct Inicio {
    double x, arriba, abajo;
};
struct Hoja {
    std::vector<Lado> lados;
    std::vector<Inicio> inicios;
    std::vector<std::string> montos;  // the amounts written on it
};

bool EsMonto(const std::string& t) {
    int digitos = 0;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digitos;
        else if (c != ',' && c != '.' && c != '(' && c != ')' && c != '-')
            return false;
    }
    return digitos >= 4;
}

class TextosImpresos : public test::ImpresionPrueba {
  protected:
    void SetUp() override {
        carpeta_ = std::filesystem::current_path();
        display_ = std::make_unique<test::VirtualDisplay>();
        if (!display_->Ok()) GTEST_SKIP() << "Xvfb is not available";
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

    // The printout written, then printed where no printer is configured: its PDF, whose path
    // the user is told.
    std::filesystem::path ImprimirEnPdf(const std::string& nombre) {
        run.desktop = &inst.desk;
        Imprimir();
        run.desktop = &previa_->qt;
        const auto pdf = std::filesystem::path(run.gsRutaRpt) / (nombre + ".pdf");
        run.printer = [pdf]() -> std::unique_ptr<Canvas> { return QtCanvas::ForPrinter(pdf.string()); };
        if (!avisos_) avisos_ = test::AnotarMensajes();
        avisos_->clear();
        {
            frmPreview vista(run);
            vista.pDesencripta(run.gsNombreArchivo, "IMPRIMIR");
        }
        EXPECT_EQ(*avisos_,
                  std::vector<std::string>{
                      "No hay impresora configurada. El reporte se guardó en el archivo:\n" + pdf.string()});
        return pdf;
    }

    // The frame sides and amounts of each sheet of the markup file, in points of their page of
    // `texto` (a sheet wider or taller than its page is drawn smaller, as the preview draws it).
    std::map<int, Hoja> Hojas(const test::TextoPdf& texto) const {
        struct Marcado {
            std::vector<std::array<double, 4>> cuadros;
            std::vector<Inicio> inicios;  // in twips
            double derecha = 0, abajo = 0;
            std::vector<std::string> montos;
        };
        std::map<int, Marcado> marcas;
        for (const std::string& l : Lineas()) {
            const std::vector<std::string> c = Split(l, "|");
            if (l.starts_with("pCuadro|") && c.size() >= 6) {
                Marcado& m = marcas[std::stoi(c[5])];
                const std::array<double, 4> q{Val(c[1]), Val(c[2]), Val(c[3]), Val(c[4])};
                m.cuadros.push_back(q);
                m.derecha = std::max({m.derecha, q[0], q[2]});
                m.abajo = std::max({m.abajo, q[1], q[3]});
            } else if (l.starts_with("pPos|") && c.size() >= 7) {
                Marcado& m = marcas[std::stoi(c[6])];
                m.derecha = std::max(m.derecha, Val(c[1]));
                m.abajo = std::max(m.abajo, Val(c[2]) + Val(c[5]) * 20 * 1.15);
                if (EsMonto(Trim(c[3]))) m.montos.push_back(Trim(c[3]));
                const std::size_t blancos = c[3].find_first_not_of(' ');
                if (blancos != std::string::npos)
                    m.inicios.push_back({Val(c[1]) + static_cast<double>(blancos) * Val(c[5]) * 12, Val(c[2]),
                                         Val(c[2]) + Val(c[5]) * 20 * 1.15});
            }
        }
        std::map<int, Hoja> hojas;
        for (const auto& [hoja, m] : marcas) {
            if (hoja < 0 || hoja >= static_cast<int>(texto.paginas.size())) continue;
            const test::PaginaPdf& pagina = texto.paginas[static_cast<std::size_t>(hoja)];
            const double ancho = pagina.ancho * 20, alto = pagina.alto * 20;
            double escala = 1;
            if (m.derecha > ancho) escala = (ancho - 150) / m.derecha;
            if (m.abajo > alto) escala = std::min(escala, (alto - 150) / m.abajo);
            Hoja& h = hojas[hoja + 1];
            h.montos = m.montos;
            for (const Inicio& i : m.inicios)
                h.inicios.push_back({i.x * escala / 20, i.arriba * escala / 20, i.abajo * escala / 20});
            for (const auto& q : m.cuadros) {
                const double arriba = std::min(q[1], q[3]) * escala / 20,
                             abajo = std::max(q[1], q[3]) * escala / 20;
                for (double x : {q[0], q[2]}) h.lados.push_back({x * escala / 20, arriba, abajo});
            }
        }
        return hojas;
    }

    // What the PDF shows wrong: words that overlap on a line, words across a frame side or the
    // page's edge, amounts that do not read back whole.
    std::vector<std::string> Faltas(const std::filesystem::path& pdf) {
        const test::TextoPdf texto = test::PalabrasPdf(pdf);
        if (!texto.leido) return {"pdftotext (poppler-utils) could not read " + pdf.string()};
        std::vector<std::string> faltas = test::PalabrasFuera(texto);
        const std::map<int, Hoja> hojas = Hojas(texto);
        std::map<int, std::vector<test::PalabraPdf>> paginas;
        for (const test::PalabraPdf& p : texto.palabras) paginas[p.pagina].push_back(p);
        auto donde = [](const test::PalabraPdf& p) {
            return "page " + std::to_string(p.pagina) + ": \"" + p.texto + "\" " + std::to_string(p.xMin) +
                   ".." + std::to_string(p.xMax) + " at " + std::to_string(p.yMin);
        };
        constexpr double kTolerancia = 0.3;  // points
        for (auto& [pagina, palabras] : paginas) {
            std::sort(palabras.begin(), palabras.end(),
                      [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
            for (std::size_t i = 0; i < palabras.size(); ++i) {
                const test::PalabraPdf& a = palabras[i];
                const double medio = (a.yMin + a.yMax) / 2;
                for (std::size_t j = i + 1; j < palabras.size() && palabras[j].xMin < a.xMax - kTolerancia;
                     ++j) {
                    const test::PalabraPdf& b = palabras[j];
                    if (b.yMin < medio && medio < b.yMax)
                        faltas.push_back(donde(a) + " overlaps \"" + b.texto + "\"");
                }
                const auto h = hojas.find(pagina);
                if (h == hojas.end()) continue;
                for (const Lado& l : h->second.lados)
                    if (l.arriba < medio && medio < l.abajo && a.xMin + kTolerancia < l.x &&
                        l.x < a.xMax - kTolerancia)
                        faltas.push_back(donde(a) + " crosses the frame line at x " + std::to_string(l.x));
            }
        }
        for (const auto& [pagina, hoja] : hojas)
            for (const std::string& monto : hoja.montos) {
                const auto& palabras = paginas[pagina];
                if (std::none_of(palabras.begin(), palabras.end(),
                                 [&](const auto& p) { return p.texto == monto; }))
                    faltas.push_back("page " + std::to_string(pagina) + ": the amount " + monto +
                                     " is not read whole");
            }
        return faltas;
    }

    // Pictures of the PDF's pages, and the PDF, in the working folder.
    void Fotos(const std::filesystem::path& pdf, const std::string& prefijo) {
        std::filesystem::copy_file(pdf, carpeta_ / (prefijo + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"),
                                             QStringLiteral("-png"), QString::fromStdString(pdf.string()),
                                             QString::fromStdString((carpeta_ / prefijo).string())});
        EXPECT_TRUE(p.waitForFinished(120000));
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
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::vector<std::string> faltas = Faltas(pdf);
        std::string lista;
        for (std::size_t i = 0; i < faltas.size() && i < 40; ++i) lista += faltas[i] + "\n";
        EXPECT_TRUE(faltas.empty()) << faltas.size() << " faults, the first:\n" << lista;
        Fotos(pdf, "TextosImpresos_" + nombre);
    }
}

}  // namespace
}  // namespace qz
