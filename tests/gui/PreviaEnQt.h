// Test helper: the program's Qt desktop on a virtual display in place of the scripted one, with
// the preview window registered, for the tests that show or print a printout through it. Gone,
// it gives the run its scripted desktop back.
#pragma once

#include <string>

#include "gui/QtDesktop.h"
#include "printout/frmPreview.h"
#include "shell/Despachador.h"
#include "tests/gui/EnPantalla.h"

namespace qz::test {

class PreviaEnQt {
  public:
    PreviaEnQt(RunState& run, Desktop& guionado, const std::string& display)
        : run_(run), guionado_(guionado), app_(display) {
        run.desktop = &qt;
        RegistrarForma<frmPreview>(run, "frmPreview");
    }
    ~PreviaEnQt() {
        Events();
        run_.desktop = &guionado_;
    }
    PreviaEnQt(const PreviaEnQt&) = delete;
    PreviaEnQt& operator=(const PreviaEnQt&) = delete;

  private:
    RunState& run_;
    Desktop& guionado_;
    XcbApplication app_;

  public:
    QtDesktop qt;
};

}  // namespace qz::test
