// The return form on a virtual display as desktop automation uses it over the accessibility bus
// (AT-SPI): a Yes/No question is a radio button whose Toggle answers it, and a check box ticks
// through the model, as the mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "returnform/Frm937.h"
#include "tests/gui/AtspiBus.h"
#include "tests/gui/DeclaracionEnVentana.h"

namespace qz {
namespace {

using test::EventsUntil;

// The return form's window on the test program's accessibility bus: the bus is up, and this
// process's environment names it, before the fixture starts its Qt application.
class DeclaracionPorAtspi : public test::DeclaracionEnVentana {
  protected:
    void SetUp() override {
        if (!test::BusDeAccesibilidadInstalado()) GTEST_SKIP() << test::kSinBusDeAccesibilidad;
        bus_ = test::ProgramBus();
        ASSERT_NE(bus_, nullptr) << "the session bus or the accessibility bus did not start";
        env_ = std::make_unique<test::ProcessEnv>(bus_->QtEnv());
        DeclaracionEnVentana::SetUp();
    }
    void TearDown() override {
        DeclaracionEnVentana::TearDown();
        env_.reset();
    }

    // The script run on the return form's window with `args` (queries and actions); what it
    // printed.
    std::string Automatizar(std::vector<std::string> args) {
        args.insert(args.begin(), {"120", "Frm937"});
        test::AtspiScript script(*bus_, args);
        EXPECT_TRUE(EventsUntil([&] { return script.Ended(); }, std::chrono::seconds(150))) << script.Said();
        EXPECT_TRUE(script.Succeeded()) << script.Said();
        return script.Said();
    }
    // The states that the script found on `consulta`, as it printed them.
    std::vector<std::string> Estados(const std::string& consulta) {
        const std::string dicho = Automatizar({consulta}), marca = "found " + consulta + " ";
        const auto linea = dicho.find(marca);
        const auto desde = linea == std::string::npos ? linea : dicho.find("states=", linea);
        std::vector<std::string> estados;
        if (desde == std::string::npos) return estados;
        std::stringstream lista(dicho.substr(desde + 7, dicho.find('\n', desde) - desde - 7));
        for (std::string e; std::getline(lista, e, ',');) estados.push_back(e);
        return estados;
    }

    test::AccessibilityBus* bus_ = nullptr;
    std::unique_ptr<test::ProcessEnv> env_;
};

bool Dijo(const std::string& dicho, const std::string& linea) {
    return dicho.find(linea) != std::string::npos;
}

TEST_F(DeclaracionPorAtspi, ToggleOnTheITFAnswerAnswersTheQuestion) {
    Frm937& f = NuevaEnVentana();
    f.OptITF(0).Value = false;  // the ITF question unanswered
    ResponderMensajes();
    test::Events();

    auto marcada = [](const std::vector<std::string>& estados) {
        return std::find(estados.begin(), estados.end(), "checked") != estados.end();
    };
    EXPECT_FALSE(marcada(Estados("description=OptITF(0)")));
    const std::string dicho = Automatizar({"--toggle", "description=OptITF(0)"});
    EXPECT_TRUE(Dijo(dicho, "found description=OptITF(0) role=radio button name=No description=OptITF(0)"))
        << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=OptITF(0)")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return f.OptITF(0).Value.get(); }));
    EXPECT_FALSE(f.OptITF(1).Value.get());
    EXPECT_TRUE(marcada(Estados("description=OptITF(0)")));
    EXPECT_FALSE(marcada(Estados("description=OptITF(1)")));

    // Leaving the identification tab finds the question answered: the tab opens, nothing said.
    ClicPestana(f.SSTab1, 2);
    ASSERT_TRUE(EventsUntil([&] { return f.SSTab1.Tab.get() == 2 && Barra(f.SSTab1)->currentIndex() == 2; }));
    EXPECT_TRUE(mensajes_.empty()) << mensajes_.front();
}

TEST_F(DeclaracionPorAtspi, ToggleOnTheIncomeTaxConceptOfARectificationTicksItThroughTheModel) {
    Frm937& f = NuevaEnVentana();
    ResponderMensajes();
    f.OptRectifica(1).Value = true;  // its reminder answered
    test::Events();
    ASSERT_TRUE(f.ChkRenta.Enabled.get());
    ASSERT_EQ(f.ChkRenta.Value.get(), vbUnchecked);
    ASSERT_FALSE(f.OptActEco(0).Enabled.get());

    const std::string dicho = Automatizar({"--toggle", "description=ChkRenta"});
    EXPECT_TRUE(Dijo(
        dicho, "found description=ChkRenta role=check box name=Renta 3ra. categoría description=ChkRenta"))
        << dicho;
    EXPECT_TRUE(Dijo(dicho, "toggled description=ChkRenta")) << dicho;
    ASSERT_TRUE(EventsUntil([&] { return f.ChkRenta.Value.get() == vbChecked; }));
    // ChkRenta_Click ran: the income-tax questions open again.
    EXPECT_TRUE(f.OptActEco(0).Enabled.get());
    EXPECT_TRUE(f.SSTab1.TabEnabled(1));
    EXPECT_EQ(mensajes_.size(), 1u);  // the reminder only
}

}  // namespace
}  // namespace qz
