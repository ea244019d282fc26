/*
 * Turns the drawing calls that Canvas passes to its device into a list of ops kept in call order.
 * Each Do override fills one op and hands it to Push, which stamps the page, stores the op and
 * then notifies onChange. Replay feeds the list to another canvas through its public methods, so
 * the target's own page counter and scale apply.
 */
#include "platform/print/RecordingCanvas.h"

#include <algorithm>

namespace qz {

void RecordingCanvas::Push(CanvasOp op) {
    op.page = Page();
    ops_.push_back(std::move(op));
    if (onChange) onChange();
}

void RecordingCanvas::DoText(double x, double y, std::string_view text, const CanvasFont& font, int color) {
    CanvasOp op;
    op.kind = CanvasOp::Text;
    op.x1 = x;
    op.y1 = y;
    op.text = std::string(text);
    op.font = font;
    op.color = color;
    Push(std::move(op));
}

void RecordingCanvas::DoLine(double x1, double y1, double x2, double y2, int width, int color) {
    CanvasOp op;
    op.kind = CanvasOp::Line;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    op.width = width;
    op.color = color;
    Push(std::move(op));
}

void RecordingCanvas::DoBox(double x1, double y1, double x2, double y2, int width, int color,
                            std::optional<int> fill) {
    CanvasOp op;
    op.kind = CanvasOp::Box;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    op.width = width;
    op.color = color;
    op.fill = fill;
    Push(std::move(op));
}

void RecordingCanvas::DoNewPage() {
    CanvasOp op;
    op.kind = CanvasOp::NewPage;
    Push(std::move(op));
    // Canvas::NewPage raises the page number only after this call returns, so Push stamped the
    // page being left; from page 1 the op ends up with 2.
    ops_.back().page = Page() + 1;
}

void RecordingCanvas::DoEndDoc() {
    ++docs_;
    CanvasOp op;
    op.kind = CanvasOp::EndDoc;
    Push(std::move(op));
}

void RecordingCanvas::DoOrientation(qz::Orientation o) {
    CanvasOp op;
    op.kind = CanvasOp::Orientation;
    op.orientation = o;
    Push(std::move(op));
}

std::vector<std::string> RecordingCanvas::Texts(int page) const {
    std::vector<std::string> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == CanvasOp::Text && (page == 0 || op.page == page)) out.push_back(op.text);
    return out;
}

std::vector<CanvasOp> RecordingCanvas::OpsOnPage(int page) const {
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.page == page && op.kind != CanvasOp::NewPage) out.push_back(op);
    return out;
}

int RecordingCanvas::PageCount() const {
    int n = 1;
    // This is the highest page number, not a sum over documents: EndDoc sends numbering back to 1,
    // so documents of 2 and 3 pages give 3.
    for (const CanvasOp& op : ops_) n = std::max(n, op.page);
    return n;
}

void RecordingCanvas::Clear() {
    ops_.clear();
    ResetPages();
    SetCurrentX(0);
    SetCurrentY(0);
    if (onChange) onChange();
}

void RecordingCanvas::Replay(Canvas& target) const {
    // The ops overwrite the target's font, colour and line width, so these are saved here and put
    // back after the loop; its current position and page stay where the replay leaves them.
    CanvasFont keep = target.Font();
    int keepColor = target.ForeColor(), keepWidth = target.DrawWidth();
    for (const CanvasOp& op : ops_) {
        switch (op.kind) {
            case CanvasOp::Text:
                target.SetFont(op.font);
                target.SetForeColor(op.color);
                // Position and font size already carry the recorder's scale: x = 1000 drawn at 0.5
                // was recorded as 500, and the target's scale multiplies that again.
                target.Text(op.x1, op.y1, op.text);
                break;
            case CanvasOp::Line:
                target.SetDrawWidth(op.width);
                target.SetForeColor(op.color);
                target.Line(op.x1, op.y1, op.x2, op.y2);
                break;
            case CanvasOp::Box:
                target.SetDrawWidth(op.width);
                target.SetForeColor(op.color);
                target.Box(op.x1, op.y1, op.x2, op.y2, op.fill);
                break;
            case CanvasOp::NewPage:
                target.NewPage();
                break;
            case CanvasOp::EndDoc:
                target.EndDoc();
                break;
            case CanvasOp::Orientation:
                target.SetOrientation(op.orientation);
                break;
        }
    }
    target.SetFont(keep);
    target.SetForeColor(keepColor);
    target.SetDrawWidth(keepWidth);
}

double RecordingCanvas::PageWidth() const {
    // A width given at construction ignores the orientation; the Canvas fallback follows it.
    return width_ > 0 ? width_ : Canvas::PageWidth();
}

double RecordingCanvas::PageHeight() const {
    return height_ > 0 ? height_ : Canvas::PageHeight();
}

}  // namespace qz
