#include "shell/Despachador.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "platform/forms/Forms.h"
#include "platform/forms/ScriptedDesktop.h"
#include "tests/shell/ComprobarDespacho.h"
#include "tests/shell/EntornoPrueba.h"

namespace qz {
namespace {

// A stand-in for any form the openers create: it publishes the members a test names with the
// types the test gives (a member the opener sets with another type is a failure), logs each
// member as it arrives with its value, has the total box TxtTotalImp, and takes part in the
// preview protocol.
class FormaDePrueba : public FormaVistaPrevia {
  public:
    struct Declaracion {
        std::string nombre;
        TipoMiembro tipo;
    };

    // `soloEstos`: it publishes the members given and nothing more, and has no total box.
    FormaDePrueba(std::string clase, const std::vector<Declaracion>& miembros, bool soloEstos = false)
        : FormaVistaPrevia(std::move(clase)) {
        // The test's own members go first, so the two checks below can see whether `sTotal` or
        // `dTotal` was already declared and leave that declaration as it is. The early return for
        // `soloEstos` matters to the registration check, which would report `sTotal`, `dTotal` or
        // `sRut` as a member no row names.
        for (const Declaracion& d : miembros) Declarar(d);
        if (soloEstos) return;
        if (!BuscarMiembro("sTotal")) Declarar({"sTotal", TipoMiembro::String});
        if (!BuscarMiembro("dTotal")) Declarar({"dTotal", TipoMiembro::Double});
        // `sRut` is inherited, not stored here. Publishing it in the constructor is what lets the
        // preview test register "frmPreview" with an empty member list.
        Publicar("sRut", sRut);
        Add(TxtTotalImp, "TxtTotalImp");
    }

    TextBox TxtTotalImp;
    // Each entry copies the value at the moment of arrival, so a later change to the member does
    // not alter the log.
    std::vector<std::pair<std::string, Value>> llegadas;  // members in the order they were set
    // The vector belongs to the fixture, and `Registrar` sets the pointer. Left null, as in the
    // registration check, `pDesencripta` records nothing.
    std::vector<std::string>* impresiones = nullptr;      // calls of pDesencripta

    // Looks the name up among the published members and wraps whatever type it points to in a
    // Value. A name that is not published gives the empty Value.
    Value Leer(std::string_view nombre) const {
        const Miembro* m = BuscarMiembro(nombre);
        if (!m) return Value();
        return std::visit([](auto* p) { return Value(*p); }, *m);
    }
    // Gives a reference to the member itself, so a hook can write what the dispatcher will read
    // back. `V` must be the exact published type, or `std::get` throws, and the name must be
    // published, since the lookup result is dereferenced at once.
    template <class V>
    V& Campo(std::string_view nombre) {
        return *std::get<V*>(*BuscarMiembro(nombre));
    }

    // Reads the value back from the member, so it logs what was really stored after conversion and
    // not what the caller passed in.
    void MiembroAsignado(std::string_view nombre) override { llegadas.emplace_back(nombre, Leer(nombre)); }
    // Logs file, kind and the current `sRut` joined by bars, as in
    // "00000008.PRN|vprevia|00000008.PRN". The third part shows that the path had been set before
    // printing began.
    void pDesencripta(const std::string& sNombreArchivo, const std::string& sTipo) override {
        if (impresiones) impresiones->push_back(sNombreArchivo + "|" + sTipo + "|" + sRut);
    }

  private:
    // Creates a zero or empty element in the deque for the type and publishes a reference to it.
    // The form therefore owns the storage of members that are known only at run time.
    void Declarar(const Declaracion& d) {
        switch (d.tipo) {
            case TipoMiembro::String:
                Publicar(d.nombre, textos_.emplace_back());
                break;
            case TipoMiembro::Integer:
                Publicar(d.nombre, enteros_.emplace_back());
                break;
            case TipoMiembro::Byte:
                Publicar(d.nombre, bytes_.emplace_back());
                break;
            case TipoMiembro::Boolean:
                Publicar(d.nombre, booleanos_.emplace_back());
                break;
            case TipoMiembro::Double:
                Publicar(d.nombre, dobles_.emplace_back());
                break;
        }
    }
    // These are deques because adding at the end leaves references to earlier elements valid. A
    // vector could move its elements as it grows and leave published members pointing at freed
    // memory, and a vector of bool has no real `bool` to refer to.
    std::deque<std::string> textos_;
    std::deque<std::int16_t> enteros_;
    std::deque<std::uint8_t> bytes_;
    std::deque<bool> booleanos_;
    std::deque<double> dobles_;
};

using TM = TipoMiembro;
const std::string kRuc = "20501122336";
const std::string kCorrel = "002";

// What a detail form publishes first: taxpayer, action (Integer or Byte), history flag and
// correlative; then `propios`.
std::vector<FormaDePrueba::Declaracion> Contexto(TM tipoAccion,
                                                 std::vector<FormaDePrueba::Declaracion> propios = {}) {
    std::vector<FormaDePrueba::Declaracion> r = {
        {"sRuc", TM::String}, {"iAccion", tipoAccion}, {"bHistorico", TM::Boolean}, {"sCorrel", TM::String}};
    r.insert(r.end(), propios.begin(), propios.end());
    return r;
}

class DespachadorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: the form is recorded first, then the hook runs while the form is
        // still loaded, and only then is it unloaded. The `IsLoaded` test allows for a hook that
        // has already unloaded it.
        e.desk.OnEveryModal<FormaDePrueba>([this](FormaDePrueba& f) {
            mostradas.push_back(&f);
            if (alMostrar) alMostrar(f);
            if (f.IsLoaded()) f.Unload();
        });
    }

