// The vehicles register: its rules in order, the row it stores, the year and percentage boxes,
// which edits make leaving ask, the locked key of a loaded row and the list behind the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "details/registers/frmDetVehiculos.h"
#include "tests/details/VehiculosPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// Adds nothing to the fixture and just gives the suite its name. The tests that loop over cases do
// so inside one test, so their cases share one database and one message log. That is why they move
// `desde_` and use new plates or clear the table.
class RegistroVehiculos : public test::VehiculosPrueba {};

const std::string kCategoria = "Debe Seleccionar la Categoría del Vehículo.";
const std::string kPlaca = "Debe Ingresar la placa del Vehículo";
const std::string kMarca = "Debe Ingresar la marca del Vehículo";
// Shown when the vehicle is saved with a year the rules refuse. `kAnhoVivo` is the separate
// warning the year box gives by itself, and a year such as 2011 meets both, one after the other.
const std::string kAnho = "El año de Adquisición no es válido.";
const std::string kPorcentaje = "El porcentaje de Depreciación debe ser mayor que 0 y menor o igual a 100%.";
const std::string kAnhoVivo = "El año no es válido.";
// A std::string copy, so that it can stand in the lists passed to Esperar and compared with
// Mensajes(). Esperar recognizes this text and gives it the chosen answer instead of OK.
const std::string kPreg(kPreguntaSalir);

// One attempt to save a new vehicle. `categoria` is the index of the option button: 0 stores A2, 1
// stores A3 and 2 stores A4.
struct CasoRegla {
    const char* nombre;
    int categoria;  // -1: none chosen
    std::string placa, marca, anho, porcentaje;
    std::optional<std::string> mensaje;  // nothing: every rule passes
    const char* foco;                    // nullptr: the focus stays on the save button
};

// Several cases break more than one rule at once, and the single message expected proves the
// order: category, plate, make, year, percentage. In PlateEmpty the make, the year 1799 and the
// percentage 0 are wrong too, yet the plate alone is reported.
TEST_F(RegistroVehiculos, RulesInOrderWithMessageAndFocus) {
    // "____" is the year box with nothing typed. An empty year passes, so PercentageZeroDecimals
    // gets as far as the percentage, and an empty percentage passes as well. A new rule needs a
    // case here that also breaks the rules after it.
    const std::vector<CasoRegla> casos = {
        {"NothingTyped", -1, "", "", "____", "", kCategoria, nullptr},
        {"NoCategoryBeforeAll", -1, "", "", "1799", "0", kCategoria, nullptr},
        {"NoCategoryOnly", -1, "P-1", "FORD", "2000", "10", kCategoria, nullptr},
        {"PlateEmpty", 2, "", "", "1799", "0", kPlaca, "txtPlaca"},
        {"PlateBlank", 2, "   ", "FORD", "2000", "10", kPlaca, "txtPlaca"},
        {"MakeEmpty", 2, "P-1", "", "1799", "0", kMarca, "txtMarca"},
        {"MakeBlank", 2, "P-1", "  ", "2000", "10", kMarca, "txtMarca"},
        {"YearBeforeLimit", 0, "P-1", "FORD", "1799", "0", kAnho, "MkeAnho"},
        {"YearPartlyTyped", 0, "P-1", "FORD", "18__", "10", kAnho, "MkeAnho"},
        {"YearZeros", 0, "P-1", "FORD", "0000", "10", kAnho, "MkeAnho"},
        {"PercentageZero", 1, "P-1", "FORD", "2000", "0", kPorcentaje, "txtSaldo"},
        {"PercentageZeroDecimals", 1, "P-1", "FORD", "____", "0.00", kPorcentaje, "txtSaldo"},
        {"AllPass", 1, "P-1", "FORD", "2000", "10", std::nullopt, nullptr},
        {"AllPassEmptyYearAndPercentage", 2, "P-2", "FORD", "____", "", std::nullopt, nullptr},
    };
    for (const CasoRegla& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Moves the start of the messages looked at, so that those of earlier cases are not
        // counted in this one.
        desde_ = inst.desk.Messages().size();
        // The rows of passing cases stay in the table, so the check at the end is on the
        // difference. The two passing cases use different plates and categories and cannot collide
        // as duplicates.
        const long antes = Filas("SELECT COUNT(*) FROM TMPF935VEHIC");
        std::vector<std::string> mostrados;
        Registro(1, [&](frmDetVehiculos& f) {
            // The inputs are set by code, not typed, because the plate's key filter drops spaces
            // and PlateBlank could not be produced from the keyboard.
            if (c.categoria >= 0) f.optCategVeh(c.categoria).Value = true;
            f.txtPlaca.Text = c.placa;
            f.txtMarca.Text = c.marca;
            f.MkeAnho.Text = c.anho;
            f.txtSaldo.Text = c.porcentaje;
            // The answer has to be queued before the click, since the message box opens and is
            // answered while the click is being handled.
            if (c.mensaje) Esperar({*c.mensaje});
            f.cmdAccion(0).UserClick();
            // Taken before the script ends: Cerrar then leaves the dialog and may bring up the
            // leaving question, which is no part of the rules being checked.
            mostrados = Mensajes();
            const Control* foco = c.foco ? f.FindControl(c.foco, -1) : &f.cmdAccion(0);
            // The focus is compared for refused saves alone. After a successful one the case asks
            // just that the dialog is still open, ready for another new vehicle.
            if (c.mensaje) {
                EXPECT_EQ(f.ActiveControl(), foco);
            }
            EXPECT_TRUE(f.IsLoaded());
        });
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(mostrados, c.mensaje ? std::vector<std::string>{*c.mensaje} : std::vector<std::string>{});
        TitulosDelRegistro();
        // A refused save must leave the count as it was, and a passing one adds exactly one row.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM TMPF935VEHIC"), antes + (c.mensaje ? 0 : 1));
    }
}

