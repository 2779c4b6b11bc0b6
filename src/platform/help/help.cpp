#include "platform/help/help.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "platform/launcher/launcher.h"

namespace qbk {

namespace {

constexpr const char* kHelpTitle = "QBK VANTA Help";

class HelpWindow : public QWidget {
public:
    HelpWindow() {
        setObjectName("HelpWindow");
        setWindowTitle(kHelpTitle);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* bar = new QToolBar(this);
        browser_ = new QTextBrowser(this);
        browser_->setObjectName("HelpBrowser");
        // Pages of the help are followed here; any other address goes to the desktop's opener,
        // started as every program the program starts is.
        browser_->setOpenLinks(false);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl url = browser_->source().resolved(link);
            if (url.isLocalFile() || url.scheme() == QLatin1String("qrc"))
                browser_->setSource(url);
            else
                OpenWithDesktop(url);
        });
        QAction* contents = bar->addAction("Contents");
        QAction* back = bar->addAction("Back");
        QAction* forward = bar->addAction("Forward");
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(contents, &QAction::triggered, this, [this] { openContents(); });
        connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
        connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar);
        layout->addWidget(browser_);
        resize(720, 560);
    }

    void open(const QString& file) {
        file_ = file;
        openContents();
    }

private:
    void openContents() {
        QUrl url = QUrl::fromLocalFile(file_);
        url.setFragment("contents");
        browser_->setSource(url);
    }

    QTextBrowser* browser_ = nullptr;
    QString file_;
};

QPointer<HelpWindow> g_window;
// Not owned: whoever installs an object keeps it alive until it is replaced.
HelpSystem* g_help = nullptr;

}  // namespace

QString HelpFileMissingText(const QString& helpFile) {
    return QString("Cannot find the help file %1.").arg(helpFile);
}

void HelpWindowSystem::showContents(const QString& helpFile) {
    const QFileInfo info(helpFile);
    // A folder fails isFile() too. A window that is already open keeps its page.
    if (!info.isFile() || !info.isReadable()) {
        AppDialogs().message(toStd(HelpFileMissingText(helpFile)), kHelpTitle, MsgIcon::Exclamation);
        return;
    }
    if (!g_window) g_window = new HelpWindow();
    g_window->open(info.absoluteFilePath());
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

HelpSystem& AppHelp() {
    static HelpWindowSystem real;
    return g_help ? *g_help : real;
}

void SetAppHelp(HelpSystem* help) { g_help = help; }

}  // namespace qbk
