// A canvas that records what is drawn, page by page: the display list of a picture box and the
// device of tests. Replay draws the record on another canvas.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/Canvas.h"

namespace qz {

struct CanvasOp {
    enum Kind { Text, Line, Box, NewPage, EndDoc, Orientation };
    Kind kind = Text;
    int page = 1;  // the page it was drawn on (NewPage: the page it opened)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    CanvasFont font;
    int width = 1;
    int color = 0;
    std::optional<int> fill;
    qz::Orientation orientation = qz::Orientation::Portrait;
};

class RecordingCanvas : public Canvas {
  public:
    RecordingCanvas() = default;
    // A page of its own size (a picture box's sheet); 0 keeps A4.
    RecordingCanvas(double pageWidth, double pageHeight) : width_(pageWidth), height_(pageHeight) {}

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    // The texts drawn, in order (all pages, or one page).
    std::vector<std::string> Texts(int page = 0) const;
    // The text ops drawn on a page.
    std::vector<CanvasOp> OpsOnPage(int page) const;
    // Pages drawn on so far (1 for an empty record).
    int PageCount() const;
    int DocumentsEnded() const { return docs_; }
    // Forgets the record (a picture box's Cls) and starts again at page 1.
    void Clear();
    // Draws the record on another canvas: texts, lines, boxes, page breaks, orientation.
    void Replay(Canvas& target) const;
    // Called after every recorded op (a picture box tells its observers).
    std::function<void()> onChange;

    double PageWidth() const override;
    double PageHeight() const override;

  protected:
    void DoText(double x, double y, std::string_view text, const CanvasFont& font, int color) override;
    void DoLine(double x1, double y1, double x2, double y2, int width, int color) override;
    void DoBox(double x1, double y1, double x2, double y2, int width, int color,
               std::optional<int> fill) override;
    void DoNewPage() override;
    void DoEndDoc() override;
    void DoOrientation(qz::Orientation o) override;

  private:
    void Push(CanvasOp op);
    std::vector<CanvasOp> ops_;
    double width_ = 0, height_ = 0;
    int docs_ = 0;
};

}  // namespace qz
