// The report driver and the section sequencer of a stored return, with sections that record
// their calls: call order by box 870 and the counters, the file's frame, the sheet total, and
// failures inside and around the body.
#include "printout/Reporte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/DbError.h"
#include "platform/forms/Constants.h"
#include "shell/Despachador.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Same order as the entries of the section table, because Grabadoras uses one index for both. A
// missing name would leave a null pointer for std::string.
constexpr const char* kNombres[kCuantasSecciones] = {
    "Hoja1",        "Hoja2",       "Hoja3",         "Identificacion",    "InformacionComplementaria",
    "Asistentes",   "Asistente",   "AnexoCasilla",  "ListaCasilla",      "AnexoHidrocarburos",
    "AnexoMineria", "AdicionesMH", "DeduccionesMH", "DistribucionLegal", "OtrasAdicDeduc"};

// Replaces the real sections with recorders, so these tests see which sections the driver calls
// and in what order, apart from what the sections print.
class Driver : public test::ImpresionPrueba {
  protected:
    // Sections that record their calls, with the given ones in their place.
    TablaSecciones Grabadoras(std::map<Seccion, ImpresorSeccion> propias = {}) {
        TablaSecciones t;
        // A recorder notes its name, with the box number only when it is not zero: Asistente
        // called with 317 gives "Asistente(317)", Hoja1 with 0 gives "Hoja1". It captures the
        // fixture, so the table must not outlive the test.
        for (std::size_t i = 0; i < kCuantasSecciones; ++i)
            t[i] = [this, i](Reporte&, std::int16_t c) {
                llamadas.push_back(std::string(kNombres[i]) + (c ? "(" + std::to_string(c) + ")" : ""));
            };
        // A given section takes the recorder's place, so its own call does not appear in
        // `llamadas`.
        for (auto& [s, f] : propias) t[static_cast<std::size_t>(s)] = f;
        return t;
    }
    // The messages shown from now on.
    std::vector<MessageBoxRecord> Mensajes(const std::function<void()>& accion) {
        // The desktop keeps its messages from earlier actions, so the count taken here marks where
        // the new ones start. Unqueued OK boxes are allowed just while the action runs.
        const std::size_t antes = inst.desk.Messages().size();
        inst.desk.AllowUnqueuedOkOnly();
        accion();
        inst.desk.AllowUnqueuedOkOnly(false);
        return {inst.desk.Messages().begin() + static_cast<std::ptrdiff_t>(antes),
                inst.desk.Messages().end()};
    }

    // Grows over all the printouts of a test; one that prints again and compares has to clear it
    // first.
    std::vector<std::string> llamadas;
};

const std::vector<std::string> kDeclaracion = {"Hoja1", "Hoja2", "Hoja3", "Identificacion",
                                               "InformacionComplementaria"};

// Takes `a` by value, so kDeclaracion stays as it is when it is passed in.
std::vector<std::string> Mas(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Driver, WithoutAnnexesOnlyTheReturnsSectionsRun) {
    // Annex rows exist, but SetUp leaves gbConAnexos off, so they must cause no call.
    Filas("F941HIDROCAR", 2);
    ImprimeReporte(run, Grabadoras());
    EXPECT_EQ(llamadas, kDeclaracion);
}

