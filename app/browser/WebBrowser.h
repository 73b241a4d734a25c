// The browser pages: the browser control (here) with the page it shows, the
// scheme that serves a page its own folder and nothing else, the guard over
// what a page may load, the line that says what a page did and was refused,
// the shared drawing context, the line naming the picture kept current, the
// user's pictures the texture replaced, and the contrast label.
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWebEngineView>

#include "PageFolders.h"
#include "PageGuard.h"

class QLabel;
class QWebEngineProfile;

namespace velmora {

class TPageLine;
class TWebPage;

// The browser of a test page: a page of ours or of the user's, in
// Windows-1251 without a declared character set, served from its own folder
// under an origin of its own (TPageFolders), in a profile of its own that
// keeps nothing. A page that cannot be opened, or none yet, shows the
// placeholder's words instead. The line above says what the page was
// refused and offers what the user may allow; it also takes the page's
// message boxes. A page that keeps opening them, stops answering or dies is
// stopped, and the line offers to load it again.
//
// It makes its page, and the first page of the program starts the browser
// engine with its helper processes, only when a page is first loaded or its
// settings are asked for. Until then it is a bare widget that draws nothing:
// the two browser pages cost nothing while they are not used.
class TWebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    // The line and the placeholder are made beside the browser, in `parent`,
    // for its layout to place.
    explicit TWebBrowser(QWidget* parent);
    ~TWebBrowser() override;

    // Loads the page from its file as it is now, pictures included: nothing
    // comes from a cache or goes into one, and no history is kept.
    void Navigate2(const QString& fileName);
    // The page's file; empty before the first.
    const QString& PageFile() const { return pageFile_; }
    // The file an address of the page stands for; empty for none of its files.
    static QString FileOf(const QUrl& url) { return TPageFolders::FileOf(url); }

    // The settings of the page on show, with which every page is made;
    // asking for them makes the browser's page.
    QWebEngineSettings* settings();

    TPageLine* const Line;
    QLabel* const Placeholder;
    // Reloads the page with its scripts off, or on again.
    QAction* const StopScriptsCommand;

    // The commands of the window's page that holds the browser, which its
    // menu lists after its own.
    QList<QAction*> Commands;

    // Message boxes a page may ask for before its scripts are stopped.
    static constexpr int MessageLimit = 3;

signals:
    // The user asked for this HTML file to be shown (dropped on the browser).
    void PageDropped(const QString& fileName);
    // The page could not be opened: the placeholder says why.
    void Unavailable();

protected:
    // The view's own handlers would make a page of their own; without one
    // there is nothing to show or hide.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Only what works in a page shown from a file: going back and forward
    // where there is somewhere to go, reloading, copying, selecting all.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakePage();
    void NewPage();
    void Show(TWebPage* page);
    void ShowPlaceholder(const QString& text);
    void LoadPage();
    void Refused(const TRefusedFile& file);
    void ScriptMessage(const QString& text);
    void LinkOut(const QUrl& url);
    void Say(const QString& text);
    void StopScripts(bool stopped);
    void PageEnded();
    void Ping();

    QWebEngineProfile* profile_ = nullptr;
    TWebPage* page_ = nullptr;   // the page last loaded
    TWebPage* shown_ = nullptr;  // the page on the view: the one before it while that loads
    TPageFolders folders_;
    TPageGuard guard_;
    bool waiting_ = false;  // the wait cursor is up until the first page is in
    QString pageFile_;
    QStringList refused_;  // since the page was loaded, as named on the line
    int messages_ = 0;     // message boxes since the page was loaded
    // Whether the page answers: a script of ours runs beside its own now and
    // then, and an answer that does not come in time means it is stuck.
    QTimer watch_;
    QElapsedTimer asked_;
    bool answered_ = true;
};

}  // namespace velmora
