#pragma once
#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace velmora {

// One window of the user's opens the files that later starts are given: the
// first listens on a socket in the user's runtime folder, and a later start
// hands its files over and ends. Nothing is shared where the desktop gives
// no runtime folder ($XDG_RUNTIME_DIR), which only the user may enter.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket's path; empty without a runtime folder.
    static QString SocketPath();

    // Gives the files, as absolute paths, to the window already running;
    // true once it has taken them. False at once when none listens, and
    // after `patience` milliseconds when one listens but does not answer.
    static bool HandOver(const QStringList& files, int patience = 5000);

    // Listens for later starts, each of which brings files.
    bool Listen();

signals:
    void FilesArrived(const QStringList& files);

private:
    void Take(class QLocalSocket* socket);

    QLocalServer server_;
};

}  // namespace velmora
