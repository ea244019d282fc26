// The whole-return validation: its two modes and the message file, every rule group with its
// gating, the messages built with values, the identification-tab check and the Validate
// command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "platform/forms/Constants.h"
#include "platform/text/Cp1252.h"
#include "platform/text/TextFile.h"
#include "shell/FrmConsist.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;
using test::Rectificar;

using test::Poner;

// One change to a return that passes, and the lines of Mens.txt it gives, in rule order.
struct Caso {
    // Passed to SCOPED_TRACE, so a failed expectation inside a loop over the cases tells which
    // case it belongs to.
    std::string nombre;
    // Applied to a fresh return from Aprobada, after the form is built and before the first
    // validation. A case that needs table rows captures the fixture and inserts them here.
    std::function<void(Frm937&)> cambio;
    // Written in UTF-8 without line ends, and compared as a whole, so order, blanks and the
    // absence of other lines all count. An empty list means the return must pass in both modes.
    std::vector<std::string> lineas;
};

// Fixture for the whole group. Comprobar runs one case through the collecting mode "0" and the
// silent mode "2"; the helpers around it read Mens.txt as lines and as raw bytes, insert rows in
// bulk and count the message boxes that came after the installation.
class Validacion : public test::DeclaracionPrueba {
  protected:
    // The base set-up must run first: it creates the installation whose desk already holds message
    // records, and only afterwards can their number be taken as the starting point for Mensajes.
    void SetUp() override {
        DeclaracionPrueba::SetUp();
        instalacion_ = inst.desk.Messages().size();
    }
    // The message boxes shown since the installation.
    // The messages since the installation, but the chart question of Aprobada.
    std::vector<MessageBoxRecord> Mensajes() const {
        // Copies the tail of the record list from index instalacion_ onwards. With 3 records at
        // the end of SetUp and 5 now, the copy holds the last 2. The cast gives the iterator
        // arithmetic a signed offset.
        std::vector<MessageBoxRecord> r{inst.desk.Messages().begin() + static_cast<long>(instalacion_),
                                        inst.desk.Messages().end()};
        // Without this filter, tests that expect an exact number of boxes, such as one after
        // Validate, would also count the question that Aprobada causes while it fills the return.
        std::erase_if(r, [](const MessageBoxRecord& m) { return m.text.starts_with("El Plan Contable"); });
        return r;
    }
    // Adds n rows for the test taxpayer that differ in one column only. With n = 51 and the key
    // num_documento the rows carry D0 to D50, so they do not repeat that key. The map is taken by
    // value because the loop writes into it.
    void Filas(const std::string& tabla, int n, std::map<std::string, Value> columnas,
               const std::string& claveUnica) {
        for (int i = 0; i < n; ++i) {
            // Overwrites the key on each pass; a value given by the caller for that same column
            // would be lost.
            columnas[claveUnica] = "D" + std::to_string(i);
            Fila(tabla, kRuc, columnas);
        }
    }