TEST_F(Driver, WithAnnexesTheCallsFollowTheChartOfBox870AndTheCounters) {
    // 303 is stored before 301 and must still be called after it. 301 and 303 belong to chart "1",
    // 362 and 408 to chart "2", so each chart must leave out the other's pair.
    Filas("F935CASEF", 1, {{"Casilla", "303"}});
    Filas("F935CASEF", 1, {{"Casilla", "301"}});
    Filas("F935CASEF", 1, {{"Casilla", "362"}});
    Filas("F935CASEF", 1, {{"Casilla", "408"}});
    Filas("F935RTAFTEEXT", 1, {{"casilla", 123}});
    Filas("F951CREDITOS", 1, {{"casilla", "125"}});
    Filas("F941HIDROCAR", 1);
    Filas("F943ADMINH", 1);
    Filas("F941DISLEG", 1);
    Filas("F943OTRAS", 1);
    run.gbConAnexos = true;

    // Chart "1" calls assistants 317 and 328 where the other calls 380 to 383. The mining annex
    // and the deductions have no rows yet and must be absent.
    GrabarCasillas({{"870", "1"}});
    ImprimeReporte(run, Grabadoras());
    EXPECT_EQ(llamadas,
              Mas(kDeclaracion, {"Asistentes", "Asistente(317)", "Asistente(328)", "Asistente(126)",
                                 "Asistente(128)", "Asistente(131)", "AnexoCasilla(301)", "AnexoCasilla(303)",
                                 "ListaCasilla(123)", "ListaCasilla(125)", "AnexoHidrocarburos",
                                 "AdicionesMH", "DistribucionLegal", "OtrasAdicDeduc"}));

    // An empty box 870 must give the same calls as "2".
    for (const char* plan : {"2", ""}) {
        SCOPED_TRACE(plan);
        llamadas.clear();
        db().Execute("UPDATE DET SET i_valor = ? WHERE CASILLA = '870'", {std::string(plan)});
        // These three rows bring in the sections that were absent above. The credits of 136 must
        // come before those of 125, so the order of the lists is not the numeric one.
        Filas("F951CREDITOS", 1, {{"casilla", "136"}});
        Filas("F941MINERIA", 1);
        Filas("F943DEMINH", 1);
        ImprimeReporte(run, Grabadoras());
        EXPECT_EQ(
            llamadas,
            Mas(kDeclaracion, {"Asistentes", "Asistente(380)", "Asistente(381)", "Asistente(382)",
                               "Asistente(383)", "Asistente(126)", "Asistente(128)", "Asistente(131)",
                               "AnexoCasilla(362)", "AnexoCasilla(408)", "ListaCasilla(123)",
                               "ListaCasilla(136)", "ListaCasilla(125)", "AnexoHidrocarburos", "AnexoMineria",
                               "AdicionesMH", "DeduccionesMH", "DistribucionLegal", "OtrasAdicDeduc"}));
        // Returns the tables to what they were, so that both passes start from the same rows.
        db().Execute("DELETE FROM F951CREDITOS WHERE casilla = '136'");
        db().Execute("DELETE FROM F941MINERIA");
        db().Execute("DELETE FROM F943DEMINH");
    }
}

TEST_F(Driver, TheAnnexesBeginOnANewPortraitSheetAfterTheReturnsLastSheet) {
    run.gbConAnexos = true;
    GrabarCasillas({{"870", "1"}});
    // Stays at -1 if the section is never called, which no real sheet number equals.
    int hojaAsistentes = -1;
    // Three new sheets take the return to sheet 3. The driver then opens sheet 4 for the annexes
    // before it calls their first section, so that section can write on giHoja without a break of
    // its own.
    ImprimeReporte(run, Grabadoras({{Seccion::InformacionComplementaria,
                                     [](Reporte& r, std::int16_t) {
                                         for (int i = 0; i < 3; ++i)
                                             r.escritor.ImprimePos(1, 1, "x", false, 8, r.NuevaHoja());
                                     }},
                                    {Seccion::AsistentesCasillas, [&](Reporte& r, std::int16_t) {
                                         hojaAsistentes = r.run.giHoja;
                                         r.escritor.ImprimePos(2, 2, "asistente", false, 8, r.run.giHoja);
                                     }}}));
    EXPECT_EQ(hojaAsistentes, 4);
    // The orientation tag comes after the page break, on the sheet it applies to. The total says
    // 16 although five sheets were written, because the counted total is the larger.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{
                            "<!font!>Courier New<!/font!>", "pNuevaHoja", "pPos|1|1|x|False|8|1|",
                            "pNuevaHoja", "pPos|1|1|x|False|8|2|", "pNuevaHoja", "pPos|1|1|x|False|8|3|",
                            "pNuevaHoja", "<!Orientacion!>V<!/Orientacion!>", "pPos|2|2|asistente|False|8|4|",
                            "<!nHojas!>16<!/nHojas!>", "<!Color!>&H00FFFFC0&<!/Color!>"}));
}

// Written by hand: the frame of a stored return's file when its sections write nothing.
TEST_F(Driver, TheFileFrameOfAStoredReturnMatchesTheGoldenFiles) {
    // No section is set, so the files hold just what the driver writes itself.
    const TablaSecciones vacias{};
    const auto golden = std::filesystem::path(QZ_TEST_DATA) / "printout" / "golden";
    GrabarCasillas({{"870", "1"}, {"100", "5"}});
    ImprimeReporte(run, vacias);
    // Compared as bytes, so line endings and the end of the file count too. Without annexes the
    // total is the return's five sheets.
    EXPECT_EQ(test::Bytes(Archivo()), test::Bytes(golden / "marco_sin_anexos.prn"));
    EXPECT_EQ(run.giTotalPaginas, 5);

    // The order number is stored as a floating value and must reach gsNordenReporte without
    // decimals. Enviar also copies box 870, so the sent return follows chart "1".
    Enviar("001", 998877.0);
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    run.gbConAnexos = true;
    // A second name keeps this printout in a file of its own.
    run.gsNombreArchivo = "00000002.PRN";
    ImprimeReporte(run, vacias);
    EXPECT_EQ(test::Bytes(Archivo()), test::Bytes(golden / "marco_con_anexos.prn"));
    EXPECT_EQ(run.giTotalPaginas, 16);
    EXPECT_EQ(run.gsNordenReporte, "998877");
}

