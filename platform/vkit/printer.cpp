// PostScript printing through the package's one PostScript route (psout).
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "internal.h"
#include "psout/PostScriptFile.h"
#include "vkit/vdialog.h"
#include "vkit/vprinter.h"

namespace {

enum { kFile = 10, kPaper = 20 };

char letterName[] = "Letter (8.5 x 11 in)";
char a4Name[] = "A4 (210 x 297 mm)";
// Row order carries meaning: Setup passes paper_ as the starting row and reads row 1 back as A4,
// so the rows must follow the values of Paper. The null entry ends the list.
char *paperNames[] = {letterName, a4Name, nullptr};

QPageSize pageSize(vPrinter::Paper p)
{
    return QPageSize(p == vPrinter::A4 ? QPageSize::A4 : QPageSize::Letter);
}

} // namespace

vPrinter::vPrinter() = default;
vPrinter::~vPrinter() = default;

// Whole PostScript points, 1/72 inch: Letter is 612 wide and 792 high. BeginPrinting opens the
// file at 72 units per inch, so these sizes are also device units.
int vPrinter::GetWidth() const
{
    return pageSize(paper_).sizePoints().width();
}

int vPrinter::GetHeight() const
{
    return pageSize(paper_).sizePoints().height();
}

// Returns 1 only after OK; any other way out returns 0 and leaves the stored file name and paper
// as they were.
int vPrinter::Setup(const char *defaultFile, vBaseWindow *parent)
{
    // A non-empty defaultFile wins over the stored name. The table below points into this string,
    // so it must outlive the dialog.
    const std::string initial = defaultFile && *defaultFile ? defaultFile : fileName_;
    CommandObject cmds[] = {
        {C_Label, 1000, 0, "PostScript output", nullptr, CA_MainMsg, isSens, 0, 0, 0, 0, nullptr},
        {C_Label, 1001, 0, "File:", nullptr, 0, isSens, 0, 0, 1000, 0, nullptr},
        {C_TextIn, kFile, 0, initial.c_str(), nullptr, 0, isSens, 0, 1001, 1000, 40, "PostScript file name"},
        {C_Label, 1002, 0, "Paper:", nullptr, 0, isSens, 0, 0, kFile, 0, nullptr},
        {C_ComboBox, kPaper, paper_, "", paperNames, 0, isSens, 0, 1002, kFile, 0, "Paper size"},
        {C_Button, M_Cancel, M_Cancel, "Cancel", nullptr, 0, isSens, 0, 0, kPaper, 0, nullptr},
        {C_Button, M_OK, M_OK, " OK ", nullptr, CA_DefaultButton, isSens, 0, M_Cancel, kPaper, 0, nullptr},
        {C_EndOfList, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr},
    };
    vModalDialog dialog(parent, "Printer Setup");
    dialog.AddDialogCmds(cmds);
    ItemVal id;
    if (dialog.ShowModalDialog("PostScript output", id) != M_OK)
        return 0;
    char name[1024];
    dialog.GetTextIn(kFile, name, sizeof name);
    fileName_ = name;
    paper_ = dialog.GetValue(kPaper) == 1 ? A4 : Letter;
    return 1;
}

vPostScriptDC::vPostScriptDC() = default;

vPostScriptDC::~vPostScriptDC()
{
    if (file_)
        EndPrinting();
}

void vPostScriptDC::SetPrinter(vPrinter &printer)
{
    printer_ = printer;
}

int vPostScriptDC::BeginPrinting()
{
    if (file_)
        EndPrinting();
    // One device unit is one PostScript point.
    auto file = std::make_unique<psout::PostScriptFile>(vkit::toQ(printer_.GetFileName()), 72);
    QPrinter &qp = file->printer();
    qp.setPageSize(pageSize(printer_.GetPaper()));
    qp.setPageOrientation(QPageLayout::Portrait);
    qp.setFullPage(true);
    qp.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (!file->begin())
        return 0;
    // From here a non-null file_ marks an open job; after a failed begin it is null, so
    // EndPrinting has nothing to finish.
    file_ = std::move(file);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&file_->printer())) {
        painter_.reset();
        file_.reset();
        return 0;
    }
    pages_ = 0;
    return 1;
}

void vPostScriptDC::BeginPage()
{
    if (!painter_)
        return;
    // The first page exists from the start; later ones are new sheets.
    if (pages_ > 0)
        file_->printer().newPage();
    ++pages_;
}

// Nothing to do: the next BeginPage adds the sheet, so the job does not end with a blank page.
void vPostScriptDC::EndPage() {}

void vPostScriptDC::EndPrinting()
{
    if (!file_)
        return;
    // The painter draws on the printer that file_ owns, so it must end and go before the file is
    // finished and released.
    if (painter_)
        painter_->end();
    painter_.reset();
    file_->finish();
    file_.reset();
    pages_ = 0;
}

int vPostScriptDC::GetPhysWidth() { return printer_.GetWidth(); }
int vPostScriptDC::GetPhysHeight() { return printer_.GetHeight(); }

// One painter serves the whole job; save here and restore in endPaint keep one caller's pen or
// transform from reaching the next, so calls must pair.
QPainter *vPostScriptDC::beginPaint()
{
    if (!painter_)
        return nullptr;
    painter_->save();
    return painter_.get();
}

void vPostScriptDC::endPaint(QPainter *painter)
{
    if (painter)
        painter->restore();
}

// Null outside a job. The device belongs to file_, so the pointer is good only until EndPrinting.
QPaintDevice *vPostScriptDC::metricsDevice()
{
    return file_ ? &file_->printer() : nullptr;
}