    void Registrar(const std::string& clase, std::vector<FormaDePrueba::Declaracion> miembros) {
        RegistrarForma(e.run, clase, [this, clase, miembros](RunState&) {
            auto f = std::make_unique<FormaDePrueba>(clase, miembros);
            f->impresiones = &impresiones;
            return f;
        });
    }

    // Registers `clase` with the members `fila` sets, in the row's types.
    void RegistrarComoFila(const std::string& clase, const FilaDespacho& fila) {
        std::vector<FormaDePrueba::Declaracion> declaradas;
        for (int i = 0; i < fila.CantidadAsignaciones(); ++i) {
            const auto& a = fila.asignaciones[static_cast<std::size_t>(i)];
            declaradas.push_back({std::string(a.miembro), a.tipo});
        }
        Registrar(clase, declaradas);
    }

    // Opens a key with a fixed context: taxpayer `kRuc`, history flag true and correlative
    // `kCorrel`. Expected values in the tests rely on these three. With the default empty `keys`,
    // a row that reads a key raises a subscript error.
    Value Abrir(std::string_view clave, std::int16_t iAccion = 1, std::string_view sTotalIn = "",
                std::string_view sCasillaIn = "", const std::vector<Value>& keys = {}) {
        return AbrirDetalle(e.run, kRuc, iAccion, clave, sTotalIn, sCasillaIn, true, kCorrel, keys);
    }

    test::EntornoPrueba e;
    std::vector<FormaDePrueba*> mostradas;  // valid only while shown
    // Runs inside the modal show, before the unload. Hooks often hold references to a test's
    // locals, so one must be replaced or cleared before those locals go out of scope and another
    // form is shown.
    std::function<void(FormaDePrueba&)> alMostrar;
    std::vector<std::string> impresiones;
};

TEST_F(DespachadorTest, TheTableHoldsThirtyEightKeysEachForOneClass) {
    // `insert` reports false for a value already present, so each set doubles as a duplicate
    // check. The member set below is made anew for each row: a name may recur in several rows but
    // not twice in one.
    std::set<std::string_view> claves, clases;
    for (const FilaDespacho& f : TablaDespacho()) {
        EXPECT_TRUE(claves.insert(f.clave).second) << f.clave;
        EXPECT_TRUE(clases.insert(f.forma).second) << f.forma;
        std::set<std::string_view> miembros;
        for (int i = 0; i < f.CantidadAsignaciones(); ++i)
            EXPECT_TRUE(miembros.insert(f.asignaciones[static_cast<std::size_t>(i)].miembro).second)
                << f.clave << " sets " << f.asignaciones[static_cast<std::size_t>(i)].miembro << " twice";
    }
    EXPECT_EQ(claves.size(), 38u);
    EXPECT_EQ(BuscarFilaDespacho("frmanexo128")->forma, "FrmAnexo128");
    EXPECT_EQ(BuscarFilaDespacho("frmAnexo128"), nullptr);
    // The factory is empty in both calls, and the expected exception is about the class name: the
    // first name is unknown, and the second is a key of the table.
    EXPECT_THROW(RegistrarForma(e.run, "FrmAnexo999", {}), std::invalid_argument);
    EXPECT_THROW(RegistrarForma(e.run, "frmanexo128", {}), std::invalid_argument);  // a key, not a class
    // Some of these are opened by functions of their own and not by a key: `AbrirDeclaracion`
    // opens "Frm937", `AbrirImpresion` "FrmTipPrnR" and `MostrarArchivo` "frmPreview".
    // Registration has to accept them as well.
    for (const char* clase :
         {"Frm937", "FrmTipPrnR", "frmPreview", "FrmContAbrir", "FrmContAbrirEnv", "frmImpxPag", "frmPerGan"})
        EXPECT_TRUE(ClaseConocida(clase)) << clase;
}

