#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

namespace velmora {

namespace {

// The message: each path's bytes followed by a NUL, and one more NUL at the
// end. The answer is one byte.
constexpr char Taken = '1';
// More than a file manager ever hands over at once.
constexpr qsizetype LongestMessage = 1 << 20;

}  // namespace

QString TSingleInstance::SocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        return {};
    return QDir(runtime).filePath(QStringLiteral("velmora.socket"));
}

bool TSingleInstance::HandOver(const QStringList& files, int patience)
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(patience))
        return false;
    QByteArray message;
    for (const QString& file : files)
        message += QFile::encodeName(QFileInfo(file).absoluteFilePath()) + '\0';
    message += '\0';
    socket.write(message);
    if (!socket.waitForBytesWritten(patience))
        return false;
    return socket.waitForReadyRead(patience) && socket.read(1) == QByteArray(1, Taken);
}

bool TSingleInstance::Listen()
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return false;
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a program that ended without closing it answers nobody.
    if (!server_.listen(path) && server_.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(path);
        server_.listen(path);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Take(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return server_.isListening();
}

// Reads the message once it is whole; one that grows beyond any real list
// of files is cut off.
void TSingleInstance::Take(QLocalSocket* socket)
{
    QByteArray message = socket->property("message").toByteArray() + socket->readAll();
    if (message.size() > LongestMessage) {
        socket->abort();
        return;
    }
    if (!message.endsWith(QByteArray(2, '\0')) && message != QByteArray(1, '\0')) {
        socket->setProperty("message", message);
        return;
    }
    QStringList files;
    for (const QByteArray& name : message.split('\0'))
        if (!name.isEmpty())
            files << QFile::decodeName(name);
    socket->write(QByteArray(1, Taken));
    socket->disconnectFromServer();
    emit FilesArrived(files);
}

}  // namespace velmora
