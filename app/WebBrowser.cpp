#include "WebBrowser.h"

#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace velmora {

TWebBrowser::TWebBrowser(QWidget* parent) : QWebEngineView(parent)
{
    settings()->setDefaultTextEncoding(QStringLiteral("windows-1251"));
    page()->profile()->setHttpCacheType(QWebEngineProfile::NoCache);
    // The page just loaded stays the only entry: there is nothing to go back to.
    connect(this, &QWebEngineView::loadFinished, this, [this] { history()->clear(); });
}

void TWebBrowser::Navigate2(const QString& fileName)
{
    load(QUrl::fromLocalFile(fileName));
}

}  // namespace velmora
