#pragma once
#include <cstddef>
#include <functional>

#include <QString>

#include "platform/Progress.h"

class QWidget;

namespace velmora {

// Runs work that may take a while on a thread of its own. Meanwhile the window
// keeps repainting but no input reaches any handler, so events are still
// handled one at a time; after half a second a progress dialog, modal to the
// window, shows how far the work has come. Whatever the work throws is
// thrown again here, on the window's thread.
void RunLongWork(QWidget* window, const QString& label, const std::function<void(Progress&)>& work);

// Work on a texture of this many pixels runs through RunLongWork; smaller
// work is done at once, since it ends long before any dialog would show.
void RunTextureWork(QWidget* window, const QString& label, std::size_t pixels,
                    const std::function<void(Progress&)>& work);

// Whether RunLongWork is running: the window must not paint what the work is
// changing, nor close under it.
bool LongWorkRunning();

}  // namespace velmora
