// The return form of a saved and of a sent return in its real window, drawn by the Qt desktop on
// the offscreen platform: a picture of every tab (left as PNG files in the test's working folder
// of the build, to look at), the layout of the boxes, and what the widgets show of the stored
// values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "gui/QtDesktop.h"
#include "returnform/Frm937.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/returnform/DeclaracionPrueba.h"

namespace qz {
namespace {

using test::kRuc;

// The Qt application of these tests: the offscreen platform with a screen of 1280 x 1024 (the
// virtual displays' size), so that the window is as large as a user's screen lets it be.
class PantallaFueraDeVista : public ::testing::Environment {
  public:
    void SetUp() override {
        config_ =
            std::filesystem::temp_directory_path() / ("qz_pantalla_" + std::to_string(::getpid()) + ".json");
        std::ofstream(config_) << R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1280, )"
                                  R"("height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        const std::string plataforma = "offscreen:configfile=" + config_.string();
        setenv("QT_QPA_PLATFORM", plataforma.c_str(), 1);
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
        std::filesystem::remove(config_);
    }

  private:
    std::filesystem::path config_;
    int argc_ = 1;
    char name_[24] = "test_gui_declaracion";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kPantalla =
    ::testing::AddGlobalTestEnvironment(new PantallaFueraDeVista);

class DeclaracionVentana : public test::DeclaracionPrueba {
  protected:
    void SetUp() override {
        // The installation's start-up may enter its folder: the pictures go to the test's own.
        carpeta_ = std::filesystem::current_path();
        DeclaracionPrueba::SetUp();
        run.desktop = &qt_;
    }
    void TearDown() override {
        f_.reset();
        testing::ProcessEvents();
        run.desktop = &inst.desk;
    }

    // Stored boxes on each tab, and two partners in their list.
    void Grabar(const std::string& correl = {}) {
        const std::string socios = correl.empty() ? "F935SOCIOS" : "HF935SOCIOS";
        Fila(socios, kRuc,
             {{"tipo_socio", "1"}, {"des_nom_razon", "ALFA SAC"}, {"nro_doc_socio", "20500000001"}}, correl);
        Fila(socios, kRuc,
             {{"tipo_socio", "2"}, {"des_nom_razon", "JUAN PÉREZ"}, {"nro_doc_socio", "07000001"}}, correl);
        const std::pair<const char*, const char*> casillas[] = {
            {"100", "1000"}, {"120", "300"},      {"128", "150"},     {"130", "90"},    {"138", "20"},
            {"300", "5000"}, {"359", "5000"},     {"401", "1200"},    {"155", "12000"}, {"215", "4500"},
            {"225", "1"},    {"226", "07000001"}, {"028", "4445566"}, {"870", "2"},
        };
        for (auto [c, v] : casillas) Casilla(kRuc, c, v, correl);
    }

    Frm937& Mostrar(bool historico, const std::string& correl = {}) {
        f_ = Forma(kRuc, historico, correl);
        qt_.ShowModeless(*f_);
        SinPestanas(*f_);  // the pictures go through every tab, answered or not
        testing::ProcessEvents();
        return *f_;
    }

    QWidget* W(const Control& c) const { return qt_.WidgetOf(c); }
    QLineEdit* Caja(int n) const { return qobject_cast<QLineEdit*>(W(f_->txtValor(n))); }

    // The widgets shown of the controls: each inside its container's widget and inside the
    // client area or the scrolled controls of its tab page, none over another of the same area,
    // captions whole.
    void RevisarDisposicion(const std::string& vista) {
        QWidget* content = qt_.ContentOf(*f_);
        struct Puesto {
            const Control* c;
            QWidget* w;
            QWidget* area;  // the client area, or the controls of the page that scrolls them
            QRect r;        // in the area
        };
        auto areaDe = [&](QWidget* w) -> QWidget* {
            for (QWidget* a = w->parentWidget(); a && a != content; a = a->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(a)) return s->widget();
            return content;
        };
        std::vector<Puesto> puestos;
        for (Control* c : f_->Controls()) {
            QWidget* w = qt_.OuterWidgetOf(*c);
            if (!w || !w->isVisibleTo(content)) continue;
            QWidget* area = areaDe(w);
            puestos.push_back({c, w, area, QRect(w->mapTo(area, QPoint(0, 0)), w->size())});
        }
        ASSERT_GT(puestos.size(), 10u) << vista;
        for (std::size_t i = 0; i < puestos.size(); ++i) {
            const Puesto& a = puestos[i];
            EXPECT_TRUE(a.area->rect().contains(a.r))
                << vista << ": " << a.c->FullName() << " outside the window or its page";
            if (QWidget* dentro = a.c->Container() ? qt_.OuterWidgetOf(*a.c->Container()) : nullptr) {
                QRect caja(dentro->mapTo(content, QPoint(0, 0)), dentro->size());
                EXPECT_TRUE(caja.contains(QRect(a.w->mapTo(content, QPoint(0, 0)), a.w->size())))
                    << vista << ": " << a.c->FullName() << " outside its container";
            }
            for (std::size_t j = i + 1; j < puestos.size(); ++j) {
                const Puesto& b = puestos[j];
                if (a.area != b.area || a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w)) continue;
                EXPECT_FALSE(a.r.intersects(b.r))
                    << vista << ": " << a.c->FullName() << " over " << b.c->FullName();
            }
            if (auto* l = qobject_cast<QLabel*>(a.w)) {
                bool entera = l->wordWrap() ? l->height() >= l->heightForWidth(l->width())
                                            : l->width() >= l->sizeHint().width() &&
                                                  l->height() >= l->sizeHint().height();
                EXPECT_TRUE(entera) << vista << ": caption of " << a.c->FullName() << " cut";
            }
        }
    }