    // Worked out at each call and not stored, so it follows run.gsSysPath if a test points the
    // program at another folder.
    std::filesystem::path ArchivoMens() const { return std::filesystem::path(run.gsSysPath) / "Mens.txt"; }
    std::vector<std::string> Mens() const {
        // A file that cannot be read gives the single line "?", which no case expects. A missing
        // file therefore cannot be taken for an empty one here, as it could with BytesMens.
        return ReadLines(ArchivoMens()).value_or(std::vector<std::string>{"?"});
    }
    // Reads in binary so that the CR LF pairs and the single-byte accented letters reach the
    // comparison untouched. A file that does not exist also gives "", so a test that needs the
    // file to be there has to check its existence separately.
    std::string BytesMens() const {
        std::ifstream in(ArchivoMens(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Builds the exact bytes of the file: each line converted to code page 1252 and ended with CR
    // LF, the last one included. An "ó", two bytes in UTF-8, becomes one. An empty list gives an
    // empty string, that is, a file of zero bytes.
    static std::string Esperados(const std::vector<std::string>& lineas) {
        std::string s;
        for (const auto& l : lineas) s += Utf8ToCp1252(l) + "\r\n";
        return s;
    }

    // Both modes on the return as the case leaves it.
    void Comprobar(const Caso& c) {
        // The order of the steps below matters. The collecting mode runs first and leaves its
        // file, then the silent mode runs on the same form, so that any write by the second would
        // show up as changed bytes.
        SCOPED_TRACE(c.nombre);
        auto f = Aprobada();
        c.cambio(*f);
        // Taken after Aprobada and after the change, since both work on the form and may show
        // boxes of their own; only what the two validations add is compared.
        const std::size_t antes = inst.desk.Messages().size();
        // True even when rules fail: the collecting mode reports through the file and
        // giErrorValidacion, and its return value only says that the run got to its end.
        EXPECT_TRUE(f->ValidaDeclaracion("0"));
        EXPECT_EQ(Mens(), c.lineas);
        // The line comparison above cannot see the encoding or the line ends, so the raw bytes are
        // checked as well.
        EXPECT_EQ(BytesMens(), Esperados(c.lineas));
        // A flag and not a count: a case with two or more lines still expects 1.
        EXPECT_EQ(run.giErrorValidacion, c.lineas.empty() ? 0 : 1);
        // The silent mode gives its verdict by the return value instead, and leaves
        // giErrorValidacion at 0 whether a rule failed or not.
        EXPECT_EQ(f->ValidaDeclaracion("2"), c.lineas.empty());
        EXPECT_EQ(run.giErrorValidacion, 0);
        EXPECT_EQ(BytesMens(), Esperados(c.lineas));    // the silent mode writes nothing
        EXPECT_EQ(inst.desk.Messages().size(), antes);  // the validation itself shows no box
    }

    // The item of a combo whose text begins with `codigo`.
    static int Item(ComboBox& c, const std::string& codigo) {
        // rfind with position 0 can match only at the start, so this is a prefix test: "01" finds
        // an item that begins with 01 and not one that merely contains it. The first match wins.
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i).rfind(codigo, 0) == 0) return i;
        // Marks the test as failed but does not stop it; the caller goes on with -1, the index of
        // a combo with nothing chosen.
        ADD_FAILURE() << "no item " << codigo;
        return -1;
    }

  private:
    // Number of message records when SetUp ended, used by Mensajes as an index into the desk's
    // list. It stays valid as long as records are only appended.
    std::size_t instalacion_ = 0;
};

const std::string kTelefono =
    "Identificación-Datos Generales : Ingrese su número de teléfono o un número de referencia";
// The blank at the end belongs to the expected line. Several texts here carry a final or a double
// blank, and since the file is compared byte by byte, tidying them would make their cases fail.
const std::string kCorreo = "Identificación-Datos Generales : Ingrese correctamente el correo electrónico ";
const std::string kMin = "Identificación - Minería e Hidrocarburos : ";

// A stability agreement as the user declares it: its order number, the foreign-currency
// question answered and the tax typed (the agreement empties box 113).
void Convenio(Frm937& f, const std::string& orden) {
    // This answer has to come before the tax is typed. As the agreement empties box 113, a value
    // put there earlier would be gone by the time the rules run.
    f.OptConvEstab(1).Value = true;
    f.OptContMonExt(0).Value = true;
    // The cases use the length of this number as the condition: 8 and 10 digits raise no line
    // about it, 7 digits fail in the whole-return validation and 11 in the identification-tab
    // check.
    Poner(f, 224, orden);
    // A typed zero counts as a value, so the rule that asks for box 113 stays quiet and the case
    // shows only the lines it is about.
    Poner(f, 113, "0");
}
const std::string kReorg = "Identificación - Reorganización de Sociedades / ITAN : ";
// Prefixes such as this one must stand above the texts built from them. Constants at namespace
// scope in one source file are initialised in the order they are written, so a text placed earlier
// would be joined to a string that is not constructed yet.
const std::string kAmaz = "Identificación-Régimen de la Amazonía y Frontera : ";
const std::string kUbigeoFuera =
    kAmaz + "El ubigeo del domicilio fiscal (casilla 812) no pertenece a la lista.";
// The Amazon law answered Sí, the fiscal domicile in the Amazon, zone `zona` (0 or 1) and the
// location code `codigo`, with the registry data.
std::function<void(Frm937&)> Ubigeo(int zona, std::string codigo) {
    // Both values are captured by copy because the function runs long after Ubigeo has returned,
    // when the case is applied to its form.
    return [zona, codigo](Frm937& f) {
        f.OptLeyAmazonia(1).Value = true;
        f.OptDomFiscal(1).Value = true;
        f.OptZona(zona).Value = true;
        // The code is set straight into the box, not picked from the list of its zone. That makes
        // it possible to try 160703, which passes with zone 1 and fails with zone 0, and "AB 1",
        // which is no code at all.
        f.TxtUbigeo.Text = codigo;
        // The five registry boxes are each required once the domicile is in the Amazon. Any of
        // them left empty would add its line from kRegistros to the result of the case.
        for (TextBox* t : {&f.TxtOfReg, &f.TxtFicha, &f.TxtFolio, &f.TxtAsiento, &f.TxtActFijAmazonia})
            t->Text = "1";
    };
}
// Kept in the order in which the rules write them. The case with no registry data expects all
// five, one after the other, behind the question about the fiscal domicile.
const std::string kRegistros[] = {kAmaz + "Ingrese la oficina registral de registros publicos",
                                  kAmaz + "Ingrese el tomo o ficha de registros publicos",
                                  kAmaz + "Ingrese el folio de registros publicos",
                                  kAmaz + "Ingrese el asiento de registros publicos",
                                  kAmaz + "Ingrese el monto de activos fijos ubicados en la amazonía"};
const std::string kBalance = "Balance de comprobación: ";
const std::string kSinBalance =
    kBalance + "Debe ingresar información en el balance de comprobación histórico";
const std::string kResultado = "Balance de Comprobación - Resultados del ejercicio : ";
// Stops right after "Activo = " because the amounts differ by case; the tests append the rest, for
// example "100 Pasivo = 0".
const std::string kRegla7Balance =
    kBalance +
    "El sub-total cuentas de balance+ Resultados del ejercicio no son iguales. Activo "
    "= ";
const std::string kRegla11Balance =
    kResultado + "Cuentas de Balance-Activo debe ser igual a  Resultados por Naturaleza-Ganancias.";
const std::string kRegla12Balance =
    kResultado +
    "Cuentas de Balance-Activo debe ser igual a la Casilla 493 (Resultado del ejercicio "
    "pérdida del Estado de Ganancias y de Pérdidas)";
const std::string kSinActivo = "Estados Financieros - Activo : Debe registrar valores en el Activo ";
const std::string kSinPasivo =
    "Estados Financieros - Pasivo y Patrimonio : Debe registrar valores en el Pasivo y "
    "Patrimonio ";
const std::string kResultadoSinEstado =
    "Estados Financieros-Pasivo y Patrimonio : Si existe la casilla 354 ó 355 debe "
    "existir información en el Estado de Ganancias y Perdidas";
const std::string kSinGanancias =
    "Estados Financieros - Debe ingresar algún valor en Estado de Ganancias y Pérdidas";
const std::string kCompensacion =
    "Impuesto a la Renta :  El total de compensación de pérdidas no puede ser mayor que "
    "la Renta Neta del ejercicio (Casilla 106)";
// Names the boxes whose documents are checked under plan 1. The line is written once, however many
// documents fall short: two low ones, in boxes 301 and 303, still give one line.
const std::string kTres1 =
    "Estados Financieros - Revisar los asistentes de las casillas 301, 303, 304, 335, 337. "
    "Existe información ingresada que debe ser mayor a 3 UIT.";
// The counterpart for the other set of boxes. A low document in box 361 is ignored while plan 1 is
// chosen and gives this line when no plan is chosen.
const std::string kTres2 =
    "Estados Financieros - Revisar los asistentes de las casillas 361, 362, 364, 365, 367, "
    "404, 405, 407, 408. Existe información ingresada que debe ser mayor a 3 UIT.";
const std::string k113 = "Impuesto a la Renta : Debe ingresar valor en la casilla 113";
const std::string kFormaPago = "Determinación de la Deuda : Indique la forma de pago.";
const std::string k180 = "Determinación de la Deuda : Ingrese el importe a pagar (casilla 180)";
const std::string k181 = "Determinación de la Deuda : Ingrese el importe a pagar (casilla 181)";
const std::string kRepresentante = "Información Complementaria : Ingrese los datos del Representante Legal";
const std::string kZonaContador =
    "Información Complementaria : Debe ingresar el código de la zona de colegiatura del contador";
const std::string kTipoDocFueraDeLista =
    "Información Complementaria : El tipo de documento del Representante Legal (casilla 225) no pertenece a "
    "la lista.";
const std::string kZonaFueraDeLista =
    "Información Complementaria : La zona de colegiatura del contador (casilla 209) no pertenece a la "
    "lista.";
const std::string kColegiatura =
    "Información Complementaria : Debe Ingresar el Nro. C.P.C. o el Nro. C.M.A. del contador";
const std::string kIc = "Información complementaria - ";
const std::string kAlquileres = kIc +
                                "Alquileres pagados : Indique si ha pagado alquiler por algún bien mueble o "
                                "inmueble durante el ejercicio "
                                "2010.";
const std::string kVeh = "Información Complementaria - Identificación de Vehículos";
const std::string kSinSocios =
    "Información Complementaria : Debe consignar información de los principales socios, "
    "asociados, participacionistas y otros.";
const std::string kCien =
    "Información Complementaria : El Porcentaje de participación sobre el capital debe ser 100% "
    "en información de los principales socios, asociados, participacionistas y otros.";
const std::string k155 =
    "ITF: Debe ingresar Monto total de pagos realizados en el ejercicio gravable (Cas 155).";
const std::string k156 =
    "ITF: Debe Ingresar Monto de pagos realiz. en el ejercicio gravable - utilizando dinero en "
    "efectivo o Medios de Pago (Cas 156).";
const std::string k156Mayor =
    "ITF: El monto ingresado en la casilla 156 no puede ser mayor que la casilla 155.";
const std::string k180Mayor =
    "Determinación de la deuda: El  importe a pagar (casilla 180) , no puede ser mayor al "
    "saldo de la deuda tributaria (casilla 146).";
const std::string k181Mayor =
    "Determinación de la deuda: El  importe a pagar (casilla 181) , no puede ser mayor al "
    "saldo de la deuda tributaria (casilla 165).";
// Used both as a line of Mens.txt and as the text of the box shown by the identification-tab
// check, so both have to agree to the letter. The year in it comes from the period; the test for
// 2011 replaces it.
const std::string kActEco =
    "Indique si ha obtenido ingresos al 31 de diciembre del 2010 iguales o superiores a S/. 1'750,000 (500 "
    "UIT) y se "
    "encuentra obligado a declarar el Balance de Comprobación según la Resolución de Zevoria que aprueba el "
    "presente "
    "formulario.";

// The baseline of the group. Comprobar only makes sense if the return given by Aprobada has no
// inconsistency by itself, which is what this proves in both modes.
TEST_F(Validacion, AReturnThatPassesLeavesAnEmptyMessageFileInBothModes) {
    // Leaves old text in the file, so an empty file afterwards shows that the run truncated it.
    // The stream is a temporary: it closes at the end of this statement, and the text is on disk
    // before the validation opens the file.
    std::ofstream(ArchivoMens()) << "de una validación anterior\r\n";
    auto f = Aprobada();
    EXPECT_TRUE(f->ValidaDeclaracion("0"));
    // The name is a plain concatenation, so run.gsSysPath has to end with a separator.
    EXPECT_EQ(run.gsNombreArchivo, run.gsSysPath + "Mens.txt");
    // Needed beside the next check, because a missing file would also read as "".
    EXPECT_TRUE(std::filesystem::exists(ArchivoMens()));
    EXPECT_EQ(BytesMens(), "");
    EXPECT_EQ(run.giErrorValidacion, 0);
    EXPECT_TRUE(f->ValidaDeclaracion("2"));
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Validacion, EachFailingRuleWritesItsLineInRuleOrder) {
    // Some boxes are looked at only while they are open. This opens the box before setting its
    // text, so that an empty text counts as something left out by the user.
    auto activo = [](Frm937& f, int casilla, const std::string& texto) {
        f.txtValor(casilla).Enabled = true;
        Poner(f, casilla, texto);
    };
    // Each case starts from a return that passes, so its list is the complete result and not just
    // the line of interest. Many cases come in pairs around a limit: five and six digits of
    // telephone, 50 and 51 donations, 100 and 100.01 per cent.
    const std::vector<Caso> casos = {
        // Identification: general data and the rectified concept.
        {"telefono corto", [](Frm937& f) { f.TxtTelefono.Text = "12345"; }, {kTelefono}},
        {"telefono vacio", [](Frm937& f) { f.TxtTelefono.Text = ""; }, {}},
        {"telefono de seis", [](Frm937& f) { f.TxtTelefono.Text = "123456"; }, {}},
        {"telefono cero",
         [](Frm937& f) { f.TxtTelefono.Text = "000000"; },
         {"Identificación-Datos Generales : El teléfono no puede ser cero"}},
        {"correo sin arroba", [](Frm937& f) { f.txtmail.Text = "juan.andes.com"; }, {kCorreo}},
        {"correo que acaba en arroba", [](Frm937& f) { f.txtmail.Text = "juan@"; }, {kCorreo}},
        {"correo de blancos", [](Frm937& f) { f.txtmail.Text = "   "; }, {kCorreo}},
        {"correo sin dominio valido", [](Frm937& f) { f.txtmail.Text = "juan@a.pe"; }, {kCorreo}},
        {"rectificatoria sin concepto",
         [](Frm937& f) {
             // Marks the return as rectifying without naming either concept. The question cleared
             // next would give kActEco in an ordinary return; its absence from the expected lines
             // shows that the later groups did not run.
             Rectificar(f);
             f.OptActEco(0).Value = false;  // groups 2 and 3 are skipped
         },
         {"Identificación-Rectificatoria : Indique el concepto que está rectificando. "}},
        // Identification: regime questions.
        {"balance de 500 UIT sin respuesta", [](Frm937& f) { f.OptActEco(0).Value = false; }, {kActEco}},
        {"beneficios sin respuesta: dos lineas",
         [](Frm937& f) { f.OptBeneficiosTrib(0).Value = false; },
         {"Identificación-Exoneración, Convenios, Otros : Indique si esta acogido o no a Beneficios "
          "Tributarios ",
          "Identificación - Exoneraciones y convenios : Indique si esta acogido o no a Beneficios "
          "Tributarios."}},
        {"beneficios sin respuesta y deshabilitados",
         [](Frm937& f) {
             // The same missing answer as in the case above, which gives two lines because two
             // rules look at it. With the option disabled as well, neither complains: a closed
             // question needs no answer.
             f.OptBeneficiosTrib(0).Value = false;
             f.OptBeneficiosTrib(0).Enabled = false;
         },
         {}},
        // Its "Otros" box stays closed while the list shows no "Otros": nothing to specify.
        {"exonerado sin base legal",
         [](Frm937& f) { f.OptTipoCont(1).Value = true; },
         {"Identificación - Exoneraciones y convenios : Seleccione la base legal de la Exoneración."}},
        {"exoneracion sin respuesta",
         [](Frm937& f) { f.OptTipoCont(0).Value = false; },
         {"Identificación - Exoneraciones y convenios : Indique si está exonerado totalmente del Impuesto a "
          "la Renta "
          "por alguna norma legal."}},
        {"inafecto sin base legal",
         [&](Frm937& f) {
             f.OptInafectacion(1).Value = true;
             // Opens box 222 and leaves it empty, which brings the second line. Where an exempt
             // return leaves that box closed, as in the test of the conditions, no such line is
             // expected.
             activo(f, 222, "");
         },
         {"Identificación - Exoneraciones y convenios : Seleccione la base legal de inafectación.",
          "Identificación - Exoneraciones y convenios : Especifique Otros tipos de base legal de "
          "inafectación."}},
        {"donaciones sin detalle",
         [](Frm937& f) { f.OptDonaciones(1).Value = true; },
         {"Identificación - Exoneraciones y convenios : Registre información de detalle de Donaciones."}},
        {"50 donaciones",
         [this](Frm937& f) {
             f.OptDonaciones(1).Value = true;
             // The amount is needed to get past the rule on missing detail; answering Sí alone
             // gives that line, as the previous case shows. Only then does the number of rows
             // decide the result.
             Poner(f, 227, "5,000");
             Filas("TMPF951DONAC", 50, {{"tip_donacion", 1}, {"tip_documento", 6}}, "num_documento");
         },
         {}},
        {"51 donaciones",
         [this](Frm937& f) {
             f.OptDonaciones(1).Value = true;
             Poner(f, 227, "5,000");
             // One row over the limit, D0 to D50. The 50 of the previous case are still accepted,
             // so the limit itself is included.
             Filas("TMPF951DONAC", 51, {{"tip_donacion", 1}, {"tip_documento", 6}}, "num_documento");
         },
         {"Identificación - Exoneraciones, convenios y otros : Solamente debe registrar las 50 principales "
          "donaciones."}},
        {"convenio con orden de 7 y sin actividad",
         [](Frm937& f) { Convenio(f, "1234567"); },
         {"Identificación - Exoneraciones y convenios : Registre correctamente el número de orden del "
          "formulario con "
          "el que comunicó el Convenio de Estabilidad.",
          kMin + "Indique si tiene concesiones mineras o hidrocarburos."}},
        {"moneda extranjera sin respuesta",
         [](Frm937& f) {
             // Opening the options is enough to make both questions due, since neither has an
             // answer. The two rules are independent and each writes its own line.
             f.OptContMonExt(0).Enabled = true;
             f.OptDecPagMonExt(2).Enabled = true;
         },
         {"Identificación - Exoneraciones y convenios : Indique si está autorizado a llevar Contabilidad en "
          "Moneda "
          "Extranjera.",
          "Identificación - Exoneraciones y convenios : Indique si está autorizado a presentar sus "
          "Declaraciones de "
          "Tributos en Moneda Extranjera."}},
        {"otro rubro de beneficio sin especificar",
         [](Frm937& f) {
             f.OptBeneficiosTrib(1).Value = true;
             // Adds an item of its own because the list shows none for "Otros". The code goes at
             // the far end, behind a description padded to 170 characters, which is the layout of
             // these lists: visible text first, code last.
             f.cboBeneficiosTrib.AddItem(PadRight("OTROS", 170) + "         9");
             // NewIndex is the position of the item just added, which holds even if the list is
             // sorted; the last index would not.
             f.cboBeneficiosTrib.ListIndex = f.cboBeneficiosTrib.NewIndex();
         },
         // Code 9 opens box 201, and box 113 for the taxpayer's own tax, which keeps the tax
         // worked out when the benefits were answered.
         {"Identificación - Exoneraciones y convenios : Especifique Otros rubros del beneficio."}},
        {"beneficio sin rubro",
         [](Frm937& f) { f.OptBeneficiosTrib(1).Value = true; },
         {"Identificación - Exoneraciones y convenios : Selecciones el rubro del beneficio."}},
        // Mining and hydrocarbons under a stability agreement.
        {"mineria sin casillas",
         [](Frm937& f) {
             // A valid order number keeps the agreement rule quiet, so that only the two empty
             // mining boxes, 228 and 238, are reported, one line each.
             Convenio(f, "1234567890");
             f.OptMineria(1).Value = true;
         },
         {kMin + "Registre información en la casilla 228 .",
          kMin + "Registre información en la casilla 238 ."}},
        {"mineria 228 en cero con concesiones sin convenio",
         [this](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(1).Value = true;
             Poner(f, 228, "0");
             Poner(f, 238, "0");
             // A concession with nro_anexo 0 counts as one without agreement and stands against
             // box 228. The box says 0 and the table has 1, hence the line; box 238, also 0, has
             // no rows of its own and is in order.
             Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 0}, {"nro_concesion", "C1"}});
         },
         {kMin + "La casilla 228 es cero y tiene registradas concesiones de mineria sin convenio.  "}},
        {"mineria con concesiones no registradas",
         [this](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(1).Value = true;
             Poner(f, 228, "2");
             Poner(f, 238, "2");
             // The single row has nro_anexo 1. Box 228 announces 2 concessions without agreement
             // and finds none; box 238 announces 2 with agreement and finds 1. Both lines print
             // the announced number, 2, not the number found.
             Fila("TMPF941MINERIA", kRuc, {{"nro_anexo", 1}, {"nro_concesion", "C1"}});
         },
         {kMin + "Debe registrar las concesiones sin convenio  2",
          kMin +
              "Debe registrar el mismo número de concesiones con convenio señaladas en la casilla 238 : 2"}},
        {"hidrocarburos sin casilla 276",
         [](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(0).Value = true;
             f.OptHidrocarburos(1).Value = true;
             // Boxes 275 and 277 are filled and 276 is not. An empty box is not read as zero: all
             // three are required, and a zero has to be typed, as the case of three contracts
             // does.
             Poner(f, 275, "1");
             Poner(f, 277, "1");
         },
         {kMin + "Registre información en las casillas 275, 276 y 277."}},
        {"hidrocarburos en cero",
         [](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(0).Value = true;
             f.OptHidrocarburos(1).Value = true;
             // Every box has a value, so the rule on missing boxes passes and the one on their sum
             // takes over: 0 + 0 + 0 is not greater than 0.
             for (int c : {275, 276, 277}) Poner(f, c, "0");
         },
         {kMin + "El valor de la suma de las casillas 275, 276 y 277  debe ser mayor a 0."}},
        {"hidrocarburos 3 contratos y 2 registrados",
         [this](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(0).Value = true;
             f.OptHidrocarburos(1).Value = true;
             Poner(f, 275, "1");
             Poner(f, 276, "0");
             Poner(f, 277, "2");
             // The boxes add up to 1 + 0 + 2 = 3 contracts and the table holds 2, so the line asks
             // for 3. The next case inserts the third row and passes.
             Filas("TMPF941HIDROCAR", 2, {{"nro_anexo", 1}}, "nro_lote");
         },
         {kMin +
          "Debe registrar el mismo número de contratos señalados en las casillas 275, 276 y 277 :  3"}},
        {"hidrocarburos 3 contratos registrados",
         [this](Frm937& f) {
             Convenio(f, "12345678");
             f.OptHidrocarburos(1).Value = true;
             f.OptMineria(0).Value = true;
             Poner(f, 275, "1");
             Poner(f, 276, "0");
             Poner(f, 277, "2");
             Filas("TMPF941HIDROCAR", 3, {{"nro_anexo", 1}}, "nro_lote");
         },
         {}},
        // Reorganisation, ITAN and box 279.
        {"reorganizacion incompleta",
         [](Frm937& f) {
             f.OptReorganizacion(1).Value = true;
             // The last day of the year before, one day outside the period. Box 278 with a zero is
             // treated like an empty one, so the case gives three lines in all: type, date and
             // companies.
             f.mkeFechaReorganiza.Text = "31/12/2009";
             Poner(f, 278, "0");
         },
         {kReorg + "Debe seleccionar el tipo de Reorganización.",
          kReorg + "Registre la fecha de reorganización correctamente.",
          kReorg + "Registre las empresas participantes en la reorganización."}},
        {"reorganizacion con mes 13",
         [this](Frm937& f) {
             f.OptReorganizacion(1).Value = true;
             f.cboTipoReorganizacion.ListIndex = 1;
             // Day first, so this is the month 13 of 2010: the year is right and the date is still
             // refused.
             f.mkeFechaReorganiza.Text = "15/13/2010";
             Poner(f, 278, "2");
         },
         {kReorg + "Registre la fecha de reorganización correctamente."}},
        {"reorganizacion sin respuesta",
         [](Frm937& f) { f.OptReorganizacion(0).Value = false; },
         {kReorg +
          "Indicar si ha participado en un proceso de reorganización de sociedades durante el ejercicio "
          "2010"}},
        {"ITAN sin respuesta",
         [](Frm937& f) {
             // Takes away the answer to the first question and opens the second, which had none.
             // Each gives its own line.
             f.OptItan(0).Value = false;
             f.OptItanAnexo(0).Enabled = true;
         },
         {kReorg + "Indicar si presentado el Formulario Virtual - KRM 929 del Impuesto Temporal a los "
                   "Activos Netos "
                   "- ITAN.",
          kReorg + "Indicar si presentó Anexo aprobado por el Reg. del Impuesto Temporal a los Activos Netos "
                   "- ITAN "
                   "( D.S.N° 025-2005 EF)."}},
        {"anexo ITAN sin casilla 279",
         [](Frm937& f) { f.OptItanAnexo(0).Value = true; },
         {"Créditos contra el Imp. a la Renta - Casilla 279 : Registre el Saldo de Itan NO aplicado como "
          "Crédito."}},
        {"casilla 279 distinta de 131",
         [](Frm937& f) {
             Poner(f, 506, "0");
             // Amounts in parentheses are negative, so box 131 holds -5,000. With 506 at zero, box
             // 279 has to repeat that value, and here it was not filled in.
             Poner(f, 131, "(5,000)");
         },
         {"El valor de la casilla 279 debe ser igual a la casilla 131."}},
        {"casilla 279 igual a 131",
         [](Frm937& f) {
             Poner(f, 131, "(5,000)");
             Poner(f, 279, "(5,000)");
         },
         {}},
        {"casilla 279 distinta de 506 - 131",
         [](Frm937& f) {
             Poner(f, 506, "1,000");
             Poner(f, 131, "1,500");
             // Box 131 exceeds 506 by 1,500 - 1,000 = 500, which is the amount printed and the one
             // that the next case enters to pass. 400 is refused.
             Poner(f, 279, "400");
         },
         {"El valor de la casilla 279 debe ser igual a la casilla 506 - 131 :  500"}},
        {"casilla 279 igual a 506 - 131",
         [](Frm937& f) {
             Poner(f, 506, "1,000");
             Poner(f, 131, "1,500");
             Poner(f, 279, "500");
         },
         {}},
        {"casilla 279 no es cero",
         [](Frm937& f) {
             Poner(f, 506, "1,000");
             Poner(f, 131, "500");
             // Here 131, at 500, does not exceed 506, at 1,000. Nothing remains to be carried, so
             // the smallest amount other than zero, 1, is already refused.
             Poner(f, 279, "1");
         },
         {"El valor de la casilla 279 debe ser 0 ."}},
        {"pagos ITAN sin uso",
         [](Frm937& f) { f.OptItanAnexo(1).Value = true; },
         {kReorg +
          "Registre como son utilizados los pagos por concepto de Impuesto Temporal a los Activos Netos - "
          "ITAN."}},
        // Domicile and the Amazon regime.
        {"domicilio sin respuesta",
         [](Frm937& f) { f.OptDomiciliado(1).Value = false; },
         {"Identificación- Datos generales : Indique la condición de domicilio."}},
        {"ubicado en la amazonia sin datos",
         [](Frm937& f) { f.OptUbicAmazonia(1).Value = true; },
         {kAmaz + "Indique si su domicilio fiscal se encuentra ubicado en la Amazonia y coincide con el "
                  "lugar donde "
                  "tiene su administración y contabilidad.",
          kRegistros[0], kRegistros[1], kRegistros[2], kRegistros[3], kRegistros[4]}},
        {"zona sin ubigeo",
         [](Frm937& f) {
             f.OptLeyAmazonia(1).Value = true;
             f.OptDomFiscal(1).Value = true;
             f.OptZona(0).Value = true;
             // Fills the registry data so that the missing location code is the only thing left to
             // report.
             for (TextBox* t : {&f.TxtOfReg, &f.TxtFicha, &f.TxtFolio, &f.TxtAsiento, &f.TxtActFijAmazonia})
                 t->Text = "1";
         },
         {kAmaz + "Registre el Ubigeo"}},
        // A location code (stored, or set as a row puts it) in the list of its zone, or not.
        {"ubigeo de su zona", Ubigeo(1, "160703"), {}},
        {"ubigeo de la otra zona", Ubigeo(0, "160703"), {kUbigeoFuera}},
        {"ubigeo que no es codigo", Ubigeo(0, "AB 1"), {kUbigeoFuera}},
        {"domicilio fiscal sin zona",
         [](Frm937& f) {
             f.OptLeyAmazonia(1).Value = true;
             f.OptDomFiscal(1).Value = true;
             for (TextBox* t : {&f.TxtOfReg, &f.TxtFicha, &f.TxtFolio, &f.TxtAsiento, &f.TxtActFijAmazonia})
                 t->Text = "1";
         },
         {kAmaz + "Indique la zona a la que corresponde la ubicación de su domicilio."}},
        {"domicilio fuera de la amazonia",
         [](Frm937& f) {
             f.OptLeyAmazonia(1).Value = true;
             // With the fiscal domicile outside the Amazon, neither the zone nor the location code
             // nor the registry data are asked for, although all of them are empty.
             f.OptDomFiscal(0).Value = true;
         },
         {}},
        {"ubicacion sin respuesta",
         [](Frm937& f) { f.OptUbicAmazonia(0).Value = false; },
         {kAmaz + "Señale si esta ubicado en la amazonía"}},
        {"ley de la amazonia sin respuesta",
         [](Frm937& f) { f.OptLeyAmazonia(0).Value = false; },
         {kAmaz + "Señale si esta ubicado en la amazonia"}},
        // Trial balance, loss compensation and financial statements.
        {"balance visible y vacio", [](Frm937& f) { f.SSTab3.SetTabVisible(3, true); }, {kSinBalance}},
        {"balance con saldos iniciales desiguales",
         [this](Frm937& f) {
             f.SSTab3.SetTabVisible(3, true);
             db().Execute("INSERT INTO TMPF945BALANCE (codigo, saldos_ini_d) VALUES ('10', '750')");
             // The totals are added over all the rows: 750 on one side and 749 on the other. The
             // columns that a row does not set are null and add nothing.
             db().Execute("INSERT INTO TMPF945BALANCE (codigo, saldos_ini_h) VALUES ('12', '749')");
         },
         {kBalance + "El total saldos iniciales no son iguales. Debe = 750 y Haber = 749"}},
        {"balance con saldos al cierre desiguales",
         [this](Frm937& f) {
             f.SSTab3.SetTabVisible(3, true);
             // The movements, '0' and null, are equal and raise no line. The closing balances,
             // 10.5 and -12, are not, and the message keeps the decimals and the sign.
             db().Execute(
                 "INSERT INTO TMPF945BALANCE (codigo, mov_ejerci_d, mov_ejerci_h, saldo_deudor, "
                 "saldo_acreed) "
                 "VALUES ('10', '0', NULL, '10.5', '-12')");
         },
         {kBalance + "Los totales de Saldos al 31/12/2010 no son iguales. Deudor = 10.5 y Acreedor = -12"}},
        {"balance con resultado solo en el activo",
         [this](Frm937& f) {
             f.SSTab3.SetTabVisible(3, true);
             // A row of zeros, there only so that the trial balance is not empty; without it the
             // single line would be kSinBalance. Box 240 then puts 100 on the asset side with
             // nothing opposite, and three rules fail: 100 against 0 in liabilities, against the
             // gains, and against box 493.
             db().Execute("INSERT INTO TMPF945BALANCE (codigo, tran_cance_h) VALUES ('10', '0')");
             Poner(f, 240, "100");
         },
         {kRegla7Balance + "100 Pasivo = 0", kRegla11Balance, kRegla12Balance}},
        {"balance cuadrado con perdida del ejercicio",
         [this](Frm937& f) {
             f.SSTab3.SetTabVisible(3, true);
             // Everything squares at 5,000. The row gives liabilities and losses, box 240 supplies
             // the asset side and box 243 the gains. Box 493 shows the same loss as a negative
             // amount, so 240 and 493 agree when their signs are opposite.
             db().Execute(
                 "INSERT INTO TMPF945BALANCE (codigo, saldos_ini_d, saldos_ini_h, cuenta_bal_p, "
                 "result_nat_p) VALUES ('10', '0', '0', '5000', '5000')");
             Poner(f, 240, "5,000");
             Poner(f, 243, "5,000");
             Poner(f, 493, "(5,000)");
         },
         {}},
        {"compensacion mayor que la renta neta",
         [](Frm937& f) {
             Poner(f, 106, "1,000");
             // The compensation is entered as a negative amount: 1,500 is set against a net income
             // of 1,000.
             Poner(f, 108, "(1,500)");
         },
         {kCompensacion}},
        {"compensacion con perdida del ejercicio",
         [](Frm937& f) {
             Poner(f, 106, "1,000");
             Poner(f, 108, "(1,500)");
             // The same figures as before, but with a value in box 107 the limit is not applied.
             Poner(f, 107, "1");
         },
         {}},
        {"plan 1 sin activo", [](Frm937& f) { Poner(f, 300, ""); }, {kSinActivo}},
        {"plan 1 sin pasivo", [](Frm937& f) { Poner(f, 331, " "); }, {kSinPasivo}},
        {"plan 1 con utilidad y sin estado de ganancias",
         [](Frm937& f) {
             // The profit in box 354 calls for an income statement, and emptying 461 leaves none.
             // Two rules notice: the one tied to the profit and the general one.
             Poner(f, 461, "");
             Poner(f, 354, "5");
         },
         {kResultadoSinEstado, kSinGanancias}},
        {"plan 1 descuadrado",
         [](Frm937& f) { Poner(f, 358, "900"); },
         {"Estados Financieros-Pasivo y Patrimonio : El Total Activo debe ser igual a Total Pasivo + "
          "Patrimonio  "
          "(Histórico)"}},
        {"plan 2 vacio con utilidad",
         [](Frm937& f) {
             // The boxes of plan 2 are empty, so assets and liabilities are both missing. Box 423
             // plays here the part that 354 has under plan 1, and the messages are the same.
             test::ElegirPlan(f, 2);
             Poner(f, 461, "");
             Poner(f, 423, "500");
         },
         {kSinActivo, kSinPasivo, kResultadoSinEstado, kSinGanancias}},
        {"casilla 348 de un no domiciliado",
         [](Frm937& f) {
             f.bEnCarga = true;  // only the load replays a domicile: the stored tax stays
             f.OptDomiciliado(0).Value = true;
             f.bEnCarga = false;
             Poner(f, 348, "1");
         },
         {"Estados Financieros-Pasivo y Patrimonio : No debe existir información en la Casilla 348"}},
        {"casilla 348 en cero de un no domiciliado",
         [](Frm937& f) {
             f.bEnCarga = true;  // only the load replays a domicile: the stored tax stays
             f.OptDomiciliado(0).Value = true;
             f.bEnCarga = false;
             Poner(f, 348, "0");
         },
         {}},
        {"documentos de plan 1 bajo 3 UIT",
         [this](Frm937&) {
             // The limit is 3 times the UIT of 3,600, that is 10,800. Both balances, 10 and 20,
             // are below it.
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "301"}, {"tipo_doc", 6}, {"nro_doc", "A"}, {"saldo", "10"}});
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "303"}, {"tipo_doc", 6}, {"nro_doc", "B"}, {"saldo", "20"}});
         },
         {kTres1}},
        {"documento de 3 UIT justas y exento",
         [this](Frm937&) {
             // Exactly at the limit, 3 × 3,600 = 10,800, and accepted.
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "301"}, {"tipo_doc", 6}, {"nro_doc", "A"}, {"saldo", "10800"}});
             // A document of type 99 is exempt: its balance of 10 would otherwise be reported.
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "304"}, {"tipo_doc", 99}, {"nro_doc", "B"}, {"saldo", "10"}});
             // Box 361 is not one of those checked under plan 1, so this low balance does not
             // matter here.
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "361"}, {"tipo_doc", 6}, {"nro_doc", "C"}, {"saldo", "10"}});
         },
         {}},
        {"sin plan: documentos del plan 2",
         [this](Frm937& f) {
             // With no plan chosen, this validation reports neither the missing plan nor empty
             // assets, and checks the documents against the second set of boxes. The missing plan
             // is the business of the identification-tab check.
             f.OptPlan(1).Value = false;
             Fila("TMPF935CASEF", kRuc,
                  {{"casilla", "361"}, {"tipo_doc", 6}, {"nro_doc", "C"}, {"saldo", "10"}});
         },
         {kTres2}},
        // Tax, debt and complementary information.
        {"casilla 113 vacia y abierta",
         [](Frm937& f) {
             // The rule asks for the tax only while the user can type it. Locked, as in the next
             // case, the same empty box passes.
             f.txtValor(113).Locked = false;
             Poner(f, 113, "");
         },
         {k113}},
        {"casilla 113 vacia y cerrada", [](Frm937& f) { Poner(f, 113, ""); }, {}},
        {"sin forma de pago", [](Frm937& f) { f.FormaDePagoKRM1.tipopago = "X"; }, {kFormaPago}},
        {"pago con cheque", [](Frm937& f) { f.FormaDePagoKRM1.tipopago = "C"; }, {}},
        {"importes a pagar vacios",
         [](Frm937& f) {
             Poner(f, 180, "");
             Poner(f, 181, "");
         },
         {k180}},  // the ITF answered No closed box 181
        {"importe del ITF vacio",
         [](Frm937& f) {
             f.OptITF(1).Value = true;  // opens box 181
             Poner(f, 181, "");
         },
         {k181, k155}},
        {"sin representante legal", [](Frm937& f) { Poner(f, 225, "  "); }, {kRepresentante}},
        {"saldo a favor sin opcion",
         [](Frm937& f) { Poner(f, 138, "1,200"); },
         {"Determinación de la Deuda : Tiene saldo a favor, indique la opción en la casilla 137"}},
        {"contador con zona y sin colegiatura", [](Frm937& f) { Poner(f, 209, "15"); }, {kColegiatura}},
        {"contador en la zona 26", [](Frm937& f) { Poner(f, 209, "26"); }, {}},
        // A code that names no entry of its list, the list showing none.
        {"representante con un tipo de documento de la lista", [](Frm937& f) { Poner(f, 225, "06"); }, {}},
        {"representante con el tipo 09, fuera de la lista",
         [](Frm937& f) { Poner(f, 225, "09"); },
         {kTipoDocFueraDeLista}},
        {"representante con el tipo 02, dejado fuera de la lista",
         [](Frm937& f) { Poner(f, 225, "02"); },
         {kTipoDocFueraDeLista}},
        {"contador en la zona 99, fuera de la lista",
         [](Frm937& f) {
             Poner(f, 209, "99");
             // A licence number is given so that the rule on the missing number stays quiet and
             // only the unknown zone is reported.
             Poner(f, 211, "123");
         },
         {kZonaFueraDeLista}},
        {"contador con colegiaturas y sin zona",
         [](Frm937& f) {
             Poner(f, 211, "123");
             Poner(f, 212, "456");
         },
         {kZonaContador}},
        {"casilla 478 sin 477",
         [](Frm937& f) { Poner(f, 478, "100"); },
         {"Estados Financieros-Estado de Ganancias y Pérdidas : Si ingresa información en las casilla 478 "
          "debe "
          "ingresar también la casilla 477."}},
        {"mermas sin filas",
         [](Frm937& f) { f.OptMermas(1).Value = true; },
         {kIc +
          "Mermas : Sí ha deducido gastos por mermas en el ejercicio gravable 2010 debe registrarlos."}},
        {"regalias sin respuesta",
         [](Frm937& f) { f.OptRegalias(0).Value = false; },
         {kIc +
          "Regalías : Indicar si ha devengado Regalías a Beneficiarios domiciliados durante el ejercicio "
          "2010"}},
        {"desuso con filas",
         [this](Frm937& f) {
             f.optDesuso(1).Value = true;
             Fila("TMPF943DESUSO", kRuc, {{"cod_activo", "01"}});
             // The row is inserted directly into the table, so the form's list has to be brought
             // up to date afterwards, or the rule would find the answer Sí with nothing recorded.
             Lista(f.dtaDesuso);
         },
         {}},
        {"registros con si y sin filas",
         [](Frm937& f) {
             // Points at the option arrays themselves and picks index 1, the Sí, in each. Seven
             // affirmative answers without a single row give seven lines; Mermas has a case of its
             // own above.
             for (auto* o : {&f.OptDesmedros, &f.OptRegalias, &f.optDesuso, &f.OptPerdidaExtraord,
                             &f.OptAlquileres, &f.OptOperAdminFin, &f.OptOperFinAdmin})
                 (*o)(1).Value = true;
         },
         {kIc + "Desmedros : Sí ha deducido gastos por desmedros en el ejercicio gravable 2010 debe "
                "registrarlos.",
          kIc + "Regalías : Si ha devengado Regalías a Beneficiarios domiciliados durante el ejercicio 2010 "
                "debe "
                "registrarlas.",
          kIc + "desuso u obsolescencia  : Si ha realizado deducciones por desuso u obsolescencia durante el "
                "ejercicio gravable 2010 debe registrarlas.",
          kIc + "Pérdidas Extraordinarias : Si ha sufrido pérdidas extraordinarias por caso fortuito, fuerza "
                "mayor o "
                "delitos cometidos en su perjuicio durante el ejercicio 2010 debe registrarlas.",
          kIc + "Alquileres pagados : Si ha pagado alquiler por algún bien mueble o inmueble durante el "
                "ejercicio "
                "2010 debe registrarlos.",
          kIc + "Operaciones Financieras :  Si durante el 2010 ha administrado operaciones financieras que "
                "correspondan a terceros debe registrarlas.",
          kIc + "Operaciones Financieras :  Si durante el 2010 le han administrado sus operaciones "
                "financieras debe "
                "registrarlas."}},
        {"discapacitados al 100", [](Frm937& f) { Poner(f, 291, "100"); }, {}},
        {"discapacitados sobre 100",
         [](Frm937& f) { Poner(f, 291, "100.01"); },
         {kIc +
          "Información General : El porcentaje del personal con discapacidad no debe ser mayor a 100%. "}},
        {"derivados sin sistema de arrastre",
         [](Frm937& f) { f.optIns(1).Value = true; },
         {kIc +
          "Información General : Si ha  marcado que ha obtenido Pérdida del ejercicio por instrumentos "
          "financieros derivados con fines distintos a los de cobertura debe seleccionar el arrastre de "
          "pérdidas del ejercicio 2010."}},
        {"derivados con sistema B",
         [](Frm937& f) {
             f.optIns(1).Value = true;
             f.optSistema(1).Value = true;
         },
         {}},
        // Vehicles, partners, ITF and the amounts to pay.
        {"vehiculos sin respuesta",
         [](Frm937& f) { f.optAutos(0).Value = false; },
         {kVeh + " : Indique si realizará nueva identificación de vehículos."}},
        {"vehiculos sin ingresos ni total",
         [](Frm937& f) { f.optAutos(1).Value = true; },
         {kVeh + " : Debe ingresar los Ingresos Netos Anuales del ejercicio anterior.",
          kVeh +
              ": Debe ingresar el total de vehículos asignados a actividades de dirección, representación y "
              "administración."}},
        {"vehiculos sobre el maximo",
         [this](Frm937& f) {
             f.optAutos(1).Value = true;
             Poner(f, 876, "11,360,001");  // above 3,200 UIT of 2009: at most 2
             // Equal to the number of rows inserted below, so that the rule comparing the declared
             // total with the detail passes and only the maximum is exceeded: 3 against 2.
             Poner(f, 877, "3");
             Filas("TMPF935VEHIC", 3, {{"semana", 0}, {"cod_categ", "A2"}}, "des_placa");
             Lista(f.dtaVehiculos);
         },
         {kVeh +
          ": Debe ingresar como máximo el detalle de  2 vehículos A2,A3 y A4 asignados a actividades de "
          "dirección, representación y administración "}},
        // The maximum by the income of 2009 in UIT of 3,550, each upper bound included.
        {"vehiculos: 3,200 UIT justas permiten 1",
         [this](Frm937& f) {
             f.optAutos(1).Value = true;
             // 3,200 × 3,550 = 11,360,000, the top of the first band, where only 1 vehicle is
             // allowed. One unit more, as in the case above, moves the return to the next band.
             Poner(f, 876, "11,360,000");
             Poner(f, 877, "2");
             Filas("TMPF935VEHIC", 2, {{"semana", 0}, {"cod_categ", "A2"}}, "des_placa");
             Lista(f.dtaVehiculos);
         },
         {kVeh +
          ": Debe ingresar como máximo el detalle de  1 vehículos A2,A3 y A4 asignados a actividades de "
          "dirección, representación y administración "}},
        {"vehiculos: 32,300 UIT justas permiten 4",
         [this](Frm937& f) {
             f.optAutos(1).Value = true;
             // 32,300 × 3,550 = 114,665,000, still inside the band that allows 4, so the fifth
             // vehicle is too many.
             Poner(f, 876, "114,665,000");
             Poner(f, 877, "5");
             Filas("TMPF935VEHIC", 5, {{"semana", 0}, {"cod_categ", "A2"}}, "des_placa");
             Lista(f.dtaVehiculos);
         },
         {kVeh +
          ": Debe ingresar como máximo el detalle de  4 vehículos A2,A3 y A4 asignados a actividades de "
          "dirección, representación y administración "}},
        {"vehiculos: sobre 32,300 UIT permiten 5",
         [this](Frm937& f) {
             f.optAutos(1).Value = true;
             // One unit above the same limit raises the maximum to 5, and the very same five
             // vehicles pass.
             Poner(f, 876, "114,665,001");
             Poner(f, 877, "5");
             Filas("TMPF935VEHIC", 5, {{"semana", 0}, {"cod_categ", "A2"}}, "des_placa");
             Lista(f.dtaVehiculos);
         },
         {}},
        {"vehiculos: total distinto y sin detalle",
         [](Frm937& f) {
             f.optAutos(1).Value = true;
             // A typed zero is accepted as income, so that rule is quiet. The declared total of 2
             // has no rows behind it, which breaks two rules: the total differs from the detail,
             // and there is no detail.
             Poner(f, 876, "0");
             Poner(f, 877, "2");
         },
         {kVeh + " : El total de vehículos asignados a actividades de dirección, representación y "
                 "administración "
                 "debe ser igual al total de registros ingresados.",
          kVeh + " : Debe ingresar detalle de vehículos."}},
        {"sin socios",
         [this](Frm937& f) {
             // Aprobada leaves one partner recorded. The row is removed from the table first and
             // the list refreshed after, so the rule sees none.
             db().Execute("DELETE FROM TMPF935SOCIOS");
             Lista(f.dtaSocios);
         },
         {kSinSocios}},
        {"socios que no suman 100",
         [this](Frm937& f) {
             db().Execute("DELETE FROM TMPF935SOCIOS");
             // 3 × 33.33 = 99.99: one hundredth short is already refused. The partner that
             // Aprobada recorded must be deleted before, or its share would be added to these.
             for (int i = 0; i < 3; ++i) Socio(f, "33.33");
         },
         {kCien}},
        {"socios que suman 100",
         [this](Frm937& f) {
             db().Execute("DELETE FROM TMPF935SOCIOS");
             // 33.33 + 33.33 + 33.34 makes exactly 100.
             for (const char* p : {"33.33", "33.33", "33.34"}) Socio(f, p);
         },
         {}},
        {"ITF sin casilla 155", [](Frm937& f) { f.OptITF(1).Value = true; }, {k155}},
        {"ITF sin casilla 156",
         [](Frm937& f) {
             f.OptITF(1).Value = true;
             Poner(f, 155, "1,000");
         },
         {k156}},
        {"ITF con 156 mayor",
         [](Frm937& f) {
             f.OptITF(1).Value = true;
             Poner(f, 155, "1,000");
             // One unit above box 155. The two amounts are whole, so this is the smallest excess.
             Poner(f, 156, "1,001");
         },
         {k156Mayor}},
        {"importes mayores que las deudas",
         [](Frm937& f) {
             // Box 180 exceeds 146 by 1. Box 181 is compared with 165, which the case does not
             // fill, so its 5 is above the debt too.
             Poner(f, 146, "10");
             Poner(f, 180, "11");
             Poner(f, 181, "5");
         },
         {k180Mayor, k181Mayor}},
        // Several parts at once: one line each, in the order of the tabs.
        {"varias reglas",
         [](Frm937& f) {
             // The changes are made in an order unlike that of the expected lines: box 181 comes
             // first here and last in the file. The sequence is fixed by the rules, not by the
             // order in which the user worked.
             Poner(f, 181, "5");
             Poner(f, 291, "101");
             Poner(f, 300, "");
             f.TxtTelefono.Text = "1";
             f.FormaDePagoKRM1.tipopago = "X";
         },
         {kTelefono, kSinActivo, kFormaPago,
          kIc +
              "Información General : El porcentaje del personal con discapacidad no debe ser mayor a 100%. ",
          k181Mayor}},
    };
    // Each case gets a return of its own inside Comprobar, so the changes made to one form do not
    // carry over to the next.
    for (const Caso& c : casos) Comprobar(c);
}

