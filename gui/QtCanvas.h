// Canvas on QPainter: the preview's sheets (one image per page), PDF files, the printer, and any
// painter already open (a picture box's surface). Positions are twips from the page's top-left
// corner (the printable area's on a printer), converted with the device's resolution.
//
//     auto pdf = QtCanvas::ForPdf("/tmp/qz/F0621.pdf");
//     pdf->SetFont("Arial", 10, true);
//     pdf->Text(1440, 1440, "DECLARACIÓN");      // one inch from the top-left corner
//     pdf->NewPage();
//     pdf->SetOrientation(Orientation::Landscape);  // before drawing on the page: this page
//     pdf->Line(0, 0, 1440, 0);
//     pdf->EndDoc();                              // the file is complete
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/print/Canvas.h"

class QImage;
class QPainter;

namespace qz {

class QtCanvas : public Canvas {
  public:
    enum class Target { Sheets, Pdf, Printer, Painter };

    // Pages as images for the on-screen preview, at `dpi` dots per inch.
    static std::unique_ptr<QtCanvas> ForSheets(double dpi = 96);
    // A PDF file. A further document after EndDoc goes to "<name>-2.pdf", "<name>-3.pdf", ... so
    // that no document overwrites the one before.
    static std::unique_ptr<QtCanvas> ForPdf(std::string path);
    // The named printer, else the system's default one; where no printer is configured, a PDF file
    // at `fallbackPdf` (Target() then says Pdf).
    static std::unique_ptr<QtCanvas> ForPrinter(std::string fallbackPdf, std::string printerName = {});
    // Draws on an open painter (a picture box); NewPage and EndDoc do nothing there.
    QtCanvas(QPainter& painter, double dpiX, double dpiY);
    ~QtCanvas() override;  // completes a document left open

    Target GetTarget() const;
    // Files written so far (PDF), the one being written included.
    std::vector<std::string> Files() const override;

    // Sheets of the last document (a new document after EndDoc starts them again); 1-based.
    int SheetCount() const;
    const QImage& Sheet(int page) const;
    bool SaveSheet(int page, const std::string& path) const;

    double PageWidth() const override;
    double PageHeight() const override;

    struct Impl;

  protected:
    void DoText(double x, double y, std::string_view text, const CanvasFont& font, int color) override;
    void DoLine(double x1, double y1, double x2, double y2, int width, int color) override;
    void DoBox(double x1, double y1, double x2, double y2, int width, int color,
               std::optional<int> fill) override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoOrientation(Orientation o) override;
    double MeasureWidth(std::string_view text, const CanvasFont& font) const override;
    double MeasureHeight(std::string_view text, const CanvasFont& font) const override;
    double WidestLetter(const CanvasFont& font) const override;

  private:
    explicit QtCanvas(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d_;
};

}  // namespace qz
