#include "quotes/data/start_mode.h"

#include <QDir>

#include "common/qt/settings.h"
#include "quotes/data/db_error.h"
#include "quotes/data/db_settings.h"

namespace qbk {

namespace {

// However damaged the file, the message names a few problems and fits on the screen.
QString SettingsProblemsText(const QString& path, const QStringList& problems, const QString& consequence) {
    QStringList shown = problems.mid(0, kShownSettingsProblems);
    if (const qsizetype more = problems.size() - shown.size(); more > 0)
        shown << (more == 1 ? QStringLiteral("... and 1 more line.") : QStringLiteral("... and %1 more lines.").arg(more));
    return QStringLiteral("The installation settings %1 hold entries the program cannot use:\n\n%2\n\n%3")
        .arg(QDir::toNativeSeparators(path), shown.join(QLatin1Char('\n')), consequence);
}

}  // namespace

QString InstallSettingsProblemText(const QString& path, const QStringList& problems) {
    return SettingsProblemsText(path, problems,
                                QStringLiteral("QBK VANTA will run stand-alone. Correct the file and start it again."));
}

QString LeftOutSettingsText(const QString& path, const QStringList& problems) {
    return SettingsProblemsText(path, problems, QStringLiteral("These entries are left out. Correct the file to use them."));
}

QStringList UnusableInstallSettings() {
    QStringList problems = InstallSettingsProblems();
    problems += DbSettingsProblems(*InstallSettings());
    return problems;
}

bool DecideStandalone(Quote& quote, Dialogs& dialogs, const QStringList& leftOut) {
    // Settings the program cannot read as meant would take it to a database nobody chose.
    const QStringList problems = UnusableInstallSettings();
    if (!problems.isEmpty()) {
        dialogs.message(InstallSettingsProblemText(InstallSettingsPath(), problems + leftOut).toStdString(), kAppTitle,
                        MsgIcon::Exclamation);
        return true;
    }
    if (!leftOut.isEmpty())
        dialogs.message(LeftOutSettingsText(InstallSettingsPath(), leftOut).toStdString(), kAppTitle,
                        MsgIcon::Exclamation);
    try {
        const bool standalone = quote.Standalone();
        if (standalone && quote.standaloneProblem() != QuoteIdProblem::None)
            dialogs.message(quote.standaloneMessage().toStdString(), kAppTitle, MsgIcon::Exclamation);
        return standalone;
    } catch (const DbError& e) {
        dialogs.message(("The quotation could not be opened.\n\n" + e.text() + "\n\nQBK VANTA will run stand-alone.")
                            .toStdString(),
                        kAppTitle, MsgIcon::Exclamation);
        return true;
    }
}

}  // namespace qbk