// The rules themselves are covered above. Here the same damage is done under different conditions,
// and what matters is which of the lines disappear.
TEST_F(Validacion, TheConditionsOfEachGroupDecideWhichRulesRun) {
    // What makes rules of every group fail while their condition holds.
    auto rompeRenta = [](Frm937& f) {
        // Breaks one or more rules in each group that depends on the income tax: the 500 UIT
        // question, the assets, the representative, the vehicles and the amount to pay.
        f.OptActEco(0).Value = false;
        Poner(f, 300, "");
        Poner(f, 180, "");
        Poner(f, 225, "");
        f.optAutos(0).Value = false;
        // With 146 empty and 180 ending at 9, the amount to pay is above the debt. The line to
        // expect is therefore k180Mayor and not k180, which is for an empty box.
        Poner(f, 146, "");
        Poner(f, 180, "9");
    };
    auto rompeITF = [](Frm937& f) {
        // Answers Sí without filling box 155, and then leaves 3 in box 181 with no debt in 165.
        // These are the two lines of the ITF side, k155 and k181Mayor.
        f.OptITF(1).Value = true;
        Poner(f, 181, "3");
    };
    const std::string kVehSinRespuesta = kVeh + " : Indique si realizará nueva identificación de vehículos.";
    const std::vector<Caso> casos = {
        {"sin rectificar",
         [&](Frm937& f) {
             // An ordinary return runs both sides, so this list is the union of the two that
             // follow. Seen together, the three cases show which side each rule belongs to.
             rompeRenta(f);
             rompeITF(f);
         },
         {kActEco, kSinActivo, kRepresentante, kVehSinRespuesta, k155, k180Mayor, k181Mayor}},
        {"rectifica solo el ITF",
         [&](Frm937& f) {
             Rectificar(f);
             // With the ITF as the only concept, the five lines of rompeRenta are gone and just
             // its own two are left.
             f.ChkITF.Value = vbChecked;
             rompeRenta(f);
             rompeITF(f);
         },
         {k155, k181Mayor}},
        {"rectifica solo la renta",
         [&](Frm937& f) {
             Rectificar(f);
             // The reverse: the income tax lines remain, and neither box 155 nor box 181 is looked
             // at, though both are wrong.
             f.ChkRenta.Value = vbChecked;
             rompeRenta(f);
             rompeITF(f);
         },
         {kActEco, kSinActivo, kRepresentante, kVehSinRespuesta, k180Mayor}},
        {"rectifica solo el ITF, sin forma de pago ni 181",
         [&](Frm937& f) {
             f.OptITF(1).Value = true;
             Rectificar(f);
             f.ChkITF.Value = vbChecked;
             // The form of payment is still required here, so that rule is not tied to the income
             // tax: a rectification of the ITF alone also has something to pay.
             f.FormaDePagoKRM1.tipopago = "X";
             Poner(f, 181, "");
         },
         {kFormaPago, k181,
          "ITF: Debe ingresar Monto total de pagos realizados en el ejercicio gravable (Cas 155)."}},
        {"casilla 181 cerrada",
         [&](Frm937& f) {
             Poner(f, 181, "");
             // The box is empty, but closed, so it is not asked for. The answer Sí of the case
             // before opens it and the same emptiness gives k181.
             f.txtValor(181).Enabled = false;
         },
         {}},
        {"inafecto: sin forma de pago ni 180 ni reorganizacion",
         [&](Frm937& f) {
             // For an exempt taxpayer the missing form of payment, the empty box 180, the
             // unanswered reorganisation and the ITAN annex without its use are all passed over.
             // Each of the four gives a line in an ordinary return.
             f.OptInafectacion(1).Value = true;
             // Choosing the legal basis is necessary, because that question does apply to an
             // exempt taxpayer and would add a line.
             f.cboBaseLegalInafecta.ListIndex = 1;
             f.FormaDePagoKRM1.tipopago = "X";
             Poner(f, 180, "");
             f.OptReorganizacion(0).Value = false;
             f.OptItanAnexo(1).Value = true;
         },
         {}},
        {"pestaña de balance oculta", [](Frm937&) {}, {}},
        {"pestaña de balance visible", [](Frm937& f) { f.SSTab3.SetTabVisible(3, true); }, {kSinBalance}},
        {"informacion complementaria deshabilitada",
         [](Frm937& f) {
             for (auto* o : {&f.OptMermas, &f.OptDesmedros, &f.OptRegalias, &f.optDesuso,
                             &f.OptPerdidaExtraord, &f.OptAlquileres, &f.OptOperAdminFin, &f.OptOperFinAdmin})
                 (*o)(0).Value = false;
             f.SSTab1.SetTabEnabled(5, false);
         },
         {}},
        {"pestañas de un inafecto deshabilitadas",
         [](Frm937& f) {
             for (auto* o :
                  {&f.OptMermas, &f.OptDesmedros, &f.OptRegalias, &f.optDesuso, &f.OptPerdidaExtraord,
                   &f.OptAlquileres, &f.OptOperAdminFin, &f.OptOperFinAdmin, &f.optAutos})
                 (*o)(0).Value = false;
             // Only some of the inner tabs are disabled. Nine questions are left without an
             // answer, and the one on rentals is still reported, so its tab is not among these.
             for (int t : {1, 2, 3, 4, 7, 8, 9}) f.SSTab4.SetTabEnabled(t, false);
         },
         {kAlquileres}},
        {"mineria: sin compensacion, sin 113 ni casilla 279",
         [&](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(1).Value = true;
             Poner(f, 228, "0");
             Poner(f, 238, "0");
             // From here on three rules are set up to fail: the compensation of 1,500 is above the
             // income of 1,000, box 113 is empty and open, and 279 does not match the 7 in 131.
             // With mining answered Sí none of the three runs.
             Poner(f, 106, "1,000");
             Poner(f, 108, "(1,500)");
             // Has to follow Convenio, which types a zero in box 113; the box is unlocked and
             // emptied afterwards so that the rule would apply.
             f.txtValor(113).Locked = false;
             Poner(f, 113, "");
             Poner(f, 131, "7");
         },
         {}},
        {"hidrocarburos: sin compensacion ni 113, con casilla 279",
         [&](Frm937& f) {
             Convenio(f, "12345678");
             f.OptMineria(0).Value = true;
             f.OptHidrocarburos(1).Value = true;
             // Same figures as the mining case, with one difference in the result: for
             // hydrocarbons the rule on box 279 stays active, so the 7 in box 131 is reported
             // beside the zero sum.
             for (int c : {275, 276, 277}) Poner(f, c, "0");
             Poner(f, 106, "1,000");
             Poner(f, 108, "(1,500)");
             f.txtValor(113).Locked = false;
             Poner(f, 113, "");
             Poner(f, 131, "7");
         },
         {kMin + "El valor de la suma de las casillas 275, 276 y 277  debe ser mayor a 0.",
          "El valor de la casilla 279 debe ser igual a la casilla 131."}},
        {"sin convenio: mineria no se pregunta", [](Frm937& f) { f.OptMineria(1).Value = true; }, {}},
        {"pestaña de la amazonia oculta",
         [](Frm937& f) {
             f.OptUbicAmazonia(0).Value = false;
             f.OptLeyAmazonia(0).Value = false;
             // Two questions on that tab have no answer, but the tab is hidden. The visibility is
             // changed last, after the answers are cleared.
             f.SSTab2.SetTabVisible(3, false);
         },
         {}},
    };
    for (const Caso& c : casos) Comprobar(c);
}

