#pragma once
#include <QString>

namespace velmora {

// The working files, side by side: the test page refers to the texture by its
// bare name.
inline const QString WorkingTextureName = QStringLiteral("zel_bg.bmp");
inline const QString WorkingPageName = QStringLiteral("zel.htm");

// Makes a folder of this run's own inside the user's temporary folder, open
// to the user alone (mode 0700), and returns it with a trailing separator.
// Fixed names straight in the shared folder would let another user plant a
// link there, and two running copies would overwrite each other's files.
QString MakeWorkingFolder();

// Deletes the two working files and then the folder; whatever cannot be
// deleted stays behind silently.
void RemoveWorkingFolder(const QString& folder);

}  // namespace velmora