// Only the key as written opens its form; any other text opens nothing and gives the empty value.
TEST_F(DespachadorTest, KeysMatchExactly) {
    // The form is registered before the wrong keys are tried, so an empty result can only come
    // from the key and not from a missing form.
    Registrar("FrmAnexo128", Contexto(TM::Integer));
    for (const char* clave :
         {"frmAnexo128", "FRMANEXO128", " frmanexo128", "frmanexo128 ", "frmanexo12", "", "xyz"}) {
        EXPECT_TRUE(Abrir(clave).IsEmpty()) << clave;
    }
    EXPECT_TRUE(mostradas.empty());
    // The positive case closes the test: the same registration with the exact key shows one form
    // and returns the text the hook left in `sTotal`.
    alMostrar = [](FormaDePrueba& f) { f.Campo<std::string>("sTotal") = "(1,500)"; };
    Value r = Abrir("frmanexo128");
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(r, Value("(1,500)"));
}

TEST_F(DespachadorTest, AKeyWhoseFormIsNotBuiltOpensNothing) {
    // Another class is registered, so the run has a form, though not one these keys open. The
    // modal log is checked as well, because an empty result alone would not prove that nothing was
    // shown.
    Registrar("FrmAnexo126", {});
    EXPECT_TRUE(Abrir("frmanexo128").IsEmpty());
    EXPECT_TRUE(Abrir("frmAnexo131").IsEmpty());
    EXPECT_TRUE(e.desk.ModalLog().empty());
}