// Two rules are broken, the telephone early and the trial balance late. Marker values in the form
// show whether the later groups were reached.
TEST_F(Validacion, TheSilentModeStopsAtTheFirstFailingRule) {
    auto f = Aprobada();
    f->SSTab3.SetTabVisible(3, true);
    db().Execute("INSERT INTO TMPF945BALANCE (codigo, saldos_ini_d) VALUES ('10', '750')");
    f->TxtTelefono.Text = "12";
    // A text that the reading of the UIT would replace. If it is still there after the run, the
    // group that needs the UIT did not start.
    f->sUITPeriodo = "sin leer";
    // The same device for the totals of the trial balance: the sums of this data are 750 and 0, so
    // a -1 can only be the value put here.
    f->aTotalesBalance.fill(-1);
    EXPECT_FALSE(f->ValidaDeclaracion("2"));
    // No collecting run has taken place in this test yet, so the silent mode must not have created
    // the file.
    EXPECT_FALSE(std::filesystem::exists(ArchivoMens()));
    // The later groups did not run: neither the totals nor the UIT were read.
    EXPECT_EQ(f->sUITPeriodo, "sin leer");
    EXPECT_EQ(f->aTotalesBalance[1], -1);

    EXPECT_TRUE(f->ValidaDeclaracion("1"));  // any other mode collects
    // Both lines now appear, which shows that the second rule was broken all along and that the
    // silent run just did not get that far.
    EXPECT_EQ(Mens(),
              (std::vector<std::string>{kTelefono, kBalance + "El total saldos iniciales no son iguales. "
                                                              "Debe = 750 y Haber = 0"}));
    EXPECT_EQ(f->sUITPeriodo, "3600");
    // The totals are held as whole numbers in ten-thousandths: 750 × 10,000 = 7,500,000. Four
    // decimals are exact that way, and sums can be compared without rounding.
    EXPECT_EQ(f->aTotalesBalance[1], 7500000);

    // A second run replaces the whole file.
    f->TxtTelefono.Text = "";
    db().Execute("DELETE FROM TMPF945BALANCE");
    // One on each side, so the rows are in balance. With the telephone empty as well, which is
    // accepted, no rule fails and the two old lines have to vanish from the file.
    db().Execute("INSERT INTO TMPF945BALANCE (codigo, saldos_ini_d, saldos_ini_h) VALUES ('10', '1', '1')");
    EXPECT_TRUE(f->ValidaDeclaracion("0"));
    EXPECT_EQ(BytesMens(), "");
    EXPECT_EQ(run.giErrorValidacion, 0);
}