    // A picture of each tab shown: SSTab1's, and the tabs of SSTab2, SSTab3 and SSTab4 on theirs.
    std::vector<std::string> Fotografiar(const std::string& prefijo) {
        Frm937& f = *f_;
        std::vector<std::string> hechas;
        auto foto = [&](const std::string& nombre) {
            testing::ProcessEvents();
            const std::string png = (carpeta_ / (prefijo + "_" + nombre + ".png")).string();
            // The client area as the window shows it, each page scrolled to its top.
            EXPECT_TRUE(qt_.ContentOf(f)->grab().save(QString::fromStdString(png), "PNG")) << png;
            RevisarDisposicion(prefijo + " " + nombre);
            hechas.push_back(png);
        };
        const std::pair<int, TabSet*> internas[] = {{0, &f.SSTab2}, {1, &f.SSTab3}, {5, &f.SSTab4}};
        for (int t = 0; t < f.SSTab1.Tabs; ++t) {
            if (!f.SSTab1.TabVisible(t)) continue;
            f.SSTab1.Tab = t;
            TabSet* interna = nullptr;
            for (auto [tab, ts] : internas)
                if (tab == t) interna = ts;
            if (!interna) {
                foto("tab" + std::to_string(t));
                continue;
            }
            for (int s = 0; s < interna->Tabs; ++s) {
                if (!interna->TabVisible(s)) continue;
                interna->Tab = s;
                foto("tab" + std::to_string(t) + "_" + interna->Name() + "_" + std::to_string(s));
            }
        }
        f.SSTab1.Tab = 0;
        return hechas;
    }

    std::filesystem::path carpeta_;
    QtDesktop qt_;
    std::unique_ptr<Frm937> f_;
};

TEST_F(DeclaracionVentana, ASavedReturnShowsItsStoredBoxesOnEveryTab) {
    Cabecera(kRuc);
    Grabar();
    Frm937& f = Mostrar(false);
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_NE(qt_.WindowOf(f), nullptr);
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    EXPECT_GE(Fotografiar("Frm937_grabada").size(), 14u);

    EXPECT_EQ(Caja(100)->text().toStdString(), "1,000");
    EXPECT_FALSE(Caja(100)->isReadOnly());
    EXPECT_TRUE(Caja(461)->accessibleName().startsWith(QStringLiteral("Casilla 461")))
        << Caja(461)->accessibleName().toStdString();
    auto* socios = qobject_cast<QTableView*>(W(f.grdPricipalesSocios));
    ASSERT_NE(socios, nullptr);
    ASSERT_EQ(socios->model()->rowCount(), 2);
    EXPECT_EQ(socios->model()->index(0, 1).data().toString().toStdString(), "ALFA SAC");
}

TEST_F(DeclaracionVentana, ASentReturnShowsItsBoxesLockedAndGrey) {
    Cabecera(kRuc, "654321", "001");
    Grabar("001");
    Frm937& f = Mostrar(true, "001");
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_GE(Fotografiar("Frm937_enviada").size(), 14u);

    f.SSTab1.Tab = 2;
    testing::ProcessEvents();
    QLineEdit* caja = Caja(100);
    EXPECT_EQ(caja->text().toStdString(), "1,000");
    EXPECT_TRUE(caja->isReadOnly());
    QImage img = caja->grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() - 4, img.height() / 2),
              QApplication::palette().color(QPalette::Button));
}

}  // namespace
}  // namespace qz
