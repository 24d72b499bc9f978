// Fixed texts and paths of a viewer.
#pragma once

#include <QString>

// The window caption; each viewer defines it.
QString mainWindowCaption();

// The user's home directory, taken when the program is loaded.
QString userHomePath();
// The installation root and the help location; empty until setRootPaths.
QString rootPath();
QString searchHelpPath();

// Root path of an executable directory: the directory with the last
// occurrence of "/bin" removed ("/opt/x/bin" -> "/opt/x"); a directory
// without "/bin" is returned unchanged.
QString rootPathFor(const QString &executableDir);
// The folder the package's documentation (README.md and the pictures it
// shows) is installed in: the installation's documentation directory below
// rootPath(), or that directory itself when it is an absolute path.
QString documentationPath();
// The closing paragraph of both viewers' About boxes: the package they
// belong to and the folder of its documentation (documentationPath()).
QString aboutPackageParagraph();
// "file://" + root + "/doc".
QString helpPathFor(const QString &root);
// Sets rootPath() and searchHelpPath() from the executable's directory.
void setRootPaths(const QString &executableDir);
