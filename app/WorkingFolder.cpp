#include "WorkingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <QDir>
#include <QFile>

namespace velmora {

QString MakeWorkingFolder()
{
    QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX"));
    if (!mkdtemp(path.data())) {
        const int error = errno;
        throw std::runtime_error("Cannot create folder " + path.toStdString() + ": " + std::strerror(error));
    }
    return QFile::decodeName(path) + QLatin1Char('/');
}

void RemoveWorkingFolder(const QString& folder)
{
    QFile::remove(folder + WorkingTextureName);
    QFile::remove(folder + WorkingPageName);
    QDir().rmdir(folder);
}

}  // namespace velmora
