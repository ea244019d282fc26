/*
 * Builds the whole control tree of one tax return form and gives every control its starting state;
 * nothing here reads, computes or stores a return. The constructor adds the main tab strip and
 * hands its pages to four declaring methods, which fill them from the constant tables through the
 * small helpers of the unnamed namespace. The value boxes, their captions and several frames are
 * elements of control arrays that belong to the form, so a box number finds the same control
 * whichever page draws it. Controls are therefore created first, and the last steps of the
 * constructor look boxes up by number to colour, lock or disable them. A box added to a state
 * table must also be declared in one of the methods that run before those steps.
 */
#include "returnform/Frm937Controles.h"
#include "shell/ControlesLista.h"

#include <span>
#include <string>
#include <string_view>

namespace qz {

namespace {

// The bytes run blue, green, red: 0xFFFF00 is blue 255, green 255, red 0, which is cyan. Read in
// the usual red-green-blue order the same number would be yellow, so convert it before using it
// with another colour interface.
constexpr int kFondoCian = 0xFFFF00;  // &H00FFFF00&: the boxes filled through an assistant

// A box of the return and the caption of the label declared just before it.
struct CasillaEtiquetada {
    // Serves as the index into both lblCasilla and txtValor, so one number reaches the caption and
    // the box together. Both arrays are shared by the whole form, so a new entry needs a number
    // that no other table or AgregarCasillaLabel1 call uses.
    int casilla;
    // Views a string literal, which lives as long as the program; AgregarCasillas makes a
    // std::string of it for the label. An empty text still yields a label element, only with
    // nothing written on it.
    std::string_view etiqueta;
};

// clang-format off

// SSTab1 tab 2, frame1(2): income tax.
constexpr CasillaEtiquetada kImpuestoRenta[] = {
    {100, "Utilidad antes de adiciones y deducciones"},
    {101, "Pérdida antes de adiciones y deducciones"},
    {103, "(+) Adiciones para determinar la renta imponible"},
    {105, "(-) Deducciones para determinar la renta imponible"},
    {106, "Renta neta del ejercicio"},
    {107, "Pérdida del ejercicio"},
    {120, "Ingresos exonerados"},
    {108, "Pérdidas netas compensables de ejercicios anteriores"},
    {110, "Renta neta imponible"},
    {113, "Total impuesto a la renta"},
    {111, "Saldo de pérdidas no compensadas"},
    {610, "Coeficiente o porcentaje para los pagos a cuenta mensuales"},
};

// SSTab1 tab 3, frame1(3): credits against the income tax (box 279 has its Label1).
constexpr CasillaEtiquetada kCreditos[] = {
    {123, "(-) Crédito por impuesto a la renta de fuente extranjera"},
    {136, "(-) Crédito por reinversiones"},
    {134, "(-) Crédito por inversión y/o reinversión - Ley del Libro"},
    {126, "(-) Pagos a cuenta del impuesto a la renta acreditados contra el ITAN"},
    {125, "(-) Otros créditos sin derecho a devolución"},
    {504, "Subtotal de créditos sin devolución"},
    {127, "(-) Saldo a favor no aplicado del ejercicio anterior"},
    {128, "(-) Pagos a cuenta mensuales del ejercicio"},
    {130, "(-) Retenciones renta de tercera categoría"},
    {124, "(-) Ley 28843 (no incluir monto compensado contra pagos a cuenta)"},
    {129, "(-) Otros créditos con derecho a devolución"},
    {506, "Subtotal de créditos con devolución"},
    {131, "(-) Pagos del ITAN (no incluir monto compensado contra pagos a cuenta)"},
};

// SSTab1 tab 4, frame1(4): the debt, income tax and ITF.
constexpr CasillaEtiquetada kDeuda[] = {
    {137, "Saldo a favor: 1.- Devolución  2.- Aplic. F. P."},
    {138, "Saldo a favor del contribuyente"},
    {139, "Saldo a favor del fisco"},
    {161, "Saldo a favor del fisco - ITF"},
    {142, "Actualización del saldo"},
    {505, "Total deuda tributaria"},
    {565, "Total deuda tributaria - ITF"},
    {141, "(-) Saldo a favor del exportador"},
    {143, "(-) Saldo a favor del exportador - ITF"},
    {144, "(-) Pagos realizados antes de presentar este formulario"},
    {163, "(-) Pagos realizados antes de presentar este formulario - ITF"},
    {145, "(+) Interés moratorio"},
    {164, "(+) Interés moratorio - ITF"},
    {146, "Saldo de la deuda tributaria"},
    {165, "Saldo de la deuda tributaria - ITF"},
    {180, "Importe a pagar"},
    {181, "Importe a pagar - ITF"},
};

// Box 140 sits in the same frame as kDeuda but in a table of its own, because visibility is passed
// once per table: this one is declared with visibles set to false.
constexpr CasillaEtiquetada kDeudaOculta[] = {{140, ""}};

// SSTab1 tab 6, Frame30: the tax on financial transactions.
constexpr CasillaEtiquetada kItf[] = {
    {155, "Monto total de pagos realizados en el ejercicio gravable"},
    {156, "Monto de pagos realizados utilizando dinero en efectivo o medios de pago"},
    {157, "Pagos efectuados con otros medios de pago"},
    {158, "15% sobre el total de pagos realizados en el ejercicio gravable"},
    {159, "Base imponible - exceso del 15% del total de pagos"},
    {160, "ITF - Impuesto a pagar"},
};

// SSTab3 tab 0: assets of the first chart, frame1(1), and of the second, frame1(9).
constexpr CasillaEtiquetada kActivoPlan1[] = {
    {300, "Caja y bancos"},
    {301, "Clientes"},
    {302, "Cuentas por cobrar accionistas y personal"},
    {304, "Cuentas por cobrar diversas"},
    {303, "Provisión de cuentas de cobranza dudosa"},
    {305, "Mercaderías"},
    {306, "Productos terminados"},
    {307, "Subproductos, desechos y desperdicios"},
    {308, "Productos en proceso"},
    {310, "Materia prima y auxiliares"},
    {311, "Envases y embalajes"},
    {313, "Suministros diversos"},
    {314, "Existencias por recibir"},
    {315, "Otras cuentas del activo corriente"},
    {316, "Valores"},
    {317, "Inmuebles, maquinarias y equipos"},
    {328, "Depreciación de inmueble, maquinaria y equipo"},
    {325, "Intangibles"},
    {326, "Amortización de intangibles"},
    {327, "Cargas diferidas"},
    {329, "Otras cuentas del activo no corriente"},
    {330, "Total activo neto"},
};
// Repeats many captions of kActivoPlan1 under other numbers: cash and banks is box 300 there and
// box 359 here. Since the two ranges, 300 to 330 and 359 to 390, do not meet, the boxes of both
// charts exist at the same time and only their frames are switched. Code that needs a
// balance-sheet figure has to pick the number by the chart in use.
constexpr CasillaEtiquetada kActivoPlan2[] = {
    {359, "Caja y bancos"},
    {360, "Inv. valor razonable y disponibles para la venta"},
    {361, "Cuentas por cobrar comerciales - terceros"},
    {362, "Cuentas por cobrar comerciales - relacionadas"},
    {363, "Cuentas por cobrar al personal, accionistas, socios, directores y gerentes"},
    {364, "Cuentas por cobrar diversas - terceros"},
    {365, "Cuentas por cobrar diversas - relacionadas"},
    {366, "Servicios y otros contratados por anticipado"},
    {367, "Estimación de cuentas de cobranza dudosa"},
    {368, "Mercaderías"},
    {369, "Productos terminados"},
    {370, "Subproductos, desechos y desperdicios"},
    {371, "Productos en proceso"},
    {372, "Materias primas"},
    {373, "Materiales auxiliares, suministros y repuestos"},
    {374, "Envases y embalajes"},
    {375, "Existencias por recibir"},
    {376, "Desvalorización de existencias"},
    {377, "Activos no corrientes mantenidos para la venta"},
    {378, "Otros activos corrientes"},
    {379, "Inversiones mobiliarias"},
    {380, "Inversiones inmobiliarias"},
    {381, "Activos adquiridos en arrendamiento financiero"},
    {382, "Inmuebles, maquinaria y equipo"},
    {383, "Depreciación de inmuebles, activos en arrendamiento financiero e IME acumulada"},
    {384, "Intangibles"},
    {385, "Activos biológicos"},
    {386, "Depreciación de activos biológicos, amortización y agotamiento acumulados"},
    {387, "Desvalorización de activo inmovilizado"},
    {388, "Activo diferido"},
    {389, "Otros activos no corrientes"},
    {390, "Total activo neto"},
};

// SSTab3 tab 1: liabilities and equity of the first chart, frame1(6), and of the second,
// frame1(5).
constexpr CasillaEtiquetada kPasivoPlan1[] = {
    {331, "Sobregiros bancarios"},
    {332, "Tributos por pagar"},
    {333, "Remuneraciones y participaciones por pagar"},
    {335, "Proveedores"},
    {336, "Dividendos por pagar"},
    {337, "Cuentas por pagar diversas"},
    {338, "Beneficios sociales de los trabajadores"},
    {339, "Provisiones diversas"},
    {340, "Ganancias diferidas"},
    {341, "Otras cuentas del pasivo"},
    {342, "Total pasivo"},
    {344, "Capital"},
    {345, "Accionariado laboral"},
    {346, "Capital adicional"},
    {347, "Excedente de revaluación"},
    {348, "Utilidades reinvertidas - Ley 27394"},
    {349, "Reservas"},
    {350, "Otras cuentas del patrimonio neto"},
    {352, "Resultados acumulados positivo"},
    {353, "Resultados acumulados negativo"},
    {354, "Utilidad del ejercicio"},
    {355, "Pérdida del ejercicio"},
    {356, "Total patrimonio"},
    {358, "Total pasivo y patrimonio"},
};
// The numbers 401 to 426 stand apart from the 331 to 358 of kPasivoPlan1 for the same reason as
// with the assets: both sets are declared on one page, each in its own frame. The same concept has
// two numbers, for example total equity is box 356 in the first chart and box 425 in this one.
constexpr CasillaEtiquetada kPasivoPlan2[] = {
    {401, "Sobregiros bancarios"},
    {402, "Tributos y aportes al sistema de pensiones y de salud por pagar"},
    {403, "Remuneraciones y participaciones por pagar"},
    {404, "Cuentas por pagar comerciales - terceros"},
    {405, "Cuentas por pagar comerciales - relacionadas"},
    {406, "Cuentas por pagar a los accionistas, directores y gerentes"},
    {407, "Cuentas por pagar diversas - terceros"},
    {408, "Cuentas por pagar diversas - relacionadas"},
    {409, "Obligaciones financieras"},
    {410, "Provisiones"},
    {411, "Pasivo diferido"},
    {412, "Total pasivo"},
    {414, "Capital"},
    {415, "Acciones de inversión"},
    {416, "Capital adicional"},
    {418, "Resultados no realizados"},
    {419, "Excedente de revaluación"},
    {420, "Reservas"},
    {421, "Resultados acumulados positivo"},
    {422, "Resultados acumulados negativo"},
    {423, "Utilidad del ejercicio"},
    {424, "Pérdida del ejercicio"},
    {425, "Total patrimonio"},
    {426, "Total pasivo y patrimonio"},
};

// SSTab3 tab 2, frame1(7): profit and loss.
constexpr CasillaEtiquetada kGananciasPerdidas[] = {
    {461, "Ventas netas o ingresos por servicios"},
    {462, "(-) Descuentos, rebajas y bonificaciones concedidas"},
    {463, "Ventas netas"},
    {464, "(-) Costo de ventas"},
    {466, "Resultado bruto - utilidad"},
    {467, "Resultado bruto - pérdida"},
    {468, "(-) Gastos de venta"},
    {469, "(-) Gastos de administración"},
    {470, "Resultado de operación - utilidad"},
    {471, "Resultado de operación - pérdida"},
    {472, "(-) Gastos financieros"},
    {473, "(+) Ingresos financieros gravados"},
    {475, "(+) Otros ingresos gravados"},
    {476, "(+) Otros ingresos no gravados"},
    {477, "(+) Enajenación de valores y bienes del activo fijo"},
    {478, "(-) Costo enajenación de valores y bienes del activo fijo"},
    {480, "(-) Gastos diversos"},
    {481, "REI positivo"},
    {483, "REI negativo"},
    {484, "Resultado antes de participaciones - utilidad"},
    {485, "Resultado antes de participaciones - pérdida"},
    {486, "(-) Distribución legal de la renta"},
    {487, "Resultado antes del impuesto - utilidad"},
    {489, "Resultado antes del impuesto - pérdida"},
    {490, "(-) Impuesto a la renta"},
    {492, "Resultado del ejercicio - utilidad"},
    {493, "Resultado del ejercicio - pérdida"},
};

// SSTab3 tab 3, Frame31: the result of the year under the trial balance.
constexpr CasillaEtiquetada kCuentasBalance[] = {{240, "Activo"}, {241, "Pasivo"}};
// Kept apart from kCuentasBalance because a heading label is declared between the two pairs of
// boxes; one joined table would leave no place for it.
constexpr CasillaEtiquetada kResultadosNaturaleza[] = {{242, "Pérdidas"}, {243, "Ganancias"}};

// SSTab4: general information and vehicles.
constexpr CasillaEtiquetada kIngresosNoConsiderados[] = {{215, "Monto de ingresos anuales no considerados :"}};
// Declared after the document type combo and before the surname and name boxes, which are single
// controls and so cannot be rows of this table.
constexpr CasillaEtiquetada kRepresentante[] = {{225, "Tipo de documento :"}, {226, "Número de documento :"}};
// These two boxes are declared between the identification question and the vehicle grid. They are
// ordinary numbered boxes, not columns of that list.
constexpr CasillaEtiquetada kVehiculos[] = {
    {876, "Ingresos Netos Anuales del Ejercicio Anterior :"},
    {877, "Total de vehículos asignados a actividades de dirección, representación y administración :"},
};

// SSTab4 tab 0: the accountant (after the zone combo) and the disabled staff.
constexpr CasillaEtiquetada kContador[] = {
    {209, "Código de zona :"},
    {208, "RUC :"},
    {211, "C. P. C. Nro. :"},
    {212, "C. M. A. Nro. :"},
};
// Three ordinary boxes, open at the start: nothing in this form's setup locks or disables them,
// the percentage included.
constexpr CasillaEtiquetada kDiscapacitados[] = {
    {289, "Número de trabajadores :"},
    {290, "Número de trabajadores con discapacidad :"},
    {291, "Porcentaje del personal con discapacidad :"},
};

// Boxes that no procedure shows: the partners' tab and the form keep them hidden.
constexpr CasillaEtiquetada kOcultasSocios[] = {
    {1, ""}, {2, ""}, {3, ""}, {4, ""}, {245, ""}, {249, ""}, {264, ""},
};
// Placed directly on the form rather than on a tab page. Box 5 keeps a caption although it is
// hidden; the question the user sees with that wording is Label1(11), answered through
// OptRectifica.
constexpr CasillaEtiquetada kOcultasFormulario[] = {
    {5, "La presente declaración rectifica o sustituye a otra"},
    {6, ""}, {12, ""}, {854, ""}, {856, ""}, {858, ""},
};

// The annex boxes, which open an assistant or a list: cyan and read-only, except where the
// tables below say otherwise.
constexpr int kCasillasAnexo[] = {103, 105, 108, 123, 125, 126, 127, 128, 129, 130, 131, 136, 227,
                                  278, 301, 303, 304, 317, 328, 335, 337, 361, 362, 364, 365, 367,
                                  380, 381, 382, 383, 404, 405, 407, 408, 476, 477, 486};
// A subset of kCasillasAnexo: a number listed only here would be unlocked without ever having been
// locked or painted. The boxes stay cyan but accept typing. Box 103 is in both tables and ends
// cyan and open, while box 123 is only in the first and ends cyan and locked.
constexpr int kAnexosAbiertos[] = {103, 105, 108, 317, 328, 380, 381, 382, 383};

// The grids of the detail lists begin with the return key.
constexpr ColumnaGrilla kClaveSinFormulario[] = {{"", "tip_doc_d"}, {"", "doc_id_d"}, {"", "periodo"}};
// The key columns of the detail lists that also carry the form number. They go in front of a
// list's own columns and are added hidden, so each row has its key at hand without showing it. The
// rentals list is the one that takes the three-column key above.
constexpr ColumnaGrilla kClave[] = {{"", "tip_doc_d"}, {"", "doc_id_d"}, {"", "periodo"}, {"", "formulario"}};

// Each pair is a column heading followed by the name of the field the column shows. With the three
// hidden key columns in front, the rentals grid has 3 + 4 = 7 columns, and its first visible one
// is the fourth.
constexpr ColumnaGrilla kColAlquileres[] = {
    {"Apellidos y nombres, denominación o razón social del que le alquila  o sub-alquila los bienes", "des_nom_razon"},
    {"Tipo de Documento", "tipo_doc"},
    {"Número de Documento", "nro_doc"},
    {"Monto  anual del alquiler (S/.)", "mto_alquiler"},
};
// Goes behind the four columns of kClave, so the grid has 4 + 8 = 12 columns and the first one the
// user sees is ind_inf_tecnico.
constexpr ColumnaGrilla kColMermas[] = {
    {"Informe Técnico Elaborado por ", "ind_inf_tecnico"},
    {"Número de Informe Técnico", "num_inf_tecnico"},
    {"Fecha de Informe Técnico", "fec_inf_tecnico"},
    {"Tipo de Documento", "tip_documento"},
    {"Número de Documento", "num_documento"},
    {"Apellidos y Nombres o Razón Social", "des_nom_razon"},
    {"N° Coleg. Profesional", "num_colegiatura"},
    {"Importe de la Merma en S/. ", "mto_merma"},
};
// num_corr_desm has an empty heading but belongs to the list's own columns, so it is not added
// with the flag that hides the key. An empty heading and a hidden column are separate things here.
constexpr ColumnaGrilla kColDesmedros[] = {
    {"", "num_corr_desm"},
    {"Destrucción efectuada ante", "ind_destruccion"},
    {"Tipo Documento", "tip_documento"},
    {"Número Documento", "num_documento"},
    {"Apellidos y nombres", "des_ape_nom"},
    {"Identificación Juzgado de Paz", "id_juzg_paz"},
    {"Fecha de comunicación previa a ZEVORA ", "fec_com_zevora"},
    {"Fecha de destrucción", "fec_destruccion"},
    {"Importe del Desmedro en S/. ", "mto_desmedro"},
};
// A column's place in the grid is its place in this table plus the four of kClave: mto_regalia is
// fifth here and ninth in the grid.
constexpr ColumnaGrilla kColRegalias[] = {
    {"Fecha de Contrato", "fec_contrato"},
    {"Tipo Doc.", "tip_documento"},
    {"Número Documento", "num_documento"},
    {"Nombre del Beneficiario Domiciliado", "des_ape_nom"},
    {"Monto Devengado (S/.)", "mto_regalia"},
};
// Begins with the untitled field num_corr_perd, which is added along with the titled ones and not
// as part of the hidden key. The two amounts at the end are separate fields, one for fortuitous
// events and one for crimes, so a total has to add both.
constexpr ColumnaGrilla kColPerdidasExtraord[] = {
    {"", "num_corr_perd"},
    {"Fecha de la Pérdida Extraordinaria", "fec_perd_extra"},
    {"¿La Pérdida está cubierta por indemnizaciones o seguros?", "ind_perd_cub"},
    {"¿Es inútil ejercitar acción judicial por el hecho delictuoso?", "ind_hech_inut"},
    {"¿El hecho delictuoso ha sido probado judicialmente?", "ind_hech_delic"},
    {"Fecha de Resolución Judicial", "fec_res_judic"},
    {"Identificación del Juzgado", "ind_ident_juz"},
    {"Monto Pérdida por Caso Fortuito o Fuerza Mayor", "mto_caso_fort"},
    {"Monto por Delitos Cometidos por Dependientes o Terceros", "mto_del_comet"},
};
// These columns feed grdDesuso, whose buttons are the array cmdDistribucion. They have nothing to
// do with grdDistribucion, which takes its single column from kColDistribucion.
constexpr ColumnaGrilla kColDesuso[] = {
    {"Tipo de Activo", "cod_activo"},
    {"Número de Informe Técnico", "num_inf_tecnico"},
    {"Fecha de Informe Técnico", "fec_inf_tecnico"},
    {"Tipo de Documento", "tip_documento"},
    {"Número de Documento", "num_documento"},
    {"Apellidos y Nombres o Razón Social", "des_nom_razon"},
    {"Valor del Bien a la fecha de retiro", "mto_bien"},
    {"Fecha de desuso", "fec_desuso"},
    {"Nro. de Colegiatura", "num_colegiatura"},
};
// Names the same eight fields in the same order as kColAdmistOperaciones; what differs is whose
// data they hold. Here the person is the one who managed the taxpayer's operations, there the one
// whose operations the taxpayer managed. A field renamed or moved in one table most likely needs
// the same change in the other.
constexpr ColumnaGrilla kColOperAdministradas[] = {
    {"", "ind_tipo_oper"},
    {"", "correl_cont"},
    {"Tipo de Documento del Administrador", "tip_documento"},
    {"Número de Documento del Administrador", "num_documento"},
    {"Apellidos y Nombres o Razón Social del Administrador", "des_nom_razon"},
    {"Fecha de Inicio del Contrato", "fec_ini_contrato"},
    {"Plazo de Duración Indefinido", "ind_plazo"},
    {"Fecha de Fin del Contrato", "fec_fin_contrato"},
};
// The counterpart of kColOperAdministradas, for operations managed on behalf of third parties.
// Both begin with the untitled ind_tipo_oper and correl_cont, followed by six titled columns that
// describe the other party and the contract.
constexpr ColumnaGrilla kColAdmistOperaciones[] = {
    {"", "ind_tipo_oper"},
    {"", "correl_cont"},
    {"Tipo de Documento del Administrado", "tip_documento"},
    {"Número de Documento del Administrado", "num_documento"},
    {"Apellidos y Nombres o Razón Social  del Administrado", "des_nom_razon"},
    {"Fecha de Inicio del Contrato", "fec_ini_contrato"},
    {"Plazo de Duracion Indefinido", "ind_plazo"},
    {"Fecha de Fin del Contrato", "fec_fin_contrato"},
};
// Two columns share the heading for the country but show different fields: Pais is the second
// column and cod_pais the last. Find them by field or position, never by heading. This list is
// added without any key columns, so positions in the grid equal positions in this table.
constexpr ColumnaGrilla kColGastos[] = {
    {"Beneficiario", "Beneficiario"},
    {"País", "Pais"},
    {"Dirección", "direccion"},
    {"Tipo de Doc.", "tipo_doc"},
    {"Nro. Documento", "nro_doc"},
    {"Gasto anual (solo mayores a S/. 10,650) No sujeto a retención S/.", "No_retencion"},
    {"Gasto anual (solo mayores a S/. 10,650) Sujeto a retención S/.", "retencion"},
    {"Monto Retenido", "mto_retenido"},
    {"País", "cod_pais"},
};
// Added without key columns, like the expenses list, so the first partner column is also the first
// column of the grid.
constexpr ColumnaGrilla kColSocios[] = {
    {"Tipo de socio, asociado, participacionista, otros", "tipo_socio"},
    {"Apellidos y Nombres, Denominación o Razón Social  ", "des_nom_razon"},
    {"Tipo de Documento", "tipo_doc_socio"},
    {"Número de Documento", "nro_doc_socio"},
    {"Fecha de Nacimiento", "fec_nac_socio"},
    {"País de Residencia", "cod_pais"},
    {"% de Participación sobre el capital", "porcentaje"},
    {"Fecha en que se constituye como socio", "fec_cosnt_socio"},
};
// cod_categ appears twice on purpose: the first column shows the category code itself and the
// second shows the same field translated into an engine size range. The translation is attached by
// position when the vehicles tab is built, so inserting a column before the second one would move
// it onto the wrong field.
constexpr ColumnaGrilla kColVehiculos[] = {
    {"Categoría de Vehículo", "cod_categ"},
    {"Centímetros Cúbicos (cc)", "cod_categ"},
    {"Placa de Rodaje", "des_placa"},
    {"Marca", "des_marca"},
    {"Año de Adquisición", "anho_adquisic"},
    {"Porcentaje de Depreciación Acumulado", "por_deprec"},
};
// A code and a description are followed by seven debit and credit style pairs, sixteen columns in
// all: opening balances, movements, ledger sums, closing balances, transfers, balance accounts and
// results. The footer text is attached by position to the second column, so keep the description
// there.
constexpr ColumnaGrilla kColBalance[] = {
    {"Codigo", "codigo"},
    {"Cuentas", "descrip"},
    {"Saldos Iniciales Debe", "saldos_ini_d"},
    {"Saldos Iniciales    Haber", "saldos_ini_h"},
    {"   Movimiento del                Ejercicio         Debe", "mov_ejerci_d"},
    {"   Movimiento del                Ejercicio          Haber", "mov_ejerci_h"},
    {"Sumas del Mayor Debe", "suma_mayor_d"},
    {"Sumas del Mayor  Haber", "suma_mayor_h"},
    {"Saldos al 31/12/2010                Deudor", "saldo_deudor"},
    {"Saldos al 31/12/2010             Acreedor", "saldo_acreed"},
    {" Transferencias  y        Cancelaciones     Debe", "tran_cance_d"},
    {"   Transferencias y         Cancelaciones       Haber", "tran_cance_h"},
    {" Cuentas de Balance   Activo", "cuenta_bal_a"},
    {" Cuentas de Balance     Pasivo", "cuenta_bal_p"},
    {"    Resultado por           Naturaleza      Pérdidas", "result_nat_p"},
    {"    Resultado por              Naturaleza         Ganancias", "result_nat_g"},
};
// The annex lists' columns: most are both lists', some only the lots' or the concessions'.
enum class Anexo { Ambos, Hidrocarburos, Mineria };
// The list defaults to both, so a shared column needs just the inner pair of heading and field,
// and only the exceptions name their list.
struct ColumnaAnexo {
    ColumnaGrilla columna;
    Anexo anexo = Anexo::Ambos;
};
// One ordered table serves two grids, so a shared column keeps its relative place in both. Of the
// 42 rows, 24 are shared, 5 are for hydrocarbons and 13 for mining, which gives grids of 29 and 37
// columns. Where the heading differs, the field has two rows, one per list: des_activ_rel,
// num_plazo_dura and tasa_imp_renta. Marking one of such a pair as shared would show the field
// twice in the other grid.
constexpr ColumnaAnexo kColAnexos[] = {
    {{"Nro. Anexo", "nro_anexo"}},
    {{"N°de Lote en Exploración y Explotación", "nro_lote"}, Anexo::Hidrocarburos},
    {{"Nro. Código de Concesión o U.E.A.", "nro_concesion"}, Anexo::Mineria},
    {{"Descripción del Lote en Exploración y/o Explotación o Actividad", "des_activ_rel"}, Anexo::Hidrocarburos},
    {{"Nombre de la Concesión o U.E.A.", "des_activ_rel"}, Anexo::Mineria},
    {{"Fecha de Firma del Convenio", "fec_firma_conv"}},
    {{"Fecha de Vigencia del Convenio", "fec_vigen_conv"}},
    {{"Plazo de Duración del Convenio (Años)", "num_plazo_dura"}, Anexo::Hidrocarburos},
    {{"Plazo Duración del Convenio (Años)", "num_plazo_dura"}, Anexo::Mineria},
    {{"Total Activo", "mto_tot_activo"}},
    {{"Total Pasivo", "mto_tot_pasivo"}},
    {{"Total Patrimonio", "mto_tot_patrim"}},
    {{"Ventas Netas", "mto_vtas_netas"}},
    {{"Costo de Ventas", "mto_cost_vntas"}},
    {{"Otros Ingresos", "mto_otros_ingr"}},
    {{"REI del ejercicio positivo", "mto_rei_positi"}},
    {{"REI del ejercicio negativo", "mto_rei_negati"}},
    {{"Otros Gastos", "mto_otros_gast"}},
    {{"Distribución Legal de la Renta", "mto_dis_le_rta"}},
    {{"Resultado antes de Impto (Utilidad)", "mto_res_utilid"}},
    {{"Resultado antes de Impto (Pérdida)", "mto_res_perdid"}},
    {{"Pérdida de otros contratos o activid. relacionad.", "mto_per_ot_cnt"}, Anexo::Hidrocarburos},
    {{"Adiciones", "mto_adiciones"}},
    {{"Deducciones", "mto_deduccione"}},
    {{"Total Renta Imponible", "mto_tot_renta"}},
    {{"Total Pérdida", "mto_tot_perdida"}},
    {{"Pérdida de Ejercicios anteriores", "mto_per_ejer_a"}},
    {{"Inversiones en la Amazonía", "mto_inv_amazon"}},
    {{"Renta Neta Imponible", "mto_rta_neta_im"}},
    {{"Tasa del Impto a la Renta aplicada", "tasa_imp_renta"}, Anexo::Hidrocarburos},
    {{"Tasa del Impto a la Renta aplicada  (%)", "tasa_imp_renta"}, Anexo::Mineria},
    {{"Impuesto Mínimo a la Renta", "mto_imp_min_renta"}},
    {{"Impuesto a la Renta", "mto_imp_renta"}},
    {{"Otros Créditos s/der.Devolución", "mto_crd_sd_dev"}, Anexo::Mineria},
    {{"Saldo a favor del ejercicio anterior", "mto_sld_ej_ant"}, Anexo::Mineria},
    {{"Pagos a cuenta", "mto_pag_cuenta"}, Anexo::Mineria},
    {{"Otros Créditos c/der.Devolución", "mto_crd_cd_dev"}, Anexo::Mineria},
    {{"Sub - total", "mto_sub_total"}, Anexo::Mineria},
    {{"Pagos ITAN contra impto regularización", "mto_pagos_itan"}, Anexo::Mineria},
    {{"Saldo de ITAN no aplicado como crédito", "mto_sld_itan_na"}, Anexo::Mineria},
    {{"Saldo a favor del Fisco", "mto_sld_fa_fis"}, Anexo::Mineria},
    {{"Saldo a favor del Contribuyente", "mto_sld_fa_con"}, Anexo::Mineria},
};
// The only column of grdDistribucion, a grid that the constructor places on the form itself and
// hides.
constexpr ColumnaGrilla kColDistribucion[] = {{"Tipo de Documento", "tipo_doc"}};

// clang-format on

// The columns of the annex list of `anexo`, in order.
void AgregarColumnasAnexo(Grid& grd, Anexo anexo) {
    // Columns go in one at a time, each as a span of length 1 over the pair inside the row. The
    // table cannot be passed whole, since its elements are ColumnaAnexo and the pairs do not lie
    // next to each other in memory. For mining, the second row is skipped and the third is added,
    // so nro_concesion follows nro_anexo directly.
    for (const ColumnaAnexo& c : kColAnexos)
        if (c.anexo == Anexo::Ambos || c.anexo == anexo) AgregarColumnas(grd, {&c.columna, 1});
}

// Each box after its label; boxes that no procedure shows are declared hidden with their label,
// only to keep their number.
void AgregarCasillas(Frm937Controles& f, Control& contenedor, std::span<const CasillaEtiquetada> casillas,
                     bool visibles = true) {
    // The controls are created in table order, label then box, so reordering a table changes the
    // order in which the container receives them. An empty span adds nothing.
    for (const CasillaEtiquetada& c : casillas) {
        // Creates the element of the form's label array inside this container. The index is the
        // box number and not the row position, so the array has gaps: after the first table it has
        // 100, 101 and 103 but no 102. Loops over boxes must go through a table, not through a
        // numeric range.
        Label& l = contenedor.Add(f.lblCasilla, c.casilla);
        l.Caption = std::string(c.etiqueta);
        l.Visible = visibles;
        // Caption and box get the same visibility, so a hidden box leaves no stray text behind. It
        // still exists as an element, which is what lets code address a number such as 140 without
        // showing it.
        contenedor.Add(f.txtValor, c.casilla).Visible = visibles;
    }
}

// Label1 has an index series of its own, unrelated to box numbers. The label is returned so that a
// caller can change it in the same statement, as the legal basis label of Frame33 is disabled on
// being declared.
Label& AgregarLabel1(Frm937Controles& f, Control& contenedor, int indice, std::string_view caption) {
    Label& l = contenedor.Add(f.Label1, indice);
    l.Caption = std::string(caption);
    return l;
}

// A box labelled by Label1(indice).
void AgregarCasillaLabel1(Frm937Controles& f, Control& contenedor, int indice, std::string_view caption,
                          int casilla) {
    // Index and box number are separate arguments: Label1(46) is the caption of box 224. A box
    // declared this way gets no element in lblCasilla, so code that wants to grey or rewrite its
    // caption has to know the Label1 index, as is done for Label1(15) and box 216.
    AgregarLabel1(f, contenedor, indice, caption);
    contenedor.Add(f.txtValor, casilla);
}

// A Yes/No question: index 0 "No", index 1 "Si".
void AgregarNoSi(Control& contenedor, ControlArray<OptionButton>& grupo) {
    // With these indices the selected one reads as a truth value, 0 for no and 1 for yes. Neither
    // option is selected here, so a question starts unanswered unless its caller presets one.
    // Option buttons exclude each other within a container, so two questions must not share the
    // same one.
    contenedor.Add(grupo, 0).Caption = "No";
    contenedor.Add(grupo, 1).Caption = "Si";
}

// For labels that are single members of the form rather than elements of an array, which is why
// they are registered under a text name instead of an index. The name repeats the member's
// identifier; keep the two equal when renaming.
Label& AgregarLabel(Control& contenedor, Label& l, std::string_view nombre, std::string_view caption) {
    contenedor.Add(l, std::string(nombre)).Caption = std::string(caption);
    return l;
}

// A detail list behind a Yes/No question: the question and its options, the grid over its data
// control with the key columns hidden, and the list's buttons.
void AgregarListaConPregunta(Control& contenedor, Label& lbl, std::string_view nombreLbl,
                             std::string_view pregunta, ControlArray<OptionButton>& grupo, DataControl& dta,
                             std::string_view nombreDta, Grid& grd, std::string_view nombreGrd,
                             std::span<const ColumnaGrilla> clave, std::span<const ColumnaGrilla> columnas,
                             ControlArray<CommandButton>& botones) {
    // Everything lands directly in the given container, so each list needs a page or frame of its
    // own to keep its pair of options apart from other questions.
    AgregarLabel(contenedor, lbl, nombreLbl, pregunta);
    AgregarNoSi(contenedor, grupo);
    AgregarLista(contenedor, dta, nombreDta, grd, nombreGrd);
    // The key goes in before the list's own columns and with the visible flag off. It shifts
    // positions: with the four columns of kClave, the first visible column is the fifth in the
    // grid.
    AgregarColumnas(grd, clave, false);
    AgregarColumnas(grd, columnas);
    // Supplies the standard buttons, indices 0 to 2, which the end of
    // DeclararInformacionComplementaria disables for the lists built here. A list that needs
    // another button adds index 3 after this call.
    AgregarBotonesLista(contenedor, botones);
}

// Sets the name and caption only. Frames that merely group controls, such as Frame16 or Frame29,
// are added directly by their container instead and get no caption.
Frame& AgregarFrame(Control& contenedor, Frame& fr, std::string_view nombre, std::string_view caption) {
    contenedor.Add(fr, std::string(nombre)).Caption = std::string(caption);
    return fr;
}

}  // namespace

// The order matters in two places: the tabs must exist before their pages are asked for, and the
// four declaring methods must run before the last block, which looks boxes up by number. Hidden
// controls and the bottom buttons are added to the form itself and not to a page, so they do not
// depend on the selected tab.
Frm937Controles::Frm937Controles() : FormaPublica("Frm937") {
    Caption = "Declaración Pago Anual Impuesto a la Renta 2010 3ra. Categoría e ITF";
    Width = 9615;
    Height = 6825;

    // Pages are later fetched by position, in the order of these calls: the first tab is Page(0)
    // and the seventh is Page(6). Inserting a tab in the middle shifts the ones after it, and the
    // indices passed to the declaring methods have to follow.
    Add(SSTab1, "SSTab1");
    // The ampersand marks the access key by the Visual Basic convention and is not displayed, so
    // this tab answers to Alt+I. When a caption changes, check that its letter is not already
    // taken by a neighbouring tab or button.
    SSTab1.AddTab("&Identificación");
    SSTab1.AddTab("  Estados  &Financieros");
    SSTab1.AddTab(" Impuest&o a  la  Renta");
    SSTab1.AddTab("Créd. contra Imp. &Renta");
    SSTab1.AddTab("Determinac. de la De&uda");
    SSTab1.AddTab("Información C&omplement.");
    SSTab1.AddTab("Imp. Transac. Financieras");

    DeclararIdentificacion(SSTab1.Page(0));
    DeclararEstadosFinancieros(SSTab1.Page(1));
    // Takes page 6 together with pages 2 to 4, ahead of page 5, so controls are not created in tab
    // order. What ties a control to its tab is the page passed here and not the moment of the
    // call.
    DeclararImpuestoYDeuda(SSTab1.Page(2), SSTab1.Page(3), SSTab1.Page(4), SSTab1.Page(6));
    DeclararInformacionComplementaria(SSTab1.Page(5));

    // ==== below the tabs ======================================================================
    Add(TxtAyuda, "TxtAyuda");
    Add(TxtAyuda1, "TxtAyuda1");
    // Turns both text boxes into plain help text: no border, the colour of the form behind them,
    // no typing and no stop when tabbing through the fields. Code can still write to them, since
    // Locked stops only the user.
    for (TextBox* ayuda : {&TxtAyuda, &TxtAyuda1}) {
        ayuda->BorderStyle = 0;
        ayuda->Locked = true;
        ayuda->BackColor = vbButtonFace;
        ayuda->TabStop = false;
    }
    Add(CmdValidar, "CmdValidar").Caption = "&Validar";
    Add(CmdGrabar, "CmdGrabar").Caption = "&Grabar";
    Add(CmdCancelar, "CmdCancelar").Caption = "&Salir";
    CmdCancelar.CausesValidation = false;  // Salir leaves while the taxpayer combo refuses its number

    // ==== never shown =========================================================================
    Add(TxtTotalSaldo, "TxtTotalSaldo").Visible = false;
    // The form is passed twice, once as the owner of the control arrays and once as the container,
    // because these boxes lie on no page.
    AgregarCasillas(*this, *this, kOcultasFormulario, false);
    Add(dtaPerdidaTributaria, "dtaPerdidaTributaria").Visible = false;
    // The grid needs the data control it is bound to, so both are declared here as for a visible
    // list, and the grid is hidden afterwards.
    AgregarLista(*this, dtaDistribucionUtilidades, "dtaDistribucionUtilidades", grdDistribucion,
                 "grdDistribucion");
    grdDistribucion.Visible = false;
    AgregarColumnas(grdDistribucion, kColDistribucion);

    // ==== design state of the boxes ===========================================================
    // Annex boxes: cyan and read-only, except the ones typed into and boxes 227 and 278, which
    // keep the button face (both start disabled). Boxes 126 and 131 start open as assistant boxes.
    for (int casilla : kCasillasAnexo) {
        // Takes a reference to a box that one of the declaring methods has created by now. All 37
        // numbers of the table are declared on pages, so each lookup meets an existing element.
        TextBox& caja = txtValor(casilla);
        caja.BackColor = kFondoCian;
        // Locked blocks typing but leaves the box able to take the focus, which Enabled set to
        // false would prevent. That is why a box filled through an assistant is locked and not
        // disabled.
        caja.Locked = true;
    }
    // Has to come after the loop above, which locks these nine boxes along with the rest; run
    // earlier, it would be undone. Of the 37 annex boxes, 28 stay locked.
    for (int casilla : kAnexosAbiertos) txtValor(casilla).Locked = false;
    // Boxes 227 and 278 were painted cyan and locked by the loop, and only the colour is taken
    // back here. They remain locked as well as disabled, so enabling one later lets it take the
    // focus but not typed text.
    txtValor(227).BackColor = vbButtonFace;
    txtValor(227).Enabled = false;  // opened by the donations' "Si"
    txtValor(278).BackColor = vbButtonFace;
    txtValor(278).Enabled = false;
}

// SSTab1 tab 0: the identification tabs SSTab2.
void Frm937Controles::DeclararIdentificacion(TabPage& tabIdentificacion) {
    tabIdentificacion.Add(SSTab2, "SSTab2");
    // The page references are all taken first and used afterwards, so adding a tab must leave the
    // pages already returned where they are. The same pattern is used for the other nested tab
    // strips.
    TabPage& tabGenerales = SSTab2.AddTab("&Datos generales");
    TabPage& tabExoneracion = SSTab2.AddTab("Exonerac.y otros benef");
    TabPage& tabMineriaHidro = SSTab2.AddTab("Minería e Hidrocarb.");
    TabPage& tabAmazonia = SSTab2.AddTab("Amazonía y Frontera");
    TabPage& tabReorgItan = SSTab2.AddTab("Reorg.Socie. - ITAN");
    TabPage& tabPrecios = SSTab2.AddTab("Precios de Transferencia");

    // ---- "&Datos generales" ----
    AgregarFrame(tabGenerales, Frame11, "Frame11", "Datos básicos del contribuyente");
    // The taxpayer combo (new returns) and the taxpayer number (existing returns) share the
    // label: one of the two is shown.
    AgregarLabel(Frame11, lblRuc, "lblRuc", "RUC :");
    Frame11.Add(CmbRuc, "CmbRuc");
    Frame11.Add(TxtNumRuc, "TxtNumRuc").MaxLength = 11;
    AgregarLabel(Frame11, lblRazon, "lblRazon", "Razón Social :");
    Frame11.Add(TxtRazon, "TxtRazon").MaxLength = 40;
    AgregarLabel(Frame11, lblTelefono, "lblTelefono", "Teléfono :");
    Frame11.Add(TxtTelefono, "TxtTelefono").MaxLength = 10;
    AgregarLabel(Frame11, lblMail, "lblMail", "Correo Electrónico :");
    Frame11.Add(txtmail, "txtmail").MaxLength = 45;

    AgregarFrame(tabGenerales, fraNOrden, "fraNOrden", "Número de orden");
    AgregarLabel(fraNOrden, lblNumOrden, "lblNumOrden", "Número de orden :");
    // The order number is entered in two boxes with a dash label between them: index 0 takes up to
    // ten characters and index 1 up to two. The dash is not part of either text, so code that
    // needs the full number has to join the parts itself.
    fraNOrden.Add(TxtNumOrdenE, 0).MaxLength = 10;
    AgregarLabel(fraNOrden, lblGuionOrden, "lblGuionOrden", "-");
    fraNOrden.Add(TxtNumOrdenE, 1).MaxLength = 2;

    AgregarFrame(tabGenerales, Frame17, "Frame17", "Rectificatoria");
    AgregarLabel1(*this, Frame17, 11, "¿La presente declaración rectifica o sustituye a otra?");
    // Declared by hand with the yes option first, but the indices are those of AgregarNoSi: 1 is
    // yes and 0 is no. Neither is preset, so the question opens unanswered.
    Frame17.Add(OptRectifica, 1).Caption = "Si";
    Frame17.Add(OptRectifica, 0).Caption = "No";
    AgregarLabel1(*this, Frame17, 29, "Ingrese el concepto que rectifica:");
    // Check boxes rather than options, since a corrected return may concern both taxes at once;
    // code must read the two separately.
    Frame17.Add(ChkRenta, "ChkRenta").Caption = "Renta 3ra. categoría";
    Frame17.Add(ChkITF, "ChkITF").Caption = "ITF";

    AgregarFrame(tabGenerales, Frame27, "Frame27",
                 "ITF por regularizar -  Inc. g) Articulo 9 Ley Nro. 28194");
    AgregarLabel1(
        *this, Frame27, 27,
        "¿ Ha efectuado el pago de más del 15% de sus obligaciones sin utilizar dinero en efectivo o "
        "Medios de Pago ?");
    // Index 1 is yes here too, although it is declared first. Go by the index and not by the order
    // of creation.
    Frame27.Add(OptITF, 1).Caption = "Si";
    Frame27.Add(OptITF, 0).Caption = "No";

    AgregarFrame(tabGenerales, Frame4, "Frame4", "Balance de Comprobación");
    AgregarLabel1(*this, Frame4, 25,
                  "¿Ha obtenido ingresos al 31 de diciembre del 2010 iguales o superiores a S/. 1'800,000 "
                  "(500 UIT) y se encuentra obligado a declarar el Balance de Comprobación según la "
                  "Resolución de Zevoria que aprueba el presente formulario?");
    AgregarNoSi(Frame4, OptActEco);

    // The domicile is preset and never open to the user.
    AgregarFrame(tabGenerales, Frame8, "Frame8", "Condición de domicilio");
    Frame8.Add(OptDomiciliado, 0).Caption = "No Domiciliado";
    Frame8.Add(OptDomiciliado, 1).Caption = "Domiciliado";
    OptDomiciliado(1).Value = true;
    OptDomiciliado(0).Enabled = false;
    OptDomiciliado(1).Enabled = false;

    AgregarFrame(tabGenerales, FraPlan, "FraPlan", "Seleccione el Plan Contable utilizado");
    // The indices are 1 and 2, with no element 0, so a loop written for the yes and no pairs does
    // not fit. They match the two charts: 1 belongs to frame1(1) and frame1(6), 2 to frame1(9) and
    // frame1(5). Neither starts selected.
    FraPlan.Add(OptPlan, 1).Caption =
        "Plan Contable General Revisado, Plan Contable, Manual de Contabilidad o facultado por ley";
    FraPlan.Add(OptPlan, 2).Caption = "Plan Contable General Empresarial  (PCGE)";

    // ---- "Exonerac.y otros benef" ----
    AgregarFrame(tabExoneracion, Frame14, "Frame14", "Convenio de Estabilidad");
    AgregarLabel1(*this, Frame14, 4, "¿Tiene suscrito uno o más de los siguientes convenios?");
    AgregarLabel1(*this, Frame14, 47, "- Convenio de estabilidad jurídica");
    AgregarLabel1(*this, Frame14, 48, "- Convenio de estabilidad tributaria");
    AgregarLabel1(*this, Frame14, 49, "- Contrato de hidrocarburos (Ley 26221)");
    AgregarLabel1(*this, Frame14, 50, "- Contrato de estabilidad minera (D.S. 014-92-EM)");
    AgregarNoSi(Frame14, OptConvEstab);
    AgregarCasillaLabel1(*this, Frame14, 46,
                         "Número de orden del formulario con el que comunica el Convenio :", 224);
    // Opened by the agreement's "Si": closed while it is unanswered.
    txtValor(224).Enabled = false;
    txtValor(224).Locked = true;
    txtValor(224).BackColor = vbButtonFace;
    // Nested inside Frame14 so that the options on foreign-currency accounting form a group of
    // their own. Placed directly in Frame14 they would exclude the answer to the agreement
    // question, which uses options in that frame.
    Frame14.Add(Frame16, "Frame16");
    AgregarLabel1(*this, Frame16, 30, "¿ Está autorizado a llevar Contabilidad en Moneda Extranjera ?");
    AgregarNoSi(Frame16, OptContMonExt);
    Frame14.Add(Frame32, "Frame32");
    AgregarLabel1(*this, Frame32, 31, "La Presente Declaración está expresada en :");
    // Another pair numbered 1 and 2, again in a frame of its own to keep its choice independent of
    // Frame16 and Frame14.
    Frame32.Add(OptDecPagMonExt, 1).Caption = "Moneda Nacional";
    Frame32.Add(OptDecPagMonExt, 2).Caption = "Moneda Extranjera";
    // The two groups need separate loops because their indices differ: 0 and 1 for the accounting
    // question, 1 and 2 for the currency of the return.
    for (int i : {0, 1}) OptContMonExt(i).Enabled = false;
    for (int i : {1, 2}) OptDecPagMonExt(i).Enabled = false;

    AgregarFrame(tabExoneracion, Frame12, "Frame12", "Exoneración");
    AgregarLabel1(*this, Frame12, 7,
                  "¿Está exonerado totalmente del Impuesto a la Renta por alguna norma legal?");
    AgregarNoSi(Frame12, OptTipoCont);
    AgregarLabel1(*this, Frame12, 28, "Base Legal :");
    Frame12.Add(cboBaseLegalExonera, "cboBaseLegalExonera");
    AgregarCasillaLabel1(*this, Frame12, 15, "Otros - Especifique :", 216);
    // Caption and box are disabled together so that the text greys along with the field. Whatever
    // opens box 216 should enable Label1(15) as well; the pairs 36 with 201 and 34 with 222 work
    // the same way.
    Label1(15).Enabled = false;  // an "Otros" box opens with its list's entry
    txtValor(216).Enabled = false;

    AgregarFrame(tabExoneracion, Frame15, "Frame15", "Beneficios Tributarios");
    AgregarLabel1(*this, Frame15, 6, "¿Está acogido a Beneficios Tributarios?");
    AgregarNoSi(Frame15, OptBeneficiosTrib);
    AgregarLabel1(*this, Frame15, 9, "Rubro del Beneficio :");
    Frame15.Add(cboBeneficiosTrib, "cboBeneficiosTrib").Enabled = false;  // opened by the benefits' "Si"
    AgregarCasillaLabel1(*this, Frame15, 36, "Otros - Especifique :", 201);
    Label1(36).Enabled = false;
    txtValor(201).Enabled = false;

    // Not liable: "No" preset, the legal basis closed.
    AgregarFrame(tabExoneracion, Frame33, "Frame33", "Inafectación");
    AgregarLabel1(*this, Frame33, 32, "¿Está Inafecto al Impuesto a la Renta por alguna norma legal?");
    AgregarNoSi(Frame33, OptInafectacion);
    OptInafectacion(0).Value = true;
    AgregarLabel1(*this, Frame33, 33, "Base Legal :").Enabled = false;
    Frame33.Add(cboBaseLegalInafecta, "cboBaseLegalInafecta").Enabled = false;
    AgregarCasillaLabel1(*this, Frame33, 34, "Otros - Especifique :", 222);
    Label1(34).Enabled = false;
    txtValor(222).Enabled = false;

    AgregarFrame(tabExoneracion, Frame37, "Frame37", "Donaciones");
    AgregarLabel1(*this, Frame37, 39,
                  "¿Está deduciendo gastos por concepto de donaciones según lo dispuesto en el literal x) "
                  "del articulo 37° del TUO de la Ley del Impuesto a la Renta?");
    AgregarNoSi(Frame37, OptDonaciones);
    // Its colour and closed state are not set here but at the end of the constructor, after the
    // loop that treats it like the other annex boxes. Set here, the colour would be overwritten.
    AgregarCasillaLabel1(*this, Frame37, 37, "Información  -  Donaciones :", 227);

    // ---- "Minería e Hidrocarb." ----
    AgregarFrame(tabMineriaHidro, Frame38, "Frame38", "Hidrocarburos Ley 26221");
    AgregarLabel1(*this, Frame38, 41,
                  "¿Cuenta con contratos de exploración y/o explotación, actividades relacionadas u otras "
                  "actividades de hidrocarburos?");
    AgregarNoSi(Frame38, OptHidrocarburos);
    AgregarCasillaLabel1(*this, Frame38, 42, "Cantidad de contratos de exploración y/o explotación : ", 275);
    AgregarCasillaLabel1(*this, Frame38, 40, "Cantidad de actividades relacionadas : ", 276);
    AgregarCasillaLabel1(*this, Frame38, 38, "Cantidad de otras actividades relacionadas : ", 277);

    AgregarFrame(tabMineriaHidro, Frame39, "Frame39", "Minería D.S. 014-92-EM ");
    AgregarLabel1(*this, Frame39, 44,
                  "¿Cuenta con concesiones mineras de labor general o transporte minero?");
    AgregarNoSi(Frame39, OptMineria);
    AgregarCasillaLabel1(*this, Frame39, 43,
                         "Cantidad de concesiones  y otras actividades sin convenio de estabilidad:", 228);
    // Label11 is a single label and not Label1(11), which is the question about the corrected
    // return. That is why this caption and box 238 are declared one by one instead of through
    // AgregarCasillaLabel1.
    AgregarLabel(Frame39, Label11, "Label11",
                 "Cantidad de concesiones y otras actividades con convenio de estabilidad:");
    Frame39.Add(txtValor, 238);
    // Both questions have the usual indices 0 and 1, so one loop closes the four options. They
    // start disabled as well as unanswered, and the count boxes below are closed with them.
    for (int i : {0, 1}) {
        OptHidrocarburos(i).Enabled = false;
        OptMineria(i).Enabled = false;
    }
    for (int casilla : {228, 238, 275, 276, 277}) txtValor(casilla).Enabled = false;

    // ---- "Amazonía y Frontera" ----
    AgregarFrame(tabAmazonia, Frame19, "Frame19", "Acogimiento a la Ley de la Amazonía");
    AgregarLabel1(*this, Frame19, 12,
                  "¿Su actividad principal se encuentra comprendida en la Ley de Promoción de la Inversión "
                  "en la Amazonía?");
    AgregarNoSi(Frame19, OptLeyAmazonia);

    AgregarFrame(tabAmazonia, Frame21, "Frame21", "Contribuyentes ubicados en la Amazonía");
    AgregarLabel1(
        *this, Frame21, 17,
        "¿Es comerciante ubicado en la Amazonía y ha reinvertido no menos del 30% de su renta neta?");
    AgregarNoSi(Frame21, OptUbicAmazonia);

    AgregarFrame(tabAmazonia, Frame20, "Frame20", "Régimen de Amazonía");
    // Frame20 only holds further frames, so hiding or disabling it acts on the domicile, registry
    // and fixed asset sections together.
    AgregarFrame(Frame20, Frame28, "Frame28", "Domicilio Fiscal");
    AgregarLabel1(*this, Frame28, 13,
                  "¿Su domicilio fiscal se encuentra ubicado en la Amazonía y coincide con el lugar donde "
                  "tiene su administración y contabilidad?");
    AgregarNoSi(Frame28, OptDomFiscal);
    // A frame inside the frame, so that choosing a zone does not clear the answer to the domicile
    // question above it.
    Frame28.Add(Frame29, "Frame29");
    AgregarLabel1(*this, Frame29, 14, "Señale la Zona a la que corresponde la ubicación de su domicilio");
    // Index and caption are one apart: OptZona(0) is Zona 1 and OptZona(1) is Zona 2. Add one to
    // the index to get the zone number.
    Frame29.Add(OptZona, 0).Caption = "Zona 1";
    Frame29.Add(OptZona, 1).Caption = "Zona 2";
    Frame29.Add(CmdZona1, "CmdZona1").Caption = "Ubigeo";
    CmdZona1.Enabled = false;
    AgregarLabel(Frame29, lblUbigeo, "lblUbigeo", "Ubigeo :");
    Frame29.Add(TxtUbigeo, "TxtUbigeo").MaxLength = 8;

    AgregarFrame(Frame20, Frame22, "Frame22", "Registros Públicos");
    AgregarLabel1(*this, Frame22, 20, "Oficina Registral");
    Frame22.Add(TxtOfReg, "TxtOfReg").MaxLength = 15;
    AgregarLabel1(*this, Frame22, 18, "Tomo o Ficha");
    Frame22.Add(TxtFicha, "TxtFicha").MaxLength = 15;
    AgregarLabel1(*this, Frame22, 19, "Folio");
    Frame22.Add(TxtFolio, "TxtFolio").MaxLength = 15;
    AgregarLabel1(*this, Frame22, 22, "Asiento");
    Frame22.Add(TxtAsiento, "TxtAsiento").MaxLength = 15;

    AgregarFrame(Frame20, Frame23, "Frame23", "Activos Fijos");
    AgregarLabel1(*this, Frame23, 24, "Monto de activos fijos al 31/12/2010 ubicados en la Amazonía :");
    Frame23.Add(TxtActFijAmazonia, "TxtActFijAmazonia").MaxLength = 12;
    AgregarLabel1(*this, Frame23, 23, "(En nuevos soles, sin considerar céntimos)");

    // ---- "Reorg.Socie. - ITAN" ----
    AgregarFrame(tabReorgItan, Frame40, "Frame40", "Reorganización de Sociedades");
    AgregarLabel1(*this, Frame40, 5,
                  "¿Ha participado como adquirente en un proceso de reorganización de sociedades durante "
                  "el ejercicio? ");
    AgregarNoSi(Frame40, OptReorganizacion);
    AgregarLabel1(*this, Frame40, 63, "Tipo de Reorganización :");
    Frame40.Add(cboTipoReorganizacion, "cboTipoReorganizacion");
    AgregarLabel1(*this, Frame40, 64, "Fecha de Reorganización :");
    // The mask fixes the slashes and leaves eight places for digits, as in 31/12/2010. It governs
    // the shape only: 99/99/2010 fits it too, so whether the date exists has to be checked
    // separately.
    Frame40.Add(mkeFechaReorganiza, "mkeFechaReorganiza").Mask = "##/##/####";
    // Like box 227, this one gets its grey colour and disabled state at the end of the
    // constructor.
    AgregarCasillaLabel1(*this, Frame40, 65, "Empresas participantes :", 278);

    // The ITAN return and its annex are two questions: the annex has a frame of its own, since
    // option buttons group by container.
    AgregarFrame(tabReorgItan, Frame41, "Frame41", "Impuesto Temporal a los Activos Netos - ITAN");
    AgregarLabel1(*this, Frame41, 69,
                  "¿ Ha presentado el Formulario Virtual - KRM 929 del Impuesto Temporal a los Activos "
                  "Netos - ITAN ?");
    AgregarNoSi(Frame41, OptItan);
    // Without a border the frame is invisible to the user; its one effect is to separate the two
    // pairs of options.
    Frame41.Add(fraItanAnexo, "fraItanAnexo").BorderStyle = 0;
    AgregarLabel1(*this, fraItanAnexo, 68,
                  "¿Presentó Anexo aprobado por el Reg. del Impuesto Temporal a los Activos Netos - ITAN "
                  "( D.S.N° 025-2005 EF)?");
    AgregarNoSi(fraItanAnexo, OptItanAnexo);
    AgregarLabel1(*this, Frame41, 67,
                  " Los pagos por concepto de Impuesto Temporal a los Activos Netos - ITAN son utilizados "
                  "como :");
    // Check boxes, so the control itself does not stop both uses, or neither, from being ticked.
    // Index 0 is the expense and index 1 the credit.
    Frame41.Add(chkItanPagos, 0).Caption = "Gasto";
    Frame41.Add(chkItanPagos, 1).Caption = "Crédito";
    // The same two indices mean different things in the two arrays: no and yes for the annex
    // question, expense and credit for the payments. The question about the return itself,
    // OptItan, stays enabled.
    for (int i : {0, 1}) {
        OptItanAnexo(i).Enabled = false;
        chkItanPagos(i).Enabled = false;
    }

    // ---- "Precios de Transferencia": hidden whenever the form is activated ----
    tabPrecios.Add(Frame25, "Frame25");
    tabPrecios.Add(Frame34, "Frame34");
    tabPrecios.Add(Frame36, "Frame36");
    tabPrecios.Add(Frame46, "Frame46");
}

// SSTab1 tab 1: the financial-statement tabs SSTab3.
void Frm937Controles::DeclararEstadosFinancieros(TabPage& tabEstados) {
    tabEstados.Add(SSTab3, "SSTab3");
    TabPage& tabActivo = SSTab3.AddTab("A&ctivo");
    TabPage& tabPasivo = SSTab3.AddTab("&Pasivo y Patrimonio");
    TabPage& tabGanancias = SSTab3.AddTab("Estado de Gan. y Pérdidas");
    TabPage& tabBalance = SSTab3.AddTab("Balance Comprobación");
    TabPage& tabMineria = SSTab3.AddTab("Minería");
    TabPage& tabHidrocarburos = SSTab3.AddTab("Hidrocarburos");

    // Each chart of accounts has its frames; the second chart's are shown until one is chosen.
    AgregarCasillas(*this, tabActivo.Add(frame1, 1), kActivoPlan1);
    AgregarCasillas(*this, tabActivo.Add(frame1, 9), kActivoPlan2);
    AgregarCasillas(*this, tabPasivo.Add(frame1, 6), kPasivoPlan1);
    AgregarCasillas(*this, tabPasivo.Add(frame1, 5), kPasivoPlan2);
    // Hiding a frame hides the boxes in it, though each box keeps its own Visible set to true. The
    // frames change in pairs: 1 and 6 belong to the first chart, 9 and 5 to the second. Switching
    // only one of a pair would show assets of one chart beside liabilities of the other.
    frame1(1).Visible = false;
    frame1(6).Visible = false;
    AgregarCasillas(*this, tabGanancias.Add(frame1, 7), kGananciasPerdidas);

    tabBalance.Add(Frame31, "Frame31");
    AgregarLabel(Frame31, lblTituloBalance, "lblTituloBalance",
                 "Balance de Comprobación Histórico al 31/12/2010");
    // This list has no question, no hidden key and no standard button array. Its four actions are
    // buttons with names of their own, declared below.
    AgregarLista(Frame31, dtaBalanceAPP, "dtaBalanceAPP", grdBalanceAPP, "grdBalanceAPP");
    AgregarColumnas(grdBalanceAPP, kColBalance);
    grdBalanceAPP.ColumnFooters = true;
    // Columns are counted from 0, so this is the second one, which shows the account descriptions.
    // Footers are a setting of the whole grid, switched on in the line above.
    grdBalanceAPP.Columns(1).FooterText = "Sub Total Cuentas de Balance";
    Frame31.Add(cmdDetalleBalance, "cmdDetalleBalance").Caption = "&Detalle";
    Frame31.Add(CmdEliminar, "CmdEliminar").Caption = "&Eliminar";
    Frame31.Add(CmdImportar, "CmdImportar").Caption = "&Importar";
    Frame31.Add(cmdArchivo, "cmdArchivo").Caption = "Generar &Archivo";
    AgregarLabel(Frame31, lblResultado, "lblResultado", "Resultado del Ejercicio :");
    AgregarLabel(Frame31, lblCuentasBalance, "lblCuentasBalance", "Cuentas de Balance / Orden");
    // Each pair of result boxes follows its own heading, which is why two tables are used for four
    // boxes.
    AgregarCasillas(*this, Frame31, kCuentasBalance);
    AgregarLabel(Frame31, lblResultadosNaturaleza, "lblResultadosNaturaleza", "Resultados por Naturaleza");
    AgregarCasillas(*this, Frame31, kResultadosNaturaleza);

    // Annex lists: the buttons work from the start; the totals only display.
    AgregarLista(tabMineria, dtaMineria, "dtaMineria", grdMineria, "grdMineria");
    // Picks 37 of the 42 annex columns: the shared ones and those for mining, among them the
    // credits and balances at the end of the table.
    AgregarColumnasAnexo(grdMineria, Anexo::Mineria);
    AgregarBotonesLista(tabMineria, cmdMineria);
    AgregarLabel(tabMineria, lblSaldoFavorFisco, "lblSaldoFavorFisco", "Total Saldo a Favor del Fisco :");
    tabMineria.Add(txtSaldoFavorFisco, "txtSaldoFavorFisco").Enabled = false;
    AgregarLabel(tabMineria, lblSaldoFavorContrib, "lblSaldoFavorContrib",
                 "Total Saldo a Favor del Contribuyente :");
    tabMineria.Add(txtSaldoFavorContrib, "txtSaldoFavorContrib").Enabled = false;
    // Disabled and hidden, unlike the two totals above, which the user can see but not edit. It
    // keeps a total at hand without displaying it.
    tabMineria.Add(txtTotalSaldoItanNoAplicado, "txtTotalSaldoItanNoAplicado").Enabled = false;
    txtTotalSaldoItanNoAplicado.Visible = false;

    AgregarLista(tabHidrocarburos, dtaHidrocarburos, "dtaHidrocarburos", grdHidrocarburos,
                 "grdHidrocarburos");
    // Picks 29 columns from the same table: the shared ones and the five for hydrocarbons. An edit
    // to a shared row changes this grid and the mining grid alike.
    AgregarColumnasAnexo(grdHidrocarburos, Anexo::Hidrocarburos);
    AgregarBotonesLista(tabHidrocarburos, cmdHidrocarburos);
    AgregarLabel(tabHidrocarburos, lblTotalHidrocar, "lblTotalHidrocar", "Total Impuesto a la Renta :");
    tabHidrocarburos.Add(txtTotalHidrocar, "txtTotalHidrocar").Enabled = false;
}

// SSTab1 tabs 2 to 4 and 6: income tax, credits, debt and the ITF.
void Frm937Controles::DeclararImpuestoYDeuda(TabPage& tabRenta, TabPage& tabCreditos, TabPage& tabDeuda,
                                             TabPage& tabItf) {
    Frame& renta = tabRenta.Add(frame1, 2);
    AgregarCasillas(*this, renta, kImpuestoRenta);
    // The frame is hidden at the start, and its options with it. They are created all the same, so
    // their value can be read and set before the frame is ever shown.
    renta.Add(FrameArrastre2005, "FrameArrastre2005").Visible = false;
    AgregarLabel1(*this, FrameArrastre2005, 26,
                  "Seleccionar sistema de arrastre de pérdidas del ejercicio 2010");
    FrameArrastre2005.Add(OptArrastre2005, 0).Caption = "A";
    FrameArrastre2005.Add(OptArrastre2005, 1).Caption = "B";
    // System A is chosen in advance, so this group always begins with an answer. The similar group
    // optSistema on the general information tab has no preset.
    OptArrastre2005(0).Value = true;

    Frame& creditos = tabCreditos.Add(frame1, 3);
    AgregarCasillas(*this, creditos, kCreditos);
    // Shows its caption through Label1(66), so box 279 has no lblCasilla element, unlike the other
    // credits in this frame. It is disabled next, so the user can read it but not type.
    AgregarCasillaLabel1(*this, creditos, 66, "Saldo de ITAN no aplicado como crédito :", 279);
    txtValor(279).Enabled = false;

    Frame& deuda = tabDeuda.Add(frame1, 4);
    AgregarCasillas(*this, deuda, kDeuda);
    // A second call on the same frame, with the visible flag off for this table only; the boxes of
    // kDeuda keep the default of true.
    AgregarCasillas(*this, deuda, kDeudaOculta, false);
    deuda.Add(FormaDePagoKRM1, "FormaDePagoKRM1");

    AgregarFrame(tabItf, Frame30, "Frame30", "Impuesto a las Transacciones Financieras");
    AgregarCasillas(*this, Frame30, kItf);
}

// SSTab1 tab 5: the complementary-information tabs SSTab4.
void Frm937Controles::DeclararInformacionComplementaria(TabPage& tabComplementaria) {
    tabComplementaria.Add(SSTab4, "SSTab4");
    TabPage& tabGeneral = SSTab4.AddTab("Información Genera&l");
    TabPage& tabDesuso = SSTab4.AddTab("Desuso u Obsolescencia");
    TabPage& tabPerdidas = SSTab4.AddTab("Pérdidas Extraordinarias");
    TabPage& tabNoDomic = SSTab4.AddTab("Gastos realizados con no domic. deducibles de 3ra Categoría");
    TabPage& tabVehiculos = SSTab4.AddTab("Identificación Vehículos cat. A2, A3, A4");
    TabPage& tabSocios = SSTab4.AddTab("100 Principales socios, asociados y otros");
    TabPage& tabAlquileres = SSTab4.AddTab("Alquileres Pagados");
    TabPage& tabMermasDesmedros = SSTab4.AddTab("Mermas  /  Desmedros");
    TabPage& tabOperaciones = SSTab4.AddTab("Operaciones Financieras");
    TabPage& tabRegalias = SSTab4.AddTab("Regalías a Beneficiarios Domiciliados");

    // ---- "Información Genera&l" ----
    AgregarFrame(tabGeneral, Frame5, "Frame5", "Monto de ingresos anuales no considerados");
    AgregarCasillas(*this, Frame5, kIngresosNoConsiderados);

    AgregarFrame(tabGeneral, Frame6, "Frame6", "Datos del contador");
    AgregarLabel(Frame6, lblNombreA, "lblNombreA", "Apellidos :");
    Frame6.Add(TxtNombreA, "TxtNombreA").MaxLength = 15;
    AgregarLabel(Frame6, lblNombreN, "lblNombreN", "Nombres :");
    Frame6.Add(TxtNombreN, "TxtNombreN").MaxLength = 15;
    // Captions the combo that follows it, while the code box 209 has its own caption from
    // kContador. The two zone captions stand for two different controls.
    AgregarLabel1(*this, Frame6, 59, "Código de zona de la colegiatura o registro :");
    Frame6.Add(CmbZona, "CmbZona");
    AgregarCasillas(*this, Frame6, kContador);

    // lblocul only keeps the document type of the last choice.
    AgregarFrame(tabGeneral, Frame7, "Frame7", "Datos del representante legal");
    AgregarLabel(Frame7, lblTipDocRepLegal, "lblTipDocRepLegal", "Tip. doc. :");
    Frame7.Add(cboTipDocRepLegal, "cboTipDocRepLegal");
    AgregarLabel(Frame7, lblocul, "lblocul", "lblocul").Visible = false;
    AgregarCasillas(*this, Frame7, kRepresentante);
    AgregarLabel(Frame7, lblApellidoRL, "lblApellidoRL", "Apellidos :");
    Frame7.Add(txtApellidoRL, "txtApellidoRL").MaxLength = 15;
    AgregarLabel(Frame7, lblNombreRL, "lblNombreRL", "Nombres :");
    Frame7.Add(txtNombreRL, "txtNombreRL").MaxLength = 15;

    AgregarFrame(tabGeneral, Frame45, "Frame45", "Información de personal discapacitado empleado");
    AgregarCasillas(*this, Frame45, kDiscapacitados);

    // The derivative-instruments loss: "No" preset, its carry-forward system closed.
    AgregarFrame(tabGeneral, Frame50, "Frame50", "Instrumentos financieros derivados");
    AgregarLabel(Frame50, Label5, "Label5",
                 "¿Ha obtenido Pérdida del ejercicio por instrumentos financieros derivados con fines "
                 "distintos a los de cobertura?");
    AgregarNoSi(Frame50, optIns);
    optIns(0).Value = true;
    // Disabling the frame keeps the user from everything inside it, although the options
    // themselves remain enabled. Enabling the frame is therefore enough to open the group, and
    // neither system is selected at that moment.
    Frame50.Add(fraArrPer, "fraArrPer").Enabled = false;
    AgregarLabel(fraArrPer, Label6, "Label6",
                 "Seleccionar sistema de arrastre de perdidas del ejercicio 2010");
    fraArrPer.Add(optSistema, 0).Caption = "A";
    fraArrPer.Add(optSistema, 1).Caption = "B";

    // ---- the detail lists: their buttons start disabled, their question opens them ----
    AgregarListaConPregunta(
        tabDesuso, lblDesuso, "lblDesuso",
        "¿Ha realizado deducciones por desuso u obsolescencia en el ejercicio gravable 2010? ", optDesuso,
        dtaDesuso, "dtaDesuso", grdDesuso, "grdDesuso", kClave, kColDesuso, cmdDistribucion);
    // Of the questions that stand before a detail list, this is the one that starts answered with
    // no; the others open with neither option selected.
    optDesuso(0).Value = true;
    // Added after the three standard buttons and hidden at once. The loop at the end of this
    // method covers only indices 0 to 2, so it does not touch this one.
    tabDesuso.Add(cmdDistribucion, 3).Caption = "&Importar";
    cmdDistribucion(3).Visible = false;

    AgregarListaConPregunta(
        tabPerdidas, lblPerdidaExtraord, "lblPerdidaExtraord",
        "¿ Ha sufrido pérdidas extraordinarias por caso fortuito, fuerza mayor o delitos cometidos "
        "en su perjuicio durante el 2010 ?",
        OptPerdidaExtraord, dtaPerdidasExtraord, "dtaPerdidasExtraord", grdPerdidasExtraord,
        "grdPerdidasExtraord", kClave, kColPerdidasExtraord, cmdPerdidasExtraord);

    AgregarLabel(tabNoDomic, lblNoDomiciliados, "lblNoDomiciliados",
                 "Ingresar datos de los no domiciliados :");
    // No question guards this list, so it is built from the single helpers and its buttons are
    // left out of the closing loop. Without key columns, positions in the grid match kColGastos
    // directly.
    AgregarLista(tabNoDomic, dtaNoDomiciliados, "dtaNoDomiciliados", grdGastos, "grdGastos");
    AgregarColumnas(grdGastos, kColGastos);
    AgregarBotonesLista(tabNoDomic, cmdNoDomic);
    AgregarLabel(tabNoDomic, lblTotalNoSujeto, "lblTotalNoSujeto", "Total no sujeto a Retención :");
    tabNoDomic.Add(txtTotalNoSujeto, "txtTotalNoSujeto").Enabled = false;

    AgregarLabel(tabVehiculos, lblAutos, "lblAutos", "¿Realizará nueva identificación de vehículos?");
    // A question without the usual wrapper: the two numbered boxes have to come between it and the
    // grid. The buttons of this list are not in the closing loop either.
    AgregarNoSi(tabVehiculos, optAutos);
    AgregarCasillas(*this, tabVehiculos, kVehiculos);
    AgregarLista(tabVehiculos, dtaVehiculos, "dtaVehiculos", grdVehiculos, "grdVehiculos");
    AgregarColumnas(grdVehiculos, kColVehiculos);
    // Turns on translation for the second column only, so the first goes on showing the bare code.
    // For a row whose cod_categ is A3 the first column shows A3 and the second "De 1,501 a 2,000
    // cc.". A further category would need its own value item here.
    grdVehiculos.Columns(1).Translate = true;
    grdVehiculos.Columns(1).AddValueItem(Value("A2"), "De 1,051 a 1,500 cc.");
    grdVehiculos.Columns(1).AddValueItem(Value("A3"), "De 1,501 a 2,000 cc.");
    grdVehiculos.Columns(1).AddValueItem(Value("A4"), "Mas de 2,000 cc.");
    AgregarBotonesLista(tabVehiculos, cmdVehiculos);

    Frame& socios = tabSocios.Add(frame1, 8);
    socios.Caption = "100 Principales socios, asociados, participacionistas y otros";
    // These hidden boxes share the partners' frame with the grid but are not part of the list:
    // they belong to txtValor like any other box.
    AgregarCasillas(*this, socios, kOcultasSocios, false);
    AgregarLista(socios, dtaSocios, "dtaSocios", grdPricipalesSocios, "grdPricipalesSocios");
    AgregarColumnas(grdPricipalesSocios, kColSocios);
    AgregarBotonesLista(socios, cmdSocios);
    // The same index 3 as the import button of the obsolescence list, but here it stays visible.
    // This array is not in the closing loop.
    socios.Add(cmdSocios, 3).Caption = "&Importar";

    Frame& alquileres = tabAlquileres.Add(frame1, 0);
    alquileres.Caption =
        "Detalle de gastos por alquileres de bienes muebles o inmuebles correspondientes al año 2010 pagados "
        "o "
        "no en dicho año ";
    AgregarLabel(alquileres, lblSinIGV, "lblSinIGV", " (sin incluir IGV)");
    // The one list that passes the key without the form number. Passing kClave instead would add a
    // hidden column and move each visible one a place to the right.
    AgregarListaConPregunta(
        alquileres, lblAlquileres, "lblAlquileres",
        "¿Ha pagado usted alquiler por algún bien mueble o inmueble durante el ejercicio ?", OptAlquileres,
        dtaAlquileres, "dtaAlquileres", grdAlquileres, "grdAlquileres", kClaveSinFormulario, kColAlquileres,
        cmdAlquileres);

    // A tab strip inside a tab page gives each of the two lists a page of its own, which also
    // keeps their yes and no options in separate groups.
    tabMermasDesmedros.Add(SSTab6, "SSTab6");
    TabPage& tabMermas = SSTab6.AddTab("Mermas");
    TabPage& tabDesmedros = SSTab6.AddTab("Desmedros");
    AgregarListaConPregunta(tabMermas, lblMermas, "lblMermas",
                            "¿ Ha deducido gastos por mermas en el ejercicio gravable 2010 ?", OptMermas,
                            dtaMermas, "dtaMermas", grdMermas, "grdMermas", kClave, kColMermas, cmdMermas);
    AgregarListaConPregunta(tabDesmedros, lblDesmedros, "lblDesmedros",
                            "¿ Ha deducido gastos por desmedros en el ejercicio gravable 2010 ?",
                            OptDesmedros, dtaDesmedros, "dtaDesmedros", grdDesmedros, "grdDesmedros", kClave,
                            kColDesmedros, cmdDesmedros);

    tabOperaciones.Add(SSTab7, "SSTab7");
    TabPage& tabAdministradas = SSTab7.AddTab("Operaciones Financieras que le han Administrado");
    TabPage& tabTerceros = SSTab7.AddTab("Operaciones Financieras Administradas a Terceros");
    // The controls of the two financial operations lists have names that are easy to mix up.
    // OptOperFinAdmin, grdOperAdministradas and cmdOperAdminis belong together here;
    // OptOperAdminFin, grdAdmistOperaciones and cmdAdministradorOper belong to the next list.
    // Crossing them would compile, since the types are the same.
    AgregarListaConPregunta(tabAdministradas, lblOperFinAdmin, "lblOperFinAdmin",
                            "¿Durante el 2010 le han administrado sus operaciones financieras?",
                            OptOperFinAdmin, dtaOperAdministradas, "dtaOperAdministradas",
                            grdOperAdministradas, "grdOperAdministradas", kClave, kColOperAdministradas,
                            cmdOperAdminis);
    AgregarListaConPregunta(
        tabTerceros, lblOperAdminFin, "lblOperAdminFin",
        "¿Durante el 2010 han administrado operaciones financieras que correspondan a terceros?",
        OptOperAdminFin, dtaAdministradorOper, "dtaAdministradorOper", grdAdmistOperaciones,
        "grdAdmistOperaciones", kClave, kColAdmistOperaciones, cmdAdministradorOper);

    AgregarListaConPregunta(tabRegalias, lblRegalias, "lblRegalias",
                            "¿ Ha devengado Regalías a Beneficiarios Domiciliados durante el ejercicio 2010?",
                            OptRegalias, dtaRegalias, "dtaRegalias", grdRegalias, "grdRegalias", kClave,
                            kColRegalias, cmdRegalias);

    // Runs last because the buttons must exist before they can be addressed. The eight arrays are
    // those of the eight lists built with AgregarListaConPregunta, three buttons each, 24 in all.
    // A new list with a question has to be added here, or its buttons will be open before the
    // question is answered. Pointers are used because a braced list cannot hold references, and
    // copies would not affect the form's own arrays.
    for (ControlArray<CommandButton>* botones :
         {&cmdAlquileres, &cmdMermas, &cmdDesmedros, &cmdRegalias, &cmdPerdidasExtraord, &cmdDistribucion,
          &cmdOperAdminis, &cmdAdministradorOper})
        for (int i : {0, 1, 2}) (*botones)(i).Enabled = false;
}

}  // namespace qz
