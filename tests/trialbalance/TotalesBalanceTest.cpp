// The working trial balance condensed: data entered or not, the column totals, and currency
// values written plainly.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/Legacy.h"
#include "tests/common/BasePrueba.h"
#include "trialbalance/TotalesBalance.h"

namespace qz {
namespace {

// Builds TMPF945BALANCE by hand in a bare database and runs HayDatosBalance, TotalesBalance and
// the currency text conversions on it. A test stores its rows with Cuenta, then asks
// HayDatosBalance for a yes or no, or Totalizar for the column sums. Sums are Moneda values, whole
// numbers of ten-thousandths, so 15001000 stands for 1500.1. The googletest runner makes a new
// fixture object per test, so SetUp can create the table without dropping an earlier one.
class Totales : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string columnas = "codigo TEXT(6), descrip TEXT(100)";
        for (const char* c : {"saldos_ini_d", "saldos_ini_h", "mov_ejerci_d", "mov_ejerci_h", "suma_mayor_d",
                              "suma_mayor_h", "saldo_deudor", "saldo_acreed", "tran_cance_d", "tran_cance_h",
                              "cuenta_bal_a", "cuenta_bal_p", "result_nat_p", "result_nat_g"})
            columnas += ", " + std::string(c) + " TEXT(20)";
        base.db.Execute("CREATE TABLE TMPF945BALANCE (" + columnas + ", indica TEXT(1), cnumero TEXT(6))");
    }
    // One account with the given columns; the others stay null.
    void Cuenta(const std::string& codigo, const std::map<std::string, Value>& valores) {
        std::string cols = "codigo", marcas = "?";
        Params p{codigo};
        for (const auto& [c, v] : valores) {
            cols += ", " + c;
            marcas += ", ?";
            p.push_back(v);
        }
        base.db.Execute("INSERT INTO TMPF945BALANCE (" + cols + ") VALUES (" + marcas + ")", p);
    }
    TotalesDeBalance Totalizar() {
        TotalesDeBalance t;
        // The array starts at 99 in all its slots, so a slot that TotalesBalance failed to write
        // would show as 99 instead of passing for a zero total.
        t.fill(99);
        TotalesBalance(base.db, t);
        return t;
    }

    test::BasePrueba base{false};
};

TEST_F(Totales, AnEmptyTableHasNoDataAndZeroTotals) {
    EXPECT_FALSE(HayDatosBalance(base.db));
    for (Moneda t : Totalizar()) EXPECT_EQ(t, 0);
}

TEST_F(Totales, OnlyTheSixEnteredColumnsCountAsData) {
    struct Caso {
        std::map<std::string, Value> valores;
        bool hay;
    };
    const std::vector<Caso> casos = {
        {{{"suma_mayor_d", "500"}, {"result_nat_g", "7"}}, false},  // derived columns only
        {{{"saldos_ini_d", ""}, {"tran_cance_h", Value::Null()}}, false},
        {{{"mov_ejerci_h", "0"}}, true},  // a stored zero is data
        {{{"saldos_ini_h", "12"}}, true},
        {{{"tran_cance_d", " "}}, true},
    };
    for (const Caso& c : casos) {
        base.db.Execute("DELETE FROM TMPF945BALANCE");
        // Account 10 holds nothing but its code, so a true answer has to come from account 12: one
        // filled row among empty ones is enough.
        Cuenta("10", {});
        Cuenta("12", c.valores);
        EXPECT_EQ(HayDatosBalance(base.db), c.hay) << c.valores.begin()->first;
    }
}

TEST_F(Totales, EachColumnIsSummedExactlyToFourDecimals) {
    Cuenta("10", {{"saldos_ini_d", "1500.25"}, {"mov_ejerci_h", "1,250"}, {"result_nat_g", "12abc"}});
    Cuenta("12", {{"saldos_ini_d", "-0.25"}, {"mov_ejerci_h", "abc"}, {"result_nat_g", ""}});
    Cuenta("14", {{"saldos_ini_d", "0.1"}, {"saldos_ini_h", "0.2"}, {"cuenta_bal_p", "-750"}});
    Cuenta("16", {{"saldos_ini_h", "0.7"}});
    // Slots 1 to 14 follow the order of the amount columns in SetUp. Slot 1 is 1500.25 - 0.25 +
    // 0.1 = 1500.1; slot 4 is 1 from "1,250" plus 0 from "abc".
    const TotalesDeBalance t = Totalizar();
    EXPECT_EQ(t[1], 15001000);  // 1500.1 exactly
    EXPECT_EQ(t[2], 9000);      // 0.2 + 0.7 with no binary remainder
    EXPECT_EQ(t[4], 10000);     // the comma ends the number
    EXPECT_EQ(t[14], 120000);   // the leading digits only
    EXPECT_EQ(t[12], -7500000);
    // These columns are null in all four rows, and a sum over nulls must come out as 0.
    for (int k : {3, 5, 6, 7, 8, 9, 10, 11, 13}) EXPECT_EQ(t[k], 0) << k;
}

TEST_F(Totales, CurrencyValuesAreWrittenAsPlainNumbers) {
    const std::pair<Moneda, std::string> casos[] = {
        {7500000, "750"},
        {-120000, "-12"},
        {0, "0"},
        {15002500, "1500.25"},
        {-2500, "-0.25"},
        {1, "0.0001"},
        {123456789012345678, "12345678901234.5678"},
    };
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoMoneda(valor), texto) << texto;
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_EQ(MonedaDeTexto("  -12.5x"), -125000);
    EXPECT_EQ(MonedaDeTexto("0.12344"), 1234);  // four decimals
    // The fifth decimal rounds to the nearest: 0.12344 goes down to 1234 and 0.12346 up to 1235.
    EXPECT_EQ(MonedaDeTexto("0.12346"), 1235);
    EXPECT_THROW(MonedaDeTexto("9999999999999999999999999999999"), OverflowError);  // 31 whole digits
}

}  // namespace
}  // namespace qz
