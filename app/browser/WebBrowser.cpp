#include "WebBrowser.h"

#include <signal.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include "BrowserEngine.h"
#include "PageLine.h"
#include "WebPage.h"

namespace velmora {
namespace {

// How often the page is asked whether it answers, and how long it may take.
constexpr int WatchInterval = 1000;
constexpr int AnswerTime = 5000;

// The HTML file a drag brings, if it brings one.
QString DroppedPage(const QMimeData* data)
{
    if (!data || data->urls().isEmpty() || !data->urls().front().isLocalFile())
        return {};
    const QString file = data->urls().front().toLocalFile();
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == u"htm" || suffix == u"html" || suffix == u"shtml" ? file : QString();
}

}  // namespace

TWebBrowser::TWebBrowser(QWidget* parent)
    : QWebEngineView(parent), Line(new TPageLine(parent)), Placeholder(new QLabel(parent)),
      StopScriptsCommand(new QAction(tr("Stop Scripts"), this))
{
    setAcceptDrops(false);  // the view's handlers of a drop need the page
    Placeholder->setObjectName(QStringLiteral("Placeholder"));
    Placeholder->setAlignment(Qt::AlignCenter);
    Placeholder->setWordWrap(true);
    Placeholder->setMargin(24);
    Placeholder->setAcceptDrops(true);
    Placeholder->installEventFilter(this);
    Placeholder->hide();
    StopScriptsCommand->setCheckable(true);
    connect(StopScriptsCommand, &QAction::triggered, this, [this](bool stopped) { StopScripts(stopped); });
    // The page just loaded stays the only entry: there is nothing to go back to.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        history()->clear();
        if (waiting_) {
            waiting_ = false;
            QGuiApplication::restoreOverrideCursor();
        }
    });
    connect(&watch_, &QTimer::timeout, this, &TWebBrowser::Ping);
}

TWebBrowser::~TWebBrowser()
{
    if (waiting_)
        QGuiApplication::restoreOverrideCursor();
    // The pages go before the profile they live in.
    qDeleteAll(findChildren<TWebPage*>(Qt::FindDirectChildrenOnly));
}

void TWebBrowser::Navigate2(const QString& fileName)
{
    if (!page_) {
        // Starting the engine holds up the window for a moment.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waiting_ = true;
        MakePage();
    }
    // Another page runs its scripts again.
    if (fileName != pageFile_)
        StopScriptsCommand->setChecked(false);
    pageFile_ = fileName;
    const QFileInfo file(fileName);
    if (!file.isFile() || !file.isReadable()) {
        Line->Clear();
        ShowPlaceholder(tr("Cannot open %1: %2.")
                            .arg(file.fileName(), file.exists() ? tr("it is not a file you may read")
                                                                : tr("there is no such file")));
        if (waiting_) {
            waiting_ = false;
            QGuiApplication::restoreOverrideCursor();
        }
        emit Unavailable();
        return;
    }
    Placeholder->hide();
    show();
    LoadPage();
}

QWebEngineSettings* TWebBrowser::settings()
{
    MakePage();
    return page_->settings();
}

void TWebBrowser::ShowPlaceholder(const QString& text)
{
    Placeholder->setText(text);
    hide();
    Placeholder->show();
}

// Every load has a page of its own, in a process of its own: nothing of an
// earlier page, its pictures or its memory, is kept.
void TWebBrowser::LoadPage()
{
    Line->Clear();
    refused_.clear();
    messages_ = 0;
    answered_ = true;
    NewPage();
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !StopScriptsCommand->isChecked());
    page_->load(folders_.UrlOf(pageFile_));
}

void TWebBrowser::NewPage()
{
    // A page still loading, never shown, gives way to the new one.
    if (page_ && page_ != shown_) {
        page_->disconnect(this);
        page_->deleteLater();
    }
    page_ = new TWebPage(profile_, this);
    connect(page_, &TWebPage::Refused, this, [this](const QString& what) { Say(tr("Refused %1").arg(what)); });
    connect(page_, &TWebPage::LinkOut, this, &TWebBrowser::LinkOut);
    connect(page_, &TWebPage::ScriptMessage, this, &TWebBrowser::ScriptMessage);
    connect(page_, &QWebEnginePage::loadStarted, this, [this, page = page_] {
        answered_ = true;
        // The view tells only of the page it shows.
        if (page != shown_)
            emit loadStarted();
        else if (QWidget* surface = focusProxy())
            surface->installEventFilter(this);
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this, page = page_](QWebEnginePage::RenderProcessTerminationStatus status) {
                // A page that died loading is never shown: the one before stays.
                if (page != shown_)
                    disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
                if (status != QWebEnginePage::NormalTerminationStatus)
                    PageEnded();
            });
    if (!shown_)
        return Show(page_);
    // The page on show stays until the next one has loaded, so that the view
    // never goes bare while a large picture is read.
    connect(page_, &QWebEnginePage::loadFinished, this, [this, page = page_](bool loaded) {
        if (page == shown_)
            return;
        Show(page);
        emit loadFinished(loaded);
    });
}

void TWebBrowser::Show(TWebPage* page)
{
    TWebPage* const earlier = std::exchange(shown_, page);
    setPage(page);
    // The view draws the page through a widget of its own, which takes the drops.
    if (QWidget* surface = focusProxy())
        surface->installEventFilter(this);
    if (earlier) {
        earlier->disconnect(this);
        earlier->deleteLater();
    }
}

void TWebBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    if (!page_ || !request)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWebEnginePage::WebAction step : {QWebEnginePage::Back, QWebEnginePage::Forward})
        if (pageAction(step)->isEnabled())
            menu->addAction(pageAction(step));
    menu->addAction(pageAction(QWebEnginePage::Reload));
    menu->addAction(StopScriptsCommand);
    menu->addSeparator();
    QAction* copy = menu->addAction(pageAction(QWebEnginePage::Copy)->text(), this,
                                    [this] { triggerPageAction(QWebEnginePage::Copy); });
    copy->setEnabled(request->editFlags().testFlag(QWebEngineContextMenuRequest::CanCopy));
    menu->addAction(pageAction(QWebEnginePage::SelectAll));
    menu->addSeparator();
    menu->addActions(Commands);
    menu->popup(event->globalPos());
}

void TWebBrowser::showEvent(QShowEvent* event)
{
    if (page_)
        QWebEngineView::showEvent(event);
    else
        QWidget::showEvent(event);
    if (page_)
        watch_.start(WatchInterval);
}

void TWebBrowser::hideEvent(QHideEvent* event)
{
    watch_.stop();
    if (page_)
        QWebEngineView::hideEvent(event);
    else
        QWidget::hideEvent(event);
}

// Drops of an HTML file open it, where that is asked for; the page itself
// gets no drop from outside the program, and with it no file from outside
// its folder. A drag within the page is the page's own.
bool TWebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWebEngineView::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    if (watched != Placeholder && drop->source())
        return QWebEngineView::eventFilter(watched, event);
    const QString dropped =
        isSignalConnected(QMetaMethod::fromSignal(&TWebBrowser::PageDropped)) ? DroppedPage(drop->mimeData()) : QString();
    if (dropped.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(this, [this, dropped] { emit PageDropped(dropped); }, Qt::QueuedConnection);
    return true;
}

// The view makes its page on first use; the first page of the program
// starts the engine.
void TWebBrowser::MakePage()
{
    if (profile_)
        return;
    profile_ = new QWebEngineProfile(this);  // off the record: nothing is kept
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    profile_->installUrlSchemeHandler(PageScheme.toLatin1(), &folders_);
    profile_->setUrlRequestInterceptor(&guard_);
    connect(profile_, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* download) {
        download->cancel();
        Say(tr("Refused the page's download of %1").arg(download->downloadFileName()));
    });
    connect(&folders_, &TPageFolders::Refused, this, &TWebBrowser::Refused);
    NewPage();
    setAcceptDrops(true);
    if (isVisible())
        watch_.start(WatchInterval);
}

void TWebBrowser::Refused(const TRefusedFile& file)
{
    const QString name = QDir(file.PageFolder).relativeFilePath(file.Path);
    if (!refused_.contains(name))
        refused_.append(name);
    const QString more = refused_.size() > 1 ? tr(" and %1 more").arg(refused_.size() - 1) : QString();
    QList<TPageLine::Action> actions;
    if (!file.Holding.isEmpty())
        actions.append({QStringLiteral("AllowFolderButton"), tr("Allow %1").arg(file.Holding),
                        [this, file] {
                            folders_.Widen(file.PageFolder, file.Holding);
                            LoadPage();
                        }});
    Line->Say(tr("Refused %1%2: %3").arg(refused_.front(), more, file.Reason), actions);
}

void TWebBrowser::ScriptMessage(const QString& text)
{
    constexpr int Longest = 200;
    if (++messages_ <= MessageLimit) {
        Say(tr("The page says: %1").arg(text.size() > Longest ? text.left(Longest) + QChar(0x2026) : text));
        return;
    }
    if (messages_ == MessageLimit + 1)
        QMetaObject::invokeMethod(this, [this] {
            StopScripts(true);
            Line->Say(tr("The page kept opening message boxes: its scripts are stopped."),
                      {{QStringLiteral("RunScriptsButton"), tr("Run Scripts"), [this] { StopScripts(false); }}});
        }, Qt::QueuedConnection);
}

void TWebBrowser::LinkOut(const QUrl& url)
{
    Line->Say(tr("The page leads to %1, outside its files.").arg(url.toDisplayString()),
              {{QStringLiteral("OpenLinkButton"), tr("Open in Your Browser"),
                [this, url] {
                    Line->Clear();
                    QDesktopServices::openUrl(url);
                }}});
}

void TWebBrowser::Say(const QString& text)
{
    Line->Say(text);
}

// The page's process ends first, so that a page stuck in its scripts, or in
// a loop of message boxes, lets go; it comes back with the scripts as asked.
void TWebBrowser::StopScripts(bool stopped)
{
    StopScriptsCommand->setChecked(stopped);
    if (!page_ || pageFile_.isEmpty())
        return;
    page_->disconnect(this);
    if (const qint64 process = page_->renderProcessPid(); process > 0)
        ::kill(static_cast<pid_t>(process), SIGKILL);
    LoadPage();
}

void TWebBrowser::PageEnded()
{
    Line->Say(tr("The page stopped: it failed or ran out of memory."),
              {{QStringLiteral("ReloadButton"), tr("Reload"), [this] { LoadPage(); }}});
}

void TWebBrowser::Ping()
{
    if (pageFile_.isEmpty() || !isVisible() || StopScriptsCommand->isChecked())
        return;
    if (!answered_) {
        const QString notResponding = tr("The page is not responding.");
        if (asked_.elapsed() >= AnswerTime && Line->Text() != notResponding)
            Line->Say(notResponding,
                      {{QStringLiteral("StopScriptsButton"), tr("Stop Scripts"), [this] { StopScripts(true); }},
                       {QStringLiteral("ReloadButton"), tr("Reload"), [this] { StopScripts(false); }}});
        return;
    }
    answered_ = false;
    asked_.start();
    QPointer<TWebBrowser> self(this);
    const QWebEnginePage* asking = page_;
    page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [self, asking](const QVariant&) {
        if (self && self->page_ == asking)
            self->answered_ = true;
    });
}

}  // namespace velmora