TEST_F(Validacion, ThePeriodAndTheValuesAreWrittenIntoTheMessages) {
    auto f = Aprobada();
    // Changed once the return has been filled, so the texts must take the period at the moment of
    // validating. It shows in kActEco, in the closing date 31/12/2011 and in the line on Mermas.
    run.gsPeriodo = "2011";
    f->OptActEco(0).Value = false;
    f->OptMermas(0).Value = false;
    f->SSTab3.SetTabVisible(3, true);
    // With the row below, the debit balances are 1500.25 - 0.25 = 1500, printed without decimals.
    // On the credit side '1,250' counts as 1, since reading stops at the comma, and 1 - 12 = -11.
    db().Execute(
        "INSERT INTO TMPF945BALANCE (codigo, saldos_ini_d, saldo_deudor, saldo_acreed) VALUES ('10', '0', "
        "'1500.25', '1,250')");
    db().Execute(
        "INSERT INTO TMPF945BALANCE (codigo, saldo_deudor, saldo_acreed) VALUES ('12', '-0.25', '-12')");
    // A negative result of 12 in both boxes gives "-12" on the asset side and in the gains, with 0
    // opposite each. Rules 11 and 12 stay quiet: 240 equals 243, and box 493 holds the opposite
    // sign.
    Poner(*f, 240, "(12)");
    Poner(*f, 243, "(12)");
    Poner(*f, 493, "12");
    // 101 partners on top of the one from Aprobada make the 102 of the message. Their shares, "0"
    // and "x", add nothing to the total, so it stays at 100 and kCien is not expected.
    for (int i = 0; i < 101; ++i) Socio(*f, i == 0 ? "0" : "x");
    EXPECT_TRUE(f->ValidaDeclaracion("0"));
    EXPECT_EQ(
        Mens(),
        (std::vector<std::string>{
            Replace(kActEco, "2010", "2011"),
            kBalance + "Los totales de Saldos al 31/12/2011 no son iguales. Deudor = 1500 y Acreedor = -11",
            kRegla7Balance + "-12 Pasivo = 0",
            kBalance + "El sub-total Resultados por Naturaleza + Resultados del ejercicio no son "
                       "iguales. Pérdidas = 0 Ganancias = -12",
            kIc + "Mermas : Indicar si ha deducido gastos por mermas en el ejercicio gravable 2011.",
            kIc + "Socios :  Solo deben registrarse los 100 principales socios. Estan registrados  102",
        }));
}

