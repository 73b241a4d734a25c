#include "SharedContext.h"

#include <QGuiApplication>
#include <QOpenGLContext>

// Exported by Qt GUI, with no public header: Qt WebEngine declares it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace velmora {

void DeferSharedContext()
{
    qt_gl_set_global_share_context(new QOpenGLContext);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Gone before the application's window system is.
    qAddPostRoutine([] {
        QOpenGLContext* context = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete context;
    });
}

void MakeSharedContext()
{
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (!context || context->isValid())
        return;
    context->setScreen(QGuiApplication::primaryScreen());
    context->create();
}

}  // namespace velmora
