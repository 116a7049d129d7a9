// A picture static's widget: the window's enhanced metafile stretched into the widget, as the window
// system draws an SS_ENHMETAFILE static.
#pragma once

#include <QWidget>

#include "ui/window_system.h"

class OzkQtPictureWidget : public QWidget {
public:
    OzkQtPictureWidget(HWND window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HWND m_window;
};