// Two vehicles saved from one opening of the dialog, the first without year or percentage. Typed
// in lower case and with outer spaces, "  great wall " is stored as "GREAT WALL".
TEST_F(RegistroVehiculos, TheStoredRow) {
    Registro(1, [&](frmDetVehiculos& f) {
        f.optCategVeh(2).UserClick();
        f.txtPlaca.UserType("pq-77");
        f.txtMarca.UserType("  great wall ");
        f.cmdAccion(0).UserClick();
        // Nothing is cleared or selected between the two saves, so the second row also shows that
        // no text of the first vehicle is carried into it.
        f.optCategVeh(0).UserClick();
        f.txtPlaca.UserType("rs-88");
        f.txtMarca.UserType("kia");
        f.MkeAnho.UserType("2003");
        f.txtSaldo.UserType("12.5");
        f.cmdAccion(0).UserClick();
    });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    // The IS NULL columns tell an empty string from a null. A year or percentage left blank must
    // be stored as an empty string: 0 for the null test, then no text.
    Recordset rs = db().OpenRecordset(
        "SELECT TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, SEMANA, cod_categ, des_placa, des_marca, "
        "anho_adquisic IS NULL, anho_adquisic, por_deprec IS NULL, por_deprec, cNumero FROM TMPF935VEHIC "
        "ORDER BY cod_categ");
    std::vector<std::string> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string fila;
        for (int i = 0; i < rs.FieldCount(); ++i) fila += rs.Field(i).Text() + "|";
        filas.push_back(fila);
    }
    // A2 comes first by the sort although it was saved second. The percentage typed as 12.5 is
    // stored as 12.50, and 000000 is the cNumero the form itself writes.
    EXPECT_EQ(filas, (std::vector<std::string>{
                         "6|" + std::string(kRuc) + "|2010|0951|0|A2|RS-88|KIA|0|2003|0|12.50|000000|",
                         "6|" + std::string(kRuc) + "|2010|0951|0|A4|PQ-77|GREAT WALL|0||0||000000|",
                     }));
}

// The second row has an empty string as year and a null as percentage. Both must load as blank
// inputs: the bare mask "____" and an empty box.
TEST_F(RegistroVehiculos, AStoredRowLoadsIntoTheInputs) {
    Vehiculo("A4", "PQ-77", "KIA", "000000", "2003", "12.50");
    Vehiculo("A2", "RS-88", "FORD", "000000", "", Value());
    Registro(
        2,
        [&](frmDetVehiculos& f) {
            EXPECT_EQ(f.Categoria(), "A4");
            EXPECT_TRUE(f.optCategVeh(2).Value.get());
            EXPECT_EQ(f.txtPlaca.Text.get(), "PQ-77");
            EXPECT_EQ(f.txtMarca.Text.get(), "KIA");
            EXPECT_EQ(f.MkeAnho.Text.get(), "2003");
            EXPECT_EQ(f.txtSaldo.Text.get(), "12.50");
            // Filling the inputs from the row must not count as an edit by the user.
            EXPECT_FALSE(f.bCambio);
        },
        "A4", "PQ-77");
    Registro(
        2,
        [&](frmDetVehiculos& f) {
            EXPECT_EQ(f.Categoria(), "A2");
            EXPECT_EQ(f.MkeAnho.Text.get(), "____");
            EXPECT_EQ(f.txtSaldo.Text.get(), "");
            EXPECT_FALSE(f.bCambio);
        },
        "A2", "RS-88");
    // Cerrar answers the leaving question if one is due, and it would then appear here. The empty
    // list therefore also shows that neither untouched row was taken as changed.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
}

