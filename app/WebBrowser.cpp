#include "WebBrowser.h"

#include <QGuiApplication>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "SharedContext.h"

namespace velmora {

TWebBrowser::TWebBrowser(QWidget* parent) : QWebEngineView(parent)
{
    setAcceptDrops(false);  // the view's handlers of a drop need the page
    // The page just loaded stays the only entry: there is nothing to go back to.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        history()->clear();
        if (waiting_) {
            waiting_ = false;
            QGuiApplication::restoreOverrideCursor();
        }
    });
}

TWebBrowser::~TWebBrowser()
{
    if (waiting_)
        QGuiApplication::restoreOverrideCursor();
}

void TWebBrowser::Navigate2(const QString& fileName)
{
    if (!pageMade_) {
        // Starting the engine holds up the window, and the page shows only
        // once the window has been set up anew to draw it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        waiting_ = true;
        MakePage();
    }
    load(QUrl::fromLocalFile(fileName));
}

QWebEngineSettings* TWebBrowser::settings()
{
    MakePage();
    return QWebEngineView::settings();
}

void TWebBrowser::showEvent(QShowEvent* event)
{
    if (pageMade_)
        QWebEngineView::showEvent(event);
    else
        QWidget::showEvent(event);
}

void TWebBrowser::hideEvent(QHideEvent* event)
{
    if (pageMade_)
        QWebEngineView::hideEvent(event);
    else
        QWidget::hideEvent(event);
}

// The view makes its page on first use; the first page of the program
// starts the engine, which draws through the shared OpenGL context.
void TWebBrowser::MakePage()
{
    if (pageMade_)
        return;
    pageMade_ = true;
    MakeSharedContext();
    QWebEnginePage* made = page();
    made->settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    made->profile()->setHttpCacheType(QWebEngineProfile::NoCache);
    setAcceptDrops(true);
}

}  // namespace velmora