// The lack of a taxpayer is handled apart from the rules. It shows a box even in the silent mode,
// returns false in both, and leaves no line in the file.
TEST_F(Validacion, WithoutATaxpayerNothingIsCheckedAndTheFileStaysEmpty) {
    auto f = Nueva();
    inst.desk.ShowModeless(*f);
    SinPestanas(*f);
    // Starts away from the first tab, so the 0 expected later proves that the check brought the
    // user back to it. The loop does this once; in its second round the tab is already there.
    f->SSTab1.Tab = 3;
    std::ofstream(ArchivoMens()) << "anterior\r\n";
    for (const char* modo : {"0", "2"}) {
        SCOPED_TRACE(modo);
        // Queued before the call, because the box is answered while the validation is still
        // running.
        inst.desk.ExpectMsgBox("Debe seleccionar un Contribuyente.", vbOK);
        EXPECT_FALSE(f->ValidaDeclaracion(modo));
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.title, f->Caption.get());
        EXPECT_EQ(f->SSTab1.Tab.get(), 0);
        EXPECT_EQ(f->ActiveControl(), &f->CmbRuc);
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        EXPECT_EQ(BytesMens(), "");  // emptied by the collect mode, untouched by the silent one
        EXPECT_EQ(run.giErrorValidacion, 0);
    }
}

TEST_F(Validacion, AProgramFolderThatRefusesTheFileIsReportedAndChangesNothing) {
    const std::filesystem::path carpeta = inst.Carpeta() / "programa";
    // Each entry has a name and the steps that turn the folder into one where Mens.txt cannot be
    // written. The name is also the key for the expected error number, so a new entry needs a
    // number too.
    std::vector<std::pair<std::string, std::function<void()>>> carpetas = {
        {"carpeta inexistente", [] {}},
        {"Mens.txt es una carpeta", [&] { std::filesystem::create_directories(carpeta / "Mens.txt"); }},
        // A pipe is never opened: opening it would wait for a reader for ever.
        {"Mens.txt es una tubería",
         [&] {
             std::filesystem::create_directories(carpeta);
             // ASSERT in a lambda leaves only the lambda, not the test: if the pipe cannot be
             // made, the failure is recorded and the loop goes on.
             ASSERT_EQ(::mkfifo((carpeta / "Mens.txt").c_str(), 0666), 0);
         }},
    };
    if (::geteuid() != 0)  // the superuser writes into a read-only folder anyway
        carpetas.push_back({"carpeta de solo lectura", [&] {
                                std::filesystem::create_directories(carpeta);
                                // Read and execute let the program enter the folder and look for
                                // the file, but without write permission no new file can be
                                // created in it.
                                std::filesystem::permissions(carpeta, std::filesystem::perms::owner_read |
                                                                          std::filesystem::perms::owner_exec);
                            }});
    for (const auto& [nombre, preparar] : carpetas) {
        SCOPED_TRACE(nombre);
        auto f = Aprobada();
        f->TxtTelefono.Text = "1";
        // Clears what the previous round left before the next state is prepared. The permissions
        // restored at the end of each round are what makes this possible after a read-only folder.
        std::filesystem::remove_all(carpeta);
        preparar();
        // Joining an empty name adds the final separator that the program needs, since it appends
        // "Mens.txt" directly to this text.
        run.gsSysPath = (carpeta / "").string();
        // A value different from the 0 and the 2 that other tests expect, so that any change made
        // by the failed command would be seen.
        run.giEstadoGrabacion = 1;
        const std::size_t antes = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox(
            "No se puede grabar el archivo de inconsistencias " + run.gsSysPath + "Mens.txt", vbOK);
        f->CmdValidar.UserClick();
        // Exactly one box: after the file error, Validate gives neither the all-clear message nor
        // any of its other checks.
        EXPECT_EQ(inst.desk.Messages().size(), antes + 1);
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        // The cause in the user's words, naming the file, after its number as every file error.
        const std::map<std::string, int> numeros = {{"carpeta inexistente", 76},
                                                    {"Mens.txt es una carpeta", 75},
                                                    {"Mens.txt es una tubería", 75},
                                                    {"carpeta de solo lectura", 70}};
        // The numbers are the classic Visual Basic run-time errors: 76 path not found, 75 path or
        // file access error, 70 permission denied. The search covers only part of the text, as
        // what follows the last colon depends on the system.
        EXPECT_NE(inst.desk.Messages().back().text.find(
                      "archivos.\nError Número " + std::to_string(numeros.at(nombre)) +
                      " - No se puede abrir para escribir el archivo " + run.gsSysPath + "Mens.txt: "),
                  std::string::npos)
            << inst.desk.Messages().back().text;
        EXPECT_EQ(run.giEstadoGrabacion, 1);
        EXPECT_TRUE(inst.desk.ModalLog().empty());
        // The silent mode writes no file and still answers.
        EXPECT_FALSE(f->ValidaDeclaracion("2"));
        // The overload with an error code does not throw. In the first round the folder does not
        // exist, and the failure to change its permissions has to be ignored.
        std::error_code ignorado;
        std::filesystem::permissions(carpeta, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignorado);
        inst.desk.VerifyAllUsed();
    }
}

// These checks do not write to the file. They come once the collecting is over, show a box, and
// turn the result into false even though no inconsistency was recorded.
TEST_F(Validacion, TheSignatoryChecksEndTheCollectModeWithAMessageBox) {
    struct Firmante {
        std::string nombre;
        std::string tipoDoc;  // code of the representative's document type, "" none
        // Texts for boxes 208 and 226 and the message expected. An empty message means that the
        // data must be accepted.
        std::string c208, c226, mensaje;
        int foco;  // the box with the focus, 0 none
    };
    // Covers the accountant first and the representative after. Length is counted with the blanks,
    // so eight digits and a blank are refused as nine characters. An empty RUC passes, and a
    // document of another kind is not checked at all.
    const std::vector<Firmante> casos = {
        {"RUC del contador", "", "2050112233A", "40112233", "El RUC del Contador no es Válido.", 208},
        {"RUC del representante", "06", "", "123", "El RUC no es Válido.", 226},
        {"DNI de siete", "01", "", "4011223", "El DNI o LE debe ser de 8 dígitos.", 226},
        {"DNI de ocho y un blanco", "01", "", "40112233 ", "El DNI o LE debe ser de 8 dígitos.", 226},
        {"RUC vacio", "06", "", "", "", 0},
        {"otro documento", "", "", "X", "", 0},
        {"DNI de ocho", "01", "", "40112233", "", 0},
    };
    for (const Firmante& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Aprobada();
        // The form has to be on the screen because the test looks at which control has the focus.
        inst.desk.ShowModeless(*f);
        if (!c.tipoDoc.empty()) f->cboTipDocRepLegal.ListIndex = Item(f->cboTipDocRepLegal, c.tipoDoc);
        Poner(*f, 208, c.c208);
        // Zone and licence number go together: either one alone would record a line about the
        // accountant, and the file is expected to be empty.
        Poner(*f, 209, "15");
        Poner(*f, 211, "123");
        Poner(*f, 226, c.c226);
        // The code must be filled in and belong to the list, or the rules on the representative
        // would write a line before the checks under test are reached.
        Poner(*f, 225, c.tipoDoc.empty() ? "07" : c.tipoDoc);  // another document: a passport
        if (c.mensaje.empty()) {
            EXPECT_TRUE(f->ValidaDeclaracion("0"));
            continue;
        }
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        EXPECT_FALSE(f->ValidaDeclaracion("0"));
        EXPECT_EQ(inst.desk.Messages().back().text, c.mensaje);
        EXPECT_EQ(inst.desk.Messages().back().icon, vbCritical);
        // The user is taken to the complementary information, on its first inner tab, with the
        // focus on the box at fault.
        EXPECT_EQ(f->SSTab1.Tab.get(), 5);
        EXPECT_EQ(f->SSTab4.Tab.get(), 0);
        EXPECT_EQ(f->ActiveControl(), &f->txtValor(c.foco));
        EXPECT_EQ(BytesMens(), "");  // the file is closed and holds no line of them
        EXPECT_EQ(run.giErrorValidacion, 0);
        // Neither the silent mode nor a rectification of the ITF alone runs them.
        EXPECT_TRUE(f->ValidaDeclaracion("2"));
        // The data of the signatory are still wrong at this point. The return passes only because
        // rectifying the ITF alone leaves these checks out.
        Rectificar(*f);
        f->ChkITF.Value = vbChecked;
        EXPECT_TRUE(f->ValidaDeclaracion("0"));
    }
}

// The first and the last day of the year are inside. A date is read day first, so 01/13/2010 has a
// month 13 and fails; so do an empty text and one with a place of the mask still unfilled.
TEST_F(Validacion, ValidaPer_AnnAcceptsACompleteDateInsideTheYear) {
    // A new form without a taxpayer is enough: the function is static and looks only at the date
    // control and the year it is given.
    auto f = Nueva();
    const std::pair<std::string, bool> casos[] = {
        {"", false},           {"15/06/2009", false}, {"01/13/2010", false},
        {"31/12/2010", true},  {"01/01/2010", true},  {"31/02/2010", true},
        {"15/06/2011", false}, {"00/00/2010", false}, {"12/3_/2010", false},
    };
    for (const auto& [texto, dentro] : casos) {
        f->mkeFechaReorganiza.Text = texto;
        EXPECT_EQ(Frm937::ValidaPer_Ann(f->mkeFechaReorganiza, "2010"), dentro) << texto;
    }
}

// ---- the identification-tab check -------------------------------------------------------------

// The control that should have the focus.
template <class C>
std::function<Control*(Frm937&)> Foco(C Frm937Controles::*control) {
    // The cases are built before any form exists, so they cannot hold a pointer to a control. This
    // keeps a pointer to the member and applies it to the form when the case runs.
    return [control](Frm937& f) -> Control* { return &(f.*control); };
}

// One change and the single box it must cause. Unlike Caso there is no list of lines, because this
// check stops at the first missing answer; instead it records where the user is taken: inner tab
// and focus.
struct CasoIdent {
    std::string nombre;
    std::function<void(Frm937&)> cambio;
    std::string mensaje;                    // "" passes
    int subTab;                             // -1: SSTab2 left as it was
    std::function<Control*(Frm937&)> foco;  // nullptr: the focus stays where it was
};