struct CasoPorcentaje {
    std::string tecleado;
    std::string dentro;                   // the box while it has the focus
    std::string fuera;                    // after it lost the focus
    std::optional<std::string> guardado;  // stored; nothing: refused
};

TEST_F(RegistroVehiculos, PercentageBoxLimitsAndFormats) {
    // Typing 150 goes through 1 and 15, and the last digit takes it over the limit, so the box
    // turns into 100.00 at once. In 12.3.4 the second point is refused and the digits go on as
    // 12.34. The last 9 of 0999 does not stay, which leaves 099 and then 99.00. Nothing of a-%
    // enters, and the empty box is accepted.
    const std::vector<CasoPorcentaje> casos = {
        {"100", "100", "100.00", "100.00"},    {"100.00", "100.00", "100.00", "100.00"},
        {"0", "0", "0.00", std::nullopt},      {"150", "100.00", "100.00", "100.00"},
        {"101", "100.00", "100.00", "100.00"}, {"12.3.4", "12.34", "12.34", "12.34"},
        {"0999", "099", "99.00", "99.00"},     {"12.5", "12.5", "12.50", "12.50"},
        {".5", ".5", "0.50", "0.50"},          {"a-%", "", "", ""},
    };
    int n = 0;
    for (const CasoPorcentaje& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // A plate of its own for each case keeps the saves from being duplicates and lets the
        // query below find this case's row.
        const std::string placa = "P-" + std::to_string(++n);
        desde_ = inst.desk.Messages().size();
        Registro(1, [&](frmDetVehiculos& f) {
            Teclear(f, placa, "FORD");
            f.txtSaldo.UserType(c.tecleado);
            EXPECT_EQ(f.txtSaldo.Text.get(), c.dentro);
            // Moving to another input makes the box apply its two decimals before the save, so the
            // format is checked apart from what is stored.
            f.txtMarca.UserFocus();
            EXPECT_EQ(f.txtSaldo.Text.get(), c.fuera);
            if (!c.guardado) Esperar({kPorcentaje});
            f.cmdAccion(0).UserClick();
            if (!c.guardado) {
                EXPECT_EQ(f.ActiveControl(), &f.txtSaldo);
            }
        });
        inst.desk.VerifyAllUsed();
        const Value v = db().Scalar("SELECT por_deprec FROM TMPF935VEHIC WHERE des_placa = ?", {placa});
        // A refused percentage leaves no row under this plate, so the query finds no value.
        if (c.guardado)
            EXPECT_EQ(v.Text(), *c.guardado);
        else
            EXPECT_TRUE(v.IsNull() || v.IsEmpty());
    }
}

TEST_F(RegistroVehiculos, PercentageBoxFormatsOnGettingTheFocus) {
    Registro(1, [&](frmDetVehiculos& f) {
        for (auto [dado, formado] :
             std::vector<std::pair<std::string, std::string>>{{"7", "7.00"}, {"45.5", "45.50"}, {"", ""}}) {
            // The box must lose the focus first. From the second value on it would otherwise
            // already have it, and asking for it again would not be a change of focus.
            f.txtMarca.UserFocus();
            f.txtSaldo.Text = dado;
            f.txtSaldo.UserFocus();
            EXPECT_EQ(f.txtSaldo.Text.get(), formado) << dado;
            // Six characters are what the largest value, 100.00, takes up.
            EXPECT_EQ(f.txtSaldo.MaxLength.get(), 6);
        }
    });
}

// `aceptado` is the outcome of saving, `avisoAlTeclear` that of typing. A year can be refused on
// saving without a warning before it, as 1799 is.
struct CasoAnho {
    std::string tecleado;
    bool aceptado;
    bool avisoAlTeclear;  // the box warns as soon as the year is complete
};

