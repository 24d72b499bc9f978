/*
 * Stands in for the real dialogs, so that viewer code runs without a user. Each method appends one
 * UiCall to calls, in the order the viewer makes them, and returns at once; a test fills the
 * answers beforehand and reads calls afterwards. Fields that a kind of call does not set keep
 * their defaults.
 */
#include "ScriptedViewerUi.h"

#include <QPrinter>

QMessageBox::StandardButton ScriptedViewerUi::message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                      const QString &text, QMessageBox::StandardButton button)
{
    UiCall c;
    c.kind = UiCall::Message;
    c.icon = icon;
    c.title = title;
    c.text = text;
    c.button = button;
    c.hasParent = parent != nullptr;
    calls.push_back(c);
    // Answers with the very button the box offers, as if the user had pressed it.
    return button;
}

bool ScriptedViewerUi::askOverwrite(QWidget *parent, const QString &title, const QString &text)
{
    UiCall c;
    c.kind = UiCall::Overwrite;
    c.icon = QMessageBox::Warning;
    c.title = title;
    c.text = text;
    c.hasParent = parent != nullptr;
    calls.push_back(c);
    // Each answer is used up, so a second question gets the next one, and No once the list is
    // empty.
    return overwriteAnswers.isEmpty() ? false : overwriteAnswers.takeFirst();
}

QString ScriptedViewerUi::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                       const QString &filter)
{
    UiCall c;
    c.kind = UiCall::SaveFile;
    c.title = caption;
    c.directory = directory;
    c.filter = filter;
    c.hasParent = parent != nullptr;
    calls.push_back(c);
    // An empty name is what a cancelled file dialog returns.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedViewerUi::printDialog(QPrinter &printer)
{
    UiCall c;
    c.kind = UiCall::PrintDialog;
    c.title = printer.docName();
    c.text = printer.creator();
    c.portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    calls.push_back(c);
    // Unlike the two lists, this answer is not used up and holds for every print dialog until the
    // test changes it.
    return acceptPrint;
}

void ScriptedViewerUi::about(QWidget *parent, const QString &title, const QString &text)
{
    UiCall c;
    c.kind = UiCall::About;
    c.title = title;
    c.text = text;
    c.hasParent = parent != nullptr;
    calls.push_back(c);
}

// Notes only whether there is a picture, and ignores the icon.
void ScriptedViewerUi::plainBox(const QString &title, const QString &text, const QPixmap &picture, const QIcon &)
{
    UiCall c;
    c.kind = UiCall::PlainBox;
    c.title = title;
    c.text = text;
    c.picture = !picture.isNull();
    calls.push_back(c);
}

void ScriptedViewerUi::aboutQt() { UiCall c;
    c.kind = UiCall::AboutQt;
    calls.push_back(c); }
