// A ViewerUi that shows nothing: it records every interaction and answers
// from a script (file names in order, overwrite answers in order, the
// print dialog's answer).  Unscripted questions answer No, unscripted file
// dialogs and print dialogs cancel.
#pragma once

#include "ViewerUi.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct UiCall {
    enum Kind { Message, Overwrite, SaveFile, PrintDialog, About, PlainBox, AboutQt };
    Kind kind = Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    bool hasParent = false;
    QString directory, filter; // save-file dialog
    bool picture = false;      // plain box shows a picture
    bool portrait = false;     // print dialog: the printer's orientation
    // Print dialog: title = document name, text = creator.
};

class ScriptedViewerUi : public ViewerUi {
public:
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButton button) override;
    bool askOverwrite(QWidget *parent, const QString &title, const QString &text) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    bool printDialog(QPrinter &printer) override;
    void about(QWidget *parent, const QString &title, const QString &text) override;
    void plainBox(const QString &title, const QString &text, const QPixmap &picture, const QIcon &windowIcon) override;
    void aboutQt() override;

    std::vector<UiCall> calls;
    QStringList fileNames;
    QList<bool> overwriteAnswers;
    bool acceptPrint = false;
};
