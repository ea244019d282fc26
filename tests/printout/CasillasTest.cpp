// Box values of the printed return (saved, or sent by correlative) and the box lines.
#include "printout/Casillas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Despachador.h"
#include "tests/printout/ImpresionPrueba.h"

namespace qz {
namespace {

using test::kOtroRuc;
using test::kRuc;

class CargaYLinea : public test::ImpresionPrueba {};

TEST_F(CargaYLinea, ASavedReturnLoadsItsStoredBoxesAndEmptiesTheRest) {
    // Box 291 is stored as 12.5 and must load as 12.50, while box 100 keeps its text as it is.
    GrabarCasillas(
        {{"100", "12345"}, {"120", "-12345"}, {"291", "12.5"}, {"870", "1"}, {"225", "PEREZ ROJAS JUAN"}});
    GrabarCasillas({{"130", "777"}}, kOtroRuc);
    // Stale values are planted in the boxes, the order number and the cheque fields, so the test
    // sees them being cleared and not merely left unset.
    run.gaCasillas[130] = "999";  // left by an earlier printout
    run.gaCasillas[101] = "5";
    run.gsNordenReporte = "55";
    run.gsBancoCheque = "03";
    run.gsNumeroCheque = "778899";
    // The trailing blanks must not keep the rows of kRuc from being found.
    run.gsRuc = std::string(kRuc) + "  ";

    CargaCasillas(run);

    EXPECT_FALSE(run.gbHistoricoReporte);
    EXPECT_EQ(run.gaCasillas[100], "12345");
    EXPECT_EQ(run.gaCasillas[120], "-12345");
    EXPECT_EQ(run.gaCasillas[291], "12.50");
    EXPECT_EQ(run.gaCasillas[870], "1");
    EXPECT_EQ(run.gaCasillas[225], "PEREZ ROJAS JUAN");
    // Empty rules out two mistakes at once: keeping the earlier "999" and reading the "777" stored
    // under kOtroRuc.
    EXPECT_EQ(run.gaCasillas[130], "");
    EXPECT_EQ(run.gaCasillas[101], "");
    EXPECT_EQ(run.gsNordenReporte, "");
    EXPECT_EQ(run.gsBancoCheque, "");
    EXPECT_EQ(run.gsNumeroCheque, "");
}

TEST_F(CargaYLinea, ASentReturnReadsOnlyTheBoxesOfItsCorrelativeAndItsOrderNumber) {
    GrabarCasillas({{"100", "1"}, {"101", "2"}});
    // Enviar keeps a copy of the boxes saved so far under its correlative. BorrarCasillas then
    // empties the saved return, so box 101 does not pass into "002". Box 100 ends up as 1, 30 and
    // 500 in the three returns.
    Enviar("001", 12345678.0);
    BorrarCasillas();
    GrabarCasillas({{"100", "30"}, {"102", "40"}});
    Enviar("002");
    BorrarCasillas();
    GrabarCasillas({{"100", "500"}, {"103", "600"}});  // the saved return

    run.gbImprimirEnviadas = true;
    run.gsCorrel = "001";
    CargaCasillas(run);
    EXPECT_TRUE(run.gbHistoricoReporte);
    EXPECT_EQ(run.gaCasillas[100], "1");
    EXPECT_EQ(run.gaCasillas[101], "2");
    EXPECT_EQ(run.gaCasillas[102], "");
    EXPECT_EQ(run.gaCasillas[103], "");
    EXPECT_EQ(run.gsNordenReporte, "12345678");

    run.gsCorrel = "002";  // its order number is Null
    CargaCasillas(run);
    EXPECT_EQ(run.gaCasillas[100], "30");
    EXPECT_EQ(run.gaCasillas[101], "");
    EXPECT_EQ(run.gsNordenReporte, "");

    // The sent return is loaded first to leave an order number in run; the saved one has none and
    // must clear it.
    run.gsCorrel = "001";
    CargaCasillas(run);
    run.gbImprimirEnviadas = false;  // the saved return after a sent one
    CargaCasillas(run);
    EXPECT_FALSE(run.gbHistoricoReporte);
    EXPECT_EQ(run.gaCasillas[100], "500");
    EXPECT_EQ(run.gsNordenReporte, "");
}

TEST_F(CargaYLinea, BoxesFrom900OnAreSkippedAndANullValueReadsEmpty) {
    GrabarCasillas({{"899", "8"}, {"900", "9"}, {"950", "9"}});
    // The row is created with a value and then set to Null by SQL, so the box exists but has no
    // content.
    Casilla(kRuc, "110", "x");
    db().Execute("UPDATE DET SET i_valor = NULL WHERE CASILLA = '110'");
    // Box 900 must end up empty, neither "old" nor the stored 9: clearing covers it although
    // loading stops at 899.
    run.gaCasillas[900] = "old";
    CargaCasillas(run);
    EXPECT_EQ(run.gaCasillas[899], "8");
    EXPECT_EQ(run.gaCasillas[900], "");
    EXPECT_EQ(run.gaCasillas[110], "");
}

TEST_F(CargaYLinea, AStoredBoxBelowOneIsASubscriptError) {
    // Number 9 is the Visual Basic error for a subscript out of range. A box below one must raise
    // it and not be skipped like those from 900 on.
    Casilla(kRuc, "0", "5");
    try {
        CargaCasillas(run);
        FAIL() << "no error";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST_F(CargaYLinea, TheAmountTextIsGroupedAndRightAlignedTo16Or17Characters) {
    // A negative amount takes one character more so that its last digit lines up with the positive
    // ones and only the parenthesis sticks out. Longer amounts are not cut: 1,234,567,890,123
    // takes 17 characters. Text that is not a number passes through, aligned to the right.
    const std::pair<std::string, std::string> casos[] = {
        {"12345", "          12,345"},
        {"-12345", "         (12,345)"},
        {"0", "               0"},
        {"", "                "},
        {"abc", "             abc"},
        {"999999999999", " 999,999,999,999"},
        {"1234567890123", "1,234,567,890,123"},
        {"-1234567890123", "(1,234,567,890,123)"},
    };
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoMonto(run, valor), texto) << valor;
}

TEST_F(CargaYLinea, ABoxLineIsTheLabelTheNumberAndTheAmountInThreeCells) {
    GrabarCasillas({{"100", "12345"}, {"120", "-12345"}});
    CargaCasillas(run);
    {
        EscritorReporte e(run, Archivo(), kAnchoDeclaracion);
        Reporte r{run, e, SeccionesDeclaracion()};
        ImprimeCasilla(r, 8, 0, 3050, 3000, "Caja y bancos", 100);
        // The bar separates the fields of a line in the file, so one inside a label has to be
        // written as a slash.
        ImprimeCasilla(r, 8, 1, 3320, 3270, "Pérdida | neta", 120);
        // Box 121 is not stored: its amount is 16 blanks, and the cell still gets its frame.
        ImprimeCasilla(r, 7, 1, 3590, 3540, "Vacía", 121);
        e.Cerrar();
    }
    // Each box gives three pairs of text and frame. A frame is 270 high, from 3000 to 3270 in the
    // first call, and the next call starts where it ends, so the rows join without a gap.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{
                            "pPos|300|3050|Caja y bancos|False|8|0|",
                            "pCuadro|150|3000|6000|3270|0|",
                            "pPos|6050|3050|100|False|8|0|",
                            "pCuadro|6000|3000|6400|3270|0|",
                            "pPos|6500|3050|          12,345|False|8|0|",
                            "pCuadro|6400|3000|8500|3270|0|",
                            "pPos|300|3320|Pérdida / neta|False|8|1|",
                            "pCuadro|150|3270|6000|3540|1|",
                            "pPos|6050|3320|120|False|8|1|",
                            "pCuadro|6000|3270|6400|3540|1|",
                            "pPos|6500|3320|         (12,345)|False|8|1|",
                            "pCuadro|6400|3270|8500|3540|1|",
                            "pPos|300|3590|Vacía|False|7|1|",
                            "pCuadro|150|3540|6000|3810|1|",
                            "pPos|6050|3590|121|False|7|1|",
                            "pCuadro|6000|3540|6400|3810|1|",
                            "pPos|6500|3590|                |False|7|1|",
                            "pCuadro|6400|3540|8500|3810|1|",
                        }));
}

}  // namespace
}  // namespace qz
