#include "gui/QtCanvas.h"

#include <unistd.h>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/text/TextFile.h"

namespace qz {

namespace {

QColor ToQColor(int c) {
    if (c < 0) return Qt::black;  // system colours have the top bit set
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont ToQFont(const CanvasFont& f) {
    QString family = QString::fromStdString(f.name);
    QFont q(family);
    QString lower = family.toLower();
    if (lower.contains("courier") || lower.contains("mono"))
        q.setStyleHint(QFont::TypeWriter);
    else if (lower.contains("times") || lower.contains("roman") || lower.contains("serif"))
        q.setStyleHint(QFont::Serif);
    else
        q.setStyleHint(QFont::SansSerif);
    q.setPointSizeF(f.size > 0 ? f.size : 10);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

QPageLayout::Orientation ToQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// "dir/name.pdf" for the first document, "dir/name-2.pdf" for the second...
std::string DocumentPath(const std::string& base, int n) {
    if (n <= 1) return base;
    std::filesystem::path p(base);
    std::string ext = p.extension().string();
    p.replace_extension();
    return p.string() + "-" + std::to_string(n) + ext;
}

QImage MakeImage(int w, int h, double dpi) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    return img;
}

bool AsciiImprimible(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The one advance of every printable ASCII letter in the font, as its shaping measures each
// alone and each pair of them side by side; 0 where one differs (a kerned pair, a ligature).
qreal PasoUniforme(const QFontMetricsF& m) {
    const qreal paso = m.horizontalAdvance(QStringLiteral(" "));
    if (paso <= 0) return 0;
    for (char16_t a = 0x20; a < 0x7F; ++a)
        if (m.horizontalAdvance(QString(QChar(a))) != paso) return 0;
    // Every ordered pair side by side once (each letter, then it before each letter after it,
    // ending on the first); measured in pieces that overlap by a letter, so that none is split.
    QString pares;
    for (char16_t a = 0x20; a < 0x7F; ++a) {
        pares += QChar(a);
        for (char16_t b = a + 1; b < 0x7F; ++b) {
            pares += QChar(a);
            pares += QChar(b);
        }
    }
    pares += QChar(u' ');
    constexpr qsizetype kTrozo = 1000;
    for (qsizetype i = 0; i + 1 < pares.size(); i += kTrozo - 1) {
        const QString trozo = pares.mid(i, kTrozo);
        if (m.horizontalAdvance(trozo) != trozo.size() * paso) return 0;
    }
    return paso;
}

}  // namespace

struct QtCanvas::Impl {
    Target target = Target::Sheets;
    double dpiX = 96, dpiY = 96;

    // Sheets
    std::vector<QImage> sheets;
    // Pdf and printer
    std::string pdfBase;
    std::string printerName;
    int documents = 0;
    std::vector<std::string> files;
    std::filesystem::path pdfTemporary;  // where the PDF is written until it is complete
    std::optional<AsideFile> pdfAside;   // holds pdfTemporary, so that no cleaner takes it
    std::unique_ptr<QPagedPaintDevice> device;
    // Painter target
    QPainter* external = nullptr;

    QPainter painter;
    bool docOpen = false;   // a document is being drawn
    bool pageOpen = false;  // the current page exists on the device
    Orientation pageOrientation = Orientation::Portrait;
    QImage measure;  // a device of the target's resolution for text extents

    QPainter& P() { return external ? *external : painter; }

    // The metrics of each font measured, at the size asked and unstretched, on the measuring
    // device: a printout measures thousands of texts in one or two fonts.
    struct Medida {
        CanvasFont font;
        QFontMetricsF metrics;
        // Where the font gives every printable ASCII letter one advance and no pair of them
        // another (no kerning, no ligature), that advance, so that such a text is exactly its
        // length times it; 0 where it does not; -1 until a font measures enough texts to be
        // worth the check.
        qreal paso = -1;
        int textos = 0;
    };
    std::vector<Medida> medidas;
    std::size_t ultima = 0;  // the last one asked for: texts come in runs of one font
    Medida& Medir(CanvasFont f) {
        f.stretch = 1;
        if (ultima < medidas.size() && medidas[ultima].font == f) return medidas[ultima];
        for (ultima = 0; ultima < medidas.size(); ++ultima)
            if (medidas[ultima].font == f) return medidas[ultima];
        medidas.push_back({f, QFontMetricsF(ToQFont(f), &measure)});
        return medidas.back();
    }
    // The advance of each letter of a printable ASCII text in the font, where they are all one;
    // 0 where they are not or it is not yet known.
    qreal Paso(Medida& m) {
        constexpr int kTextosAntes = 32;
        if (m.paso < 0 && ++m.textos >= kTextosAntes) m.paso = PasoUniforme(m.metrics);
        return std::max<qreal>(m.paso, 0);
    }
    const QFontMetricsF& Metrics(const CanvasFont& f) { return Medir(f).metrics; }

    // The fonts asked for, resolved with their ascent on this device (unstretched: a condensed
    // text scales the painter): a printout draws thousands of texts in one or two fonts.
    struct FuenteResuelta {
        CanvasFont font;
        QFont qfont;
        double ascent = 0;
    };
    std::vector<FuenteResuelta> fonts;
    std::size_t Resolve(CanvasFont f, QPaintDevice* device) {
        f.stretch = 1;
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].font == f) return i;
        QFont q = ToQFont(f);
        fonts.push_back({f, q, QFontMetricsF(q, device).ascent()});
        return fonts.size() - 1;
    }
    // The font (index in `fonts`) and the text colour the painter holds, set again only when a
    // text asks for others: none after the painter begins, no colour after a line sets its pen.
    std::optional<std::size_t> fuentePintada;
    std::optional<int> colorTexto;
    void Olvida() {
        fuentePintada.reset();
        colorTexto.reset();
    }

