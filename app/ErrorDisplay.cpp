#include "ErrorDisplay.h"

#include <exception>
#include <new>

#include <QApplication>
#include <QMessageBox>

#include "ErrorText.h"
#include "platform/Progress.h"
#include "platform/Stream.h"

namespace velmora {

namespace {

std::function<void(const QString&)>& Echo()
{
    static std::function<void(const QString&)> echo;
    return echo;
}

QString Sentence(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

}  // namespace

QString ErrorBoxText(const QString& message, const QString& reason)
{
    return reason.isEmpty() ? Sentence(message) : Sentence(message) + QLatin1Char('\n') + Sentence(reason);
}

void EchoErrors(std::function<void(const QString&)> echo)
{
    Echo() = std::move(echo);
}

void ShowErrorBox(const QString& message, const QString& reason)
{
    if (Echo())
        Echo()(Sentence(message));
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, ErrorBoxText(message, reason),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const WorkCancelled&) {
        // The user stopped it: nothing to report.
    } catch (const std::bad_alloc&) {
        ShowErrorBox(QCoreApplication::translate("Messages", "Out of memory"));
    } catch (const FileError& error) {
        // The message keeps its words; the reason says what the system found.
        ShowErrorBox(TranslatedMessage(error.what()), QString::fromLocal8Bit(error.Reason().c_str()));
    } catch (const std::exception& error) {
        ShowErrorBox(TranslatedMessage(error.what()));
    } catch (...) {
        ShowErrorBox(QCoreApplication::translate("Messages", "Unknown error"));
    }
}

}  // namespace velmora
