#pragma once
#include <concepts>
#include <functional>
#include <utility>

#include <QString>

namespace velmora {

// The application's title, the caption of its error boxes.
inline const QString ApplicationTitle = QStringLiteral("ZEL");

// The text the error box shows: the message, with a full stop appended when
// its last character sorts after "."; below it, on a line of its own and
// ended the same way, the system's reason for a file error, when there is one.
QString ErrorBoxText(const QString& message, const QString& reason = {});

// The program's error box: the application title as caption, error icon, OK.
// The message goes to the error echo first.
void ShowErrorBox(const QString& message, const QString& reason = {});

// Where the short form of every error shown goes too (the status line); none
// by default.
void EchoErrors(std::function<void(const QString&)> echo);

// Runs one event handler. Whatever it throws ends the handler and is shown in
// the error box, a file error with the system's reason; the program goes on
// with the state the handler reached, and no exception ever reaches Qt's
// event loop. Work the user cancelled ends the handler without a box.
void RunHandler(const std::function<void()>& handler);

// Wraps a handler for connect(), so every handler wired to a control runs
// through RunHandler. The signal's arguments are passed on when the handler
// takes them.
template <class Handler>
auto Guarded(Handler handler)
{
    return [handler](auto&&... args) -> void
        requires std::invocable<const Handler&, decltype(args)...>
    {
        RunHandler([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace velmora
