#pragma once
// The Qt application object of the paint helper: fonts need a
// QGuiApplication, which runs on the window-less platform there.

#include <QGuiApplication>

#include <memory>

// A GUI application on the "offscreen" platform, with Qt's own notes (font
// configuration, runtime folders) kept off standard error, unless the process
// has an application object already (then nullptr).
std::unique_ptr<QGuiApplication> EnsureGuiApplication();