// Members arrive in the row's order, with the row's types and conversions.
TEST_F(DespachadorTest, MembersAreSetInTheRowsOrderWithTheirTypes) {
    struct Esperado {
        std::string miembro;
        TM tipo;
        Value valor;
    };
    struct Caso {
        std::string clave, clase;
        std::int16_t iAccion;
        std::string sTotalIn, sCasillaIn;
        std::vector<Value> keys;
        std::vector<Esperado> miembros;
    };
    const Esperado ruc{"sRuc", TM::String, kRuc}, historico{"bHistorico", TM::Boolean, true},
        correl{"sCorrel", TM::String, kCorrel};
    auto accion = [](int n) { return Esperado{"iAccion", TM::Integer, n}; };
    auto accionByte = [](int n) { return Esperado{"iAccion", TM::Byte, n}; };
    auto texto = [](std::string m, std::string v) {
        return Esperado{std::move(m), TM::String, std::move(v)};
    };
    auto logico = [](std::string m, bool v) { return Esperado{std::move(m), TM::Boolean, v}; };

    // The four members most rows set first, then the row's own.
    auto contexto = [&](Esperado accionEsperada, std::vector<Esperado> propios) {
        std::vector<Esperado> r{ruc, std::move(accionEsperada), historico, correl};
        r.insert(r.end(), propios.begin(), propios.end());
        return r;
    };
    // clang-format off
    // frmPerGan: nCas comes from sTotalIn; the four keys are TotIni and the annex's lot.
    auto pergan = [&](std::string sTotalIn, int nCas, std::vector<std::string> k) {
        // `k` must hold four strings. `nCas` takes the number at the start of `sTotalIn` and
        // rounds halves to the even neighbour: "" gives 0, "10.5" gives 10 and " 11.5 lineas"
        // gives 12.
        return Caso{"frmpergan", "frmPerGan", 1, std::move(sTotalIn), "", {k[0], k[1], k[2], k[3]},
                    contexto(accion(1), {{"nCas", TM::Integer, nCas}, texto("TotIni", k[0]),
                                         texto("sNumAnexo", k[1]), texto("sNumLote_Con", k[2]),
                                         texto("sTipo", k[3])})};
    };

    // Each case pins one row's order and conversions. "frmAnexo136" reads its three keys for box "
    // 1 " but none for "128". "frmDetalleCredReinversIng" takes its box from `sTotalIn` and reads
    // three more keys when that is "2" than when it is blank. "frmDetalleFuenteExt" and
    // "frmDetEmpresasReorg" pass on only the second key. For the flags of "frmDetalleMineras", 0
    // and "0" give false, 1 and -1 give true; "frmDetalleHidrocarburos" turns "1" into true and
    // "2" into false. " 1,500 " becomes 1500.0, and the total "1234.6" arrives as "1235".
    const std::vector<Caso> casos = {
        {"frmDetalleSocios", "frmDetalleSocios", 2, "", "", {"1", "6", "20100000001"},
         contexto(accionByte(2),
                  {texto("sTipoSocio", "1"), texto("sTipoDoc", "6"), texto("sNumDoc", "20100000001")})},
        {"frmAnexo103", "FrmAnexo103", 1, "1500", "300", {},
         {ruc, accion(1), texto("sCasilla481", "1500"), texto("sCasilla483", "300"), historico, correl}},
        {"frasiscasillasefimp", "frmImportarCasEF", 1, "", "", {"417"}, {texto("sCasilla", "417"), ruc}},
        {"DetAdicionesMH", "DetAdicionesMH", 1, "", "", {"1", "LOTE 8", "H"},
         {ruc, historico, correl, texto("sNumAnexo", "1"), texto("sNumLote_Con", "LOTE 8"),
          texto("sTipo", "H")}},
        {"frmAnexo136", "frmLstDetalleCredReinvers", 1, "", " 1 ", {"2", "C-07", "M"},
         contexto(accionByte(1), {texto("sCasilla", " 1 "), texto("sNumAnexo", "2"),
                                  texto("sNumLote_Con", "C-07"), texto("sTipo", "M")})},
        {"frmAnexo136", "frmLstDetalleCredReinvers", 0, "", "128", {},
         contexto(accionByte(0), {texto("sCasilla", "128")})},
        {"frmDetalleCredReinversIng", "frmDetalleCredReinversIng", 2, "2", "",
         {"L", "27", "1998", "5", "3", "LT-1", "H"},
         {ruc, accionByte(2), texto("sCasilla", "2"), historico, correl, texto("sTipoNorma", "L"),
          texto("sNumNorma", "27"), texto("sAnhoNorma", "1998"), texto("sArticNorma", "5"),
          texto("sNumAnexo", "3"), texto("sNumLote_Con", "LT-1"), texto("sTipo", "H")}},
        {"frmDetalleCredReinversIng", "frmDetalleCredReinversIng", 1, "", "", {"L", "27", "1998", "5"},
         {ruc, accionByte(1), texto("sCasilla", ""), historico, correl, texto("sTipoNorma", "L"),
          texto("sNumNorma", "27"), texto("sAnhoNorma", "1998"), texto("sArticNorma", "5")}},
        {"frmDetalleFuenteExt", "frmDetalleFuenteExt", 2, "", "", {"123", "9249"},
         contexto(accionByte(2), {texto("sCodPais", "9249")})},
        {"frmDetEmpresasReorg", "frmDetEmpresasReorg", 2, "", "", {"278", "20604455660"},
         contexto(accionByte(2), {texto("sNumRuc", "20604455660")})},
        pergan("", 0, {"(1,500)", "2", "LT-9", "H"}),
        pergan("10.5", 10, {"", "", "", ""}),
        pergan(" 11.5 lineas", 12, {"", "", "", ""}),
        {"frmDetalleMineras", "frmDetalleMineras", 1, "", "", {"1", "C-01", 0, "0"},
         contexto(accion(1), {texto("sNumAnexo", "1"), texto("sNumConcesion", "C-01"),
                              logico("bActivaRei", false), logico("bSinConvenio", false)})},
        {"frmDetalleMineras", "frmDetalleMineras", 2, "", "", {"1", "C-01", 1, -1},
         contexto(accion(2), {texto("sNumAnexo", "1"), texto("sNumConcesion", "C-01"),
                              logico("bActivaRei", true), logico("bSinConvenio", true)})},
        {"frmDetalleHidrocarburos", "frmDetalleHidrocarburos", 1, "", "", {"1", "LT-8", "1", "2"},
         contexto(accion(1), {texto("sNumAnexo", "1"), texto("sNumLote", "LT-8"), logico("bActivaRei", true),
                              logico("bActivaPerdOtrCont", false)})},
        {"frmAnexo108", "FrmAnexo108", 1, "", "", {" 1,500 ", 250.5},
         contexto(accion(1), {{"sValor106", TM::Double, 1500.0}, {"sValor107", TM::Double, 250.5}})},
        {"frmAnexo127", "frmSaldoFavorEjercAnt", 1, "1234.6", "", {},
         contexto(accion(1), {texto("sTotal", "1235")})},
        {"frmAdicDeduc", "frmAdicDeduc", 0, "(300)", "551", {"1", "A"},
         contexto(accion(0), {texto("TotIni", "(300)"), texto("sCasilla", "551"), texto("sNumAnexo", "1"),
                              texto("sTipoAdicDeduc", "A")})},
        {"frmImportarSocios", "frmImportarSocios", 1, "", "", {12}, {ruc, texto("sRegActuales", "12")}},
        {"frmNoDomic", "frmNoDomic", 0, "", "", {}, contexto(accion(0), {})},
        {"frasiscasillasef", "frmAsisCasillasEF", 1, "", "", {"417", "Caja y bancos"},
         {ruc, accionByte(1), texto("sCasilla", "417"), texto("sTitulo", "Caja y bancos"), historico,
          correl}},
        {"frmAnexo130", "FrmAnexo130", 1, "", "130", {}, contexto(accion(1), {texto("sCasilla", "130")})},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave + " sTotalIn=\"" + c.sTotalIn + "\" sCasillaIn=\"" + c.sCasillaIn + "\"");
        std::vector<FormaDePrueba::Declaracion> declaradas;
        for (const Esperado& m : c.miembros) declaradas.push_back({m.miembro, m.tipo});
        Registrar(c.clase, declaradas);
        // The log is copied out in the hook because the form does not outlast the call. The vector
        // is new for each case, so arrivals from an earlier case cannot hide a form that was never
        // shown.
        std::vector<std::pair<std::string, Value>> llegadas;
        alMostrar = [&](FormaDePrueba& f) { llegadas = f.llegadas; };
        Abrir(c.clave, c.iAccion, c.sTotalIn, c.sCasillaIn, c.keys);
        // The count is asserted before the loop, since the loop uses positions of `llegadas` to
        // index `c.miembros`. It also catches a member set in addition to the expected ones.
        ASSERT_EQ(llegadas.size(), c.miembros.size());
        for (std::size_t i = 0; i < llegadas.size(); ++i) {
            EXPECT_EQ(llegadas[i].first, c.miembros[i].miembro) << "position " << i;
            EXPECT_EQ(llegadas[i].second, c.miembros[i].valor) << c.miembros[i].miembro;
        }
    }
}

