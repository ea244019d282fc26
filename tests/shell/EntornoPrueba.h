// Test helper: a run state over a base database in a temporary folder, with a scripted
// desktop that records the message boxes.
#pragma once

#include <memory>
#include <string>

#include "platform/data/Database.h"
#include "platform/forms/ScriptedDesktop.h"
#include "shell/RunState.h"
#include "tests/common/BasePrueba.h"

namespace qz::test {

class EntornoPrueba {
  public:
    explicit EntornoPrueba(std::string usuario = "ADMIN") {
        run.gdbBase = std::make_unique<Database>(Database::Open(base.Ruta()));
        run.desktop = &desk;
        run.gsSysUser = std::move(usuario);
        run.gsFormulario = "0951";
        run.gsPeriodo = "2010";
    }
    ~EntornoPrueba() { run.gdbBase.reset(); }

    BasePrueba base;
    ScriptedDesktop desk;
    RunState run;
};

}  // namespace qz::test
