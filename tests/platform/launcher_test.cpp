// Every program the program starts, whoever starts it, is started in one way: directly, with the
// program's environment but without its secrets. A stub program writes down what it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/docopener/doc_opener.h"
#include "platform/help/help.h"
#include "platform/launcher/child_environment.h"
#include "platform/launcher/launcher.h"
#include "platform/sysinfo/sysinfo.h"

namespace qbk::test {
namespace {

// Variables the program holds while a child starts: its secrets, and some that are no secret.
const char* const kSecrets[][2] = {
    {"QBKVANTA_DB_PASSWORD", "s3cret-pw"},
    {"QBKVANTA_ODBC_PASSWORD_2", "an0ther"},
    {"QBKVANTA_PASSWORDS", "both"},
    {"qbkvanta_db_password", "lower-case"},
    {"PGPASSWORD", "pg-s3cret"},
    {"PGPASSFILE", "/home/sales/.pgpass-of-the-program"},
};
const char* const kKept[][2] = {
    {"QBKVANTA_INSTALL_SETTINGS", "/opt/qbkvanta/QBKVANTA.ini"},
    {"QBK_TEST_MARKER", "kept"},
    {"PGPASSWORD_NOT_OURS", "left alone"},
};

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        record_ = tmp_.filePath(QStringLiteral("record.txt"));
        qputenv("QBK_LAUNCH_RECORD", QFile::encodeName(record_));
        for (const auto& v : kSecrets) qputenv(v[0], v[1]);
        for (const auto& v : kKept) qputenv(v[0], v[1]);
        // The desktop's opener found on the PATH is the stub too.
        QDir(tmp_.path()).mkpath(QStringLiteral("bin"));
        ASSERT_TRUE(QFile::link(QStringLiteral(QBK_ENV_STUB), tmp_.filePath(QStringLiteral("bin/xdg-open"))));
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tmp_.filePath(QStringLiteral("bin"))) + ":" + path_);
    }
    void TearDown() override {
        for (const auto& v : kSecrets) qunsetenv(v[0]);
        for (const auto& v : kKept) qunsetenv(v[0]);
        qunsetenv("QBK_LAUNCH_RECORD");
        qputenv("PATH", path_);
    }

    // What the stub wrote, once it has ended ("arg ..." and "env ..." lines).
    QStringList Record() {
        QDeadlineTimer deadline(10000);
        QByteArray text;
        while (!deadline.hasExpired()) {
            QFile f(record_);
            if (f.open(QIODevice::ReadOnly)) text = f.readAll();
            if (text.endsWith("end\n")) break;
            QThread::msleep(20);
        }
        EXPECT_TRUE(text.endsWith("end\n")) << "the stub did not run";
        return QString::fromLocal8Bit(text).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tmp_;
    QString record_;
    QByteArray path_;
};

TEST_F(StartedProgram, NoWayOfStartingAProgramPassesOnTheProgramsSecrets) {
    const QString stub = QStringLiteral(QBK_ENV_STUB);
    const QString document = tmp_.filePath(QStringLiteral("Quotation 0012-04.docx"));
    struct Case {
        const char* who;
        std::function<bool()> start;
        QString argument;   // the one argument the program gets, if any
    } cases[] = {
        {"the coil-selection program", [&] {
             QString error;
             return DetachedLauncher().start(stub, {QStringLiteral("/quoteid=17")}, &error);
         }, QStringLiteral("/quoteid=17")},
        {"the system information tool", [&] { return sysinfo::DetachedProgramStarter().start(stub); }, QString()},
        {"the desktop's opener of a saved document", [&] { return OpenWithDesktop(QUrl::fromLocalFile(document)); },
         document},
        // A document saved under a relative HOME ("-h"): by its whole path, never as an option.
        {"the desktop's opener of a document below the current folder",
         [&] { return OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("-h/Documents/Quotation 0012-04.docx"))); },
         QDir::current().absoluteFilePath(QStringLiteral("-h/Documents/Quotation 0012-04.docx"))},
        {"the help window's link to an address outside the help", [&] {
             QFile page(tmp_.filePath(QStringLiteral("help.html")));
             if (!page.open(QIODevice::WriteOnly)) return false;
             page.write("<html><body><h1 id=\"contents\">Contents</h1><a href=\"https://example.org/a?b=c\">maker</a>"
                        "</body></html>");
             page.close();
             HelpWindowSystem().showContents(page.fileName());
             QTextBrowser* browser = nullptr;
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->objectName() == QLatin1String("HelpWindow")) browser = w->findChild<QTextBrowser*>("HelpBrowser");
             if (!browser) return false;
             const QUrl shown = browser->source();
             emit browser->anchorClicked(QUrl(QStringLiteral("https://example.org/a?b=c")));
             const bool stays = browser->source() == shown;   // the help page stays as it was
             browser->window()->close();
             return stays;
         }, QStringLiteral("https://example.org/a?b=c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        QFile::remove(record_);
        ASSERT_TRUE(c.start());
        const QStringList lines = Record();
        QStringList args, env;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("arg "))) args << l.mid(4);
            if (l.startsWith(QLatin1String("env "))) env << l.mid(4);
        }
        EXPECT_EQ(args, c.argument.isEmpty() ? QStringList() : QStringList{c.argument});
        for (const QString& e : env) {
            EXPECT_FALSE(IsSecretVariable(e.left(e.indexOf(u'=')))) << e.toStdString();
            for (const auto& v : kSecrets) EXPECT_FALSE(e.contains(QLatin1String(v[1]))) << e.toStdString();
        }
        for (const auto& v : kKept)
            EXPECT_TRUE(env.contains(QStringLiteral("%1=%2").arg(QLatin1String(v[0]), QLatin1String(v[1])))) << v[0];
    }
    // The program itself keeps them.
    for (const auto& v : kSecrets) EXPECT_EQ(qgetenv(v[0]), QByteArray(v[1]));
}

TEST_F(StartedProgram, APageOfTheHelpIsFollowedInTheHelpWindow) {
    QFile page(tmp_.filePath(QStringLiteral("help.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1 id=\"contents\">Contents</h1><a href=\"#costing\">Costing</a>"
               "<h2 id=\"costing\">Costing</h2></body></html>");
    page.close();
    HelpWindowSystem().showContents(page.fileName());
    QTextBrowser* browser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow")) browser = w->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    emit browser->anchorClicked(QUrl(QStringLiteral("#costing")));
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(page.fileName()).resolved(QUrl(QStringLiteral("#costing"))));
    browser->window()->close();
    EXPECT_FALSE(QFile::exists(record_));   // nothing was started
}

TEST(DocumentsFolder, UnderARelativeHomeIsAWholePath) {
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir empty;   // no user-dirs.dirs: the documents folder is the one below HOME
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(empty.path()));
    qputenv("HOME", "-h");
    const QString folder = DocumentsFolder();
    qputenv("HOME", home);
    if (config.isNull()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", config);
    EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(QDir::currentPath() + QStringLiteral("/-h"))) << folder.toStdString();
}

TEST(StartChildProgram, AProgramThatCannotStartSaysWhy) {
    QString reason;
    EXPECT_FALSE(StartChildProgram(QStringLiteral("/no/such/program"), {}, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

}  // namespace
}  // namespace qbk::test