    double X(double twips) const { return twips * dpiX / kTwipsPerInch; }
    double Y(double twips) const { return twips * dpiY / kTwipsPerInch; }

    // The page drawn on, opened at the first drawing so that an orientation set after NewPage
    // applies to the new page.
    void Ensure(Orientation o) {
        if (target == Target::Painter) return;
        if (!docOpen) {
            OpenDocument(o);
            return;
        }
        if (pageOpen) return;
        if (target == Target::Sheets) {
            painter.end();
            AddSheet(o);
            painter.begin(&sheets.back());
            Olvida();
        } else {
            device->setPageOrientation(ToQt(o));
            device->newPage();
        }
        pageOrientation = o;
        pageOpen = true;
    }

    void AddSheet(Orientation o) {
        double w = o == Orientation::Portrait ? kA4WidthTwips : kA4HeightTwips;
        double h = o == Orientation::Portrait ? kA4HeightTwips : kA4WidthTwips;
        sheets.push_back(
            MakeImage(static_cast<int>(std::lround(X(w))), static_cast<int>(std::lround(Y(h))), dpiX));
    }

    void OpenDocument(Orientation o) {
        ++documents;
        if (target == Target::Sheets) {
            sheets.clear();
            AddSheet(o);
            painter.begin(&sheets.back());
        } else {
            if (target == Target::Pdf) {
                std::string path = DocumentPath(pdfBase, documents);
                std::filesystem::path parent = std::filesystem::path(path).parent_path();
                if (!parent.empty()) {
                    std::error_code ec;
                    std::filesystem::create_directories(parent, ec);
                }
                pdfAside.emplace(path);
                pdfTemporary = pdfAside->Path();
                auto w = std::make_unique<QPdfWriter>(QString::fromStdString(pdfTemporary.string()));
                w->setResolution(static_cast<int>(dpiX));
                w->setCreator(QStringLiteral("QZ900"));
                w->setPageSize(QPageSize(QPageSize::A4));
                w->setPageMargins(QMarginsF(0, 0, 0, 0));
                device = std::move(w);
                files.push_back(path);
            }
            device->setPageOrientation(ToQt(o));
            if (!painter.begin(device.get())) {
                device.reset();
                if (target == Target::Pdf) {
                    const std::string path = files.back();
                    const int error = WriteError();
                    DropPdf();
                    throw TextFileError("Cannot open for writing", path, error);
                }
                throw std::runtime_error("No se puede imprimir en " + printerName);
            }
        }
        Olvida();
        painter.setRenderHint(QPainter::Antialiasing, target == Target::Sheets);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        pageOrientation = o;
        docOpen = true;
        pageOpen = true;
    }

    void CloseDocument() {
        if (!docOpen) return;
        const bool ended = painter.end();
        docOpen = false;
        pageOpen = false;
        if (target != Target::Pdf) return;
        device.reset();  // the file is written when the writer goes
        // The writer does not tell a failed write: the file must be a whole PDF before it gets
        // its name.
        const std::string path = files.back();
        const int error = ended && WholePdf(pdfTemporary) ? 0 : WriteError();
        if (error != 0) {
            DropPdf();
            throw TextFileError("Cannot write", path, error);
        }
        try {
            ReplaceFile(std::exchange(pdfTemporary, {}), path);
        } catch (const TextFileError&) {
            pdfAside.reset();
            files.pop_back();
            throw;
        }
        pdfAside.reset();
    }

