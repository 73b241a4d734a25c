#pragma once

namespace velmora {

// Qt WebEngine draws through an OpenGL context that it shares with the
// widgets. Qt makes that context while the application object is built,
// unless one is set up before: a good part of the start and tens of megabytes
// for a browser that may never be shown. So the entry sets one up before the
// application object, and the first browser page makes it.

// Before the application object.
void DeferSharedContext();

// Before the first browser page; a context made already stays.
void MakeSharedContext();

}  // namespace velmora