TEST_F(RegistroVehiculos, YearLimits) {
    // Both ends are included: 1800 and 2010 are stored, and 2010 is also the period the rows of
    // this return carry. 2011 is warned about at its last digit and refused again on saving. 1799,
    // 0000 and the unfinished 19 are silent until the save.
    const std::vector<CasoAnho> casos = {
        {"1800", true, false}, {"2010", true, false},  {"1799", false, false},
        {"2011", false, true}, {"0000", false, false}, {"19", false, false},
    };
    int n = 0;
    for (const CasoAnho& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const std::string placa = "P-" + std::to_string(++n);
        desde_ = inst.desk.Messages().size();
        std::vector<std::string> alTeclear;
        Registro(1, [&](frmDetVehiculos& f) {
            Teclear(f, placa, "FORD");
            if (c.avisoAlTeclear) Esperar({kAnhoVivo});
            f.MkeAnho.UserType(c.tecleado);
            // Read before the save, so that the warning given while typing is not mixed with the
            // refusal that follows.
            alTeclear = Mensajes();
            if (c.avisoAlTeclear) {
                EXPECT_EQ(f.ActiveControl(), &f.MkeAnho);
            }
            if (!c.aceptado) Esperar({kAnho});
            f.cmdAccion(0).UserClick();
        });
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(alTeclear,
                  c.avisoAlTeclear ? std::vector<std::string>{kAnhoVivo} : std::vector<std::string>{});
        TitulosDelRegistro();
        const Value v = db().Scalar("SELECT anho_adquisic FROM TMPF935VEHIC WHERE des_placa = ?", {placa});
        if (c.aceptado)
            EXPECT_EQ(v.Text(), c.tecleado);
        else
            EXPECT_TRUE(v.IsNull() || v.IsEmpty());
    }
}

TEST_F(RegistroVehiculos, LoadingARowWithALaterYearWarnsAsTheDialogOpens) {
    Vehiculo("A3", "ABC-123", "TOYOTA", "999999", "2015");
    // Queued before the dialog is opened, because the warning comes while the row is loading,
    // before the script gets control.
    Esperar({kAnhoVivo});
    Registro(2, [&](frmDetVehiculos& f) {
        EXPECT_EQ(Mensajes(), std::vector<std::string>{kAnhoVivo});
        EXPECT_EQ(f.MkeAnho.Text.get(), "2015");
        EXPECT_FALSE(f.bCambio);
        // The loaded year is not exempt from the rules: saving without touching it is refused with
        // the other message, and the stored row keeps its 999999, which shows that nothing was
        // written.
        Esperar({kAnho});
        f.cmdAccion(0).UserClick();
        EXPECT_EQ(f.ActiveControl(), &f.MkeAnho);
    });
    inst.desk.VerifyAllUsed();
    TitulosDelRegistro();
    EXPECT_EQ(Vehiculos(), std::vector<std::string>{"A3|ABC-123|TOYOTA|999999"});
}

// `editar` is what the user does before leaving, and `pregunta` tells whether leaving must then
// ask.
struct CasoEdicion {
    const char* nombre;
    int accion;
    std::function<void(frmDetVehiculos&)> editar;
    bool pregunta;
};

