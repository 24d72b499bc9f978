/*
 * Shows a viewer's questions and notices as modal Qt dialogs and turns the outcome into a plain
 * value: a button, a flag or a file name. The calls block until the user has answered, so callers
 * can act on the result in the next statement.
 */
#include "ViewerUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>

ViewerUi::~ViewerUi() = default;

QMessageBox::StandardButton QtViewerUi::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButton button)
{
    // A critical message ends the viewer; it is said on the standard error
    // stream too, for the program that started it and its log.
    if (icon == QMessageBox::Critical) {
        QString line = text;
        // Line breaks become blanks so that the message stays a single line in a log.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(line));
        // Flushed before the box opens, because exec() blocks until the user closes it.
        std::fflush(stderr);
    }
    QMessageBox box(icon, title, text, button, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool QtViewerUi::askOverwrite(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // The Return key therefore overwrites, while Escape or closing the box counts as No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtViewerUi::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

bool QtViewerUi::printDialog(QPrinter &printer)
{
    // Accepting the dialog stores the user's choices in the caller's printer, where the painting
    // code finds them.
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

void QtViewerUi::about(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::about(parent, title, text);
}

void QtViewerUi::plainBox(const QString &title, const QString &text, const QPixmap &picture, const QIcon &windowIcon)
{
    // With no button given, Qt adds an OK button itself.
    QMessageBox box(QMessageBox::NoIcon, title, text);
    if (!picture.isNull())
        box.setIconPixmap(picture);
    box.setWindowIcon(windowIcon);
    box.exec();
}

void QtViewerUi::aboutQt() { QApplication::aboutQt(); }
