#pragma once
#include <functional>
#include <optional>

#include <QStatusBar>
#include <QTimer>


class QLabel;
class QProgressBar;

namespace velmora {

// The strip at the foot of the window that says, in words, what the last
// command did, and how far long work has come. Each message stays a few
// seconds; screen readers hear it as the status bar's new name.
class TStatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusLine(QWidget* parent);

    // How long a message stays.
    static constexpr int ShownFor = 8000;

    void Say(const QString& text);
    // "Saved NAME (SIZE) in FOLDER", the folder's name a link that opens it
    // in the desktop's file manager.
    void SaySaved(const QString& file);
    // Shows `label` with a bar that follows how far the work has come, 0 to
    // 1 (below 0 when it cannot tell), until `fraction` gives none.
    void Follow(const QString& label, std::function<std::optional<double>()> fraction);
    // Ends that before the work is over, as when what it follows goes.
    void EndFollowing();
    QString Text() const;
    // Says, for as long as it holds, that the dark twin is on show.
    void ShowDark(bool dark);

private:
    void Show(const QString& plain, const QString& rich);
    void Update();

    QLabel* text_;
    QProgressBar* bar_;
    QLabel* dark_;
    std::function<std::optional<double>()> fraction_;
    QString label_;
    QTimer clear_, poll_;
};

// A folder as a person reads it: the home folder as "~".
QString ShortFolderName(const QString& folder);

// A file's size as the window shows it: "12 KB", "1.2 MB".
QString ShownSize(qint64 bytes);

}  // namespace velmora
