// PostScript output through a PDF printer.
//
// Qt 5 prints only to the native spooler or to PDF, so PostScript is made
// in two steps: the caller paints with an ordinary QPainter onto printer(),
// a QPrinter in PDF format writing into a temporary file, and finish() turns
// that PDF into DSC-conforming PostScript with poppler's "pdftops", started
// directly with an argument list (no shell), and writes its output into a
// temporary file beside the target, which then replaces the target.
//
//     psout::PostScriptFile ps(fileName);        // screen resolution
//     if (!ps.begin())
//         return;                                 // target not writable
//     ps.printer().setCreator("...");
//     { QPainter p(&ps.printer()); ... }          // end painting first
//     ps.finish();
//
// Failure behaviour:
// - begin() makes the temporary file beside the target; an existing target
//   is not touched yet.  When the target's directory does not exist or the
//   target cannot be written, begin() returns false silently and nothing is
//   painted or written.
// - Only a complete conversion replaces the target.  When the converter is
//   missing, fails or times out, or the file cannot be written, finish()
//   removes the temporary file, leaves an earlier target as it was (or no
//   target at all), writes one line to stderr and returns false.
#pragma once

#include <QPrinter>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace psout {

class PostScriptFile {
public:
    // dpi <= 0: the printer works at the screen resolution
    // (QPrinter::ScreenResolution), so code written to paint a widget-sized
    // plot onto a printer works unchanged; dpi > 0: one device unit is
    // 1/dpi inch (72 gives PostScript points).
    explicit PostScriptFile(const QString &target, int dpi = 0);
    // Finishes a file that was begun but not finished.
    ~PostScriptFile();
    PostScriptFile(const PostScriptFile &) = delete;
    PostScriptFile &operator=(const PostScriptFile &) = delete;

    // Makes the temporary file beside the target and sets the printer up to
    // write a temporary PDF.  Returns false when the target cannot be
    // written or no temporary file can be made.
    bool begin();
    // True between a successful begin() and finish().
    bool isActive() const { return active_; }

    // The PDF printer to paint on.  Document name, creator, page size and
    // orientation may be set on it before painting starts.  Any QPainter on
    // it must be ended before finish().
    QPrinter &printer() { return *printer_; }

    // Converts the painted PDF and puts the PostScript in place of the
    // target.  Returns true when the target holds the converted file.
    bool finish();

    const QString &target() const { return target_; }

    // The converter started by finish(), looked up on PATH.
    static const char *converter() { return "pdftops"; }
    // Longest wait for the converter, in milliseconds.
    static constexpr int kConverterTimeoutMs = 120000;

private:
    bool fail(const QString &why);

    QString target_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QSaveFile> out_; // the PostScript, renamed to the target on success
    QTemporaryFile pdf_;
    bool active_ = false;
};

} // namespace psout
