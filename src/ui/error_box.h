#pragma once
// The window's message box for the errors that leave its handlers.
#include <QString>

#include <functional>

namespace quarnel {

// Shows one message and returns when the user has dismissed it.
using TShowError = std::function<void(const QString& text)>;

// The default: a modal critical message box with one OK button, titled with
// the application's name.
void ShowErrorBox(const QString& text);

}  // namespace quarnel