TEST_F(Driver, TheSheetTotalIsNeverBelowTheSheetsWritten) {
    run.gbConAnexos = true;
    GrabarCasillas({{"870", "1"}});
    // The annexes open on sheet 1 and thirty more lead to 31, which makes 32 sheets counted from
    // 0. That exceeds the 16 foreseen, so the total is raised to 32 while giNumHojas stays at 16.
    ImprimeReporte(run, Grabadoras({{Seccion::AsistentesCasillas, [](Reporte& r, std::int16_t) {
                                         for (int i = 0; i < 30; ++i) r.NuevaHoja();
                                     }}}));
    EXPECT_EQ(run.giNumHojas, 16);
    EXPECT_EQ(run.giHoja, 31);
    EXPECT_EQ(run.giTotalPaginas, 32);
    EXPECT_EQ(Lineas().end()[-2], "<!nHojas!>32<!/nHojas!>");
}

TEST_F(Driver, AFailingSectionShowsItsMessageAndTheFileStillEndsWithBothClosingTags) {
    struct Caso {
        std::function<void()> falla;
        std::string mensaje;
    };
    // A database error and an overflow show their own text, a run-time error has "Error - " before
    // it. Number 482 keeps that form here, although MensajeReporte has a fixed text for it.
    const Caso casos[] = {
        {[] { throw DbError(3078, "No se encuentra la tabla F941MINERIA"); },
         "No se encuentra la tabla F941MINERIA"},
        {[] { throw ErrorEjecucion(482, "Error de impresora"); }, "Error - Error de impresora"},
        {[] { throw ErrorEjecucion(484, "Impresora no disponible"); }, "Error - Impresora no disponible"},
        {[] { throw OverflowError(); }, "Overflow"},
    };
    // One section before the failing one and one after it have rows, so the last recorded call
    // shows where the printout stopped.
    Filas("F941HIDROCAR", 1);
    Filas("F941MINERIA", 1);
    Filas("F943ADMINH", 1);
    run.gbConAnexos = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        llamadas.clear();
        const auto mensajes = Mensajes([&] {
            // Writes before it fails: the annexes open on sheet 1, this section on sheet 2, and
            // its text must stay in the file.
            ImprimeReporte(run, Grabadoras({{Seccion::AnexoMineria, [&](Reporte& r, std::int16_t) {
                                                 r.escritor.ImprimePos(5, 5, "mineria", false, 8,
                                                                       r.NuevaHoja());
                                                 c.falla();
                                             }}}));
        });
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].text, c.mensaje);
        EXPECT_EQ(mensajes[0].icon, vbCritical);
        EXPECT_EQ(mensajes[0].title, "");
        EXPECT_EQ(llamadas.back(), "AnexoHidrocarburos");  // nothing after the failing section
        const auto lineas = Lineas();
        ASSERT_GE(lineas.size(), 3u);
        EXPECT_EQ(lineas.end()[-3], "pPos|5|5|mineria|False|8|2|");
        // The total still comes from the row counts, not from the three sheets that were written.
        EXPECT_EQ(lineas.end()[-2], "<!nHojas!>22<!/nHojas!>");
        EXPECT_EQ(lineas.end()[-1], "<!Color!>&H00FFFFC0&<!/Color!>");
        EXPECT_EQ(run.giTotalPaginas, 22);  // 18, a lot, a concession and two sheets of additions
    }
}

