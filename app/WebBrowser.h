#pragma once
#include <QString>
#include <QWebEngineView>

namespace velmora {

// The browser of the two test pages. Their pages are files of ours or of the
// user's, in Windows-1251 without a declared character set.
class TWebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent);

    // Loads the page from its file as it is now, pictures included: nothing
    // comes from a cache or goes into one, and no history is kept.
    void Navigate2(const QString& fileName);
};

}  // namespace velmora