    // A PDF that is not written: no file under its name, none aside.
    void DropPdf() {
        std::error_code ec;
        if (!pdfTemporary.empty()) std::filesystem::remove(pdfTemporary, ec);
        pdfTemporary.clear();
        pdfAside.reset();
        files.pop_back();
    }

    // The cause of a PDF not written: the folder's, else a full disk.
    int WriteError() const {
        const std::filesystem::path folder = std::filesystem::path(files.back()).parent_path();
        if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0) return errno;
        return ENOSPC;
    }

    // Begins with the PDF header and ends with its end-of-file mark.
    static bool WholePdf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        char head[5] = {};
        if (!in.read(head, 5) || std::string_view(head, 5) != "%PDF-") return false;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        const std::streamoff tail = std::min<std::streamoff>(size, 64);
        std::string end(static_cast<std::size_t>(tail), '\0');
        in.seekg(size - tail);
        if (!in.read(end.data(), tail)) return false;
        return end.find("%%EOF") != std::string::npos;
    }
};

QtCanvas::QtCanvas(std::unique_ptr<Impl> d) : d_(std::move(d)) {
    d_->measure = MakeImage(1, 1, d_->dpiY);
}

QtCanvas::QtCanvas(QPainter& painter, double dpiX, double dpiY) : d_(std::make_unique<Impl>()) {
    d_->target = Target::Painter;
    d_->external = &painter;
    d_->dpiX = dpiX;
    d_->dpiY = dpiY;
    d_->measure = MakeImage(1, 1, dpiY);
}

QtCanvas::~QtCanvas() {
    try {
        d_->CloseDocument();
    } catch (...) {
    }
}

std::unique_ptr<QtCanvas> QtCanvas::ForSheets(double dpi) {
    auto d = std::make_unique<Impl>();
    d->target = Target::Sheets;
    d->dpiX = d->dpiY = dpi > 0 ? dpi : 96;
    return std::unique_ptr<QtCanvas>(new QtCanvas(std::move(d)));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPdf(std::string path) {
    auto d = std::make_unique<Impl>();
    d->target = Target::Pdf;
    d->dpiX = d->dpiY = 1200;
    d->pdfBase = std::move(path);
    return std::unique_ptr<QtCanvas>(new QtCanvas(std::move(d)));
}

std::unique_ptr<QtCanvas> QtCanvas::ForPrinter(std::string fallbackPdf, std::string printerName) {
    QPrinterInfo info = printerName.empty() ? QPrinterInfo::defaultPrinter()
                                            : QPrinterInfo::printerInfo(QString::fromStdString(printerName));
    if (info.isNull() && printerName.empty()) {
        QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) info = all.first();
    }
    if (info.isNull()) return ForPdf(std::move(fallbackPdf));
    auto d = std::make_unique<Impl>();
    d->target = Target::Printer;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setDocName(QStringLiteral("QZ900"));
    d->dpiX = printer->logicalDpiX();
    d->dpiY = printer->logicalDpiY();
    d->printerName = info.printerName().toStdString();
    d->device = std::move(printer);
    return std::unique_ptr<QtCanvas>(new QtCanvas(std::move(d)));
}

QtCanvas::Target QtCanvas::GetTarget() const {
    return d_->target;
}

std::vector<std::string> QtCanvas::Files() const {
    return d_->files;
}

int QtCanvas::SheetCount() const {
    return static_cast<int>(d_->sheets.size());
}

const QImage& QtCanvas::Sheet(int page) const {
    if (page < 1 || page > SheetCount()) throw std::out_of_range("no sheet " + std::to_string(page));
    return d_->sheets[page - 1];
}

bool QtCanvas::SaveSheet(int page, const std::string& path) const {
    if (page < 1 || page > SheetCount()) return false;
    return d_->sheets[page - 1].save(QString::fromStdString(path));
}

double QtCanvas::PageWidth() const {
    if (d_->target == Target::Painter && d_->external->device())
        return d_->external->device()->width() * kTwipsPerInch / d_->dpiX;
    if (d_->target == Target::Printer && d_->device) {
        QPageLayout layout = d_->device->pageLayout();
        layout.setOrientation(ToQt(GetOrientation()));
        return layout.paintRectPoints().width() * kTwipsPerPoint;
    }
    return Canvas::PageWidth();
}