TEST_F(Validacion, TheIdentificationTabCheckStopsAtTheFirstMissingAnswer) {
    // The same idea as Foco for the numbered boxes, which are reached by index through txtValor
    // and not by a member of their own.
    auto caja = [](int n) { return [n](Frm937& f) -> Control* { return &f.txtValor(n); }; };
    // Where the procedure names Salir the focus stays where it was: the next Enter would start
    // closing the form.
    const std::function<Control*(Frm937&)> queda;
    // A complete set of answers for the Amazon tab. The cases call it and then spoil one answer,
    // so each reaches the check it is about with the earlier ones satisfied; on its own it must
    // pass.
    auto amazonia = [](Frm937& f) {
        f.OptLeyAmazonia(1).Value = true;
        // The button is opened here because the case without a location code expects the focus on
        // it, and a disabled control cannot take the focus.
        f.CmdZona1.Enabled = true;
        f.OptDomFiscal(1).Value = true;
        f.OptZona(1).Value = true;
        f.TxtUbigeo.Text = "160101";
        for (TextBox* t : {&f.TxtOfReg, &f.TxtFicha, &f.TxtFolio, &f.TxtAsiento, &f.TxtActFijAmazonia})
            t->Text = "1";
    };
    auto reorganizacion = [](Frm937& f) {
        f.OptReorganizacion(1).Value = true;
        // Box 278 is opened for the same reason: it must be able to receive the focus when the
        // companies are missing.
        f.txtValor(278).Enabled = true;
        f.cboTipoReorganizacion.ListIndex = 1;
        f.mkeFechaReorganiza.Text = "15/03/2010";
        Poner(f, 278, "2");
    };
    // The cases follow the inner tabs: general data, regime questions on tab 1, mining on 2,
    // Amazon on 3 and reorganisation on 4. Where no inner tab is given for a refusal, the one on
    // the screen is kept.
    const std::vector<CasoIdent> casos = {
        {"aprobada", [](Frm937&) {}, "", -1, nullptr},
        {"sin contribuyente",
         [](Frm937& f) {
             // Index and text are cleared separately, since a combo in which one can type may keep
             // its text with no item chosen.
             f.CmbRuc.ListIndex = -1;
             f.CmbRuc.Text = "";
         },
         "Debe seleccionar un Contribuyente.", 0, Foco(&Frm937::CmbRuc)},
        {"ITF sin respuesta", [](Frm937& f) { f.OptITF(0).Value = false; },
         "Debe contestar si ha efectuado el pago de mas del 15% de sus obligaciones sin utilizar dinero en "
         "efectivo "
         "o Medios de Pago.",
         -1, nullptr},
        {"telefono de cinco", [](Frm937& f) { f.TxtTelefono.Text = "12 45"; },
         "Ingrese su número de teléfono o un número de referencia.", 0, Foco(&Frm937::TxtTelefono)},
        {"sin plan", [](Frm937& f) { f.OptPlan(1).Value = false; }, "Seleccione el Plan Contable utilizado.",
         -1, queda},
        {"declaracion existente", [](Frm937& f) { f.sDeclaracionNueva = "N"; },
         "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
         "contribuyente.",
         0, Foco(&Frm937::CmbRuc)},
        {"rectificacion sin respuesta", [](Frm937& f) { f.OptRectifica(0).Value = false; },
         "Indique si la presente declaración rectifica o sustituye a otra.", -1, queda},
        {"balance de 500 UIT sin respuesta", [](Frm937& f) { f.OptActEco(0).Value = false; }, kActEco, -1,
         queda},
        {"solo ITF: termina tras la rectificacion",
         [](Frm937& f) {
             Rectificar(f);
             // Every answer that later checks ask for is then removed, and the return still
             // passes: for the ITF alone the check ends after the question on the rectification.
             f.ChkITF.Value = vbChecked;
             f.OptPlan(1).Value = false;
             f.OptActEco(0).Value = false;
             f.OptDomiciliado(1).Value = false;
             f.OptDonaciones(0).Value = false;
             f.OptReorganizacion(0).Value = false;
             f.OptLeyAmazonia(0).Value = false;
         },
         "", -1, nullptr},
        {"domicilio sin respuesta", [](Frm937& f) { f.OptDomiciliado(1).Value = false; },
         "Indique la condición de domicilio.", 1, queda},
        {"exoneracion sin respuesta", [](Frm937& f) { f.OptTipoCont(0).Value = false; },
         "Indique si está exonerado totalmente del Impuesto a la Renta por alguna norma legal.", 1, queda},
        {"exonerado sin base legal", [](Frm937& f) { f.OptTipoCont(1).Value = true; },
         "Seleccione la base legal.", 1, Foco(&Frm937::cboBaseLegalExonera)},
        {"exonerado sin otra base legal",
         [](Frm937& f) {
             f.OptTipoCont(1).Value = true;
             // "Otros" (code 5) opens box 216.
             for (int i = 0; i < f.cboBaseLegalExonera.ListCount(); ++i)
                 if (Trim(Right(f.cboBaseLegalExonera.List(i), 10)) == "5")
                     f.cboBaseLegalExonera.ListIndex = i;
             // Blanks count as nothing written. The box is filled after the choice of the item,
             // because that choice is what opens it.
             Poner(f, 216, "   ");
         },
         "Especifique Otros tipos de base legal.", 1, caja(216)},
        {"inafectacion sin respuesta", [](Frm937& f) { f.OptInafectacion(0).Value = false; },
         "Está Inafecto al Impuesto a la Renta por alguna norma legal.", 1, queda},
        {"inafecto sin base legal",
         [](Frm937& f) {
             f.OptInafectacion(1).Value = true;
             // Only opened, with no item chosen, so that the combo can take the focus the case
             // expects.
             f.cboBaseLegalInafecta.Enabled = true;
         },
         "Seleccione la base legal.", 1, Foco(&Frm937::cboBaseLegalInafecta)},
        {"inafecto sin otra base legal",
         [](Frm937& f) {
             f.OptInafectacion(1).Value = true;
             f.cboBaseLegalInafecta.ListIndex = 1;
             f.txtValor(222).Enabled = true;
         },
         "Especifique Otros tipos de base legal.", 1, caja(222)},
        {"donaciones sin respuesta", [](Frm937& f) { f.OptDonaciones(0).Value = false; },
         "Debe seleccionar si está deduciendo gastos por concepto de donaciones según lo dispuesto en el "
         "literal x) "
         "del artículo 37° del TUO del Impuesto a la Renta.",
         1, queda},
        {"donaciones sin detalle", [](Frm937& f) { f.OptDonaciones(1).Value = true; },
         "Registre información de detalle de Donaciones.", 1, caja(227)},
        {"convenio sin respuesta", [](Frm937& f) { f.OptConvEstab(0).Value = false; },
         "Indique si tiene o no convenio de estabilidad.", 1, queda},
        {"orden de convenio de 11", [](Frm937& f) { Convenio(f, "12345678901"); },
         "Registre correctamente el número de orden del formulario con el que comunicó el Convenio de "
         "Estabilidad.",
         1, caja(224)},
        {"contabilidad en moneda extranjera sin respuesta",
         [](Frm937& f) { f.OptContMonExt(0).Enabled = true; },
         "Indique si está autorizado a llevar Contabilidad en Moneda Extranjera.", 1, queda},
        {"declaracion en moneda extranjera sin respuesta",
         [](Frm937& f) { f.OptDecPagMonExt(2).Enabled = true; },
         "Indique si está autorizado a presentar sus Declaraciones de Tributos en Moneda Extranjera.", 1,
         queda},
        {"beneficios sin respuesta", [](Frm937& f) { f.OptBeneficiosTrib(0).Value = false; },
         "Indique si esta acogido o no a Beneficios Tributarios", 1, queda},
        {"beneficio sin rubro", [](Frm937& f) { f.OptBeneficiosTrib(1).Value = true; },
         "Selecciones el rubro del beneficio.", 1, Foco(&Frm937::cboBeneficiosTrib)},
        {"otro rubro sin especificar",
         [](Frm937& f) {
             f.OptBeneficiosTrib(1).Value = true;
             f.cboBeneficiosTrib.AddItem(PadRight("OTROS", 170) + "         9");
             f.cboBeneficiosTrib.ListIndex = f.cboBeneficiosTrib.NewIndex();
         },
         "Especifique Otros rubros del beneficio.", 1, caja(201)},
        {"mineria e hidrocarburos sin respuesta", [](Frm937& f) { f.SSTab2.SetTabVisible(2, true); },
         "Indique si tiene concesiones mineras o hidrocarburos.", 2, queda},
        {"hidrocarburos sin casilla 276",
         [](Frm937& f) {
             Convenio(f, "12345678");  // shows the tab
             f.OptHidrocarburos(1).Value = true;
             // Box 275 holds a blank and 276 nothing. The focus goes to 275, the first of the
             // three, whichever of them is missing.
             Poner(f, 275, " ");
             Poner(f, 277, "1");
         },
         "Registre información en las casillas 275, 276 y 277.", 2, caja(275)},
        {"mineria sin casilla 228",
         [](Frm937& f) {
             Convenio(f, "12345678");
             f.OptHidrocarburos(0).Value = true;  // opens the mining question
             f.OptMineria(1).Value = true;
         },
         "Registre información en la casillas 228.", 2, caja(228)},
        {"reorganizacion sin respuesta", [](Frm937& f) { f.OptReorganizacion(0).Value = false; },
         "Indicar si ha participado en un proceso de reorganización de sociedades durante el ejercicio 2010.",
         4, queda},
        {"reorganizacion sin tipo",
         [&](Frm937& f) {
             reorganizacion(f);
             // Applied after reorganizacion has filled everything, so that the type is the only
             // answer missing.
             f.cboTipoReorganizacion.ListIndex = -1;
             f.cboTipoReorganizacion.Text = "";
         },
         "Debe seleccionar el tipo de Reorganización", 4, Foco(&Frm937::cboTipoReorganizacion)},
        {"reorganizacion fuera del ejercicio",
         [&](Frm937& f) {
             reorganizacion(f);
             f.mkeFechaReorganiza.Text = "31/12/2009";
         },
         "Registre la fecha de reorganización correctamente.", 4, Foco(&Frm937::mkeFechaReorganiza)},
        {"reorganizacion sin empresas",
         [&](Frm937& f) {
             reorganizacion(f);
             Poner(f, 278, "");
         },
         "Registre las empresas participantes en la reorganización.", 4, caja(278)},
        {"reorganizacion completa", reorganizacion, "", -1, nullptr},
        {"ITAN sin respuesta", [](Frm937& f) { f.OptItan(0).Value = false; },
         "Indicar si presentado el Formulario Virtual - KRM 929 del Impuesto Temporal a los Activos Netos - "
         "ITAN.",
         4, queda},
        {"anexo ITAN sin respuesta", [](Frm937& f) { f.OptItanAnexo(0).Enabled = true; },
         "Indicar si presentó Anexo aprobado por el Reg. del Impuesto Temporal a los Activos Netos - ITAN ( "
         "D.S.N° "
         "025-2005 EF).",
         4, queda},
        {"pagos ITAN sin uso", [](Frm937& f) { f.OptItanAnexo(1).Value = true; },
         "Registre como son utilizados los pagos por concepto de Impuesto Temporal a los Activos Netos - "
         "ITAN.",
         4, queda},
        {"inafecto: sin reorganizacion ni ITAN",
         [](Frm937& f) {
             // Leaves the reorganisation, the ITAN question and the use of the annex unresolved.
             // An exempt taxpayer is asked none of them, and the check passes.
             f.OptInafectacion(1).Value = true;
             f.cboBaseLegalInafecta.ListIndex = 1;
             f.OptReorganizacion(0).Value = false;
             f.OptItan(0).Value = false;
             f.OptItanAnexo(1).Value = true;
         },
         "", -1, nullptr},
        {"ley de la amazonia sin respuesta", [](Frm937& f) { f.OptLeyAmazonia(0).Value = false; },
         "Señale si tiene acogimiento a la ley de amazonía.", 3, queda},
        {"ubicacion sin respuesta", [](Frm937& f) { f.OptUbicAmazonia(0).Value = false; },
         "Señale si esta ubicado en la amazonía.", 3, queda},
        {"domicilio fiscal sin respuesta",
         [&](Frm937& f) {
             amazonia(f);
             f.OptDomFiscal(1).Value = false;
         },
         "Indique si su domicilio fiscal se encuentra ubicado en la Amazonia y coincide con el lugar donde "
         "tiene su "
         "administración y contabilidad.",
         3, queda},
        {"domicilio fiscal fuera",
         [&](Frm937& f) {
             amazonia(f);
             f.OptDomFiscal(0).Value = true;
             // Once the domicile is declared outside the Amazon, the empty registry office is no
             // longer required.
             f.TxtOfReg.Text = "";
         },
         "", -1, nullptr},
        {"zona sin respuesta",
         [&](Frm937& f) {
             amazonia(f);
             f.OptZona(1).Value = false;
         },
         "Señale la zona a la que corresponde su domicilio.", 3, queda},
        {"zona sin ubigeo",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtUbigeo.Text = "";
         },
         "Señale el ubigeo al que corresponde su zona.", 3, Foco(&Frm937::CmdZona1)},
        {"sin oficina registral",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtOfReg.Text = "";
         },
         "Ingrese la oficina registral.", 3, Foco(&Frm937::TxtOfReg)},
        {"sin ficha",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtFicha.Text = "";
         },
         "Ingrese el tomo o ficha.", 3, Foco(&Frm937::TxtFicha)},
        {"sin folio",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtFolio.Text = "";
         },
         "Ingrese el folio.", 3, Foco(&Frm937::TxtFolio)},
        {"sin asiento",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtAsiento.Text = "";
         },
         "Ingrese el asiento.", 3, Foco(&Frm937::TxtAsiento)},
        {"sin activos fijos",
         [&](Frm937& f) {
             amazonia(f);
             f.TxtActFijAmazonia.Text = "";
         },
         "Monto de activos fijos al 31/12/2010 ubicados en la Amazonia.", 3,
         Foco(&Frm937::TxtActFijAmazonia)},
        {"amazonia completa", amazonia, "", -1, nullptr},
    };
    for (const CasoIdent& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Aprobada();
        inst.desk.ShowModeless(*f);
        SinPestanas(*f);
        c.cambio(*f);
        // Set after the change, which may itself move the tabs. The starting positions, 2 and 5,
        // are ones to which no refusal leads, so it is clear whether the check moved them.
        f->SSTab1.Tab = 2;
        f->SSTab2.Tab = 5;
        // The focus starts on the command that would launch the check. Cases without a control of
        // their own expect to find it here.
        f->CmdValidar.SetFocus();
        const std::size_t antes = inst.desk.Messages().size();
        if (c.mensaje.empty()) {
            EXPECT_TRUE(f->ValidaContForm1());
            EXPECT_EQ(f->SSTab1.Tab.get(), 2);  // nothing on the screen changes
            EXPECT_EQ(inst.desk.Messages().size(), antes);
            // A case that passes must not queue a box, since none will be shown to use it up.
            continue;
        }
        inst.desk.ExpectMsgBox(c.mensaje, vbOK);
        EXPECT_FALSE(f->ValidaContForm1());
        // An ASSERT, because the checks below read the last record: without a new one they would
        // examine a box from some earlier step.
        ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, c.mensaje);
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.buttons, vbOKOnly);
        EXPECT_EQ(m.title, f->Caption.get());
        EXPECT_EQ(f->SSTab1.Tab.get(), 0);
        // A subTab of -1 means that the inner tab stays at the 5 set above.
        EXPECT_EQ(f->SSTab2.Tab.get(), c.subTab < 0 ? 5 : c.subTab);
        Control* foco = c.foco ? c.foco(*f) : &f->CmdValidar;
        EXPECT_EQ(f->ActiveControl(), foco)
            << (f->ActiveControl() ? f->ActiveControl()->FullName() : "-") << " " << foco->FullName() << " e"
            << foco->Enabled.get() << " ee" << foco->IsEffectivelyEnabled() << " v"
            << foco->IsEffectivelyVisible();
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
    }
}