// A row that sets a member with another type than the form publishes is a fault of the form.
TEST_F(DespachadorTest, AMemberOfAnotherTypeIsRefused) {
    // The row sets `iAccion` as a Byte, so publishing it as an Integer is refused even though the
    // value 1 fits both types.
    Registrar("frmDetVehiculos", {{"sRuc", TM::String}, {"iAccion", TM::Integer}});
    EXPECT_THROW(Abrir("frmDetVehiculos", 1, "", "", {"A1", "ABC-123"}), std::logic_error);
    // Here the member is not published at all, which gives the same kind of error. In both cases
    // the form must not have been shown.
    Registrar("frmDetVehiculos", {{"sRuc", TM::String}});
    EXPECT_THROW(Abrir("frmDetVehiculos", 1, "", "", {"A1", "ABC-123"}), std::logic_error);
    EXPECT_TRUE(mostradas.empty());
}

TEST_F(DespachadorTest, TheReadBackIsTheRowsTotal) {
    struct Caso {
        std::string clave, clase;
        Value esperado;
    };
    // The cases cover four outcomes: the text of `sTotal`, the number in `dTotal`, the text of the
    // total box, and an empty string for rows that read nothing back.
    const std::vector<Caso> casos = {
        {"frmanexo128", "FrmAnexo128", Value("(1,500)")},
        {"frmAnexo278", "frmListaDetEmpReorg", Value("(1,500)")},
        {"frmAnexo126", "FrmAnexo126", Value(1234.0)},
        {"frmAnexo108", "FrmAnexo108", Value(1234.0)},
        {"frasiscasillasef", "frmAsisCasillasEF", Value("2,000")},
        {"frmDetalleAlquileres", "frmDetalleAlquileres", Value("")},
        {"frasiscasillasefing", "frmAsisCasillasEFIng", Value("")},
    };
    // The three sources get different values, so the result tells which one the row read.
    alMostrar = [](FormaDePrueba& f) {
        f.Campo<std::string>("sTotal") = "(1,500)";
        f.Campo<double>("dTotal") = 1234.0;
        f.TxtTotalImp.Text = "2,000";
    };
    // Seven keys are enough for each row tested here, and all are numeric text because
    // "frmAnexo108" converts its keys to Double.
    const std::vector<Value> keys{"1", "2", "3", "4", "5", "6", "7"};
    for (const Caso& c : casos) {
        const FilaDespacho* fila = BuscarFilaDespacho(c.clave);
        ASSERT_NE(fila, nullptr) << c.clave;
        RegistrarComoFila(c.clase, *fila);
        const Value r = Abrir(c.clave, 1, "", "", keys);
        // The type is compared apart from the value, so that an empty string from a form that
        // opened is not taken for the empty Value of a key that opens nothing.
        EXPECT_EQ(r.Type(), c.esperado.Type()) << c.clave;
        EXPECT_EQ(r, c.esperado) << c.clave;
    }
}

// A Byte row refuses an action outside 0 to 255 before anything is shown; an Integer row takes it.
TEST_F(DespachadorTest, ByteRowsRefuseAnActionOutsideAByte) {
    // The two forms differ in the type of `iAccion`, which decides the outcome: 256, -1 and 1000
    // overflow the Byte, and 255 is the largest value it takes.
    Registrar("frmDetVehiculos", Contexto(TM::Byte, {{"sCategoria", TM::String}, {"sPlaca", TM::String}}));
    Registrar("FrmAnexo128", Contexto(TM::Integer));
    const std::vector<Value> keys{"A1", "ABC-123"};
    for (std::int16_t fuera : {256, -1, 1000}) {
        EXPECT_THROW(Abrir("frmDetVehiculos", fuera, "", "", keys), OverflowError) << fuera;
    }
    EXPECT_TRUE(mostradas.empty());
    std::vector<Value> acciones;
    // The hook is set after the refusals, so `acciones` holds just the two accepted calls: 255
    // through the Byte row and 300 through the Integer row.
    alMostrar = [&](FormaDePrueba& f) { acciones.push_back(f.Leer("iAccion")); };
    Abrir("frmDetVehiculos", 255, "", "", keys);
    Abrir("frmanexo128", 300);
    EXPECT_EQ(acciones, (std::vector<Value>{255, 300}));
}

