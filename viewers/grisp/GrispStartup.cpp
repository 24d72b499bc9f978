/*
 * Decides from the arguments and the names in the data directory whether grisp can run. The checks
 * go from cheap to specific, and each one returns through fail() at once, so later steps can rely
 * on the earlier ones: the arguments exist before they are indexed, and the directory exists
 * before it is listed. The name test is shared by both modes and yields one flag per locator,
 * which the caller turns into a message.
 */
#include "GrispStartup.h"

#include "GrispTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

StartupCheck fail(const QString &text, QMessageBox::StandardButton button = QMessageBox::Close)
{
    StartupCheck c;
    c.ok = false;
    c.text = text;
    c.button = button;
    return c;
}

// Which of `locators` occur in the lower-cased "/" + name of some file.
// The names alone are tested, not the directory's own path, so a
// directory reached through a hidden parent or "..", or one whose path
// holds a locator, is judged by its files.
QList<bool> locatorsSeen(const QStringList &files, const QStringList &locators)
{
    // One flag per locator at the same index, so callers may index the result by locator position
    // even when there are no files.
    QList<bool> seen;
    for (int i = 0; i < locators.size(); ++i)
        seen << false;
    for (const QString &name : files) {
        const QString path = QStringLiteral("/") + name.toLower();
        // A listed name holds no slash, so "/." can match just a leading dot: "/.a_obs" is passed
        // over, "/a.b_obs" is not.
        if (path.contains(QLatin1String("/.")))
            continue;
        for (int i = 0; i < locators.size(); ++i)
            if (path.contains(locators[i]))
                seen[i] = true;
    }
    return seen;
}

} // namespace

StartupCheck checkGrispStartup(const QStringList &args)
{
    if (args.size() < 4)
        return fail(grispUsage(), QMessageBox::Ok);
    const QString dir = args[1];
    const QString mode = args[2];
    if (!QFileInfo(dir).isDir())
        return fail(QStringLiteral("Directory '%1' does not exist").arg(dir));
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::NoSymLinks);
    const bool first = mode.contains(QLatin1String("first"));
    const bool second = mode.contains(QLatin1String("second"));
    if (!first && !second)
        return fail(QStringLiteral("Second argument must be first or second."));

    const QString noMaterials = QStringLiteral("Directory '%1' does not contain drawing marerials").arg(dir);
    if (first) {
        if (files.isEmpty())
            return fail(noMaterials);
        const QList<bool> seen = locatorsSeen(files, {QStringLiteral("_obs"), QStringLiteral("_cal")});
        if (!seen[0] && !seen[1])
            return fail(noMaterials);
        if (!seen[0])
            return fail(QStringLiteral("Directory '%1' does not contain observed data for drawing").arg(dir));
        if (!seen[1])
            return fail(QStringLiteral("Directory '%1' does not contain synthetic data for drawing").arg(dir));
    }
    if (second) {
        // The split leaves three locators, which the fixed indices 0 to 2 below depend on.
        const QStringList locators = secondMomentLocatorFileName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (files.isEmpty())
            return fail(noMaterials);
        const QList<bool> seen = locatorsSeen(files, locators);
        // Nothing found at all gets the general message; a partial set names the first missing
        // locator in list order.
        if (!seen[0] && !seen[1] && !seen[2])
            return fail(noMaterials);
        for (int i = 0; i < 3; ++i)
            if (!seen[i])
                return fail(QStringLiteral("Directory '%1' does not contain %2 data for drawing").arg(dir, locators[i]));
    }
    return StartupCheck();
}
