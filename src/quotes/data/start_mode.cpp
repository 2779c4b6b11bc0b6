#include "quotes/data/start_mode.h"

#include <QDir>

#include "common/qt/settings.h"
#include "quotes/data/db_error.h"
#include "quotes/data/db_settings.h"

namespace qbk {

QString InstallSettingsProblemText(const QString& path, const QStringList& problems) {
    // However damaged the file, the message names a few problems and fits on the screen.
    QStringList shown = problems.mid(0, kShownSettingsProblems);
    if (const qsizetype more = problems.size() - shown.size(); more > 0)
        shown << (more == 1 ? QStringLiteral("... and 1 more line.") : QStringLiteral("... and %1 more lines.").arg(more));
    return QStringLiteral("The installation settings %1 hold entries the program cannot use:\n\n%2\n\n"
                          "QBK VANTA will run stand-alone. Correct the file and start it again.")
        .arg(QDir::toNativeSeparators(path), shown.join(QLatin1Char('\n')));
}

QStringList UnusableInstallSettings(const QStringList& otherProblems) {
    QStringList problems = InstallSettingsProblems();
    problems += DbSettingsProblems(*InstallSettings());
    return problems + otherProblems;
}

bool DecideStandalone(Quote& quote, Dialogs& dialogs, const QStringList& otherProblems) {
    // Settings the program cannot read as meant would take it to a database nobody chose.
    const QStringList problems = UnusableInstallSettings(otherProblems);
    if (!problems.isEmpty()) {
        dialogs.message(InstallSettingsProblemText(InstallSettingsPath(), problems).toStdString(), kAppTitle,
                        MsgIcon::Exclamation);
        return true;
    }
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
