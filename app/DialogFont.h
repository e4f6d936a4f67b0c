#pragma once

#include <QFont>

// The font of the dialogs: 8-point dialog text at 96 dpi, 11 pixels high. On
// Windows the Windows dialog faces; elsewhere the pinned Liberation Sans (see
// PinnedSansFamily), whose widths are Arial's, which the fixed layouts were
// made for, drawn from the same file on every machine whatever else is
// installed. Needs a QGuiApplication.
QFont DialogFont();
