/*
 * Keeps a viewer's installation paths in file-level strings and builds its documentation and help
 * locations from them. setRootPaths() has to run first: until then the root is empty, and a
 * relative documentation directory would come out directly below "/".
 */
#include "ViewerTexts.h"

#include <QDir>

namespace {

const QString USER_HOME_PATH = QDir::homePath();
QString KELV0_ROOT_PATH;
QString KELV0_SEARCH_HELP_PATH;

} // namespace

QString userHomePath() { return USER_HOME_PATH; }
QString rootPath() { return KELV0_ROOT_PATH; }
QString searchHelpPath() { return KELV0_SEARCH_HELP_PATH; }

QString rootPathFor(const QString &executableDir)
{
    QString root = executableDir;
    // The match need not end the path: "/opt/x/bin64" becomes "/opt/x64".
    const int i = root.lastIndexOf(QLatin1String("/bin"));
    if (i >= 0)
        root.remove(i, 4);
    return root;
}

QString documentationPath()
{
    const QString dir = QStringLiteral(RAVLIN_INSTALL_DOCDIR);
    return QDir::isAbsolutePath(dir) ? dir : rootPath() + QLatin1Char('/') + dir;
}

QString aboutPackageParagraph()
{
    // The path is escaped because it lands in HTML, where "&" or "<" would be read as markup.
    return QStringLiteral("<p>It belongs to the Ravlin package for the inversion of long-period surface-wave "
                          "spectra. Its documentation, README.md with the pictures it shows, is installed in "
                          "<tt>%1</tt>.")
        .arg(documentationPath().toHtmlEscaped());
}

QString helpPathFor(const QString &root) { return QStringLiteral("file://") + root + QStringLiteral("/doc"); }

void setRootPaths(const QString &executableDir)
{
    KELV0_ROOT_PATH = rootPathFor(executableDir);
    KELV0_SEARCH_HELP_PATH = helpPathFor(KELV0_ROOT_PATH);
}
