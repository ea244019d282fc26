// Test helper: a print-markup file printed by the preview window on a recording printer, and
// every drawing of it that leaves its page (a text at its measured width and height, a line of a
// frame).
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/RecordingCanvas.h"
#include "printout/frmPreview.h"
#include "shell/RunState.h"
#include "tests/platform/ImpresoraPrueba.h"

namespace qz::test {

struct ImpresoEnPagina {
    std::vector<CanvasOp> ops;       // what the printer received
    std::vector<std::string> fuera;  // the drawings outside their page, one line each
    int paginas = 0;

    // The texts printed on that page (1-based).
    std::vector<std::string> Textos(int pagina) const {
        std::vector<std::string> r;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::Text && op.page == pagina) r.push_back(op.text);
        return r;
    }
};

inline ImpresoEnPagina ImprimirEnRegistro(const std::filesystem::path& archivo) {
    ImpresoEnPagina r;
    RunState run;
    run.gsRutaRpt = archivo.parent_path().string();
    run.printer = [&r](const std::string&) -> std::unique_ptr<Canvas> {
        return std::make_unique<Captura>(r.ops);
    };
    {
        frmPreview vista(run);
        vista.pDesencripta(archivo.filename().string(), "IMPRIMIR");
    }
    // The page in the orientation it was turned to before its first drawing.
    RecordingCanvas pagina;
    for (const CanvasOp& op : r.ops) {
        r.paginas = std::max(r.paginas, op.page);
        if (op.kind == CanvasOp::Orientation) pagina.SetOrientation(op.orientation);
        double x1 = std::min(op.x1, op.x2), y1 = std::min(op.y1, op.y2);
        double x2 = std::max(op.x1, op.x2), y2 = std::max(op.y1, op.y2);
        if (op.kind == CanvasOp::Text) {
            pagina.SetFont(op.font);
            x1 = op.x1, y1 = op.y1;
            x2 = op.x1 + pagina.TextWidth(op.text);
            y2 = op.y1 + pagina.TextHeight();
        } else if (op.kind != CanvasOp::Line && op.kind != CanvasOp::Box) {
            continue;
        }
        if (x1 < 0 || y1 < 0 || x2 > pagina.PageWidth() || y2 > pagina.PageHeight())
            r.fuera.push_back("page " + std::to_string(op.page) + ": " +
                              (op.kind == CanvasOp::Text ? "\"" + op.text + "\"" : std::string("line")) +
                              " over " + std::to_string(x1) + "," + std::to_string(y1) + " to " +
                              std::to_string(x2) + "," + std::to_string(y2));
    }
    return r;
}

}  // namespace qz::test