// A tab of the return refused by the identification check: its message, the identification tab
// back, and the focus where it was (Validar), not on Salir nor on the tab strip.
TEST_F(Validacion, ATabRefusedByTheIdentificationCheckLeavesTheFocusWhereItWas) {
    auto f = Aprobada();
    inst.desk.ShowModeless(*f);
    f->OptTipoCont(0).Value = false;
    f->CmdValidar.SetFocus();
    const std::size_t antes = inst.desk.Messages().size();
    inst.desk.ExpectMsgBox(
        "Indique si está exonerado totalmente del Impuesto a la Renta por alguna norma legal.", vbOK);
    // True says that the click was taken, not that the tab was kept: the check refuses it and the
    // return ends up on tab 0 again.
    EXPECT_TRUE(f->SSTab1.UserSelectTab(1));
    ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
    EXPECT_EQ(f->SSTab1.Tab.get(), 0);
    EXPECT_EQ(f->SSTab2.Tab.get(), 1);
    EXPECT_EQ(f->ActiveControl(), &f->CmdValidar)
        << (f->ActiveControl() ? f->ActiveControl()->FullName() : "-");
    // The form is still open, so showing the message and putting the tab back did not start
    // closing it.
    EXPECT_TRUE(f->IsLoaded());
}

// ---- the Validate command ---------------------------------------------------------------------

TEST_F(Validacion, ValidateWithoutInconsistenciesSaysSoAndSetsTheState) {
    auto f = Aprobada();
    // A leftover from an earlier acceptance. Validate has to clear it, as the expected "" shows;
    // otherwise an old consent would count for the new result.
    run.gsAceptaInconsistencias = "A";
    inst.desk.ExpectMsgBox("La información de la declaración no presenta inconsistencias.", vbOK);
    f->CmdValidar.UserClick();
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].icon, vbExclamation);
    EXPECT_EQ(Mensajes()[0].title, f->Caption.get());
    EXPECT_TRUE(inst.desk.ModalLog().empty());
    EXPECT_EQ(run.gsAceptaInconsistencias, "");
    // The state 2 is reached here with a return free of inconsistencies, and in the next test with
    // a list that the user accepted.
    EXPECT_EQ(run.giEstadoGrabacion, 2);
    EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
}

TEST_F(Validacion, ValidateShowsTheInconsistenciesInTheViewer) {
    auto f = Aprobada();
    inst.desk.ShowModeless(*f);
    SinPestanas(*f);
    f->TxtTelefono.Text = "12";
    Poner(*f, 300, "");
    f->SSTab1.Tab = 5;
    std::string mostrado;
    int pestana = -1;
    // Registered before the click because the viewer is modal: this runs while it is open and
    // Validate is waiting. It notes what the user would see and then presses the button that
    // accepts the list and ends the wait.
    inst.desk.OnModal<FrmConsist>([&](FrmConsist& c) {
        mostrado = c.TxtPreliminar.Text.get();
        pestana = f->SSTab1.Tab.get();
        c.CmdGrabar.UserClick();
    });
    f->CmdValidar.UserClick();
    EXPECT_EQ(inst.desk.ModalLog(), std::vector<std::string>{"FrmConsist"});
    // The viewer shows the accented letters as they should be, so the bytes of the file are
    // converted back from code page 1252 before they are displayed.
    EXPECT_EQ(mostrado, kTelefono + "\r\n" + kSinActivo + "\r\n");
    // The form shows its first tab while the viewer is open and returns to tab 5, where the user
    // was, once it closes.
    EXPECT_EQ(pestana, 0);
    EXPECT_EQ(f->SSTab1.Tab.get(), 5);
    EXPECT_TRUE(Mensajes().empty());  // no all-clear message after the list
    EXPECT_EQ(run.gsAceptaInconsistencias, "A");
    EXPECT_EQ(run.giEstadoGrabacion, 2);
}

TEST_F(Validacion, ValidateGivesThePaymentOrderNoticeBeforeItsOtherChecks) {
    auto f = Aprobada();
    // The amount to pay, 500, is below the debt of 1,000. That brings a notice and no line in the
    // file; only paying more than the debt is an inconsistency.
    Poner(*f, 146, "1,000");
    Poner(*f, 180, "500");
    f->TxtTelefono.Text = "12";
    // An unanswered entry question stops the command after the validation has already recorded the
    // telephone line, so that the list remains in the file without being shown.
    f->OptITF(0).Value = false;
    inst.desk.ExpectMsgBox(
        "El importe a pagar es menor que el saldo definitivo a pagar. La ZEVORA emitirá una Orden de Pago.",
        vbOK);
    // Only the beginning of the text is given; the full message is longer, so an expected box
    // needs to match just a part of it.
    inst.desk.ExpectMsgBox("Debe contestar si ha efectuado el pago", vbOK);
    f->CmdValidar.UserClick();
    ASSERT_EQ(Mensajes().size(), 2u);
    EXPECT_EQ(Mensajes()[0].icon, vbInformation);
    EXPECT_EQ(Mensajes()[0].buttons, vbOKOnly);
    EXPECT_EQ(Mensajes()[0].title, f->Caption.get());
    EXPECT_EQ(Mensajes()[1].icon, vbCritical);
    EXPECT_TRUE(inst.desk.ModalLog().empty());  // the recorded line is not shown
    EXPECT_EQ(Mens(), std::vector<std::string>{kTelefono});
    EXPECT_EQ(run.giEstadoGrabacion, 0);
}

TEST_F(Validacion, ValidateStopsAtTheEntryAndChequeChecks) {
    struct Paso {
        std::string nombre;
        std::function<void(Frm937&)> cambio;
        std::string mensaje;
        int pestana;
        std::function<Control*(Frm937&)> foco;  // nullptr: where it was
    };
    // Returns the change for a payment by cheque with the given bank and number, both copied
    // because the case runs later.
    auto cheque = [](const std::string& banco, const std::string& numero) {
        return [banco, numero](Frm937& f) {
            f.FormaDePagoKRM1.tipopago = "C";
            f.FormaDePagoKRM1.codbanco = banco;
            f.FormaDePagoKRM1.nrocheque = numero;
        };
    };
    // The first three fail at the entry checks and lead to tab 0, the rest at the cheque and lead
    // to tab 4. An empty number and "0" count as not entered, while "000" is taken as entered and
    // not valid.
    const std::vector<Paso> pasos = {
        {"ITF sin respuesta", [](Frm937& f) { f.OptITF(0).Value = false; },
         "Debe contestar si ha efectuado el pago de mas del 15% de sus obligaciones sin utilizar dinero en "
         "efectivo "
         "o Medios de Pago.",
         0, nullptr},
        {"sin plan", [](Frm937& f) { f.OptPlan(1).Value = false; }, "Seleccione el Plan Contable utilizado.",
         0, nullptr},
        {"declaracion existente", [](Frm937& f) { f.sDeclaracionNueva = "N"; },
         "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro "
         "contribuyente.",
         0, [](Frm937& f) -> Control* { return &f.CmbRuc; }},
        {"cheque sin banco", cheque("XX", "123"), "Ingrese el banco.", 4, nullptr},
        {"cheque con banco en blanco", cheque("  ", "123"), "Ingrese el banco.", 4, nullptr},
        {"cheque sin numero", cheque("03", ""), "Debe ingresar el número de cheque.", 4, nullptr},
        {"cheque numero 0", cheque("03", "0"), "Debe ingresar el número de cheque.", 4, nullptr},
        {"cheque numero 000", cheque("03", "000"), "Número de cheque no es válido.", 4, nullptr},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        auto f = Aprobada();
        inst.desk.ShowModeless(*f);
        SinPestanas(*f);
        Poner(*f, 291, "101");  // a recorded inconsistency that is never shown
        p.cambio(*f);
        f->SSTab1.Tab = 2;
        f->CmdValidar.SetFocus();
        // Hidden on purpose, so that its being visible afterwards can only come from the check on
        // the bank.
        f->frame1(4).Visible = false;
        const std::size_t antes = inst.desk.Messages().size();
        inst.desk.ExpectMsgBox(p.mensaje, vbOK);
        f->CmdValidar.UserClick();
        ASSERT_EQ(inst.desk.Messages().size(), antes + 1);
        const MessageBoxRecord& m = inst.desk.Messages().back();
        EXPECT_EQ(m.text, p.mensaje);
        EXPECT_EQ(m.icon, vbCritical);
        EXPECT_EQ(m.title, f->Caption.get());
        EXPECT_EQ(f->SSTab1.Tab.get(), p.pestana);
        EXPECT_EQ(f->ActiveControl(), p.foco ? p.foco(*f) : &f->CmdValidar);
        if (p.mensaje == "Ingrese el banco.") {
            EXPECT_TRUE(f->frame1(4).Visible.get());
        }
        // The line about box 291 is in the file by now, and still the viewer must not open: these
        // checks come before the list is shown.
        EXPECT_TRUE(inst.desk.ModalLog().empty());
        EXPECT_EQ(inst.desk.MousePointer(), vbDefault);
        EXPECT_EQ(run.giEstadoGrabacion, 0);
    }
}

TEST_F(Validacion, ValidateAcceptsACashPaymentAChequeNumberThatIsNotNumericAndASavedReturn) {
    // Reuses Caso for its name and change only. The list of lines stays empty and is not looked
    // at, as each case must end in the all-clear message.
    const std::vector<Caso> casos = {
        {"efectivo", [](Frm937& f) { f.FormaDePagoKRM1.tipopago = "E"; }, {}},
        {"cheque alfanumerico",
         [](Frm937& f) {
             f.FormaDePagoKRM1.tipopago = "C";
             f.FormaDePagoKRM1.codbanco = "03";
             // Ends in zeros like the refused "000" but is not a number, so it is accepted as it
             // stands.
             f.FormaDePagoKRM1.nrocheque = "A00";
         },
         {}},
        {"declaracion guardada sin respuestas de entrada",
         [](Frm937& f) {
             // Marks the return as one already saved. The ITF question, the plan and the existing
             // return are then no obstacle, though each of them stops Validate in the previous
             // test.
             f.iAccion = 1;
             f.TxtNumRuc.Text = kRuc;
             f.OptITF(0).Value = false;
             f.OptPlan(1).Value = false;
             f.sDeclaracionNueva = "N";
         },
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Aprobada();
        c.cambio(*f);
        // The state lives in run and outlasts the form, so without this reset the 2 from the
        // previous case would make the next one pass by itself.
        run.giEstadoGrabacion = 0;
        inst.desk.ExpectMsgBox("La información de la declaración no presenta inconsistencias.", vbOK);
        f->CmdValidar.UserClick();
        EXPECT_EQ(run.giEstadoGrabacion, 2);
        // Makes sure that the queued box was really shown, for a state of 2 alone would not prove
        // it.
        inst.desk.VerifyAllUsed();
    }
}

TEST_F(Validacion, ValidateWithoutATaxpayerStopsAfterItsMessage) {
    auto f = Nueva();
    // A value that Validate would replace with 2 if it went on; finding it unchanged at the end
    // shows that the command stopped after its message.
    run.giEstadoGrabacion = 1;
    inst.desk.ExpectMsgBox("Debe seleccionar un Contribuyente.", vbOK);
    f->CmdValidar.UserClick();
    // Only one box, so the entry checks, which also ask for a taxpayer, do not repeat the message.
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(inst.desk.ModalLog().empty());
    EXPECT_EQ(BytesMens(), "");
    EXPECT_EQ(run.giEstadoGrabacion, 1);
}

}  // namespace
}  // namespace qz
