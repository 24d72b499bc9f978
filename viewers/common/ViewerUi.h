// Every modal interaction of a viewer goes through this seam: message
// boxes, the overwrite question, the save-file dialog, the print dialog and
// the about boxes.  QtViewerUi shows the real Qt dialogs; tests answer them
// with a scripted implementation.
#pragma once

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QString>

class QPrinter;
class QWidget;

class ViewerUi {
public:
    virtual ~ViewerUi();

    // A message box with one button; returns the button that closed it.
    virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButton button) = 0;
    // A warning box with Yes (default) and No (escape); true for Yes.
    virtual bool askOverwrite(QWidget *parent, const QString &title, const QString &text) = 0;
    // The save-file dialog; an empty result means cancel.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // The print dialog on `printer` without parent; true when accepted.
    virtual bool printDialog(QPrinter &printer) = 0;
    // The application's about box.
    virtual void about(QWidget *parent, const QString &title, const QString &text) = 0;
    // A box without parent, icon type or explicit button, showing `picture`
    // (when not null) as its icon and `windowIcon` as its window icon.
    virtual void plainBox(const QString &title, const QString &text, const QPixmap &picture,
                          const QIcon &windowIcon) = 0;
    // Qt's own about box.
    virtual void aboutQt() = 0;
};

class QtViewerUi : public ViewerUi {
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
};