TEST_F(Driver, AFailureBeforeTheBodyIsShownUnderImpresionAndLeavesNoEarlierTotal) {
    GrabarCasillas({{"100", "5"}});
    Enviar("001");
    // A sent return reads the tables whose names begin with H. Annexes are off, yet the missing
    // table stops the printout before its first section.
    db().Execute("DROP TABLE HF935VEHIC");
    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    // Stands for the total of an earlier printout, which must not survive the failure.
    run.giTotalPaginas = 42;
    const auto mensajes = Mensajes([&] { ImprimeReporte(run, Grabadoras()); });
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].text.starts_with("Error Técnico : ( 3078) ")) << mensajes[0].text;
    EXPECT_EQ(mensajes[0].title, "Impresión");
    EXPECT_EQ(mensajes[0].icon, vbCritical);
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(Lineas(), std::vector<std::string>{"<!font!>Courier New<!/font!>"});  // closed, no closing tags
    EXPECT_EQ(run.giTotalPaginas, 1);
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);

    // A report folder that is not there: nothing written.
    run.gsRutaRpt = (inst.Carpeta() / "NOHAY").string();
    // Set again because the first failure has already brought it to 1.
    run.giTotalPaginas = 42;
    const auto otros = Mensajes([&] { ImprimeReporte(run, Grabadoras()); });
    ASSERT_EQ(otros.size(), 1u);
    // By its number and in Spanish, naming the file and the cause.
    EXPECT_TRUE(
        otros[0].text.starts_with("Error Técnico : ( 76) No se puede abrir para escribir el archivo " +
                                  std::filesystem::absolute(run.gsRutaRpt).string() + "/"))
        << otros[0].text;
    EXPECT_TRUE(otros[0].text.ends_with(": no existe el archivo o la carpeta.")) << otros[0].text;
    EXPECT_EQ(run.giTotalPaginas, 1);
    // The failed opening must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(Archivo()));
}

TEST(MensajeReporte, ByErrorNumber) {
    // The "x" shows which numbers have a fixed text, as it must not appear in the result. Numbers
    // 53, 55 and 2055 give an empty text, and 3078 takes the general form with its number and
    // description.
    const std::tuple<int, std::string, std::string> casos[] = {
        {20545, "x", "La Impresión ha sido Cancelada."},
        {482, "x", "No existe una impresora seleccionada.Verifique."},
        {380, "x", "No Existe Información a Imprimir.Verifique."},
        {53, "x", ""},
        {55, "x", ""},
        {2055, "x", ""},
        {3078, "No se encuentra la tabla", "Error Técnico : ( 3078) No se encuentra la tabla"},
    };
    for (const auto& [n, d, m] : casos) EXPECT_EQ(MensajeReporte(n, d), m) << n;
}

TEST_F(Driver, TwoPrintoutsWriteTwoFilesEachFromAFreshWriter) {
    // The checks inside the section run in both printouts, so a line or page counter carried over
    // from the first would fail in the second.
    const auto secciones = Grabadoras({{Seccion::Hoja1, [](Reporte& r, std::int16_t) {
                                            EXPECT_EQ(r.escritor.LineaReporte(), 0);
                                            EXPECT_EQ(r.escritor.PaginaReporte(), 1);
                                            for (int i = 0; i < 60; ++i)
                                                r.escritor.AgregaLineaReporte("linea");
                                        }}});
    ImprimeReporte(run, secciones);
    run.gsNombreArchivo = "00000002.PRN";
    ImprimeReporte(run, secciones);
    for (const char* nombre : {"00000001.PRN", "00000002.PRN"}) {
        SCOPED_TRACE(nombre);
        const auto lineas = Lineas(nombre);
        // The font tag, sixty lines and the two closing tags: no page break comes between. Lines
        // are 175 apart, so the first is at y 175 and the last at 60 * 175 = 10500.
        ASSERT_EQ(lineas.size(), 1u + 60 + 2);
        EXPECT_EQ(lineas[1], "pPos|10|175|linea|False|8|0|");
        EXPECT_EQ(lineas[60], "pPos|10|10500|linea|False|8|0|");
        EXPECT_EQ(lineas.back(), "<!Color!>&H00FFFFC0&<!/Color!>");
    }
}

TEST_F(Driver, TheHourglassShowsWhileThePrintoutRunsAndNoEventRunsInside) {
    // Counts the calls and still passes them on, so the desktop behaves as in the other tests.
    struct Escritorio : ScriptedDesktop {
        void DoEvents() override {
            ++eventos;
            ScriptedDesktop::DoEvents();
        }
        int eventos = 0;
    } escritorio;
    run.desktop = &escritorio;
    // Looks from inside a section, the one place where the state during the printout can be seen.
    // The single event must come later, as the count is still 0 here and 1 at the end.
    ImprimeReporte(run, Grabadoras({{Seccion::Hoja3, [&](Reporte&, std::int16_t) {
                                         EXPECT_EQ(escritorio.MousePointer(), vbHourglass);
                                         EXPECT_EQ(escritorio.eventos, 0);
                                     }}}));
    EXPECT_EQ(escritorio.MousePointer(), vbDefault);
    EXPECT_EQ(escritorio.eventos, 1);
    // `escritorio` ends with this test, so the run state must not keep pointing to it.
    run.desktop = &inst.desk;
}

}  // namespace
}  // namespace qz