TEST_F(DespachadorTest, ConversionFailuresReachTheCallerBeforeTheShow) {
    struct Caso {
        std::string clave, clase, sCasillaIn;
        std::vector<Value> keys;
        int numero;  // 9, 94; 13 for a type mismatch
    };
    // The first three cases supply too few keys; box "2" of "frmAnexo136" is there because it
    // reads keys that box "128" does not. The next two pass Null where text or a flag is wanted.
    // The last two give "frmAnexo108" text that is not a number, and there an empty string is a
    // mismatch, unlike the blank total of "frmpergan", which counts as 0.
    const std::vector<Caso> casos = {
        {"frmDetalleSocios", "frmDetalleSocios", "", {"1", "6"}, kErrSubindice},
        {"frmDetalleFuenteExt", "frmDetalleFuenteExt", "", {"9249"}, kErrSubindice},
        {"frmAnexo136", "frmLstDetalleCredReinvers", "2", {}, kErrSubindice},
        {"frmDetalleSocios", "frmDetalleSocios", "", {Value::Null(), "6", "1"}, kErrUsoNull},
        {"frmDetalleMineras", "frmDetalleMineras", "", {"1", "C", Value::Null(), "0"}, kErrUsoNull},
        {"frmAnexo108", "FrmAnexo108", "", {"abc", "1"}, 13},
        {"frmAnexo108", "FrmAnexo108", "", {"", "1"}, 13},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        RegistrarComoFila(c.clase, *BuscarFilaDespacho(c.clave));
        // Starts at 0, which no case expects, so a call that throws nothing fails the comparison.
        // A type mismatch has its own exception class and is turned into 13 to share the same
        // check.
        int numero = 0;
        try {
            Abrir(c.clave, 1, "", c.sCasillaIn, c.keys);
        } catch (const ErrorEjecucion& err) {
            numero = err.Number();
        } catch (const TypeMismatchError&) {
            numero = 13;
        }
        EXPECT_EQ(numero, c.numero);
    }
    // Checked once after all the cases: every conversion must fail before the form is shown, so no
    // user would see a half-filled form.
    EXPECT_TRUE(mostradas.empty());
}

// A list opens its one-row form, and itself again, through the dispatcher: each call has its
// own instance and its own read-back.
TEST_F(DespachadorTest, NestedCallsEachHaveTheirOwnInstance) {
    Registrar("frmListDetDonaciones", Contexto(TM::Byte));
    Registrar("frmDetalleDonaciones", Contexto(TM::Integer, {{"sRucDonante", TM::String},
                                                             {"sFecDonacion", TM::String},
                                                             {"sTipoDonacion", TM::String}}));
    std::vector<Value> internos;
    std::vector<std::string> rucsExterna;
    // One hook serves three showings. The detail form writes a total its row does not read. The
    // outer list, known by `kRuc`, opens the detail and then its own class with another taxpayer.
    // That second taxpayer takes the `else` branch, which stops the nesting.
    alMostrar = [&](FormaDePrueba& f) {
        if (f.Name() == "frmDetalleDonaciones") {
            f.Campo<std::string>("sTotal") = "no se lee";
            return;
        }
        const std::string ruc = f.Campo<std::string>("sRuc");
        if (ruc == kRuc) {  // the outer list
            internos.push_back(AbrirDetalle(e.run, kRuc, 1, "frmDetalleDonaciones", "", "", false, "",
                                            {"20100000001", "01/02/2010", "1"}));
            internos.push_back(AbrirDetalle(e.run, "20604455660", 1, "frmAnexo227", "", "", false, "", {}));
            // Read after both inner calls have returned, to show that they left the outer form's
            // members alone.
            rucsExterna.push_back(f.Campo<std::string>("sRuc"));
            f.Campo<std::string>("sTotal") = "100";
        } else {
            f.Campo<std::string>("sTotal") = "200";
        }
    };
    const Value r = Abrir("frmAnexo227");
    EXPECT_EQ(r, Value("100"));
    // The detail gives "" although its hook wrote "no se lee", and the inner list gives its own
    // "200" while the outer call still returns "100".
    EXPECT_EQ(internos, (std::vector<Value>{Value(""), Value("200")}));
    EXPECT_EQ(rucsExterna, std::vector<std::string>{kRuc});
    ASSERT_EQ(mostradas.size(), 3u);
    // The outer list is still open while the inner one exists, so different addresses prove two
    // instances. Only the pointers are compared; the forms must not be used at this point.
    EXPECT_NE(mostradas[0], mostradas[2]);
    EXPECT_EQ(e.desk.ModalLog(), (std::vector<std::string>{"frmListDetDonaciones", "frmDetalleDonaciones",
                                                           "frmListDetDonaciones"}));
}