double QtCanvas::PageHeight() const {
    if (d_->target == Target::Painter && d_->external->device())
        return d_->external->device()->height() * kTwipsPerInch / d_->dpiY;
    if (d_->target == Target::Printer && d_->device) {
        QPageLayout layout = d_->device->pageLayout();
        layout.setOrientation(ToQt(GetOrientation()));
        return layout.paintRectPoints().height() * kTwipsPerPoint;
    }
    return Canvas::PageHeight();
}

void QtCanvas::DoText(double x, double y, std::string_view text, const CanvasFont& font, int color) {
    d_->Ensure(GetOrientation());
    QPainter& p = d_->P();
    const std::size_t fuente = d_->Resolve(font, p.device());
    const Impl::FuenteResuelta& f = d_->fonts[fuente];
    // Every drawing sets what it uses; a painter lent by a widget gets its state back, and so
    // does one scaled for a condensed text.
    const bool condensado = font.stretch != 1;
    const bool restaura = d_->external != nullptr || condensado;
    if (restaura) p.save();
    if (restaura || d_->fuentePintada != fuente) p.setFont(f.qfont);
    if (restaura || d_->colorTexto != color) p.setPen(ToQColor(color));
    if (!restaura) {
        d_->fuentePintada = fuente;
        d_->colorTexto = color;
    }
    QPointF en(d_->X(x), d_->Y(y) + f.ascent);
    if (condensado) {
        // Narrower letters from the text's left edge.
        p.translate(en.x(), 0);
        p.scale(font.stretch, 1);
        en.setX(0);
    }
    p.drawText(en, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (restaura) p.restore();
}

void QtCanvas::DoLine(double x1, double y1, double x2, double y2, int width, int color) {
    d_->Ensure(GetOrientation());
    QPainter& p = d_->P();
    const bool prestado = d_->external != nullptr;
    if (prestado) p.save();
    QPen pen(ToQColor(color));
    pen.setWidthF(std::max(1.0, width * d_->dpiX / 96.0));
    p.setPen(pen);
    d_->colorTexto.reset();
    p.drawLine(QPointF(d_->X(x1), d_->Y(y1)), QPointF(d_->X(x2), d_->Y(y2)));
    if (prestado) p.restore();
}

void QtCanvas::DoBox(double x1, double y1, double x2, double y2, int width, int color,
                     std::optional<int> fill) {
    d_->Ensure(GetOrientation());
    QPainter& p = d_->P();
    const bool prestado = d_->external != nullptr;
    if (prestado) p.save();
    QRectF r = QRectF(QPointF(d_->X(x1), d_->Y(y1)), QPointF(d_->X(x2), d_->Y(y2))).normalized();
    if (fill) p.fillRect(r, ToQColor(*fill));
    QPen pen(ToQColor(color));
    pen.setWidthF(std::max(1.0, width * d_->dpiX / 96.0));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    d_->colorTexto.reset();
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (prestado) p.restore();
}

// A page break on a page with nothing drawn still leaves that page (blank) in the document.
void QtCanvas::DoNewPage() {
    if (d_->target == Target::Painter) return;
    d_->Ensure(d_->docOpen && d_->pageOpen ? d_->pageOrientation : GetOrientation());
    d_->pageOpen = false;
}

// A page opened by NewPage with nothing drawn on it is not printed.
void QtCanvas::DoEndDoc() {
    if (d_->target == Target::Painter) return;
    d_->CloseDocument();
}

void QtCanvas::DoOrientation(Orientation o) {
    // Takes effect on the next page opened (the current one when nothing is drawn on it yet,
    // since pages open at their first drawing).
    (void)o;
}

double QtCanvas::MeasureWidth(std::string_view text, const CanvasFont& font) const {
    Impl::Medida& m = d_->Medir(font);
    // Printable ASCII in a font whose letters are all one advance is its length times it, as
    // shaping it would give: a printout measures thousands of such texts.
    const qreal paso = AsciiImprimible(text) ? d_->Paso(m) : 0;
    const qreal ancho = paso > 0 ? static_cast<qreal>(text.size()) * paso
                                 : m.metrics.horizontalAdvance(
                                       QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return ancho * kTwipsPerInch / d_->dpiX * font.stretch;
}

double QtCanvas::MeasureHeight(std::string_view, const CanvasFont& font) const {
    return d_->Metrics(font).height() * kTwipsPerInch / d_->dpiY;
}

double QtCanvas::WidestLetter(const CanvasFont& font) const {
    // A pixel more than the font's widest advance, which some engines round to whole pixels.
    return (d_->Metrics(font).maxWidth() + 1) * kTwipsPerInch / d_->dpiX * font.stretch;
}

}  // namespace qz
