#include "psout/PostScriptFile.h"

#include <QDir>
#include <QProcess>

#include <cstdio>

namespace psout {

PostScriptFile::PostScriptFile(const QString &target, int dpi)
    : target_(target),
      printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)),
      pdf_(QDir::tempPath() + QStringLiteral("/psout-XXXXXX.pdf"))
{
    printer_->setOutputFormat(QPrinter::PdfFormat);
    if (dpi > 0)
        printer_->setResolution(dpi);
}

PostScriptFile::~PostScriptFile()
{
    if (active_)
        finish();
}

bool PostScriptFile::begin()
{
    if (active_)
        return true;
    // The temporary file lies beside the target, so that the final rename
    // stays within one file system; it refuses a target that exists but
    // cannot be written.
    out_ = std::make_unique<QSaveFile>(target_);
    if (!out_->open(QIODevice::WriteOnly)) {
        out_.reset();
        return false;
    }
    if (!pdf_.open()) {
        out_.reset();
        return false;
    }
    // QPrinter opens the file again by name; the handle only keeps the name
    // reserved until the temporary object removes the file.
    pdf_.close();
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdf_.fileName());
    active_ = true;
    return true;
}

bool PostScriptFile::fail(const QString &why)
{
    // Without a commit the temporary file is removed and the target stays.
    out_.reset();
    std::fprintf(stderr, "%s: %s\n", QFile::encodeName(target_).constData(), why.toLocal8Bit().constData());
    std::fflush(stderr);
    return false;
}

bool PostScriptFile::finish()
{
    if (!active_)
        return false;
    active_ = false;
    if (printer_->paintingActive())
        return fail(QStringLiteral("PostScript not written: the page is still being painted"));

    QProcess conv;
    conv.setProgram(QString::fromLatin1(converter()));
    conv.setArguments({pdf_.fileName(), QStringLiteral("-")});
    conv.setStandardInputFile(QProcess::nullDevice());
    conv.start(QIODevice::ReadOnly);
    if (!conv.waitForStarted())
        return fail(QStringLiteral("PostScript not written: cannot start %1 (%2)")
                        .arg(QString::fromLatin1(converter()), conv.errorString()));
    if (!conv.waitForFinished(kConverterTimeoutMs)) {
        conv.kill();
        conv.waitForFinished();
        return fail(QStringLiteral("PostScript not written: %1 did not finish").arg(QString::fromLatin1(converter())));
    }
    const QByteArray ps = conv.readAllStandardOutput();
    if (conv.exitStatus() != QProcess::NormalExit || conv.exitCode() != 0) {
        QString reason = QString::fromLocal8Bit(conv.readAllStandardError()).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (reason.isEmpty())
            reason = conv.exitStatus() == QProcess::NormalExit
                         ? QStringLiteral("exit status %1").arg(conv.exitCode())
                         : QStringLiteral("crashed");
        return fail(QStringLiteral("PostScript not written: %1 failed: %2").arg(QString::fromLatin1(converter()), reason));
    }
    if (ps.isEmpty())
        return fail(QStringLiteral("PostScript not written: %1 gave no output").arg(QString::fromLatin1(converter())));
    if (out_->write(ps) != ps.size())
        return fail(QStringLiteral("PostScript not written: %1").arg(out_->errorString()));
    if (!out_->commit())
        return fail(QStringLiteral("PostScript not written: %1").arg(out_->errorString()));
    out_.reset();
    return true;
}

} // namespace psout
