// The test's printer: a print job whose record outlives it.
#pragma once

#include <vector>

#include "platform/print/RecordingCanvas.h"

namespace qz::test {

class Captura : public RecordingCanvas {
  public:
    explicit Captura(std::vector<CanvasOp>& destino) : destino_(destino) {}
    ~Captura() override { destino_ = Ops(); }

  private:
    std::vector<CanvasOp>& destino_;
};

}  // namespace qz::test