TEST_F(RegistroVehiculos, WhichEditsMakeLeavingAsk) {
    Vehiculo("A3", "ABC-123", "TOYOTA");
    // A loaded vehicle is judged by its value, not by the keys pressed: the stored year is 2005,
    // so typing 2005 over it asks nothing, while 1999 or an emptied box does.
    const std::vector<CasoEdicion> casos = {
        {"Nothing", 1, [](frmDetVehiculos&) {}, false},
        {"Category", 1, [](frmDetVehiculos& f) { f.optCategVeh(2).UserClick(); }, true},
        {"Year", 1, [](frmDetVehiculos& f) { f.MkeAnho.UserType("2001"); }, true},
        {"CategoryAndYear", 1,
         [](frmDetVehiculos& f) {
             f.optCategVeh(0).UserClick();
             f.MkeAnho.UserType("2001");
         },
         true},
        {"LoadedUntouched", 2, [](frmDetVehiculos&) {}, false},
        {"LoadedYear", 2, [](frmDetVehiculos& f) { f.MkeAnho.UserType("1999"); }, true},
        {"LoadedYearRetyped", 2, [](frmDetVehiculos& f) { f.MkeAnho.UserType("2005"); }, false},
        {"LoadedYearEmptied", 2, [](frmDetVehiculos& f) { f.MkeAnho.UserPressKey(vbKeyDelete); }, true},
        {"Plate", 1, [](frmDetVehiculos& f) { f.txtPlaca.UserType("a"); }, true},
        {"Make", 1, [](frmDetVehiculos& f) { f.txtMarca.UserType("b"); }, true},
        {"Percentage", 1, [](frmDetVehiculos& f) { f.txtSaldo.UserType("5"); }, true},
        {"LoadedMake", 2, [](frmDetVehiculos& f) { f.txtMarca.UserType("x"); }, true},
        {"LoadedPercentage", 2, [](frmDetVehiculos& f) { f.txtSaldo.UserType("1"); }, true},
    };
    for (const CasoEdicion& c : casos) {
        SCOPED_TRACE(c.nombre);
        desde_ = inst.desk.Messages().size();
        Abrir<frmDetVehiculos>(
            "frmDetVehiculos", c.accion,
            c.accion == 1 ? std::vector<Value>{"", ""} : std::vector<Value>{"A3", "ABC-123"},
            [&](frmDetVehiculos& f) {
                // With the whole year selected, the digits typed replace it and Delete empties it.
                if (c.accion == 2) f.MkeAnho.UserSelectText(0, 4);
                c.editar(f);
                // The question is queued just where the case expects it, and the script leaves by
                // itself. Cerrar would queue an answer whenever HayCambios reports a change and so
                // hide a wrong result.
                if (c.pregunta) Esperar({kPreg}, vbNo);
                f.cmdAccion(1).UserClick();
                EXPECT_FALSE(f.IsLoaded());
            });
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(Mensajes(), c.pregunta ? std::vector<std::string>{kPreg} : std::vector<std::string>{});
    }
    // No was answered wherever the question came up, so neither the new vehicles nor the edits of
    // the loaded one may have reached the table.
    EXPECT_EQ(Vehiculos(), std::vector<std::string>{"A3|ABC-123|TOYOTA|999999"});
}

// The year marks no change while typed: leaving a loaded vehicle compares the row all the same.
// Sí stores the year, No keeps the stored one, Cancelar keeps the dialog with the year typed.
TEST_F(RegistroVehiculos, ALoadedYearChangedIsAskedAboutOnLeaving) {
    for (int respuesta : {vbCancel, vbNo, vbYes}) {
        SCOPED_TRACE(respuesta);
        // The row is stored afresh for each answer, as Sí rewrites it.
        db().Execute("DELETE FROM TMPF935VEHIC");
        Vehiculo("A3", "ABC-123", "TOYOTA");
        desde_ = inst.desk.Messages().size();
        Registro(2, [&](frmDetVehiculos& f) {
            ASSERT_TRUE(f.MkeAnho.UserSelectText(0, 4));
            ASSERT_TRUE(f.MkeAnho.UserType("1999"));
            // The flag stays false although the year differs, so code that needs to know about
            // unsaved edits must ask HayCambios and not read `bCambio` alone.
            EXPECT_FALSE(f.bCambio);
            Esperar({kPreg}, respuesta);
            f.cmdAccion(1).UserClick();
            // Checked inside the script, before Cerrar can queue an answer of its own for the
            // dialog that Cancelar keeps open.
            inst.desk.VerifyAllUsed();
            EXPECT_EQ(f.IsLoaded(), respuesta == vbCancel);
            if (f.IsLoaded()) {
                EXPECT_EQ(f.MkeAnho.Text.get(), "1999");
            }
        });
        // After Cancelar the dialog is still open and changed, so Cerrar leaves it again with No
        // and the question appears twice.
        EXPECT_EQ(Mensajes(), (std::vector<std::string>(respuesta == vbCancel ? 2 : 1, kPreg)));
        TitulosDelRegistro();
        EXPECT_EQ(db().Scalar("SELECT anho_adquisic FROM TMPF935VEHIC").Text(),
                  respuesta == vbYes ? "1999" : "2005");
        EXPECT_EQ(Vehiculos(), std::vector<std::string>{respuesta == vbYes ? "A3|ABC-123|TOYOTA|000000"
                                                                           : "A3|ABC-123|TOYOTA|999999"});
    }
}

