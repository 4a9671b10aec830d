#pragma once
// A non-modal window that floats above the program's main window and frees itself when closed.

#include "a_frm.h"

class QLabel;

class TWinFrm : public TaFrm
{
    Q_OBJECT

public:
    // parent: the window this one stays above (the main window), which also frees it at shutdown.
    explicit TWinFrm(QWidget *parent = nullptr);

protected:
    // Gives a window's title band its look: a soft gradient under band (until a window puts its own picture
    // in), the title in large white letters over it.
    static void StyleTitleBand(QLabel *band, QLabel *title);

    // Esc does not close a table window, and Enter presses no button: those are keys of dialogs only.
    void keyPressEvent(QKeyEvent *event) override;
};
