// PostScript printing: the printer set-up and its drawing context.
#pragma once

#include <memory>
#include <string>

#include "vdc.h"

class vBaseWindow;
namespace psout {
class PostScriptFile;
}

class vPrinter {
public:
    enum Paper { Letter = 0, A4 = 1 };

    vPrinter();
    ~vPrinter();

    // Modal set-up: file name, paper size, OK / Cancel.  1 on OK, 0 on
    // cancel.
    int Setup(const char *defaultFile, vBaseWindow *parent = nullptr);
    const char *GetFileName() const { return fileName_.c_str(); }
    Paper GetPaper() const { return paper_; }
    // Page size in points.
    int GetWidth() const;
    int GetHeight() const;
    void SetFileName(const char *name) { fileName_ = name ? name : ""; }
    void SetPaper(Paper p) { paper_ = p; }

private:
    std::string fileName_;
    Paper paper_ = Letter;
};

// Draws PostScript pages into the printer's file (through the package's
// PDF-to-PostScript route); page coordinates are points, y down.
class vPostScriptDC : public vDC {
public:
    vPostScriptDC();
    ~vPostScriptDC() override;

    void SetPrinter(vPrinter &printer);
    // 0 ("printing not started") when the file cannot be created.
    int BeginPrinting() override;
    void BeginPage() override;
    void EndPage() override;
    // Ends the last page (open or not) and writes the file.
    void EndPrinting() override;
    int GetPhysWidth() override;
    int GetPhysHeight() override;

protected:
    QPainter *beginPaint() override;
    void endPaint(QPainter *painter) override;
    QPaintDevice *metricsDevice() override;

private:
    vPrinter printer_;
    std::unique_ptr<psout::PostScriptFile> file_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
};