// Category and plate identify the stored row, so changing a vehicle must not let either be edited.
TEST_F(RegistroVehiculos, ChangeModeLocksCategoryAndPlate) {
    Vehiculo("A4", "PLK-1", "TOYOTA");
    Registro(
        2,
        [&](frmDetVehiculos& f) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(f.optCategVeh(i).Enabled.get()) << i;
                EXPECT_EQ(f.optCategVeh(i).BackColor.get(), vbButtonFace) << i;
            }
            EXPECT_FALSE(f.txtPlaca.Enabled.get());
            EXPECT_EQ(f.txtPlaca.BackColor.get(), vbButtonFace);
            for (Control* c : std::vector<Control*>{&f.txtMarca, &f.MkeAnho, &f.txtSaldo})
                EXPECT_TRUE(c->Enabled.get()) << c->Name();
            // The user's click and typing are reported as not done, and the values checked next
            // show that they had no effect.
            EXPECT_FALSE(f.optCategVeh(0).UserClick());
            EXPECT_FALSE(f.txtPlaca.UserType("Z"));
            EXPECT_EQ(f.Categoria(), "A4");
            EXPECT_EQ(f.txtPlaca.Text.get(), "PLK-1");
            // The old make is selected and replaced, so the row must end up as NISSAN with nothing
            // left of TOYOTA.
            CambiarMarca(f, "nissan");
            f.cmdAccion(0).UserClick();
            // Saving a change closes the dialog, unlike saving a new vehicle, which keeps it open
            // for the next.
            EXPECT_FALSE(f.IsLoaded());
        },
        "A4", "PLK-1");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Vehiculos(), std::vector<std::string>{"A4|PLK-1|NISSAN|000000"});
}

TEST_F(RegistroVehiculos, PlateAndMakeKeyFilters) {
    Registro(1, [&](frmDetVehiculos& f) {
        // Letters go in as upper case, while the space, the question mark, the apostrophe and the
        // ñ are dropped, which leaves AB-12. Thirty more digits then stop at twenty characters in
        // all.
        f.txtPlaca.UserType("ab-1 2?'ñ");
        EXPECT_EQ(f.txtPlaca.Text.get(), "AB-12");
        f.txtPlaca.UserType(std::string(30, '9'));
        EXPECT_EQ(f.txtPlaca.Text.get().size(), 20u);
        // The make takes spaces while it is typed, since the inner one belongs to the name. The
        // outer ones are removed when the box loses the focus.
        f.txtMarca.UserType("  mercedes benz ");
        EXPECT_EQ(f.txtMarca.Text.get(), "  MERCEDES BENZ ");
        f.txtSaldo.UserFocus();
        EXPECT_EQ(f.txtMarca.Text.get(), "MERCEDES BENZ");
    });
}

// A plate may repeat under another category. ABC-123 is stored under A2, so saving it under A3
// adds a row, and trying A2 again is refused as a duplicate. The lower case typed makes no
// difference, as the plate box turns it into upper case.
TEST_F(RegistroVehiculos, TheSamePlateUnderAnotherCategoryIsANewRow) {
    Vehiculo("A2", "ABC-123", "TOYOTA");
    Registro(1, [&](frmDetVehiculos& f) {
        Teclear(f, "abc-123", "nissan");  // A3
        f.cmdAccion(0).UserClick();
        f.optCategVeh(0).UserClick();
        f.txtPlaca.UserType("abc-123");
        f.txtMarca.UserType("kia");
        Esperar({std::string(kMensajeDuplicado)});
        f.cmdAccion(0).UserClick();
        // The refusal leaves what was typed in the dialog, so the user can correct the key without
        // typing the make again.
        EXPECT_EQ(f.txtMarca.Text.get(), "KIA");
    });
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(Vehiculos(),
              (std::vector<std::string>{"A2|ABC-123|TOYOTA|999999", "A3|ABC-123|NISSAN|000000"}));
}

// The counts are read inside the script, after each save and before the dialog closes, so a list
// refreshed just on closing would fail. The list's data and its grid are counted separately,
// because both have to follow the new row.
TEST_F(RegistroVehiculos, TheListBehindShowsEachNewRowWhileTheDialogIsOpen) {
    Frm937& d = *declaracion_;
    std::vector<long> filas;
    std::vector<int> rejilla;
    Registro(1, [&](frmDetVehiculos& f) {
        for (const char* placa : {"AAA-1", "BBB-2"}) {
            Teclear(f, placa, "ford");
            f.cmdAccion(0).UserClick();
            EXPECT_TRUE(f.IsLoaded());
            filas.push_back(Frm937::FilasLista(d.dtaVehiculos));
            rejilla.push_back(d.grdVehiculos.RowCount());
        }
    });
    EXPECT_EQ(filas, (std::vector<long>{1, 2}));
    EXPECT_EQ(rejilla, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qz