TEST_F(DespachadorTest, AbrirDeclaracionSetsTheReturnFormsMembers) {
    const std::vector<FormaDePrueba::Declaracion> miembros = {
        {"iAccion", TM::Integer},    {"sRuc", TM::String},    {"sRazon", TM::String},
        {"bHistorico", TM::Boolean}, {"sCorrel", TM::String}, {"sNumControl", TM::String}};
    AbrirDeclaracion(e.run, 0);  // not registered yet: nothing opens
    EXPECT_EQ(e.run.gfrmDeclaracion, nullptr);
    Registrar("Frm937", miembros);
    struct Caso {
        std::int16_t iAccion;
        std::vector<Value> params;
        std::vector<std::string> esperados;
    };
    // The number of members set grows with the parameters: action 0 sets `iAccion` alone, three
    // parameters with the history flag false set four members, and a sent return adds its
    // correlative and control number for six.
    const std::vector<Caso> casos = {
        {0, {}, {"iAccion"}},
        {1, {kRuc, "COMERCIAL LOS ANDES S.A.C.", false}, {"iAccion", "sRuc", "sRazon", "bHistorico"}},
        {1,
         {kRuc, "COMERCIAL LOS ANDES S.A.C.", true, "003", "123456"},
         {"iAccion", "sRuc", "sRazon", "bHistorico", "sCorrel", "sNumControl"}},
    };
    Form* anterior = nullptr;
    for (const Caso& c : casos) {
        std::vector<std::string> llegados;
        alMostrar = [&](FormaDePrueba& f) {
            for (auto& [n, v] : f.llegadas) llegados.push_back(n);
        };
        // The run state keeps the form after the call returns, unlike a detail form, so the checks
        // below can still reach the instance through `gfrmDeclaracion`.
        AbrirDeclaracion(e.run, c.iAccion, c.params);
        EXPECT_EQ(llegados, c.esperados);
        ASSERT_NE(e.run.gfrmDeclaracion, nullptr);
        EXPECT_NE(e.run.gfrmDeclaracion.get(), anterior);  // the next call replaces the instance
        anterior = e.run.gfrmDeclaracion.get();
    }
    // The last hook refers to `llegados`, a local of the loop that has just ended, so it is
    // cleared before the next opening call.
    alMostrar = nullptr;
    auto& ultimo = static_cast<FormaDePrueba&>(*e.run.gfrmDeclaracion);
    EXPECT_EQ(ultimo.Campo<std::string>("sNumControl"), "123456");

    // With the history flag true, the fourth parameter is required. The saved count shows that the
    // subscript error came before any form was shown.
    const std::size_t antes = mostradas.size();
    try {
        AbrirDeclaracion(e.run, 1, {kRuc, "X", true});
        ADD_FAILURE() << "a sent return without its correlative opened";
    } catch (const ErrorEjecucion& err) {
        EXPECT_EQ(err.Number(), kErrSubindice);
    }
    EXPECT_EQ(mostradas.size(), antes);
}

TEST_F(DespachadorTest, AbrirImpresionTellsSavedFromSent) {
    Registrar("FrmTipPrnR", {{"bHistorico", TM::Boolean}});
    std::vector<Value> vistos;
    alMostrar = [&](FormaDePrueba& f) { vistos.push_back(f.Leer("bHistorico")); };
    // The argument arrives unchanged as `bHistorico`: true for the first call and false for the
    // second, in that order.
    AbrirImpresion(e.run, true);
    AbrirImpresion(e.run, false);
    EXPECT_EQ(vistos, (std::vector<Value>{true, false}));
}

// Only "Vprevia" as written shows the preview; any other kind prints without showing it.
TEST_F(DespachadorTest, MostrarArchivoPreviewsOnlyVprevia) {
    Registrar("frmPreview", {});
    std::vector<std::string> rutas;
    alMostrar = [&](FormaDePrueba& f) { rutas.push_back(f.sRut); };
    // The preview shows the form with the path already in `sRut` and prints nothing. The two calls
    // that follow do the opposite: "vprevia" differs only in case and still counts as another
    // kind, so the number of forms shown stays at one.
    MostrarArchivo(e.run, "00000007.PRN", "Vprevia");
    EXPECT_EQ(rutas, std::vector<std::string>{"00000007.PRN"});
    EXPECT_TRUE(impresiones.empty());
    MostrarArchivo(e.run, "00000008.PRN", "vprevia");
    MostrarArchivo(e.run, "00000009.PRN", "xx");
    EXPECT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(impresiones, (std::vector<std::string>{"00000008.PRN|vprevia|00000008.PRN",
                                                     "00000009.PRN|xx|00000009.PRN"}));
}

