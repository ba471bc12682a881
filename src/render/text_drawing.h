#pragma once
// Text in pictures from a program without a window (the batch runner's
// chart, the sweep's sheets): Qt draws text with a platform's fonts, and
// the offscreen platform serves. Qt sees none of the program's arguments,
// says only its errors, and draws in the window's font.
#include <QGuiApplication>

#include <memory>

namespace quarnel {

std::unique_ptr<QGuiApplication> StartTextDrawing(char* programName);

}  // namespace quarnel
