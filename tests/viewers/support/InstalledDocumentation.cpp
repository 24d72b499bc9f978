/*
 * Checks the installed documentation from end to end. installDocumentation runs CMake's install
 * step for the Documentation component, namedFolder extracts the path from an About text, and
 * documentationProblems compares that folder with the source tree. The installation must come
 * first, since the comparison only reads.
 */
#include "InstalledDocumentation.h"

#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <regex>

std::string installDocumentation(const std::string &prefix)
{
    QProcess cmake;
    // Merges error output into standard output, so that readAll below returns CMake's error
    // messages too.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(RAVLIN_CMAKE_COMMAND),
                {"--install", RAVLIN_BUILD_DIR, "--prefix", QString::fromStdString(prefix), "--component",
                 "Documentation"});
    // Also false when the program could not be started at all; errorString then tells that apart
    // from the two-minute timeout.
    if (!cmake.waitForFinished(120000))
        return "cmake --install did not finish: " + cmake.errorString().toStdString();
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return "cmake --install failed: " + cmake.readAll().toStdString();
    return "";
}

QString namedFolder(const QString &aboutText)
{
    // The lazy match stops at the first closing tag, so with several <tt> elements only the first
    // one counts.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<tt>(.*?)</tt>")).match(aboutText);
    return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText() : QString();
}

std::vector<std::string> documentationProblems(const std::string &folder)
{
    std::vector<std::string> problems;
    const std::string source = RAVLIN_SOURCE_DIR;
    const std::string readme = ravtest::readFile(source + "/README.md");
    if (!ravtest::fileExists(folder + "/README.md"))
        problems.push_back("no README.md in " + folder);
    else if (ravtest::readFile(folder + "/README.md") != readme)
        problems.push_back(folder + "/README.md differs from the sources' README.md");
    // Captures the path alone: "](docs/a.png)" yields "docs/a.png". Links outside docs/ or with
    // another ending are passed over.
    const std::regex picture(R"(\]\((docs/[^)\s]+\.png)\))");
    int pictures = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator(); ++it) {
        ++pictures;
        const std::string name = (*it)[1];
        if (!ravtest::fileExists(folder + "/" + name))
            problems.push_back("picture " + name + " missing in " + folder);
        else if (ravtest::readFile(folder + "/" + name) != ravtest::readFile(source + "/" + name))
            problems.push_back("picture " + name + " differs from the sources'");
    }
    // Without this, a README whose links no longer fit the pattern would pass with no picture
    // compared.
    if (pictures == 0)
        problems.push_back("README.md shows no pictures from docs/");
    return problems;
}