TEST_F(DespachadorTest, ValorCasillaGrabadaReadsOneStoredBox) {
    Database& db = *e.run.gdbBase;
    // Box 481 is stored for the period the cases ask for, and box 483 only for 2009. Asking for
    // 483 in 2010 must therefore give "0" and not "99".
    db.Execute(
        "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) VALUES (6, ?, '2010', "
        "'0951', '481', '1500')",
        kRuc);
    db.Execute(
        "INSERT INTO DET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CASILLA, i_valor) VALUES (6, ?, '2009', "
        "'0951', '483', '99')",
        kRuc);
    // The history table gets the same box under two correlatives with different amounts, so a
    // lookup that ignored the correlative could not satisfy both cases.
    for (const auto& [correl, valor] : {std::pair{"001", "700"}, std::pair{"002", "800"}})
        db.Execute(
            "INSERT INTO HDET (TIP_DOC_D, DOC_ID_D, PERIODO, FORMULARIO, CORREL, CASILLA, i_valor) VALUES "
            "(6, ?, "
            "'2010', '0951', ?, '481', ?)",
            kRuc, correl, valor);
    struct Caso {
        std::string casilla, ruc;
        bool historico;
        std::string correl;
        Value esperado;
    };
    // The history flag picks the table: false reads 1500 from DET, true reads 700 or 800 from HDET
    // by correlative. A box with no row gives the text "0", not an empty value. The taxpayer text
    // with quotes is matched as one whole value, finds no row and gives "0" too.
    const std::vector<Caso> casos = {
        {"481", kRuc, false, "", "1500"},  {"483", kRuc, false, "", "0"},  // stored for another period only
        {"481", kRuc, true, "002", "800"}, {"481", kRuc, true, "001", "700"},
        {"481", kRuc, true, "003", "0"},   {"481", "20501122336' OR '1'='1", false, "", "0"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ValorCasillaGrabada(db, c.casilla, c.ruc, "2010", "0951", c.historico, c.correl),
                  c.esperado)
            << c.casilla << " " << c.correl;
    }
}

// The check run over every program's registered forms: a form must publish what the rows that
// open it name, no more, in their types, with the total box a row reads.
TEST(DespachoRegistrado, EachRegisteredFormPublishesWhatItsRowsName) {
    struct Caso {
        const char* nombre;
        std::vector<FormaDePrueba::Declaracion> miembros;
        std::vector<std::string> diferencias;
    };
    // The members the row of "frmanexo128" needs: the four it sets, plus `sTotal`, which it reads
    // back. The other cases change this list in one place each.
    const std::vector<FormaDePrueba::Declaracion> fila = {
        {"sRuc", TM::String}, {"iAccion", TM::Integer}, {"bHistorico", TM::Boolean}, {"sCorrel", TM::String},
        {"sTotal", TM::String}};
    auto sin = [&](std::string_view quitado) {
        std::vector<FormaDePrueba::Declaracion> v;
        for (const auto& d : fila)
            if (d.nombre != quitado) v.push_back(d);
        return v;
    };
    // Removes any member of the same name before adding the new one. Passing `iAccion` therefore
    // changes its type instead of declaring it twice, while a new name such as `sCasilla` is
    // simply added.
    auto con = [&](FormaDePrueba::Declaracion d) {
        auto v = sin(d.nombre);
        v.push_back(d);
        return v;
    };
    const std::vector<Caso> casos = {
        {"as its row", fila, {}},
        {"a member missing", sin("sCorrel"), {"FrmAnexo128: lacks sCorrel"}},
        {"the read-back member missing", sin("sTotal"), {"FrmAnexo128: lacks sTotal"}},
        {"another type", con({"iAccion", TM::String}), {"FrmAnexo128: iAccion is String, not Integer"}},
        {"a member no row names", con({"sCasilla", TM::String}), {"FrmAnexo128: no row names sCasilla"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RunState run;
        // A stand-in for the form of key "frmanexo128": its row sets the context and reads sTotal.
        RegistrarForma(run, "FrmAnexo128",
                       [&c](RunState&) { return std::make_unique<FormaDePrueba>("FrmAnexo128", c.miembros, true); });
        EXPECT_EQ(test::DiferenciasDeDespacho(run), c.diferencias);
    }
    // Without a registered form there is nothing to compare.
    RunState vacio;
    EXPECT_TRUE(test::DiferenciasDeDespacho(vacio).empty());
}

}  // namespace
}  // namespace qz
